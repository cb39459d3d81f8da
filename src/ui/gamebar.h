// The head-up display along the top of the zoo and overlay screens: coins, zoo
// bucks, and the level with the points towards the next one. One bar at a
// time, kept here. The bar follows the model's announcements of the player's
// counters (core/events.h) for as long as it is in the display tree.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "ui/progressbar.h"

namespace ui::gamebar {

class GameBar : public platform::Group {
public:
    static std::shared_ptr<GameBar> make();

    platform::GroupPtr levelPart, coinsBox, savedBox, bucksBox;
    progressbar::ProgressBarPtr pointsBar, coinsPlate, bucksPlate;
    std::shared_ptr<platform::Text> levelText, coinsText, bucksText, savedText;

protected:
    GameBar() = default;
};
using GameBarPtr = std::shared_ptr<GameBar>;

// Builds the bar into `parent` (the stage when null), showing the player's
// counters as they are now. hideLevel hides the level and moves the zoo bucks
// right. An open bar is not closed: the caller closes it first.
GameBarPtr create(const platform::GroupPtr& parent, bool hideLevel = false);
// Removes the open bar; nothing when none is open.
void close();
// The open bar, or null.
GameBarPtr current();

// Level, "points/target" and the fill towards the next level; the saved count.
void setLevelPoints(long long points);
void setSaved(long long count);

// Forgets the open bar (tests start fresh).
void reset();

}  // namespace ui::gamebar
