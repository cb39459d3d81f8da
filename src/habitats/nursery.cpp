/*
 * Runs the nursery overlay: babies wander over a background, and a tap on one opens a dialog for
 * cleaning, feeding, renaming and sending it to the zoo. A short loader leads to the first reload,
 * which builds the scene from the item rows; being covered clears it again. A tap puts the item's
 * name, id and row into the shared core state, and the dialog's actions work on that state, so it
 * must be set before the dialog opens. One frame listener drives both the wandering and the
 * dialog's bars, while late callbacks test a stop flag before they touch the figures.
 */
#include "habitats/nursery.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/animalcare.h"
#include "content/cataloguelookups.h"
#include "content/zooanimal.h"
#include "core/button.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "habitats/breeding.h"
#include "habitats/nurseryparts.h"
#include "habitats/scrubgame.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/textfield.h"
#include "quests/questengine.h"
#include "shops/foodstoreview.h"
#include "shops/storelist.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "ui/overlay.h"
#include "ui/overlaynames.h"
#include "ui/progressbar.h"
#include "ui/purchasehost.h"

namespace habitats::nursery {

namespace {

using platform::db::asInt;
using platform::db::asText;
using ui::progressbar::ProgressBarPtr;

constexpr int kWalkTick = 50;
// Four hours in seconds, used when a row carries no positive clean or feed length.
constexpr long long kDefaultSpan = 14400;
constexpr double kActionColumn = 140;  // the baby dialog's actions stand 140 apart
constexpr double kLabelGap = 3;
constexpr double kLeastLabelSize = 9;
constexpr double kNicknameSize = 20, kNicknameX = 80, kNicknameY = 130;

// One item standing in the nursery. Touch handlers and delayed callbacks refer to it by its index
// in figures_, so entries are appended or all cleared together; taking out a single one would
// shift the others.
struct Figure {
    content::zooanimal::ZooAnimalPtr object;
    long long dbid = 0;
    std::string zooname;
    // True during a walk or a meal of three seconds, so that the wandering does not start a second
    // move over the first.
    bool moving = false;
};

// A progress bar with its frame counter. A counter of 0 makes the next updateBars pass redraw the
// fill and the label.
struct Bar {
    ProgressBarPtr bar;
    int counter = 0;
};

// Vibrates as the touch begins and acts as it ends. Returning true in each phase claims the touch,
// so that it does not go on to what lies beneath.
platform::TouchListener onTap(std::function<void()> act) {
    return [act = std::move(act)](platform::TouchEvent& e) {
        if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
        if (e.phase == platform::TouchPhase::Ended) act();
        return true;
    };
}

std::shared_ptr<platform::Text> label(platform::Group* parent, const std::string& s, double x, double y, double size,
                                      bool bold = true) {
    auto t = platform::newText(parent, s, 0, 0, bold ? platform::kSystemFontBold : platform::kSystemFont, size);
    t->setTextColor(0, 0, 0);
    t->x = x;
    t->y = y;
    return t;
}

// Gives a copy of the current item's row. The test is needed because front() on an empty list is
// undefined; an empty row comes back instead.
core::DataRow currentRow() { return core::animalInfo.empty() ? core::DataRow{} : core::animalInfo.front(); }

// The overlay outlives the scene inside it, which clearNursery tears down and reload builds anew.
// Callbacks hold the overlay weakly, so a pending tween or an open dialog neither keeps it alive
// nor reaches it after it is gone.
class Nursery : public ui::Overlay {
public:
    Nursery() : Overlay(kModule) {}

protected:
    // Frames 1 to 5 count; the loading dialog on the 6th, the nursery on the 7th, and on the 8th the dialog goes.
    void build() override {
        // The count lives on the heap because build returns before the first of these frames
        // arrives.
        auto frames = std::make_shared<int>(0);
        auto weak = weakSelf();
        loader_ = onFrame([weak, frames](const platform::FrameEvent&) {
            auto self = weak.lock();
            if (!self || !self->isOpen()) return;
            ++*frames;
            if (*frames == 6) ui::activityindicator::create();
            if (*frames == 7) self->reload();
            if (*frames == 8) {
                ui::activityindicator::close();
                // The loader removes itself and zeroes its id, so that dismantle does not remove
                // it a second time.
                platform::removeFrameListener(self->loader_);
                self->loader_ = 0;
            }
        });
    }
    // While covered, the nursery has no scene and no running frame work. Uncovering reads the rows
    // afresh, so changes made in the meantime show up.
    void covered() override { clearNursery(); }
    void uncovered() override {
        if (isOpen()) reload();
    }
    void dismantle() override {
        clearNursery();
        if (loader_) platform::removeFrameListener(loader_);
        loader_ = 0;
    }

private:
    std::weak_ptr<Nursery> weakSelf() { return std::static_pointer_cast<Nursery>(shared_from_this()); }

