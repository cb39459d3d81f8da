#include "zoo/zoovisittools.h"

#include <algorithm>

#include "core/backend.h"
#include "core/button.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/json.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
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
constexpr double kRowX = 50, kRowY = 45, kRowStep = 55;
constexpr double kRowScale = 0.5;
constexpr double kRowIconLeft = 20, kRowIconTop = -15;
constexpr double kRowLabelLeft = 65, kRowLabelTop = -10;
constexpr double kCheckmarkDx = 35, kCheckmarkDy = -10;
constexpr double kCloseX = 395, kCloseY = 25;
constexpr double kPaidTextX = 205, kPaidTextY = 200, kPaidTextWidth = 380;
constexpr double kYayX = 200, kYayY = 250;
constexpr int kTextSize = 20;

void setShown(const platform::ObjectPtr& object, bool shown) {
    if (object) object->isVisible = shown;
}

// A tap that acted: the map's gesture handler sees the touch end, and the touch is taken.
bool taken(ZooScreen& s, platform::TouchEvent& event) {
    if (s.localVars.pinchZoomOn) pinchZoom(event);
    return true;
}

void limitAlert(const std::string& key, int limit) {
    platform::showAlert(core::getTranslationText("wildnest"), core::getTranslationText(key, limit), {"OK"});
}

void showWageDialog(ZooScreen& s) {
    auto& lv = s.localVars;
    if (!lv.displayObjectDlg) return;
    lv.displayObjectDlg->toFront();
    lv.displayObjectDlg->isVisible = true;
    setShown(s.backButton, false);
}

// ---- Tips --------------------------------------------------------------------------

// The tip given: the jar flies off and fades for the rest of the visit, and
// the coin flies to the corner.
void flyOff(ZooScreen& s, const platform::ObjectPtr& jar) {
    jar->removeAllTouchListeners();
    platform::TweenParams p;
    p.time = kFlyMs;
    p.easing = platform::Easing::OutExpo;
    p.x = static_cast<double>(platform::rnd::integer(0, kJarFlightRange));
    p.y = static_cast<double>(platform::rnd::integer(0, kJarFlightRange));
    p.alpha = 0;
    p.onComplete = [](const platform::ObjectPtr& o) { o->isVisible = false; };
    platform::transitionTo(jar, p);

    flyCoinToCorner(s, {jar->x, jar->y}, kFlyMs);
    core::playSound(core::coinSound);
}

// The reply for the tip sent from `sentFrom`. The tip counts only when the
// backend took it; the jar acts only while it is still the visit's jar.
void tipAnswered(const std::weak_ptr<platform::DisplayObject>& sentFrom, const std::string& body) {
    auto reply = platform::parseJson(body);
    bool confirmed = reply && reply->is_object() && platform::jsonBool(platform::jsonGet(*reply, "result"));
    auto* s = liveZooScreen();
    auto jar = sentFrom.lock();
    bool ours = s && jar && !jar->isRemoved() && s->localVars.tipZoo == jar;
    if (ours) s->localVars.tipPending = false;
    if (!confirmed) return;
    core::UpdSentTips(1);
    quests::processQuestLogic("send*tip");
    core::addPoints(1);
    if (ours) flyOff(*s, jar);
}

void sendTip(ZooScreen& s) {
    s.localVars.tipPending = true;
    std::weak_ptr<platform::DisplayObject> jar = s.localVars.tipZoo;
    const std::string params = core::backendParams(
        {{"fromid", core::playerID}, {"toid", core::currentZooOwner}, {"category", "coin"}, {"giftid", "1"}});
    auto onReply = [jar](const std::string& body) { tipAnswered(jar, body); };
    // A request stand-in (tests of the screens) answers every request itself.
    if (core::callToBackendHook) {
        core::sendToBackend("sendtip.php", params, onReply, false);
        return;
    }
    // No reply at all: no tip, and the jar may be tapped again.
    core::callToBackend("sendtip.php", params, onReply, false, [jar] { tipAnswered(jar, ""); });
}

// A sum of ratings that would overflow stays where it is.
long long addSaturating(long long a, long long b) {
    long long out = 0;
    if (__builtin_add_overflow(a, b, &out)) return a;
    return out;
}

}  // namespace

// ---- Tip jar -----------------------------------------------------------------------

bool tipZooTouch(platform::TouchEvent& event) {
    if (!tapEnded(event, kVisitTapLimit)) return false;
    auto* s = liveZooScreen();
    if (!s || !s->localVars.tipZoo) return false;
    auto& lv = s->localVars;
    if (lv.tipPending) return taken(*s, event);
    if (core::sentTipsToday() < lv.maxtips)
        sendTip(*s);
    else
        limitAlert("alreadytippedzoos", lv.maxtips);
    return taken(*s, event);
}

void sendTipCallback(const std::string& reply) {
    auto* s = liveZooScreen();
    tipAnswered(s ? s->localVars.tipZoo : nullptr, reply);
}

