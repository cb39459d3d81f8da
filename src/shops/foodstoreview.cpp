/*
 * Builds the panel that offers foods and settles the one picked. newfoodstore makes a fresh Panel,
 * fills its rows from foodRows and creates the pager, whose callback is showPage; that builds a
 * list view which draws its rows through rowContent. A "use" or "buy" button leads to choose, the
 * close button to closePanel: both mark the panel done, report through its callback and take the
 * list, pager and arrow down. The button handlers hold the panel weakly and compare it with
 * panel(), so those of a replaced panel do nothing.
 */
#include "shops/foodstoreview.h"

#include <algorithm>
#include <array>

#include "content/cataloguelookups.h"
#include "content/mediamodule.h"
#include "core/buildsettings.h"
#include "core/button.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "quests/questengine.h"
#include "shops/storelist.h"
#include "ui/frame.h"
#include "ui/paginate.h"
#include "ui/rowlist.h"
#include "ui/web.h"

namespace shops::foodstoreview {

namespace {

constexpr double kPicture = 75;
constexpr double kTextLeft = 82;
constexpr double kControlX = 400;
constexpr double kRowMiddle = 40;
// Counts for every stored food, whatever its kind: foodRows turns it into 8 * 3600 = 28800
// seconds.
constexpr long long kStoredFoodHours = 8;

struct PricedFood {
    // Translation key of the title; zooname below is the name that goes into the selected food.
    const char* key;
    const char* image;
    const char* zooname;
    long long price;
    long long hours;
    // Shift per colour channel that tintAfterFood adds to the animal's tint. All zero does not
    // mean "no change": it turns the tint white.
    int r, g, b;
};

constexpr std::array<PricedFood, 12> kPricedFoods{{
    {"oranges", "orange.png", "oranges", 25, 4, 0, 0, 0},
    {"pears", "pear.png", "pears", 50, 8, 0, 0, 0},
    {"cabbages", "cabbage.png", "cabbages", 50, 8, 0, 0, 0},
    {"chicken", "drumstick.png", "chicken", 75, 12, 0, 0, 0},
    {"fish", "fish.png", "fish", 75, 12, 0, 0, 0},
    {"boomchimpbananas", "boomgoal.png", "boom", 150, 16, 0, 0, 0},
    {"sparklelumiberries", "redlumiberry.png", "redlumiberry", 75, 8, -50, 0, 0},
    {"gogolumiberries", "greenlumiberry.png", "greenlumiberry", 75, 8, 0, -50, 0},
    {"bopplelumiberries", "bluelumiberry.png", "bluelumiberry", 75, 8, 0, 0, -50},
    {"rubylumiberries", "berryred.png", "berryred", 75, 8, 50, 0, 0},
    {"gummylumiberries", "berrygreen.png", "berrygreen", 75, 8, 0, 50, 0},
    {"bipplelumiberries", "berryblue.png", "berryblue", 75, 8, 0, 0, 50},
}};
// Compared with a food's zooname, not its key, so it picks the "boomchimpbananas" entry.
constexpr const char* kBananas = "boom";

// The panel now open. Every call of newfoodstore starts it afresh.
struct Panel {
    Callback callback;
    bool feedAll = false;
    // Set by the first choice or close. choose, closePanel and showPage return at once when it is
    // set, so a panel reports at most once.
    bool done = false;
    std::vector<FoodRow> rows;
    platform::GroupPtr group;
    ui::rowlist::ListPtr list;
    ui::paginate::PaginateBarPtr pager;
    std::shared_ptr<platform::Image> arrow;
};
// Holds the panel built last. A choice or a close leaves it set; only newfoodstore replaces it and
// reset clears it.
std::shared_ptr<Panel>& panel() {
    static std::shared_ptr<Panel> p;
    return p;
}

// Locked while no settings row is loaded or its option1 is 0. The answer is taken when the rows
// are built, so a panel already open keeps its locked row after getNow has written option1.
bool bananasLocked() {
    if (core::settingsInfo.empty()) return true;
    return platform::db::asInt(core::settingsInfo[0], "option1", 0) == 0;
}

// The list view, pager and arrow go at once; the group stays for the caller.
void dismantle(Panel& p) {
    // Each pointer is cleared after use, so a second call on the same panel does nothing. That
    // happens when newfoodstore or reset meets a panel that choose or closePanel has already taken
    // down.
    if (p.list) {
        p.list->cleanUp();
        p.list->removeSelf();
        p.list.reset();
    }
    if (p.pager) p.pager->cleanUp();
    p.pager.reset();
    if (p.arrow) p.arrow->removeSelf();
    p.arrow.reset();
}

void finish(const std::shared_ptr<Panel>& p, const std::string& kind, bool done) {
    if (p->callback) {
        // Runs a copy, so the function stays whole even if the caller's code changes the panel
        // while it runs.
        auto cb = p->callback;
        cb(kind, done);
    }
}

// Settles the picked food. For a single animal it sets the tint, uses up the stored food or
// charges the coins, and tells the quests; in feed-all mode it leaves cost and tint shift in the
// core for whoever does the feeding.
void choose(const std::shared_ptr<Panel>& p, const FoodRow& food) {
    // The panel stays visible while it slides away; a second tap must not charge or consume again.
    if (p->done) return;
    // Nothing is charged beyond the balance, even when it changed since the page was drawn.
    if (food.cost > 0 && core::playerCoins < food.cost) return;
    p->done = true;
    core::playSound(content::getAnimalSound(core::currentZooName));
    core::setSelectedFood(food.zooname);
    core::setSelectedFoodTime(food.time);
    if (!p->feedAll) {
        std::string current;
        if (!core::animalInfo.empty()) current = platform::db::asText(core::animalInfo[0], "maskrgb");
        core::updateZooItemRGBValue(core::currentZooID, tintAfterFood(current, food));
        // Cost 0 marks a stored food, which is paid for with its storage row instead of coins.
        if (food.cost == 0)
            core::removeZooItem(food.zooid);
        else
            core::addCoins(-food.cost);
        quests::processQuestLogic("feed*" + core::currentZooName);
        finish(p, "feed", true);
    } else {
        core::setSelectedCost(food.cost);
        // The bare shift is stored, not a finished tint, and nothing is charged on this branch.
        core::setSelectedFoodRGB({food.r, food.g, food.b, food.a});
        finish(p, "feedall", true);
    }
    dismantle(*p);
    // The callback has already run and may have removed the group, so only one still in place is
    // slid away.
    if (auto g = p->group; g && !g->isRemoved()) {
        platform::TweenParams t;
        t.time = 200;
        t.y = 400;
        // Weak, so the callback does not own the group it belongs to. At the end the group is only
        // hidden; removing it stays with the caller.
        std::weak_ptr<platform::Group> weak = g;
        t.onComplete = [weak](const platform::ObjectPtr&) {
            if (auto gr = weak.lock()) gr->isVisible = false;
        };
        platform::transitionTo(g, t);
    }
}

void getNow() {
    // Written before the branch, so the Nook, which shows an alert and opens no page, sets it too.
    core::updateSettingsDB("option1", 1);
    if (core::isNook) {
        platform::showAlert("Boom Chimps", core::getTranslationText("searchnookboomchimps"), {"OK"});
        return;
    }
    const std::string link =
        platform::settings::getString(core::isIPhone ? kPromoIPhoneLinkKey : kPromoAndroidLinkKey, "");
    ui::web::openInBrowser(link);
}

// Ends the panel without a choice. It reports "feed" with false in feed-all mode as well, and
// unlike choose it hides the group at once and takes everything down before the callback runs.
void closePanel(const std::shared_ptr<Panel>& p) {
    if (p->done) return;
    p->done = true;
    if (p->group) p->group->isVisible = false;
    dismantle(*p);
    finish(p, "feed", false);
}

// The row's list item lets go of the touch while one of its buttons is held.
bool holdRow(platform::TouchEvent& e) {
    ui::frame::vibrateWhenOn();
    // The button lies somewhere below its row, so the parents are climbed up to the first ListRow.
    // Without one only the vibration happens.
    for (auto* o = e.target ? e.target->parent() : nullptr; o; o = o->parent())
        if (auto* r = dynamic_cast<ui::rowlist::ListRow*>(o)) {
            r->disableListItemHandler();
            break;
        }
    return true;
}

// Makes a row's action button; key is both the translation key of the label and the name of the
// object.
platform::ObjectPtr button(const std::string& key, std::function<void()> act) {
    auto b = core::newButton(
        core::getTranslationText(key),
        [act = std::move(act)](platform::TouchEvent&) {
            act();
            return true;
        },
        holdRow);
    b->name = key;
    b->xScale = b->yScale = 0.75;
    b->x = kControlX;
    b->y = kRowMiddle;
    return b;
}

platform::ObjectPtr rowContent(const std::shared_ptr<Panel>& p, std::size_t index) {
    auto g = platform::Group::create(nullptr);
    // Also catches a record whose row is 0: less 1 and cast to an unsigned index it becomes huge,
    // and the row stays empty.
    if (index >= p->rows.size()) return g;
    const FoodRow& row = p->rows[index];
    g->name = "foodrow" + std::to_string(index + 1);
    std::weak_ptr<platform::Group> weakGroup = g;
    const std::string image = row.image;
    // The answer may come after the row is gone, hence the weak group. A failed download, or one
    // without a directory, shows defaultitem.png instead.
    content::mediamodule::downloadFile(
        image, [weakGroup, image](bool ok, auto dir) {
            fitRowPicture(weakGroup, ok && dir ? image : "defaultitem.png", ok ? dir : std::nullopt, kPicture, 30, 35);
        });

    const platform::Color black{0, 0, 0, 255}, grey{80, 80, 80, 255}, green{5, 100, 5, 255};
    rowText(g.get(), row.title, kTextLeft, 14, true, 14, black)->name = "rowtitle";
    rowText(g.get(), row.subtitle, kTextLeft, 30, false, 12, grey)->name = "rowsubtitle";
    auto coin = platform::newImage(g.get(), "coins.png");
    coin->xScale = coin->yScale = 0.5;
    coin->x = 95;
    coin->y = 50;
    auto price = rowText(g.get(), row.cost == 0 ? core::getTranslationText("free") : "$" + std::to_string(row.cost),
                         125, 50, true, 14, green);
    price->name = "rowprice";

    std::weak_ptr<Panel> weak = p;
    // Copied because row refers into the panel's rows, while the button handlers run long after
    // this call.
    const FoodRow food = row;
    // A stored food is free and never locked; the balance is tested next.
    if (row.cost == 0) {
        g->insert(button("use", [weak, food] {
            if (auto live = weak.lock(); live && live == panel()) choose(live, food);
        }));
    } else if (core::playerCoins < row.cost) {
        auto lock = platform::newImage(g.get(), "gold-lock.png");
        lock->name = "gold-lock";
        lock->x = kControlX;
        lock->y = kRowMiddle;
    } else if (row.locked == 1) {
        // Reached only with enough coins: at 149 the bananas, which cost 150, show the padlock
        // from the branch above, at 150 this offer.
        price->removeSelf();
        coin->isVisible = false;
        auto note = rowText(g.get(), core::getTranslationText("specialearnbydownloadbc"), 200, 50, true, 14,
                            {7, 133, 0, 255});
        note->name = "rowprice";
        auto getNowButton = button("getnow", [] { getNow(); });
        g->insert(getNowButton);
        // The button has to be placed first, since the note may only fill the room before it.
        fitTextBefore(note, roomBefore(*getNowButton));
    } else {
        g->insert(button("buy", [weak, food] {
            if (auto live = weak.lock(); live && live == panel()) choose(live, food);
        }));
    }
    return g;
}

void showPage(const std::shared_ptr<Panel>& p, int first, int last) {
    // After the end dismantle has already run, so a late pager call must not build a new list.
    if (p->done || !p->group) return;
    if (p->list) {
        p->list->cleanUp();
        p->list->removeSelf();
        p->list.reset();
    }
    ui::rowlist::ListOptions o = listFrameOptions();
    // Positions count from 1. With three stored foods there are 15 rows, so a page asked to end at
    // 20 ends at 15.
    last = std::min(last, static_cast<int>(p->rows.size()));
    for (int i = first; i <= last; ++i) o.data.push_back(std::make_shared<platform::Json>(platform::Json{{"row", i}}));
    std::weak_ptr<Panel> weak = p;
    // Records carry only a position; the row is drawn when the list asks for it. If the panel is
    // gone, the list gets an empty group rather than null.
    o.callback = [weak](const ui::rowlist::ListRecord& record) -> platform::ObjectPtr {
        auto live = weak.lock();
        if (!live || !record) return platform::Group::create(nullptr);
        return rowContent(live, static_cast<std::size_t>(record->value("row", 1) - 1));
    };
    p->list = ui::rowlist::newList(std::move(o));
    p->list->name = "foodlist";
    // Above the background and the bottom pager bar, beneath the bars and buttons.
    p->group->insert(std::min<std::size_t>(2, p->group->numChildren()), p->list);
}

}  // namespace

std::vector<FoodRow> foodRows() {
    std::vector<FoodRow> rows;
    for (const auto& stored : core::GetZooItems(1, -1)) {
        // Counts the foods kept, not the items looked at: other categories are skipped below, and
        // the loop ends once eight foods are in.
        if (static_cast<int>(rows.size()) >= kMaxStoredFoods) break;
        if (platform::db::asText(stored, "itemcategory") != core::foodCategory) continue;
        FoodRow r;
        // The stored name is shown untranslated. Cost and colour shift keep their zeros, which
        // makes the food free and its tint white.
        r.title = r.zooname = platform::db::asText(stored, "zooname");
        r.subtitle = core::getTranslationText("feedforhours", kStoredFoodHours);
        r.image = r.zooimage = platform::db::asText(stored, "zooimage");
        r.zooid = platform::db::asInt(stored, "id");
        r.time = kStoredFoodHours * 3600;
        rows.push_back(std::move(r));
    }
    const bool locked = bananasLocked();
    // Table order is display order. With eight stored foods before them the list reaches its
    // longest, 20 rows.
    for (const auto& f : kPricedFoods) {
        FoodRow r;
        r.title = core::getTranslationText(f.key);
        r.subtitle = core::getTranslationText("feedforhours", f.hours);
        r.image = r.zooimage = f.image;
        r.zooname = f.zooname;
        r.cost = f.price;
        r.time = f.hours * 3600;
        r.r = f.r;
        r.g = f.g;
        r.b = f.b;
        if (locked && r.zooname == kBananas) r.locked = 1;
        rows.push_back(std::move(r));
    }
    return rows;
}

// Example: "240,100,255,255" with the shift -50,0,0 gives "190,100,255,255"; with 50,0,0 the first
// channel would be 290 and is held at 255.
std::string tintAfterFood(const std::string& maskrgb, const FoodRow& food) {
    const std::array<int, 4> change{food.r, food.g, food.b, food.a};
    if (std::all_of(change.begin(), change.end(), [](int v) { return v == 0; })) return "255,255,255,255";
    std::array<int, 4> base{255, 255, 255, 255};
    const auto parts = core::getRGB(maskrgb);
    // Without exactly four parts the white base stays whole. A single part that is no number falls
    // back alone: "10,x,30,255" is read as 10,255,30,255.
    if (parts.size() == 4)
        for (std::size_t k = 0; k < 4; ++k) try {
                base[k] = std::stoi(parts[k]);
            } catch (...) {
                base[k] = 255;
            }
    std::string out;
    for (std::size_t k = 0; k < 4; ++k) {
        if (k > 0) out += ",";
        out += std::to_string(std::clamp(base[k] + change[k], 0, 255));
    }
    return out;
}

platform::GroupPtr newfoodstore(Callback callback, bool feedAll) {
    // Only the old panel's list, pager and arrow go. Its group stays with its caller, and its
    // callback is not told.
    if (auto old = panel()) dismantle(*old);
    auto p = std::make_shared<Panel>();
    panel() = p;
    p->callback = std::move(callback);
    p->feedAll = feedAll;
    p->group = platform::Group::create(nullptr);
    p->group->name = "foodstore";
    auto* g = p->group.get();

    auto bg = ui::frame::background(g, {.swallowsTouches = true});

    p->rows = foodRows();

    auto bar = platform::newImage(g, "navBar.png");
    bar->name = "navBar";
    bar->x = platform::kScreenWidth / 2;
    bar->y = bar->height() / 2;
    bar->addTouchListener([](platform::TouchEvent&) { return true; });
    std::weak_ptr<Panel> weak = p;
    ui::frame::closeButton(g, ui::frame::barEnd(bar->y), [weak] {
        if (auto live = weak.lock(); live && live == panel()) closePanel(live);
    });

    // Needs the rows and the group in place: it pages over their count, and its callback inserts
    // the list into the group.
    p->pager = ui::paginate::create(
        static_cast<int>(p->rows.size()),
        [weak](int first, int last) {
            if (auto live = weak.lock()) showPage(live, first, last);
        },
        p->group);
    if (core::tutorialOn == 1 && core::tutorialMode == 6) p->arrow = bouncingArrow(g, 400, 10);
    return p->group;
}

// Still gives the group after a choice or a close; null before the first panel and after reset.
platform::GroupPtr currentPanel() { return panel() ? panel()->group : nullptr; }

void reset() {
    // Takes the open panel down without a report to its callback and without removing its group.
    if (auto p = panel()) dismantle(*p);
    panel().reset();
}

const platform::ResetRegistration foodstoreviewReset{platform::ResetOrder::Screens, "shops.foodstoreview", reset};

}  // namespace shops::foodstoreview
