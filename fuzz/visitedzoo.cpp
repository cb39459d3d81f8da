// A visited zoo's reply beyond its item rows: the owner's record the header
// shows (avatar, zoo name, ratings).
#include "fuzz_support.h"
#include "platform/json.h"
#include "social/ratingbar.h"
#include "social/selectavatar.h"
#include "zoo/zoofurniture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto reply = platform::parseJson(fuzzsupport::text(data, size));
    if (const platform::Json* owner = zoo::visitedZooOwner(reply)) {
        social::selectavatar::peerAvatarCode(platform::jsonGet(*owner, "avatarid"));
        zoo::peerText(platform::jsonGet(*owner, "zooname"));
        auto ratings = social::ratingbar::ZooRatings::fromPlayerInfo(*owner);
        ratings.shown();
        ratings.add(5);
        ratings.shown();
    }
    return 0;
}