    // ---- Loading and clearing -----------------------------------------------------------

    void reload() {
        clearNursery();
        // clearNursery raises this flag, so it has to be lowered after that call and before the
        // new scene starts.
        stopped_ = false;
        // Rows of the habitat category are deleted first. The rows are then fetched a second time,
        // so that the deleted ones do not become figures.
        for (const auto& row : core::GetZooItems(2))
            if (asText(row, "itemcategory") == core::habitatCategory) core::removeZooItem(asInt(row, "id"));
        buildNursery(core::GetZooItems(2));
    }

    void buildNursery(const core::DataRows& rows) {
        auto* root = this->root().get();
        background_ = platform::newImage(root, "zoobg3.png");
        background_->name = "nurserybg";
        background_->xScale = background_->yScale = 1.25;
        background_->x = platform::kScreenWidth / 2;
        background_->y = platform::kScreenHeight / 2;
        // The figures get a layer of their own, made after the background and before the buttons.
        // Sorting them by depth therefore cannot bring one in front of the controls.
        layer_ = platform::Group::create(root);
        layer_->name = "babylayer";
        auto weak = weakSelf();
        mating_ = platform::newImage(root, "button-mating.png");
        mating_->name = "button-mating.png";
        mating_->xScale = mating_->yScale = 0.75;
        mating_->x = 440;
        mating_->y = 300;
        mating_->addTouchListener(onTap([weak] {
            if (auto self = weak.lock()) self->matingButton();
        }));
        close_ = ui::frame::closeImage(root, ui::frame::corner("nurseryclose"));
        close_->isVisible = !core::moveOn;
        close_->addTouchListener(onTap([weak] {
            if (auto self = weak.lock()) self->leave();
        }));

        for (const auto& row : rows) addFigure(row);
        if (!core::moveOn) {
            // Figures lower on the screen must be drawn later. The children are copied because
            // toFront reorders the layer's own list while the loop runs, and the stable sort keeps
            // figures of equal y in their order. Figures at y 290, 230 and 260 are brought forward
            // as 230, 260, 290, which leaves the one at 290 in front.
            std::vector<platform::ObjectPtr> kids(layer_->children());
            std::stable_sort(kids.begin(), kids.end(), [](const auto& a, const auto& b) { return a->y < b->y; });
            for (auto& k : kids) k->toFront();
        }
        if (rows.empty() && core::playerPoints < 100) showIntro();
        ui::gamebar::close();
        ui::gamebar::create(this->root());
        walkFrame_ = 0;
        work_ = onFrame([weak](const platform::FrameEvent&) {
            if (auto self = weak.lock()) self->perFrame();
        });
    }

    void addFigure(const core::DataRow& row) {
        const std::string name = asText(row, "zooname");
        content::zooanimal::Options o;
        o.animalname = name;
        o.animalmaskimage = asText(row, "mask");
        o.animalmaskcolor = asText(row, "maskcolor");
        o.animalmaskrgb = asText(row, "maskrgb");
        o.frametype = content::getItemFrameType(content::getItemType(name), asInt(row, "zooid"));
        Figure f;
        f.object = content::zooanimal::create(o);
        f.object->name = "baby" + std::to_string(asInt(row, "id"));
        f.object->xScale = f.object->yScale = 0.5;
        // Species that move ignore their stored position and start somewhere between x 0 and 400
        // and y 225 and 300. The others stand where their row puts them.
        if (content::shouldItemMove(name)) {
            f.object->x = static_cast<double>(platform::rnd::integer(0, 400));
            f.object->y = 225 + static_cast<double>(platform::rnd::integer(0, 75));
        } else {
            f.object->x = static_cast<double>(asInt(row, "x"));
            f.object->y = static_cast<double>(asInt(row, "y"));
        }
        f.dbid = asInt(row, "id");
        f.zooname = name;
        // Taken before the push_back, this is the slot the figure is about to get. The touch
        // handler keeps the number rather than a pointer, since a growing vector moves its
        // elements.
        const std::size_t index = figures_.size();
        auto weak = weakSelf();
        f.object->addTouchListener(onTap([weak, index] {
            if (auto self = weak.lock()) self->tapFigure(index);
        }));
        layer_->insert(f.object);
        figures_.push_back(std::move(f));
    }

