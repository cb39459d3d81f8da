// The club screen on the real zoo screen: its rows' checks, the day's tickets
// and a premium purchase through the zoo's club hand-over.
#include <gtest/gtest.h>

#include "core/dailycounters.h"
#include "core/levels.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "shops/braceletticket.h"
#include "shops/shops_fixture.h"
#include "shops/zeduvide.h"
#include "support/shots.h"
#include "support/test_backend.h"

namespace {

using shoptest::findIn;
using shoptest::textOf;
namespace club = shops::zeduvide;

// The fewest points of a level.
long long pointsFor(int level) {
    // Doubles hi until it reaches the level, then halves the gap. This relies on getLevel not
    // falling as points grow, and on the level being reachable, since the doubling has no other
    // end. Were 100 points needed, hi would go 1, 2, 4 up to 128, and the search would then narrow
    // 0 to 128 down to 100.
    long long lo = 0, hi = 1;
    while (core::getLevel(hi) < level) hi *= 2;
    // At each turn hi is enough for the level and everything below lo is too little. Where the two
    // meet is the smallest number that is enough.
    while (lo < hi) {
        const long long mid = (lo + hi) / 2;
        if (core::getLevel(mid) >= level) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// Runs the club screen against a local backend, which answers the ticket requests. Tests set the
// player's balance with player(), open the club and read a row through control(), which turns its
// right end into one comparable string.
class ClubTest : public shoptest::StoreTest {
protected:
    // The backend has to run before its address is read, and the address is set before the zoo is
    // entered.
    void SetUp() override {
        StoreTest::SetUp();
        club::registerOverlay();
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        enterZoo();
        core::setTutorialOn(0);
    }
    // The backend stops last, so it is still there while the base class takes the screens down.
    void TearDown() override {
        StoreTest::TearDown();
        backend.stop();
    }
    // Points and level are set as a pair so that they agree. The tests call this before they open
    // the club.
    void player(int level, long long coins, long long bucks) {
        core::playerPoints = pointsFor(level);
        core::playerLevel = level;
        core::playerCoins = coins;
        core::playerBucks = bucks;
    }
    void openClub() {
        // Through the options menu; while a placed item is still being moved
        // the zoo hides its options button, and the list is opened by name.
        if (driver.isShown(zs().options.optionsButton())) {
            ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
            driver.step(20);
            ASSERT_TRUE(driver.tapName("options Lumi Club"));
        } else {
            ASSERT_TRUE(zoo::openOverlay(zs(), zoo::overlay::kClub));
        }
        driver.step();
        ASSERT_TRUE(clubScreen());
    }
    // Null as well when another overlay lies over the club, or when nothing is open.
    ui::OverlayPtr clubScreen() {
        auto top = zs().screenGroup->topOverlay();
        return top && top->name() == club::kClub ? top : nullptr;
    }
    // The club must be on top. A row that lies on another page is not found and comes back empty.
    platform::ObjectPtr row(const std::string& linkid) {
        return findIn(clubScreen()->root(), "clubrow" + linkid);
    }
    // Pages forward until the row is shown.
    platform::ObjectPtr showRow(const std::string& linkid) {
        // Turns forward at most four times and does not turn back, so rows have to be asked for in
        // rising order. A row that is still missing gives an empty pointer, which control()
        // reports as "<not shown>".
        for (int i = 0; i < 4 && !row(linkid); ++i) {
            EXPECT_TRUE(driver.tapName("rightarrow"));
            driver.step();
        }
        return row(linkid);
    }
    // What the row's right end shows: its status text, else its button's name.
    std::string control(const std::string& linkid) {
        auto r = row(linkid);
        if (!r) return "<not shown>";
        // The status text wins over a button. A button that exists but is hidden does not count,
        // so "" means that the player is offered nothing and told nothing.
        if (auto s = findIn(r, "rowstatus")) return s->text();
        for (const char* b : {"buy", "use"})
            if (auto o = findIn(r, b); o && o->isVisible) return b;
        return "";
    }
};

TEST_F(ClubTest, TheRowsChecksFollowLevelAndBalance) {
    const std::string locked = core::getTranslationText("locked");
    const auto level = [](int n) { return core::getTranslationText("needlevel", n); };
    const std::string bucks125 = core::getTranslationText("needmorezoobucks", 125);
    // One player and what that player should see; controls[0] belongs to row 1, hence the i - 1 in
    // the loop.
    struct Case {
        const char* what;
        int level;
        long long coins, bucks;
        std::vector<std::string> controls;  // rows 1 to 11
    };
    // The amounts sit on the edges of the checks. At level 25 with 300 bucks row 11 is for sale,
    // and at level 200 with 100 bucks it asks for 300, so a balance equal to the price is enough.
    // With those 100 bucks rows 7 to 9 ask for 125, while row 10 can still be bought.
    const std::vector<Case> cases = {
        {"below 25", 24, 2000000, 1000,
         {"", "use", "buy", locked, locked, locked, locked, locked, locked, locked, locked}},
        {"at 25", 25, 2000000, 300,
         {"", "use", "buy", level(50), level(100), level(150), level(200), level(200), level(200), "buy", "buy"}},
        {"at 200, short of bucks and coins", 200, 100, 100,
         {"", "use", "buy", core::getTranslationText("needmorecoins"), core::getTranslationText("needmorecoins"),
          core::getTranslationText("comingsoon"), bucks125, bucks125, bucks125, "buy",
          core::getTranslationText("needmorezoobucks", 300)}},
    };
    for (const auto& c : cases) {
        // The balance changes while the club is closed, and the club is opened anew for every
        // case.
        player(c.level, c.coins, c.bucks);
        openClub();
        for (int i = 1; i <= 11; ++i) {
            const std::string id = std::to_string(i);
            // The rows are visited in rising order because showRow pages forward only.
            showRow(id);
            EXPECT_EQ(control(id), c.controls[static_cast<std::size_t>(i - 1)]) << c.what << ", row " << i;
        }
        if (c.level == 200) {
            ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-club-premium.png")));
        }
        if (c.level == 24) {
            // The loop above ended on the page of row 11, so the screen is paged back for row 1 to
            // be found.
            for (int i = 0; i < 3; ++i) {
                driver.tapName("leftarrow");
                driver.step();
            }
            EXPECT_EQ(textOf(findIn(row("1"), "rowreward")), core::getTranslationText("mustbelevel25")) << c.what;
            ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-club.png")));
        }
        ASSERT_TRUE(driver.tapName("closeButton"));
        driver.step();
        EXPECT_FALSE(clubScreen()) << c.what;
    }
}

TEST_F(ClubTest, AnOwnedItemShowsAlreadyOwn) {
    player(200, 0, 1000);
    // The purchase is written before the club opens. Row 7 is the counterpart: same player, not
    // owned, and so still for sale.
    ASSERT_TRUE(core::updateZeduVideDB("option8", 1));
    openClub();
    showRow("8");
    EXPECT_EQ(control("8"), core::getTranslationText("alreadyown"));
    EXPECT_EQ(control("7"), "buy");
}

TEST_F(ClubTest, TheBookOpensItsPageAndEndsTheGame) {
    platform::settings::set("bookPage", "https://books.example/club");
    // Level 1 with no money at all shows that the book row depends on neither.
    player(1, 0, 0);
    openClub();
    ASSERT_EQ(control("3"), "buy");
    ASSERT_TRUE(driver.tapObject(findIn(row("3"), "buy")));
    ASSERT_FALSE(platform::alerts::openedURLs().empty());
    EXPECT_EQ(platform::alerts::openedURLs().back(), "https://books.example/club");
    EXPECT_TRUE(platform::exitRequested());
}

// No page set, or no browser for it: the player is told and the game goes on.
TEST_F(ClubTest, ABookPageThatDoesNotOpenSaysSoAndTheGameGoesOn) {
    // An empty setting and a page that no browser opens must give different messages; *page is the
    // first character, which is zero for the empty string.
    for (const char* page : {"", "https://books.example/club"}) {
        SCOPED_TRACE(page);
        platform::settings::set("bookPage", page);
        // Returning false reports that the page could not be opened.
        platform::alerts::setBrowserOpener([](const std::string&) { return false; });
        player(1, 0, 0);
        openClub();
        ASSERT_TRUE(driver.tapObject(findIn(row("3"), "buy")));
        ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
        auto alert = platform::alerts::alertGroup(platform::alerts::activeAlerts().back());
        ASSERT_NE(alert, nullptr);
        EXPECT_NE(alert->findByText(core::getTranslationText(*page ? "browsernotopened" : "pagenotavailable")),
                  nullptr);
        EXPECT_FALSE(platform::exitRequested());
        ASSERT_TRUE(platform::alerts::pressAlertButton(platform::alerts::activeAlerts().back(), 1));
        // An empty function takes the failing opener away again.
        platform::alerts::setBrowserOpener({});
    }
}

TEST_F(ClubTest, TenTicketsADayThenNone) {
    player(1, 100, 0);
    openClub();
    // Each round uses one ticket and the row counts down at once: 9 left after the first, 0 after
    // the tenth.
    for (int used = 1; used <= club::kTicketsPerDay; ++used) {
        ASSERT_EQ(control("2"), "use") << used;
        ASSERT_TRUE(driver.tapObject(findIn(row("2"), "use")));
        ASSERT_TRUE(shops::braceletticket::layer()) << "the scratch card opens";
        EXPECT_EQ(textOf(findIn(row("2"), "rowreward")),
                  core::getTranslationText("ticketsleft", club::kTicketsPerDay - used));
        shops::braceletticket::reset();  // the card put away
        driver.step();
    }
    EXPECT_EQ(core::ticketsToday(), club::kTicketsPerDay);
    EXPECT_EQ(control("2"), "") << "no button once the day's tickets are used";
    EXPECT_EQ(textOf(findIn(row("2"), "rowreward")), core::getTranslationText("ticketsleft", 0));
    // The cards were put away without waiting for their replies, so the requests are allowed to
    // finish before they are counted.
    ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
    // A literal ten, so a change of kTicketsPerDay shows up here as well as in the text expected
    // for the next day.
    EXPECT_EQ(backend.requestsFor("getbraceletticket.php").size(), 10u);

    // Opened again the same day: nothing left.
    ASSERT_TRUE(driver.tapName("closeButton"));
    driver.step();
    openClub();
    // The text differs from the one after the tenth ticket: the open screen counted down to 0
    // left, while a club opened with none left asks the player to return tomorrow.
    EXPECT_EQ(textOf(findIn(row("2"), "rowreward")), core::getTranslationText("comebacktomorrow"));
    EXPECT_EQ(control("2"), "");

    // The next day brings ten new ones, without a restart.
    ASSERT_TRUE(driver.tapName("closeButton"));
    driver.step();
    // 86,400 seconds are one day. The clock moves while the club is closed, so the new count has
    // to come from opening it again.
    platform::clock::advance(86400);
    openClub();
    EXPECT_EQ(textOf(findIn(row("2"), "rowreward")), core::getTranslationText("ticketsleft", 10));
    EXPECT_EQ(control("2"), "use");
}

TEST_F(ClubTest, APremiumItemReachesTheZooThroughTheClubHandOver) {
    // With 40 bucks and 15 left afterwards, the item costs 25. The player has no coins, so a
    // charge in the wrong currency would show in the checks below.
    player(25, 0, 40);
    openClub();
    showRow("10");
    ASSERT_EQ(control("10"), "buy");
    ASSERT_TRUE(driver.tapObject(findIn(row("10"), "buy")));
    EXPECT_FALSE(clubScreen()) << "the club is gone at once";
    driver.step();
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_EQ(core::playerBucks, 15);
    EXPECT_EQ(core::playerCoins, 0);
    // The purchase is kept as a 1 in the item's option column, the same mark that the test for
    // owned items sets by hand.
    EXPECT_EQ(platform::db::asInt(core::zeduvideInfo.front(), "option10"), 1);
    // Paying is not enough: the item must also stand in the zoo with status 1.
    bool placed = false;
    for (auto& r : core::GetZooItems(1))
        if (platform::db::asText(r, "zooname") == "doodlehouse") placed = true;
    EXPECT_TRUE(placed);

    openClub();
    showRow("10");
    EXPECT_EQ(control("10"), core::getTranslationText("alreadyown"));
}

}  // namespace
