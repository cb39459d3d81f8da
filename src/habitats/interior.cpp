/*
 * Runs the inside of a habitat, with its animals walking about. A loader spreads the opening over
 * several frames; an owner's residents come from the stored items of the cage, a visitor's from
 * the backend, and both end in fillInterior, which places the figures and starts the work done
 * each frame. The store opens over the screen through StoreHost, which hides the interior, brings
 * it back and passes on bought animals. Closing ends in dismantle, which stops the moves and
 * listeners and puts the cage and music back. Flags keep building, filling and leaving to once
 * each.
 */
#include "habitats/interior.h"

#include <algorithm>
#include <cstdlib>

#include "content/animalcare.h"
#include "content/cataloguelookups.h"
#include "core/backend.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "habitats/interiorscreen.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "shops/habitatstore.h"
#include "shops/storelist.h"
#include "ui/activityindicator.h"
#include "ui/frame.h"
#include "ui/gamebar.h"

namespace habitats::interior {

namespace {

using platform::db::asInt;
using platform::db::asText;

constexpr double kFigureScale = 0.6;
constexpr int kBubbleEvery = 25;
constexpr double kOptionsMenuX = 250;    // the options menu's board is centred here
constexpr double kOptionsTileRoom = 79;  // across, for a tile's label: 85 apart, 3 clear each side

// The tank sound, loaded on the first opening of the aquarium and kept for the run.
platform::audio::StreamId tankSound = 0;

// The values are matched to the fields of Member by position, so a field added or moved there has
// to be followed in all three initialisers here.
const Member kAquariumMember{kAquarium, 3, std::string("aquariumbg.png"), "button-aquarium.png", true, 5,
                             460, 50, 310, true, "eat", shops::kAquariumStore,
                             false, false, true, false, false};
const Member kReptileHouseMember{kReptileHouse, 4, std::string("reptilehousebg.png"), "button-optionsmenu.png",
                                 false, 50, 400, 200, 310, false, "default", shops::kReptileHouseStore,
                                 true, true, false, false, true};

// Only the cage and the background depend on the name. For a habitat the two lookups do not know,
// both stay empty, which later means cage 0 and a plain black backdrop.
Member habitatSceneMember(const std::string& habitatName) {
    return Member{kHabitatScene, cageForHabitat(habitatName), backgroundForHabitat(habitatName),
                  "button-optionsmenu.png", false, 50, 400, 200, 310, false, "default", shops::kHabitatSceneStore,
                  false, false, true, true, false};
}

// A number the backend sent as text (or as a number); 0 when it is neither.
long long number(const platform::Json& row, const char* field) {
    auto it = row.find(field);
    if (it == row.end()) return 0;
    if (it->is_number()) return it->get<long long>();
    if (!it->is_string()) return 0;
    const std::string& s = it->get_ref<const std::string&>();
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // When no digit could be read, end still points at the start. So "12" gives 12, "12abc" also
    // gives 12, and "abc" or an empty text gives 0.
    return end == s.c_str() ? 0 : v;
}

// Whole numbers are turned into text; a missing field, a null, a fraction or a true/false value
// gives an empty text.
std::string text(const platform::Json& row, const char* field) {
    auto it = row.find(field);
    if (it == row.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return "";
}

// A resident from a row, its fields read by `number` and `text`.
template <class Number, class Text>
Resident readResident(Number number, Text text) {
    // The same field names are used for a stored row and for a backend row, so a name changed here
    // must exist in both.
    Resident r;
    r.dbid = number("id");
    r.zooid = number("zooid");
    r.zooname = text("zooname");
    r.nickname = text("nickname");
    r.mask = text("mask");
    r.maskcolor = text("maskcolor");
    r.maskrgb = text("maskrgb");
    r.lastfed = number("lastfed");
    r.lastclean = number("lastclean");
    r.lastcollected = number("lastcollected");
    r.x = number("x");
    r.y = number("y");
    return r;
}

Resident fromRow(const core::DataRow& row) {
    return readResident([&row](const char* f) { return asInt(row, f); },
                        [&row](const char* f) { return asText(row, f); });
}

// The backend sends every number as text.
Resident fromReply(const platform::Json& row) {
    return readResident([&row](const char* f) { return number(row, f); },
                        [&row](const char* f) { return text(row, f); });
}

}  // namespace

// ---- Shared helpers -------------------------------------------------------------------

platform::TouchListener onRelease(std::function<void()> act) {
    // The vibration comes at the press and the action at the release. Each phase is reported as
    // handled. The listener owns the action, so callers capture their screen weakly to avoid
    // keeping it alive through its own button.
    return [act = std::move(act)](platform::TouchEvent& e) {
        if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
        if (e.phase == platform::TouchPhase::Ended) act();
        return true;
    };
}

std::shared_ptr<platform::Text> menuText(platform::Group* parent, const std::string& s, double x, double y,
                                         double size, bool white, bool bold) {
    auto t = platform::newText(parent, s, 0, 0, bold ? platform::kSystemFontBold : platform::kSystemFont, size);
    if (white)
        t->setTextColor(255, 255, 255);
    else
        t->setTextColor(0, 0, 0);
    t->x = x;
    t->y = y;
    return t;
}

// No value means that the habitat has no cage of its own; build then uses cage 0.
std::optional<int> cageForHabitat(const std::string& habitatName) {
    if (habitatName == "reptilehouse") return 4;
    return std::nullopt;
}

// No value makes buildFrame paint a black rectangle instead of a picture.
std::optional<std::string> backgroundForHabitat(const std::string& habitatName) {
    if (habitatName == "reptilehouse") return std::string("reptilehousebg.png");
    return std::nullopt;
}

// The result holds coins first, then zoobucks, and one of them is always 0. Zoobucks win: coins
// are worked out only when the zoobucks share comes to 0 or less. The bonus flag and the last show
// time matter only for coins.
SalePrice salePrice(const std::string& zooname, long long lastshow, bool showBonus) {
    namespace care = content::animalcare;
    const long long bucks = care::threeQuarters(content::getZooItemBucks(zooname));
    if (bucks > 0) return {0, bucks};
    const long long cost = content::getAnimalCost(zooname);
    return {showBonus ? care::saleCoins(cost, lastshow) : care::threeQuarters(cost), 0};
}

// ---- The store host -------------------------------------------------------------------

void StoreHost::open() {
    // The interior is hidden before the store's group is raised. The interior is held weakly, so a
    // store that outlives it still opens and closes without it.
    if (auto i = interior_.lock()) i->storeOpened();
    group_->toFront();
}

void StoreHost::close() {
    if (auto i = interior_.lock()) i->storeClosed();
}

void StoreHost::buyZooItem(const ui::ItemInfo2& record) {
    // Closing comes first, so the interior is visible and its frame work runs again before the new
    // figure is added.
    close();
    auto i = interior_.lock();
    if (!i) return;
    i->addBoughtAnimal(record);
}

void StoreHost::cleanup() {
    auto i = interior_.lock();
    if (!i) return;
    auto host = i->host();
    // Passed on only when the interior's host also handles purchases; the cast gives null for any
    // other host and for no host at all.
    if (auto* purchases = dynamic_cast<ui::PurchaseHost*>(host.get())) purchases->cleanup();
}

// ---- The screen -----------------------------------------------------------------------

Interior::Interior(const Member& member, std::string habitatName)
    : Overlay(member.module), member_(member), habitatName_(std::move(habitatName)) {}

// Sets the cage at once but leaves the rest to the loader, which needs cage_ to know whose rows to
// read.
void Interior::build() {
    core::stopMusic();
    // A habitat without an inside of its own shows (and sells into) an empty cage.
    cage_ = member_.cage.value_or(0);
    core::setZooCage(cage_);
    auto weak = weakSelf();
    loader_ = onFrame([weak](const platform::FrameEvent&) {
        if (auto self = weak.lock(); self && self->isOpen()) self->loaderFrame();
    });
}

// Counts frames from the opening: the loading dialog goes up on the 6th, the screen is built on
// the 7th and the dialog comes down on the 8th. Keeping these apart gives the dialog a frame on
// screen before the long work. A visitor's rows are only requested on the 7th; the loader does not
// wait for the answer.
void Interior::loaderFrame() {
    ++frameCounter_;
    if (frameCounter_ == 6) ui::activityindicator::create();
    if (frameCounter_ == 7) {
        buildFrame();
        if (core::isZooOwner()) {
            std::vector<Resident> rows;
            for (const auto& row : core::GetZooItems(cage_)) rows.push_back(fromRow(row));
            fillInterior(rows);
        } else {
            loadVisitorRows();
        }
    }
    if (frameCounter_ == 8) {
        if (member_.bubbles) {
            // A sound that could not be loaded leaves the id at 0, so the next opening tries
            // again.
            if (!tankSound) {
                const std::string path = platform::files::pathFor("fishtank.mp3", platform::BaseDir::Resource);
                if (!path.empty()) tankSound = platform::audio::loadStream(path);
            }
            if (tankSound) core::playMusic(tankSound);
        }
        ui::activityindicator::close();
        platform::removeFrameListener(loader_);
        // A cleared id also tells dismantle that the loading dialog has already been closed.
        loader_ = 0;
    }
}

// The answer may come after the player has left, so both callbacks check that the screen is still
// open.
void Interior::loadVisitorRows() {
    auto weak = weakSelf();
    const std::string params = core::backendParams(
        {{"playerid", core::currentZooOwner}, {"zooid", "1"}, {"cageid", std::to_string(cage_)}});
    core::callToBackend(
        "getzooitems.php", params,
        [weak](const std::string& body) {
            if (auto self = weak.lock(); self && self->isOpen()) self->visitorReply(body);
        },
        true,
        [weak] {
            if (auto self = weak.lock(); self && self->isOpen()) self->visitorFailed();
        });
}

void Interior::visitorReply(const std::string& body) {
    // Parsing is asked not to throw; a broken body comes back as a discarded value and counts as a
    // failure.
    const auto reply = platform::Json::parse(body, nullptr, false);
    if (reply.is_discarded()) {
        visitorFailed();
        return;
    }
    std::vector<Resident> rows;
    // A readable answer without success, or without a list of items, still opens the habitat, only
    // with no animals. Entries that are not objects are skipped.
    if (core::succeeded(reply)) {
        auto list = reply.find("zooitems");
        if (list != reply.end() && list->is_array())
            for (const auto& row : *list)
                if (row.is_object()) rows.push_back(fromReply(row));
    }
    fillInterior(rows);
}

// A visited habitat that cannot be shown: the player is told and taken back to the zoo.
void Interior::visitorFailed() {
    platform::showAlert(core::getTranslationText("message"), core::getTranslationText("aquariumclosed"), {"OK"});
    leave();
}

// Parts are added from back to front, the figures' layer last. It must run before fillInterior,
// which uses the options button and the figures' layer.
void Interior::buildFrame() {
    if (built_) return;
    built_ = true;
    auto* root = this->root().get();
    if (member_.background) {
        auto bg = platform::newImage(root, *member_.background);
        // Width and height are scaled separately, so the picture fills the screen whatever its
        // shape: one half as wide as the screen gets an xScale of 2. The lower bound of 1 avoids
        // dividing by zero.
        bg->xScale = platform::kScreenWidth / std::max(1.0, bg->width());
        bg->yScale = platform::kScreenHeight / std::max(1.0, bg->height());
        bg->x = platform::kScreenWidth / 2;
        bg->y = platform::kScreenHeight / 2;
        background_ = bg;
    } else {
        auto bg = platform::newRect(root, 0, 0, platform::kScreenWidth, platform::kScreenHeight);
        bg->setFillColor(0, 0, 0);
        background_ = bg;
    }
    background_->name = "interiorbg";
    // Takes every touch that no button or figure has taken, so that it does not go on to the
    // screen beneath.
    background_->addTouchListener([](platform::TouchEvent&) { return true; });

    auto weak = weakSelf();
    optionsButton_ = platform::newImage(root, member_.optionsImage);
    optionsButton_->name = "interioroptions";
    optionsButton_->xScale = optionsButton_->yScale = 0.75;
    optionsButton_->x = 440;
    optionsButton_->y = 300;
    // A visitor never gets the options menu, not even while the habitat loads.
    optionsButton_->isVisible = core::isZooOwner();
    optionsButton_->addTouchListener(onRelease([weak] {
        if (auto self = weak.lock()) self->openOptionsMenu();
    }));

    if (member_.bubbles) {
        bubbles_ = platform::Group::create(root);
        bubbles_->name = "bubbles";
        // Images and moves grow together, so one index serves both in bubbleTick; a move of 0
        // means that none has been started.
        for (int i = 1; i <= 4; ++i) {
            auto b = platform::newImage(bubbles_.get(), "bubble" + std::to_string(i) + ".png");
            b->name = "bubble" + std::to_string(i);
            b->isVisible = false;
            bubbleImages_.push_back(b);
            bubbleMoves_.push_back(0);
        }
    }

    closeButton_ = ui::frame::closeImage(root, ui::frame::corner("interiorclose"));
    closeButton_->addTouchListener(onRelease([weak] {
        if (auto self = weak.lock()) self->leave();
    }));

    coinCredit_ = platform::newImage(root, "coins.png");
    bucksCredit_ = platform::newImage(root, "zoobucks.png");
    for (auto* c : {&coinCredit_, &bucksCredit_}) {
        (*c)->alpha = 0;
        (*c)->x = -20;
    }
    coinCredit_->name = "coincredit";
    bucksCredit_->name = "buckscredit";

    figureLayer_ = platform::Group::create(root);
    figureLayer_->name = "figures";
}

// Runs once for each opening. The test at the top keeps a second answer from doubling the animals
// and a late one from filling a screen that has been left.
void Interior::fillInterior(const std::vector<Resident>& rows) {
    if (filled_ || left_) return;
    filled_ = true;
    for (const auto& row : rows) addFigure(row);
    newHudBar();
    if (core::isZooOwner())
        buildOptionsMenu();
    else
        optionsButton_->isVisible = false;

    auto host = this->host();
    if (host && host->hostGroup()) {
        // The store's group hangs on the host's group, not on this screen's root, because
        // storeOpened hides the root and would hide the store with it. Without a host group there
        // is no store host, and openStore does nothing.
        auto group = platform::Group::create(host->hostGroup().get());
        group->name = "storeHost";
        storeHost_ = std::make_shared<StoreHost>(weakSelf(), group);
    }
    startEnterFrame();
}

FigurePtr Interior::addFigure(const Resident& row) {
    auto f = std::make_shared<Figure>();
    f->row = row;
    content::zooanimal::Options o;
    o.animalname = row.zooname;
    o.animalmaskimage = row.mask;
    o.animalmaskcolor = row.maskcolor;
    o.animalmaskrgb = row.maskrgb;
    o.frametype = content::getItemFrameType(content::getItemType(row.zooname), row.zooid);
    f->object = content::zooanimal::create(o);
    f->object->name = "resident" + std::to_string(row.dbid);
    f->object->xScale = f->object->yScale = kFigureScale;
    // Animals that walk start at a random place, x 0 to 400 and y 225 to 300, and their stored
    // position is ignored. Items that stay put stand where the row says.
    if (content::shouldItemMove(row.zooname)) {
        f->object->x = static_cast<double>(platform::rnd::integer(0, 400));
        f->object->y = 225 + static_cast<double>(platform::rnd::integer(0, 75));
    } else {
        f->object->x = static_cast<double>(row.x);
        f->object->y = static_cast<double>(row.y);
    }
    // Only an owner's figures listen for touches, so a visitor cannot reach the animal menu
    // through them.
    if (core::isZooOwner()) {
        auto weak = weakSelf();
        // The figure owns the object and the object owns this listener; a strong pointer here
        // would close the circle and none of them would be freed.
        std::weak_ptr<Figure> weakFigure = f;
        f->object->addTouchListener([weak, weakFigure](platform::TouchEvent& e) {
            auto self = weak.lock();
            auto figure = weakFigure.lock();
            if (self && figure) self->touchAnimal(figure, e);
            return true;
        });
    }
    figureLayer_->insert(f->object);
    figures_.push_back(f);
    return f;
}

void Interior::touchAnimal(const FigurePtr& figure, platform::TouchEvent& e) {
    if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
    if (e.phase != platform::TouchPhase::Ended) return;
    // A release 25 or more away from the press, across or down, counts as a drag. Moving 24 still
    // opens the menu, moving 25 does not.
    if (std::abs(e.x - e.xStart) >= 25 || std::abs(e.y - e.yStart) >= 25) return;
    core::playSound(content::getAnimalSound(figure->row.zooname));
    openAnimalMenu(figure);
}

// The old bar is closed first, so returning from the store does not leave two.
void Interior::newHudBar() {
    ui::gamebar::close();
    ui::gamebar::create(root());
}

// ---- Every frame ----------------------------------------------------------------------

void Interior::startEnterFrame() {
    // Removing any earlier listener first keeps the work to one run a frame, however often this is
    // called.
    stopEnterFrame();
    auto weak = weakSelf();
    work_ = onFrame([weak](const platform::FrameEvent&) {
        if (auto self = weak.lock(); self && self->isOpen()) self->enterFrame();
    });
}

void Interior::stopEnterFrame() {
    if (work_) platform::removeFrameListener(work_);
    work_ = 0;
}

// Bubbles rise even in an empty habitat, but the moves, the menu bars and the care tabs need at
// least one figure.
void Interior::enterFrame() {
    if (member_.bubbles) bubbleTick();
    if (figures_.empty()) return;
    moveTick();
    if (menu_ && menu_->isVisible) {
        // An open animal menu is refreshed at count 0 and then on every 20th frame.
        if (animalDialogCounter_ == 0) refreshMenuBars();
        animalDialogCounter_ = (animalDialogCounter_ + 1) % 20;
    }
    // For a visitor the test stops before the counter, so it neither counts nor shows care tabs.
    // For an owner the tabs come up every 300 frames.
    if (core::isZooOwner() && ++tycoonCounter_ % 300 == 0) careTabs();
}

void Interior::bubbleTick() {
    if (++bubbleCounter_ % kBubbleEvery != 0) return;
    // The count goes on from 1, so after one multiple of 25 the next is 24 frames away.
    bubbleCounter_ = 1;
    // Of the eleven values 0 to 10, the three from 8 up release no bubble, so some turns pass
    // without one.
    if (platform::rnd::integer(0, 10) >= 8 || bubbleImages_.empty()) return;
    const auto k = static_cast<std::size_t>(platform::rnd::integer(1, 4) - 1);
    auto& b = bubbleImages_[k];
    // With only four images, the one drawn may still be rising; its old move is stopped so that
    // two moves do not pull at the same image.
    if (bubbleMoves_[k]) platform::cancelTransition(bubbleMoves_[k]);
    b->isVisible = true;
    b->alpha = 1;
    // Starts at 340 and rises to 0 in three seconds, fading out on the way.
    b->y = 340;
    b->x = static_cast<double>(platform::rnd::integer(0, 400));
    platform::TweenParams t;
    t.time = 3000;
    t.y = 0;
    t.alpha = 0;
    bubbleMoves_[k] = platform::transitionTo(b, t);
}

void Interior::moveTick() {
    if (++moveCounter_ % member_.moveTick != 0) return;
    const long long n = static_cast<long long>(figures_.size());
    // Drawn from twice the number of figures, so about half the turns move nobody, however full
    // the habitat is. With three figures, 1 to 3 pick one and 4 to 6 end the turn.
    const long long k = platform::rnd::integer(1, 2 * n);
    if (k > n) return;
    const FigurePtr f = figures_[static_cast<std::size_t>(k - 1)];
    // Items that stay put, hidden figures and figures already on a move are passed over, and the
    // turn is not given to another.
    if (!content::shouldItemMove(f->row.zooname) || !f->object->isVisible || f->moving) return;
    f->moving = true;
    // Either one to eight whole seconds or a fixed three, depending on the habitat.
    const double length = member_.randomLength ? 1000.0 * static_cast<double>(platform::rnd::integer(1, 8)) : 3000;
    platform::TweenParams t;
    t.time = length;
    if (platform::rnd::integer(1, 2) == 1) {
        f->object->playClip("walk");
        const double x = static_cast<double>(platform::rnd::integer(0, static_cast<long long>(member_.walkMaxX)));
        const double y = static_cast<double>(platform::rnd::integer(static_cast<long long>(member_.walkMinY),
                                                                    static_cast<long long>(member_.walkMaxY)));
        // A negative scale mirrors the figure, so it faces left when its goal is to the left:
        // going from x 300 to 120 sets -0.6. The size stays the same either way.
        f->object->xScale = x < f->object->x ? -kFigureScale : kFigureScale;
        t.x = x;
        t.y = y;
    } else {
        // A rest: the figure stays where it is for the move's length.
        f->object->playClip(member_.restClip);
        // Moving to its own x changes nothing on screen but still runs for the full time, so a
        // rest ends through moveEnded just as a walk does and keeps the figure busy until then.
        t.x = f->object->x;
    }
    auto weak = weakSelf();
    std::weak_ptr<Figure> weakFigure = f;
    t.onComplete = [weak, weakFigure](const platform::ObjectPtr&) {
        auto self = weak.lock();
        auto figure = weakFigure.lock();
        if (self && figure) self->moveEnded(figure);
    };
    f->ref = platform::transitionTo(f->object, t);
    // Kept by move id so that teardownInterior can cancel whatever is still running.
    runningMoves_[f->ref] = f;
}

// The id is the key in runningMoves_, so the entry is erased before the id is cleared.
void Interior::moveEnded(const FigurePtr& figure) {
    figure->object->playClip(member_.restClip);
    figure->moving = false;
    runningMoves_.erase(figure->ref);
    figure->ref = 0;
}

// ---- The options menu -----------------------------------------------------------------

void Interior::buildOptionsMenu() {
    // Built once and hidden; opening and closing only change its visibility, size and place. A
    // visitor has no such menu, so code that uses it checks for null.
    optionsMenu_ = platform::Group::create(root().get());
    optionsMenu_->name = "interiormenu";
    optionsMenu_->isVisible = false;
    auto* m = optionsMenu_.get();
    auto bg = platform::newImage(m, "dialog.png");
    bg->xScale = 1.25;
    bg->x = kOptionsMenuX;
    bg->y = platform::kScreenHeight / 2;
    ui::frame::keepOnStage(*bg);
    bg->addTouchListener([](platform::TouchEvent&) { return true; });
    auto weak = weakSelf();
    struct Entry {
        const char* image;
        const char* labelKey;
        double x;
        void (Interior::*act)();
    } entries[] = {{"zoostore.png", "store", 100, &Interior::openStore}, {"button-food.png", "food", 185, nullptr}};
    for (const auto& en : entries) {
        auto b = platform::newImage(m, en.image);
        b->name = std::string("interiormenu-") + en.image;
        b->x = en.x;
        b->y = 100;
        // Copied out of the table, which is local and gone by the time the button is tapped. An
        // entry without an action shows a message instead.
        auto act = en.act;
        b->addTouchListener(onRelease([weak, act] {
            auto self = weak.lock();
            if (!self) return;
            if (act) {
                (self.get()->*act)();
                return;
            }
            self->hideOptionsMenu();
            platform::showAlert(core::getTranslationText("message"), core::getTranslationText("foodcomingsoon"), {"OK"});
        }));
        // Each label keeps to its tile's room, the tiles standing 85 apart.
        core::fittedText(m, core::getTranslationText(en.labelKey), en.x, 145, platform::kSystemFontBold, 16,
                         kOptionsTileRoom, 10)
            ->setTextColor(0, 0, 0);
    }
    auto close = ui::frame::closeImage(m, ui::frame::at("interiormenuclose", 460, 20));
    close->addTouchListener(onRelease([weak] {
        if (auto self = weak.lock()) self->hideOptionsMenu();
    }));
}

// A tap while the menu is visible is ignored, so the animation cannot start over halfway. The
// close button is hidden meanwhile and comes back in hideOptionsMenu.
void Interior::openOptionsMenu() {
    if (!optionsMenu_ || optionsMenu_->isVisible) return;
    closeButton_->isVisible = false;
    optionsMenu_->xScale = optionsMenu_->yScale = 0.25;
    optionsMenu_->x = 400;
    optionsMenu_->y = 280;
    optionsMenu_->isVisible = true;
    optionsMenu_->toFront();
    core::playSound(core::guiSound);
    std::weak_ptr<platform::Group> weakMenu = optionsMenu_;
    // Three moves follow one another, each started by the end of the one before: up to 1.1 in 200
    // ms, down to 0.95 in 150 and to 1 in 150, half a second in all. The place moves to 0, 0
    // during the first.
    platform::TweenParams grow;
    grow.time = 200;
    grow.xScale = grow.yScale = 1.1;
    grow.x = grow.y = 0;
    grow.onComplete = [weakMenu](const platform::ObjectPtr&) {
        auto menu = weakMenu.lock();
        if (!menu) return;
        platform::TweenParams shrink;
        shrink.time = 150;
        shrink.xScale = shrink.yScale = 0.95;
        shrink.onComplete = [weakMenu](const platform::ObjectPtr&) {
            auto m = weakMenu.lock();
            if (!m) return;
            platform::TweenParams settle;
            settle.time = 150;
            settle.xScale = settle.yScale = 1;
            platform::transitionTo(m, settle);
        };
        platform::transitionTo(menu, shrink);
    };
    platform::transitionTo(optionsMenu_, grow);
}

void Interior::hideOptionsMenu() {
    if (optionsMenu_) {
        // Hiding during the opening animation must also stop it, or it would go on changing the
        // size and place of a hidden menu.
        platform::cancelTransitionsOf(optionsMenu_.get());
        optionsMenu_->isVisible = false;
    }
    closeButton_->isVisible = true;
}

// Only figures that are still visible are passed on, one name for each, so two of a kind appear
// twice. The menu is hidden before the store opens, which also brings the close button back for
// the return.
void Interior::openStore() {
    if (!storeHost_) return;
    std::vector<std::string> names;
    for (const auto& f : figures_)
        if (f->object->isVisible) names.push_back(f->row.zooname);
    core::getAnimalTypeCount(names);
    hideOptionsMenu();
    ui::overlays::open(member_.store, storeHost_);
}

// ---- The store host's side ------------------------------------------------------------

void Interior::storeOpened() {
    root()->isVisible = false;
    ui::gamebar::close();
    stopEnterFrame();
}

// Undoes storeOpened. A second call is harmless, since the bar and the frame listener are each
// replaced, not added to. After the interior has closed it does nothing.
void Interior::storeClosed() {
    if (!isOpen()) return;
    root()->isVisible = true;
    newHudBar();
    startEnterFrame();
}

// A new item is first written to storage, which gives it its id; any other record keeps the id it
// came with. The quest step follows the write, so a failed purchase does not count towards a
// quest.
void Interior::addBoughtAnimal(const ui::ItemInfo2& record) {
    if (!isOpen() || !figureLayer_) return;
    Resident row;
    row.dbid = record.dbid;
    if (record.newitem) {
        row.dbid = core::insertZooItem(record.zooid, record.zooname, record.zooimage, record.cost, record.gender,
                                       record.nickname, record.category, record.status, record.zoobucks, true);
        // The row could not be written: nothing was charged and nothing is shown.
        if (row.dbid < 0) return;
        quests::processQuestLogic("buy*" + record.zooname);
    }
    const long long now = platform::clock::now();
    row.zooid = record.zooid;
    row.zooname = record.zooname;
    row.nickname = record.nickname;
    row.mask = row.maskcolor = "default";
    row.maskrgb = "255,255,255,255";
    // All three times start at the moment of arrival, so the animal counts as just fed, cleaned
    // and collected from.
    row.lastfed = row.lastclean = row.lastcollected = now;
    addFigure(row)->object->playClip(member_.restClip);
}

// ---- Leaving --------------------------------------------------------------------------

void Interior::leave() {
    if (left_ || !isOpen()) return;
    close();
}

void Interior::teardownInterior() {
    // Moves are cancelled while their figures still exist; the figures themselves are removed
    // further down.
    for (auto& [id, figure] : runningMoves_) platform::cancelTransition(id);
    runningMoves_.clear();
    for (auto id : bubbleMoves_)
        if (id) platform::cancelTransition(id);
    stopEnterFrame();
    if (loader_) platform::removeFrameListener(loader_);
    loader_ = 0;
    // This group belongs to the host, so it would stay behind if only the interior's own root were
    // removed.
    if (storeHost_) storeHost_->hostGroup()->removeSelf();
    storeHost_.reset();
    if (nameDialog_) ui::dialog::close(nameDialog_);
    nameDialog_.reset();
    nameField_.reset();
    for (auto& f : figures_)
        if (f->object) f->object->removeSelf();
    figures_.clear();
    selected_.reset();
    ui::gamebar::close();
}

// Every way out ends here: the cage and the game's music come back.
void Interior::dismantle() {
    if (left_) return;
    // Set before the teardown, so that neither a repeated call nor a late fillInterior acts on a
    // screen being taken apart.
    left_ = true;
    // Left before the loader's last frame: its loading dialog goes with it.
    if (loader_ && frameCounter_ >= 6) ui::activityindicator::close();
    teardownInterior();
    core::stopMusic();
    core::playMusic(core::bgMusic);
    // Sets cage 1 whatever was in place before the interior opened; the earlier value is not kept.
    core::setZooCage(1);
}

// ---- Registration ---------------------------------------------------------------------

void registerOverlays() {
    ui::overlays::registerOverlay(kAquarium, [](const platform::Json&) {
        return std::make_shared<Interior>(kAquariumMember, "isoaquarium");
    });
    ui::overlays::registerOverlay(kHabitatScene, [](const platform::Json& params) {
        // The name is looked up at opening time: from the params when they carry one, otherwise
        // from the current animal. Reading a field from params that are not an object would throw,
        // hence the check.
        const std::string name = params.is_object() ? params.value("zooname", core::currentZooName) : core::currentZooName;
        return std::make_shared<Interior>(habitatSceneMember(name), name);
    });
    ui::overlays::registerOverlay(kReptileHouse, [](const platform::Json&) {
        return std::make_shared<Interior>(kReptileHouseMember, "reptilehouse");
    });
    shops::registerHabitatStores();
}

// Forgets the loaded tank sound, so the next aquarium opening loads it again instead of using an
// old id.
void reset() {
    tankSound = 0;
}

const platform::ResetRegistration interiorReset{platform::ResetOrder::Screens, "habitats.interior", reset};

}  // namespace habitats::interior
