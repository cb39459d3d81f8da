// The zoo screen's buttons and its options menu. The owner reaches every other
// screen through the options menu (opened by the options button in the lower
// right corner); a visitor gets a gifts button, a wall button and the back
// button that leads out of the visited zoo. An entry opens an overlay in the
// host by its module name, or tears the screen down and switches scene; a
// module or scene this build does not have yet opens nothing (or leads home).
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"
#include "platform/json.h"
#include "ui/overlaynames.h"

namespace zoo {

struct ZooScreen;

// Module names of the overlays the buttons and the menu open.
namespace overlay = ui::overlayname;

// Opens an overlay of that module in the screen's host, handing it `params`;
// false when none opened (the screen torn down, or no module of that name).
bool openOverlay(ZooScreen& s, const char* module, const platform::Json& params = {});
// The nursery (its cage prepared first; back to cage 1 when none opened) and
// the store menu (the per-species counts of the map brought up to date first).
bool openNursery(ZooScreen& s);
bool openStore(ZooScreen& s);

// The way back to a store list from a scene that a list's community link led
// to: the zoo screen is built again, then opens the store menu and the list
// (`itemstoreview` or `zoostoreview`) over it (OptionsMenu::openStoreListOnReturn).
// forgetStoreListReturn drops a return not yet made (the run's reset).
void returnToStoreList(const std::string& storeList);
void forgetStoreListReturn();

// Tears the screen down and switches to `scene`; a scene this build does not
// have yet leads home through "loadzoofromzoo" instead.
void leaveZooScreenFor(ZooScreen& s, const std::string& scene);

// The screen's buttons and its options menu, one per visit of the screen: the
// options button "optionsButton", the back button "backButton", the
// daily-bonus button "bonusButton" and the menu "optionsMenu" with its close
// button, all in the screen's root group. Each is made once, by the build.
class OptionsMenu {
public:
    explicit OptionsMenu(ZooScreen& screen) : s_(screen) {}
    OptionsMenu(const OptionsMenu&) = delete;
    OptionsMenu& operator=(const OptionsMenu&) = delete;

    // The furniture of the build: the options and back buttons; the
    // daily-bonus button; a visitor's gifts and wall buttons (the menu itself
    // is built when first opened).
    void createButtons();
    void createBonusButton();
    void createMenu();
    // The back button "close.png" at (450, 20): shown to a visitor unless the
    // screen was entered in move mode. A release that moved less than 15
    // points tears the screen down, makes the own zoo the one shown and, by
    // visitMode (set back to 0), switches to "loadzoofromzoo" (3),
    // "findfriend" (2), "community" (1) or "zookeepers1" (any other).
    void createBackButton();

    // Hides the menu (its close button's action).
    void close();
    // A dialog opening over the map hides the back button; one closing leaves
    // it hidden for the owner and shown for a visitor.
    void hideBackButton();
    void backButtonForViewer();

    // Back from the dresser to the store list its community link was tapped
    // in (returnToStoreList): the store menu and the list open, once.
    void openStoreListOnReturn();

    // The teardown: the menu and the options button go.
    void tearDown();

    const platform::GroupPtr& menu() const { return menu_; }
    const platform::ObjectPtr& optionsButton() const { return optionsButton_; }
    const platform::ObjectPtr& closeButton() const { return closeButton_; }
    const platform::ObjectPtr& bonusButton() const { return bonusButton_; }
    const platform::ObjectPtr& backButton() const { return backButton_; }

private:
    // A button of the screen (or an entry of the menu): vibrates on the press
    // and runs `act` on the release while the screen is shown; with `tapOnly`
    // only on a release that moved less than 15 points. Every phase is taken.
    platform::TouchListener releaseListener(std::function<void(platform::TouchEvent&)> act, bool tapOnly);
    std::shared_ptr<platform::Image> screenButton(const char* file, const char* name, double x, double y,
                                                  double scale);
    void addEntries(platform::Group& menu);
    // The options button's release: the menu comes to the front and pops in.
    void open(platform::TouchEvent& event);
    void leaveForReturnScene();
    void openPausingOverlay(const char* module);
    void openSocial();
    void openCoins();
    void openHelp();

    ZooScreen& s_;
    void buildMenu();
    platform::GroupPtr menu_;
    bool menuCreated_ = false;
    platform::ObjectPtr optionsButton_, closeButton_, bonusButton_, backButton_;
};

}  // namespace zoo
