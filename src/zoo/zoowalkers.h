// The visitors who stroll through the zoo: small avatar figures, alone or in
// groups of two or three, that appear now and then and walk tile by tile along
// the sidewalks (or over the free tiles of a zoo without usable sidewalk),
// turning at random where the way forks. They take no touches and change no
// data; the main loop drives them through Walkers::frameStep().
#pragma once

#include <memory>
#include <vector>

#include "platform/display.h"

namespace zoo {

// Frames between two spawn attempts and between two steps of every walker.
inline constexpr int kWalkerSpawnFrames = 300;
inline constexpr int kWalkerStepFrames = 3;

// One walker on the map: its figure group sits at the walker's world point
// (the figures' bottom centre). gridX/gridY is the tile whose centre it is
// heading for or has just passed; the heading is (1, 1) along increasing
// columns, (-1, -1) decreasing columns, (-1, 1) increasing rows, (1, -1)
// decreasing rows.
class Walker : public platform::Group {
public:
    static std::shared_ptr<Walker> make();
    int gridX = 0, gridY = 0;
    int directionX = 1, directionY = 1;

protected:
    Walker() = default;
};
using WalkerPtr = std::shared_ptr<Walker>;

// How many walkers the zoo holds at once, from the width of the player's own zoo.
int walkerCap();

struct ZooScreen;

// The walkers part of the zoo screen: the walkers on the map, their pace, and
// the start tile beside the zoo's entrance that the build finds.
class Walkers {
public:
    explicit Walkers(ZooScreen& screen) : s_(screen) {}
    Walkers(const Walkers&) = delete;
    Walkers& operator=(const Walkers&) = delete;

    // The build placed the entrance with its origin at (col, row).
    void setEntrance(int col, int row);
    // The build's start tile: the sidewalk tile nearest the entrance, within
    // two tiles before and four after its origin on both axes.
    void findStart();

    // A walker may go onto the tile. On sidewalks: a tile with a sidewalk piece
    // that no item takes; under the entrance (its 4 x 4 block) a sidewalk piece is
    // enough. Otherwise: a tile no item takes.
    bool isWalkableTile(bool sidewalkMode, int row, int col) const;
    // A spawn attempt: a new walker on the start tile unless the cap is reached or
    // there is nowhere to start. Returns the new walker (nullptr when none).
    WalkerPtr spawn();
    // One step of one walker, with its turn when it passes its tile's centre.
    void step(Walker& walker);
    // The main loop's walking visitors: a new walker now and then, and a step of
    // every walker on its own cadence; once per frame.
    void frameStep();
    // Seats the walkers again after the map changed under them.
    void reallocate();
    // The teardown: the walkers are forgotten (their figures go with the world group).
    void clear() { walkers_.clear(); }

    const std::vector<platform::ObjectPtr>& list() const { return walkers_; }

    // The entrance placed by the build, and the start tile found beside it.
    bool entranceFound = false;
    int entranceX = -1, entranceY = -1;
    int startX = -1, startY = -1;
    // The walkers keep to the sidewalks (else they walk the free tiles).
    bool onSidewalks = false;
    // Frames since the last spawn attempt.
    int frame = 0;

private:
    ZooScreen& s_;
    std::vector<platform::ObjectPtr> walkers_;
};

}  // namespace zoo
