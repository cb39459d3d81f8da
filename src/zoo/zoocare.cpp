/*
 * Runs the things a player does with one animal or with all of them: cleaning, feeding, the zoo
 * show, selling and renaming. An activity detaches the main loop as it starts, covers the map with
 * its own group and answers through a guarded callback with a kind and a done flag.
 * endAnimalAction puts the map, the dialog bars and the loop back, and for the owner records the
 * result; a food with a slicing game postpones that until the game answers. The work goes through
 * shared state, namely the care object's current animal and core's current id, name and animalInfo
 * row, so these have to be set before the code that records an activity runs.
 */
#include "zoo/zoocare.h"

#include <algorithm>
#include <cmath>

#include "content/cataloguelookups.h"
#include "content/cleanrules.h"
#include "content/mediamodule.h"
#include "core/button.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "quests/questengine.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "ui/progressbar.h"
#include "ui/overlay.h"
#include "ui/overlaynames.h"
#include "zoo/animaldialog.h"
#include "zoo/isogrid.h"
#include "zoo/itemmenus.h"
#include "zoo/questrewards.h"
#include "zoo/questscreens.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zoofurniture.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zootutorial.h"
#include "zoo/zoovisittools.h"
#include "zoo/zoowalkers.h"

namespace zoo {

namespace {

using content::cleanrules::kCleanPoints;
using content::cleanrules::kDirtSpots;
constexpr double kSlideMs = 200;
constexpr double kSlideInFrom = 320, kSlideOutTo = 400;
// The waits are in minutes and are turned into seconds where they are used; the beginner cooldown
// below is already in seconds, 5 * 60 = 300.
constexpr long long kShowWaitMinutes = 60, kBeginnerShowWaitMinutes = 5;
constexpr long long kBeginnerShowCooldown = 300;
constexpr int kBeginnerLevel = 20;
constexpr int kFeedAllWaitFrames = 7;

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up. A reset assigns new contents to the same object, so references to it stay valid.
CareActivities& activities() {
    static CareActivities a;
    return a;
}

// Takes the object off the display and empties the pointer in one step, so the null checks
// elsewhere can read an empty pointer as "not there" and a second call does nothing.
template <class Ptr>
void removeAndForget(Ptr& object) {
    if (object) object->removeSelf();
    object.reset();
}

void setShown(const platform::ObjectPtr& object, bool shown) {
    if (object) object->isVisible = shown;
}

// The current animal's row (animalInfo[1]).
const core::DataRow* currentRow() { return core::animalInfo.empty() ? nullptr : &core::animalInfo.front(); }

// A missing column gives nullopt and not 0, so "no time stored" stays distinct from a real time;
// hungryAnimals counts an animal without a feed time as hungry.
std::optional<long long> rowTime(const core::DataRow& row, const std::string& column) {
    if (!platform::db::has(row, column)) return std::nullopt;
    return platform::db::asInt(row, column);
}

// Slides a full-screen group from its y to `y`; `done` runs at the end.
void slideTo(const platform::ObjectPtr& group, double y, std::function<void()> done = {}) {
    platform::TweenParams p;
    p.time = kSlideMs;
    p.y = y;
    if (done) p.onComplete = [done = std::move(done)](const platform::ObjectPtr&) { done(); };
    platform::transitionTo(group, p);
}

// A full-screen activity's group over the map: in the root group, in front,
// taking every touch that none of its own parts takes.
void putOverMap(ZooScreen& s, const platform::GroupPtr& group, double startY) {
    // The start height is set before the group joins the root; callers either slide it to 0
    // afterwards or, like the slicing game, pass the height it already has.
    group->y = startY;
    group->addTouchListener(swallowTouch);
    s.rootGroup->insert(group);
    group->toFront();
}

// The tab image and its visible flag change together, so that the flag never claims a tab that is
// gone.
void dropTab(std::shared_ptr<platform::Image>& tab, int& visible) {
    removeAndForget(tab);
    visible = 0;
}

// The slicing game for the chosen food, when the food has one and the game is
// there: the map hides under it until `callback` arrives. False leaves the map as it is.
bool handOverToSlicing(ZooScreen& s, ActivityCallback callback) {
    // All the conditions are checked before anything is changed, so after a false the caller can
    // simply finish the feeding itself. The callback is given away to the game's maker even when
    // no game comes back.
    const auto& newSlice = activities().newSlice;
    if (!newSlice.installed() || !core::selectedFoodItem || !content::hasFoodMiniGame(*core::selectedFoodItem)) return false;
    auto game = newSlice(std::move(callback));
    if (!game) return false;
    // Stays set until the game's answer arrives; endAnimalAction, the zooslice branch and
    // backFromSlicing clear it.
    s.care->minigameenabled = true;
    setShown(s.mainGroup, false);
    s.care->sliceFoodGroup = game;
    putOverMap(s, game, game->y);
    return true;
}

// The row's new feed time on the animal object, and one more feeding award.
void takeFeedTimes(ZooItem& animal) {
    // Copies what the current row says at this moment, so a new feed time has to be stored before
    // this is called, as the feed branch does.
    if (const auto* row = currentRow()) animal.lastfed = rowTime(*row, "lastfed");
    core::incZooAwards("feeding", 1);
}

// A null object, or one that is not a ZooAnimal, fails the cast and is left alone.
void recolour(const platform::ObjectPtr& object, const std::string& maskcolor, const std::string& rgb) {
    if (auto a = std::dynamic_pointer_cast<content::zooanimal::ZooAnimal>(object)) a->setColor(maskcolor, rgb);
}

// The owner's side of an activity finished for real.
// Returns false when the activity handed over to the slicing game.
bool recordActivity(ZooScreen& s, const std::string& kind) {
    // Works by the kind the activity answers with; an unknown kind changes nothing and returns
    // true. The map object and the row are looked up separately, and either may be missing.
    auto animal = s.care->animal;
    const auto* row = currentRow();
    if (kind == "clean") {
        if (animal && row) animal->lastclean = rowTime(*row, "lastclean");
    } else if (kind == "feed") {
        // The new colour goes to the map object, the dialog's picture and the picture in the
        // habitat menu, which are separate objects. This comes before the slicing handover, since
        // that path leaves the function early.
        if (animal && row) {
            const std::string maskcolor = platform::db::asText(*row, "maskcolor");
            const std::string rgb = platform::db::asText(*row, "maskrgb");
            recolour(animal->object, maskcolor, rgb);
            animal->maskrgb = rgb;
            recolour(s.animalDialog->widgets().animalimage, maskcolor, rgb);
            recolour(s.menus->habitatAnimalSelected, maskcolor, rgb);
        }
        // After a handover the feed time and the award are not taken here. The false makes
        // endAnimalAction stop before it attaches the main loop, which must stay off while the
        // game covers the map.
        if (handOverToSlicing(s, s.care->endCallback())) return false;
        core::resetAnimalFoodTimeValue(core::selectedFoodTimeValue);
        if (animal) takeFeedTimes(*animal);
    } else if (kind == "feedall") {
        // endAnimalAction has just switched the bars on if the dialog is shown, so they are
        // switched off again here for feed-all.
        s.animalDialog->barsOn = false;
        if (handOverToSlicing(s, s.care->feedAllCallback())) return false;
        s.care->feedAllAnimalsFinished("zoofeed");
    } else if (kind == "zooslice") {
        setShown(s.mainGroup, true);
        s.care->minigameenabled = false;
        if (animal) takeFeedTimes(*animal);
    } else if (kind == "zooshow") {
        // The price depends on the row's last show, so it is worked out again after each finished
        // show; without a row, 0 stands in for that time.
        const long long price =
            animalSalePrice(core::currentZooName, row ? platform::db::asInt(*row, "lastshow") : 0);
        s.animalDialog->setSalePrice(price);
        core::incZooAwards("zooshows", 1);
    }
    return true;
}

// ---- Feed-all -----------------------------------------------------------------------

// The animals feed-all feeds now: animals shown on the map, in list order,
// whose feed time has come and whose row still exists.
std::vector<ZooItemPtr> hungryAnimals(const ZooScreen& s) {
    // The result keeps the order of zooAnimals, which decides who is fed when a stored food runs
    // short.
    std::vector<ZooItemPtr> out;
    const long long now = platform::clock::now();
    for (const auto& item : s.zooAnimals) {
        if (!item || !item->dbid || content::getItemType(item->zooname) != content::animalCategory) continue;
        if (!item->object || !item->object->isVisible) continue;
        // lastfed holds the moment the next feeding is due, not a past one: with now at 1000, an
        // animal at 1001 is skipped, while one at 1000 or without a time is fed.
        if (item->lastfed && *item->lastfed > now) continue;
        if (core::GetZooItemByDBID(*item->dbid).empty()) continue;
        out.push_back(item);
    }
    return out;
}

// Four hungry animals and a food costing 25 make 100; a cost that is not set counts as 0.
long long feedAllCost(const std::vector<ZooItemPtr>& hungry) {
    return static_cast<long long>(hungry.size()) * core::selectedFoodCost.value_or(0);
}

// The food's shade over the animal's tint, each channel kept within 0..255;
// a food without a shade gives the plain tint.
std::string fedTint(const ZooItem& animal) {
    // With a shade, base channels 250, 100, 20, 255 and shade 20, -30, -40, 0 give "255,70,0,255":
    // 270 is cut to 255 and -20 raised to 0. A missing or all-zero shade returns full white
    // whatever tint the animal had.
    const auto& shade = core::selectedFoodRGB;
    if (!shade || std::all_of(shade->begin(), shade->end(), [](int v) { return v == 0; }))
        return "255,255,255,255";
    const platform::Color base = content::zooanimal::tintFromText(animal.maskrgb);
    const int channels[4] = {base.r, base.g, base.b, base.a};
    std::string out;
    for (int k = 0; k < 4; ++k) {
        if (k > 0) out += ",";
        out += std::to_string(std::clamp(channels[k] + (*shade)[k], 0, 255));
    }
    return out;
}

// Needs an animal with a dbid, which hungryAnimals ensures. It makes the animal the current one in
// core first, because the feed time is reset and read back through that current row; after a
// feed-all the last animal fed is therefore the current one.
void feedOne(ZooItem& animal) {
    const long long id = *animal.dbid;
    if (animal.feedTab) dropTab(animal.feedTab, animal.feedVisible);
    core::setZooItemName(animal.zooname);
    core::setZooItemID(id);
    core::setAnimalInfo(core::GetZooItemByDBID(id));
    core::resetAnimalFoodTimeValue(core::selectedFoodTimeValue);
    if (const auto* row = currentRow()) animal.lastfed = rowTime(*row, "lastfed");
    quests::processQuestLogic("feed*" + animal.zooname);
    core::incZooAwards("feeding", 1);
    // Computed from the old maskrgb before that is overwritten, so shades add up over several
    // feedings: a channel at 100 with a shade of 10 becomes 110, then 120.
    const std::string tint = fedTint(animal);
    core::updateZooItemRGBValue(id, tint);
    animal.maskrgb = tint;
    recolour(animal.object, animal.maskcolor, tint);
}

// The slicing road left the map hidden and the loop detached.
void backFromSlicing(ZooScreen& s, const std::string& kind) {
    // Other kinds return at once, because on the road without the slicing game endAnimalAction
    // itself shows the map and attaches the loop.
    if (kind != "zooslice") return;
    setShown(s.mainGroup, true);
    s.care->minigameenabled = false;
    s.menus->recalibrateHabitat();
    s.addEnterFrame();
}

// The storage rows of the chosen food when it is a stored one (the free
// foods are the stored ones), oldest first; nullopt for a bought food.
std::optional<std::vector<long long>> storedFoodUnits() {
    // The two empty answers differ: nullopt means there is no stock to respect, while an empty
    // list means a stored food with no units left, which feeds nobody.
    if (core::selectedFoodCost.value_or(0) != 0 || !core::selectedFoodItem) return std::nullopt;
    std::vector<long long> ids;
    for (const auto& row : core::GetZooItems(1, -1))
        if (platform::db::asText(row, "itemcategory") == core::foodCategory &&
            platform::db::asText(row, "zooname") == *core::selectedFoodItem)
            ids.push_back(platform::db::asInt(row, "id"));
    return ids;
}

}  // namespace

// Hungry animals are collected only now, after the notice and the wait, so the list and its cost
// match the map at the moment of feeding.
void AnimalCare::runFeedAll(const std::string& kind) {
    auto* s = &s_;
    if (s->tornDown) return;
    if (s->screenGroup) s->screenGroup->closePart(s->menus->buildingMenuVars.top);
    auto hungry = hungryAnimals(*s);
    // A stored food (handed on free) feeds one animal per unit in storage, and each
    // animal fed uses one up.
    const auto stock = storedFoodUnits();
    // With five hungry animals and three units, the first three in list order are fed. The cut
    // also keeps the index into the stock valid in the loop below, where animal k uses up unit k.
    if (stock && hungry.size() > stock->size()) hungry.resize(stock->size());
    // Counted after the list is cut, so only animals really fed are paid for; a stored food costs
    // 0 and takes no coins.
    const long long total = feedAllCost(hungry);
    for (std::size_t k = 0; k < hungry.size(); ++k) {
        feedOne(*hungry[k]);
        if (stock) core::removeZooItem((*stock)[k]);
    }
    backFromSlicing(*s, kind);
    // Paid at once, whatever the balance: the coins may end below zero.
    if (total > 0) core::addCoins(-total);
    s->questRewards.showNext();
    // Closes the loading dialog that feedAllAnimalsFinished opened before its wait.
    ui::activityindicator::close();
}

CareActivities& careActivities() { return activities(); }

// Assigns an empty value and so drops the installed makers; the food panel then does not open
// until one is installed again.
void resetCareActivities() { activities() = CareActivities{}; }

namespace {
const platform::ResetRegistration careActivitiesReset{platform::ResetOrder::Screens, "zoo.careactivities",
                                                      resetCareActivities};
}  // namespace

// ---- The activity callback ------------------------------------------------------------

void AnimalCare::endAnimalAction(const std::string& kind, bool done) {
    // The common end of the activities, finished or broken off. The shared state is put back first
    // and the result recorded second: recordActivity may start the slicing game, which hides the
    // map and sets minigameenabled again, and the opposite order would undo that.
    auto* s = &s_;
    if (s->tornDown) return;
    minigameenabled = false;
    physicsOn = false;
    auto& dialog = *s->animalDialog;
    dialog.restartBarFrames();
    // The bars run again only if the animal dialog is still open behind the activity.
    dialog.barsOn = dialog.isShown();
    setShown(s->mainGroup, true);

    if (core::isZooOwner()) {
        s->questRewards.showNext();
        // Without a kind, or with done false, nothing is recorded, but the loop is still attached
        // below.
        if (!kind.empty() && done && !recordActivity(*s, kind)) return;
    } else {
        // A visitor has nothing to record in the animal's row; the current id goes back to -1,
        // meaning no animal.
        dialog.barsOn = false;
        core::setZooItemID(-1);
    }
    s->menus->recalibrateHabitat();
    // Without this the map would stand still, and activityRunning, which looks at the loop's
    // listener, would go on reporting an activity.
    s->addEnterFrame();
}

// The callback holds only a weak token of the screen's life and tests it before touching `this`,
// so holding the callback does not keep the screen alive.
ActivityCallback AnimalCare::guarded(void (AnimalCare::*end)(const std::string& kind, bool done)) {
    // An activity that answers after the screen went reaches nothing.
    return [this, alive = s_.lifetime(), end](const std::string& kind, bool done) {
        if (alive.expired()) return;
        (this->*end)(kind, done);
    };
}

ActivityCallback AnimalCare::endCallback() { return guarded(&AnimalCare::endAnimalAction); }
ActivityCallback AnimalCare::feedAllCallback() { return guarded(&AnimalCare::feedAllEnd); }

// Shows the notice first; the function handed to it opens the loading dialog and counts frames
// before the feeding runs. Feeding at once would open and close the loading dialog within the same
// call.
void AnimalCare::feedAllAnimalsFinished(const std::string& kind) {
    auto* s = &s_;
    if (s->tornDown || !s->rootGroup) return;
    showStandNotice(*s, "feedalldialog", core::getTranslationText("feedallnotice"), [this, kind](ZooScreen& now) {
        ui::activityindicator::create();
        auto frames = std::make_shared<int>(0);
        // A wait still running is replaced, so two notices in a row do not feed twice. The counter
        // is shared because the listener has to keep it from frame to frame.
        if (feedAllWait) platform::removeFrameListener(feedAllWait);
        // Tied to the root: the wait ends with the screen.
        feedAllWait = platform::addFrameListener(
            [this, frames, kind](const platform::FrameEvent&) {
                // Counts up before comparing: frames 1 to 6 return and the seventh goes on.
                if (++*frames < kFeedAllWaitFrames || s_.tornDown) return;
                // Removed before the feeding starts, so the feeding runs once for each wait.
                platform::removeFrameListener(feedAllWait);
                feedAllWait = 0;
                runFeedAll(kind);
            },
            now.rootGroup);
    });
}

// Every activity detaches the main loop as it starts, and its end attaches it
// again (a food handed on to the slicing game at the slicing game's end).
bool activityRunning(const ZooScreen& s) { return s.mainLoopListener == 0; }

// ---- The clean game -----------------------------------------------------------------

void AnimalCare::startCleanGame() {
    // Builds the whole game below the screen and then slides it up. A game still open is closed
    // first, so there is one cleanGroup at a time.
    auto* s = &s_;
    if (s->tornDown || !s->rootGroup) return;
    s->removeEnterFrame();
    if (cleanGroup) closeCleanGame();

    auto group = platform::Group::create(s->rootGroup.get());
    group->name = "cleanGroup";
    cleanGroup = group;
    // Takes every touch on the screen that no spot takes.
    auto catcher = platform::newRect(group.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    // Invisible but still hit-testable, so it catches touches without being drawn. The spots are
    // created after it and lie above it, so they get their touches first.
    catcher->isVisible = false;
    catcher->isHitTestable = true;
    catcher->addTouchListener(swallowTouch);

    const std::string picture = core::currentZooName + "-clean.png";
    // A weak reference, so that a slow download does not keep a closed game's group alive.
    // Comparing with cleanGroup as well drops an answer meant for an earlier game.
    std::weak_ptr<platform::Group> weak = group;
    content::mediamodule::downloadFile(picture, [this, weak, picture](bool ok, std::optional<platform::BaseDir> dir) {
        auto g = weak.lock();
        // A game closed (or a screen gone) before the answer drops the picture.
        if (!g || g->isRemoved() || s_.tornDown || cleanGroup != g) return;
        // The bundled picture is used in two cases: when the download fails, and below, when the
        // downloaded file does not load as an image.
        auto image = ok && dir ? platform::newImage(g.get(), picture, 0, 0, *dir)
                               : platform::newImage(g.get(), "cleanallbg.png");
        if (!image->loaded()) {
            image->removeSelf();
            image = platform::newImage(g.get(), "cleanallbg.png");
        }
        image->name = "cleanImage";
        // The picture may arrive after the spots and the bar were made, so it goes in at the very
        // back; appended at the end it would cover them.
        g->insert(0, image);
        cleanImage = image;
    });

    ui::progressbar::ProgressBarOptions bo;
    bo.fillColor = {0, 255, 0, 255};
    bo.bgColor = {255, 0, 0, 255};
    auto bar = ui::progressbar::create(bo);
    bar->name = "cleanDirtBar";
    group->insert(bar);
    bar->x = 200;
    bar->y = 20;
    ui::progressbar::setText(bar, core::getTranslationText("dialogpercentclean", 0));
    ui::progressbar::setPercentage(bar, 0);
    cleanDirtBar = bar;

    auto& spots = dirtSpots;
    spots.clear();
    for (int i = 1; i <= kDirtSpots; ++i) {
        const auto drawn = content::cleanrules::randomDirtSpot();
        auto spot = platform::newImage(group.get(), drawn.image);
        spot->name = "dirtspot" + std::to_string(i);
        spot->x = drawn.x;
        spot->y = drawn.y;
        spot->rotation = drawn.rotation;
        // One handler serves all the spots and learns from event.target which one was touched.
        spot->addTouchListener([this](platform::TouchEvent& event) { return scrubDirtSpot(event); });
        spots.push_back(spot);
    }
    if (core::tutorialOn == 1) {
        auto& arrow = s->tutorial.arrow();
        removeAndForget(arrow.image);
        // The arrow points at the spot made last, which lies on top of the others. It moves up and
        // down between 150 and 50 above it: for a spot at y 200, between 50 and 150.
        const auto& last = spots.back();
        arrow.image = platform::newImage(group.get(), "downarrow.png");
        arrow.image->x = last->x;
        arrow.image->y = last->y - 150;
        arrow.ends = std::make_pair(last->y - 150, last->y - 50);
        arrow.alongX = false;
        bobArrow(arrow);
    }

    cleanCounter = 0;
    group->y = kSlideInFrom;
    // The clean tab goes when the game starts, whether or not the game is finished later.
    if (auto animal = s->care->animal; animal && animal->cleanTab) dropTab(animal->cleanTab, animal->cleanVisible);
    group->toFront();
    slideTo(group, 0);
}

// A touch that begins on a spot only vibrates; the first move or the release wipes it. The spot is
// hidden at once and hidden spots are skipped, so the further moves of the same touch do not count
// it again.
bool AnimalCare::scrubDirtSpot(platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Began) {
        ui::frame::vibrateWhenOn();
        return true;
    }
    if (event.phase != platform::TouchPhase::Moved && event.phase != platform::TouchPhase::Ended) return true;
    auto* s = s_.tornDown ? nullptr : &s_;
    auto spot = event.target;
    if (!s || !spot || !spot->isVisible || !s->care->cleanGroup) return true;
    auto& c = *s->care;
    // A finished game counts no more spots while it slides away.
    if (c.cleanCounter >= kDirtSpots) return true;
    ++c.cleanCounter;
    spot->isVisible = false;
    auto& arrow = s->tutorial.arrow();
    // The tutorial arrow leaves with the first spot wiped. Its transition is cancelled before the
    // image is removed, so that it does not go on moving a removed object.
    if (core::tutorialOn == 1 && c.cleanCounter == 1 && arrow.image) {
        if (arrow.ref) platform::cancelTransition(arrow.ref);
        arrow.ref = 0;
        removeAndForget(arrow.image);
    }
    // The sound rings only at the counts ringsCoin picks, while the coins are added for every
    // spot.
    if (content::cleanrules::ringsCoin(c.cleanCounter)) core::playSound(core::coinSound);
    core::addCoins(content::cleanrules::kCoinsPerSpot);
    const int percent = content::cleanrules::percentClean(c.cleanCounter);
    auto bar = std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(c.cleanDirtBar);
    ui::progressbar::setPercentage(bar, percent);
    ui::progressbar::setText(bar, core::getTranslationText("dialogpercentclean", percent));
    // From here on the code runs once per game, for the last spot.
    if (c.cleanCounter < kDirtSpots) return true;

    removeAndForget(arrow.image);
    // The game is closed only when the slide ends, so its objects still exist while the rest of
    // this method runs.
    slideTo(c.cleanGroup, kSlideOutTo, [this] { closeCleanGame(); });
    core::addPoints(kCleanPoints);
    quests::processQuestLogic("clean*" + core::currentZooName);
    s->questRewards.showNext();
    if (!core::isZooOwner()) {
        // The clean task of a visited zoo's wage counts once its dialog was opened.
        s->visitTools.countTask(VisitTools::kCleanTask);
        endAnimalAction("clean", true);
    } else {
        // The new clean time has to be stored before endAnimalAction, whose clean branch copies
        // lastclean from the current row to the animal on the map.
        core::resetAnimalCleanTimeValue();
        setShown(s->animalDialog->widgets().cleanCheckmark, true);
        s->animalDialog->cleanLocked = true;
        endAnimalAction("clean", true);
        s->menus->recalibrateHabitat();
    }
    checkNewLevel(*s);
    return true;
}

// Called at the end of the slide and also when a new game replaces an open one; without a group it
// returns, so a second call is harmless. During the tutorial the current step is drawn again,
// because the game removed its arrow.
void AnimalCare::closeCleanGame() {
    auto* s = &s_;
    if (!cleanGroup) return;
    removeAndForget(cleanDirtBar);
    removeAndForget(cleanImage);
    for (auto& spot : dirtSpots) removeAndForget(spot);
    dirtSpots.clear();
    removeAndForget(cleanGroup);
    if (core::tutorialOn == 1) {
        removeAndForget(s->tutorial.arrow().image);
        s->tutorial.render(core::tutorialMode);
    }
}

// ---- Food panel and zoo show --------------------------------------------------------

void AnimalCare::openFoodPanel(bool feedAll) {
    // Opens the food panel for one animal or for all. The answer comes back through endCallback in
    // both cases, and the kind it carries tells them apart.
    auto* s = &s_;
    const auto& newFoodStore = activities().newFoodStore;
    if (s->tornDown || !s->rootGroup || !newFoodStore.installed()) return;
    removeAndForget(testFoodGroup);
    s->removeEnterFrame();
    auto panel = newFoodStore(endCallback(), feedAll);
    // The loop is already detached here, so a panel that could not be made still has to go through
    // endAnimalAction; done is false, so nothing is recorded.
    if (!panel) {
        endAnimalAction(feedAll ? "feedall" : "feed", false);
        return;
    }
    testFoodGroup = panel;
    panel->y = kSlideInFrom;
    s->rootGroup->insert(panel);
    panel->isVisible = true;
    // Only a single feeding drops the tab here; for feed-all, feedOne drops each animal's tab as
    // it is fed.
    if (auto animal = s->care->animal; !feedAll && animal && animal->feedTab)
        dropTab(animal->feedTab, animal->feedVisible);
    slideTo(panel, 0);
}

// Locks the show button and stores the wait before the show opens, so a show left halfway has used
// up its wait too.
void AnimalCare::startZooShow() {
    auto* s = &s_;
    if (s->tornDown) return;
    const bool tutorialShow = core::tutorialOn == 1 && platform::scenes::isRegistered("zooshow1");
    // With no show to start the button does nothing, and the wait is not used up.
    if (!tutorialShow && !ui::overlays::isRegistered(ui::overlayname::kZooShow)) return;

    auto& dialog = *s->animalDialog;
    dialog.barsOn = false;
    setShown(dialog.widgets().lockedRelease, true);
    dialog.showLocked = true;
    // Level 20 still counts as a beginner and waits 5 minutes; from level 21 on the wait is 60.
    long long wait = kShowWaitMinutes;
    if (core::playerLevel <= kBeginnerLevel) {
        wait = kBeginnerShowWaitMinutes;
        dialog.showCooldown = kBeginnerShowCooldown;
    }
    // lastcollected gets the moment the next show is due: at level 20 that is now + 60 * 5, or 300
    // seconds ahead.
    const long long due = platform::clock::now() + 60 * wait;
    core::updateZooItemLastCollected(core::currentZooID, due);
    if (s->care->animal) s->care->animal->lastcollected = due;

    // The tutorial's show is a scene of its own, not an overlay, so the screen is torn down before
    // the switch and no activity callback is used.
    if (tutorialShow) {
        s->tearDown();
        platform::scenes::changeScene("zooshow1");
        return;
    }
    s->removeEnterFrame();
    physicsOn = true;
    setShown(s->mainGroup, false);
    // Made at the first show and used again for later ones; it carries the callback that ends the
    // activity.
    if (!showHost_) showHost_ = std::make_shared<ui::ActivityHost>(s->rootGroup, endCallback());
    auto overlay = ui::overlays::open(ui::overlayname::kZooShow, showHost_);
    if (!overlay) {
        endAnimalAction("zooshow", false);
        return;
    }
    const auto& show = overlay->root();
    putOverMap(*s, show, kSlideOutTo);
    if (auto animal = s->care->animal; animal && animal->collectTab) dropTab(animal->collectTab, animal->collectVisible);
    slideTo(show, 0);
}

// ---- Sale ---------------------------------------------------------------------------

namespace {

// The order matters: the coin flies from the animal's place and the species is counted while the
// animal is still visible; only then are the rows removed and the animal hidden.
void sellTheAnimal(ZooScreen& s) {
    auto& care = *s.care;
    auto animal = s.care->animal;
    // Yes counts once: the first one hides the dialog and forgets the animal.
    if (!care.sellDialog || !care.sellDialog->isVisible || !animal) return;
    care.sellDialog->isVisible = false;

    if (care.sellCost > 0) {
        if (animal->object) {
            const platform::Point at = animal->object->localToContent(0, 0);
            flyCoinToCorner(s, at, 4000);
        }
        core::addCoins(care.sellCost);
    }
    core::playSound(core::coinSound);

    // Counts the visible animals of this species with the sold one included, so 1 means it is the
    // last.
    const auto n = std::count_if(s.zooAnimals.begin(), s.zooAnimals.end(), [&](const ZooItemPtr& item) {
        return item && item->object && item->object->isVisible && item->zooname == animal->zooname;
    });
    ZooItemPtr habitat;
    // sellHabitat is an index into zooAnimals and may be missing or out of range; habitat then
    // stays null and only the animal goes.
    if (care.sellHabitat && *care.sellHabitat >= 0 && *care.sellHabitat < static_cast<int>(s.zooAnimals.size()))
        habitat = s.zooAnimals[static_cast<std::size_t>(*care.sellHabitat)];
    // The habitat leaves together with its last animal, and only if both have stored rows and the
    // indexed item really is a habitat.
    const bool habitatGoes = n == 1 && habitat && habitat->dbid && animal->dbid &&
                             content::getItemType(habitat->zooname) == content::habitatCategory;
    if (habitatGoes) {
        if (habitat->object) habitat->object->isVisible = false;
        auto [w, h] = content::getItemTileDimensions(habitat->zooname);
        // Frees the tiles under the habitat using its size and its horizontal scale, before the
        // walkers are allocated anew over the changed map.
        releaseItemTiles(s, habitat->gridX, habitat->gridY, w, h, habitat->xScale());
        forgetHabitatSpecies(s, *care.sellHabitat);
        core::removeZooItemMultiple(*animal->dbid, *habitat->dbid);
        s.walkers.reallocate();
    } else if (animal->dbid) {
        core::removeZooItem(*animal->dbid);
    }
    // Hidden but left in zooAnimals, because items are addressed by their index there; erasing one
    // would shift the habitats after it.
    if (animal->object) animal->object->isVisible = false;
    s.care->animal.reset();
    core::setZooItemID(-1);
}

// The animal is dropped as the current one here too, so after either answer no animal is selected.
void keepTheAnimal(ZooScreen& s) {
    setShown(s.care->sellDialog, false);
    s.care->animal.reset();
    core::setZooItemID(-1);
}

}  // namespace

// The dialog is built at the first call and shown again later. Its buttons hold no animal; they
// read the current one when tapped.
void AnimalCare::showSellDialog() {
    auto* s = &s_;
    if (s->tornDown || !s->rootGroup) return;
    auto& care = *this;
    if (!care.sellDialog) {
        auto dlg = platform::Group::create(s->rootGroup.get());
        dlg->name = "sellDialog";
        dlg->isVisible = false;
        dlg->x = 25;
        dlg->y = 10;
        dlg->addTouchListener(swallowTouch);
        auto background = platform::newImage(dlg.get(), "dialog.png", 0, 0);
        background->setReferencePoint(platform::RefPoint::Center);
        background->xScale = background->yScale = 0.75;
        auto text = platform::newText(dlg.get(), core::getTranslationText("sellanimal"), 0, 0,
                                      platform::kSystemFontBold, 15);
        text->setTextColor(0, 0, 0);
        // A long question is set smaller to stay on the board (its sides 20 in).
        const double room = background->contentWidth() * 0.75 - 40;
        // The size shrinks in proportion to the overflow: a text 400 wide with room for 300 is set
        // at 15 * 300 / 400 = 11.25.
        if (text->contentWidth() > room) text->setSize(15 * room / text->contentWidth());
        text->x = 210;
        text->y = 125;
        dlg->insert(answerButton(*s, "sellyes", "yes", sellTheAnimal, 150, 200));
        dlg->insert(answerButton(*s, "sellno", "no", keepTheAnimal, 275, 200));
        care.sellDialog = dlg;
    }
    // Read at every opening, since the same dialog serves one animal after another and both values
    // belong to the animal now shown.
    care.sellCost = s->animalDialog->widgets().inventoryCost;
    care.sellHabitat = s->animalDialog->widgets().inventoryHabitat;
    care.sellDialog->isVisible = true;
    care.sellDialog->toFront();
}

// ---- Rename -------------------------------------------------------------------------

namespace {

// Also gives the animal dialog its close button back, which showNicknameDialog hides while the
// question is open.
void closeRenameDialog(ZooScreen& s) {
    setShown(s.care->renameDialog, false);
    setShown(s.animalDialog->widgets().close, true);
    removeAndForget(s.care->renameField);
}

void renameAnimal(ZooScreen& s) {
    // Read before closeRenameDialog, which removes the field and its text with it.
    const std::string name = s.care->renameField ? s.care->renameField->text() : "";
    closeRenameDialog(s);
    const auto* row = currentRow();
    // The field's text is the name as it stands, an empty one included, as in
    // the interiors and the nursery.
    if (!row) return;
    const long long id = platform::db::asInt(*row, "id", -1);
    if (auto label = std::dynamic_pointer_cast<platform::Text>(s.animalDialog->widgets().animalDescription))
        label->setText(name);
    // The name is kept in several places: the label, the stored row, the animalInfo copy and the
    // item on the map. All are updated, or the dialog would show the old name when filled from a
    // copy.
    core::updateZooItemName(id, name);
    if (!core::animalInfo.empty()) core::animalInfo.front()["nickname"] = name;
    for (auto& item : s.zooAnimals)
        if (item && item->dbid && *item->dbid == id) item->nickname = name;
}

}  // namespace

void AnimalCare::showNicknameDialog() {
    auto* s = &s_;
    if (s->tornDown || !s->rootGroup) return;
    // The animal dialog cannot be closed while its animal is being renamed; both ways out of the
    // rename dialog show the button again.
    setShown(s->animalDialog->widgets().close, false);
    // An earlier rename dialog stays hidden; its field goes.
    removeAndForget(renameField);
    setShown(renameDialog, false);

    const auto* row = currentRow();
    auto content = platform::Group::create(nullptr);
    content->name = "renameContent";
    auto current = platform::newText(content.get(), row ? platform::db::asText(*row, "nickname") : "", 0, 0,
                                     platform::kSystemFontBold, 18, 110, platform::TextAlign::Center);
    current->setTextColor(0, 0, 0);
    current->x = 50 + 55;
    current->y = 10 + 10;
    auto label = platform::newText(content.get(), core::getTranslationText("newnamelabel"), 15, 60, platform::kSystemFontBold, 16);
    label->setTextColor(0, 0, 0);
    auto field = platform::newTextField(content.get(), 120, 55, 220, 36);
    field->name = "renameField";
    field->releaseOnSubmit = true;
    renameField = field;

    auto o = ui::dialog::paperOptions();
    o.displayObject = content;
    ui::dialog::DialogButtonSpec ok;
    ok.default_ = ok.over = "button-ok.png";
    // OK takes the new name; the close image further down goes straight to closeRenameDialog and
    // leaves the name as it was.
    ok.onRelease = [this](platform::TouchEvent&) {
        if (!s_.tornDown) renameAnimal(s_);
        return true;
    };
    o.buttons.push_back(std::move(ok));
    auto dialog = ui::dialog::create(std::move(o));
    dialog->name = "renameDialog";
    auto close = ui::frame::closeImage(dialog.get(), ui::frame::at("renameClose", 410, 15));
    close->addTouchListener([this](platform::TouchEvent& e) {
        if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
        if (e.phase == platform::TouchPhase::Ended && !s_.tornDown) closeRenameDialog(s_);
        return true;
    });
    s->rootGroup->insert(dialog);
    renameDialog = dialog;
}

// Puts both questions away unanswered and keeps the current animal. The rename dialog is closed
// only when visible, because closing it also shows the animal dialog's close button.
void AnimalCare::dropAnimalQuestions() {
    setShown(sellDialog, false);
    if (renameDialog && renameDialog->isVisible) closeRenameDialog(s_);
}

// The waiting frame listener goes first, so that no feed-all starts later. The clean game is taken
// apart here and not through closeCleanGame, which during the tutorial would draw a step again on
// a screen that is going away.
void AnimalCare::tearDown() {
    if (feedAllWait) platform::removeFrameListener(feedAllWait);
    feedAllWait = 0;
    removeAndForget(cleanDirtBar);
    removeAndForget(cleanImage);
    for (auto& spot : dirtSpots) removeAndForget(spot);
    dirtSpots.clear();
    removeAndForget(cleanGroup);
    removeAndForget(testFoodGroup);
    removeAndForget(sliceFoodGroup);
    removeAndForget(renameField);
    removeAndForget(renameDialog);
    if (sellDialog) sellDialog->removeSelf();
    sellDialog.reset();
}

}  // namespace zoo
