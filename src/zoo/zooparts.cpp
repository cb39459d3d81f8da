#include "zoo/zooparts.h"

#include "core/gamestate.h"
#include "ui/gamebar.h"
#include "zoo/zoocage.h"
#include "zoo/zoovisit.h"

namespace zoo {

// Until the options menu is made: the back button a visitor needs to get home.
void createZooButtons() { createBackButton(); }

void createBonusButton() {}
void createOptionsMenu() {}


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
