/*
 * Checks what a visitor can earn and do in friend7's zoo: the tip, the wage for two tasks, the
 * rating average and the trash. The fixture enters the zoo with a reply that has no rows and no
 * player data, adds the jar and the sign itself and prepares the wage dialog. It then notes points
 * and coins, and the tests measure gains from there. Counters in the quest row show which events
 * were reported. A second fixture builds on the first and adds picking up trash.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "support/test_backend.h"
#include "support/waitfor.h"
#include "ui/activityindicator.h"
#include "zoo/socialservices.h"
#include "zoo/zooscreen.h"
#include "zoo/zootrash.h"
#include "zoo/zoovisittools.h"
#include "zoo_fixture.h"

namespace {

using testsupport::Failure;
using TouchPhase = platform::TouchPhase;

// The tip test writes the same id out in the query it expects, so both have to change together.
constexpr const char* kOwner = "friend7";

// A visit of friend7's zoo with the visitor's header in place: the tip jar,
// the wage sign and the wage dialog, as the furniture of the visited zoo makes them.
class VisitTools : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
        // A quest that counts the visitor's tips and wages here.
        ASSERT_TRUE(core::db.run(
            "INSERT INTO currentquests (deviceid, questimage, questname, queststatus, qc1, s1, g1, qc2, s2, g2, "
            "qc3, s3, g3) VALUES (?, 'q.png', 'visits', 0, 'send*tip', 0, 9, ?, 0, 9, 'never*done', 0, 1)",
            {core::playerID, std::string("wage*") + kOwner}));

        // Without playerinfo in the reply the visit may have no header, hence the check for a jar
        // before one is attached below.
        backend.replyJson("getzooitems.php", {{"result", true}, {"zooitems", platform::Json::array()}});
        core::setZooOwner(kOwner);
        enterZoo();
        ASSERT_TRUE(testsupport::waitFor(driver, [this] { return zs().credits.flyingCoin != nullptr; }));
        auto& s = zs();
        if (!s.visitTools.jar())
            s.visitTools.attach(headerImage("tip.png", 25, 165), headerImage("wage.png", 25, 100));
        ASSERT_TRUE(s.options.backButton());
        // The wage tests rely on this: it prepares the dialog, hidden, with its two tasks.
        s.visitTools.initWageDialog();
        // Forgets the requests made while entering, so the tests count from zero. Points and coins
        // are read after entering for the same reason.
        backend.clearRequests();
        startPoints = core::playerPoints;
        startCoins = core::playerCoins;
    }

    platform::ObjectPtr headerImage(const std::string& file, double x, double y) {
        auto image = platform::newImage(zs().rootGroup.get(), file);
        image->x = x;
        image->y = y;
        return image;
    }
    zoo::VisitTools& tools() { return zs().visitTools; }

    // Sends the touch to a place on the screen, not to an object, so a test can also tap where the
    // jar used to be.
    void tapAt(platform::Point p) {
        driver.touch(TouchPhase::Began, p.x, p.y);
        driver.touch(TouchPhase::Ended, p.x, p.y);
        driver.step();
    }
    // Worked out afresh on each call; a test that needs the place after the jar has flown off must
    // keep it beforehand.
    platform::Point jarAt() { return screenCentre(tools().jar()); }
    void tapJar() { tapAt(jarAt()); }
    void tapSign() { tapAt(screenCentre(tools().sign())); }

    // The tip's request answered and its reply handled.
    void settleTip(std::size_t requests) {
        // The argument is the total of tip requests since SetUp, not the number of new ones. The
        // total alone would be reached while the reply is still on its way, so the pending flag
        // must have cleared too.
        ASSERT_TRUE(testsupport::waitFor(driver, [&] {
            return backend.requestsFor("sendtip.php").size() >= requests && !tools().tipPending();
        }));
        driver.step();
    }

    // Step 1 counts tips and step 2 wages; the query reads no other column. The quest's third goal
    // is not reported by any test, which keeps the quest unfinished and its row readable. A
    // missing row gives -1, so it cannot pass for no progress.
    long long questProgress(int step) {
        auto rows = core::db.query("SELECT s1, s2 FROM currentquests WHERE questname = 'visits'");
        return rows.empty() ? -1 : platform::db::asInt(rows.front(), "s" + std::to_string(step));
    }

    // The message of the alert on top, or "".
    static std::string alertMessage() {
        // Looks for the translated text with the limit 40 filled in, so an alert that names
        // another number comes back as "other".
        auto ids = platform::alerts::activeAlerts();
        if (ids.empty()) return "";
        auto g = platform::alerts::alertGroup(ids.back());
        for (const char* key : {"alreadytippedzoos", "alreadydidjobs"})
            if (g && g->findByText(core::getTranslationText(key, 40))) return key;
        return "other";
    }

    bool jarTakesTaps() { return tools().jar()->hasTouchListeners(); }
    bool dialogShown() { return testsupport::GameDriver::isShown(tools().wageDialog()); }
    // Reads each mark's own flag in task order, trash first and then clean.
    std::vector<bool> checkmarksShown() {
        std::vector<bool> out;
        for (auto& task : tools().tasks()) out.push_back(task.mark->isVisible);
        return out;
    }

    long long startPoints = 0, startCoins = 0;
};

// ---- Tip jar -----------------------------------------------------------------------

TEST_F(VisitTools, AConfirmedTipCountsGivesAPointAndTheJarFliesOffForGood) {
    // Kept for the last check, because the jar will have moved by then.
    auto where = jarAt();
    tapJar();
    settleTip(1);

    auto sent = backend.requestsFor("sendtip.php");
    ASSERT_EQ(sent.size(), 1u);
    // The ampersands at both ends pin whole values: giftid=1& does not match giftid=10.
    EXPECT_NE(sent[0].decodedQuery.find("&fromid=player1&toid=friend7&category=coin&giftid=1&"), std::string::npos)
        << sent[0].decodedQuery;
    EXPECT_EQ(core::sentTipsToday(), 1);
    EXPECT_EQ(core::playerPoints, startPoints + 1);
    EXPECT_EQ(questProgress(1), 1) << "send*tip reported";
    EXPECT_FALSE(ui::activityindicator::isOpen()) << "sent without the loading dialog";

    // The jar flies off and fades; the coin flies to the corner.
    driver.step(130);
    // After 130 frames the jar's flight and the coin's are both over, so their end positions can
    // be checked.
    EXPECT_FALSE(testsupport::GameDriver::isShown(tools().jar()));
    EXPECT_FALSE(jarTakesTaps());
    EXPECT_NEAR(zs().credits.flyingCoin->x, 20, 0.5);
    EXPECT_NEAR(zs().credits.flyingCoin->y, 20, 0.5);
    EXPECT_DOUBLE_EQ(zs().credits.flyingCoin->alpha, 0);

    // One tip a visit: where the jar stood nothing answers.
    tapAt(where);
    // Gives a second request a few frames in which to show up before the count is checked.
    driver.step(5);
    EXPECT_EQ(backend.requestsFor("sendtip.php").size(), 1u);
    EXPECT_EQ(core::sentTipsToday(), 1);
}

TEST_F(VisitTools, AFailedTipChangesNothingAndTheJarCanBeTappedAgain) {
    struct Case {
        const char* what;
        Failure failure;
    } cases[] = {{"result false", Failure::resultFalse()},
                 {"not JSON", Failure::notJson()},
                 {"server error", Failure::status500()},
                 {"no reply", Failure::drop()}};
    // The running total of requests, which settleTip() needs as its target.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.failWith("sendtip.php", c.failure);
        tapJar();
        settleTip(++sent);
        // Reads the real total again after each failure. Three single requests and a drop tried
        // twice make 5, so the next tip has to wait for 6.
        sent = backend.requestsFor("sendtip.php").size();  // a dropped connection may be tried again
        EXPECT_EQ(core::sentTipsToday(), 0);
        EXPECT_EQ(core::playerPoints, startPoints);
        EXPECT_EQ(questProgress(1), 0);
        // The jar still listens and is fully opaque: its flight starts on a confirmed tip, not on
        // the tap.
        EXPECT_TRUE(jarTakesTaps());
        EXPECT_DOUBLE_EQ(tools().jar()->alpha, 1);
    }
    backend.clearFailure("sendtip.php");
    tapJar();
    settleTip(sent + 1);
    EXPECT_EQ(core::sentTipsToday(), 1) << "the tip goes through once the backend takes it";
}

TEST_F(VisitTools, AJarWaitingForItsReplySendsNoSecondTip) {
    // The delay makes sure that the second tap lands while the first tip is unanswered.
    backend.failWith("sendtip.php", Failure::delay(300));
    tapJar();
    tapJar();
    settleTip(1);
    EXPECT_EQ(backend.requestsFor("sendtip.php").size(), 1u);
    EXPECT_EQ(core::sentTipsToday(), 1);
}

TEST_F(VisitTools, After40TipsTodayTheJarSaysSoAndStays) {
    // Puts today's count at 40 in one call. The limit is checked before sending, so no request
    // goes out, and the jar stays where it is.
    core::UpdSentTips(40);
    tapJar();
    driver.step(5);
    EXPECT_EQ(alertMessage(), "alreadytippedzoos");
    EXPECT_TRUE(backend.requestsFor("sendtip.php").empty());
    EXPECT_TRUE(jarTakesTaps());
    EXPECT_TRUE(testsupport::GameDriver::isShown(tools().jar()));
    EXPECT_EQ(core::sentTipsToday(), 40);
}

// ---- Wage task ---------------------------------------------------------------------

TEST_F(VisitTools, TheWageIsPaidOnceWhenBothTasksAreDone) {
    // Follows one visit from start to end; the order matters, because each part builds on the
    // tasks counted before it.
    ASSERT_EQ(tools().tasks().size(), 2u);
    EXPECT_FALSE(dialogShown()) << "prepared hidden";

    tapSign();
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(checkmarksShown(), (std::vector<bool>{false, false}));
    // The back button is hidden while the dialog is open and has to return on closing, whether by
    // the close button or by the final one.
    EXPECT_FALSE(zs().options.backButton()->isVisible);
    ASSERT_TRUE(driver.tapName("wageClose"));
    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(zs().options.backButton()->isVisible) << "a visitor's way home";

    // The trash task alone pays nothing.
    tools().countTask(zoo::VisitTools::kTrashTask);
    // With one task of two done, the dialog stays closed and the coins stay put; the sign shows
    // the progress when tapped.
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(core::playerCoins, startCoins);
    tapSign();
    EXPECT_EQ(checkmarksShown(), (std::vector<bool>{true, false}));
    ASSERT_TRUE(driver.tapName("wageClose"));

    // The clean task too: paid at once, the dialog opens by itself.
    tools().countTask(zoo::VisitTools::kCleanTask);
    // The second task pays 100 coins within the call itself, before any button is tapped.
    EXPECT_EQ(core::playerCoins, startCoins + 100);
    EXPECT_EQ(core::wagesToday(), 1);
    EXPECT_EQ(questProgress(2), 1) << "wage*friend7 reported";
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(checkmarksShown(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(driver.shownByText(core::getTranslationText("finishedwage", 100)));
    EXPECT_TRUE(driver.shownByName("wageYay"));
    EXPECT_FALSE(tools().sign()->isVisible) << "the sign is gone";
    EXPECT_FALSE(zs().options.backButton()->isVisible);

    ASSERT_TRUE(driver.tapName("wageYay"));
    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(zs().options.backButton()->isVisible);

    // More tasks in the same visit pay no second wage.
    tools().countTask(zoo::VisitTools::kTrashTask);
    tools().countTask(zoo::VisitTools::kCleanTask);
    // Both tasks have now been counted twice, yet the total is still one wage above the start.
    EXPECT_EQ(core::playerCoins, startCoins + 100);
    EXPECT_EQ(core::wagesToday(), 1);
    EXPECT_FALSE(dialogShown());
}

TEST_F(VisitTools, After40WagesTodayTheSignSaysSoAndNothingIsPaid) {
    core::UpdWages(40);
    tapSign();
    EXPECT_EQ(alertMessage(), "alreadydidjobs");
    EXPECT_FALSE(dialogShown());
    // The limit holds at payment as well as at the sign: both tasks are done, but coins and the
    // count of wages stay as they were.
    tools().countTask(zoo::VisitTools::kTrashTask);
    tools().countTask(zoo::VisitTools::kCleanTask);
    EXPECT_EQ(core::playerCoins, startCoins);
    EXPECT_EQ(core::wagesToday(), 40);
    EXPECT_FALSE(dialogShown());
    // Unlike after a paid wage, the sign remains.
    EXPECT_TRUE(tools().sign()->isVisible);
}

// ---- Rating average ------------------------------------------------------------------

TEST_F(VisitTools, TheRatingBarShowsTheAverageRoundedUp) {
    // Collects the stars that the tools pass on to the rating bar, so the average can be tested
    // without the bar's drawing.
    std::vector<int> shown;
    zoo::socialServices().setRating = [&](double stars) { shown.push_back(static_cast<int>(stars)); };
    auto& t = tools();

    // Adding 0 stars and 0 ratings changes no total and just refreshes the bar, which is how the
    // tests below ask for the current average.
    t.addRate(0, 0);
    EXPECT_TRUE(shown.empty()) << "a zoo without ratings keeps the bar as it starts";

    // The count comes first: 3 ratings with a sum of 10 average 3.33 and show 4. One more rating
    // of 5 makes 15 over 4, or 3.75, which again shows 4.
    t.startRatings(3, 10);
    t.addRate(0, 0);
    t.addRate(5, 1);  // 15 over 4
    EXPECT_EQ(shown, (std::vector<int>{4, 4}));
    EXPECT_EQ(t.ratesSum(), 15);
    EXPECT_EQ(t.ratesCount(), 4);

    // 12 over 3 is exactly 4 and is not raised; 4.5 becomes 5 and 0.2 becomes 1. A sum of 0 stays
    // at 0 stars, and 100 over 3 is held at 5. The struct lists the sum first, while
    // startRatings() takes the count first.
    struct Case {
        long long sum, count;
        int stars;
    } cases[] = {{12, 3, 4}, {9, 2, 5}, {1, 5, 1}, {0, 4, 0}, {100, 3, 5}};
    for (const auto& c : cases) {
        t.startRatings(c.count, c.sum);
        shown.clear();
        t.addRate(0, 0);
        EXPECT_EQ(shown, (std::vector<int>{c.stars})) << c.sum << " over " << c.count;
    }

    // A peer's sum at the very top cannot wrap round.
    t.startRatings(1, LLONG_MAX);
    shown.clear();
    // Adding 5 to the largest long long would be signed overflow, which C++ leaves undefined. The
    // sum must stay at its maximum, and the huge average still shows as 5 stars.
    t.addRate(5, 1);
    EXPECT_EQ(t.ratesSum(), LLONG_MAX);
    EXPECT_EQ(shown, (std::vector<int>{5}));
}

}  // namespace

// ---- Trash in a visited zoo ----------------------------------------------------------

class VisitTrash : public VisitTools {
protected:
    // A piece of the visited zoo's trash not picked up yet, tapped where it lies.
    void pickUpOne() {
        // Skips pieces that are hidden or no longer listen, so repeated calls take different
        // pieces.
        for (auto& piece : zs().trash.pieces())
            if (piece->isVisible && piece->hasTouchListeners()) {
                platform::TouchEvent e;
                e.target = piece;
                // Start and current position are equal, so the touch has not moved and counts as a
                // tap. It goes straight to the piece, and nothing lying over it can catch it.
                e.x = e.xStart = piece->x;
                e.y = e.yStart = piece->y;
                e.phase = TouchPhase::Began;
                piece->dispatchTouch(e);
                e.phase = TouchPhase::Ended;
                EXPECT_TRUE(piece->dispatchTouch(e));
                return;
            }
        // FAIL leaves just this helper; the test goes on and its later checks fail as well.
        FAIL() << "no trash left";
    }
    long long socialProgress() {
        auto rows = core::db.query("SELECT s1 FROM currentquests WHERE questname = 'social'");
        return rows.empty() ? -1 : platform::db::asInt(rows.front(), "s1");
    }
    // Counts trash removed in other players' zoos, apart from the quest for tips and wages. Its
    // goal of 9 is out of reach with 3 pieces, so the quest stays open.
    void addSocialQuest() {
        ASSERT_TRUE(core::db.run(
            "INSERT INTO currentquests (deviceid, questimage, questname, queststatus, qc1, s1, g1) VALUES (?, "
            "'s.png', 'social', 0, 'remove*social', 0, 9)",
            {core::playerID}));
    }
};

TEST_F(VisitTrash, TrashAndACleanInOneVisitPayOneWage) {
    addSocialQuest();
    ASSERT_EQ(zs().trash.pieces().size(), 3u) << "a zoo this device never cleaned";
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        pickUpOne();
        // The first piece pays 1 coin. By the second round the wage of 100 has been added, so the
        // gain is 1 + 101 = 102: two pieces and one wage.
        EXPECT_EQ(core::playerCoins, startCoins + 1 + (order ? 101 : 0));
        EXPECT_EQ(socialProgress(), order + 1);
        // Before the first piece is picked up, this owner has no cleaning time on this device.
        EXPECT_GT(core::getLastCleaned(kOwner), 0) << "the mark for this owner is renewed";
        if (order == 0) {
            EXPECT_EQ(tools().tasks()[0].count, 1);
            EXPECT_FALSE(tools().wageCollected()) << "one task of two";
            // The clean game counts the second task and asks for the wage.
            tools().countTask(zoo::VisitTools::kCleanTask);
            EXPECT_EQ(core::playerCoins, startCoins + 101);
            EXPECT_EQ(questProgress(2), 1) << "wage*friend7";
            EXPECT_EQ(core::wagesToday(), 1);
            ASSERT_TRUE(driver.tapName("wageYay"));
        }
    }
    EXPECT_EQ(core::wagesToday(), 1) << "no second wage in the visit";
    EXPECT_EQ(questProgress(2), 1);
}

TEST_F(VisitTrash, After40WagesTrashPaysOnlyItsCoin) {
    addSocialQuest();
    core::UpdWages(40);
    // Here the clean task is counted first, so the piece of trash completes the pair. At the limit
    // that brings its own coin and the quest's progress, but no wage.
    tools().countTask(zoo::VisitTools::kCleanTask);
    pickUpOne();
    EXPECT_EQ(core::playerCoins, startCoins + 1);
    EXPECT_EQ(socialProgress(), 1);
    // The wage does not count as collected when the limit holds it back, even with both tasks
    // done.
    EXPECT_FALSE(tools().wageCollected());
    EXPECT_EQ(core::wagesToday(), 40);
}