    // Takes the scene down and may be called when nothing is built, as each part is tested first.
    // Raising stopped_ makes late callbacks return without touching the emptied list. The loader
    // is left alone, because its own seventh frame comes through here by way of reload.
    void clearNursery() {
        if (work_) platform::removeFrameListener(work_);
        work_ = 0;
        stopped_ = true;
        for (auto& f : figures_)
            if (f.object) f.object->removeSelf();
        figures_.clear();
        for (auto* o : {&background_, &mating_, &close_, &arrow_}) {
            if (*o) (*o)->removeSelf();
            o->reset();
        }
        if (layer_) layer_->removeSelf();
        layer_.reset();
        ui::gamebar::close();
    }

    void showIntro() {
        auto weak = weakSelf();
        nurseryparts::notice(*layer_, "nurseryintro", core::getTranslationText("nurseryintro"), "yay.png", [weak] {
            auto self = weak.lock();
            // The notice is answered some time later, when the scene may already have been
            // cleared, so the layer and the flag are tested before the arrow is made.
            if (!self || self->stopped_ || !self->layer_) return;
            self->arrow_ = platform::newImage(self->root().get(), "downarrow.png");
            self->arrow_->name = "nurseryarrow";
            self->arrow_->x = 430;
            self->arrow_->y = 200;
            self->bobArrow(250);
        });
    }

    // Each tween starts the next one from its completion, so the arrow swings between y 200 and
    // 250, one second each way. The chain ends by itself once the arrow is gone or the scene is
    // stopped.
    void bobArrow(double y) {
        if (!arrow_ || stopped_) return;
        platform::TweenParams t;
        t.time = 1000;
        t.y = y;
        auto weak = weakSelf();
        t.onComplete = [weak, y](const platform::ObjectPtr&) {
            if (auto self = weak.lock(); self && !self->stopped_) self->bobArrow(y == 250 ? 200 : 250);
        };
        platform::transitionTo(arrow_, t);
    }

    void hideArrow() {
        if (arrow_) arrow_->isVisible = false;
    }

    // ---- Every frame --------------------------------------------------------------------

    void perFrame() {
        // With no figures there is nobody to move, and the draw below would have an empty range.
        if (figures_.empty()) return;
        if (animalDialogOn_) updateBars();
        if (++walkFrame_ % kWalkTick != 0) return;
        const long long n = static_cast<long long>(figures_.size());
        // The draw reaches to twice the number of figures, so about half of the tries move nobody.
        // With three figures k runs from 1 to 6: 1 to 3 pick a figure, 4 to 6 end the try.
        const long long k = platform::rnd::integer(1, 2 * n);
        if (k > n) return;
        Figure& f = figures_[static_cast<std::size_t>(k - 1)];
        if (!content::shouldItemMove(f.zooname) || f.moving) return;
        f.moving = true;
        const std::size_t index = static_cast<std::size_t>(k - 1);
        auto weak = weakSelf();
        // Ends both kinds of move. It runs three seconds later, so the flag and the index are
        // tested against the list as it is by then.
        auto done = [weak, index] {
            auto self = weak.lock();
            if (!self || self->stopped_ || index >= self->figures_.size()) return;
            self->figures_[index].object->playClip("default");
            self->figures_[index].moving = false;
        };
        if (platform::rnd::integer(1, 2) == 1) {
            const double x = static_cast<double>(platform::rnd::integer(0, 400));
            const double y = static_cast<double>(platform::rnd::integer(200, 310));
            f.object->playClip("walk");
            // A negative xScale mirrors the figure for a walk to the left. The 0.5 has to match
            // the scale set in addFigure, or the figure would change size as it sets off.
            f.object->xScale = x < f.object->x ? -0.5 : 0.5;
            platform::TweenParams t;
            t.time = 3000;
            t.x = x;
            t.y = y;
            t.onComplete = [done](const platform::ObjectPtr&) { done(); };
            platform::transitionTo(f.object, t);
        } else {
            f.object->playClip("eat");
            after(3000, done);
        }
    }

    // ---- Mating button and figures --------------------------------------------------------

    void matingButton() {
        // The order of the tests matters: a full nursery refuses even when breeding could open.
        // The limit counts every figure, including items that are not animals.
        if (!layer_ || animalDialogOn_) return;
        if (static_cast<int>(figures_.size()) >= kBabyLimit) {
            hideArrow();
            nurseryparts::notice(*layer_, "nurserylimit", core::getTranslationText("nurserylimit"), "button-ok.png");
        } else if (core::breedStatus == 1) {
            ui::overlays::open(breeding::kModule, asHost());
        } else {
            hideArrow();
            nurseryparts::notice(*layer_, "nurseryneedanimals", core::getTranslationText("nurseryneedanimals"),
                                 "yay.png");
        }
    }

