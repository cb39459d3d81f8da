// Replies of the backend as the client's handlers read them: the common
// completion (new-version notice), the server date, and the mirror of the
// zoo's rows that a resync compares with.
#include <cstdlib>

#include "core/backend.h"
#include "core/backup.h"
#include "core/servertime.h"
#include "game_db.h"
#include "platform/json.h"

namespace {
core::DataRows localRows() {
    core::DataRows rows(2);
    rows[0] = {{"id", 1LL}, {"zooname", std::string("zebra")}, {"born", 1000LL}, {"itemcategory", std::string("animal")},
               {"cageid", 1LL}, {"x", 4LL}, {"nickname", std::string("Stripes")}};
    rows[1] = {{"id", 2LL}, {"zooname", std::string("tree")}, {"born", 1001LL}, {"itemcategory", std::string("deco")},
               {"gridX", 5LL}, {"maskrgb", std::string("255,255,255,255")}};
    return rows;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::readyDatabase();
    const std::string body = fuzzsupport::text(data, size);
    bool delivered = false;
    core::networkOnComplete(false, body, [&](const std::string& got) { delivered = got == body; });
    if (!delivered) std::abort();  // the callback always gets the reply as it came
    core::applyServerDateReply(body);
    core::getServerDateTime();
    if (auto reply = platform::parseJson(body)) {
        auto lists = core::compareWithMirror(platform::jsonGet(*reply, "zooitems"), localRows());
        platform::toJson(lists.update);
        platform::toJson(lists.remove);
    }
    fuzzsupport::checkDatabase();
    core::resetBackendClient();
    core::resetServerTime();
    core::db.exec("DELETE FROM notifications;");
    return 0;
}
