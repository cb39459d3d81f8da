// The social screens' replies: the first byte picks the zoo keepers, the
// friend search, the gift list, the zoo name, the zoo feed or the community
// wall, the rest is the reply text, read as each screen reads it.
#include <cstdlib>

#include "core/translation.h"
#include "game_db.h"
#include "platform/json.h"
#include "social/commentwall.h"
#include "social/findfriend.h"
#include "social/selectzooname.h"
#include "social/socialkit.h"
#include "social/zoofeed.h"
#include "social/zoogifts.h"
#include "social/zookeepers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool ready = [] {
        fuzzsupport::readyDatabase();
        core::buildTranslationTables();
        return true;
    }();
    (void)ready;
    const std::string text = fuzzsupport::text(data + 1, size - 1);
    const int kind = data[0] % 6;
    if (kind == 3) {
        social::selectzooname::readReply(text);
        return 0;
    }
    const auto reply = social::kit::decodeReply(text);
    if (!reply) return 0;
    if (!reply->is_object()) std::abort();  // JSON that is no object reads as an empty one
    switch (kind) {
        case 0:
            for (const char* list : {"zookeeperinvites", "zookeepers"}) {
                auto entries = social::zookeepers::keeperEntries(*reply, list);
                social::zookeepers::sortByName(entries);
            }
            break;
        case 1:
            if (auto rows = social::findfriend::foundPlayerRows(*reply))
                for (const auto& r : *rows)
                    if (!r) std::abort();
            break;
        case 2:
            social::zoogifts::receivedRows(*reply);
            break;
        case 4: {
            int index = 0;
            for (const auto& item : social::kit::listOf(*reply, "zoofeed"))
                platform::toJson(social::zoofeed::rowRecord(item, ++index));
            break;
        }
        default:
            social::commentwall::wallItems(*reply);
    }
    return 0;
}
