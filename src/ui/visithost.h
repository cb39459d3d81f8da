// What the zoo screen's host offers the social overlays besides open and
// close: leaving for another player's zoo.
#pragma once

namespace ui {

class ZooVisitHost {
public:
    virtual ~ZooVisitHost() = default;
    // Leaves the screen and shows the zoo of currentZooOwner as a visitor (visit mode 3).
    virtual void visitOtherZoo() = 0;
};

}  // namespace ui
