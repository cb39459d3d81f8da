/*
 * Shows one animal with three timed actions and keeps their bars in step with the clock. The
 * screen copies the animal's row into its fields while building, draws the buttons and bars from
 * them, then adds a frame listener that works from those fields and the clock without reading the
 * row again. The buttons test the screen's flags at the moment of the press. Each way out goes
 * through leave, which lets the first request win and stops the listener. Callbacks hold a weak
 * pointer to the screen and do nothing once it is gone.
 */
#include "habitats/animalview.h"

#include <cmath>
#include <memory>

#include "content/animalcare.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "habitats/carekit.h"
#include "platform/clock.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "ui/progressbar.h"

namespace habitats::animalview {

namespace {

using platform::db::asInt;
namespace pb = ui::progressbar;

std::string tr(const std::string& key) { return core::getTranslationText(key); }

constexpr double kActionsY = 210;
constexpr double kInventoryLabelRoom = 100;  // the inventory label's width at most, centred at x 115
// The label's right edge is at 115 + 50 = 165 and the name is centred at 200, so less this gap 32
// remain on either side and fittedText gets a width of 64.
constexpr double kNameGap = 3;
constexpr double kCleanX = 100, kFeedX = 250, kShowX = 400;

// The tutorial's steps on this screen: the mode it finds, the mode it sets,
// the hint's key and the arrow's x (none for the last step).
struct TutorialStep {
    int mode, next;
    const char* key;
    double arrowX;
};
constexpr TutorialStep kTutorialSteps[] = {
    {2, 3, "animalviewclean", 50},
    {3, 4, "animalviewfeed", 200},
    {4, 5, "animalviewshow", 350},
    {5, 6, "animalviewdone", -1},
};

// One action's bar and how often it refreshes.
struct Meter {
    // The bar has to be set before the methods below run, and span has to stay above zero because
    // countDown divides by it.
    pb::ProgressBarPtr bar;
    long long span = 1;
    int frame = 0;
    // The first frame refreshes, then every refreshEvery(span) frames.
    bool refreshes() { return frame++ % refreshEvery(span) == 0; }
    void show(double percent, const std::string& text) {
        pb::setPercentage(bar, percent);
        pb::setText(bar, text);
    }
    // `left` seconds to go: the timer line every frame; on refresh frames the
    // share of the span left, with `unit` after its whole percent.
    void countDown(long long left, const std::string& line, const std::string& unit) {
        // The seconds are renewed on each call, while the percentage moves slowly and waits for a
        // refresh frame. With 7200 seconds left of 14400 the share is 50; with 7199 left it is
        // 49.99, which floor shows as 49.
        pb::setTimerText(bar, line + core::formatTime(static_cast<double>(left)));
        if (!refreshes()) return;
        const double share = 100.0 * static_cast<double>(left) / static_cast<double>(span);
        show(share, std::to_string(static_cast<long long>(std::floor(share))) + unit);
    }
};

struct Screen : ui::ScreenState, std::enable_shared_from_this<Screen> {
    // Despite their names these hold the time at which an action is next due. A value ahead of the
    // clock means a countdown is running; one at or behind it means the action is due.
    long long lastclean = 0, lastfed = 0, lastcollected = 0;
    // nextGain is the clock time after which the next energy point is given, as long as energyOn
    // is set.
    long long energy = 0, nextGain = 0;
    bool energyOn = false;
    bool cleanOn = false, feedOn = true, showOn = false;
    bool closing = false;
    Meter clean, feed, show;
    std::shared_ptr<platform::Image> tick, padlock, arrow;
    platform::ListenerId step = 0;

