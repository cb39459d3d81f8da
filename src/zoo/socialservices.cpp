#include "zoo/socialservices.h"
#include "platform/resets.h"

namespace zoo {

// SocialServices holds seams only, all of one size: a seam added there stops
// the build here until it is counted, and listed below.
static_assert(sizeof(SocialServices) == 13 * sizeof(core::Seam<void()>), "every seam is listed in missing()");

std::vector<std::string> SocialServices::missing() const {
    return core::uninstalledSeams(renderAvatar, peerAvatarCode, zooRatings, createRatingBar, setRating, isRatingDialogOn,
                                  showRatingBar, hideRatingBar, notifyVibration, notifyPendingZooKeepersRequest,
                                  notifySendGifts, notifySendTips, notifyDailyBonus);
}

SocialServices& socialServices() {
    static SocialServices s;
    return s;
}

void resetSocialServices() { socialServices() = SocialServices{}; }

namespace {
const platform::ResetRegistration socialServicesReset{platform::ResetOrder::Screens, "zoo.socialservices",
                                                      resetSocialServices};
}  // namespace

}  // namespace zoo
