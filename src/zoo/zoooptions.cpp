/*
 * Puts the zoo screen's buttons and options menu into the root group and carries out what they
 * lead to. Touches pass through releaseListener, which runs a button's action at the release; that
 * action opens an overlay in the screen's host or tears the screen down and changes scene. The
 * build makes the buttons first, and the menu follows at the first press of the options button,
 * after which it is only hidden and shown. The actions share the screen's tornDown flag, checked
 * before anything is touched, and loopPaused. One value, the store list to return to, is kept
 * outside the screen.
 */
#include "zoo/zoooptions.h"

#include <vector>

#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "ui/frame.h"
#include "ui/overlay.h"
#include "ui/web.h"
#include "zoo/zoohost.h"
#include "zoo/zoopinch.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zootutorial.h"

namespace zoo {

namespace {

// Counts only for buttons made with tapOnly; the others act at the release however far the finger
// has travelled.
constexpr double kButtonTapLimit = 15;

// The menu's grid: columns at 65 + 90 k, rows at 25, 135 and 235; labels 50 below.
constexpr double kMenuX = 65, kMenuDistance = 90;
// addEntries compares an entry's y with kTopRow to choose its font size and label width, so top
// row entries must use this constant itself.
constexpr double kTopRow = 25, kMiddleRow = 135, kBottomRow = 235;
constexpr double kLabelBelow = 50;
// The top row's two entries stand 1.5 columns apart.
constexpr double kTopRowDistance = 1.5 * kMenuDistance;

// Where the back button leads, by the screen that started the visit.
std::string returnScene(int mode) {
    // These names are wishes: leaveZooScreenFor replaces one that is not registered.
    switch (mode) {
        case 3: return "loadzoofromzoo";
        case 2: return "findfriend";
        case 1: return "community";
        default: return "zookeepers1";
    }
}

// The y of the buttons in the lower right corner.
double cornerButtonY() { return core::isKindle ? platform::kScreenHeight - 42 : 300; }

// One row of the table in addEntries. The action is a plain function pointer, so it can capture
// nothing and is handed the menu and the screen instead.
struct Entry {
    const char* image;
    double scale;
    // The column may be fractional: 1.5 gives x = 65 + 90 * 1.5 = 200.
    double k, y;
    const char* label;  // a translation key, or the text itself when not translated
    bool translated;
    bool tapOnly;
    void (*act)(OptionsMenu& menu, ZooScreen& s);
};

// The pop-in: from a quarter at the corner to 1.1, 0.95 and 1, each eased out.
void popIn(ZooScreen& s, const platform::GroupPtr& menu) {
    menu->xScale = menu->yScale = 0.25;
    menu->x = 400;
    menu->y = 280;
    menu->isVisible = true;
    core::playSound(core::guiSound);
    struct Step {
        double scale, time;
    };
    // All three tweens are started at once and follow each other by their delays: 0, 200 and 350,
    // ending at 500.
    double delay = 0;
    bool first = true;
    for (const Step& step : {Step{1.1, 200}, Step{0.95, 150}, Step{1, 150}}) {
        platform::TweenParams p;
        p.delay = delay;
        p.time = step.time;
        p.easing = platform::Easing::OutQuad;
        p.xScale = p.yScale = step.scale;
        // The entries are placed in screen coordinates inside the group, so the group has to end
        // at (0, 0). The first step alone moves it there; the later ones only scale.
        if (first) p.x = p.y = 0;
        first = false;
        delay += step.time;
        // The callback is made before transitionTo returns the id, so both share this cell, which
        // is filled in afterwards.
        auto id = std::make_shared<platform::ListenerId>(0);
        p.onComplete = [&s, id](const platform::ObjectPtr&) { s.untrackTransition(*id); };
        *id = platform::transitionTo(menu, p);
        s.trackTransition(*id, menu);
    }
}

// The return to a store list waits here while the screen is built again: it
// outlives the screen that asked for it.
struct StoreListReturn {
    std::string list;  // the list to open, or "" for none
};
StoreListReturn storeListReturn;

}  // namespace

void forgetStoreListReturn() { storeListReturn = {}; }

namespace {
const platform::ResetRegistration storeListReturnReset{platform::ResetOrder::Screens, "zoo.storelistreturn",
                                                       forgetStoreListReturn};
}  // namespace

// ---- Overlays the menu and the quests open -------------------------------------------

bool openOverlay(ZooScreen& s, const char* module, const platform::Json& params) {
    // The result matters to callers that changed something beforehand: openNursery and
    // openPausingOverlay undo their preparation on false.
    if (s.tornDown || !s.screenGroup) return false;
    return ui::overlays::open(module, s.screenGroup, params) != nullptr;
}

bool openNursery(ZooScreen& s) {
    prepareNursery();
    if (openOverlay(s, overlay::kNursery)) return true;
    // Without a nursery to look after it, the zoo stays in its own cage.
    core::setZooCage(1);
    return false;
}

bool openStore(ZooScreen& s) {
    if (s.tornDown) return false;
    // The store's limit per species reads the counts of the animals on the map.
    std::vector<std::string> names;
    // One name goes in per animal, repeats included: three animals of a species give three equal
    // names. Empty slots are skipped.
    for (const auto& item : s.zooAnimals)
        if (item) names.push_back(item->zooname);
    // Has to come before the overlay opens, or the store would start from counts of an earlier
    // map.
    core::getAnimalTypeCount(names);
    return openOverlay(s, overlay::kStore);
}

void returnToStoreList(const std::string& storeList) {
    // Stored before the scene changes, because the next screen's openStoreListOnReturn looks for
    // it.
    storeListReturn.list = storeList;
    platform::scenes::changeScene("zoocage");
}

// Callers make this their last step, since the screen is torn down here. The scene name is read
// after the teardown, so it must not refer to a string that the screen owns.
void leaveZooScreenFor(ZooScreen& s, const std::string& scene) {
    if (s.owner) s.owner->tearDown();
    platform::scenes::changeScene(platform::scenes::isRegistered(scene) ? scene : "loadzoofromzoo");
}

// ---- The part ------------------------------------------------------------------------

platform::TouchListener OptionsMenu::releaseListener(std::function<void(platform::TouchEvent&)> act, bool tapOnly) {
    // The listener keeps a pointer to this menu object, which therefore has to outlive the buttons
    // it is attached to.
    return [this, act = std::move(act), tapOnly](platform::TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Began) {
            ui::frame::vibrateWhenOn();
            return true;
        }
        // Moves and cancelled touches are taken but do nothing, so a cancelled press never runs
        // the action.
        if (event.phase != platform::TouchPhase::Ended) return true;
        if (tapOnly && !isTap(event, kButtonTapLimit)) return true;
        // Checked at the release and not only at the press: the screen can be torn down while the
        // finger is still down.
        if (!s_.tornDown) act(event);
        return true;
    };
}