    void build() {
        root->name = kScene;
        // Called before the row is fetched, so that the energy below is read after any catching
        // up.
        nextGain = carekit::catchUpEnergy();
        const auto* row = carekit::currentRow();
        const long long now = platform::clock::now();
        auto field = [row](const char* name, long long fallback) {
            return row && platform::db::has(*row, name) ? asInt(*row, name) : fallback;
        };
        // Without a row or a column the time falls back to now, so cleaning and feeding count as
        // due.
        lastclean = field("lastclean", now);
        lastfed = field("lastfed", now);
        lastcollected = field("lastcollected", now);
        energy = field("energy", carekit::kMaxEnergy);
        const long long size = field("size", 4);
        // A stored length of zero or less is replaced just like a missing one, which keeps the
        // span fit to divide by.
        clean.span = field("cleanlength", 0) > 0 ? field("cleanlength", 0) : kDefaultSpan;
        feed.span = field("feedlength", 0) > 0 ? field("feedlength", 0) : kDefaultSpan;
        show.span = kShowSpan;
        energyOn = energy < carekit::kMaxEnergy;

        // shared_from_this needs a shared_ptr that already owns the screen, so build cannot be
        // called from a constructor. The callbacks take the weak form so that a button or listener
        // does not keep the screen alive.
        std::weak_ptr<Screen> weak = shared_from_this();
        carekit::buildViewFrame(root.get(), [weak] {
            if (auto self = weak.lock()) self->leave("zoocage");
        });
        // The picture grows with the animal: size 1 is drawn at 0.25 and size 4 at full scale.
        carekit::showPicture(root, core::currentZooName + "-store.png", 200, 50, static_cast<double>(size) * 0.25);
        const std::string nickname = row ? platform::db::asText(*row, "nickname") : std::string();
        // The name keeps clear of the inventory button's label at its left.
        auto name = core::fittedText(root.get(), nickname, 200, 90, platform::kSystemFontBold, 20,
                                     2 * (200 - (115 + kInventoryLabelRoom / 2) - kNameGap), 12);
        name->setTextColor(255, 255, 255);
        name->name = "nickname";
        carekit::whiteText(root.get(), tr("dialogage") + " " + ageOf(size), 380, 70, 16)->name = "age";
        carekit::whiteText(root.get(), tr("dialoggender") + " " + tr(field("gender", 0) == 1 ? "gendermale" : "genderfemale"), 380,
                           95, 16)
            ->name = "gender";
        carekit::whiteText(root.get(), tr("dialoghappiness") + " +5", 380, 120, 16)->name = "happiness";

        buildActions(now);
        // A smaller label, clear of the name beside it.
        carekit::labelledButton(
            root.get(), "zooinventory.png", tr("sendtoinventory"), 115, 60, false,
            [weak] {
                if (auto self = weak.lock()) self->sendToInventory();
            },
            12);
        // The label is looked up by its translated text, used here as the object's name. If no
        // text object is found under it, the shrinking is skipped.
        if (auto label = std::dynamic_pointer_cast<platform::Text>(root->findByName(tr("sendtoinventory")))) {
            // Tries 11, 10 and 9 in turn and stops at the first that fits; a label still too wide
            // at 9 stays at 9.
            for (double s = 11; label->contentWidth() > kInventoryLabelRoom && s >= 9; --s) label->setSize(s);
        }
        tutorialStep();
        step = platform::addFrameListener(
            [weak](const platform::FrameEvent&) {
                if (auto self = weak.lock()) self->showTimer();
            },
            root);
    }

    pb::ProgressBarPtr newBar(double x) {
        pb::ProgressBarOptions o;
        o.timerOn = true;
        o.fillColor = {0, 255, 0, 255};
        o.bgColor = {255, 0, 0, 255};
        auto bar = pb::create(o);
        root->insert(bar);
        bar->x = x;
        bar->y = kActionsY + 70;
        return bar;
    }

    void buildActions(long long now) {
        std::weak_ptr<Screen> weak = shared_from_this();
        // cleanOn is tested on the press, not when the button is built, because showTimer can
        // switch it on while the screen is open.
        carekit::labelledButton(root.get(), "button-clean.png", tr("clean"), kCleanX, kActionsY, true, [weak] {
            if (auto self = weak.lock(); self && self->cleanOn) self->leave(cleanScene());
        });
        tick = platform::newImage(root.get(), "checkmark.png");
        tick->name = "checkmark";
        tick->x = kCleanX;
        tick->y = kActionsY;
        clean.bar = newBar(kCleanX);
        clean.bar->name = "cleanbar";
        cleanOn = lastclean <= now;
        tick->isVisible = !cleanOn;
        if (cleanOn) clean.show(0, core::getTranslationText("percentdirty", 100));

        // No food is given here: the press leads to the zoo screen, even while the feed bar is
        // still counting down.
        carekit::labelledButton(root.get(), "button-food.png", tr("dialogfeed"), kFeedX, kActionsY, true, [weak] {
            if (auto self = weak.lock(); self && self->feedOn) self->leave("zoocage");
        });
        feed.bar = newBar(kFeedX);
        feed.bar->name = "feedbar";
        if (lastfed <= now) feed.show(0, core::getTranslationText("percenthungry", 100));

        carekit::labelledButton(root.get(), "button-train.png", tr("zooshow"), kShowX, kActionsY, true, [weak] {
            if (auto self = weak.lock(); self && self->showOn) self->zooShow();
        });
        padlock = platform::newImage(root.get(), "gold-lock.png");
        padlock->name = "gold-lock";
        padlock->xScale = padlock->yScale = 0.75;
        padlock->x = kShowX;
        padlock->y = kActionsY;
        show.bar = newBar(kShowX);
        show.bar->name = "showbar";
        // This first state lasts until showTimer runs, which unlocks the show as soon as
        // lastcollected is no longer ahead of the clock.
        showOn = now - lastcollected >= kShowLongAgo;
        padlock->isVisible = !showOn;
    }

    static const char* cleanScene() { return "cleananimal"; }

