// The tilt maze's levels, read from the built-in table "shows/maze_levels.json"
// once per run. Level n shows "w2_lvl_<nnn>.png" with the outline
// "w2_lvl_<nnn>_physics"; a mover's starting x or y written as "random" is
// drawn between its path's ends when the list is built, so it stays put for
// the rest of the run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/json.h"

namespace shows {

struct MazeSpring {
    double x = 0, y = 0, r = 0, b = 1;
};
struct MazeWheel {
    std::string img, imgPhysics;
    double ax = 0, ay = 0, x = 0, y = 0, r = 0;
    int ro = 1;
    bool fixed = true;
};
struct MazePlatform {
    std::string objname, img, imgPhysics;
    double x = 0, y = 0, sx = 0, sy = 0, ex = 0, ey = 0;
    double sdelay = 0, edelay = 0, t = 1000, r = 0;
    std::optional<double> sr, er;
};
struct MazeDeadEnd {
    double x = 0, y = 0, rectx = 0, recty = 0;
};
struct MazeGoalMove {
    double x = 0, y = 0, sx = 0, sy = 0, ex = 0, ey = 0, t = 1000;
};

struct MazeLevel {
    std::string maze, mazePhysics;
    platform::Point ball, hole;
    std::vector<MazeSpring> spring;
    std::vector<MazeWheel> wheel;
    std::vector<MazePlatform> platform;
    std::vector<platform::Point> coins;  // exactly 3
    std::vector<MazeDeadEnd> deadends;
    std::optional<MazeGoalMove> GoalMove;
    std::optional<platform::Point> Catcher11;

    // The fixed goal is there unless the level has both a goal mover and a catcher.
    bool hasFixedGoal() const { return !(GoalMove && Catcher11); }
};

// A record from its table form, drawing its random starting points now.
std::optional<MazeLevel> parseMazeLevel(const platform::Json& value);

// The level list (index 0 is level 1), built at its first use in a run.
const std::vector<MazeLevel>& mazeLevels();
// The levels a game draws from: 1 to 24 (the last shipped level is never played).
constexpr int kPlayedMazeLevels = 24;
// Forgets the list, so that the next use draws the random points again (a new run).
void resetMazeLevels();

// The toy factory: "ball", "wheel" or "spring" pictures with their top-left
// corner at (0, 0), without a body; nothing for any other type.
namespace items {
platform::ObjectPtr create(const std::string& type);
}

}  // namespace shows
