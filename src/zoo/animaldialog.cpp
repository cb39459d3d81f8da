#include "zoo/animaldialog.h"

#include <algorithm>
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
#include "ui/progressbar.h"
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
// The price title hangs under the sell button, left of the age line.
constexpr double kSellX = 90, kSellY = 60, kSellTitleDy = 30;
constexpr double kAgeRight = 250, kAgeY = 95;
constexpr double kGenderRight = 270, kGenderY = 115;
constexpr double kHappinessRight = 255, kHappinessY = 140;
constexpr double kCleanX = 100, kFoodX = 250, kShowX = 400;
constexpr double kCareLabelDy = 38, kCareBarDy = 58;
constexpr double kLockScale = 0.75;
constexpr double kEnergyBarX = 60, kEnergyBarDy = 75;
constexpr double kKindleScale = 0.95;
constexpr int kTextSize = 16;
constexpr long long kMaxEnergy = care::kMaxEnergy;
constexpr int kTutorialCloseStep = 7, kTutorialQuestsStep = 8;

std::shared_ptr<platform::Text> asText(const platform::ObjectPtr& o) {
    return std::dynamic_pointer_cast<platform::Text>(o);
}
bar::ProgressBarPtr asBar(const platform::ObjectPtr& o) { return std::dynamic_pointer_cast<bar::ProgressBar>(o); }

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

