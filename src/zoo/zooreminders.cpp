#include "zoo/zooreminders.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/reply.h"
#include "core/servertime.h"
#include "core/sound.h"
#include "core/zooawards.h"
#include "platform/json.h"
#include "platform/scene.h"
#include "ui/gamebar.h"
#include "zoo/socialservices.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"

namespace zoo {

namespace {

constexpr int kReminderFrames = 600;
constexpr int kServerDateFrames = 100;
constexpr int kVibrationLevel = 2;
constexpr long long kDay = 86400;
const char* const kDayMarker = "lastplayingdate";

// The counter of the live screen, when there still is one.
void setReminderCounter(int value) {
    if (auto* s = liveZooScreen()) s->loopCounters.notification = value;
}

void reminderShown() {
    if (auto* s = liveZooScreen(); s && s->screenGroup) s->screenGroup->openPart(s->loopCounters.reminder);
}

// Any answer to a reminder but the daily bonus starts the next wait.
void reminderAnswered() {
    setReminderCounter(1);
    if (auto* s = liveZooScreen(); s && s->screenGroup) s->screenGroup->closePart(s->loopCounters.reminder);
}

// A reminder whose "ok" leads to another screen.
SocialServices::ReminderAnswer leadsTo(std::string scene) {
    return [scene = std::move(scene)](const std::string& answer) {
        reminderAnswered();
        auto* s = liveZooScreen();
        if (answer != "ok" || !s) return;
        s->tearDown();
        // A screen this build does not have yet: the way leads home instead.
        platform::scenes::changeScene(platform::scenes::isRegistered(scene) ? scene : "loadzoofromzoo");
    };
}

// The reply of a backend check: nothing when it is not a JSON object.
std::optional<bool> replyResult(const std::string& reply) {
    auto json = platform::parseJson(reply);
    if (!json || !json->is_object()) return std::nullopt;
    return core::succeeded(*json);
}

void askVibration() {
    core::updateNotification("vibration");
    socialServices().notifyVibration([](const std::string& answer) {
        if (answer == "yes") {
            core::updateSettingsDB("option2", core::VIBRATION_OFF);
            core::setVibrationMode(core::VIBRATION_OFF);
        }
        reminderAnswered();
    });
    reminderShown();
}

void askZooKeeperRequests() {
    core::sendToBackend(
        "pendingzookeeperrequests.php", core::backendParams({{"playerid", core::playerID}}),
        [](const std::string& reply) {
            // The screen was left meanwhile: the next visit asks again.
            if (!liveZooScreen()) return;
            auto waiting = replyResult(reply);
            // Not understood: tried again after the next wait, unmarked.
            if (!waiting) return setReminderCounter(1);
            core::updateNotification("zookeepers");
            if (!*waiting) return setReminderCounter(1);
            socialServices().notifyPendingZooKeepersRequest(leadsTo("zookeepers1"));
            reminderShown();
        },
        false);
}

void remind(const char* marker, const core::Seam<void(SocialServices::ReminderAnswer)>& dialog) {
    core::updateNotification(marker);
    dialog(leadsTo("community"));
    reminderShown();
}

void payDailyBonus() {
    core::addCoins(kDailyBonusCoins);
    core::addBucks(core::playerBonusBucks);
    core::playSound(core::coinSound);
}

// The bonus is paid only on a reply that says it is due; the day is marked
// then, so that it is paid once. Any other reply leaves the day open.
void askDailyBonus() {
    core::sendToBackend("checkdailybonus.php",
                        core::backendParams({{"playerid", core::playerID},
                                             {"points", std::to_string(core::playerPoints)},
                                             {"coins", std::to_string(core::playerCoins)}}),
                        [](const std::string& reply) {
                            if (!liveZooScreen() || replyResult(reply) != true) return;
                            core::updateNotification("dailybonus");
                            socialServices().notifyDailyBonus([](const std::string&) {
                                payDailyBonus();
                                if (auto* s = liveZooScreen(); s && s->screenGroup)
                                    s->screenGroup->closePart(s->loopCounters.reminder);
                            });
                            reminderShown();
                        },
                        false);
}

// The first due reminder of the chain, and only that one.
void runReminderChain(ZooScreen& s) {
    s.loopCounters.notification = 0;
    if (core::playerLevel == kVibrationLevel && !core::isAlreadyNotified("vibration") && !core::isNook &&
        !core::isKindle)
        return askVibration();
    if (!core::isAlreadyNotified("zookeepers")) return askZooKeeperRequests();
    if (!core::isAlreadyNotified("gifts") && core::sentGiftsToday() < core::getMaxGiftsToGive(core::playerPoints))
        return remind("gifts", socialServices().notifySendGifts);
    if (!core::isAlreadyNotified("tips") && core::sentTipsToday() < kMostTipsADay)
        return remind("tips", socialServices().notifySendTips);
    if (!core::isAlreadyNotified("dailybonus")) return askDailyBonus();
}

// The marker's form of a server day.
std::string dayMarker(const std::string& today) { return today + " 00:00:00"; }

}  // namespace

void reminderChainStep() {
    auto* s = liveZooScreen();
    if (!s || core::tutorialOn != 0) return;
    int& counter = s->loopCounters.notification;
    if (counter > kReminderFrames)
        runReminderChain(*s);
    else if (counter != 0)
        ++counter;
}

void serverDateStep() {
    auto* s = liveZooScreen();
    if (!s) return;
    int& counter = s->loopCounters.serverdate;
    if (counter > kServerDateFrames) {
        // Known already in this run: no request ever again during this visit.
        if (core::getServerDateTime()) return;
        counter = 0;
        core::requestServerDate(false, [](bool set) {
            if (!set) {
                // Not understood: asked again 100 frames later.
                if (auto* now = liveZooScreen()) now->loopCounters.serverdate = 1;
                return;
            }
            const auto& d = core::currentServerDate;
            countPlayingDay(d.year + "-" + d.month + "-" + d.day);
        });
    } else if (counter > 0) {
        ++counter;
    }
}

void countPlayingDay(const std::string& today) {
    auto since = core::secondsFromLastDate(kDayMarker);
    if (!since) return;
    if (*since == -1) return core::updateNotification(kDayMarker, dayMarker(today));
    if (*since < kDay) return;
    core::updateNotification(kDayMarker, dayMarker(today));
    const bool nextDay = *since < 2 * kDay;
    for (const auto& streak : kDayStreaks) {
        if (nextDay)
            core::incZooAwards(streak.award, 1);
        else if (core::getZooAwardStatus(streak.award) < streak.target)
            core::setZooAwards(streak.award, 0);
    }
}

}  // namespace zoo
