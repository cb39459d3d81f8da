/*
 * Helpers shared by the parts of the zoo screen, in three kinds: touch listeners and dialog
 * pieces, lookups over the player's quest and item rows, and actions that change the player's
 * level or cage. What they work on lives in the ZooScreen passed in or in the core globals;
 * nothing is stored here. A screen can be torn down while its object still exists, so code that
 * runs later checks `tornDown` before acting. Callbacks that may outlast the object itself go
 * through ShownScreen instead of a plain reference.
 */
#include "zoo/zooroutines.h"

#include <cmath>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/levels.h"
#include "core/zooitems.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "zoo/isogrid.h"
#include "zoo/questrewards.h"
#include "zoo/zooscreen.h"

namespace zoo {

bool isTap(const platform::TouchEvent& event, double limit) {
    return std::abs(event.xStart - event.x) < limit && std::abs(event.yStart - event.y) < limit;
}

bool tapEnded(const platform::TouchEvent& event, double limit) {
    if (event.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
    return event.phase == platform::TouchPhase::Ended && isTap(event, limit);
}

ZooScreen* liveZooScreen() {
    auto* s = zooScreen();
    return s && !s->tornDown ? s : nullptr;
}

ShownScreen::ShownScreen(ZooScreen& s) : s_(&s), alive_(s.lifetime()) {}

// The token is tested first: once it has expired, `s_` dangles and must not be read, even for
// `tornDown`.
ZooScreen* ShownScreen::get() const { return alive_.expired() || s_->tornDown ? nullptr : s_; }

// The level is set and stored before the dialog is considered, so a torn-down screen still yields
// true and a repeated call finds nothing new. A jump over several levels shows one dialog, for the
// last.
bool checkNewLevel(ZooScreen& s) {
    if (core::tutorialOn == 1) return false;
    int level = core::getLevel(core::playerPoints);
    if (core::playerLevel >= level) return false;
    core::setLevel(level);
    core::updatePlayerDB("announcedlevel", level);
    if (!s.tornDown) s.questRewards.showNewLevel(level);
    return true;
}

// An index out of range or an empty slot gives the default point, not a place on the map.
platform::Point randomPointInHabitat(const ZooScreen& s, int habitatIndex) {
    if (habitatIndex < 0 || habitatIndex >= static_cast<int>(s.zooAnimals.size())) return {};
    const auto& habitat = s.zooAnimals[static_cast<std::size_t>(habitatIndex)];
    if (!habitat) return {};
    // The table is addressed row first, so gridY precedes gridX; tilePoint takes them the other
    // way round. It serves origins outside the table.
    platform::Point p = TileTable::inRange(habitat->gridY, habitat->gridX)
                            ? platform::Point{s.tileTable.at(habitat->gridY, habitat->gridX).x,
                                              s.tileTable.at(habitat->gridY, habitat->gridX).y}
                            : tilePoint(habitat->gridX, habitat->gridY);
    // The diamond of a 4 by 4 footprint under the origin tile's point, less
    // its top and bottom 11 points.
    long long dy = platform::rnd::integer(11, 121);
    // The diamond is 132 high and widest at its middle: dy 66 allows 132 to either side, while dy
    // 11 and dy 121 both allow 22.
    long long half = dy <= 66 ? 2 * dy : 2 * (132 - dy);
    long long dx = platform::rnd::integer(-half, half);
    return {p.x + static_cast<double>(dx), p.y + static_cast<double>(dy)};
}

// The animals are counted before the move to cage 2, because the count reads the current cage.
void prepareNursery() {
    int animals = 0;
    for (const auto& row : core::GetZooItems(core::currentZooCage))
        if (content::getItemType(platform::db::asText(row, "zooname")) == content::animalCategory) ++animals;
    core::setBreedStatus(animals >= 2 ? 1 : 0);
    core::setZooCage(2);
}

namespace {

bool rowHasId(const core::DataRow& row, long long id) {
    return platform::db::has(row, "id") && platform::db::asInt(row, "id") == id;
}

}  // namespace

// A row that has the id but no image is passed over, so a later row with the same id can still
// supply one. getQuestStatus instead stops at the first row with the id.
std::string getQuestImage(long long id) {
    for (const auto& row : core::questInfo)
        if (rowHasId(row, id) && platform::db::has(row, "questimage")) return platform::db::asText(row, "questimage");
    return "gifts.png";
}

std::string getQuestName(long long id) {
    for (const auto& row : core::questInfo)
        if (rowHasId(row, id) && platform::db::has(row, "questname")) return platform::db::asText(row, "questname");
    return "";
}

std::optional<int> getQuestPosition(long long id) {
    for (std::size_t i = 0; i < core::questInfo.size(); ++i)
        if (rowHasId(core::questInfo[i], id)) return static_cast<int>(i) + 1;
    return std::nullopt;
}

std::optional<long long> getQuestStatus(long long id) {
    for (const auto& row : core::questInfo) {
        if (!rowHasId(row, id)) continue;
        if (!platform::db::has(row, "queststatus")) return std::nullopt;
        return platform::db::asInt(row, "queststatus");
    }
    return std::nullopt;
}

bool swallowTouch(platform::TouchEvent&) { return true; }

void flyCoinToCorner(ZooScreen& s, platform::Point from, double ms) {
    auto coin = s.credits.flyingCoin;
    if (!coin || coin->isRemoved()) return;
    // There is one coin for all flights: an earlier flight is cancelled first, or it would go on
    // moving and fading the coin after its reset here.
    platform::cancelTransitionsOf(coin.get());
    coin->x = from.x;
    coin->y = from.y;
    coin->alpha = 1;
    coin->toFront();
    platform::TweenParams p;
    p.time = ms;
    p.easing = platform::Easing::OutExpo;
    p.x = 20;
    p.y = 20;
    p.alpha = 0;
    platform::transitionTo(coin, p);
}

platform::TouchListener onControlTap(ZooScreen& s, std::function<void()> act) {
    return [&s, act = std::move(act)](platform::TouchEvent& e) {
        if (e.phase == platform::TouchPhase::Began) {
            ui::frame::vibrateWhenOn();
            // Focus brings the end of the touch here even if the finger slides off the control;
            // the bounds test at the end then keeps `act` from running.
            platform::setFocus(e.target, e.id);
        } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
            platform::setFocus(nullptr, e.id);
            if (!s.tornDown && e.phase == platform::TouchPhase::Ended && e.target &&
                e.target->contentBounds().contains(e.x, e.y))
                act();
        }
        return true;
    };
}

core::ButtonPtr answerButton(ZooScreen& s, const std::string& name, const std::string& key,
                             void (*answer)(ZooScreen&), double x, double y) {
    auto button = core::newButton(core::getTranslationText(key), [&s, answer](platform::TouchEvent&) {
        if (!s.tornDown) answer(s);
        return true;
    });
    button->name = name;
    button->x = x;
    button->y = y;
    button->xScale = button->yScale = 0.75;
    return button;
}

void showStandNotice(ZooScreen& s, const std::string& name, const std::string& text,
                     std::function<void(ZooScreen&)> onOk) {
    auto o = ui::dialog::paperOptions(35, 50);
    o.text = text;
    o.bgColor = {0, 0, 200, 255};
    o.bgStrokeColor = {0, 0, 255, 255};
    // The OK handler is built before the dialog exists, so it shares this holder, which is filled
    // last. The pointer inside is weak because the dialog owns the button and its handler: a
    // strong one would form a cycle and keep the dialog alive.
    auto box = std::make_shared<std::weak_ptr<ui::dialog::DialogBox>>();
    ui::dialog::DialogButtonSpec ok;
    ok.default_ = ok.over = "button-ok.png";
    ok.text = "";
    ok.color = platform::Color{255, 255, 0, 255};
    ok.onRelease = [&s, box, onOk = std::move(onOk)](platform::TouchEvent&) {
        auto open = box->lock();
        if (!open || s.tornDown) return true;
        ui::dialog::close(open);
        onOk(s);
        return true;
    };
    o.buttons.push_back(std::move(ok));
    auto dialog = ui::dialog::create(std::move(o));
    dialog->name = name;
    s.rootGroup->insert(dialog);
    dialog->x = 25;
    dialog->y = 0;
    *box = dialog;
}

}  // namespace zoo