    void tapFigure(std::size_t index) {
        if (index >= figures_.size() || animalDialogOn_) return;
        const Figure& f = figures_[index];
        // From here on core holds the tapped item, and the dialog, the scrub and the rename read
        // it there rather than from the figure. If the row can no longer be found, animalInfo
        // stays empty and the tap ends before anything opens.
        core::setZooItemName(f.zooname);
        core::setZooItemID(f.dbid);
        core::setAnimalInfo(core::GetZooItemByDBID(f.dbid));
        if (core::animalInfo.empty()) return;
        // Anything but an animal is shown on its own screen, which replaces the zoo's.
        if (content::getItemType(f.zooname) != core::animalCategory) {
            if (!platform::scenes::isRegistered("itemview")) return;
            // The item screen leads back to the zoo scene and not to here, so the nursery is
            // cleared and the cage set before the change.
            clearNursery();
            core::setZooCage(1);
            platform::scenes::changeScene("itemview");
            return;
        }
        selected_ = index;
        openBabyDialog();
    }

    // ---- The baby dialog ------------------------------------------------------------------

    void openBabyDialog() {
        const auto row = currentRow();
        const long long now = platform::clock::now();
        // These spans only scale the bars; the due times come from the row. A missing, zero or
        // negative length falls back to the default, which also keeps updateBars from dividing by
        // zero.
        cleanSpan_ = asInt(row, "cleanlength", 0) > 0 ? asInt(row, "cleanlength") : kDefaultSpan;
        feedSpan_ = asInt(row, "feedlength", 0) > 0 ? asInt(row, "feedlength") : kDefaultSpan;
        releaseSpan_ = content::getNurseryTime(asText(row, "zooname"));
        if (close_) close_->isVisible = false;
        // closeBabyDialog only hides the dialog, so the previous one is removed here.
        if (dialog_) dialog_->removeSelf();
        dialog_ = platform::Group::create(root().get());
        dialog_->name = "babydialog";
        dialog_->x = 25;
        dialog_->y = 10;
        auto* d = dialog_.get();
        auto bg = nurseryparts::dialogBackground(d, 1.15);
        const double w = bg->width() * bg->xScale;
        auto weak = weakSelf();
        dialogClose_ = ui::frame::closeImage(d, ui::frame::at("babydialogclose", w - 15, 15));
        dialogClose_->addTouchListener(onTap([weak] {
            if (auto self = weak.lock()) self->closeBabyDialog();
        }));

        content::zooanimal::Options o;
        o.animalname = asText(row, "zooname");
        o.animalmaskcolor = asText(row, "maskcolor");
        o.animalmaskrgb = asText(row, "maskrgb");
        auto figure = content::zooanimal::create(o);
        figure->xScale = figure->yScale = 0.5;
        figure->x = 80;
        figure->y = 80;
        d->insert(figure);
        auto rename = core::newButton(core::getTranslationText("name"), [weak](platform::TouchEvent&) {
            if (auto self = weak.lock()) self->openRename();
            return true;
        }, {}, 1);
        rename->name = "babyname";
        rename->x = 180;
        rename->y = 130;
        d->insert(rename);
        // The name keeps within the board and clear of the Name button.
        nicknameRoom_ = 2 * (std::min(kNicknameX - nurseryparts::boardLeft(*bg),
                                      rename->x - rename->width() / 2 - kNicknameX) -
                             kLabelGap);
        // The name is centred, so its room is twice the distance to the nearer neighbour, less the
        // gap. With the board's edge 70 to the left and the button's edge 50 to the right, that
        // gives 2 * (50 - 3) = 94. The room has to be known before the name is drawn.
        showNickname(asText(row, "nickname"));

        const long long size = asInt(row, "size", 2);
        const std::string age = content::animalcare::ageWord(static_cast<int>(size));
        label(d, core::getTranslationText("dialogage") + " " + age, 300, 50, 16)->name = "babyage";
        label(d, core::getTranslationText("dialoggender") + " " +
                     core::getTranslationText(asInt(row, "gender") == 1 ? "gendermale" : "genderfemale"),
              300, 75, 16)
            ->name = "babygender";
        label(d, core::getTranslationText("dialoghappiness") + " +5", 300, 100, 16);

        // The columns are built from parallel arrays, so an action, its bar and its check share
        // one index and must stay in the same order. Sending to the zoo has no check mark, hence
        // the null entry that the loop tests for.
        struct Action {
            const char* image;
            const char* key;
            double x;
            void (Nursery::*act)();
        } actions[] = {{"button-clean.png", "clean", 75, &Nursery::clean},
                       {"button-food.png", "dialogfeed", 215, &Nursery::feed},
                       {"button-rotate.png", "sendtozoo", 355, &Nursery::sendToZoo}};
        Bar* bars[] = {&cleanBar_, &feedBar_, &releaseBar_};
        std::shared_ptr<platform::Image>* checks[] = {&cleanCheck_, &feedCheck_, nullptr};
        for (int i = 0; i < 3; ++i) {
            auto b = platform::newImage(d, actions[i].image);
            b->name = actions[i].image;
            b->x = actions[i].x;
            b->y = 190;
            auto act = actions[i].act;
            b->addTouchListener(onTap([weak, act] {
                if (auto self = weak.lock(); self && self->animalDialogOn_) (self.get()->*act)();
            }));
            // Each label keeps to its column, 140 wide, and within the board.
            core::fittedText(d, core::getTranslationText(actions[i].key), actions[i].x, 225, platform::kSystemFontBold, 14,
                             nurseryparts::columnRoom(*bg, actions[i].x, kActionColumn, kLabelGap), kLeastLabelSize)
                ->setTextColor(0, 0, 0);
            ui::progressbar::ProgressBarOptions po;
            po.timerOn = true;
            po.timerTextColor = {0, 0, 0, 255};
            auto bar = ui::progressbar::create(po);
            bar->name = std::string("babybar") + std::to_string(i);
            bar->x = actions[i].x;
            bar->y = 250;
            d->insert(bar);
            bars[i]->bar = bar;
            bars[i]->counter = 0;
            if (checks[i]) {
                auto c = platform::newImage(d, "checkmark.png");
                c->name = std::string(actions[i].key) + "check";
                c->x = actions[i].x + 25;
                c->y = 170;
                *checks[i] = c;
            }
        }
        // The row's lastclean, lastfed and lastcollected are compared as the moments when the next
        // care falls due, not when the last one took place. A lastclean 600 seconds ahead of now
        // shows the check and refuses the scrub; one at or before now allows it.
        cleanAllowed_ = asInt(row, "lastclean") <= now;
        cleanCheck_->isVisible = !cleanAllowed_;
        if (cleanAllowed_) {
            ui::progressbar::setText(cleanBar_.bar, core::getTranslationText("percentdirty", 100));
            ui::progressbar::setPercentage(cleanBar_.bar, 0);
        }
        feedAllowed_ = asInt(row, "lastfed") <= now;
        feedCheck_->isVisible = !feedAllowed_;
        // A bar that is already due gets its empty state here, because updateBars redraws it only
        // while time is left or at the due moment itself.
        if (feedAllowed_) {
            ui::progressbar::setText(feedBar_.bar, core::getTranslationText("percenthungry", 100));
            ui::progressbar::setPercentage(feedBar_.bar, 0);
        }
        releaseDue_ = asInt(row, "lastcollected") <= now;
        // Raised last, because it lets perFrame update the bars, and the bars and checks must all
        // exist by then.
        animalDialogOn_ = true;
    }

