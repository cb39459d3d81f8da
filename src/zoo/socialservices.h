// What the zoo screen asks of the social screens built above it: the avatar
// drawing, the rating bar of a visited zoo and the daily reminder dialogs. The zoo cannot include them,
// so each is a named seam that the game installs at start
// (src/game/wiring.cpp) and that the start-up check counts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/services.h"
#include "platform/display.h"
#include "platform/json.h"

namespace zoo {

// A visited zoo's ratings from its player record.
struct ZooRatingsSeed {
    long long count = 0;
    long long sum = 0;
};

struct SocialServices {
    // A new group drawing the avatar of a five-character code (not inserted);
    // `walking` draws the walking sprite.
    core::Seam<platform::GroupPtr(const std::string& code, bool walking)> renderAvatar{"renderAvatar"};
    // A code sent by another player as it may be drawn: the code when it is
    // five characters of 0-9 and a-z, else "00000".
    core::Seam<std::string(const platform::Json& value)> peerAvatarCode{"peerAvatarCode"};
    // "ratescount" and "ratessum" of a player record; a value that is not a
    // whole number of 0 or more counts as 0.
    core::Seam<ZooRatingsSeed(const platform::Json& playerInfo)> zooRatings{"zooRatings"};
    // The rating bar: made in `parent` with the callback of a confirmed rating
    // and the listener that also receives the touches the bar takes.
    core::Seam<void(const platform::GroupPtr& parent, std::function<void(int stars)> afterRating,
                    platform::TouchListener touchPassThrough)>
        createRatingBar{"createRatingBar"};
    core::Seam<void(double average)> setRating{"setRating"};
    core::Seam<bool()> isRatingDialogOn{"isRatingDialogOn"};
    core::Seam<void()> showRatingBar{"showRatingBar"};
    core::Seam<void()> hideRatingBar{"hideRatingBar"};

    // The reminder dialogs, each shown unless one of its kind is open; the
    // callback gets the answer: "yes" / "no" for vibration, "ok" / "later"
    // for the others, "ok" for the daily bonus (whose dialog draws the bonus
    // zoo bucks into playerBonusBucks before it shows).
    using ReminderAnswer = std::function<void(const std::string& answer)>;
    core::Seam<void(ReminderAnswer)> notifyVibration{"notifyVibration"};
    core::Seam<void(ReminderAnswer)> notifyPendingZooKeepersRequest{"notifyPendingZooKeepersRequest"};
    core::Seam<void(ReminderAnswer)> notifySendGifts{"notifySendGifts"};
    core::Seam<void(ReminderAnswer)> notifySendTips{"notifySendTips"};
    core::Seam<void(ReminderAnswer)> notifyDailyBonus{"notifyDailyBonus"};

    // The names of the seams not installed, in the order above.
    std::vector<std::string> missing() const;
};

SocialServices& socialServices();
// Every seam uninstalled again.
void resetSocialServices();

}  // namespace zoo
