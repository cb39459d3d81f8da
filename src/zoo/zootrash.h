// Picking up trash on the map: the piece flies off, a coin flies to the HUD
// bar, the zoo counts as cleaned; on the owner's zoo a quest event and the
// trash award, on a visited zoo the first of the visitor's two wage tasks.
#pragma once

#include <vector>

#include "platform/display.h"
#include "platform/runtime.h"

namespace zoo {

// Most trash pieces the main loop lays about at once.
inline constexpr int kMostLoopTrash = 10;

struct ZooScreen;

// The trash part of the zoo screen: the pieces lying on the map and the
// count of those the main loop has laid.
class Trash {
public:
    explicit Trash(ZooScreen& screen) : s_(screen) {}
    Trash(const Trash&) = delete;
    Trash& operator=(const Trash&) = delete;

    // Lays `count` pieces ("trash.png" or "trash2.png") at random over the
    // trash layer, the area of the viewer's own zoo size, each picked up by a tap.
    void lay(int count);
    // A piece laid elsewhere (the tutorial's, beside an animal), picked up by a tap too.
    void add(const platform::ObjectPtr& piece);
    // The main loop's piece: one more, unless kMostLoopTrash of the pieces it
    // counts lie about already.
    void layFromLoop();
    // Picks up the touched piece (a tap of less than 20 points): it flies
    // off, a coin flies to the HUD bar and the zoo counts as cleaned.
    bool pickUp(platform::TouchEvent& event);

    const std::vector<platform::ObjectPtr>& pieces() const { return pieces_; }
    // The loop's count: up by one for each piece it lays, down by one for
    // each piece picked up (never below 0).
    int loopCount() const { return loopCount_; }

    // The teardown: every piece goes.
    void tearDown();

    // The main loop's frames since its last piece.
    int frameCounter = 0;

private:
    ZooScreen& s_;
    std::vector<platform::ObjectPtr> pieces_;
    int loopCount_ = 0;
};

// End of a picked piece's flight: its tween forgotten, the piece hidden.
void hideAfterTransition(ZooScreen& s, const platform::ObjectPtr& object, platform::ListenerId ref);

}  // namespace zoo