std::shared_ptr<platform::Image> OptionsMenu::screenButton(const char* file, const char* name, double x, double y,
                                                           double scale) {
    auto button = platform::newImage(s_.rootGroup.get(), file);
    button->name = name;
    button->x = x;
    button->y = y;
    button->xScale = button->yScale = scale;
    return button;
}

// The club and the coins menu pause the loop while they are open (the host's
// close clears it); when no overlay opened, the loop runs on.
void OptionsMenu::openPausingOverlay(const char* module) {
    if (s_.tornDown) return;
    // Set before the open, so that an overlay closing again at once would still have its clearing
    // come last.
    s_.loopPaused = 1;
    if (!openOverlay(s_, module) && !s_.tornDown) s_.loopPaused = 0;
}

// ---- Menu entries -------------------------------------------------------------------

void OptionsMenu::openSocial() {
    if (s_.tornDown) return;
    // Not cleared again here, as both branches leave the screen.
    s_.loopPaused = 1;
    if (core::playerAvatar.empty() || core::playerAvatar == "00000") {
        core::setSelectAvatarMode(0);
        leaveZooScreenFor(s_, "selectavatar");
    } else {
        leaveZooScreenFor(s_, "community");
    }
}

void OptionsMenu::openCoins() {
    // A loop already paused is left alone. Otherwise a failed open in openPausingOverlay would
    // clear a pause that was set elsewhere.
    if (s_.tornDown || s_.loopPaused != 0) return;
    openPausingOverlay(overlay::kCoins);
}

