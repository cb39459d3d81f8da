#include "zoo/zooparts.h"

#include "core/gamestate.h"
#include "ui/gamebar.h"
#include "zoo/zoocage.h"

namespace zoo {

void createZooButtons() {}
void setUpItemTouchesAndTrash() {}
void startTutorialOrVisitorHeader(const std::optional<platform::Json>&) {}

// Until the rating bar is made: the owner's HUD bar, so that the screen runs.
void createGamebarOrRatingBar() {
    if (core::isZooOwner()) showOwnersGamebar();
}

void createQuestColumn() {}
void createStepZoomButtons() {}
void createBonusButton() {}
void createOptionsMenu() {}

bool pinchZoom(platform::TouchEvent&) { return false; }
void cleanPinchZoom() {}
bool getGridPositionFN(platform::TouchEvent&) { return false; }

void zooEnterFrame(const platform::FrameEvent&) {}

void showAnimalDialog(const ZooItemPtr&) {}
void showHabitatDialog(const ZooItemPtr&) {}
void showBuildingDialog(const ZooItemPtr&) {}
void showItemDialog(const ZooItemPtr&) {}
void startCleanGame() {}
void recalibrateHabitatDialog() {}
void feedAllAnimalsFinished() {}
void reallocatePeopleWalkingAround() {}

void showLevelUpDialog(int) {}
void showNextQuestReward() {}
void explodingEffectFN() {}

void showOwnersGamebar() {
    auto* s = zooScreen();
    if (!s) return;
    ui::gamebar::close();
    ui::gamebar::create(s->rootGroup);
    ui::gamebar::setSaved(core::playerSaved);
    ui::gamebar::setLevelPoints(core::playerPoints);
}

}  // namespace zoo
