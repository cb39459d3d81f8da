// The food-slicing game: pieces of the chosen food are thrown up from below
// the screen and cut with a finger, trash thrown among them must not be
// touched. Ten cuts finish it; the fewer pieces of trash touched, the longer
// the animal stays fed. It ends with ("zooslice", true), after its end
// panel's "yay" or its instructions' skip, and then removes its group.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/runtime.h"

namespace shows::zooslice {

using EndCallback = std::function<void(const std::string& kind, bool done)>;

constexpr int kGoal = 10;
constexpr double kFruitIntervalMs = 1000, kBombIntervalMs = 5000;
constexpr double kGravity = 19.6;
constexpr double kBonusShare = 0.25;

struct JuiceColour {
    int r, g, b;
};
JuiceColour juiceColour(const std::string& food);

// The game in progress, as tests and the end panel read it.
struct SliceState {
    EndCallback callback;
    platform::GroupPtr group, splashLayer, fruitLayer, instructions, endPanel;
    std::shared_ptr<platform::Text> score;
    std::string food;
    int points = 0, bombsLaunched = 0, bombsHit = 0;
    bool finished = false;
    long long bonus = 0;  // seconds, whole
    platform::ListenerId fruitTimer = 0, bombTimer = 0;
    std::vector<platform::Point> trail;
    std::vector<platform::ObjectPtr> bombs;  // launched trash, in order
};

// Builds the game for the chosen food (`selectedFoodItem`) with its
// instructions shown, and returns its group (already on screen).
platform::GroupPtr newslice(EndCallback callback);

// OK and skip of the instructions.
void startPlay();
void skip();
// Launches a fruit or a piece of trash now (what the timers do).
void launch(bool bomb);
// The current game's state (nothing between games).
SliceState* current();

// Loads the sounds (once per run).
void loadModule();
void reset();

}  // namespace shows::zooslice