void OptionsMenu::openHelp() {
    if (!s_.tornDown) ui::web::open("help.html", s_.rootGroup);
}

void OptionsMenu::addEntries(platform::Group& menu) {
    const Entry entries[] = {
        {"button-zeduvide.png", 0.95, 1.5, kTopRow, "Lumi Club", false, false,
         [](OptionsMenu& m, ZooScreen&) { m.openPausingOverlay(overlay::kClub); }},
        {"button-zooawards.png", 0.95, 3, kTopRow, "myawards", true, false,
         [](OptionsMenu&, ZooScreen& s) { openOverlay(s, overlay::kAwards); }},
        {"button-gifts.png", 1, 0, kMiddleRow, "mygifts", true, false,
         [](OptionsMenu&, ZooScreen& s) { openOverlay(s, overlay::kGifts); }},
        {"button-wall.png", 1, 1, kMiddleRow, "mywall", true, true,
         [](OptionsMenu&, ZooScreen& s) { openOverlay(s, overlay::kWall); }},
        {"button-social.png", 1, 2, kMiddleRow, "social", true, false,
         [](OptionsMenu& m, ZooScreen&) { m.openSocial(); }},
        {"button-mating.png", 1, 3, kMiddleRow, "nursery", true, false,
         [](OptionsMenu&, ZooScreen& s) { openNursery(s); }},
        {"button-feed.png", 1, 4, kMiddleRow, "zoonews", true, false,
         [](OptionsMenu&, ZooScreen& s) { openOverlay(s, overlay::kNews); }},
        {"zooinventory.png", 1, 0, kBottomRow, "storage", true, false,
         [](OptionsMenu&, ZooScreen& s) { openOverlay(s, overlay::kStorage); }},
        {"zoostore.png", 1, 1, kBottomRow, "store", true, false, [](OptionsMenu&, ZooScreen& s) { openStore(s); }},
        {"button-earncoins.png", 1, 2, kBottomRow, "coins", true, false,
         [](OptionsMenu& m, ZooScreen&) { m.openCoins(); }},
        {"button-settings-s.png", 1, 3, kBottomRow, "settings", true, false,
         [](OptionsMenu&, ZooScreen& s) { leaveZooScreenFor(s, "settings"); }},
        {"button-help.png", 1, 4, kBottomRow, "help", true, false, [](OptionsMenu& m, ZooScreen&) { m.openHelp(); }},
    };
    for (const Entry& e : entries) {
        // In the top row k = 1.5 and 3 give x = 200 and 335, which are 135 apart, the same as
        // kTopRowDistance.
        const double x = kMenuX + kMenuDistance * e.k;
        auto image = platform::newImage(&menu, e.image);
        image->name = std::string("options ") + e.label;
        image->x = x;
        image->y = e.y;
        image->xScale = image->yScale = e.scale;
        // The function pointer is copied into the listener, so nothing refers to the local table
        // once this method returns.
        image->addTouchListener(
            releaseListener([this, act = e.act](platform::TouchEvent&) { act(*this, s_); }, e.tapOnly));

        const std::string text = e.translated ? core::getTranslationText(e.label) : e.label;
        auto label = platform::newText(&menu, text, 0, 0, platform::kSystemFontBold, e.y == kTopRow ? 18 : 20);
        label->setTextColor(0, 0, 0);
        // A long translation is made smaller rather than run into its neighbour's label.
        const double room = (e.y == kTopRow ? kTopRowDistance : kMenuDistance) - 4;
        // The room is 131 in the top row and 86 in the others. A size 20 label 100 wide in a lower
        // row becomes 20 * 86 / 100 = 17.2.
        if (label->contentWidth() > room) label->setSize(label->size() * room / label->contentWidth());
        label->x = x;
        label->y = e.y + kLabelBelow;
    }
}

