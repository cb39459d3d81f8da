// What the zoo screen's host offers the social overlays besides open and
// close: leaving for another player's zoo, and the HUD bar brought up to date
// after currency was received.
#pragma once

namespace ui {

class ZooVisitHost {
public:
    virtual ~ZooVisitHost() = default;
    // Leaves the screen and shows the zoo of currentZooOwner as a visitor (visit mode 3).
    virtual void visitOtherZoo() = 0;
    // The HUD bar shows the player's coins, bucks and points as they are now.
    virtual void refreshBalances() = 0;
};

}  // namespace ui