    void tutorialStep() {
        if (core::tutorialOn != 1 || core::tutorialAnimalView != 0) return;
        for (const auto& s : kTutorialSteps) {
            if (s.mode != core::tutorialMode) continue;
            core::setTutorialMode(s.next);
            // The last step marks this screen's part as finished, and the test at the top then
            // turns later visits away.
            if (s.next == 6) core::setTutorialAnimalView(1);
            carekit::hintBox(root.get(), core::getTranslationText(s.key), true);
            if (s.arrowX >= 0) {
                arrow = platform::newImage(root.get(), "downarrow.png");
                arrow->name = "tutorialArrow";
                arrow->x = s.arrowX;
                arrow->y = 100;
                bob(arrow, 150);
            }
            // One step per visit: a row's next is the mode of the following row, so going on with
            // the loop could match again.
            return;
        }
    }

    // The arrow slides to `y` in a second and back, for as long as it is shown.
    static void bob(const std::shared_ptr<platform::Image>& image, double y) {
        std::weak_ptr<platform::Image> weak = image;
        platform::TweenParams p;
        p.time = 1000;
        p.y = y;
        p.onComplete = [weak, y](const platform::ObjectPtr&) {
            // Each finished slide starts the opposite one, and the chain ends when the arrow is
            // removed or destroyed.
            if (auto a = weak.lock(); a && !a->isRemoved()) bob(a, y == 150 ? 100 : 150);
        };
        platform::transitionTo(image, p);
    }

    // The per-frame step: the three countdowns and the energy gain.
    void showTimer() {
        const long long now = platform::clock::now();
        // Above zero the bar counts down, at zero it switches to due, and below zero it is left as
        // it stands.
        const long long cleanLeft = lastclean - now;
        if (cleanLeft > 0) {
            clean.countDown(cleanLeft, tr("cleanin"), tr("unitclean"));
        } else if (cleanLeft == 0) {
            pb::setTimerText(clean.bar, "");
            tick->isVisible = false;
            cleanOn = true;
            clean.show(0, core::getTranslationText("dialogpercentclean", 0));
        }

        const long long feedLeft = lastfed - now;
        if (feedLeft > 0) {
            feed.countDown(feedLeft, tr("feedin"), tr("unitfull"));
        } else if (feedLeft == 0) {
            pb::setTimerText(feed.bar, "");
            feed.show(0, core::getTranslationText("dialogpercentful", 0));
        }

        // At most one point is given per frame, and the next wait starts from now, not from the
        // time just passed. Reaching the maximum switches the gain off.
        if (energyOn && now > nextGain) {
            energy = std::min(energy + 1, carekit::kMaxEnergy);
            core::setAnimalEnergyValue("energy", energy);
            core::playSound(core::coinSound);
            nextGain = now + core::secondsToEnergyBonus;
            if (energy >= carekit::kMaxEnergy) energyOn = false;
        }

        const long long showLeft = lastcollected - now;
        if (showLeft > 0) {
            show.countDown(showLeft, tr("zooshowin"), tr("unittired"));
        } else {
            padlock->isVisible = false;
            // Set again on each frame once the wait is over, so closing the show takes a new
            // lastcollected as well as clearing this flag.
            showOn = true;
            if (showLeft == 0) {
                pb::setTimerText(show.bar, tr("careready"));
                pb::setPercentage(show.bar, 0);
            } else if (show.refreshes()) {
                show.show(0, core::getTranslationText("careenergy", 100));
                pb::setTimerText(show.bar, tr("careready"));
            }
        }
    }

    void zooShow() {
        padlock->isVisible = true;
        showOn = false;
        // A show started at 1000 is due again at 1300; at 1150 the countdown has 150 seconds left
        // and the bar stands at 50. The time is stored before the scene changes, because the next
        // screen reads its own copy.
        lastcollected = platform::clock::now() + kShowSpan;
        core::updateZooItemLastCollected(core::currentZooID, lastcollected);
        // Outside the tutorial the zoo screen puts the show on, from the animal's dialog.
        leave(core::tutorialOn == 1 ? "zooshow1" : "zoocage");
    }

    void sendToInventory() {
        // Tested here as well as in leave, so that the item's status is not written after another
        // way out was taken.
        if (closing) return;
        core::updateZooItemStatus(core::currentZooID, -1);
        leave("zoocage");
    }

    void leave(const std::string& scene) {
        if (closing) return;
        // Set before the scene change, so that a further call made during it returns at once.
        closing = true;
        if (step) platform::removeFrameListener(step);
        step = 0;
        platform::scenes::changeScene(scene);
    }
};

}  // namespace

// A longer span moves its percentage more slowly and is redrawn less often: 14400 gives 145 frames
// and 300 gives 4. The added 1 keeps the result above zero, as the remainder in Meter needs; a
// negative span gives 1.
int refreshEvery(long long span) { return static_cast<int>(std::max<long long>(span, 0) / 100 + 1); }

std::string ageOf(long long size) { return content::animalcare::ageWord(static_cast<int>(size)); }

void registerScene() {
    // A new Screen is made for each scene, and the wrapper has to hold it by shared_ptr for build
    // to work.
    platform::scenes::registerScene(kScene, [] { return std::make_unique<carekit::SharedStateScene<Screen>>(); });
}

}  // namespace habitats::animalview
