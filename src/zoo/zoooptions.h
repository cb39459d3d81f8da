// The zoo screen's buttons and its options menu. The owner reaches every other
// screen through the options menu (opened by the options button in the lower
// right corner); a visitor gets a gifts button, a wall button and the back
// button that leads out of the visited zoo. An entry opens an overlay in the
// host by its module name, or tears the screen down and switches scene; a
// module or scene this build does not have yet opens nothing (or leads home).
#pragma once

#include <string>

#include "platform/display.h"
#include "platform/json.h"
#include "ui/overlaynames.h"

namespace zoo {

struct ZooScreen;

// Module names of the overlays the buttons and the menu open.
namespace overlay = ui::overlayname;

// Opens an overlay of that module in the zoo screen's host, handing it
// `params`; false when none opened (no screen, or no module of that name).
bool openOverlay(const char* module, const platform::Json& params = {});
// The nursery (its cage prepared first; back to cage 1 when none opened) and
// the store menu (the per-species counts of the map brought up to date first).
bool openNursery();
bool openStore();

// The way back to a store list from a scene that a list's community link led
// to: the zoo screen is built again, then opens the store menu and the list
// (`itemstoreview` or `zoostoreview`) over it. forgetStoreListReturn drops a
// return not yet made (the run's reset).
void returnToStoreList(const std::string& storeList);
void openStoreListOnReturn();
void forgetStoreListReturn();

// The back button "close.png" at (450, 20), made once per build: shown to a
// visitor unless the screen was entered in move mode.
void createBackButton(ZooScreen& s);

// The back button's listener: a release that moved less than 15 points tears
// the screen down, makes the own zoo the one shown and, by visitMode (set
// back to 0), switches to "loadzoofromzoo" (3), "findfriend" (2),
// "community" (1) or "zookeepers1" (any other).
bool backButtonTouch(platform::TouchEvent& event);

// Tears the zoo screen down and switches to `scene`; a scene this build does
// not have yet leads home through "loadzoofromzoo" instead.
void leaveZooScreenFor(const std::string& scene);

// The options button's listener: pops the menu in.
bool optionsButtonTouch(platform::TouchEvent& event);
// Hides the options menu (its close button's action).
void closeOptionsMenu();

// The furniture of the build: the options and back buttons; the daily-bonus
// button and the options menu with a visitor's gifts and wall buttons.
void createZooButtons(ZooScreen& s);
void createBonusButton(ZooScreen& s);
void createOptionsMenu(ZooScreen& s);

}  // namespace zoo