// ---- Wage sign and task dialog ------------------------------------------------------

bool wageZooTouch(platform::TouchEvent& event) {
    if (!tapEnded(event, kVisitTapLimit)) return false;
    auto* s = liveZooScreen();
    if (!s) return false;
    auto& lv = s->localVars;
    if (core::wagesToday() < lv.maxwages) {
        initWageDialog();
        for (auto& task : lv.wageCheckmarks) setShown(task.mark, task.count >= task.goal);
        showWageDialog(*s);
    } else {
        limitAlert("alreadydidjobs", lv.maxwages);
    }
    return taken(*s, event);
}

void initWageDialog() {
    auto* s = liveZooScreen();
    if (!s || s->localVars.displayObjectDlg) return;
    auto& lv = s->localVars;
    auto dlg = platform::Group::create(s->rootGroup.get());
    dlg->name = "wageDialog";
    dlg->isVisible = false;
    dlg->x = kDialogX;
    dlg->y = kDialogY;
    lv.displayObjectDlg = dlg;

    auto background = platform::newImage(dlg.get(), "dialog.png", 0, 0);
    background->addTouchListener(swallowTouch);

    auto title = platform::newText(dlg.get(), core::getTranslationText("dotasks"), kTitleLeft, kTitleTop,
                                   platform::kSystemFontBold, kTextSize);
    title->setTextColor(0, 0, 0);

    struct Task {
        const char* icon;
        const char* label;
    };
    const Task tasks[] = {{"trash.png", "pickuptrash"}, {"tab-clean.png", "cleananimal"}};
    lv.wageCheckmarks.clear();
    for (std::size_t k = 0; k < std::size(tasks); ++k) {
        double rowY = kRowY + kRowStep * static_cast<double>(k + 1);
        auto row = platform::Group::create(dlg.get());
        row->x = kRowX;
        row->y = rowY;
        auto plate = platform::newImage(row.get(), "button-profile.png");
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
        mark->x = kRowX + kCheckmarkDx;
        mark->y = rowY + kCheckmarkDy;
        mark->isVisible = false;
        lv.wageCheckmarks.push_back({mark, 0, 1});
    }

    auto close = platform::newImage(dlg.get(), "close.png");
    close->name = "wageClose";
    close->x = kCloseX;
    close->y = kCloseY;
    close->addTouchListener(closeWageDialog);
    lv.wageClose = close;

    auto paid = platform::newText(dlg.get(), core::getTranslationText("finishedwage", kWageCoins), 0, 0,
                                  platform::kSystemFontBold, kTextSize, kPaidTextWidth, platform::TextAlign::Center);
    paid->setTextColor(0, 0, 0);
    paid->x = kPaidTextX;
    paid->y = kPaidTextY;
    paid->isVisible = false;
    lv.wageCollectedText = paid;

    auto yay = core::newButton(core::getTranslationText("yay"), closeWageDialog);
    yay->name = "wageYay";
    yay->x = kYayX;
    yay->y = kYayY;
    yay->isVisible = false;
    dlg->insert(yay);
    lv.wageCollectedYay = yay;
}

bool closeWageDialog(platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Began) vibrateIfOn();
    if (event.phase != platform::TouchPhase::Ended) return true;
    auto* s = liveZooScreen();
    if (!s) return true;
    setShown(s->localVars.displayObjectDlg, false);
    backButtonForViewer(*s);
    return true;
}

void payWage() {
    auto* s = liveZooScreen();
    if (!s) return;
    auto& lv = s->localVars;
    if (lv.wageCollected || lv.wageCheckmarks.empty() || core::wagesToday() >= lv.maxwages) return;
    for (const auto& task : lv.wageCheckmarks)
        if (task.count < task.goal) return;

    core::addCoins(kWageCoins);
    core::playSound(core::coinSound);
    for (auto& task : lv.wageCheckmarks) setShown(task.mark, true);
    setShown(lv.wageCollectedText, true);
    setShown(lv.wageCollectedYay, true);
    lv.wageCollected = true;
    setShown(lv.wageZoo, false);
    showWageDialog(*s);
    quests::processQuestLogic("wage*" + core::currentZooOwner);
    core::UpdWages(1);
}

// ---- Rating average -----------------------------------------------------------------

void addZooRate(long long rate, long long count) {
    auto* s = liveZooScreen();
    if (!s) return;
    auto& lv = s->localVars;
    lv.zooRatesCount = addSaturating(lv.zooRatesCount, count);
    lv.zooRatesSum = addSaturating(lv.zooRatesSum, rate);
    if (lv.zooRatesCount <= 0) return;
    // Rounded up; the bar shows 0 to 5 stars.
    long long average = lv.zooRatesSum / lv.zooRatesCount + (lv.zooRatesSum % lv.zooRatesCount > 0 ? 1 : 0);
    socialServices().setRating(static_cast<double>(std::clamp<long long>(average, 0, kMaxStars)));
}

}  // namespace zoo
