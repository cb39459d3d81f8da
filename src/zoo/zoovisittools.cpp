/*
 * Lets a visitor tip the zoo, earn a wage for two tasks and see the average rating. A tap on the
 * jar sends a request; its reply, not the tap, raises the day's count and sends the jar off, and
 * tipPending_ blocks a second request in between. A tap on the sign builds the dialog, which must
 * exist before countTask counts anything; each counted task then tries payWage. The day's limits
 * are read from core, while the task counts and wageCollected_ are kept here. Ratings are held as
 * a running count and sum.
 */
#include "zoo/zoovisittools.h"

#include <algorithm>

#include "core/backend.h"
#include "core/button.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/sound.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/json.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "ui/frame.h"
#include "zoo/socialservices.h"
#include "zoo/zoopinch.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"

namespace zoo {

namespace {

constexpr double kFlyMs = 4000;
constexpr long long kJarFlightRange = 300;
constexpr int kMaxStars = 5;

// The wage dialog: a 440 by 280 panel in the middle of the screen; the
// places of its parts are relative to its top left corner.
constexpr double kDialogX = 20, kDialogY = 20;
constexpr double kTitleLeft = 75, kTitleTop = 42;
// Rows are numbered from 1 when placed, so they sit at 45 + 55 = 100 and 45 + 110 = 155 in the
// dialog.
constexpr double kRowX = 50, kRowY = 45, kRowStep = 55;
constexpr double kRowScale = 0.5;
constexpr double kRowIconLeft = 20, kRowIconTop = -15;
constexpr double kRowLabelLeft = 65, kRowLabelTop = -10;
constexpr double kCheckmarkDx = 35, kCheckmarkDy = -10;
constexpr double kCloseX = 395, kCloseY = 25;
constexpr double kPaidTextX = 205, kPaidTextY = 200, kPaidTextWidth = 380;
constexpr double kYayX = 200, kYayY = 250;
constexpr int kTextSize = 20;

// Null is allowed, so callers need not check whether a part such as the wage sign was ever given
// or made.
void setShown(const platform::ObjectPtr& object, bool shown) {
    if (object) object->isVisible = shown;
}

void limitAlert(const std::string& key, int limit) {
    platform::showAlert(core::getTranslationText("wildnest"), core::getTranslationText(key, limit), {"OK"});
}

// The reply to a tip: only a `result` true gives it (today's count, the
// quest event, the tipper's point). True when it was given.
bool countTip(const std::string& body) {
    if (!tipTaken(body)) return false;
    // Nothing from here on uses the screen, which lets a late reply count its tip after the visit
    // has ended.
    core::UpdSentTips(1);
    quests::processQuestLogic("send*tip");
    core::addPoints(1);
    return true;
}

// A sum of ratings that would overflow stays where it is.
long long addSaturating(long long a, long long b) {
    long long out = 0;
    if (__builtin_add_overflow(a, b, &out)) return a;
    return out;
}

}  // namespace

// A tap that acted: the map's gesture handler sees the touch end, and the touch is taken.
bool VisitTools::taken(platform::TouchEvent& event) {
    if (s_.pinch.zoomOn) pinchZoom(s_, event);
    return true;
}

// Serves both the tap on the sign and the payout. The back button hidden here comes back in
// closeWageDialog.
void VisitTools::showWageDialog() {
    if (!displayObjectDlg_) return;
    displayObjectDlg_->toFront();
    displayObjectDlg_->isVisible = true;
    s_.options.hideBackButton();
}

// ---- Tips --------------------------------------------------------------------------

void VisitTools::attach(platform::ObjectPtr jar, platform::ObjectPtr sign) {
    tipZoo_ = std::move(jar);
    wageZoo_ = std::move(sign);
    if (tipZoo_) tipZoo_->addTouchListener([this](platform::TouchEvent& e) { return tapJar(e); });
    if (wageZoo_) wageZoo_->addTouchListener([this](platform::TouchEvent& e) { return tapSign(e); });
}

// The tip given: the jar flies off and fades for the rest of the visit, and
// the coin flies to the corner.
void VisitTools::flyOff(const platform::ObjectPtr& jar) {
    // The listeners go first, because the jar stays visible during its flight and could otherwise
    // be tapped for another tip.
    jar->removeAllTouchListeners();
    platform::TweenParams p;
    p.time = kFlyMs;
    p.easing = platform::Easing::OutExpo;
    p.x = static_cast<double>(platform::rnd::integer(0, kJarFlightRange));
    p.y = static_cast<double>(platform::rnd::integer(0, kJarFlightRange));
    p.alpha = 0;
    p.onComplete = [](const platform::ObjectPtr& o) { o->isVisible = false; };
    platform::transitionTo(jar, p);

    flyCoinToCorner(s_, {jar->x, jar->y}, kFlyMs);
    core::playSound(core::coinSound);
}

// The reply for the tip sent from `sentFrom`. The tip counts only when the
// backend took it; the jar acts only while it is still the visit's jar.
void VisitTools::tipAnswered(const std::weak_ptr<platform::DisplayObject>& sentFrom, const std::string& body) {
    auto jar = sentFrom.lock();
    // The lock gives null once the jar is destroyed, and the comparison with tipZoo_ rejects a jar
    // that attach has since replaced.
    bool ours = !s_.tornDown && jar && !jar->isRemoved() && tipZoo_ == jar;
    if (ours) tipPending_ = false;
    // countTip must stand first: with the operands swapped, a tip the backend took would go
    // uncounted whenever the jar is no longer ours.
    if (countTip(body) && ours) flyOff(jar);
}

void VisitTools::sendTip() {
    // Set before the request goes out, so that an answer cannot clear the flag first and leave the
    // jar blocked.
    tipPending_ = true;
    std::weak_ptr<platform::DisplayObject> jar = tipZoo_;
    const std::string params = core::backendParams(
        {{"fromid", core::playerID}, {"toid", core::currentZooOwner}, {"category", "coin"}, {"giftid", "1"}});
    // A reply may come after the visit has ended: the tip counts all the
    // same, and the jar acts only on the screen it was sent from.
    auto onReply = [this, jar, alive = s_.lifetime()](const std::string& body) {
        // The lifetime must be checked before any member is used, since the captured this is no
        // longer valid once the screen is gone.
        if (!alive.expired())
            tipAnswered(jar, body);
        else
            countTip(body);
    };
    // No reply at all: no tip, and the jar may be tapped again.
    core::callToBackend("sendtip.php", params, onReply, false, [this, jar, alive = s_.lifetime()] {
        if (!alive.expired()) tipAnswered(jar, "");
    });
}

bool VisitTools::tapJar(platform::TouchEvent& event) {
    if (!tapEnded(event, kVisitTapLimit)) return false;
    if (s_.tornDown || !tipZoo_) return false;
    // A tap during the wait is taken but sends nothing. As the count rises only with the reply,
    // this also keeps the limit exact: at 39 tips one more request goes out, not several.
    if (tipPending_) return taken(event);
    if (core::sentTipsToday() < kMostTipsADay)
        sendTip();
    else
        limitAlert("alreadytippedzoos", kMostTipsADay);
    return taken(event);
}

// ---- Wage sign and task dialog ------------------------------------------------------

bool VisitTools::tapSign(platform::TouchEvent& event) {
    if (!tapEnded(event, kVisitTapLimit)) return false;
    if (s_.tornDown) return false;
    if (core::wagesToday() < kMostWagesADay) {
        initWageDialog();
        // countTask raises the counts without touching the marks, so they are brought up to date
        // at each opening. With trash done and no animal cleaned, only the first mark shows.
        for (auto& task : wageCheckmarks_) setShown(task.mark, task.count >= task.goal);
        showWageDialog();
    } else {
        limitAlert("alreadydidjobs", kMostWagesADay);
    }
    return taken(event);
}

void VisitTools::initWageDialog() {
    // Later calls stop here and keep the dialog with its counts; building it again would clear the
    // progress made.
    if (s_.tornDown || displayObjectDlg_) return;
    auto dlg = platform::Group::create(s_.rootGroup.get());
    dlg->name = "wageDialog";
    dlg->isVisible = false;
    dlg->x = kDialogX;
    dlg->y = kDialogY;
    displayObjectDlg_ = dlg;

    auto background = platform::newImage(dlg.get(), "dialog.png", 0, 0);
    background->addTouchListener(swallowTouch);

    auto title = platform::newText(dlg.get(), core::getTranslationText("dotasks"), kTitleLeft, kTitleTop,
                                   platform::kSystemFontBold, kTextSize);
    title->setTextColor(0, 0, 0);

    struct TaskRow {
        const char* icon;
        const char* label;
    };
    // The order must match the Task enum, because countTask uses a Task value as the index into
    // wageCheckmarks_.
    const TaskRow tasks[] = {{"trash.png", "pickuptrash"}, {"tab-clean.png", "cleananimal"}};
    wageCheckmarks_.clear();
    for (std::size_t k = 0; k < std::size(tasks); ++k) {
        double rowY = kRowY + kRowStep * static_cast<double>(k + 1);
        auto row = platform::Group::create(dlg.get());
        row->x = kRowX;
        row->y = rowY;
        auto plate = platform::newImage(row.get(), "button-profile.png");
        // The reference point is set before the position, so that 0, 0 puts the middle of the
        // plate's left edge at the row's origin.
        plate->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
        plate->x = 0;
        plate->y = 0;
        plate->xScale = plate->yScale = kRowScale;
        auto icon = platform::newImage(row.get(), tasks[k].icon);
        icon->setReferencePointKeepXY(platform::RefPoint::TopLeft);
        icon->x = kRowIconLeft;
        icon->y = kRowIconTop;
        icon->xScale = icon->yScale = kRowScale;
        auto label = platform::newText(row.get(), core::getTranslationText(tasks[k].label), kRowLabelLeft,
                                       kRowLabelTop, platform::kSystemFontBold, kTextSize);
        label->setTextColor(0, 0, 0);

        auto mark = platform::newImage(dlg.get(), "checkmark.png");
        mark->name = "wageCheckmark" + std::to_string(k + 1);
        // The mark belongs to the dialog and not to the row group, so the row's offset is added by
        // hand: the first mark lands at 85, 90 and the second at 85, 145.
        mark->x = kRowX + kCheckmarkDx;
        mark->y = rowY + kCheckmarkDy;
        mark->isVisible = false;
        // Starts at 0 with a goal of 1, so a single piece of trash and a single cleaned animal are
        // enough.
        wageCheckmarks_.push_back({mark, 0, 1});
    }

    // Shared by the close image and the yay button. It takes the touch in every phase, also those
    // closeWageDialog ignores.
    auto closeTap = [this](platform::TouchEvent& e) {
        closeWageDialog(e);
        return true;
    };
    auto close = ui::frame::closeImage(dlg.get(), ui::frame::at("wageClose", kCloseX, kCloseY));
    close->addTouchListener(closeTap);
    wageClose_ = close;

    auto paid = platform::newText(dlg.get(), core::getTranslationText("finishedwage", kWageCoins), 0, 0,
                                  platform::kSystemFontBold, kTextSize, kPaidTextWidth, platform::TextAlign::Center);
    paid->setTextColor(0, 0, 0);
    paid->x = kPaidTextX;
    paid->y = kPaidTextY;
    paid->isVisible = false;
    wageCollectedText_ = paid;

    auto yay = core::newButton(core::getTranslationText("yay"), closeTap);
    yay->name = "wageYay";
    yay->x = kYayX;
    yay->y = kYayY;
    yay->isVisible = false;
    dlg->insert(yay);
    wageCollectedYay_ = yay;
}

void VisitTools::closeWageDialog(platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
    if (event.phase != platform::TouchPhase::Ended || s_.tornDown) return;
    // Hidden, not removed, so the counts survive and the next tap on the sign shows the same
    // dialog.
    setShown(displayObjectDlg_, false);
    s_.options.backButtonForViewer();
}

void VisitTools::countTask(Task task) {
    // Work done before the dialog exists is not counted. The size check keeps the index below in
    // range.
    if (s_.tornDown || !displayObjectDlg_ || wageCheckmarks_.size() <= task) return;
    ++wageCheckmarks_[task].count;
    payWage();
}

void VisitTools::payWage() {
    if (s_.tornDown) return;
    if (wageCollected_ || wageCheckmarks_.empty() || core::wagesToday() >= kMostWagesADay) return;
    // Every task must reach its goal, and extra work on one does not help the other: three pieces
    // of trash and no cleaned animal pay nothing.
    for (const auto& task : wageCheckmarks_)
        if (task.count < task.goal) return;

    core::addCoins(kWageCoins);
    core::playSound(core::coinSound);
    for (auto& task : wageCheckmarks_) setShown(task.mark, true);
    setShown(wageCollectedText_, true);
    setShown(wageCollectedYay_, true);
    // Set before the quest event is reported, so that a task counted as a result of it could not
    // pay a second time.
    wageCollected_ = true;
    setShown(wageZoo_, false);
    // Opens the dialog even if the visitor had closed it, so that the payment text and the yay
    // button are seen. The sign is hidden by now and cannot open it again.
    showWageDialog();
    quests::processQuestLogic("wage*" + core::currentZooOwner);
    core::UpdWages(1);
}

// ---- Rating average -----------------------------------------------------------------

void VisitTools::startRatings(long long count, long long sum) {
    // Replaces both totals without redrawing; the bar changes at the next addRate.
    zooRatesCount_ = count;
    zooRatesSum_ = sum;
}

void VisitTools::addRate(long long rate, long long count) {
    if (s_.tornDown) return;
    zooRatesCount_ = addSaturating(zooRatesCount_, count);
    zooRatesSum_ = addSaturating(zooRatesSum_, rate);
    // Guards the division below; with no ratings the bar keeps what it shows.
    if (zooRatesCount_ <= 0) return;
    // Rounded up; the bar shows 0 to 5 stars.
    long long average = zooRatesSum_ / zooRatesCount_ + (zooRatesSum_ % zooRatesCount_ > 0 ? 1 : 0);
    // A sum of 13 over 3 ratings gives 4 with remainder 1, so 5 stars, while 12 over 3 stays 4. A
    // negative sum needs no extra step, since the division already cuts toward zero, and the clamp
    // then makes it 0.
    socialServices().setRating(static_cast<double>(std::clamp<long long>(average, 0, kMaxStars)));
}

bool tipTaken(const std::string& body) {
    // Text that does not parse yields no value and so counts as a tip not taken.
    auto reply = platform::parseJson(body);
    return reply && core::succeeded(*reply);
}

}  // namespace zoo