    // A long name is set smaller, then wrapped, beside the Name button.
    void showNickname(const std::string& name) {
        if (!dialog_) return;
        if (nickname_) nickname_->removeSelf();
        nickname_ = core::fittedText(dialog_.get(), name, kNicknameX, kNicknameY, platform::kSystemFontBold,
                                     kNicknameSize, nicknameRoom_, kLeastLabelSize);
        nickname_->setTextColor(0, 0, 0);
        nickname_->name = "babynickname";
    }

    // The dialog is hidden rather than destroyed. Lowering the flag stops the bar updates and lets
    // the figures and the mating button take taps again.
    void closeBabyDialog() {
        core::setZooItemID(-1);
        animalDialogOn_ = false;
        if (dialog_) dialog_->isVisible = false;
        if (close_) close_->isVisible = true;
        // In the close-the-dialog step the tutorial goes on to the quests step.
        if (core::tutorialMode == 7) tutorialStep()(8);
    }

    // A bar's fill and label change on its refresh frames, about a hundred times over its span.
    static bool refreshFrame(Bar& b, long long span) {
        // The counter runs from 0 to span / 100 and then starts over, so a span of 14400 gives one
        // refresh in 145 calls. A span below 100 refreshes on each call.
        const bool now = b.counter == 0;
        if (++b.counter > span / 100) b.counter = 0;
        return now;
    }

