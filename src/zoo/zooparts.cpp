#include "zoo/zooparts.h"

#include "core/gamestate.h"
#include "ui/gamebar.h"
#include "zoo/zoocage.h"
#include "zoo/zoovisit.h"

namespace zoo {

// Until the options menu is made: the back button a visitor needs to get home.
void createZooButtons() { createBackButton(); }

void createStepZoomButtons() {}
void createBonusButton() {}
void createOptionsMenu() {}

bool zooItemTouch(platform::TouchEvent&) { return false; }
bool sidewalkTouch(platform::TouchEvent&) { return false; }
bool tipZooTouch(platform::TouchEvent&) { return false; }
bool wageZooTouch(platform::TouchEvent&) { return false; }
void initWageDialog() {}
bool closeWageDialog(platform::TouchEvent&) { return true; }
void payWage() {}
void addZooRate(long long, long long) {}
bool pinchZoom(platform::TouchEvent&) { return false; }
void cleanPinchZoom() {}
bool getGridPositionFN(platform::TouchEvent&) { return false; }

void zooEnterFrame(const platform::FrameEvent&) {}

void showAnimalDialog(const ZooItemPtr&) {}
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
