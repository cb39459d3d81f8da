#include "zoo/socialservices.h"

namespace zoo {

// SocialServices holds seams only, all of one size: a seam added there stops
// the build here until it is counted, and listed below.
static_assert(sizeof(SocialServices) == 13 * sizeof(core::Seam<void()>), "every seam is listed in missing()");

std::vector<std::string> SocialServices::missing() const {
    std::vector<std::string> names;
    auto check = [&](const auto& seam) {
        if (!seam.installed()) names.emplace_back(seam.name());
    };
    check(renderAvatar);
    check(peerAvatarCode);
    check(zooRatings);
    check(createRatingBar);
    check(setRating);
    check(isRatingDialogOn);
    check(showRatingBar);
    check(hideRatingBar);
    check(notifyVibration);
    check(notifyPendingZooKeepersRequest);
    check(notifySendGifts);
    check(notifySendTips);
    check(notifyDailyBonus);
    return names;
}

SocialServices& socialServices() {
    static SocialServices s;
    return s;
}

void resetSocialServices() { socialServices() = SocialServices{}; }

}  // namespace zoo
