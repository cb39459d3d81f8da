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

constexpr double kButtonTapLimit = 15;

// The menu's grid: columns at 65 + 90 k, rows at 25, 135 and 235; labels 50 below.
constexpr double kMenuX = 65, kMenuDistance = 90;
constexpr double kTopRow = 25, kMiddleRow = 135, kBottomRow = 235;
constexpr double kLabelBelow = 50;
// The top row's two entries stand 1.5 columns apart.
constexpr double kTopRowDistance = 1.5 * kMenuDistance;

// Where the back button leads, by the screen that started the visit.
std::string returnScene(int mode) {
    switch (mode) {
        case 3: return "loadzoofromzoo";
        case 2: return "findfriend";
        case 1: return "community";
        default: return "zookeepers1";
    }
}

// A button of the screen (or an entry of the menu): vibrates on the press and
// runs `act` on the release; with `tapOnly` only on a release that moved less
// than 15 points. Every phase is taken.
platform::TouchListener releaseListener(std::function<void(platform::TouchEvent&)> act, bool tapOnly) {
    return [act = std::move(act), tapOnly](platform::TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Began) {
            ui::frame::vibrateWhenOn();
            return true;
        }
        if (event.phase != platform::TouchPhase::Ended) return true;
        if (tapOnly && !isTap(event, kButtonTapLimit)) return true;
        if (liveZooScreen()) act(event);
        return true;
    };
}

// The club and the coins menu pause the loop while they are open (the host's
// close clears it); when no overlay opened, the loop runs on.
void openPausingOverlay(const char* module) {
    auto* s = liveZooScreen();
    if (!s) return;
    s->loopPaused = 1;
    if (!openOverlay(module)) {
        if (auto* still = liveZooScreen()) still->loopPaused = 0;
    }
}

std::shared_ptr<platform::Image> screenButton(ZooScreen& s, const char* file, const char* name, double x, double y,
                                              double scale) {
    auto button = platform::newImage(s.rootGroup.get(), file);
    button->name = name;
    button->x = x;
    button->y = y;
    button->xScale = button->yScale = scale;
    return button;
}

// The y of the buttons in the lower right corner.
double cornerButtonY() { return core::isKindle ? platform::kScreenHeight - 42 : 300; }

// ---- Menu entries -------------------------------------------------------------------

void openSocial() {
    auto* s = liveZooScreen();
    if (!s) return;
    s->loopPaused = 1;
    if (core::playerAvatar.empty() || core::playerAvatar == "00000") {
        core::setSelectAvatarMode(0);
        leaveZooScreenFor("selectavatar");
    } else {
        leaveZooScreenFor("community");
    }
}

void openCoins() {
    auto* s = liveZooScreen();
    if (!s || s->loopPaused != 0) return;
    openPausingOverlay(overlay::kCoins);
}

void openHelp() {
    auto* s = liveZooScreen();
    if (s) ui::web::open("help.html", s->rootGroup);
}

struct Entry {
    const char* image;
    double scale;
    double k, y;
    const char* label;  // a translation key, or the text itself when not translated
    bool translated;
    bool tapOnly;
    void (*act)();
};

const Entry kEntries[] = {
    {"button-zeduvide.png", 0.95, 1.5, kTopRow, "Lumi Club", false, false,
     [] { openPausingOverlay(overlay::kClub); }},
    {"button-zooawards.png", 0.95, 3, kTopRow, "myawards", true, false, [] { openOverlay(overlay::kAwards); }},
    {"button-gifts.png", 1, 0, kMiddleRow, "mygifts", true, false, [] { openOverlay(overlay::kGifts); }},
    {"button-wall.png", 1, 1, kMiddleRow, "mywall", true, true, [] { openOverlay(overlay::kWall); }},
    {"button-social.png", 1, 2, kMiddleRow, "social", true, false, openSocial},
    {"button-mating.png", 1, 3, kMiddleRow, "nursery", true, false, [] { openNursery(); }},
    {"button-feed.png", 1, 4, kMiddleRow, "zoonews", true, false, [] { openOverlay(overlay::kNews); }},
    {"zooinventory.png", 1, 0, kBottomRow, "storage", true, false, [] { openOverlay(overlay::kStorage); }},
    {"zoostore.png", 1, 1, kBottomRow, "store", true, false, [] { openStore(); }},
    {"button-earncoins.png", 1, 2, kBottomRow, "coins", true, false, openCoins},
    {"button-settings-s.png", 1, 3, kBottomRow, "settings", true, false, [] { leaveZooScreenFor("settings"); }},
    {"button-help.png", 1, 4, kBottomRow, "help", true, false, openHelp},
};

