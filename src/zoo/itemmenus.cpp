/*
 * Builds and runs the menus that open for items on the zoo map: the shared frame and controls, the
 * actions behind them, the collect bar and the whole decoration menu. buildMenuFrame comes first,
 * since it makes the widgets and the group that the other builders fill. showMenu and closeMenu
 * then show or hide that group and tell the screen group, which isMenuOpen asks. Actions work on
 * the item held in the menu's widgets. The collect lock follows the clock: bindCollect sets it for
 * the item, refreshCollectBar lifts it when the time has passed, and menuCollectTouch shuts it
 * again as it pays.
 */
#include "zoo/itemmenus.h"

#include <algorithm>
#include <cmath>

#include "content/cataloguelookups.h"
#include "content/mediamodule.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "zoo/isogrid.h"
#include "zoo/maptabs.h"
#include "zoo/questrewards.h"
#include "zoo/zoomove.h"
#include "zoo/zooroutines.h"
#include "zoo/zoowalkers.h"

namespace zoo {

namespace {

namespace bar = ui::progressbar;

constexpr double kMenuX = 240, kMenuY = 160;
// kCloseTop counts from the top of the screen, so the close button goes no higher than 32 - 160 =
// -128 in the menu's own coordinates.
constexpr double kCloseInset = 20, kCloseTop = 32;
constexpr double kLabelGap = 12;
constexpr int kLabelSize = 16;
constexpr double kLockScale = 0.75;
constexpr double kBarGap = 30;

// The decoration menu: a small panel with the store picture above its three controls.
constexpr double kItemMenuXScale = 0.65, kItemMenuYScale = 0.9;
constexpr double kItemPictureY = -45, kItemPictureScale = 0.6;
constexpr double kItemControlsY = 45, kItemControlsDx = 85;

void setShown(const platform::ObjectPtr& object, bool shown) {
    if (object) object->isVisible = shown;
}

// The decoration menu is left out because it has no collect group. The building menu wins if both
// are open.
MenuVars* openMenuWithCollect(ZooScreen& s) {
    if (!s.screenGroup) return nullptr;
    if (isMenuOpen(s, s.menus->buildingMenuVars)) return &s.menus->buildingMenuVars;
    if (isMenuOpen(s, s.menus->habitatMenuVars)) return &s.menus->habitatMenuVars;
    return nullptr;
}

}  // namespace

// The widgets stay behind, so it is an empty top, as showItem tests, that tells a menu has to be
// built again.
void ItemMenus::tearDown() {
    for (MenuVars* menu : {&habitatMenuVars, &buildingMenuVars, &itemMenuVars}) {
        if (menu->top) menu->top->removeSelf();
        menu->top.reset();
    }
}

// ---- Building blocks ------------------------------------------------------------------

platform::TouchListener menuControl(ZooScreen& s, MenuMember member, MenuAction act) {
    // Keeps the member pointer and finds the menu through s.menus at each tap, so the control
    // holds no reference to a particular MenuVars.
    return onControlTap(s, [&s, member, act = std::move(act)] { act(s, (*s.menus).*member); });
}

// Overwrites the menu's widgets and top without removing an older group, so it is for a menu whose
// top is empty. The returned reference lasts as long as menu.widgets keeps this object.
MenuWidgets& buildMenuFrame(ZooScreen& s, MenuMember member, double xScale, double yScale) {
    MenuVars& menu = (*s.menus).*member;
    menu.widgets = std::make_shared<MenuWidgets>();
    auto& w = *menu.widgets;
    auto group = platform::Group::create(s.rootGroup.get());
    group->name = menu.cleanup;
    // Hidden until showMenu, so the controls can be added without a half-built menu being seen.
    group->isVisible = false;
    group->x = kMenuX;
    group->y = kMenuY;
    group->addTouchListener(swallowTouch);
    menu.top = group;

    auto background = platform::newImage(group.get(), "dialog.png");
    background->x = 0;
    background->y = 0;
    background->xScale = xScale;
    background->yScale = yScale;
    background->addTouchListener(swallowTouch);
    w.background = background;

    const auto bounds = background->localBounds();
    // The bounds are those of the unscaled picture, so they are multiplied by the scale to give a
    // place in the group.
    const double closeX = bounds.xMax * xScale - kCloseInset;
    // Kept on the screen when the panel is taller than it.
    const double closeY = std::max(bounds.yMin * yScale + kCloseInset, kCloseTop - kMenuY);
    auto close = ui::frame::closeImage(group.get(), ui::frame::at(menu.cleanup + "Close", closeX, closeY));
    close->addTouchListener(menuControl(s, member, [](ZooScreen& now, MenuVars& m) { closeMenu(now, m); }));
    w.closeButton = close;
    return w;
}

// Picture and title share one group, so hiding the group hides the whole control. A title 120 wide
// with a labelRoom of 80 is set at 16 * 80 / 120, about 10.7. The button pointer may be null when
// the caller has no use for the picture.
platform::GroupPtr menuControlGroup(platform::Group* parent, const std::string& name, const std::string& picture,
                                    double scale, const std::string& label, double x, double y,
                                    platform::TouchListener onTouch, platform::ObjectPtr* button, double labelRoom) {
    auto group = platform::Group::create(parent);
    group->name = name + "Group";
    auto image = platform::newImage(group.get(), picture);
    image->name = name;
    image->x = x;
    image->y = y;
    image->xScale = image->yScale = scale;
    image->addTouchListener(std::move(onTouch));
    auto title = platform::newText(group.get(), label, 0, 0, platform::kSystemFontBold, kLabelSize);
    title->name = name + "Title";
    title->setTextColor(0, 0, 0);
    // A long label is set smaller rather than run into the next control's.
    if (title->contentWidth() > labelRoom) title->setSize(kLabelSize * labelRoom / title->contentWidth());
    title->x = x;
    // The gap counts from the scaled picture's lower edge: a picture 60 high at scale 0.85 puts
    // the title 25.5 + 12 = 37.5 below y.
    title->y = y + image->height() * scale / 2 + kLabelGap;
    if (button) *button = image;
    return group;
}

// Needs the menu's frame, for both its widgets and its top. The lock and the bar go into the
// release group, so they are shown and hidden along with the button.
void buildCollectGroup(ZooScreen& s, MenuVars& menu, MenuMember member, const std::string& label, double x,
                       double y, double labelRoom) {
    auto& w = *menu.widgets;
    constexpr double kCollectScale = 0.85;
    w.releaseGroup = menuControlGroup(menu.top.get(), "releaseButton", "button-earncoins.png", kCollectScale, label, x,
                                      y, menuControl(s, member, menuCollectTouch),
                                      &w.releaseButton, labelRoom);
    w.releaseX = x;
    auto lock = platform::newImage(w.releaseGroup.get(), "gold-lock.png");
    lock->name = "lockedRelease";
    lock->x = x;
    lock->y = y;
    lock->xScale = lock->yScale = kLockScale;
    // The lock is only a picture; what stops a tap is collectLocked, which menuCollectTouch tests.
    menu.lockedRelease = lock;

    bar::ProgressBarOptions o;
    o.timerOn = true;
    o.fillColor = {0, 255, 0, 255};
    o.bgColor = {255, 0, 0, 255};
    o.timerTextColor = {0, 0, 0, 255};
    w.collectBar = bar::create(o);
    w.collectBar->name = "collectBar";
    w.releaseGroup->insert(w.collectBar);
    w.collectBar->x = x;
    w.collectBar->y = y + w.releaseButton->height() * kCollectScale / 2 + kBarGap;
}

// openPart is what makes isMenuOpen true. Without a screen group the menu is visible but counts as
// closed.
void showMenu(ZooScreen& s, MenuVars& menu) {
    s.options.hideBackButton();
    menu.top->toFront();
    menu.top->isVisible = true;
    if (s.screenGroup) s.screenGroup->openPart(menu.top);
}

// Only hides the group. The widgets and their item stay, so an action may close its menu first and
// go on working with the item.
void closeMenu(ZooScreen& s, MenuVars& menu) {
    setShown(menu.top, false);
    if (s.screenGroup) s.screenGroup->closePart(menu.top);
    s.options.backButtonForViewer();
}

bool isMenuOpen(const ZooScreen& s, const MenuVars& menu) {
    return s.screenGroup && s.screenGroup->isPartOpen(menu.top);
}

void ItemMenus::closeAll() {
    auto& s = s_;
    for (MenuVars* menu : {&s.menus->habitatMenuVars, &s.menus->itemMenuVars, &s.menus->buildingMenuVars}) {
        if (!menu->widgets || !isMenuOpen(s, *menu)) continue;
        // closeMenu touches neither the remove dialog nor `removing`, so both are reset here;
        // otherwise they would still be set at the next opening.
        setShown(menu->widgets->removeDialog, false);
        menu->widgets->removing.reset();
        closeMenu(s, *menu);
    }
}

// Sets the flag and the lock picture together, so that what the player sees matches what a tap
// does.
void setCollectLock(MenuVars& menu, bool locked) {
    menu.collectLocked = locked;
    setShown(menu.lockedRelease, locked);
}

// The menu's widgets must already hold the item. collectSpan is one value for all menus, so it has
// to be set again for each item before refreshCollectBar divides by it.
void bindCollect(ZooScreen& s, MenuVars& menu) {
    auto& w = *menu.widgets;
    setShown(w.releaseGroup, true);
    if (w.collectBar) bar::setTimerText(w.collectBar, "");
    s.menus->collectSpan = content::getTycoonCollectDuration(w.item->zooname);
    // Despite its name, lastcollected holds the moment the next collection falls due:
    // menuCollectTouch stores the present time plus the duration.
    const auto& due = w.item->lastcollected;
    // An item that never recorded a collection time has nothing due.
    setCollectLock(menu, !due || *due > platform::clock::now());
}

// Works for an item without a tab as well. Setting collectVisible back to 0 lets refreshCollectBar
// hang a new tab when the item next falls due.
void dropCollectTab(ZooItem& item) {
    if (item.collectTab) {
        item.collectTab->isVisible = false;
        item.collectTab->removeAllTouchListeners();
        item.collectTab->removeSelf();
    }
    item.collectTab.reset();
    item.collectVisible = 0;
}

bool isLiveItem(const ZooItem& item) {
    // The order matters: dbid is read only once it is known to be set, and the database lookup
    // runs only for an object that is on show.
    return item.object && item.object->isVisible && item.dbid && !core::GetZooItemByDBID(*item.dbid).empty();
}

// ---- Shared actions ------------------------------------------------------------------

void startMoveFromMenu(ZooScreen& s, MenuVars& menu) {
    if (!menu.widgets || !menu.widgets->item) return;
    // A shared pointer of its own keeps this item in hand while the menus are closed.
    auto item = menu.widgets->item;
    closeMenu(s, menu);
    // Items beside a menu's panel still open theirs: none stays open to start
    // a second move while this item floats.
    s.menus->closeAll();
    moveItemWhereItStands(s, item);
    if (&menu == &s.menus->habitatMenuVars && s.worldGroup) depthSort::zooitems(s, s.worldGroup);
}

// Turns the item on its origin tile: gridX and gridY stay, while columns and rows swap. A 2 by 3
// item at column 53 ends at column 54, but turned it would end at 55, so with zooMaxX at 54 the
// turn is refused.
void rotateItemInPlace(ZooScreen& s, MenuVars& menu) {
    if (!menu.widgets || !menu.widgets->item || !menu.widgets->item->object) return;
    auto& item = *menu.widgets->item;
    closeMenu(s, menu);
    auto [w, h] = content::getItemTileDimensions(item.zooname);
    const double rotation = isMirrored(item.xScale()) ? -1 : 1;
    // The item's own tiles are freed first; otherwise the footprint test below would find the item
    // itself in the way.
    releaseItemTiles(s, item.gridX, item.gridY, w, h, rotation);
    const double turned = -rotation;
    const Footprint fp = footprintOf(w, h, turned);
    if (item.gridX + fp.W - 1 > core::zooMaxX || item.gridY + fp.H - 1 > core::zooMaxY ||
        isFootprintTaken(s, item.gridX, item.gridY, fp.W, fp.H)) {
        // Takes the tiles back with the old rotation, or the item would go on standing on tiles
        // counted as free.
        markItemTiles(s, item.gridX, item.gridY, w, h, rotation);
        platform::showAlert(core::getTranslationText("wildnest"), core::getTranslationText("couldnotrotate"), {"OK"});
        return;
    }
    // Set here because placeOnFootprint leaves xScale to its caller.
    item.object->xScale = turned;
    if (item.dbid) core::updateZooItemRotation(*item.dbid, static_cast<int>(turned));
    markItemTiles(s, item.gridX, item.gridY, w, h, turned);
    placeOnFootprint(*item.object, item.gridX, item.gridY, w, h, turned);
    s.walkers.reallocate();
}

void menuCollectTouch(ZooScreen& s, MenuVars& menu) {
    if (!menu.widgets || !menu.widgets->item || menu.collectLocked) return;
    auto item = menu.widgets->item;
    // Locked before anything is paid, so a further tap returns at the check above.
    setCollectLock(menu, true);
    core::playSound(core::coinSound);
    if (const auto& button = menu.widgets->releaseButton) {
        const platform::Point at = button->localToContent(0, 0);
        flyCoinToCorner(s, at, 4000);
    }
    core::addCoins(content::getTycoonPayout(item->zooname));
    // The next wait runs from this tap, not from the old due time, so time an item stood ready
    // earns nothing. With a duration of 3600, a tap at 10000 sets 13600.
    const long long next = platform::clock::now() + content::getTycoonCollectDuration(item->zooname);
    if (item->dbid) core::updateZooItemLastCollected(*item->dbid, next);
    // The item in memory is changed along with the database, because the collect bar and
    // bindCollect read this copy.
    item->lastcollected = next;
    quests::processQuestLogic("collect*" + item->zooname);
    s.questRewards.showNext();
    dropCollectTab(*item);
}

// The object is hidden and not removed, after which isLiveItem is false for it. Its tiles are
// freed with the rotation it stands in, so that the same tiles are released as were marked.
void storeItemFromMenu(ZooScreen& s, MenuVars& menu) {
    if (!menu.widgets || !menu.widgets->item) return;
    auto& item = *menu.widgets->item;
    if (item.dbid) core::updateZooItemStatus(*item.dbid, -1);
    core::setZooItemID(-1);
    closeMenu(s, menu);
    auto [w, h] = content::getItemTileDimensions(item.zooname);
    releaseItemTiles(s, item.gridX, item.gridY, w, h, item.xScale());
    setShown(item.object, false);
    s.walkers.reallocate();
}

// ---- The collect bar, from the main loop ---------------------------------------------

void ItemMenus::refreshCollectBar() {
    // The time left picks one of three states: below 0 the lock is lifted, at 0 the collect tab is
    // hung on the item, and above 0 the bar shows how much of the wait is over.
    auto& s = s_;
    MenuVars* menu = s.tornDown ? nullptr : openMenuWithCollect(s);
    if (!menu || !menu->widgets || !menu->widgets->item || !menu->widgets->collectBar) return;
    auto& item = *menu->widgets->item;
    if (!item.lastcollected) return;
    const auto& collectBar = menu->widgets->collectBar;
    // Kept at 1 or more because it is the divisor of the share below.
    const long long span = s.menus->collectSpan > 0 ? s.menus->collectSpan : 1;
    const long long left = *item.lastcollected - platform::clock::now();
    if (left < 0) {
        setCollectLock(*menu, false);
        if (s.showBarFrame == 0) {
            bar::setPercentage(collectBar, 100);
            bar::setText(collectBar, core::getTranslationText("dialogpercentready", 100LL));
            bar::setTimerText(collectBar, core::getTranslationText("ready"));
        }
    } else if (left == 0) {
        bar::setTimerText(collectBar, core::getTranslationText("ready"));
        bar::setPercentage(collectBar, 100);
        // The loop can come by more than once while the time left is 0; collectVisible keeps it
        // from adding a second tab.
        if (!item.collectVisible && item.object) {
            item.collectVisible = 1;
            auto tab = platform::newImage(item.object.get(), "tab-collect.png");
            tab->name = "tab-collect.png";
            const auto art = item.object->pictureOffset();
            // pictureOffset is the picture's bottom-right corner, so half the width to the left
            // and the full height up is the middle of its top edge.
            tab->x = art.x - 0.5 * item.object->width();
            tab->y = art.y - item.object->height();
            tab->addTouchListener(collectTabListener(s));
            item.collectTab = tab;
        }
    } else {
        // With a span of 3600 and 900 left, the share is 100 - 25 = 75.
        const double share = 100.0 - 100.0 * static_cast<double>(left) / static_cast<double>(span);
        bar::setTimerText(collectBar, core::getTranslationText("coinsintime", core::formatTime(left)));
        if (s.showBarFrame == 0) {
            bar::setPercentage(collectBar, share);
            // Rounded down, so 99.9 reads as 99 and the text does not say 100 while there is still
            // time left.
            bar::setText(collectBar, core::getTranslationText(
                                         "dialogpercentready", static_cast<long long>(std::floor(share))));
        }
    }
    // The bar and its percentage are redrawn only at frame 0, while the timer text changes on each
    // call. A span of 3600 gives a redraw every 37 calls; below 100 the limit is 0 and each call
    // redraws.
    if (++s.showBarFrame > span / 100) s.showBarFrame = 0;
}

// ---- The decoration menu -----------------------------------------------------------

namespace {

// The controls look up the item when they are tapped, so the menu is built once and serves one
// decoration after another.
void buildItemMenu(ZooScreen& s) {
    constexpr MenuMember member = &ItemMenus::itemMenuVars;
    auto& w = buildMenuFrame(s, member, kItemMenuXScale, kItemMenuYScale);
    auto* g = s.menus->itemMenuVars.top.get();
    w.inventoryGroup = menuControlGroup(g, "itemInventoryButton", "zooinventory.png", 1,
                                        core::getTranslationText("storage"), -kItemControlsDx, kItemControlsY,
                                        menuControl(s, member, storeItemFromMenu));
    w.moveGroup = menuControlGroup(g, "itemMoveButton", "button-move.png", 1, core::getTranslationText("dialogmove"),
                                   0, kItemControlsY,
                                   menuControl(s, member, startMoveFromMenu));
    w.rotateGroup =
        menuControlGroup(g, "itemRotateButton", "button-rotate.png", 1, core::getTranslationText("dialogrotate"),
                         kItemControlsDx, kItemControlsY,
                         menuControl(s, member, rotateItemInPlace));
}

// The store picture of the item, or the default picture, at the top of the menu.
void showItemPicture(ZooScreen& s, const std::string& picture, bool found, std::optional<platform::BaseDir> dir) {
    auto& w = *s.menus->itemMenuVars.widgets;
    auto* g = s.menus->itemMenuVars.top.get();
    std::shared_ptr<platform::Image> image;
    if (found && dir) image = platform::newImage(g, picture, 0, 0, *dir);
    // A file that was found may still fail to load; its image is then taken out before the default
    // picture goes in.
    if (!image || !image->loaded()) {
        if (image) image->removeSelf();
        image = platform::newImage(g, "defaultitem.png");
    }
    image->name = "itemImage";
    image->x = 0;
    image->y = kItemPictureY;
    image->xScale = image->yScale = kItemPictureScale;
    // Kept so that showItem can take this picture out at the next opening.
    w.itemImage = image;
}

}  // namespace

void ItemMenus::showItem(const ZooItemPtr& decoration) {
    auto& s = s_;
    if (s.tornDown || !s.rootGroup || !decoration) return;
    s.options.hideBackButton();
    // True at the first opening and again after tearDown, which empties top.
    if (!s.menus->itemMenuVars.top) buildItemMenu(s);
    auto& w = *s.menus->itemMenuVars.widgets;
    if (w.itemImage) w.itemImage->removeSelf();
    w.itemImage.reset();
    // Only the answer for this opening puts its picture in.
    const int request = ++w.pictureRequest;
    // The name comes from core::currentZooName and not from the decoration passed in, so it must
    // already be set for this item.
    const std::string picture = core::currentZooName + "-store.png";
    // The menu's group lives as long as the screen: an answer after the screen
    // went, or after its teardown, puts nothing in.
    std::weak_ptr<platform::Group> top = itemMenuVars.top;
    content::mediamodule::downloadFile(picture, [this, top, request, picture](bool found,
                                                                               std::optional<platform::BaseDir> dir) {
        // The group is locked and tested before s_ is read, so an answer that outlives the screen
        // returns without touching it.
        auto group = top.lock();
        if (!group || group->isRemoved() || s_.tornDown) return;
        // Opening two decorations in a row makes requests 1 and 2. A late answer to request 1 then
        // finds pictureRequest at 2 and returns, leaving the newer picture alone.
        auto widgets = itemMenuVars.widgets;
        if (!widgets || widgets->pictureRequest != request) return;
        showItemPicture(s_, picture, found, dir);
    });
    w.item = decoration;
    showMenu(s, s.menus->itemMenuVars);
    // Set at each opening, both ways, because the same menu may last have been shown for an award
    // prize, which gets no storage control.
    setShown(w.inventoryGroup, !content::isItemAwardPrize(decoration->zooname));
}

}  // namespace zoo
