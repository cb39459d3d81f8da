// The parts of the zoo screen that are filled in step by step, and the screens
// of other subsystems it opens, reached through one table of replaceable
// entries. Each entry starts as a stand-in that notes its call (see
// standInCalls), except the build from rows, which starts as the real build
// (showZooCageUI of zoobuild.h). The stand-in of the HUD step also makes the
// owner's HUD bar, so that the screen runs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/json.h"
#include "platform/runtime.h"
#include "zoo/zoohost.h"

namespace zoo {

struct ZooItem;
using ZooItemPtr = std::shared_ptr<ZooItem>;

struct ZooHooks {
    // Builds the zoo from the screen's item rows with its furniture, HUD and
    // main loop; `reply` is the visited zoo's decoded reply, nothing for the owner.
    std::function<void(const std::optional<platform::Json>& reply)> showZooCageUI;
    // The furniture that build makes around the map, in its order: the options
    // and back buttons; the items' tap handlers, the trash lying about at entry
    // and a visitor's clean tab and wage dialog; the owner's tutorial start or
    // the visited zoo's header and trash; the owner's HUD bar or a visitor's
    // rating bar; the quest column with the first finished quest's reward.
    std::function<void()> createZooButtons;
    std::function<void()> setUpItemTouchesAndTrash;
    std::function<void(const std::optional<platform::Json>& reply)> startTutorialOrVisitorHeader;
    std::function<void()> createGamebarOrRatingBar;
    std::function<void()> createQuestColumn;
    // Touch listener of the owner's sidewalk tiles (opens the sidewalk menu).
    platform::TouchListener sidewalkTouch;
    // The main loop, once per frame while registered.
    std::function<void(const platform::FrameEvent&)> zooEnterFrame;
    // Pan and pinch zoom of the map group; never takes a touch.
    platform::TouchListener pinchZoom;
    std::function<void()> cleanPinchZoom;
    // Touch listener of the move-mode grid tiles.
    platform::TouchListener getGridPositionFN;
    // Visitor: asks for the visited zoo's rows once the catalogue is fresh.
    std::function<void()> afterFetchingZooItemsInfo;
    // Frame-7 furniture: step-zoom buttons, daily-bonus button, options menu
    // with a visitor's gifts and wall buttons.
    std::function<void()> createStepZoomButtons;
    std::function<void()> createBonusButton;
    std::function<void()> createOptionsMenu;
    // Item menus, care and dialogs.
    std::function<void(const ZooItemPtr& animal)> showAnimalDialog;
    std::function<void()> startCleanGame;
    std::function<void()> recalibrateHabitatDialog;
    std::function<void()> feedAllAnimalsFinished;
    std::function<void()> reallocatePeopleWalkingAround;
    // Overlay host operations.
    std::function<void(const ItemInfo2&)> buyZooItem;
    std::function<void(const ClubOption&)> buyZeduVideOption;
    std::function<void(long long dbid)> addAnimalFromNursery;
    std::function<void(long long dbid, const std::string& zooname, const std::string& theme)> customizeHabitat;
    std::function<void()> hostCleanup;
    std::function<void()> hostOpen;
    std::function<void()> hostVisitOtherZoo;
    std::function<void()> hostClose;
    // Quest and level screens.
    std::function<void(int level)> showLevelUpDialog;
    std::function<void()> showNextQuestReward;
    std::function<void()> explodingEffectFN;
};

ZooHooks& hooks();

// The stand-ins called so far, oldest first: the entry's name, and for a
// call with a value the value after a blank ("showLevelUpDialog 3").
const std::vector<std::string>& standInCalls();
// How often the stand-in of that name was called.
int standInCallCount(const std::string& name);

// Every entry back to its stand-in, and the notes forgotten.
void resetZooHooks();

}  // namespace zoo
