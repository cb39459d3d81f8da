/*
 * Exercises the food panel from its list of foods through to the outcome of a tap, against a real
 * settings row and one stored zebra. The fixture opens a panel on the stage, pages to a row and
 * taps its control; the results are then read from the recorded callbacks, the selected-food
 * globals, the coin balance and the database. Coins, stored foods and settings are shared global
 * state, so a test sets them before opening the panel whose rows depend on them. Row positions
 * count from 1, whereas indexes into the food list count from 0.
 */
#include "shops/foodstoreview.h"

#include <gtest/gtest.h>

#include "core/database.h"
#include "core/gamestate.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/db.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "shops_fixture.h"
#include "support/quest_seed.h"

namespace {

using platform::db::asInt;
using platform::db::asText;
using shoptest::findIn;
using shoptest::textOf;
namespace food = shops::foodstoreview;

class FoodPanel : public zootest::ZooTest {
protected:
    // Order matters here: the settings row must exist before it is read back, and the zebra must
    // be inserted before its id can be used to select it and load its record. A fatal failure on
    // the settings check keeps the test body from running.
    void SetUp() override {
        ZooTest::SetUp();
        core::insertFirstSettingsRow();
        core::settingsInfo = core::GetData("settings");
        ASSERT_FALSE(core::settingsInfo.empty());
        core::playerCoins = 1000;
        zebra = core::insertZooItem(1, "zebra", "zebra.png", 0, 0, "Zed", "animal");
        core::setMoveOn(false);
        core::setZooItemName("zebra");
        core::setZooItemID(zebra);
        core::setAnimalInfo(core::GetZooItemByDBID(zebra));
    }

    long long storeFood(const std::string& name) {
        return core::insertZooItem(0, name, name + ".png", 0, 0, "", "food", -1);
    }

    // A panel on the stage, its outcomes recorded.
    void open(bool feedAll = false) {
        // Outcomes start afresh with each panel, so counts and front() refer to the latest one,
        // while coins, stored items and tints carry over between opens within a test.
        outcomes.clear();
        panel = food::newfoodstore([this](const std::string& kind, bool done) { outcomes.push_back({kind, done}); },
                                   feedAll);
        platform::stage().insert(panel);
        driver.step();
    }
    platform::ObjectPtr row(int position) { return findIn(panel, "foodrow" + std::to_string(position)); }
    std::string pageLabel() { return textOf(findIn(panel, "pagelabel")); }
    // Pages forward until the row is on show.
    platform::ObjectPtr shownRow(int position) {
        // The limit of ten taps ends the search if the row never appears, in which case the result
        // is null. Paging goes only through the right arrow, so a search starts best from a newly
        // opened panel.
        for (int k = 0; k < 10 && !row(position); ++k) {
            driver.tapObject(findIn(panel, "rightarrow"));
            driver.step();
        }
        return row(position);
    }
    bool tapControl(int position, const std::string& control) {
        return driver.tapObject(findIn(shownRow(position), control));
    }
    // Reads the stored record afresh, so the tests see what was saved to the database and not the
    // animal info loaded in SetUp.
    std::string tint() { return asText(core::GetZooItemByDBID(zebra).front(), "maskrgb"); }

