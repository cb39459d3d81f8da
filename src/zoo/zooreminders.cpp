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
#include "ui/gamebar.h"
#include "zoo/socialservices.h"
#include "zoo/zoooptions.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"

namespace zoo {

namespace {

constexpr int kReminderFrames = 600;
constexpr int kServerDateFrames = 100;
constexpr int kVibrationLevel = 2;
constexpr long long kDay = 86400;
const char* const kDayMarker = "lastplayingdate";

// A reminder's box is drawn above the scenes, and the checks ask the backend:
// an answer or a reply acts on the screen it was asked from while that is
// still shown (ShownScreen), and on nothing once the visit has ended.

void reminderShown(ZooScreen& s) {
    if (s.screenGroup) s.screenGroup->openPart(s.loopCounters.reminder);
}

// Any answer to a reminder but the daily bonus starts the next wait.
void reminderAnswered(ZooScreen& s) {
    s.loopCounters.notification = 1;
    if (s.screenGroup) s.screenGroup->closePart(s.loopCounters.reminder);
}

// A reminder whose "ok" leads to another screen (a screen this build does
// not have yet: the way leads home instead).
SocialServices::ReminderAnswer leadsTo(ZooScreen& s, std::string scene) {
    return [shown = ShownScreen(s), scene = std::move(scene)](const std::string& answer) {
        auto* now = shown.get();
        if (!now) return;
        reminderAnswered(*now);
        if (answer == "ok") leaveZooScreenFor(*now, scene);
    };
}

std::optional<bool> replyResult(const std::string& reply) { return reminderReply(reply); }

void askVibration(ZooScreen& s) {
    core::updateNotification("vibration");
    socialServices().notifyVibration([shown = ShownScreen(s)](const std::string& answer) {
        if (answer == "yes") {
            core::updateSettingsDB("option2", core::VIBRATION_OFF);
            core::setVibrationMode(core::VIBRATION_OFF);
        }
        if (auto* now = shown.get()) reminderAnswered(*now);
    });
    reminderShown(s);
}

void askZooKeeperRequests(ZooScreen& s) {
    core::callToBackend(
        "pendingzookeeperrequests.php", core::backendParams({{"playerid", core::playerID}}),
        [shown = ShownScreen(s)](const std::string& reply) {
            // The screen was left meanwhile: the next visit asks again.
            auto* now = shown.get();
            if (!now) return;
            auto waiting = replyResult(reply);
            // Not understood: tried again after the next wait, unmarked.
            if (!waiting) {
                now->loopCounters.notification = 1;
                return;
            }
            core::updateNotification("zookeepers");
            if (!*waiting) {
                now->loopCounters.notification = 1;
                return;
            }
            socialServices().notifyPendingZooKeepersRequest(leadsTo(*now, "zookeepers1"));
            reminderShown(*now);
        },
        false);
}

void remind(ZooScreen& s, const char* marker, const core::Seam<void(SocialServices::ReminderAnswer)>& dialog) {
    core::updateNotification(marker);
    dialog(leadsTo(s, "community"));
    reminderShown(s);
}

void payDailyBonus() {
    core::addCoins(kDailyBonusCoins);
    core::addBucks(core::playerBonusBucks);
    core::playSound(core::coinSound);
}

// The bonus is paid only on a reply that says it is due; the day is marked
// then, so that it is paid once. Any other reply leaves the day open.
void askDailyBonus(ZooScreen& s) {
    core::callToBackend("checkdailybonus.php",
                        core::backendParams({{"playerid", core::playerID},
                                             {"points", std::to_string(core::playerPoints)},
                                             {"coins", std::to_string(core::playerCoins)}}),
                        [shown = ShownScreen(s)](const std::string& reply) {
                            auto* now = shown.get();
                            if (!now || replyResult(reply) != true) return;
                            core::updateNotification("dailybonus");
                            socialServices().notifyDailyBonus([shown](const std::string&) {
                                payDailyBonus();
                                if (auto* then = shown.get(); then && then->screenGroup)
                                    then->screenGroup->closePart(then->loopCounters.reminder);
                            });
                            reminderShown(*now);
                        },
                        false);
}

// The first due reminder of the chain, and only that one.
void runReminderChain(ZooScreen& s) {
    s.loopCounters.notification = 0;
    if (core::playerLevel == kVibrationLevel && !core::isAlreadyNotified("vibration") && !core::isNook &&
        !core::isKindle)
        return askVibration(s);
    if (!core::isAlreadyNotified("zookeepers")) return askZooKeeperRequests(s);
    if (!core::isAlreadyNotified("gifts") && core::sentGiftsToday() < core::getMaxGiftsToGive(core::playerPoints))
        return remind(s, "gifts", socialServices().notifySendGifts);
    if (!core::isAlreadyNotified("tips") && core::sentTipsToday() < kMostTipsADay)
        return remind(s, "tips", socialServices().notifySendTips);
    if (!core::isAlreadyNotified("dailybonus")) return askDailyBonus(s);
}

// The marker's form of a server day.
std::string dayMarker(const std::string& today) { return today + " 00:00:00"; }

}  // namespace

void reminderChainStep(ZooScreen& s) {
    if (s.tornDown || core::tutorialOn != 0) return;
    int& counter = s.loopCounters.notification;
    if (counter > kReminderFrames)
        runReminderChain(s);
    else if (counter != 0)
        ++counter;
}

void serverDateStep(ZooScreen& s) {
    if (s.tornDown) return;
    int& counter = s.loopCounters.serverdate;
    if (counter > kServerDateFrames) {
        // Known already in this run: no request ever again during this visit.
        if (core::getServerDateTime()) return;
        counter = 0;
        core::requestServerDate(false, [shown = ShownScreen(s)](bool set) {
            if (!set) {
                // Not understood: asked again 100 frames later.
                if (auto* now = shown.get()) now->loopCounters.serverdate = 1;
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

std::optional<bool> reminderReply(const std::string& reply) {
    auto json = platform::parseJson(reply);
    if (!json || !json->is_object()) return std::nullopt;
    return core::succeeded(*json);
}

}  // namespace zoo