    // Shows the time left for each care on every frame, but the fill and percentage mostly on
    // refresh frames. refreshFrame is called ahead of the branches, so the counters advance
    // whether or not time is left.
    void updateBars() {
        const auto row = currentRow();
        const long long now = platform::clock::now();
        {
            const long long left = asInt(row, "lastclean") - now;
            const bool refresh = refreshFrame(cleanBar_, cleanSpan_);
            if (left > 0) {
                ui::progressbar::setTimerText(cleanBar_.bar,
                                              core::getTranslationText("cleanintime", core::formatTime(left)));
                if (refresh) {
                    // The share falls as time runs out: 7200 seconds left of 14400 give 50.
                    // Multiplying by 100.0 first keeps the division out of whole numbers. More
                    // time left than the span would give over 100, which the label caps.
                    const double pct = 100.0 * left / cleanSpan_;
                    ui::progressbar::setPercentage(cleanBar_.bar, pct);
                    ui::progressbar::setText(cleanBar_.bar, core::getTranslationText(
                                                                "dialogpercentclean", std::min(100LL, static_cast<long long>(std::floor(pct)))));
                }
            } else if (left == 0) {
                ui::progressbar::setTimerText(cleanBar_.bar, "");
                cleanCheck_->isVisible = false;
                cleanAllowed_ = true;
                ui::progressbar::setPercentage(cleanBar_.bar, 0);
                ui::progressbar::setText(cleanBar_.bar, core::getTranslationText("dialogpercentclean", 0));
            }
        }
        {
            const long long left = asInt(row, "lastfed") - now;
            const bool refresh = refreshFrame(feedBar_, feedSpan_);
            if (left > 0) {
                ui::progressbar::setTimerText(feedBar_.bar,
                                              core::getTranslationText("feedintime", core::formatTime(left)));
                if (refresh) {
                    const double pct = 100.0 * left / feedSpan_;
                    ui::progressbar::setPercentage(feedBar_.bar, pct);
                    ui::progressbar::setText(feedBar_.bar, core::getTranslationText(
                                                               "dialogpercentful", std::min(100LL, static_cast<long long>(std::floor(pct)))));
                }
            } else {
                feedCheck_->isVisible = false;
                feedAllowed_ = true;
                if (left == 0) {
                    ui::progressbar::setTimerText(feedBar_.bar, "");
                    ui::progressbar::setPercentage(feedBar_.bar, 0);
                    ui::progressbar::setText(feedBar_.bar, core::getTranslationText("dialogpercentful", 0));
                }
            }
        }
        {
            const long long left = asInt(row, "lastcollected") - now;
            const bool refresh = refreshFrame(releaseBar_, releaseSpan_);
            if (left > 0) {
                ui::progressbar::setTimerText(releaseBar_.bar,
                                              core::getTranslationText("releaseintime", core::formatTime(left)));
                if (refresh) {
                    // This bar runs the other way from the two above and fills as the release
                    // draws near. It needs no cap here, since releasePercent keeps to 0 to 100.
                    const double pct = releasePercent(asText(row, "zooname"), left);
                    ui::progressbar::setPercentage(releaseBar_.bar, pct);
                    ui::progressbar::setText(releaseBar_.bar, core::getTranslationText(
                                                                  "dialogpercentready", static_cast<long long>(std::floor(pct))));
                }
            } else {
                releaseDue_ = true;
                ui::progressbar::setTimerText(releaseBar_.bar, core::getTranslationText("ready"));
                // The second condition fills the bar at the moment of readiness without waiting
                // for the next refresh frame.
                if (refresh || left == 0) {
                    ui::progressbar::setPercentage(releaseBar_.bar, 100);
                    ui::progressbar::setText(releaseBar_.bar, core::getTranslationText("percentready", 100));
                }
            }
        }
    }

    // ---- Clean: the scrub ---------------------------------------------------------------

    void clean() {
        // A panel still held means that a scrub is under way, so another tap starts none. The
        // callback drops the panel when the scrub ends, which makes a later one possible, then
        // resets the clean time and withdraws the permission.
        if (!cleanAllowed_ || cleanPanel_) return;
        auto weak = weakSelf();
        cleanPanel_ = scrubgame::start(root().get(), core::currentZooName, [weak] {
            auto self = weak.lock();
            if (!self) return;
            quests::processQuestLogic("clean*" + core::currentZooName);
            self->cleanPanel_.reset();
            core::resetAnimalCleanTimeValue();
            self->cleanCheck_->isVisible = true;
            self->cleanAllowed_ = false;
        }, "nurseryclean", "nurserydirt");
    }

    // ---- Feed: the food panel -------------------------------------------------------------

    void feed() {
        if (!feedAllowed_) return;
        feedCheck_->isVisible = true;
        // A panel left from an earlier feeding is removed first. The new one starts 320 below its
        // place and slides up in 200 ms.
        if (foodPanel_) foodPanel_->removeSelf();
        auto weak = weakSelf();
        foodPanel_ = shops::foodstoreview::newfoodstore([weak](const std::string& kind, bool done) {
            if (auto self = weak.lock()) self->feedEnded(kind, done);
        });
        root()->insert(foodPanel_);
        foodPanel_->y = 320;
        platform::TweenParams t;
        t.time = 200;
        t.y = 0;
        platform::transitionTo(foodPanel_, t);
    }

