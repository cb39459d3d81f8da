// The animal menu of a habitat interior and the care it leads to.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "content/animalcare.h"
#include "content/cataloguelookups.h"
#include "content/cleanrules.h"
#include "content/mediamodule.h"
#include "core/button.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "habitats/interiorscreen.h"
#include "habitats/nurseryparts.h"
#include "habitats/scrubgame.h"
#include "platform/clock.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "shops/foodstoreview.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "ui/overlaynames.h"

namespace habitats::interior {

namespace {

namespace care = content::animalcare;
namespace bar = ui::progressbar;

std::string tr(const std::string& key, long long x) { return core::getTranslationText(key, x); }
std::string tr(const std::string& key) { return core::getTranslationText(key); }
using platform::db::asInt;
using platform::db::asText;

// The rest a zoo show leaves, in seconds.
constexpr long long kCollectLength = 300;
constexpr double kSlideMs = 200;
constexpr double kMenuX = 25, kMenuY = 10;
constexpr double kColumnsY = 200, kBarDy = 75, kColumnSpacing = 150;
constexpr double kSellX = 70, kInfoX = 200;
constexpr double kNameSize = 20, kNameY = 65;
constexpr double kGap = 3;               // between a text and its neighbour or the board's edge
constexpr double kLeastSize = 10;        // the menu's texts are set no smaller, then wrapped
constexpr double kLeastBarTextSize = 8;  // as the bars' own fitting
const char* const kRenamePlaceholder = "NewName";

// The pointer reaches into core::animalInfo itself, so it holds only until that list is next
// replaced. Fetch it again after each change of animal, and expect null when no row was found.
const core::DataRow* currentRow() { return core::animalInfo.empty() ? nullptr : &core::animalInfo.front(); }

// The slide starts from wherever the object stands, so callers first put it below its place (y 320
// or 400) and then slide it to 0.
void slideTo(const platform::ObjectPtr& object, double y) {
    platform::TweenParams t;
    t.time = kSlideMs;
    t.y = y;
    platform::transitionTo(object, t);
}

// Sets `t` a point smaller at a time, down to `floor`, until it is no wider
// than `room` and no taller than `tall`.
void shrinkTo(platform::Text& t, double room, double floor, double tall = 1e9) {
    // Measured afresh after each step, since both width and height change with the size. The loop
    // also ends at the floor with the text still too big, so a caller that must have it fit has to
    // check again, as setTimerLine does. A text already at or under the floor is left as it is.
    auto fits = [&] { return t.localBounds().width() <= room && t.localBounds().height() <= tall; };
    for (double s = t.size(); !fits() && s > floor;) t.setSize(--s);
}

// The bar's texts keep within its column as well as within the bar.
void setBarText(CareBar& b, const std::string& text) {
    bar::setText(b.bar, text);
    if (b.bar && b.bar->progressText) shrinkTo(*b.bar->progressText, b.room, kLeastBarTextSize);
}

// A timer line too long for its column even at the least size breaks before
// its time, into two lines that keep above the board's lower edge.
void setTimerLine(CareBar& b, const std::string& prefix, const std::string& time = "") {
    std::string line = prefix + time;
    bar::setTimerText(b.bar, line);
    if (!b.bar || !b.bar->timerText) return;
    auto& t = *b.bar->timerText;
    shrinkTo(t, b.room, kLeastBarTextSize);
    if (t.localBounds().width() <= b.room || time.empty()) return;
    // The spaces that parted the prefix from the time are dropped, as they would only widen the
    // first of the two lines.
    std::string head = prefix;
    while (!head.empty() && head.back() == ' ') head.pop_back();
    bar::setTimerText(b.bar, head + "\n" + time);
    // Two lines can be too tall where one was not, so this second fitting also holds the text to
    // timerTall, the height left on the board.
    shrinkTo(t, b.room, kLeastBarTextSize, b.timerTall);
}

// The lock is more than a picture: the column's button acts only while its lock is hidden, so
// `locked` here also decides whether a tap starts the care.
void showBar(CareBar& b, bool locked, double fill, const std::string& text) {
    if (b.lock) b.lock->isVisible = locked;
    bar::setPercentage(b.bar, fill);
    setBarText(b, text);
}

// One size for the lines of a block: the largest at which each keeps within
// `room` (not below the least size).
void fitLines(std::initializer_list<platform::Text*> lines, double size, double room) {
    // Each line goes back to the full size before it is fitted, so lines made small for one animal
    // can grow again for the next. If three lines fit at 16, 14 and 15, all three end at 14.
    double fitted = size;
    for (auto* t : lines) {
        t->setSize(size);
        shrinkTo(*t, room, kLeastSize);
        fitted = std::min(fitted, t->size());
    }
    for (auto* t : lines) t->setSize(fitted);
}

// A label centred at (x, y) under a picture, fitted to `room`: when it wraps,
// its first line stays centred at y and the others run down.
std::shared_ptr<platform::Text> columnLabel(platform::Group* parent, const std::string& s, double x, double y,
                                            double size, double room, bool white) {
    auto t = core::fittedText(parent, s, x, y, platform::kSystemFontBold, size, room, kLeastSize);
    if (const auto n = t->lines().size(); n > 1) {
        // Wrapped as narrow as its widest line, which breaks it the same way.
        double widest = 0;
        for (const auto& line : t->lines())
            widest = std::max(widest, platform::measureText(t->font(), t->size(), line).width);
        const double fitted = t->size();
        t->removeSelf();
        // The width is rounded up, since a fraction cut off could push the last word of the widest
        // line onto a line of its own.
        t = platform::Text::create(parent, s, 0, 0, platform::kSystemFontBold, fitted, std::ceil(widest),
                                   platform::TextAlign::Center);
        t->x = x;
        t->y = y + t->localBounds().height() * static_cast<double>(n - 1) / (2.0 * static_cast<double>(n));
    }
    if (white)
        t->setTextColor(255, 255, 255);
    else
        t->setTextColor(0, 0, 0);
    return t;
}

}  // namespace

// The callback holds the interior weakly: a panel that keeps it does not keep the screen alive,
// and an answer that comes after the screen is gone does nothing. The kinds that endAnimalAction
// acts on are "clean", "feed" and "zooshow".
ActivityCallback Interior::activityCallback() {
    auto weak = weakSelf();
    return [weak](const std::string& kind, bool done) {
        if (auto self = weak.lock()) self->endAnimalAction(kind, done);
    };
}

// ---- Opening the menu -----------------------------------------------------------------

void Interior::openAnimalMenu(const FigurePtr& figure) {
    // A sold animal stays in the list of figures and is only hidden, so the visibility test is
    // what keeps it from being opened again.
    if (!figure || !figure->object->isVisible || !isOpen()) return;
    // The id is set before the row is fetched, because the fetch looks the animal up by
    // core::currentZooID.
    core::setZooItemName(figure->row.zooname);
    core::setZooItemID(figure->row.dbid);
    core::setAnimalInfo(core::GetZooItemByDBID(core::currentZooID));
    const auto* row = currentRow();
    // The row has gone (sold elsewhere): there is no animal to care for.
    if (!row) return;
    // A rename still open belongs to the animal chosen before: it ends, or
    // the menu would cover its OK and the name would go to this animal.
    if (nameDialog_) endNameDialog();
    // The choice changes only once the row is known to exist. tabTapped relies on this: after a
    // failed opening selected_ is not the tapped figure, unless it was chosen already.
    selected_ = figure;
    feedLength_ = care::careSpan(row, "feedlength");
    cleanLength_ = care::careSpan(row, "cleanlength");
    care::catchUpAnimalEnergy();
    closeButton_->isVisible = false;
    if (!menu_) buildAnimalMenu();
    fillAnimalMenu();
    menu_->isVisible = true;
    menu_->toFront();
    // A counter at 0 makes the next refreshBar draw its share at once; left at an old value, the
    // bar would stay empty for some calls.
    clean_.counter = feed_.counter = show_.counter = 0;
    animalDialogCounter_ = 0;

    const long long now = platform::clock::now();
    const auto& r = figure->row;
    const bool cleanDue = care::isDue(r.lastclean, now), feedDue = care::isDue(r.lastfed, now),
               showDue = care::isDue(r.lastcollected, now);
    // The state before the first refresh: a care that is due has no lock and says 100, one that is
    // not due is locked and blank until refreshMenuBars fills it in. The times come from the
    // figure's own row, which endAnimalAction keeps up to date.
    showBar(clean_, !cleanDue, 0, cleanDue ? core::getTranslationText("percentdirty", 100) : "");
    showBar(feed_, !feedDue, 0, feedDue ? core::getTranslationText("percenthungry", 100) : "");
    showBar(show_, !showDue, 0, showDue ? core::getTranslationText("careenergy", 100) : "");
    for (auto* b : {&clean_, &feed_, &show_}) setTimerLine(*b, "");
}

// Runs once, at the first opening; later openings reuse the group, and fillAnimalMenu replaces
// what differs between animals. The listeners hold the interior weakly, since it owns the menu and
// the menu owns them: a strong pointer would keep all of them alive for good.
void Interior::buildAnimalMenu() {
    const bool white = member_.whiteTexts;
    menu_ = platform::Group::create(root().get());
    menu_->name = "animalmenu";
    menu_->x = kMenuX;
    menu_->y = kMenuY;
    auto* m = menu_.get();
    // The board reaches to the screen's edges, so that the third column, its
    // bar and its timer line stand on it.
    auto board = nurseryparts::dialogBackground(m, 1.15, platform::kScreenWidth - kMenuX,
                                                platform::kScreenHeight - kMenuY);
    // The sale label keeps within the board; the age, gender and happiness
    // lines, centred under the name, keep clear of it.
    saleRoom_ = 2 * (kSellX - nurseryparts::boardLeft(*board) - kGap);
    // A centred text grows equally to both sides, so its room is twice the distance from its
    // centre to the edge, less the gap. A right edge at 400 would give 2 * (400 - 200 - 3) = 394.
    infoRoom_ = 2 * (nurseryparts::boardRight(*board) - kInfoX - kGap);

    auto weak = weakSelf();
    ageText_ = menuText(m, "", kInfoX, 95, 16, white);
    genderText_ = menuText(m, "", kInfoX, 115, 16, white);
    happinessText_ = menuText(m, core::getTranslationText("dialoghappiness") + " +5", kInfoX, 135, 16, white);

    auto rename = core::newButton(core::getTranslationText("name"), [weak](platform::TouchEvent&) {
        if (auto self = weak.lock()) self->openNameDialog();
        return true;
    }, {}, 1);
    rename->name = "animalrename";
    rename->x = 300;
    rename->y = 65;
    m->insert(rename);

    menuClose_ = ui::frame::closeImage(m, ui::frame::at("animalmenuclose", 425, 5));
    menuClose_->addTouchListener(onRelease([weak] {
        if (auto self = weak.lock()) self->closeAnimalMenu();
    }));

    auto sell = platform::newImage(m, "zooinventory.png");
    sell->name = "animalsell";
    sell->x = kSellX;
    sell->y = 80;
    sell->addTouchListener(onRelease([weak] {
        if (auto self = weak.lock()) self->showSellDialog();
    }));
    // The name keeps clear of the sell button on its left and the Name button on its right.
    nameRoom_ = 2 * (std::min(kInfoX - (sell->x + sell->width() / 2), rename->x - rename->width() / 2 - kInfoX) - kGap);

    // One row for each care, so the three columns are built by the same loop. The `bar` pointers
    // lead to members of this Interior and `act` is the method a tap runs; both are copied into
    // the listener, as the table itself ends with this call.
    struct Column {
        const char* image;
        const char* label;  // names the column's parts
        const char* labelKey;
        const char* lock;
        double lockScale;
        double x;
        CareBar* bar;
        void (Interior::*act)();
    } columns[] = {{"button-clean.png", "Clean", "clean", "checkmark.png", 1, 100, &clean_, &Interior::startCleanGame},
                   {"button-food.png", "Feed", "dialogfeed", "checkmark.png", 1, 250, &feed_, &Interior::openFoodPanel},
                   {"button-train.png", "Zoo Show", "zooshow", "gold-lock.png", 0.75, 400, &show_, &Interior::startZooShow}};
    for (const auto& c : columns) {
        auto button = platform::newImage(m, c.image);
        button->name = std::string("animalmenu-") + c.image;
        button->x = c.x;
        button->y = kColumnsY;
        CareBar* careBar = c.bar;
        auto act = c.act;
        button->addTouchListener(onRelease([weak, careBar, act] {
            auto self = weak.lock();
            // careBar points into the interior, so it may be read only after the weak pointer has
            // been locked.
            if (self && careBar->lock && !careBar->lock->isVisible) (self.get()->*act)();
        }));
        const double room = nurseryparts::columnRoom(*board, c.x, kColumnSpacing, kGap);
        columnLabel(m, core::getTranslationText(c.labelKey), c.x, kColumnsY + 35, 14, room, white);
        careBar->lock = platform::newImage(m, c.lock);
        careBar->lock->name = std::string("lock-") + c.label;
        careBar->lock->xScale = careBar->lock->yScale = c.lockScale;
        careBar->lock->x = c.x;
        careBar->lock->y = kColumnsY;
        bar::ProgressBarOptions po;
        po.timerOn = true;
        po.fillColor = {0, 255, 0, 255};
        po.bgColor = {255, 0, 0, 255};
        po.timerTextColor = white ? platform::Color{255, 255, 255, 255} : platform::Color{0, 0, 0, 255};
        careBar->bar = bar::create(po);
        careBar->bar->name = std::string("bar-") + c.label;
        careBar->bar->x = c.x;
        careBar->bar->y = kColumnsY + kBarDy;
        m->insert(careBar->bar);
        careBar->room = room;
        if (careBar->bar->timerText) {
            // The timer text's y is relative to the bar, so both are taken from the board's lower
            // edge; twice the rest is the height a text centred there may have. With the edge at
            // 300, the bar at 275 and the text at 10 that is 2 * (300 - 275 - 10) = 30.
            const double boardBottom = board->y + board->height() * board->yScale / 2;
            careBar->timerTall = 2 * (boardBottom - careBar->bar->y - careBar->bar->timerText->y);
        }
    }
}

void Interior::fillAnimalMenu() {
    const auto* row = currentRow();
    if (!row || !selected_) return;
    const std::string zooname = selected_->row.zooname;
    const std::string rgb = asText(*row, "maskrgb");
    if (picture_) picture_->removeSelf();
    picture_.reset();
    // A download can end after another animal has been chosen. Each filling takes a new number and
    // the answer is used only if its number is still the latest: when request 2 has begun, the
    // picture of request 1 is dropped instead of covering the new one.
    const int request = ++pictureRequest_;
    const std::string image = zooname + "-store.png";
    auto weak = weakSelf();
    content::mediamodule::downloadFile(image, [weak, request, image, rgb](bool ok, std::optional<platform::BaseDir> dir) {
        auto self = weak.lock();
        if (!self || !self->menu_ || self->pictureRequest_ != request) return;
        auto* m = self->menu_.get();
        auto p = ok && dir ? platform::newImage(m, image, 0, 0, *dir) : platform::newImage(m, "defaultitem.png");
        p->name = "animalpicture";
        // A colour with fewer than three parts leaves the picture untinted. Otherwise each part is
        // held to 0..255 and one that is no number counts as 255: "300", "x" and "20" give 255,
        // 255, 20. Without a fourth part the alpha is 255.
        const auto c = core::getRGB(rgb);
        if (c.size() >= 3) {
            auto channel = [&c](std::size_t k) {
                try {
                    return std::clamp(std::stoi(c[k]), 0, 255);
                } catch (...) {
                    return 255;
                }
            };
            p->setFillColor(channel(0), channel(1), channel(2), c.size() > 3 ? channel(3) : 255);
        }
        p->x = 200;
        p->y = 25;
        p->xScale = p->yScale = 0.6;
        self->picture_ = p;
    });

    showName(asText(*row, "nickname"));
    ageText_->setText(core::getTranslationText("dialogage") + " " + care::ageWord(static_cast<int>(asInt(*row, "size", 2))));
    genderText_->setText(core::getTranslationText("dialoggender") + " " +
                         core::getTranslationText(asInt(*row, "gender") == 1 ? "gendermale" : "genderfemale"));
    // The price is kept as well as shown: sell() pays out sellCost_ and sellBucks_ as they were
    // set here, so the owner gets what the label said even if the price would work out differently
    // by then.
    const SalePrice price = salePrice(zooname, asInt(*row, "lastshow"), member_.showBonus);
    sellCost_ = price.coins;
    sellBucks_ = price.bucks;
    // Made anew for each animal: a long price wraps under the sell button.
    if (saleLabel_) saleLabel_->removeSelf();
    saleLabel_ = columnLabel(menu_.get(),
                             price.bucks > 0 ? core::getTranslationText("sellforbucks", price.bucks)
                                             : core::getTranslationText("sellforprice", price.coins),
                             kSellX, 125, 14, saleRoom_, member_.whiteTexts);
    saleLabel_->name = "animalsalelabel";
    // The label has to be made first, because its width decides how far left the three lines may
    // reach. A right edge at 110 leaves them 2 * (200 - 110 - 3) = 174, or infoRoom_ if that is
    // less.
    const double saleRight = saleLabel_->x + saleLabel_->localBounds().width() / 2;
    fitLines({ageText_.get(), genderText_.get(), happinessText_.get()}, 16,
             std::min(infoRoom_, 2 * (kInfoX - saleRight - kGap)));
}

// A long name is set smaller, then wrapped, in its room under the picture.
void Interior::showName(const std::string& name) {
    if (!menu_) return;
    if (nameText_) nameText_->removeSelf();
    nameText_ = columnLabel(menu_.get(), name, kInfoX, kNameY, kNameSize, nameRoom_, member_.whiteTexts);
    nameText_->name = "animalnickname";
}

// Only the current id is cleared; selected_ keeps the animal, so whether the menu is open must be
// read from its visibility.
void Interior::closeAnimalMenu() {
    core::setZooItemID(-1);
    if (menu_) menu_->isVisible = false;
    closeButton_->isVisible = true;
}

// ---- The bars -------------------------------------------------------------------------

void Interior::refreshBar(CareBar& b, long long span, long long moment, const std::string& dueText,
                          const std::string& timerDue, const std::string& unit, const std::string& timerPrefix,
                          bool capAt100) {
    // `moment` is the time at which the care falls due, in seconds, so a moment already reached
    // unlocks the column. Until then the timer line and the lock are set at each call, but the bar
    // and its text only when the counter is at 0.
    const long long left = moment - platform::clock::now();
    if (left <= 0) {
        showBar(b, false, 0, dueText);
        setTimerLine(b, timerDue);
    } else {
        if (b.counter == 0) {
            // The share of the span still to wait: 150 seconds left of 300 give 50. A span of 0
            // counts as 1, which avoids a division by zero. When more is left than the span the
            // share passes 100; capAt100 holds back only the number in the text, not the value
            // given to the bar.
            const double share = 100.0 * static_cast<double>(left) / static_cast<double>(std::max(1LL, span));
            long long whole = static_cast<long long>(std::floor(share));
            if (capAt100) whole = std::min(100LL, whole);
            bar::setPercentage(b.bar, share);
            setBarText(b, std::to_string(whole) + unit);
        }
        setTimerLine(b, timerPrefix, core::formatTime(static_cast<double>(left)));
        if (b.lock) b.lock->isVisible = true;
    }
    // The bar is redrawn about as often as its share can change by a hundredth, if calls come once
    // a second. For a span of 300 the counter runs 0, 1, 2, 3 and starts over, so every fourth
    // call draws; below 100 every call does.
    if (++b.counter > span / 100) b.counter = 0;
}

// The first two spans were measured for the chosen animal by openAnimalMenu. The show's is the
// fixed rest that endAnimalAction adds, and it alone has a timer text for when it is due.
void Interior::refreshMenuBars() {
    if (!selected_) return;
    const auto& r = selected_->row;
    refreshBar(clean_, cleanLength_, r.lastclean, tr("percentdirty", 100), "", tr("unitclean"), tr("cleanin"), true);
    refreshBar(feed_, feedLength_, r.lastfed, tr("percenthungry", 100), "", tr("unitfull"), tr("feedin"), true);
    refreshBar(show_, kCollectLength, r.lastcollected, tr("careenergy", 100), tr("careready"), tr("unittired"),
               tr("zooshowin"), false);
}

// ---- Care tabs ------------------------------------------------------------------------

void Interior::careTabs() {
    const long long now = platform::clock::now();
    auto weak = weakSelf();
    for (const auto& f : figures_) {
        // An animal carries one tab at a time. A tapped tab is hidden but still held in f->tab, so
        // no other is made until endAnimalAction clears it after a finished care.
        if (!f->object->isVisible || f->tab) continue;
        const char* image = nullptr;
        std::string kind;
        // The order is the priority: an animal both dirty and hungry gets the cleaning tab, and
        // the feeding tab only after that care is done.
        if (care::isDue(f->row.lastclean, now)) {
            image = "tab-clean.png";
            kind = "clean";
        } else if (care::isDue(f->row.lastfed, now)) {
            image = "tab-eat.png";
            kind = "feed";
        } else if (care::isDue(f->row.lastcollected, now)) {
            image = "tab-show.png";
            kind = "zooshow";
        } else {
            continue;
        }
        auto tab = platform::newImage(f->object.get(), image);
        tab->name = "caretab" + std::to_string(f->row.dbid);
        tab->x = -0.2 * tab->width();
        tab->y = -tab->height();
        // The figure owns the tab and the tab its listener, so a strong pointer here would close a
        // circle and neither would be freed.
        std::weak_ptr<Figure> weakFigure = f;
        tab->addTouchListener(onRelease([weak, weakFigure, kind] {
            auto self = weak.lock();
            auto figure = weakFigure.lock();
            if (self && figure) self->tabTapped(figure, kind);
        }));
        f->tab = tab;
    }
}

void Interior::tabTapped(const FigurePtr& figure, const std::string& kind) {
    if (!figure->tab || !figure->tab->isVisible) return;
    figure->tab->isVisible = false;
    core::playSound(content::getAnimalSound(figure->row.zooname));
    openAnimalMenu(figure);
    // The opening can be refused, for instance when the animal's row is gone. Without this test
    // the care would start for the animal chosen before.
    if (selected_ != figure || !menu_ || !menu_->isVisible) return;
    if (kind == "clean")
        startCleanGame();
    else if (kind == "feed")
        openFoodPanel();
    else
        startZooShow();
}

// ---- The activities -------------------------------------------------------------------

void Interior::startCleanGame() {
    if (!selected_) return;
    menu_->isVisible = false;
    // The per-frame work rests while an activity is up. endAnimalAction starts it again, so every
    // way out of an activity has to end there.
    stopEnterFrame();
    if (cleanGroup_) cleanGroup_->removeSelf();
    auto weak = weakSelf();
    cleanGroup_ = scrubgame::start(root().get(), selected_->row.zooname, [weak] {
        auto self = weak.lock();
        if (!self || !self->isOpen()) return;
        core::addPoints(content::cleanrules::kCleanPoints);
        quests::processQuestLogic("clean*" + core::currentZooName);
        // This comes before endAnimalAction, which copies lastclean from the current row into the
        // figure's; the other way round it would copy the old time.
        core::resetAnimalCleanTimeValue();
        self->endAnimalAction("clean", true);
    }, "cleanGroup", "dirtspot");
}

void Interior::openFoodPanel() {
    if (!selected_) return;
    menu_->isVisible = false;
    stopEnterFrame();
    if (foodGroup_) foodGroup_->removeSelf();
    foodGroup_ = shops::foodstoreview::newfoodstore(activityCallback());
    if (!foodGroup_) {
        // The menu is already hidden and the frame work stopped, so a store that could not be made
        // must still take the common way back.
        endAnimalAction("feed", false);
        return;
    }
    root()->insert(foodGroup_);
    foodGroup_->y = 320;
    slideTo(foodGroup_, 0);
}

void Interior::startZooShow() {
    // With no show to start the button does nothing.
    if (!selected_ || !ui::overlays::isRegistered(ui::overlayname::kZooShow)) return;
    menu_->isVisible = false;
    stopEnterFrame();
    // A show left from before is closed first, so two never run on the same host; the host itself
    // is made once and used again.
    if (zooShow_) zooShow_->close();
    if (!showHost_) showHost_ = std::make_shared<ui::ActivityHost>(root(), activityCallback());
    zooShow_ = ui::overlays::open(ui::overlayname::kZooShow, showHost_);
    if (!zooShow_) {
        endAnimalAction("zooshow", false);
        return;
    }
    const auto& show = zooShow_->root();
    show->y = 400;
    slideTo(show, 0);
}

// The common way back from all three activities. With `done` false it only restores the menu and
// the frame work; with true it also records the new time, in the figure's row too, since the bars
// and the care tabs read that one.
void Interior::endAnimalAction(const std::string& kind, bool done) {
    if (!isOpen() || !menu_) return;
    menu_->isVisible = true;
    menu_->toFront();
    startEnterFrame();
    if (done && selected_) {
        auto& r = selected_->row;
        if (kind == "clean") {
            showBar(clean_, true, 100, core::getTranslationText("dialogpercentclean", 100));
            if (const auto* row = currentRow()) r.lastclean = asInt(*row, "lastclean");
        } else if (kind == "feed") {
            // Feeding sets its new time here, unlike cleaning, whose callback has done so before
            // the call. It must precede the reading of lastfed below.
            core::resetAnimalFoodTimeValue(core::selectedFoodTimeValue);
            showBar(feed_, true, 100, core::getTranslationText("dialogpercentful", 100));
            if (const auto* row = currentRow()) r.lastfed = asInt(*row, "lastfed");
        } else if (kind == "zooshow") {
            showBar(show_, true, 100, "100" + core::getTranslationText("unittired"));
            // The time stored is the end of the rest, not the moment of the show: at 1000 it is
            // 1300. It goes to the stored item, the current row and the figure, so that all three
            // agree.
            const long long due = platform::clock::now() + kCollectLength;
            core::updateZooItemLastCollected(core::currentZooID, due);
            if (!core::animalInfo.empty()) core::animalInfo.front()["lastcollected"] = due;
            r.lastcollected = due;
        }
        // The tab goes whichever care was done. If another is due, careTabs makes a fresh tab for
        // it.
        if (selected_->tab) selected_->tab->removeSelf();
        selected_->tab.reset();
    }
}

// ---- Selling --------------------------------------------------------------------------

void Interior::showSellDialog() {
    if (!selected_) return;
    menu_->isVisible = false;
    // Shown here because neither answer does it: both leave the menu hidden and go back to the
    // plain screen.
    closeButton_->isVisible = true;
    if (!sellDialog_) {
        sellDialog_ = platform::Group::create(root().get());
        sellDialog_->name = "selldialog";
        sellDialog_->x = kMenuX;
        sellDialog_->y = kMenuY;
        auto* d = sellDialog_.get();
        auto bg = platform::newImage(d, "dialog.png");
        bg->xScale = bg->yScale = 0.75;
        bg->x = 210;
        bg->y = 150;
        bg->addTouchListener([](platform::TouchEvent&) { return true; });
        // Kept within the board, its rim and a gap clear at each side.
        const double room = nurseryparts::boardRight(*bg) - nurseryparts::boardLeft(*bg) - 2 * kGap;
        core::fittedText(d, core::getTranslationText("sellanimal"), 210, 125, platform::kSystemFontBold, 15, room,
                         kLeastSize)
            ->setTextColor(0, 0, 0);
        auto weak = weakSelf();
        // The helper may use references, since it runs only within this call. The listeners
        // outlive it and so copy `weak` and `act`.
        auto addAnswer = [&](const char* key, const char* image, double x, void (Interior::*act)()) {
            platform::ObjectPtr b;
            if (member_.plainSellPrompt) {
                b = platform::newImage(d, image);
                b->addTouchListener(onRelease([weak, act] {
                    if (auto self = weak.lock()) (self.get()->*act)();
                }));
            } else {
                auto button = core::newButton(core::getTranslationText(key), [weak, act](platform::TouchEvent&) {
                    if (auto self = weak.lock()) (self.get()->*act)();
                    return true;
                });
                d->insert(button);
                b = button;
            }
            b->name = std::string("sell") + key;
            b->x = x;
            b->y = 200;
            b->xScale = b->yScale = 0.75;
        };
        addAnswer("yes", "button-yes.png", 150, &Interior::sell);
        addAnswer("no", "button-no.png", 275, &Interior::keep);
    }
    sellDialog_->isVisible = true;
    sellDialog_->toFront();
}

void Interior::sell() {
    // Yes counts once: the first one hides the dialog and forgets the animal.
    if (!sellDialog_ || !sellDialog_->isVisible || !selected_) return;
    sellDialog_->isVisible = false;
    // The figure moves to a local pointer, so selected_ is empty at once while the rest of the
    // sale can still use the animal.
    auto figure = std::move(selected_);
    selected_.reset();
    auto fly = [&figure](const platform::ObjectPtr& credit) {
        // Each credit picture serves every sale. A second sale within the 4 seconds of the flight
        // would otherwise have two tweens pulling at it.
        platform::cancelTransitionsOf(credit.get());
        credit->x = figure->object->x;
        credit->y = figure->object->y;
        credit->alpha = 1;
        credit->toFront();
        platform::TweenParams t;
        t.time = 4000;
        t.x = t.y = 20;
        t.alpha = 0;
        t.easing = platform::Easing::OutExpo;
        platform::transitionTo(credit, t);
    };
    if (sellCost_ > 0) {
        fly(coinCredit_);
        core::addCoins(sellCost_);
    }
    if (sellBucks_ > 0) {
        fly(bucksCredit_);
        core::addBucks(sellBucks_);
    }
    core::playSound(core::coinSound);
    core::removeZooItem(figure->row.dbid);
    // Hidden, not taken out of figures_: openAnimalMenu and careTabs both pass over a figure that
    // is not visible.
    figure->object->isVisible = false;
    core::setZooItemID(-1);
}

void Interior::keep() {
    core::setZooItemID(-1);
    if (sellDialog_) sellDialog_->isVisible = false;
}

// ---- Renaming -------------------------------------------------------------------------

void Interior::openNameDialog() {
    // One dialog at a time. The menu's own close button is hidden meanwhile, and endNameDialog
    // brings it back.
    if (nameDialog_ || !selected_) return;
    menuClose_->isVisible = false;
    const auto* row = currentRow();
    auto content = platform::Group::create(nullptr);
    auto current = platform::newText(content.get(), row ? asText(*row, "nickname") : "", 0, 0,
                                     platform::kSystemFontBold, 18, 200, platform::TextAlign::Center);
    current->setTextColor(0, 0, 0);
    current->x = 185;
    current->y = 20;
    auto label = platform::newText(content.get(), core::getTranslationText("newnamelabel"), 15, 60,
                                   platform::kSystemFontBold, 16);
    label->setTextColor(0, 0, 0);
    // It ends short of the field at x 120, its left edge staying where it is.
    shrinkTo(*label, 120 - 15 - 2 * kGap, kLeastSize);
    // The text's x is its middle, so it is set from the width after shrinking: a label 80 wide
    // goes to 55 and begins at 15.
    label->x = 15 + label->width() / 2;
    nameField_ = platform::newTextField(content.get(), 120, 55, 220, 36);
    nameField_->name = "renamefield";
    nameField_->releaseOnSubmit = !member_.renameKeepsKeyboard;

    auto o = ui::dialog::paperOptions();
    o.displayObject = content;
    auto weak = weakSelf();
    ui::dialog::DialogButtonSpec ok;
    ok.default_ = ok.over = "button-ok.png";
    ok.onRelease = [weak](platform::TouchEvent&) {
        if (auto self = weak.lock()) self->nameEntered();
        return true;
    };
    o.buttons.push_back(std::move(ok));
    if (member_.renameNoButton) {
        ui::dialog::DialogButtonSpec no;
        no.default_ = no.over = "button-no.png";
        no.onRelease = [weak](platform::TouchEvent&) {
            if (auto self = weak.lock()) self->endNameDialog();
            return true;
        };
        o.buttons.push_back(std::move(no));
    }
    nameDialog_ = ui::dialog::create(std::move(o));
    nameDialog_->name = "renamedialog";
    root()->insert(nameDialog_);
}

// Each part is tested first, so this may be called with nothing open. Emptying nameDialog_ is what
// lets openNameDialog work again.
void Interior::endNameDialog() {
    if (nameField_) nameField_->removeSelf();
    nameField_.reset();
    if (nameDialog_) ui::dialog::close(nameDialog_);
    nameDialog_.reset();
    if (menuClose_) menuClose_->isVisible = true;
}

void Interior::nameEntered() {
    // The text is read before anything closes, since endNameDialog removes the field.
    const std::string name = nameField_ ? nameField_->text() : "";
    // The untouched placeholder is never saved as a name. A dialog with a No button stays open for
    // another try; one without it closes, as there would be no other way to give up.
    if (name == kRenamePlaceholder) {
        // The stand-in box of a platform without a text field: nothing was typed.
        if (!member_.renameNoButton) endNameDialog();
        return;
    }
    const long long id = core::currentZooID;
    endNameDialog();
    showName(name);
    // The name is kept in three places: the stored item, the current row, which fills the next
    // rename dialog, and the figure's row, found by id.
    core::updateZooItemName(id, name);
    if (!core::animalInfo.empty()) core::animalInfo.front()["nickname"] = name;
    for (auto& f : figures_)
        if (f->row.dbid == id) f->row.nickname = name;
}

}  // namespace habitats::interior
