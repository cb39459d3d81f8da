// Replies of the backend as the client's handlers read them: the common
// completion (new-version notice), the server date, and the mirror of the
// zoo's rows that a resync compares with.
#include <cstdlib>

#include "core/backend.h"
#include "core/backup.h"
#include "core/servertime.h"
#include "game_db.h"
#include "platform/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::readyDatabase();
    const std::string body = fuzzsupport::text(data, size);
    bool delivered = false;
    core::networkOnComplete(false, body, [&](const std::string& got) { delivered = got == body; });
    if (!delivered) std::abort();  // the callback always gets the reply as it came
    core::applyServerDateReply(body);
    core::getServerDateTime();
    if (auto reply = platform::parseJson(body)) {
        auto lists = core::compareWithMirror(platform::jsonGet(*reply, "zooitems"), fuzzsupport::zooRows());
        platform::toJson(lists.update);
        platform::toJson(lists.remove);
    }
    fuzzsupport::checkDatabase();
    core::resetBackendClient();
    core::resetServerTime();
    core::db.exec("DELETE FROM notifications;");
    return 0;
}