    long long zebra = 0;
    platform::GroupPtr panel;
    std::vector<std::pair<std::string, bool>> outcomes;
};

TEST_F(FoodPanel, StoredFoodsComeFirstUpToEightThenTheTwelvePricedFoods) {
    auto rows = food::foodRows();
    ASSERT_EQ(rows.size(), 12u);
    struct Case {
        std::size_t index;
        const char* zooname;
        long long cost, time;
        int r, g, b;
    } priced[] = {{0, "oranges", 25, 14400, 0, 0, 0},       {5, "boom", 150, 57600, 0, 0, 0},
                  {6, "redlumiberry", 75, 28800, -50, 0, 0}, {9, "berryred", 75, 28800, 50, 0, 0},
                  {11, "berryblue", 75, 28800, 0, 0, 50}};
    // The indexes hold only while no food is stored, since stored foods push the priced ones down.
    for (const auto& c : priced) {
        SCOPED_TRACE(c.zooname);
        const auto& r = rows[c.index];
        EXPECT_EQ(r.zooname, c.zooname);
        EXPECT_EQ(r.cost, c.cost);
        EXPECT_EQ(r.time, c.time);
        // The time is in seconds and the subtitle in whole hours: 14400 gives 4, 57600 gives 16.
        EXPECT_EQ(r.subtitle, core::getTranslationText("feedforhours", c.time / 3600));
        EXPECT_EQ((std::array<int, 3>{r.r, r.g, r.b}), (std::array<int, 3>{c.r, c.g, c.b}));
        EXPECT_EQ(r.locked, c.zooname == std::string("boom") ? 1 : 0) << "a new player's bananas are locked";
    }

    open();
    // Three rows fit on a page, so 12 foods fill exactly 4 pages.
    EXPECT_EQ(pageLabel(), "1 of 4");

    const long long first = storeFood("organic tomatoes");
    for (int k = 0; k < 8; ++k) storeFood("apples");
    // An item of another type, which must not add a row.
    core::insertZooItem(0, "bench", "bench.png", 0, 0, "", "deco", -1);
    rows = food::foodRows();
    // Nine foods are stored, of which 8 are listed, and 8 + 12 = 20. The check is fatal because
    // the lines below index into the list.
    ASSERT_EQ(rows.size(), 20u) << "a ninth stored food is not listed";
    EXPECT_EQ(rows[0].title, "organic tomatoes") << "stored names are not translated";
    EXPECT_EQ(rows[0].zooid, first);
    EXPECT_EQ(rows[0].cost, 0);
    EXPECT_EQ(rows[0].time, 28800);
    EXPECT_EQ(rows[8].zooname, "oranges");
    open();
    // 20 rows at three a page need 7 pages, the last holding two.
    EXPECT_EQ(pageLabel(), "1 of 7");
    EXPECT_EQ(textOf(findIn(row(1), "rowprice")), core::getTranslationText("free"));
    EXPECT_TRUE(findIn(row(1), "use"));
}

TEST(FoodTint, ShiftsTheAnimalsTintWithinTheChannelRange) {
    // The three values are signed shifts added to the tint's channels, not a colour; all zero
    // means a food without tint.
    auto berry = [](int r, int g, int b) {
        food::FoodRow f;
        f.r = r;
        f.g = g;
        f.b = b;
        return f;
    };
    struct Case {
        const char* before;
        food::FoodRow food;
        const char* after;
    } cases[] = {
        {"30,200,200,255", berry(-50, 0, 0), "0,200,200,255"},    // sparkle berry, red clamped at 0
        {"255,10,10,255", berry(50, 0, 0), "255,10,10,255"},      // ruby berry, red stays 255
        {"30,200,200,128", berry(0, 0, 0), "255,255,255,255"},    // a food without tint whitens
        {"", berry(0, 50, 0), "255,255,255,255"},                 // no stored tint: from white
        {"100,100,100,255", berry(0, 0, -50), "100,100,50,255"},  // bopple berry
    };
    // The alpha channel is compared too: whitening raises 128 to 255, while a shift leaves it
    // alone.
    for (const auto& c : cases) EXPECT_EQ(food::tintAfterFood(c.before, c.food), c.after) << c.before;
}

TEST_F(FoodPanel, FeedingOneAnimalChargesOrUsesUpTheFoodAndTintsIt) {
    // The quest counts feedings of the zebra, and its s1 value shows below that each feeding is
    // reported once.
    ASSERT_GT(testsupport::addCountingQuest({"feed*zebra"}), 0);
    core::updateZooItemRGBValue(zebra, "30,200,200,255");

    // A bought sparkle berry: charged, red shifted, the event reported, then the callback.
    open();
    // Position 7 is list index 6 while nothing is stored. Red goes from 30 to 30 - 50 = -20, which
    // is held at 0.
    ASSERT_TRUE(tapControl(7, "buy"));
    EXPECT_EQ(core::playerCoins, 1000 - 75);
    EXPECT_EQ(tint(), "0,200,200,255");
    EXPECT_EQ(core::selectedFoodItem, "redlumiberry");
    EXPECT_EQ(core::selectedFoodTimeValue, 28800);
    EXPECT_EQ(asInt(core::questInfo.front(), "s1"), 1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], std::make_pair(std::string("feed"), true));
    // The callback has already run at the tap; these steps let the slide finish, and the count
    // after them shows that it does not run again.
    driver.step(8);
    EXPECT_FALSE(panel->isVisible) << "slid away and hidden";
    EXPECT_EQ(outcomes.size(), 1u);

