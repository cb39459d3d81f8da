// The backup and resync replies: the first byte picks the backup post's
// result, the "checkresynczoo.php" check or the "getallzooitems.php" mirror
// (its rows then compared with the zoo's), the rest is the reply text.
#include <cstdlib>

#include "core/backup.h"
#include "fuzz_support.h"
#include "platform/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string body = fuzzsupport::text(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            core::postConfirmed(body);
            break;
        case 1:
            core::readResyncCheck(body);
            break;
        default: {
            const auto reply = core::readMirrorReply(body);
            if (reply.kind != core::MirrorReply::Kind::Rows && !reply.rows.empty()) std::abort();
            if (reply.kind == core::MirrorReply::Kind::Rows) {
                if (!reply.rows.is_array()) std::abort();
                auto lists = core::compareWithMirror(reply.rows, fuzzsupport::zooRows());
                platform::toJson(lists.update);
                platform::toJson(lists.insert);
                platform::toJson(lists.remove);
            }
        }
    }
    return 0;
}