// A text whose right edge stays at `right` whatever it says.
std::shared_ptr<platform::Text> rightAligned(platform::Group* parent, double right, double y) {
    auto t = blackText(parent, "");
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

platform::ObjectPtr newAnimalPicture(ZooScreen& s) {
    const auto* row = currentRow();
    content::zooanimal::Options o;
    o.animalname = core::currentZooName;
    if (row) {
        o.animalmaskimage = platform::db::asText(*row, "mask");
        o.animalmaskcolor = platform::db::asText(*row, "maskcolor");
        if (platform::db::has(*row, "maskrgb")) o.animalmaskrgb = platform::db::asText(*row, "maskrgb");
    }
    o.frametype = content::getItemFrameType(content::getItemType(core::currentZooName), core::currentZooID);
    auto picture = content::zooanimal::create(o);
    picture->name = "animalimage";
    // Above the background, below everything else.
    s.animalDialog->insert(1, picture);
    picture->x = kPictureX;
    picture->y = kPictureY;
    picture->xScale = picture->yScale = kPictureScale;
    picture->playClip("default");
    return picture;
}

void closeAnimalDialog(ZooScreen& s) {
    core::setZooItemID(-1);
    s.animalDialogBarsOn = false;
    setShown(s.animalDialog, false);
    const bool habitatMenuOpen = s.screenGroup && s.screenGroup->isDialogOpen(MapDialog::HabitatMenu);
    if (!habitatMenuOpen) backButtonForViewer(s);
    if (core::tutorialMode == kTutorialCloseStep) renderTutorial(kTutorialQuestsStep);
}

void sellFromAnimalDialog(ZooScreen& s) {
    s.animalDialogBarsOn = false;
    setShown(s.animalDialog, false);
    if (s.habitatMenuVars.top) s.habitatMenuVars.top->isVisible = false;
    if (s.screenGroup) s.screenGroup->dialogClosed(MapDialog::HabitatMenu);
    backButtonForViewer(s);
    showSellDialog();
}

// One care control on the row of controls: its button picture, its label
// under it and its bar below; returns the picture.
std::shared_ptr<platform::Image> careControl(ZooScreen& s, const std::string& picture, const std::string& labelKey,
                                             double x, platform::ObjectPtr& barOut,
                                             std::function<void(ZooScreen&)> act) {
    auto* g = s.animalDialog.get();
    auto button = platform::newImage(g, picture);
    button->name = picture;
    button->x = x;
    button->y = s.menuRowY;
    button->addTouchListener(onControlTap(std::move(act)));
    auto label = blackText(g, core::getTranslationText(labelKey));
    label->x = x;
    label->y = s.menuRowY + kCareLabelDy;
    barOut = careBar(g, x, s.menuRowY + kCareBarDy);
    return button;
}

void buildAnimalDialog(ZooScreen& s) {
    auto dialog = platform::Group::create(s.rootGroup.get());
    dialog->name = "animalDialog";
    dialog->isVisible = false;
    dialog->x = kDialogX;
    dialog->y = kDialogY;
    dialog->addTouchListener(swallowTouch);
    s.animalDialog = dialog;
    auto& d = s.animalDialogVars;
    auto* g = dialog.get();

    auto background = platform::newImage(g, "dialog.png", 0, 0);
    background->xScale = background->yScale = kBackgroundScale;

    auto nickname = blackText(g, "", 20);
    nickname->name = "animalDescription";
    nickname->x = kNameX;
    nickname->y = kNameY;
    d.animalDescription = nickname;
    auto nameButton = core::newButton(core::getTranslationText("name"), [](platform::TouchEvent&) {
        showNicknameDialog();
        return true;
    }, {}, 1);
    nameButton->name = "animalNameButton";
    g->insert(nameButton);
    nameButton->x = kNameButtonX;
    nameButton->y = kNameY;
    d.nameButton = nameButton;

    auto close = platform::newImage(g, "close.png");
    close->name = "animalDialogClose";
    close->x = kCloseX;
    close->y = kCloseY;
    close->addTouchListener(onControlTap(closeAnimalDialog));
    d.close = close;

    auto sell = platform::Group::create(g);
    sell->name = "sellGroup";
    sell->x = kSellX;
    sell->y = kSellY;
    auto sellButton = platform::newImage(sell.get(), "button-sellanimal.png");
    sellButton->name = "button-sellanimal.png";
    sellButton->x = 0;
    sellButton->y = 0;
    sellButton->addTouchListener(onControlTap(sellFromAnimalDialog));
    auto title = blackText(sell.get(), "");
    title->name = "inventoryTitle";
    title->x = 0;
    title->y = kSellTitleDy;
    d.sellGroup = sell;
    d.inventoryButton = sellButton;
    d.inventoryTitle = title;

    d.ageStatus = rightAligned(g, kAgeRight, kAgeY);
    d.genderStatus = rightAligned(g, kGenderRight, kGenderY);
    d.happinessStatus = rightAligned(g, kHappinessRight, kHappinessY);
    asText(d.happinessStatus)->setText(core::getTranslationText("dialoghappiness") + " +5");

    // The dialog stays under an activity, and shows through while one slides
    // in: two at once would share the physics world and the map's state.
    careControl(s, "button-clean.png", "clean", kCleanX, d.cleanBar, [](ZooScreen& now) {
        if (!now.cleanLocked && !activityRunning(now)) startCleanGame();
    });
    careControl(s, "button-food.png", "dialogfeed", kFoodX, d.foodBar, [](ZooScreen& now) {
        if (now.feedLocked || activityRunning(now)) return;
        if (core::tutorialOn == 1) {
            if (now.tutorialArrow.image) now.tutorialArrow.image->removeSelf();
            now.tutorialArrow.image.reset();
            renderTutorial(core::tutorialMode);
        }
        openFoodPanel(false);
    });
    careControl(s, "button-train.png", "zooshow", kShowX, d.showBar, [](ZooScreen& now) {
        if (!now.showLocked && !activityRunning(now)) startZooShow();
    });

    auto checkmark = [&](const char* name, double x) {
        auto mark = platform::newImage(g, "checkmark.png");
        mark->name = name;
        mark->x = x;
        mark->y = s.menuRowY;
        return mark;
    };
    d.cleanCheckmark = checkmark("cleanCheckmark", kCleanX);
    d.feedCheckmark = checkmark("feedCheckmark", kFoodX);
    auto lock = platform::newImage(g, "gold-lock.png");
    lock->name = "lockedRelease";
    lock->x = kShowX;
    lock->y = s.menuRowY;
    lock->xScale = lock->yScale = kLockScale;
    d.lockedRelease = lock;

    auto energy = careBar(g, kEnergyBarX, s.menuRowY + kEnergyBarDy);
    energy->name = "energyBar";
    energy->isVisible = false;
    d.energyBar = energy;
}

// The texts that follow the animal: nickname, age and gender.
void fillTexts(ZooScreen& s, const ZooItem& animal) {
    const auto* row = currentRow();
    auto& d = s.animalDialogVars;
    if (auto t = asText(d.animalDescription)) t->setText(row ? platform::db::asText(*row, "nickname") : "");
    if (auto t = asText(d.ageStatus)) t->setText(core::getTranslationText("dialogage") + " " + ageWord(animal.size));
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
void setStates(ZooScreen& s, const std::string& cleanText) {
    auto& d = s.animalDialogVars;
    const long long now = platform::clock::now();
    const bool cleanDue = dueTime("lastclean") <= now;
    setShown(d.cleanCheckmark, !cleanDue);
    s.cleanLocked = !cleanDue;
    if (cleanDue) {
        bar::setPercentage(asBar(d.cleanBar), 0);
        bar::setText(asBar(d.cleanBar), cleanText);
    }
    const bool feedDue = dueTime("lastfed") <= now;
    setShown(d.feedCheckmark, !feedDue);
    s.feedLocked = !feedDue;
    if (feedDue) {
        bar::setPercentage(asBar(d.foodBar), 0);
        bar::setText(asBar(d.foodBar), core::getTranslationText("percenthungry", 100));
    }
    const bool showDue = dueTime("lastcollected") <= now;
    setShown(d.lockedRelease, !showDue);
    s.showLocked = !showDue;
}

// The percentage of a span left, as the bars show it.
double percentLeft(long long left, long long span) {
    return span > 0 ? 100.0 * static_cast<double>(left) / static_cast<double>(span) : 0;
}
int wholePercentLeft(long long left, long long span) {
    return static_cast<int>(std::floor(percentLeft(left, span)));
}

// A sub-counter that lets a bar's percentage change only every span/100 refreshes.
void stepBarFrame(int& frame, long long span) {
    ++frame;
    if (frame > span / 100) frame = 0;
}

}  // namespace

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

void showAnimalDialog(const ZooItemPtr& animal) {
    auto* s = liveZooScreen();
    if (!s || !s->rootGroup || !animal) return;
    s->animalDialogBarFrame = s->feedBarFrame = s->cleanBarFrame = s->showBarFrame = 0;
    const auto* row = currentRow();
    s->care.feedSpan = spanOf(row, "feedlength");
    s->care.cleanSpan = spanOf(row, "cleanlength");
    catchUpAnimalEnergy();
    setShown(s->backButton, false);
    // Brought in front, the dialog would hide a question left open for the
    // animal before (and the rename keeps its close button hidden).
    dropAnimalQuestions(*s);

    auto& d = s->animalDialogVars;
    if (!s->animalDialog) {
        buildAnimalDialog(*s);
        d.animalimage = newAnimalPicture(*s);
        fillTexts(*s, *animal);
        setStates(*s, "100% Dirty");
    } else {
        if (d.animalimage) d.animalimage->removeSelf();
        d.animalimage = newAnimalPicture(*s);
        fillTexts(*s, *animal);
        setStates(*s, core::getTranslationText("percentdirty", 100));
        for (auto* b : {&d.foodBar, &d.cleanBar, &d.showBar}) bar::setTimerText(asBar(*b), "");
    }
    d.inventoryHabitat = animal->habitat;

    const long long price = animalSalePrice(animal->zooname, row ? platform::db::asInt(*row, "lastshow") : 0);
    if (auto t = asText(d.inventoryTitle)) t->setText(core::getTranslationText("sellforprice", price));
    d.inventoryCost = price;
    // An award prize cannot be sold.
    setShown(d.sellGroup, !content::isItemAwardPrize(animal->zooname));

    s->animalDialogBarsOn = true;
    s->animalDialog->isVisible = true;
    s->animalDialog->toFront();
    if (core::isKindle) s->animalDialog->xScale = s->animalDialog->yScale = kKindleScale;
    if (core::tutorialOn == 1 && core::tutorialAnimalView == 0) renderTutorial(core::tutorialMode);
}

void refreshAnimalDialogBars() {
    auto* s = liveZooScreen();
    if (!s || !s->animalDialog || !currentRow()) return;
    auto& d = s->animalDialogVars;
    const long long now = platform::clock::now();

    const long long cleanLeft = dueTime("lastclean") - now;
    if (cleanLeft >= 0) {
        auto b = asBar(d.cleanBar);
        if (cleanLeft == 0) {
            bar::setTimerText(b, "");
            setShown(d.cleanCheckmark, false);
            s->cleanLocked = false;
        } else {
            bar::setTimerText(b, "Clean in " + core::formatTime(static_cast<double>(cleanLeft)));
        }
        bar::setPercentage(b, percentLeft(cleanLeft, s->care.cleanSpan));
        bar::setText(b, std::to_string(std::min(100, wholePercentLeft(cleanLeft, s->care.cleanSpan))) + "% Clean");
    }

    const long long feedLeft = dueTime("lastfed") - now;
    auto food = asBar(d.foodBar);
    if (feedLeft <= 0) {
        setShown(d.feedCheckmark, false);
        s->feedLocked = false;
        if (feedLeft == 0) {
            bar::setTimerText(food, "");
            bar::setPercentage(food, 0);
            bar::setText(food, core::getTranslationText("dialogpercentful", 0));
        }
    } else {
        bar::setTimerText(food, core::getTranslationText("feedintime", core::formatTime(static_cast<double>(feedLeft))));
        if (s->feedBarFrame == 0) {
            bar::setPercentage(food, percentLeft(feedLeft, s->care.feedSpan));
            bar::setText(food, core::getTranslationText(
                                   "dialogpercentful", std::min(100, wholePercentLeft(feedLeft, s->care.feedSpan))));
        }
    }
    stepBarFrame(s->feedBarFrame, s->care.feedSpan);

    const long long showLeft = dueTime("lastcollected") - now;
    auto show = asBar(d.showBar);
    if (showLeft < 0) {
        setShown(d.lockedRelease, false);
        s->showLocked = false;
        if (s->showBarFrame == 0) {
            bar::setPercentage(show, 0);
            bar::setText(show, core::getTranslationText("percentenergy", 100));
            bar::setTimerText(show, core::getTranslationText("ready"));
        }
    } else if (showLeft == 0) {
        bar::setTimerText(show, core::getTranslationText("ready"));
        bar::setPercentage(show, 0);
    } else {
        bar::setTimerText(show, core::getTranslationText("zooshowintime", core::formatTime(static_cast<double>(showLeft))));
        if (s->showBarFrame == 0) {
            bar::setPercentage(show, percentLeft(showLeft, s->showCooldown));
            bar::setText(show, core::getTranslationText("dialogpercenttired", wholePercentLeft(showLeft, s->showCooldown)));
        }
    }
    stepBarFrame(s->showBarFrame, s->showCooldown);
}

}  // namespace zoo