    void feedEnded(const std::string& kind, bool done) {
        // Anything but a completed feeding leaves the feed time alone and sets the check back to
        // what the permission says.
        if (kind != "feed" || !done) {
            if (feedCheck_) feedCheck_->isVisible = !feedAllowed_;
            return;
        }
        // With zeroed counters the three bars redraw on the next frame; otherwise, at the default
        // span, the old fill could stand for up to 144 more.
        cleanBar_.counter = feedBar_.counter = releaseBar_.counter = 0;
        animalDialogOn_ = true;
        core::resetAnimalFoodTimeValue(core::selectedFoodTimeValue);
        feedAllowed_ = false;
        if (feedCheck_) feedCheck_->isVisible = true;
        const auto row = currentRow();
        // The list can have been cleared while the panel was open, so the index is tested before
        // the figure takes its colours from the row.
        if (selected_ < figures_.size())
            figures_[selected_].object->setColor(asText(row, "maskcolor"), asText(row, "maskrgb"));
    }

    // ---- Rename -----------------------------------------------------------------------

    void openRename() {
        if (!dialog_ || renameBox_) return;
        dialogClose_->isVisible = false;
        // Made without a parent, because the dialog takes it in as its display object.
        auto content = platform::Group::create(nullptr);
        label(content.get(), asText(currentRow(), "nickname"), 200, 40, 18);
        label(content.get(), core::getTranslationText("newnamelabel"), 90, 90, 16);
        auto field = platform::newTextField(content.get(), 150, 72, 200, 36);
        field->name = "renamefield";
        auto o = ui::dialog::paperOptions(0, 0);
        o.displayObject = content;
        auto weak = weakSelf();
        // The button belongs to the dialog that also holds the field. A strong pointer here would
        // let the button's handler keep the field alive beyond its dialog.
        std::weak_ptr<platform::TextField> weakField = field;
        ui::dialog::DialogButtonSpec yes;
        yes.default_ = yes.over = "yay.png";
        yes.onRelease = [weak, weakField](platform::TouchEvent&) {
            auto self = weak.lock();
            if (!self) return true;
            auto f = weakField.lock();
            const std::string name = f ? f->text() : "";
            self->showNickname(name);
            // The stored name changes first and the row is read again after it, so that currentRow
            // gives the new nickname when the box is next opened.
            core::updateZooItemName(core::currentZooID, name);
            core::setAnimalInfo(core::GetZooItemByDBID(core::currentZooID));
            self->endRename();
            return true;
        };
        o.buttons.push_back(std::move(yes));
        renameBox_ = ui::dialog::create(std::move(o));
        renameBox_->name = "renamebox";
        root()->insert(renameBox_);
        auto x = ui::frame::closeImage(renameBox_.get(), ui::frame::at("renameclose", 410, 15));
        x->addTouchListener(onTap([weak] {
            if (auto self = weak.lock()) self->endRename();
        }));
    }

    // Both the confirming button and the cross end here. Dropping renameBox_ is what allows
    // openRename to open another box, and the dialog's own cross, hidden meanwhile, comes back.
    void endRename() {
        if (renameBox_) ui::dialog::close(renameBox_);
        renameBox_.reset();
        if (dialogClose_) dialogClose_->isVisible = true;
    }

    // ---- Send to the zoo ------------------------------------------------------------------

    void sendToZoo() {
        // A baby that is due goes at once and at no charge. Otherwise the price is worked out when
        // the question is put and stays the same however long the box is open.
        if (releaseDue_) {
            release(0);
            return;
        }
        const long long price = earlyReleasePrice(asInt(currentRow(), "lastcollected") - platform::clock::now());
        auto weak = weakSelf();
        ask("speedup", core::getTranslationText("speedupnursery", price), [weak, price] {
            auto self = weak.lock();
            if (!self) return;
            // The balance is tested when the answer is given, so bucks gained or spent while the
            // question stood are counted.
            if (core::playerBucks >= price) {
                self->release(price);
                return;
            }
            self->ask("needbucks", core::getTranslationText("needbucksnursery"),
                      [weak] {
                          if (auto s = weak.lock()) ui::overlays::open(ui::overlayname::kCoins, s->asHost());
                      });
        });
    }

