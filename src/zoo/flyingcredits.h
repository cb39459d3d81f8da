// The credits that fly over the zoo map: the coins and points that rise from
// an item and fade (a collect's payout), and the coin and bucks pictures that
// fly to the HUD bar (zooroutines' coin flight), waiting off screen.
#pragma once

#include <memory>

#include "platform/display.h"
#include "platform/runtime.h"

namespace zoo {

struct ZooItem;

class FlyingCredits {
public:
    FlyingCredits() = default;
    ~FlyingCredits();
    FlyingCredits(const FlyingCredits&) = delete;
    FlyingCredits& operator=(const FlyingCredits&) = delete;

    // The hidden fly-up groups "scrollingCoinsGroup" and "scrollingPointsGroup"
    // (icon, text and its outline text) in the map's world group.
    void makeFlyUps(platform::Group* world);
    // The coin and bucks pictures that fly to the HUD bar, transparent at x
    // `offScreenX` of the screen's root group.
    void makeHudPictures(platform::Group* root, double offScreenX);
    // Sends "+<payout>" coins up from above the item (a running fly-up is cut short).
    void flyUpCoins(const ZooItem& item, long long payout);

    platform::GroupPtr scrollingCoinsGroup;
    std::shared_ptr<platform::Image> scrollingCoinsIcon;
    std::shared_ptr<platform::Text> scrollingCoinsText, scrollingCoinsOutline;
    platform::GroupPtr scrollingPointsGroup;
    std::shared_ptr<platform::Image> scrollingPointsIcon;
    std::shared_ptr<platform::Text> scrollingPointsText, scrollingPointsOutline;
    std::shared_ptr<platform::Image> flyingCoin;
    platform::ObjectPtr bucksCredit;

private:
    // The running coin fly-up.
    platform::ListenerId coinsFlyUp_ = 0;
};

}  // namespace zoo
