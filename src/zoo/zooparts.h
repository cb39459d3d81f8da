// Parts of the zoo screen that the build, the host and the map call but that
// are made step by step: each is a plain function of the zoo screen, doing
// nothing yet (or only what the screen needs to run) until its part is built.
#pragma once

#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/json.h"
#include "platform/runtime.h"
// The quest and level screens over the map (showNextQuestReward, the level-up dialog, ...).
#include "zoo/questscreens.h"

namespace zoo {

struct ZooItem;
struct ZooScreen;
using ZooItemPtr = std::shared_ptr<ZooItem>;

// The furniture the build of the zoo makes around the map, in its order: the
// options and back buttons; the items' tap handlers, the trash lying about at
// entry and a visitor's clean tab and wage dialog; the owner's tutorial start
// or the visited zoo's header and trash; the owner's HUD bar (made now) or a
// visitor's rating bar; the quest column with the first finished quest's reward.
void createZooButtons();
void setUpItemTouchesAndTrash();
void startTutorialOrVisitorHeader(const std::optional<platform::Json>& reply);
void createGamebarOrRatingBar();
void createQuestColumn();

// Frame-7 furniture: step-zoom buttons, daily-bonus button, options menu with
// a visitor's gifts and wall buttons.
void createStepZoomButtons();
void createBonusButton();
void createOptionsMenu();

// Touch listener of the map's items (dispatches a tap to the item's dialog or menu).
bool zooItemTouch(platform::TouchEvent& event);
// Touch listener of the owner's sidewalk tiles (opens the sidewalk menu).
bool sidewalkTouch(platform::TouchEvent& event);

// A visited zoo's tip jar and wage sign, the wage task dialog (built once per
// visit, hidden), the wage payout after each finished task, and the shown
// rating average (adds `rate` over `count` ratings, then shows it).
bool tipZooTouch(platform::TouchEvent& event);
bool wageZooTouch(platform::TouchEvent& event);
void initWageDialog();
bool closeWageDialog(platform::TouchEvent& event);
void payWage();
void addZooRate(long long rate, long long count);
// Pan and pinch zoom of the map group, and the end of a pinch; never takes a touch.
bool pinchZoom(platform::TouchEvent& event);
void cleanPinchZoom();
// Puts an item object just placed on the map into move mode at the zoo's centre.
void autoLocateItem(const ZooItemPtr& item);
// Touch listener of the move-mode grid tiles.
bool getGridPositionFN(platform::TouchEvent& event);

// The main loop, once per frame while registered.
void zooEnterFrame(const platform::FrameEvent& event);
// The main loop's owner-only steps of the daily reminders and of the server
// date (with the day streaks), in that order, once per counted frame.
void reminderChainStep();
void serverDateStep();
// The main loop's walking visitors: a new walker now and then, and a step of
// every walker on its own cadence; once per frame.
void walkersStep();
// The main loop's refresh of the open building or habitat menu's collect bar
// (every frame).
void refreshMenuCollectBar(ZooScreen& s);

// Item menus, care and dialogs.
void showHabitatDialog(ZooScreen& s, const ZooItemPtr& habitat);
void showBuildingDialog(ZooScreen& s, const ZooItemPtr& building);
void showItemDialog(ZooScreen& s, const ZooItemPtr& decoration);
void recalibrateHabitatDialog(ZooScreen& s);
// The feed-all job (kind "zoofeed" from the food panel's road, "zooslice"
// after the slicing game); `done` is not read.
void feedAllAnimalsFinished(const std::string& kind, bool done);
void reallocatePeopleWalkingAround();

// The owner's HUD bar in the screen's root group, with the saved count and the points.
void showOwnersGamebar();

}  // namespace zoo
