// The menus of the items on the zoo map: the habitat menu (its animals with
// their due care, Move, Remove, Collect Coins, Rotate, Customize and go), the
// decoration menu (the store picture, Storage, Move, Rotate) and the building
// menu (Storage, Move, Rotate, Collect Coins and the service stands' clean
// all, feed all and collect all). Each is built at its first opening in a
// visit, hidden between uses and bound to the tapped item at every opening.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "ui/overlaynames.h"
#include "ui/progressbar.h"
#include "zoo/zoohost.h"
#include "zoo/zooscreen.h"

namespace zoo {

// Module names of the screens the menus open over the map.
namespace menuOverlay = ui::overlayname;

// Names of the three service stands.
inline constexpr const char* kCleanAllStand = "cleanallstand";
inline constexpr const char* kFeedAllStand = "feedallstand";
inline constexpr const char* kCollectAllStand = "collectallstand";

// The habitat menu's slots.
inline constexpr int kHabitatMenuSlots = 8;

// One animal slot of the habitat menu: its button, picture, nickname and the
// three care marks; `animal` is the animal it shows (none while hidden).
struct MenuSlot {
    platform::GroupPtr group;
    platform::ObjectPtr button, image, title, food, clean, show;
    ZooItemPtr animal;
};

// The controls of one item menu. Each control group holds its button and
// label; `item` is the object the controls act on, bound at every opening.
struct MenuWidgets {
    platform::ObjectPtr background, closeButton;
    platform::GroupPtr moveGroup, removeGroup, releaseGroup, rotateGroup, customizeGroup, inventoryGroup;
    platform::GroupPtr cleanAllGroup, feedAllGroup, collectAllGroup;
    platform::ObjectPtr enterButton;
    platform::ObjectPtr releaseButton;
    ui::progressbar::ProgressBarPtr collectBar;
    double releaseX = 0;  // the collect group's ordinary place
    // Decoration menu: the store picture, and the opening its answer belongs to.
    platform::ObjectPtr itemImage;
    int pictureRequest = 0;
    // Habitat menu: the slots, the removal question and the habitat it is about.
    platform::GroupPtr animalGroup;
    std::array<MenuSlot, kHabitatMenuSlots> slots;
    platform::GroupPtr removeDialog;
    ZooItemPtr removing;
    // Building menu: a collect all between its first tap and its payout.
    bool collectAllPending = false;
    ZooItemPtr item;
};

// The three item menus of one visit of the screen, each built at its first
// opening, with what they share: the span the open menu's collect bar fills
// against and the habitat menu's picture of the animal whose dialog it
// opened last.
class ItemMenus {
public:
    explicit ItemMenus(ZooScreen& screen) : s_(screen) {}
    ItemMenus(const ItemMenus&) = delete;
    ItemMenus& operator=(const ItemMenus&) = delete;

    // The openers, bound to the tapped item at every opening; the habitat
    // menu's refill of its care marks, and the main loop's refresh of the open
    // building or habitat menu's collect bar (every frame).
    void showHabitat(const ZooItemPtr& habitat);
    void showBuilding(const ZooItemPtr& building);
    void showItem(const ZooItemPtr& decoration);
    void recalibrateHabitat();
    void refreshCollectBar();
    // Closes whichever of the three menus, and the removal question, is open.
    void closeAll();
    // The habitat menu's removal question, for the habitat bound to the menu.
    void confirmHabitatRemoval();
    // The collect-all stand: a dialog, then every due income of the zoo at once.
    void collectAll();
    // The clean-all game's end: every dirty animal on the map is cleaned and
    // pays `coins` and `points`.
    void cleanAllFinished(long long coins, long long points);

    MenuVars habitatMenuVars = menuVars("habitatMenu");
    MenuVars itemMenuVars = menuVars("itemMenu");
    MenuVars buildingMenuVars = menuVars("buildingMenu");
    long long collectSpan = 300;
    platform::ObjectPtr habitatAnimalSelected;

    // Removes the menus' top groups: their controls, listeners and
    // transitions go with them.
    void tearDown();

private:
    ZooScreen& s_;
};

// The shared actions of the menus, on the item bound to the menu's controls.
// Move: the item floats in move mode over the grid (the habitat menu re-sorts
// the map's depth first).
void startMoveFromMenu(ZooScreen& s, MenuVars& menu);
// Rotate: the item is mirrored in place when its turned footprint fits in
// the zoo on free tiles; otherwise an alert says it could not be rotated.
void rotateItemInPlace(ZooScreen& s, MenuVars& menu);
// Collect Coins: pays the item's income once per due time, behind the menu's lock.
void menuCollectTouch(ZooScreen& s, MenuVars& menu);
// Storage (decoration and building menus): the item goes into storage.
void storeItemFromMenu(ZooScreen& s, MenuVars& menu);


// ---- Building blocks the three menus share ------------------------------------------

// An item menu of the screen, by its member.
using MenuMember = MenuVars ItemMenus::*;
using MenuAction = std::function<void(ZooScreen& s, MenuVars& menu)>;

// A control's listener: vibrates as a touch begins (when vibration is on) and
// runs `act` on the screen's menu when the touch ends on the control, unless
// the screen has been torn down. Every phase is taken.
platform::TouchListener menuControl(ZooScreen& s, MenuMember member, MenuAction act);
// The menu's group, hidden, in the root group at the screen's centre and
// taking every touch on it: the dialog picture at that scale and the close button.
MenuWidgets& buildMenuFrame(ZooScreen& s, MenuMember member, double xScale, double yScale);
// The widest a control's label may be: the closest controls of a menu stand
// 85 apart; a longer label is set smaller.
inline constexpr double kMenuLabelRoom = 80;
// A control: its button picture at (x, y) at `scale` with its black bold
// label under it, in a group of its own (named after `name`).
platform::GroupPtr menuControlGroup(platform::Group* parent, const std::string& name, const std::string& picture,
                                    double scale, const std::string& label, double x, double y,
                                    platform::TouchListener onTouch, platform::ObjectPtr* button = nullptr,
                                    double labelRoom = kMenuLabelRoom);
// Collect Coins: the button, its label, the lock over it and the bar under it.
void buildCollectGroup(ZooScreen& s, MenuVars& menu, MenuMember member, const std::string& label, double x,
                       double y, double labelRoom = kMenuLabelRoom);

// Opening and closing: the back button hidden, the menu in front and open on
// the host's stack of parts; closed, off the stack and the back button as the
// viewer has it. A menu stays open while a question of its own is shown.
void showMenu(ZooScreen& s, MenuVars& menu);
void closeMenu(ZooScreen& s, MenuVars& menu);
bool isMenuOpen(const ZooScreen& s, const MenuVars& menu);
// The collect control bound to the menu's item: its span, an empty timer and
// the lock, open only when the item's income is due.
void bindCollect(ZooScreen& s, MenuVars& menu);
void setCollectLock(MenuVars& menu, bool locked);
// The item's collect tab goes (income collected).
void dropCollectTab(ZooItem& item);
// The item is on the map and its row still exists.
bool isLiveItem(const ZooItem& item);

}  // namespace zoo