    // A stored food: free, used up, and the tint whitened.
    const long long apple = storeFood("apples");
    open();
    ASSERT_TRUE(tapControl(1, "use"));
    EXPECT_EQ(core::playerCoins, 1000 - 75);
    EXPECT_TRUE(core::GetZooItemByDBID(apple).empty());
    EXPECT_EQ(tint(), "255,255,255,255");
    EXPECT_EQ(asInt(core::questInfo.front(), "s1"), 2);

    // Closed: nothing charged, ("feed", false).
    open(true);
    // Closing reports "feed" with false even though this panel was opened to feed all.
    ASSERT_TRUE(driver.tapObject(findIn(panel, "closeButton")));
    EXPECT_EQ(outcomes, (std::vector<std::pair<std::string, bool>>{{"feed", false}}));
    EXPECT_FALSE(panel->isVisible);
    EXPECT_EQ(core::playerCoins, 1000 - 75);
}

TEST_F(FoodPanel, FeedAllHandsTheChoiceOnWithoutChargingOrTinting) {
    core::updateZooItemRGBValue(zebra, "30,200,200,255");
    const long long apple = storeFood("apples");
    open(true);
    ASSERT_TRUE(tapControl(8, "buy"));  // the sparkle berry, after one stored food
    EXPECT_EQ(outcomes, (std::vector<std::pair<std::string, bool>>{{"feedall", true}}));
    EXPECT_EQ(core::playerCoins, 1000);
    // The cost and the colour shift are left in globals for whoever carries out the feeding, since
    // the panel itself has taken no coins.
    EXPECT_EQ(core::selectedFoodCost, 75);
    EXPECT_EQ(core::selectedFoodRGB, (std::array<int, 4>{-50, 0, 0, 0}));
    EXPECT_EQ(tint(), "30,200,200,255");

    // A stored food goes on free; the feed-all job uses it up.
    open(true);
    ASSERT_TRUE(tapControl(1, "use"));
    // Choosing a stored food replaces the 75 left by the berry, so the earlier price does not
    // linger.
    EXPECT_EQ(core::selectedFoodCost, 0);
    EXPECT_EQ(core::selectedFoodItem, "apples");
    EXPECT_FALSE(core::GetZooItemByDBID(apple).empty());

    // The mode is the call's own: without the flag the next panel feeds one.
    open();
    // The same apple is still there to use because the feed-all choice above did not remove it.
    ASSERT_TRUE(tapControl(1, "use"));
    EXPECT_EQ(outcomes.front().first, "feed");
    EXPECT_TRUE(core::GetZooItemByDBID(apple).empty());
}

TEST_F(FoodPanel, TheControlOfARowFollowsCostBalanceAndTheBananaLock) {
    storeFood("apples");
    // Below zero: every priced row locked, the free stored food still usable.
    core::playerCoins = -5;
    open();
    EXPECT_TRUE(findIn(row(1), "use"));
    EXPECT_TRUE(findIn(row(2), "gold-lock"));

    // The bananas (row 7 after one stored food): a lock below 150 coins, else "getnow" while locked.
    core::playerCoins = 149;
    // One coin short of the price of 150, the balance decides the control, ahead of the download
    // offer.
    open();
    ASSERT_TRUE(tapControl(7, "gold-lock"));
    EXPECT_EQ(outcomes.size(), 0u);
    core::playerCoins = 150;
    // The link has to be stored before the tap that opens it.
    platform::settings::set(food::kPromoAndroidLinkKey, "https://store.example/details?id=game");
    open();
    EXPECT_EQ(textOf(findIn(shownRow(7), "rowprice")), core::getTranslationText("specialearnbydownloadbc"));
    ASSERT_TRUE(tapControl(7, "getnow"));
    EXPECT_EQ(asInt(core::GetData("settings").front(), "option1"), 1);
    EXPECT_EQ(platform::alerts::openedURLs().back(), "https://store.example/details?id=game");
    EXPECT_TRUE(outcomes.empty()) << "the panel stays open";
    EXPECT_TRUE(findIn(row(7), "getnow")) << "unchanged until built again";
    EXPECT_EQ(core::playerCoins, 150);
    // A new panel reads the option1 flag set by the tap, so the row now offers a purchase, which
    // takes the balance from 150 to exactly 0.
    open();
    ASSERT_TRUE(tapControl(7, "buy"));
    EXPECT_EQ(core::playerCoins, 0);
    EXPECT_EQ(core::selectedFoodItem, "boom");
}

}  // namespace
