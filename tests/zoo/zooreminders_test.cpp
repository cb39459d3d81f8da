/*
 * Drives the zoo screen frame by frame and checks when it offers the player a reminder. A frame
 * counter on the screen starts the chain once a wait is over; the chain passes over what is done
 * for today, then opens one dialog or sends one request. Replies are held back by default, so each
 * test decides how a request is answered. Afterwards the counter shows the state: 1 for a new
 * wait, 0 for a chain at rest. The last tests cover the server date, which has its own counter,
 * and the day streaks counted from it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/servertime.h"
#include "core/start.h"
#include "core/zooawards.h"
#include "platform/net.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "social/notifications.h"
#include "support/dialog_taps.h"
#include "support/test_backend.h"
#include "ui/activityindicator.h"
#include "zoo/zooreminders.h"
#include "zoo_fixture.h"

namespace {

using social::notifications::Kind;
namespace n = social::notifications;

// The requests of the reminders and the server date.
const char* const kAsked[] = {"pendingzookeeperrequests.php", "checkdailybonus.php", "getserverdate.php"};

class ZooReminders : public zootest::ZooTest {
protected:
    // With the scripts in kAsked held back, a test that sets no answer sees the chain stop at its
    // request, with the counter left at 0.
    void SetUp() override {
        ZooTest::SetUp();
        core::loadZooAwards();
        core::registerCoreScenes();
        zootest::captureRequests(sent);
        // No reply unless a test gives one.
        for (const char* script : kAsked) sent.holdReplies(script);
    }

    // The rows go in before the screen is entered, because the zoo is built from them.
    void enterSeededZoo() {
        addRow("desert", 0, 3);
        addRow("zebra", 0, 3);
        enterZoo();
    }

    // Returns copies in the order of sending, so a result stays valid after sent is cleared.
    std::vector<zootest::Sent> sentTo(const std::string& script) const {
        std::vector<zootest::Sent> out;
        for (const auto& s : sent)
            if (s.script == script) out.push_back(s);
        return out;
    }

    // Gives a reference into the current screen's state, so tests can set the counter as well as
    // read it.
    int& reminderCounter() { return zs().loopCounters.notification; }
    // Runs the chain on the next frame, as after a whole wait.
    void chainNow() {
        // The counter begins at 1, so 601 stands for 600 counted frames. The frame that finds it
        // there runs the chain, which is why one step is enough.
        reminderCounter() = 601;
        driver.step();
    }

    // The screen keeps the open reminder in loopCounters.reminder. Asking the screen group about
    // it shows that the dialog is registered as an open part, which n::shown alone does not.
    bool notificationOpen() { return zs().screenGroup->isPartOpen(zs().loopCounters.reminder); }

    // Buttons count from 0: the accepting answer is 0, and "later" on the gifts dialog is 1.
    void press(Kind kind, std::size_t index) { testsupport::tapDialogButton(driver, n::shown(kind), index); }

    // What the chain would find due today: everything from the keepers on marked.
    static void markUpTo(std::initializer_list<const char*> markers) {
        // A marker written without a date counts as done today. Only the markers named are
        // written, so a caller has to list each earlier reminder the chain should pass over.
        for (const char* m : markers) core::updateNotification(m);
    }

    // Tests clear this just before the frame they look at, so that requests sent while entering
    // the zoo are not counted.
    zootest::SentRequests sent{backend};
};

// Goes through the real wait instead of setting the counter, and so fixes the exact frame of the
// reminder. With the keepers marked, the gifts are the first one due.
TEST_F(ZooReminders, TheFirstReminderAfter600CountedFramesAndLaterStillMarksTheDay) {
    markUpTo({"zookeepers"});
    enterSeededZoo();
    // The counter starts at 1 and counts each frame the loop reaches it.
    driver.step(601 - reminderCounter());
    ASSERT_EQ(reminderCounter(), 601) << "600 counted frames";
    EXPECT_FALSE(n::shown(Kind::Gifts));
    driver.step();
    ASSERT_TRUE(n::shown(Kind::Gifts)) << "the first reminder on the 601st frame";
    EXPECT_TRUE(core::isAlreadyNotified("gifts"));
    EXPECT_TRUE(notificationOpen());
    // 700 frames are longer than a whole wait, so a counter that still ran would be noticed.
    driver.step(700);
    EXPECT_EQ(reminderCounter(), 0) << "no count while a reminder waits";

    press(Kind::Gifts, 1);  // later
    EXPECT_FALSE(n::shown(Kind::Gifts));
    EXPECT_FALSE(notificationOpen());
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_TRUE(core::isAlreadyNotified("gifts")) << "later still marks the day";

    // The answer starts the next wait; the gifts are done for today, so the tips follow.
    driver.step(600);
    // The answer put the counter back to 1, and 600 frames bring it to 601. The chain runs only on
    // the frame after that.
    EXPECT_FALSE(n::shown(Kind::Tips));
    EXPECT_FALSE(n::shown(Kind::Gifts));
    driver.step();
    EXPECT_TRUE(n::shown(Kind::Tips));
    EXPECT_FALSE(n::shown(Kind::Gifts));
}

// The counter is set to the value that would fire on the next frame. It has to stay at exactly
// 601, neither counted on nor reset, so that the chain runs on the first frame after the tutorial
// ends.
TEST_F(ZooReminders, DuringTheTutorialTheCounterNeitherGrowsNorFires) {
    core::setTutorialOn(1);
    enterSeededZoo();
    reminderCounter() = 601;
    driver.step(700);
    EXPECT_EQ(reminderCounter(), 601);
    EXPECT_TRUE(sentTo("pendingzookeeperrequests.php").empty());
    core::setTutorialOn(0);
    driver.step();
    EXPECT_EQ(sentTo("pendingzookeeperrequests.php").size(), 1u);
}

// One state of the player and the single outcome expected from it. At most one of dialog and
// script names something; a row with neither expects the chain to find nothing due.
struct ChainCase {
    const char* name;
    int level;
    bool kindle;
    // Written before the zoo is entered; each one takes its reminder out of the chain for today.
    std::vector<const char*> marked;
    bool giftsAtLimit, tipsAtLimit;
    std::optional<Kind> dialog;  // the reminder shown at once
    const char* script;          // or the request sent ("" none)
};

class ReminderChain : public ZooReminders, public ::testing::WithParamInterface<ChainCase> {};

// Sets up the state, enters the zoo, forces one run of the chain and then checks each kind of
// dialog and the whole list of requests. A second reminder offered along with the right one
// therefore fails too.
TEST_P(ReminderChain, OffersOnlyTheFirstDueReminder) {
    const ChainCase& c = GetParam();
    core::setLevel(c.level);
    core::isKindle = c.kindle;
    for (const char* m : c.marked) core::updateNotification(m);
    // The gift limit depends on the player's points, so it is computed here; for the tips 40 sent
    // is enough to reach the limit.
    if (c.giftsAtLimit) core::UpdSentGifts(core::getMaxGiftsToGive(core::playerPoints));
    if (c.tipsAtLimit) core::UpdSentTips(40);
    enterSeededZoo();
    sent.clear();
    chainNow();
    // An empty optional equals no kind, so in rows without a dialog this loop requires that none
    // of the five is shown.
    for (Kind k : {Kind::Vibration, Kind::ZooKeepers, Kind::Gifts, Kind::Tips, Kind::DailyBonus})
        EXPECT_EQ(n::shown(k) != nullptr, c.dialog == k) << static_cast<int>(k);
    // The server date is asked on a counter of its own and is no part of the chain, so its request
    // is left out of the comparison.
    std::vector<std::string> scripts;
    for (auto& s : sent)
        if (s.script != "getserverdate.php") scripts.push_back(s.script);
    EXPECT_EQ(scripts, std::string(c.script).empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.script});
    EXPECT_EQ(reminderCounter(), 0);
    driver.step(700);
    EXPECT_EQ(reminderCounter(), 0) << "the chain waits for an answer, or has stopped";
    // The flag is a global that outlives the test, so it is put back for the tests that run after
    // this one.
    core::isKindle = false;
}

// The rows walk down the chain: vibration, keeper requests, gifts, tips, daily bonus. Each step is
// reached by marking the ones before it or using up their limits; vibration drops out at level 3,
// on the Kindle build or once marked. The name field becomes part of the test name, so it must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderChain,
    ::testing::Values(
        ChainCase{"VibrationAtLevel2", 2, false, {}, false, false, Kind::Vibration, ""},
        ChainCase{"NoVibrationOnTheKindleBuild", 2, true, {}, false, false, std::nullopt,
                  "pendingzookeeperrequests.php"},
        ChainCase{"VibrationAskedToday", 2, false, {"vibration"}, false, false, std::nullopt,
                  "pendingzookeeperrequests.php"},
        ChainCase{"KeeperRequests", 3, false, {}, false, false, std::nullopt, "pendingzookeeperrequests.php"},
        ChainCase{"Gifts", 3, false, {"zookeepers"}, false, false, Kind::Gifts, ""},
        ChainCase{"TipsOnceTheGiftLimitIsReached", 3, false, {"zookeepers"}, true, false, Kind::Tips, ""},
        ChainCase{"StraightToTheDailyBonus", 3, false, {"zookeepers"}, true, true, std::nullopt,
                  "checkdailybonus.php"},
        ChainCase{"NothingDue", 3, false, {"zookeepers", "gifts", "tips", "dailybonus"}, false, false,
                  std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZooReminders, VibrationYesTurnsItOffAndStartsTheNextWait) {
    // The answer is stored in the settings row, so there has to be one before the button is
    // pressed.
    core::insertFirstSettingsRow();
    core::setLevel(2);
    enterSeededZoo();
    chainNow();
    ASSERT_TRUE(n::shown(Kind::Vibration));
    EXPECT_TRUE(core::isAlreadyNotified("vibration"));
    press(Kind::Vibration, 0);  // yes
    // Yes means turning the vibration off, which the settings keep as 1 in option2. The mode in
    // memory and the stored value must change together.
    EXPECT_EQ(core::vibrationMode, core::VIBRATION_OFF);
    auto settings = core::db.query("SELECT option2 FROM settings");
    ASSERT_FALSE(settings.empty());
    EXPECT_EQ(platform::db::asInt(settings[0], "option2", -1), 1);
    EXPECT_EQ(reminderCounter(), 1);
    EXPECT_FALSE(notificationOpen());
}

// All replies are played in one visit. The row with a plain true has to stay last, because the
// dialog it opens is the one pressed after the loop.
TEST_F(ZooReminders, KeeperRequestRepliesMarkTheDayOnlyWhenUnderstood) {
    enterSeededZoo();
    struct Reply {
        const char* body;  // nullptr: no reply at all
        bool marked;
        // 1 when the next wait has begun, 0 while a reply or the player's answer is still awaited.
        // An unreadable reply gives 1 without marking the day, so the keepers are asked about
        // again after the next wait.
        int counter;
        bool dialog;
    };
    const std::string script = "pendingzookeeperrequests.php";
    const Reply replies[] = {
        {"<html>error</html>", false, 1, false},
        {nullptr, false, 0, false},
        {R"({"result":false})", true, 1, false},
        // Only the value true itself is a request waiting.
        {R"({"result":1})", true, 1, false},
        {R"({"result":"true"})", true, 1, false},
        {R"({"result":true})", true, 0, true},
    };
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.body ? r.body : "no reply");
        // Without this the marker left by an earlier reply would take the keepers out of the
        // chain, and no request would go out.
        core::db.run("DELETE FROM notifications WHERE name = 'zookeepers'");
        if (r.body) {
            sent.answer(script);
            backend.reply(script, r.body);
        } else {
            sent.holdReplies(script);
        }
        sent.clear();
        chainNow();
        EXPECT_FALSE(ui::activityindicator::isOpen()) << "no loading dialog";
        EXPECT_EQ(reminderCounter(), 0) << "no second request while one is out";
        // The reply, if any, is handled.
        auto asked = sentTo(script);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].params, (testsupport::Params{{"playerid", "player1"}}));
        EXPECT_EQ(core::isAlreadyNotified("zookeepers"), r.marked);
        EXPECT_EQ(reminderCounter(), r.counter);
        EXPECT_EQ(n::shown(Kind::ZooKeepers) != nullptr, r.dialog);
        EXPECT_EQ(notificationOpen(), r.dialog);
    }
    // OK leaves the zoo screen for the keepers list (home, while this build has none).
    const std::string keepers = platform::scenes::isRegistered("zookeepers1") ? "zookeepers1" : "loadzoofromzoo";
    press(Kind::ZooKeepers, 0);
    // The press tears the zoo down at once, while the new scene is looked for only after the next
    // frame.
    EXPECT_TRUE(zs().tornDown);
    EXPECT_FALSE(notificationOpen());
    driver.step();
    EXPECT_EQ(platform::scenes::currentSceneName(), keepers);
}

// Nothing but a plain true pays. Unlike the keeper requests, a refusal or an unreadable reply here
// neither marks the day nor starts another wait; each round runs only because chainNow sets the
// counter again.
TEST_F(ZooReminders, TheDailyBonusIsPaidOnlyOnAResultTrue) {
    markUpTo({"zookeepers", "gifts", "tips"});
    enterSeededZoo();
    // Read once before the loop and compared after it, so a payout in any of the rounds shows up.
    const long long coins = core::playerCoins, bucks = core::playerBucks;
    sent.answer("checkdailybonus.php");
    for (const char* reply :
         {R"({"result":false})", "<html>oops</html>", R"({"today":"2026-01-01"})", R"({"result":1})"}) {
        SCOPED_TRACE(reply);
        backend.reply("checkdailybonus.php", reply);
        sent.clear();
        chainNow();
        // The reply is handled.
        ASSERT_EQ(sentTo("checkdailybonus.php").size(), 1u);
        driver.step();
        EXPECT_FALSE(n::shown(Kind::DailyBonus));
        EXPECT_FALSE(core::isAlreadyNotified("dailybonus")) << "the day stays open";
        EXPECT_EQ(reminderCounter(), 0) << "no more reminders in this visit";
    }
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_EQ(core::playerBucks, bucks);
}

// The request as the backend sees it, and the payout of its dialog.
TEST_F(ZooReminders, TheDailyBonusAsksTheBackendWithoutTheLoadingDialogAndPaysOnce) {
    platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
    // Lifts the hold from SetUp, so the requests travel through the platform's network layer and
    // are read back from the backend.
    for (const char* script : kAsked) sent.answer(script);
    backend.reply("checkdailybonus.php", R"({"result":true,"today":"2026-01-01"})");
    markUpTo({"zookeepers", "gifts", "tips"});
    // Adds just the difference, so the total is 250 whatever it was before: 40 points would get
    // 210 more. The query checked below relies on this total.
    core::addPoints(250 - core::playerPoints);
    enterSeededZoo();
    // A loading dialog left from entering the zoo would spoil the check that the bonus request
    // opens none.
    ASSERT_TRUE(driver.stepUntil([] { return !ui::activityindicator::isOpen(); }, 30));
    const long long coins = core::playerCoins, bucks = core::playerBucks;

    chainNow();
    EXPECT_FALSE(ui::activityindicator::isOpen()) << "asked without the loading dialog";
    // The reply comes in wall time, not in frames: wait for the transfer, then deliver it.
    ASSERT_TRUE(platform::net::pumpUntilIdle(10000));
    ASSERT_TRUE(driver.stepUntil([] { return n::shown(Kind::DailyBonus) != nullptr; }, 30));
    auto asked = backend.requestsFor("checkdailybonus.php");
    ASSERT_EQ(asked.size(), 1u);
    // The closing & makes the coins match as a whole number; without it coins=100 would also be
    // found in coins=1000.
    EXPECT_NE(asked[0].decodedQuery.find("&playerid=player1&points=250&coins=" + std::to_string(coins) + "&"),
              std::string::npos)
        << asked[0].decodedQuery;
    EXPECT_TRUE(core::isAlreadyNotified("dailybonus"));
    EXPECT_TRUE(notificationOpen());
    // The bonus is already set when the dialog opens, between 1 and 3 bucks. It is read before the
    // press so that the payout can be compared with it.
    const long long bonus = core::playerBonusBucks;
    EXPECT_GE(bonus, 1);
    EXPECT_LE(bonus, 3);

    press(Kind::DailyBonus, 0);
    EXPECT_EQ(core::playerCoins, coins + 1000);
    EXPECT_EQ(core::playerBucks, bucks + bonus);
    EXPECT_FALSE(notificationOpen());
    EXPECT_EQ(reminderCounter(), 0);
    // 1300 frames cover more than two full waits of 601 frames, so a counter that had started
    // again would have asked once more.
    driver.step(1300);
    EXPECT_EQ(backend.requestsFor("checkdailybonus.php").size(), 1u) << "no further reminder in this visit";
    EXPECT_EQ(core::playerCoins, coins + 1000);
}

TEST_F(ZooReminders, TheServerDateOnceAfter100FramesAndTheNextDayCountsTowardTheStreaks) {
    // One day before the date the server will report. The 15-day award therefore goes from 4 to 5,
    // and the other two streaks reach 1.
    core::updateNotification("lastplayingdate", std::string("2025-12-31 00:00:00"));
    core::setZooAwards("15days", 4);
    // The first reply has no date, the second one has.
    sent.answer("getserverdate.php");
    backend.replySequence("getserverdate.php",
                          {R"({"result":true})", R"({"today":"2026-01-01","currenttime":"09:30:00"})"});
    enterSeededZoo();
    // Refers to the counter of this visit's screen, so it is not used again after the tear-down
    // below.
    int& counter = zs().loopCounters.serverdate;
    // The same rule as for the reminders, with a shorter wait: at 101 the counter has seen 100
    // frames, and the next frame sends the request.
    driver.step(101 - counter);
    EXPECT_TRUE(sentTo("getserverdate.php").empty()) << "nothing within 100 counted frames";
    driver.step();
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_EQ(counter, 0);
    // The reply is handled.
    auto asked = sentTo("getserverdate.php");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].params.empty());

    // A reply without the date is asked again 100 frames later.
    EXPECT_EQ(counter, 1);
    driver.step(100);
    EXPECT_EQ(sentTo("getserverdate.php").size(), 1u);
    driver.step();
    ASSERT_EQ(sentTo("getserverdate.php").size(), 2u);
    EXPECT_EQ(core::getZooAwardStatus("15days"), 5);
    EXPECT_EQ(core::getZooAwardStatus("50days"), 1);
    EXPECT_EQ(core::getZooAwardStatus("150days"), 1);
    auto marker = core::db.query("SELECT lastdate FROM notifications WHERE name = 'lastplayingdate'");
    ASSERT_EQ(marker.size(), 1u);
    // The marker keeps the day with the time at midnight; the server's 09:30:00 does not go into
    // it.
    EXPECT_EQ(platform::db::asText(marker[0], "lastdate"), "2026-01-01 00:00:00");

    // Known for the run: never asked again, in this visit or the next.
    driver.step(300);
    EXPECT_EQ(sentTo("getserverdate.php").size(), 2u);
    // Leaves the zoo and enters it again. The second visit runs far past 100 frames, yet it must
    // neither ask for the date nor count the day twice.
    zs().tearDown();
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step();
    enterZoo();
    driver.step(300);
    EXPECT_EQ(sentTo("getserverdate.php").size(), 2u);
    EXPECT_EQ(core::getZooAwardStatus("15days"), 5);
}

// Calls countPlayingDay directly, without a screen. The three numbers of a case follow the order
// of kDayStreaks. For a marker two days old, 15 of 15 days stays because it is finished, while 20
// of 50 and 149 of 150 fall back to 0.
TEST_F(ZooReminders, DayStreaksByTheAgeOfTheDayMarker) {
    struct Case {
        const char* marker;  // nullptr: none yet
        long long before[3];
        long long after[3];
    };
    const Case cases[] = {
        {nullptr, {3, 3, 3}, {3, 3, 3}},                      // a first run only stores the marker
        {"2026-01-01 00:00:00", {3, 3, 3}, {3, 3, 3}},        // the same server day
        {"2025-12-31 00:00:00", {14, 49, 0}, {15, 50, 1}},    // the next day
        {"2025-12-30 00:00:00", {15, 20, 149}, {15, 0, 0}},   // two days old: the unfinished restart
        {"2025-10-01 00:00:00", {16, 50, 150}, {16, 50, 150}},  // finished ones stay
    };
    // Late in the day on purpose, since the dates must decide and not the hours: the marker of
    // 2025-12-31 00:00:00 is 47 hours and 59 minutes old by now and still counts as the day
    // before.
    core::setCurrentDateTime("2026-01-01", "23:59:00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker ? c.marker : "no marker");
        core::db.run("DELETE FROM notifications WHERE name = 'lastplayingdate'");
        if (c.marker) core::updateNotification("lastplayingdate", std::string(c.marker));
        for (int k = 0; k < 3; ++k) core::setZooAwards(zoo::kDayStreaks[k].award, c.before[k]);
        zoo::countPlayingDay("2026-01-01");
        for (int k = 0; k < 3; ++k) EXPECT_EQ(core::getZooAwardStatus(zoo::kDayStreaks[k].award), c.after[k]) << k;
        // Whatever happened to the streaks, there is one marker afterwards and it holds the
        // server's day.
        auto marker = core::db.query("SELECT lastdate FROM notifications WHERE name = 'lastplayingdate'");
        ASSERT_EQ(marker.size(), 1u);
        EXPECT_EQ(platform::db::asText(marker[0], "lastdate"), "2026-01-01 00:00:00");
    }
}

}  // namespace
