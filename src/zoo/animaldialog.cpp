/*
 * Shows one animal's dialog in the zoo: picture, texts, sale price, and clean, feed and show
 * controls with their bars. show() works from the first row of core::animalInfo and from
 * core::currentZooName and currentZooID, which must already describe the animal. The first show()
 * builds the widgets; later ones reuse them with a new picture and new texts. close() and sell()
 * hide the dialog but keep it, while tearDown() drops it. While barsOn is set, loopStep()
 * refreshes the bars from the row's due times. The lock flags kept by setStates() and
 * refreshBars() decide whether a tap on a control does anything.
 */
#include "zoo/animaldialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/animalcare.h"
#include "content/cataloguelookups.h"
#include "content/zooanimal.h"
#include "core/buildsettings.h"
#include "core/button.h"
#include "core/gamestate.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "ui/frame.h"
#include "ui/progressbar.h"
#include "zoo/itemmenus.h"
#include "zoo/questscreens.h"
#include "zoo/zoocare.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zootutorial.h"

namespace zoo {

namespace care = content::animalcare;

namespace {

namespace bar = ui::progressbar;

constexpr double kDialogX = 25, kDialogY = 10;
constexpr double kBackgroundScale = 1.15;
constexpr double kPictureX = 200, kPictureY = 50, kPictureScale = 0.6;
constexpr double kNameX = 200, kNameY = 65, kNameButtonX = 300;
constexpr double kCloseX = 425, kCloseY = 5;
// The nickname, centred at kNameX: its size, the least it is set to, and the
// gap it keeps from the buttons either side (kNicknameReach: half its room
// before the buttons are placed).
constexpr double kNicknameSize = 20, kNicknameLeastSize = 12, kNicknameGap = 2, kNicknameReach = 41;
// The price title hangs under the sell button, its right edge under the
// button's right half: it grows to the left, clear of the age line (whose
// longest translation at its least size starts at x 142).
constexpr double kSellX = 125, kSellY = 60, kSellTitleDy = 30, kSellTitleRight = 12;
constexpr double kAgeRight = 250, kAgeY = 95;
constexpr double kGenderRight = 270, kGenderY = 115;
constexpr double kHappinessRight = 255, kHappinessY = 140;
constexpr double kCleanX = 100, kFoodX = 250, kShowX = 400;
// Offsets from the row of controls: with the row at y 200, labels stand at 238 and bars at 258.
constexpr double kCareLabelDy = 38, kCareBarDy = 58;
// The widest a care label may be (the show's, at the right, stays on the
// screen), and the sale price title (it stays on the board).
constexpr double kCareLabelRoom = 105, kSellTitleRoom = 120;
// The age line, right-aligned, keeps clear of the price title on its left.
constexpr double kAgeRoom = 100;
constexpr double kLockScale = 0.75;
constexpr double kEnergyBarX = 60, kEnergyBarDy = 75;
constexpr double kKindleScale = 0.95;
constexpr int kTextSize = 16;
constexpr long long kMaxEnergy = care::kMaxEnergy;
constexpr int kTutorialCloseStep = 7, kTutorialQuestsStep = 8;
constexpr double kMenuRowY = 200;
// Loop steps from one refresh of the bars to the next.
constexpr int kBarRefreshFrames = 20;

// Gives null for a null object and for one of another type, so callers can test for a missing
// widget and a wrong one in one step.
std::shared_ptr<platform::Text> asText(const platform::ObjectPtr& o) {
    return std::dynamic_pointer_cast<platform::Text>(o);
}
bar::ProgressBarPtr asBar(const platform::ObjectPtr& o) { return std::dynamic_pointer_cast<bar::ProgressBar>(o); }

// Accepts null, so it can be called before the dialog is built and after tearDown().
void setShown(const platform::ObjectPtr& object, bool shown) {
    if (object) object->isVisible = shown;
}

const core::DataRow* currentRow() { return core::animalInfo.empty() ? nullptr : &core::animalInfo.front(); }

// A due time of the current row; a missing one is due at once.
long long dueTime(const std::string& column) {
    const auto* row = currentRow();
    return row ? platform::db::asInt(*row, column, 0) : 0;
}

// A span of the row in seconds; a row without one fills its bar against 4 hours.
long long spanOf(const core::DataRow* row, const std::string& column) { return care::careSpan(row, column); }

std::shared_ptr<platform::Text> blackText(platform::Group* parent, const std::string& text, double size = kTextSize) {
    auto t = platform::newText(parent, text, 0, 0, platform::kSystemFontBold, size);
    t->setTextColor(0, 0, 0);
    return t;
}

// A label no wider than `room`: a long translation is set smaller, its
// place kept (down to a least size).
void fitLabel(platform::Text& label, double room) {
    constexpr double kLeastSize = 10;
    // Back to full size before measuring: a label shrunk for an earlier text would otherwise stay
    // small.
    label.setSize(kTextSize);
    // The size shrinks in proportion: a label 140 wide in a room of 105 gets 16 * 105 / 140 = 12.
    // One 210 wide would get 8 and is held at 10, so it can still be wider than the room.
    if (label.contentWidth() > room) label.setSize(std::max(kLeastSize, kTextSize * room / label.contentWidth()));
}

// A text whose right edge stays at `right` whatever it says.
std::shared_ptr<platform::Text> rightAligned(platform::Group* parent, double right, double y) {
    auto t = blackText(parent, "");
    // The reference point is moved to the right edge before x is set, so x is the right edge and
    // longer texts grow to the left.
    t->setReferencePointKeepXY(platform::RefPoint::CenterRight);
    t->x = right;
    t->y = y;
    return t;
}

bar::ProgressBarPtr careBar(platform::Group* parent, double x, double y) {
    bar::ProgressBarOptions o;
    o.timerOn = true;
    o.fillColor = {0, 255, 0, 255};
    o.bgColor = {255, 0, 0, 255};
    o.timerTextColor = {0, 0, 0, 255};
    auto b = bar::create(o);
    parent->insert(b);
    b->x = x;
    b->y = y;
    return b;
}

// A sub-counter that lets a bar's percentage change only every span/100 refreshes.
void stepBarFrame(int& frame, long long span) {
    ++frame;
    if (frame > span / 100) frame = 0;
}

// The percentage of a span left, as the bars show it.
double percentLeft(long long left, long long span) {
    return span > 0 ? 100.0 * static_cast<double>(left) / static_cast<double>(span) : 0;
}
// Rounds down: 3599 seconds left of 14400 is 24.99 percent and reads 24.
int wholePercentLeft(long long left, long long span) {
    return static_cast<int>(std::floor(percentLeft(left, span)));
}

}  // namespace

// Adds a picture and leaves any earlier one in place; show() removes the old picture before it
// calls this again.
platform::ObjectPtr AnimalDialog::newPicture() {
    const auto* row = currentRow();
    content::zooanimal::Options o;
    o.animalname = core::currentZooName;
    if (row) {
        o.animalmaskimage = platform::db::asText(*row, "mask");
        o.animalmaskcolor = platform::db::asText(*row, "maskcolor");
        // The option keeps its default when the row has no such column.
        if (platform::db::has(*row, "maskrgb")) o.animalmaskrgb = platform::db::asText(*row, "maskrgb");
    }
    o.frametype = content::getItemFrameType(content::getItemType(core::currentZooName), core::currentZooID);
    auto picture = content::zooanimal::create(o);
    picture->name = "animalimage";
    // Above the background, below everything else.
    root_->insert(1, picture);
    picture->x = kPictureX;
    picture->y = kPictureY;
    picture->xScale = picture->yScale = kPictureScale;
    picture->playClip("default");
    return picture;
}

// Hides the dialog and keeps its widgets for the next show(). The back button returns only if the
// habitat menu is not open, and a tutorial waiting at the closing step (7) moves on to the quests
// step (8).
void AnimalDialog::close() {
    auto& s = s_;
    core::setZooItemID(-1);
    barsOn = false;
    setShown(root_, false);
    if (!isMenuOpen(s, s.menus->habitatMenuVars)) s.options.backButtonForViewer();
    if (core::tutorialMode == kTutorialCloseStep) s.tutorial.render(kTutorialQuestsStep);
}

// Unlike close(), this leaves the item id set, closes the habitat menu too and brings the back
// button back in any case, before the sell dialog opens.
void AnimalDialog::sell() {
    auto& s = s_;
    barsOn = false;
    setShown(root_, false);
    if (s.menus->habitatMenuVars.top) s.menus->habitatMenuVars.top->isVisible = false;
    if (s.screenGroup) s.screenGroup->closePart(s.menus->habitatMenuVars.top);
    s.options.backButtonForViewer();
    s.care->showSellDialog();
}

// One care control on the row of controls: its button picture, its label
// under it and its bar below; returns the picture.
platform::ObjectPtr AnimalDialog::careControl(const std::string& picture, const std::string& labelKey, double x,
                                              platform::ObjectPtr& barOut, void (*act)(AnimalDialog&)) {
    auto* g = root_.get();
    auto button = platform::newImage(g, picture);
    button->name = picture;
    button->x = x;
    button->y = kMenuRowY;
    button->addTouchListener(onControlTap(s_, [this, act] { act(*this); }));
    auto label = blackText(g, core::getTranslationText(labelKey));
    fitLabel(*label, kCareLabelRoom);
    label->x = x;
    label->y = kMenuRowY + kCareLabelDy;
    barOut = careBar(g, x, kMenuRowY + kCareBarDy);
    return button;
}

// Makes the widgets once, hidden and without the animal's own data; the picture, texts, price and
// lock states are filled in by show(). Children made later are drawn over earlier ones, so the
// order here matters.
void AnimalDialog::build() {
    auto& s = s_;
    auto dialog = platform::Group::create(s.rootGroup.get());
    dialog->name = "animalDialog";
    dialog->isVisible = false;
    dialog->x = kDialogX;
    dialog->y = kDialogY;
    dialog->addTouchListener(swallowTouch);
    root_ = dialog;
    auto& d = d_;
    auto* g = dialog.get();

    // Must stay the first child: newPicture() inserts at index 1 and counts on the background
    // lying beneath it.
    auto background = platform::newImage(g, "dialog.png", 0, 0);
    background->xScale = background->yScale = kBackgroundScale;
    ui::frame::keepOnStage(*background);

    auto nickname = blackText(g, "", kNicknameSize);
    nickname->name = "animalDescription";
    nickname->x = kNameX;
    nickname->y = kNameY;
    d.animalDescription = nickname;
    auto nameButton = core::newButton(core::getTranslationText("name"), [&s](platform::TouchEvent&) {
        // Checked when the tap arrives, so a tap after the screen was torn down is used up without
        // opening anything.
        if (!s.tornDown) s.care->showNicknameDialog();
        return true;
    }, {}, 1);
    nameButton->name = "animalNameButton";
    g->insert(nameButton);
    nameButton->x = kNameButtonX;
    nameButton->y = kNameY;
    d.nameButton = nameButton;

    auto close = ui::frame::closeImage(g, ui::frame::at("animalDialogClose", kCloseX, kCloseY));
    close->addTouchListener(onControlTap(s, [this] { this->close(); }));
    d.close = close;

    auto sell = platform::Group::create(g);
    sell->name = "sellGroup";
    sell->x = kSellX;
    sell->y = kSellY;
    auto sellButton = platform::newImage(sell.get(), "button-sellanimal.png");
    sellButton->name = "button-sellanimal.png";
    sellButton->x = 0;
    sellButton->y = 0;
    sellButton->addTouchListener(onControlTap(s, [this] { this->sell(); }));
    // Left empty here; setSalePrice() writes the price and fits it.
    auto title = blackText(sell.get(), "");
    title->name = "inventoryTitle";
    title->setReferencePointKeepXY(platform::RefPoint::CenterRight);
    title->x = kSellTitleRight;
    title->y = kSellTitleDy;
    d.sellGroup = sell;
    d.inventoryButton = sellButton;
    d.inventoryTitle = title;

    d.ageStatus = rightAligned(g, kAgeRight, kAgeY);
    d.genderStatus = rightAligned(g, kGenderRight, kGenderY);
    d.happinessStatus = rightAligned(g, kHappinessRight, kHappinessY);
    // Set once: fillTexts() does not touch this line, so it reads the same for each animal.
    asText(d.happinessStatus)->setText(core::getTranslationText("dialoghappiness") + " +5");

    // The dialog stays under an activity, and shows through while one slides
    // in: two at once would share the physics world and the map's state.
    careControl("button-clean.png", "clean", kCleanX, d.cleanBar, [](AnimalDialog& self) {
        if (!self.cleanLocked && !activityRunning(self.s_)) self.s_.care->startCleanGame();
    });
    careControl("button-food.png", "dialogfeed", kFoodX, d.foodBar, [](AnimalDialog& self) {
        auto& now = self.s_;
        if (self.feedLocked || activityRunning(now)) return;
        // In the tutorial the arrow is taken off the display and its pointer cleared before the
        // current step is rendered again, so no removed image stays behind in the tutorial's
        // state.
        if (core::tutorialOn == 1) {
            if (now.tutorial.arrow().image) now.tutorial.arrow().image->removeSelf();
            now.tutorial.arrow().image.reset();
            now.tutorial.render(core::tutorialMode);
        }
        now.care->openFoodPanel(false);
    });
    careControl("button-train.png", "zooshow", kShowX, d.showBar, [](AnimalDialog& self) {
        if (!self.showLocked && !activityRunning(self.s_)) self.s_.care->startZooShow();
    });

    // Made after the care buttons, so that a mark is drawn over the button it belongs to.
    // setStates() picks the marks to show for an animal, and refreshBars() takes them away as the
    // cares fall due.
    auto checkmark = [&](const char* name, double x) {
        auto mark = platform::newImage(g, "checkmark.png");
        mark->name = name;
        mark->x = x;
        mark->y = kMenuRowY;
        return mark;
    };
    d.cleanCheckmark = checkmark("cleanCheckmark", kCleanX);
    d.feedCheckmark = checkmark("feedCheckmark", kFoodX);
    auto lock = platform::newImage(g, "gold-lock.png");
    lock->name = "lockedRelease";
    lock->x = kShowX;
    lock->y = kMenuRowY;
    lock->xScale = lock->yScale = kLockScale;
    d.lockedRelease = lock;

    auto energy = careBar(g, kEnergyBarX, kMenuRowY + kEnergyBarDy);
    energy->name = "energyBar";
    energy->isVisible = false;
    d.energyBar = energy;
}

// The texts that follow the animal: nickname, age and gender.
void AnimalDialog::fillTexts(const ZooItem& animal) {
    const auto* row = currentRow();
    auto& d = d_;
    if (auto t = asText(d.animalDescription)) {
        // A long name is set smaller to stay between the sell and name buttons,
        // and at the least size takes more lines.
        double room = 2 * kNicknameReach;
        if (d.inventoryButton && d.sellGroup && d.nameButton) {
            auto halfWidth = [](const platform::DisplayObject& o) { return o.width() * std::fabs(o.xScale) / 2; };
            const double sellRight = d.sellGroup->x + d.inventoryButton->x + halfWidth(*d.inventoryButton);
            const double nameLeft = d.nameButton->x - halfWidth(*d.nameButton);
            // The text is centred, so the narrower side counts for both. With a sell button ending
            // at 150 and a name button starting at 260, the sides are 50 and 60, and the room is 2
            // * (50 - 2) = 96.
            room = 2 * (std::min(kNameX - sellRight, nameLeft - kNameX) - kNicknameGap);
        }
        // The text to use from now on is the one refitText() returns, so it replaces the stored
        // one.
        d.animalDescription = core::refitText(t, row ? platform::db::asText(*row, "nickname") : "", room,
                                              kNicknameSize, kNicknameLeastSize);
    }
    if (auto t = asText(d.ageStatus)) {
        t->setText(core::getTranslationText("dialogage") + " " + ageWord(animal.size));
        fitLabel(*t, kAgeRoom);
    }
    // Only the value 1 is male; another value or a missing row gives the female word.
    const bool male = row && platform::db::asInt(*row, "gender") == 1;
    if (auto t = asText(d.genderStatus))
        t->setText(core::getTranslationText("dialoggender") + " " +
                   core::getTranslationText(male ? "gendermale" : "genderfemale"));
    const long long energy = row ? platform::db::asInt(*row, "energy") : 0;
    if (auto b = asBar(d.energyBar)) {
        bar::setPercentage(b, 100.0 * static_cast<double>(energy) / kMaxEnergy);
        bar::setText(b, std::to_string(energy) + "/7 " + core::getTranslationText("dialogenergy"));
    }
}

// Checkmarks, locks and the bars of the cares that are due.
void AnimalDialog::setStates(const std::string& cleanText) {
    auto& d = d_;
    const long long now = platform::clock::now();
    const bool cleanDue = dueTime("lastclean") <= now;
    setShown(d.cleanCheckmark, !cleanDue);
    cleanLocked = !cleanDue;
    // An overdue clean or food bar has to be written here: refreshBars() leaves its percentage and
    // text alone once the due time is past.
    if (cleanDue) {
        bar::setPercentage(asBar(d.cleanBar), 0);
        bar::setText(asBar(d.cleanBar), cleanText);
    }
    const bool feedDue = dueTime("lastfed") <= now;
    setShown(d.feedCheckmark, !feedDue);
    feedLocked = !feedDue;
    if (feedDue) {
        bar::setPercentage(asBar(d.foodBar), 0);
        bar::setText(asBar(d.foodBar), core::getTranslationText("percenthungry", 100));
    }
    // Only the lock is set: refreshBars() writes the show bar for a due show as well.
    const bool showDue = dueTime("lastcollected") <= now;
    setShown(d.lockedRelease, !showDue);
    showLocked = !showDue;
}

// An animal that costs bucks is priced from them, and the coin price is dropped. With b = 3 the
// base is 300 and `lastshow` adds at most another 300: 120 gives 420, and 500 gives 600.
long long salePriceFor(long long coinCost, long long bucks, long long lastshow) {
    long long price = care::saleCoins(coinCost, lastshow);
    const long long b = care::threeQuarters(bucks);
    if (b > 0) price = 100 * b + std::min(100 * b, lastshow);
    return price;
}

long long animalSalePrice(const std::string& zooname, long long lastshow) {
    return salePriceFor(content::getAnimalCost(zooname), content::getZooItemBucks(zooname), lastshow);
}

void catchUpAnimalEnergy() { care::catchUpAnimalEnergy(); }

std::string ageWord(int size) { return care::ageWord(size); }

// With the counters at 0, the next loopStep() refreshes at once and redraws the feed and show
// percentages too. The show's counter lives in the shared screen state, the other two in the
// dialog.
void AnimalDialog::restartBarFrames() { barFrame_ = feedBarFrame_ = s_.showBarFrame = 0; }

void AnimalDialog::setSalePrice(long long price) {
    d_.inventoryCost = price;
    if (auto title = asText(d_.inventoryTitle)) {
        title->setText(core::getTranslationText("sellforprice", price));
        // Fitted after the text is set, because the size depends on the width of the new text.
        fitLabel(*title, kSellTitleRoom);
    }
}

void AnimalDialog::tearDown() {
    // Its widgets, listeners and transitions go with the root.
    if (root_) root_->removeSelf();
    // With no root, the next show() builds everything again. Clearing the variables lets go of the
    // removed widgets, and a second tearDown() finds nothing left to remove.
    root_.reset();
    d_ = AnimalDialogVars{};
    barsOn = false;
}

// Refreshes on the step where the counter is 0 and then skips 19. The counter also runs while the
// bars are off, which is why show() restarts it.
void AnimalDialog::loopStep() {
    if (barsOn && barFrame_ == 0) refreshBars();
    if (++barFrame_ >= kBarRefreshFrames) barFrame_ = 0;
}

void AnimalDialog::show(const ZooItemPtr& animal) {
    // Without a root group to build in, or without an animal, nothing changes.
    if (!s_.rootGroup || !animal) return;
    restartBarFrames();
    const auto* row = currentRow();
    // The spans are kept for as long as this animal is shown; refreshBars() measures the time left
    // against them.
    feedSpan_ = spanOf(row, "feedlength");
    cleanSpan_ = spanOf(row, "cleanlength");
    // Comes ahead of fillTexts(), which reads the energy from the row.
    catchUpAnimalEnergy();
    s_.options.hideBackButton();
    // Brought in front, the dialog would hide a question left open for the
    // animal before (and the rename keeps its close button hidden).
    s_.care->dropAnimalQuestions();

    auto& d = d_;
    if (!root_) {
        build();
        d.animalimage = newPicture();
        fillTexts(*animal);
        setStates("100% Dirty");
    } else {
        // The picture depends on the animal's name, mask and frame type, so it is made anew while
        // the other widgets stay.
        if (d.animalimage) d.animalimage->removeSelf();
        d.animalimage = newPicture();
        fillTexts(*animal);
        setStates(core::getTranslationText("percentdirty", 100));
        // Otherwise an overdue clean or food bar would keep the countdown of the animal shown
        // before, since refreshBars() writes no timer text for those two once their time is past.
        for (auto* b : {&d.foodBar, &d.cleanBar, &d.showBar}) bar::setTimerText(asBar(*b), "");
    }
    d.inventoryHabitat = animal->habitat;

    const long long price = animalSalePrice(animal->zooname, row ? platform::db::asInt(*row, "lastshow") : 0);
    setSalePrice(price);
    // An award prize cannot be sold.
    setShown(d.sellGroup, !content::isItemAwardPrize(animal->zooname));

    barsOn = true;
    root_->isVisible = true;
    root_->toFront();
    if (core::isKindle) root_->xScale = root_->yScale = kKindleScale;
    if (core::tutorialOn == 1 && core::tutorialAnimalView == 0) s_.tutorial.render(core::tutorialMode);
}

// Brings marks, locks and bars up to date with the clock. Each care compares its due time with
// now: a positive difference is the seconds still to wait, and a negative one means the care is
// overdue.
void AnimalDialog::refreshBars() {
    if (!root_ || !currentRow()) return;
    auto& d = d_;
    const long long now = platform::clock::now();

    const long long cleanLeft = dueTime("lastclean") - now;
    // An overdue clean bar is left as setStates() wrote it.
    if (cleanLeft >= 0) {
        auto b = asBar(d.cleanBar);
        if (cleanLeft == 0) {
            bar::setTimerText(b, "");
            setShown(d.cleanCheckmark, false);
            cleanLocked = false;
        } else {
            bar::setTimerText(b, core::getTranslationText("cleanin") + core::formatTime(static_cast<double>(cleanLeft)));
        }
        // The bar shows how much of the clean span is left: 3600 seconds of 14400 fill a quarter.
        // The text is capped at 100, so a due time beyond the span does not read as more.
        bar::setPercentage(b, percentLeft(cleanLeft, cleanSpan_));
        bar::setText(b, core::getTranslationText("dialogpercentclean", std::min(100, wholePercentLeft(cleanLeft, cleanSpan_))));
    }

    const long long feedLeft = dueTime("lastfed") - now;
    auto food = asBar(d.foodBar);
    if (feedLeft <= 0) {
        setShown(d.feedCheckmark, false);
        feedLocked = false;
        if (feedLeft == 0) {
            bar::setTimerText(food, "");
            bar::setPercentage(food, 0);
            bar::setText(food, core::getTranslationText("dialogpercentful", 0));
        }
    } else {
        bar::setTimerText(food, core::getTranslationText("feedintime", core::formatTime(static_cast<double>(feedLeft))));
        // The countdown text changes with each refresh, the percentage only when the sub-counter
        // is at 0. show() sets it to 0, so a newly shown animal gets its own percentage on the
        // first refresh.
        if (feedBarFrame_ == 0) {
            bar::setPercentage(food, percentLeft(feedLeft, feedSpan_));
            bar::setText(food, core::getTranslationText(
                                   "dialogpercentful", std::min(100, wholePercentLeft(feedLeft, feedSpan_))));
        }
    }
    // Advanced whether or not the feed is due, and only after its value was used above.
    stepBarFrame(feedBarFrame_, feedSpan_);

    const long long showLeft = dueTime("lastcollected") - now;
    auto show = asBar(d.showBar);
    if (showLeft < 0) {
        setShown(d.lockedRelease, false);
        showLocked = false;
        // The bar measures tiredness, which falls from 100 to 0 during the wait. A rested animal
        // therefore has an empty bar, while the text gives its energy as 100.
        if (s_.showBarFrame == 0) {
            bar::setPercentage(show, 0);
            bar::setText(show, core::getTranslationText("percentenergy", 100));
            bar::setTimerText(show, core::getTranslationText("ready"));
        }
    } else if (showLeft == 0) {
        bar::setTimerText(show, core::getTranslationText("ready"));
        bar::setPercentage(show, 0);
    } else {
        bar::setTimerText(show, core::getTranslationText("zooshowintime", core::formatTime(static_cast<double>(showLeft))));
        if (s_.showBarFrame == 0) {
            // The span here is the fixed showCooldown and not a column of the row, so show() has
            // no span to read for it.
            bar::setPercentage(show, percentLeft(showLeft, showCooldown));
            bar::setText(show,
                         core::getTranslationText("dialogpercenttired", wholePercentLeft(showLeft, showCooldown)));
        }
    }
    stepBarFrame(s_.showBarFrame, showCooldown);
}

}  // namespace zoo