void OptionsMenu::open(platform::TouchEvent& event) {
    if (s_.tornDown) return;
    // Does nothing when the menu exists already; without a root group it leaves menu_ null, which
    // the next line catches.
    buildMenu();
    if (!menu_) return;
    // The back and close buttons share the upper right corner, so one gives way to the other;
    // close() reverses this.
    if (backButton_) backButton_->isVisible = false;
    if (closeButton_) closeButton_->isVisible = true;
    menu_->toFront();

    // Moves the tutorial on at the first opening only, because the mode is then 2. The arrow is
    // moved only if it is on show; the store entry stands at x = 155, y = 235, below the arrow's
    // new place.
    if (core::tutorialMode == 1) {
        core::setTutorialMode(2);
        // The arrow points at the store entry.
        auto& arrow = s_.tutorial.arrow();
        if (arrow.image && !arrow.image->isRemoved() && arrow.image->isVisible) {
            arrow.image->x = 160;
            arrow.image->y = 150;
            // The old motion is cancelled and its end points forgotten before bobArrow starts
            // anew, or the arrow would be pulled back to where it was.
            if (arrow.ref) platform::cancelTransition(arrow.ref);
            arrow.ref = 0;
            arrow.ends.reset();
            arrow.alongX = false;
            arrow.image->toFront();
            bobArrow(arrow);
        }
    }
    popIn(s_, menu_);
    // The release is passed on to the pinch as well, which then drops this finger if it was
    // tracking it.
    if (s_.pinch.zoomOn) pinchZoom(s_, event);
}

void OptionsMenu::openStoreListOnReturn() {
    // For a visitor the wish is kept, not dropped: it stays until a screen of the owner's asks for
    // it.
    if (s_.tornDown || storeListReturn.list.empty() || !core::isZooOwner()) return;
    // Taken out and cleared before the store opens, so a store that fails to open does not leave
    // the list waiting for a later visit.
    const std::string list = std::move(storeListReturn.list);
    forgetStoreListReturn();
    if (!openStore(s_) || !s_.screenGroup) return;
    // The list is hosted by the store menu just opened, not by the screen, and so lies over that
    // menu.
    if (auto menu = s_.screenGroup->topOverlay()) ui::overlays::open(list, menu->asHost());
}

// ---- Screen buttons ------------------------------------------------------------------

void OptionsMenu::createButtons() {
    if (s_.tornDown) return;
    // A repeated call makes no second button; createBackButton has the same guard.
    if (!optionsButton_) {
        auto button = screenButton("button-optionsmenu.png", "optionsButton", 440, cornerButtonY(), 0.75);
        // A visitor's screen has the button too, but hidden.
        button->isVisible = core::isZooOwner();
        button->addTouchListener(releaseListener([this](platform::TouchEvent& event) { open(event); }, false));
        optionsButton_ = button;
    }
    createBackButton();
}

void OptionsMenu::createBackButton() {
    if (s_.tornDown || backButton_) return;
    auto button = ui::frame::closeImage(s_.rootGroup.get(), ui::frame::corner("backButton"));
    button->isVisible = !core::isZooOwner() && !core::moveOn;
    button->addTouchListener(releaseListener([this](platform::TouchEvent&) { leaveForReturnScene(); }, true));
    backButton_ = button;
}