void addEntry(platform::Group& menu, const Entry& e) {
    const double x = kMenuX + kMenuDistance * e.k;
    auto image = platform::newImage(&menu, e.image);
    image->name = std::string("options ") + e.label;
    image->x = x;
    image->y = e.y;
    image->xScale = image->yScale = e.scale;
    image->addTouchListener(releaseListener([act = e.act](platform::TouchEvent&) { act(); }, e.tapOnly));

    const std::string text = e.translated ? core::getTranslationText(e.label) : e.label;
    auto label = platform::newText(&menu, text, 0, 0, platform::kSystemFontBold, e.y == kTopRow ? 18 : 20);
    label->setTextColor(0, 0, 0);
    // A long translation is made smaller rather than run into its neighbour's label.
    const double room = (e.y == kTopRow ? kTopRowDistance : kMenuDistance) - 4;
    if (label->contentWidth() > room) label->setSize(label->size() * room / label->contentWidth());
    label->x = x;
    label->y = e.y + kLabelBelow;
}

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
    double delay = 0;
    bool first = true;
    for (const Step& step : {Step{1.1, 200}, Step{0.95, 150}, Step{1, 150}}) {
        platform::TweenParams p;
        p.delay = delay;
        p.time = step.time;
        p.easing = platform::Easing::OutQuad;
        p.xScale = p.yScale = step.scale;
        if (first) p.x = p.y = 0;
        first = false;
        delay += step.time;
        auto id = std::make_shared<platform::ListenerId>(0);
        p.onComplete = [&s, id](const platform::ObjectPtr&) { s.untrackTransition(*id); };
        *id = platform::transitionTo(menu, p);
        s.trackTransition(*id, menu);
    }
}

// The options button's release: the menu comes to the front and pops in.
void openOptionsMenu(platform::TouchEvent& event) {
    auto* s = liveZooScreen();
    if (!s || !s->optionsMenu) return;
    if (s->backButton) s->backButton->isVisible = false;
    if (s->optionsCloseButton) s->optionsCloseButton->isVisible = true;
    s->optionsMenu->toFront();

    if (core::tutorialMode == 1) {
        core::setTutorialMode(2);
        // The arrow points at the store entry.
        auto& arrow = s->tutorial.arrow();
        if (arrow.image && !arrow.image->isRemoved() && arrow.image->isVisible) {
            arrow.image->x = 160;
            arrow.image->y = 150;
            if (arrow.ref) platform::cancelTransition(arrow.ref);
            arrow.ref = 0;
            arrow.ends.reset();
            arrow.alongX = false;
            arrow.image->toFront();
            bobArrow(arrow);
        }
    }
    popIn(*s, s->optionsMenu);
    if (s->pinch.zoomOn) pinchZoom(*s, event);
}

}  // namespace

// ---- Overlays the menu and the quests open -------------------------------------------

bool openOverlay(const char* module, const platform::Json& params) {
    auto* s = liveZooScreen();
    if (!s || !s->screenGroup) return false;
    return ui::overlays::open(module, s->screenGroup, params) != nullptr;
}

bool openNursery() {
    prepareNursery();
    if (openOverlay(overlay::kNursery)) return true;
    // Without a nursery to look after it, the zoo stays in its own cage.
    core::setZooCage(1);
    return false;
}

bool openStore() {
    auto* s = liveZooScreen();
    if (!s) return false;
    // The store's limit per species reads the counts of the animals on the map.
    std::vector<std::string> names;
    for (const auto& item : s->zooAnimals)
        if (item) names.push_back(item->zooname);
    core::getAnimalTypeCount(names);
    return openOverlay(overlay::kStore);
}

namespace {
std::string pendingStoreList;
}  // namespace

void returnToStoreList(const std::string& storeList) {
    pendingStoreList = storeList;
    platform::scenes::changeScene("zoocage");
}

void openStoreListOnReturn() {
    auto* s = liveZooScreen();
    if (!s || pendingStoreList.empty() || !core::isZooOwner()) return;
    const std::string list = std::move(pendingStoreList);
    pendingStoreList.clear();
    if (!openStore() || !s->screenGroup) return;
    if (auto menu = s->screenGroup->topOverlay()) ui::overlays::open(list, menu->asHost());
}

