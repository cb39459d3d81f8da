// The awards list and the daily bonus grid on the real zoo screen.
#include <gtest/gtest.h>

#include "content/itemsinfo.h"
#include "core/zooawards.h"
#include "platform/alerts.h"
#include "platform/settings.h"
#include "shops/awards.h"
#include "shops/bonusmain.h"
#include "shops/shops_fixture.h"
#include "support/shots.h"
#include "ui/activityindicator.h"
#include "ui/web.h"

namespace {

using shoptest::findIn;
using shoptest::textOf;
namespace aw = shops::awards;

// Opens the awards list and the bonus grid on a zoo screen that SetUp has already entered. The
// helpers look the list up afresh on each call instead of holding on to it, so they stay right
// when a claim closes the list and the test opens it again.
class AwardsTest : public shoptest::StoreTest {
protected:
    // The base SetUp runs first. Both overlays are registered before a test can ask the zoo to
    // open them by name, and the tutorial is switched off once the zoo is entered.
    void SetUp() override {
        StoreTest::SetUp();
        aw::registerOverlay();
        shops::bonusmain::registerOverlay();
        core::loadZooAwards();
        enterZoo();
        core::setTutorialOn(0);
    }
    // The ASSERT macros return from this helper alone; the calling test runs on after a failure
    // here.
    void openAwards() {
        // Through the options menu; while a placed item is still being moved
        // the zoo hides its options button, and the list is opened by name.
        if (driver.isShown(zs().options.optionsButton())) {
            ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
            driver.step(20);
            ASSERT_TRUE(driver.tapName("options myawards"));
        } else {
            ASSERT_TRUE(zoo::openOverlay(zs(), zoo::overlay::kAwards));
        }
        driver.step();
        ASSERT_TRUE(awardsList());
    }
    // Looks at the topmost overlay alone, so null means either that no overlay is open or that
    // another one lies over the list.
    ui::OverlayPtr awardsList() {
        auto top = zs().screenGroup->topOverlay();
        return top && top->name() == aw::kAwards ? top : nullptr;
    }
    // The list must be open and on top, because the pointer is used unchecked. Positions start at
    // 1.
    platform::ObjectPtr row(int position) { return findIn(awardsList()->root(), "awardrow" + std::to_string(position)); }
    // Status 1 is an item standing in the zoo and -1 one in storage. The prize is recognised by
    // its zooname, so other items do not disturb the count.
    static long long prizeRows(int status) {
        long long n = 0;
        for (auto& r : core::GetZooItems(1, status))
            if (platform::db::asText(r, "zooname") == "prize15days") ++n;
        return n;
    }
};

TEST_F(AwardsTest, ProgressShowsAsCountedAndAFullAwardOffersClaim) {
    // One counter lies above its target (23 of 15) and one far below (100 of 2500), which gives a
    // claimable row and an unfinished one side by side.
    core::setZooAwards("15days", 23);
    core::setZooAwards("trash", 100);
    openAwards();
    EXPECT_EQ(textOf(findIn(awardsList()->root(), "pagelabel")), "1 of 1");
    EXPECT_EQ(textOf(findIn(row(1), "rowtitle")), core::getTranslationText("award_days_15_title"));
    EXPECT_EQ(textOf(findIn(row(1), "rowprogress")), "23/15") << "shown as counted, above the target";
    EXPECT_TRUE(findIn(row(1), "claim"));
    EXPECT_EQ(textOf(findIn(row(2), "rowprogress")), "100/2500");
    EXPECT_FALSE(findIn(row(2), "claim"));
    // An unfinished award has neither a button nor a status text.
    EXPECT_FALSE(findIn(row(2), "rowstatus"));
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-awards.png")));
}

TEST_F(AwardsTest, APrizeArrivesOnTheEleventhFrameAndIsGivenOnce) {
    core::setZooAwards("15days", 15);
    openAwards();
    // Read before the claim, so that the check after the placement would notice a price being
    // taken.
    const long long coins = core::playerCoins;
    ASSERT_TRUE(driver.tapObject(findIn(row(1), "claim")));
    EXPECT_FALSE(awardsList()) << "the list goes at once";
    EXPECT_TRUE(ui::activityindicator::isOpen());
    // Ten frames without a prize and one more with it pin the delay from both sides; a prize that
    // came early would fail the first count.
    driver.step(10);
    EXPECT_EQ(prizeRows(1), 0);
    driver.step();
    ASSERT_EQ(prizeRows(1), 1) << "placed on the 11th frame";
    EXPECT_EQ(core::playerCoins, coins) << "a prize is free";
    EXPECT_TRUE(aw::isClaimed("prize15days"));

    // Standing in the zoo: in use.
    openAwards();
    EXPECT_EQ(textOf(findIn(row(1), "rowstatus")), core::getTranslationText("alreadyinuse"));
    EXPECT_FALSE(findIn(row(1), "claim"));
    ASSERT_TRUE(driver.tapName("closeButton"));
    driver.step();

    // Sent to storage, the prize cannot be claimed a second time.
    for (auto& r : core::GetZooItems(1)) core::updateZooItemStatus(platform::db::asInt(r, "id"), -1);
    openAwards();
    EXPECT_FALSE(findIn(row(1), "claim"));
    EXPECT_EQ(textOf(findIn(row(1), "rowstatus")), core::getTranslationText("alreadyclaimed"));
    EXPECT_EQ(prizeRows(-1), 1);
}

// A prize that finds no room in the zoo is not given: the award can be claimed again.
TEST_F(AwardsTest, APrizeWithNoRoomStaysClaimable) {
    core::updatePlayerZooDimensionsDB(3, 3);  // smaller than the prize's 4 x 4
    // The zoo is left and entered again after the new size is written, so the claim runs on a
    // screen entered with the 3 x 3 zoo.
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step(2);
    enterZoo();
    core::setZooAwards("15days", 15);
    openAwards();
    ASSERT_TRUE(driver.tapObject(findIn(row(1), "claim")));
    driver.step(11);
    // Both statuses are added up: the prize must neither stand in the zoo nor have slipped into
    // storage.
    EXPECT_EQ(prizeRows(1) + prizeRows(-1), 0);
    EXPECT_FALSE(aw::isClaimed("prize15days"));
    EXPECT_TRUE(driver.shownByName("noroomdialog"));
    openAwards();
    EXPECT_TRUE(findIn(row(1), "claim"));
}

TEST_F(AwardsTest, AnAnimalGroupCountsItsCountersAboveZero) {
    const auto& names = core::zooAwardNames;
    // Guards the indexes 0 to 2 used below.
    ASSERT_GE(names.size(), 3u);
    // The group's counters are given as one string joined with "*", and its target is 3. It is
    // appended last, which is why its row is read with back().
    content::awardsInfo.push_back(content::makeAwardInfo(content::awardAnimalGroupCategory, "t",
                                                         names[0] + "*" + names[1] + "*" + names[2], "i.png", 3, "p"));
    core::setZooAwards(names[0], 4);
    core::setZooAwards(names[1], 0);
    core::setZooAwards(names[2], 1);
    // The counters are 4, 0 and 1. Two of them are above zero, so the progress is 2 and not their
    // sum of 5.
    EXPECT_EQ(aw::awardRows().back().progress, 2);
}

TEST_F(AwardsTest, TheBonusGridTicksEveryDayAndOpensTheBlog) {
    platform::settings::set("makerSite", "https://maker.example");
    ASSERT_TRUE(zoo::openOverlay(zs(), zoo::overlay::kDailyBonus));
    driver.step();
    auto grid = driver.shownByName("bonusgrid");
    ASSERT_TRUE(grid);
    auto tile = [&](int i) { return findIn(grid, "bonustile" + std::to_string(i)); };
    // The first and the last tile pin two opposite corners of the grid, 360 apart across and 200
    // down.
    EXPECT_EQ(tile(1)->x, -85);
    EXPECT_EQ(tile(1)->y, -25);
    EXPECT_EQ(tile(15)->x, 275);
    EXPECT_EQ(tile(15)->y, 175);
    for (int i = 1; i <= 15; ++i) EXPECT_TRUE(driver.isShown(findIn(grid, "bonustick" + std::to_string(i)))) << i;
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-bonusgrid.png")));

    // The first and last tile stand for the rest. The page has to be closed again before the next
    // tile can be tapped.
    for (int i : {1, 15}) {
        ASSERT_TRUE(driver.tapObject(tile(i)));
        driver.step(30);
        EXPECT_EQ(textOf(driver.shownByName("webaddress")), "https://maker.example/blog/") << i;
        ASSERT_TRUE(driver.tapName("webclose")) << i;
        driver.step(30);
    }
    ASSERT_TRUE(driver.tapName("closeButton"));
    driver.step();
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
}

}  // namespace