    void ask(const std::string& name, const std::string& text, std::function<void()> onYes) {
        auto o = ui::dialog::paperOptions(0, 0);
        o.text = text;
        o.tutorialImage = true;
        ui::dialog::DialogButtonSpec yes, no;
        yes.default_ = yes.over = "button-yes.png";
        yes.onRelease = [onYes = std::move(onYes)](platform::TouchEvent& e) {
            // The button's parent is the box. It closes before onYes runs, because onYes may put a
            // second question, as the speed-up does when bucks are short.
            if (e.target && e.target->parent()) ui::dialog::close(e.target->parent());
            onYes();
            return true;
        };
        no.default_ = no.over = "button-no.png";
        no.onRelease = [](platform::TouchEvent& e) {
            if (e.target && e.target->parent()) ui::dialog::close(e.target->parent());
            return true;
        };
        o.buttons.push_back(std::move(yes));
        o.buttons.push_back(std::move(no));
        auto box = ui::dialog::create(std::move(o));
        box->name = name;
        root()->insert(box);
    }

    // The baby goes to the zoo; an early release is paid only once its habitat stands there.
    void release(long long price) {
        // Raised first, so that a walk or meal still running ends without touching the figures
        // during the handover.
        stopped_ = true;
        animalDialogOn_ = false;
        if (dialog_) dialog_->isVisible = false;
        if (selected_ < figures_.size()) figures_[selected_].object->isVisible = false;
        // Copied out because the callback below clears the current id at its end. It captures only
        // the id and the price, so it does not need the nursery to be still there.
        const long long id = core::currentZooID;
        handBackTo<ui::NurseryHost>([id, price](ui::NurseryHost& host) {
            host.addAnimalFromNursery(id);
            // Success is read back from the row after the host has acted: a cageid of 1 shows that
            // the baby was placed. In any other case no bucks are taken.
            const auto rows = core::GetZooItemByDBID(id);
            const bool placed = !rows.empty() && asInt(rows.front(), "cageid") == 1;
            if (placed && price > 0) core::addBucks(-price);
            core::setZooItemID(-1);
            core::setZooCage(1);
        });
    }

    void leave() {
        // Set before closing, so that whatever runs as the overlay closes already finds the cage
        // back at 1.
        core::setZooCage(1);
        close();
    }

    std::vector<Figure> figures_;
    // True from clearNursery until the next reload, and from release on. Callbacks that may run
    // late must test it before using the figures.
    bool stopped_ = false;
    int walkFrame_ = 0;
    platform::ListenerId loader_ = 0, work_ = 0;
    platform::GroupPtr layer_;
    platform::ObjectPtr background_, mating_, close_, arrow_;

    bool animalDialogOn_ = false, cleanAllowed_ = false, feedAllowed_ = false, releaseDue_ = false;
    // Index in figures_ of the baby whose dialog was opened last. It is not reset when the list is
    // cleared, so it has to be checked against the size before use.
    std::size_t selected_ = 0;
    long long cleanSpan_ = kDefaultSpan, feedSpan_ = kDefaultSpan, releaseSpan_ = 86400;
    platform::GroupPtr dialog_, cleanPanel_, foodPanel_;
    platform::ObjectPtr dialogClose_;
    std::shared_ptr<platform::Text> nickname_;
    double nicknameRoom_ = 0;
    std::shared_ptr<platform::Image> cleanCheck_, feedCheck_;
    Bar cleanBar_, feedBar_, releaseBar_;
    ui::dialog::DialogBoxPtr renameBox_;
};

}  // namespace

// A static inside the function exists from the first call on, whatever the order in which the
// program's globals are set up. The reset below uninstalls the step but keeps the object.
TutorialStep& tutorialStep() {
    static TutorialStep step{"nurseryTutorialStep"};
    return step;
}

const platform::ResetRegistration nurseryReset{platform::ResetOrder::Screens, "habitats.nursery",
                                               [] { tutorialStep().uninstall(); }};

// Charges one buck for each hour begun and at least one. With 3600 seconds left the price is 1,
// with 3601 it is 2, and zero or less still gives 1.
long long earlyReleasePrice(long long left) { return std::max(1LL, (left + 3599) / 3600); }

// The share of the nursery time that has passed: a span of 86400 with 21600 left gives 100 - 25 =
// 75. More time left than the span gives 0 and an overdue baby 100. A species with no nursery time
// counts as ready, which also avoids dividing by zero.
double releasePercent(const std::string& species, long long left) {
    const long long span = content::getNurseryTime(species);
    if (span <= 0) return 100;
    return std::clamp(100.0 - 100.0 * static_cast<double>(left) / static_cast<double>(span), 0.0, 100.0);
}

void registerOverlays() {
    // The nursery ignores the JSON it is opened with. Breeding is registered along with it because
    // matingButton opens that overlay by its module name.
    ui::overlays::registerOverlay(kModule, [](const platform::Json&) { return std::make_shared<Nursery>(); });
    breeding::registerOverlay();
}

}  // namespace habitats::nursery