void forgetStoreListReturn() { pendingStoreList.clear(); }

namespace {
const platform::ResetRegistration storeListReturnReset{platform::ResetOrder::Screens, "zoo.storelistreturn",
                                                       forgetStoreListReturn};
}  // namespace

// ---- Screen buttons ------------------------------------------------------------------

void createZooButtons(ZooScreen& screen) {
    auto* s = &screen;
    if (s->tornDown) return;
    if (!s->optionsButton) {
        auto button = screenButton(*s, "button-optionsmenu.png", "optionsButton", 440, cornerButtonY(), 0.75);
        button->isVisible = core::isZooOwner();
        button->addTouchListener(optionsButtonTouch);
        s->optionsButton = button;
    }
    createBackButton(*s);
}

void createBackButton(ZooScreen& screen) {
    auto* s = &screen;
    if (s->tornDown || s->backButton) return;
    auto button = ui::frame::closeImage(s->rootGroup.get(), ui::frame::corner("backButton"));
    button->isVisible = !core::isZooOwner() && !core::moveOn;
    button->addTouchListener(backButtonTouch);
    s->backButton = button;
}

bool backButtonTouch(platform::TouchEvent& event) {
    static const platform::TouchListener listener = releaseListener(
        [](platform::TouchEvent&) {
            const std::string scene = returnScene(core::visitMode);
            core::setZooOwner(core::playerID);
            core::setVisitMode(0);
            leaveZooScreenFor(scene);
        },
        true);
    return listener(event);
}

void leaveZooScreenFor(const std::string& scene) {
    if (auto* s = zooScreen()) s->tearDown();
    platform::scenes::changeScene(platform::scenes::isRegistered(scene) ? scene : "loadzoofromzoo");
}

void createBonusButton(ZooScreen& screen) {
    auto* s = &screen;
    if (s->tornDown || s->bonusButton) return;
    auto button = screenButton(*s, "button-dailybonus.png", "bonusButton", 30, platform::kScreenHeight - 82, 0.75);
    button->isVisible = false;
    button->addTouchListener(
        releaseListener([](platform::TouchEvent&) { openOverlay(overlay::kDailyBonus); }, true));
    s->bonusButton = button;
}

// ---- Options menu --------------------------------------------------------------------

void createOptionsMenu(ZooScreen& screen) {
    auto* s = &screen;
    if (s->tornDown || s->optionsMenu) return;
    auto menu = platform::Group::create(s->rootGroup.get());
    menu->name = "optionsMenu";
    menu->isVisible = false;
    // No tap passes through the open menu to the map.
    menu->addTouchListener(swallowTouch);
    auto background = platform::newImage(menu.get(), "dialog.png");
    background->xScale = background->yScale = 1.25;
    background->x = 250;
    background->y = platform::kScreenHeight / 2;
    for (const auto& e : kEntries) addEntry(*menu, e);

    auto close = ui::frame::closeImage(menu.get(), ui::frame::corner("optionsClose", 460, 20));
    close->isVisible = !core::moveOn;
    close->addTouchListener(releaseListener([](platform::TouchEvent&) { closeOptionsMenu(); }, false));
    s->optionsMenu = menu;
    s->optionsCloseButton = close;

    if (!core::isZooOwner()) {
        // A visitor sends the zoo's owner a gift, or reads and writes on the zoo's wall.
        auto gifts =
            screenButton(*s, "button-gifts.png", "visitorGifts", 25, core::isKindle ? 215 : 225, 0.75);
        gifts->addTouchListener(
            releaseListener([](platform::TouchEvent&) { openOverlay(overlay::kGiftPicker); }, true));
        auto wall = screenButton(*s, "button-wall.png", "visitorWall", 440, cornerButtonY(), 0.75);
        wall->addTouchListener(releaseListener([](platform::TouchEvent&) { openOverlay(overlay::kWall); }, true));
    }
}

bool optionsButtonTouch(platform::TouchEvent& event) {
    static const platform::TouchListener listener = releaseListener(openOptionsMenu, false);
    return listener(event);
}

void closeOptionsMenu() {
    auto* s = liveZooScreen();
    if (!s) return;
    if (s->optionsMenu) s->optionsMenu->isVisible = false;
    backButtonForViewer(*s);
}

}  // namespace zoo