void OptionsMenu::leaveForReturnScene() {
    // Read before visitMode is set to 0 below, as the default scene would be chosen otherwise. The
    // owner is also set back before leaving, so that the next scene finds the player's own zoo.
    const std::string scene = returnScene(core::visitMode);
    core::setZooOwner(core::playerID);
    core::setVisitMode(0);
    leaveZooScreenFor(s_, scene);
}

void OptionsMenu::createBonusButton() {
    if (s_.tornDown || bonusButton_) return;
    auto button = screenButton("button-dailybonus.png", "bonusButton", 30, platform::kScreenHeight - 82, 0.75);
    // Starts hidden, and nothing in this class shows it; bonusButton() gives access to it.
    button->isVisible = false;
    button->addTouchListener(
        releaseListener([this](platform::TouchEvent&) { openOverlay(s_, overlay::kDailyBonus); }, true));
    bonusButton_ = button;
}

void OptionsMenu::hideBackButton() {
    if (backButton_) backButton_->isVisible = false;
}

void OptionsMenu::backButtonForViewer() {
    // Unlike at creation, core::moveOn plays no part: a visitor gets the button back in any case.
    if (backButton_) backButton_->isVisible = !core::isZooOwner();
}

// ---- Options menu --------------------------------------------------------------------

void OptionsMenu::createMenu() {
    if (s_.tornDown || menuCreated_) return;
    // The visitor's two buttons are not kept in members, so this flag alone prevents a second
    // pair.
    menuCreated_ = true;
    if (!core::isZooOwner()) {
        // A visitor sends the zoo's owner a gift, or reads and writes on the zoo's wall.
        auto gifts = screenButton("button-gifts.png", "visitorGifts", 25, core::isKindle ? 215 : 225, 0.75);
        gifts->addTouchListener(
            releaseListener([this](platform::TouchEvent&) { openOverlay(s_, overlay::kGiftPicker); }, true));
        // Takes the place of the options button, which is hidden for a visitor.
        auto wall = screenButton("button-wall.png", "visitorWall", 440, cornerButtonY(), 0.75);
        wall->addTouchListener(
            releaseListener([this](platform::TouchEvent&) { openOverlay(s_, overlay::kWall); }, true));
    }
}

// The menu itself is built when it is first opened: nothing of it shows before.
void OptionsMenu::buildMenu() {
    // Needs the root group as parent; a menu already built is kept.
    if (s_.tornDown || menu_ || !s_.rootGroup) return;
    auto menu = platform::Group::create(s_.rootGroup.get());
    menu->name = "optionsMenu";
    menu->isVisible = false;
    // No tap passes through the open menu to the map.
    menu->addTouchListener(swallowTouch);
    // Added before the entries, so that it is drawn behind them.
    auto background = platform::newImage(menu.get(), "dialog.png");
    background->xScale = background->yScale = 1.25;
    background->x = 250;
    background->y = platform::kScreenHeight / 2;
    ui::frame::keepOnStage(*background);
    addEntries(*menu);

    auto close = ui::frame::closeImage(menu.get(), ui::frame::corner("optionsClose", 460, 20));
    // Holds only until open() runs, which shows the close button each time.
    close->isVisible = !core::moveOn;
    close->addTouchListener(releaseListener([this](platform::TouchEvent&) { this->close(); }, false));
    // The members are set last, when the menu is complete.
    menu_ = menu;
    closeButton_ = close;
}

void OptionsMenu::close() {
    if (s_.tornDown) return;
    // Only hidden: the next open() shows the same menu again without building it.
    if (menu_) menu_->isVisible = false;
    backButtonForViewer();
}

void OptionsMenu::tearDown() {
    // The entries and the close button are children of the menu and leave the display with it. The
    // null checks allow a second call.
    if (menu_) menu_->removeSelf();
    menu_.reset();
    if (optionsButton_) optionsButton_->removeSelf();
    optionsButton_.reset();
}

}  // namespace zoo
