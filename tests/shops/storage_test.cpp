// Storage on the real zoo screen: opened from the options menu, its rows read
// from data.db, sales and uses through the engine's touch path.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/catalogmerge.h"
#include "core/database.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "shops/shops_fixture.h"
#include "shops/zooinventory.h"
#include "support/shots.h"
#include "ui/gamebar.h"
#include "ui/paginate.h"
#include "ui/rowlist.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zoomove.h"

namespace {

using shoptest::findIn;
using shoptest::textOf;
namespace inv = shops::zooinventory;

// Two catalogue decorations with round prices.
platform::Json decoration(const std::string& name, long long zooid, long long cost, long long bucks) {
    // Only cost and zoobucks differ in a way that matters here: "urn" has 300 coins and no bucks,
    // "gem" 2 bucks and no coins, so one sale is priced from each currency.
    return {{"zooid", zooid},   {"zooname", name},      {"zooimg", name + ".png"}, {"storeimg", name + "-store.png"},
            {"title", name},    {"description", "ok"},  {"cost", cost},            {"category", "deco"},
            {"xtiles", 1},      {"ytiles", 1},          {"level", 1},              {"keepers", 0},
            {"instore", 1},     {"zoobucks", bucks},    {"isawardprize", 0},       {"cageid", 1}};
}

// Tests write rows straight into the database with store(), open the overlay with openStorage(),
// then tap its buttons. row(), pageLabel() and tapIn() read through storage(), so they may only be
// called while storage is open.
class StorageTest : public shoptest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Connects the "use" button of a row to the zoo's own placing code, which the use test
        // goes through.
        inv::zooCallbacks().use = [] { zoo::addInvetoryItemToLiveScene(); };
        inv::registerOverlay();
        // Merged before any test runs because store() looks ids up in the catalogue by name;
        // unmerged, "urn" and "gem" would be stored under id 0.
        content::mergeZooItemsInfo(platform::Json::array({decoration("urn", 9001, 300, 0), decoration("gem", 9002, 0, 2)}),
                                   platform::Json());
        enterZoo();
        core::setTutorialOn(0);
    }

    // A stored row of the cage shown.
    long long store(const std::string& name, const std::string& category, int gender = 0,
                    const std::string& nickname = "Nick") {
        // A name the catalogue does not hold under this category is stored with id 0 rather than
        // failing.
        const long long zooid = content::getItemZooId(category, name).value_or(0);
        // The final -1 is the status that marks a row as stored; stored() looks for the same
        // value.
        const long long id = core::insertZooItem(zooid, name, name + ".png", 0, gender, nickname, category, -1);
        // EXPECT and not ASSERT, since a function that returns a value cannot use the ASSERT
        // macros.
        EXPECT_GT(id, 0);
        return id;
    }
    void openStorage() {
        ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
        // The options menu gets these frames to open before one of its entries is tapped.
        driver.step(20);
        ASSERT_TRUE(driver.tapName("options storage"));
        driver.step(2);
        ASSERT_TRUE(storage());
    }
    // Null unless storage is the topmost overlay, so tests use it as the check for open or closed.
    ui::OverlayPtr storage() {
        auto top = zs().screenGroup->topOverlay();
        return top && top->name() == inv::kStorage ? top : nullptr;
    }
    // Positions start at 1 and count through the whole list, not the page: with three rows to a
    // page, row(4) is the first of page 2. A row that is not on show gives null.
    platform::ObjectPtr row(int position) { return findIn(storage()->root(), "storagerow" + std::to_string(position)); }
    std::string pageLabel() { return textOf(findIn(storage()->root(), "pagelabel")); }
    // Looks the row up again at each tap, so after a sale it hits whatever row now stands at that
    // position.
    bool tapIn(int position, const std::string& button) { return driver.tapObject(findIn(row(position), button)); }
    // False both for a sold row, which is gone from the database, and for a placed one, whose
    // status is no longer -1.
    static bool stored(long long id) {
        auto rows = core::GetZooItemByDBID(id);
        return !rows.empty() && platform::db::asInt(rows.front(), "status") == -1;
    }
};

TEST_F(StorageTest, ListsTheStoredRowsOfTheCageByTitle) {
    const long long willow = store("darkgreenwillow", "deco");
    const long long daisy = store("ydaisy", "deco");
    const long long zebra = store("zebra", "animal", 1, "Zed");
    // Food and sidewalk rows have the stored status too, yet must stay out of the list.
    store("oranges", "food");
    store("grass", "sidewalk");
    addRow("pumpkin-2", 0, 0);  // placed, not stored
    // store() names no cage, so the row lands in the current one. The cage is set back to 1 before
    // the screen opens on it.
    core::setZooCage(2);
    store("pumpkin-3", "deco");  // another cage
    core::setZooCage(1);

    const auto rows = inv::storageRows(1);
    ASSERT_EQ(rows.size(), 3u);
    // The animal has no catalogue title and comes first; then by title.
    EXPECT_EQ(rows[0].itemlocalid, zebra);
    // The expected order is worked out from the catalogue's titles, so the test holds whatever
    // they read.
    const bool willowFirst = content::getItemTitle("deco", 4) < content::getItemTitle("deco", 19);
    EXPECT_EQ(rows[1].itemlocalid, willowFirst ? willow : daisy);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)].index, i + 1);

    openStorage();
    EXPECT_EQ(pageLabel(), "1 of 1");
    // An animal is titled by its nickname; its gender, age and kind go into the subtitle. Gender 1
    // reads as male.
    EXPECT_EQ(textOf(findIn(row(1), "rowtitle")), "Zed");
    EXPECT_EQ(textOf(findIn(row(1), "rowsubtitle")), core::getTranslationText("gendermale") + " " +
                                                         core::getTranslationText("baby") + " zebra");
    EXPECT_TRUE(findIn(row(1), "sell"));
    EXPECT_FALSE(findIn(row(1), "use")) << "a stored animal can only be sold";
    const int willowRow = willowFirst ? 2 : 3;
    EXPECT_EQ(textOf(findIn(row(willowRow), "rowtitle")), content::getItemTitle("deco", 4));
    EXPECT_EQ(textOf(findIn(row(willowRow), "rowprice")), "$300");
    EXPECT_TRUE(findIn(row(willowRow), "use"));
    EXPECT_TRUE(findIn(row(willowRow), "sell"));

    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-storage.png")));
}

TEST_F(StorageTest, ASaleCreditsTheResalePriceOnceAndRemovesTheRow) {
    struct Case {
        const char* name;
        const char* category;
        long long coins;
        bool staysOpen;
    };
    const Case cases[] = {
        {"urn", "deco", 225, true},    // three quarters of 300 coins
        {"gem", "deco", 75, true},     // 2 bucks at 50 coins, three quarters of it
        {"zebra", "animal", 1000, false},  // an animal: its whole price
    };
    // Each pass sells the only stored row, so the next item is again at position 1.
    for (const auto& c : cases) {
        const long long id = store(c.name, c.category);
        EXPECT_EQ(inv::resalePrice(c.name, std::string(c.category) == "animal"), c.coins) << c.name;
        openStorage();
        const long long before = core::playerCoins;
        ASSERT_TRUE(tapIn(1, "sell")) << c.name;
        EXPECT_EQ(core::playerCoins, before + c.coins) << c.name;
        EXPECT_TRUE(core::GetZooItemByDBID(id).empty()) << c.name;
        // Selling an animal closes storage by itself. The block below closes it by hand for the
        // others, and the last two checks then hold for both ways.
        EXPECT_EQ(static_cast<bool>(storage()), c.staysOpen) << c.name;
        if (storage()) {
            // The HUD shows the new balance, and the emptied storage says so.
            EXPECT_EQ(ui::gamebar::current()->coinsText->text(), std::to_string(core::playerCoins)) << c.name;
            EXPECT_TRUE(findIn(storage()->root(), "storageempty")) << c.name;
            EXPECT_EQ(pageLabel(), "1 of 1");
            ASSERT_TRUE(driver.tapName("closeButton"));
            driver.step();
        }
        EXPECT_FALSE(storage()) << c.name;
        EXPECT_FALSE(zs().screenGroup->hasOpenOverlay()) << c.name;
    }
}

TEST_F(StorageTest, ARepeatedTapSellsOnceWhileAnotherRowSellsAtOnce) {
    long long ids[4];
    for (auto& id : ids) id = store("pumpkin-2", "deco");
    // Counts what is left without asking which row went, as all four look the same.
    auto storedCount = [&] {
        int n = 0;
        for (long long id : ids) n += stored(id);
        return n;
    };
    openStorage();
    const long long before = core::playerCoins;
    // No frame is run between these taps. A sale holds back only its own position, so position 2
    // can still sell while position 1 waits.
    ASSERT_TRUE(tapIn(1, "sell"));
    // The next row has moved up under the finger: the same tap again sells nothing.
    ASSERT_TRUE(tapIn(1, "sell"));
    EXPECT_EQ(core::playerCoins, before + 75);
    EXPECT_EQ(storedCount(), 3);
    // Another row sells at once, in the same frame.
    ASSERT_TRUE(tapIn(2, "sell"));
    EXPECT_EQ(core::playerCoins, before + 150);
    EXPECT_EQ(storedCount(), 2);
    ASSERT_TRUE(tapIn(1, "sell"));
    EXPECT_EQ(storedCount(), 2) << "the first place is still settling";
    // Once the frames have passed the same place sells again.
    driver.step(10);
    ASSERT_TRUE(tapIn(1, "sell"));
    EXPECT_EQ(core::playerCoins, before + 225);
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(StorageTest, SellingTheLastRowOfTheLastPageGoesBackAPage) {
    for (int i = 0; i < 4; ++i) store("pumpkin-2", "deco");
    openStorage();
    EXPECT_EQ(pageLabel(), "1 of 2");
    ASSERT_TRUE(driver.tapName("rightarrow"));
    driver.step();
    ASSERT_TRUE(row(4));
    // Three rows remain and fill one page, so page 2 no longer exists. The list is redrawn within
    // the tap: no frame is run before the checks.
    ASSERT_TRUE(tapIn(4, "sell"));
    EXPECT_EQ(pageLabel(), "1 of 1");
    EXPECT_TRUE(row(1) && row(3));
    EXPECT_EQ(inv::storageRows(1).size(), 3u);
}

// Every page, the empty one too, stands under one header in the player's
// language, and a full page with its header ends above the bottom pager.
TEST_F(StorageTest, APageStandsUnderOneStorageHeaderAboveTheBottomPager) {
    struct Case {
        const char* language;
        int stored;
        const char* header;
    };
    for (const Case c : {Case{"english", 4, "Storage"}, Case{"german", 3, "Lager"}, Case{"german", 0, "Lager"}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.stored));
        // Set before storage opens, so that the header is built in this language.
        core::setTranslationKey(c.language);
        for (int i = 0; i < c.stored; ++i) store("pumpkin-2", "deco");
        openStorage();
        auto list = std::dynamic_pointer_cast<ui::rowlist::List>(findIn(storage()->root(), "storagelist"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->c.size(), 1u);
        EXPECT_EQ(textOf(list->c[0]->child(1)), c.header);  // the band, then its word
        // Three rows fit a page, so 4 stored show 3. With none stored there is still 1 row, the
        // empty notice.
        EXPECT_EQ(list->rows.size(), static_cast<std::size_t>(std::clamp(c.stored, 1, 3)));
        // Stays at 320 when no pager bar lies below the top edge, and the check after the loop
        // then fails.
        double pagerTop = 320;
        for (const auto& child : storage()->root()->children())
            if (std::dynamic_pointer_cast<ui::paginate::PagerBar>(child) && child->y > 0)
                pagerTop = child->contentBounds().yMin;
        EXPECT_LT(pagerTop, 320) << "the bottom pager is shown";
        EXPECT_LE(list->contentBounds().yMax, pagerTop);
        ASSERT_TRUE(driver.tapName("closeButton"));
        driver.step(2);
        ASSERT_FALSE(storage());
        // Clears the rows for the next pass; otherwise the case with 0 stored would still find the
        // 3 before it.
        core::resetStorage();
    }
}

TEST_F(StorageTest, SellingAClubStandMakesItBuyableInTheClubAgain) {
    // Marks the stand as bought in the club; the sale has to set this back to 0.
    ASSERT_TRUE(core::updateZeduVideDB("option7", 1));
    // Stored as the club places them: under the stands' own ids.
    const long long id = core::insertZooItem(109, "cleanallstand", "cleanallstand.png", 0, 0, "", "build", -1);
    const long long feedAll = core::insertZooItem(110, "feedallstand", "feedallstand.png", 0, 0, "", "build", -1);
    // The built-in buildings hold other items under the stands' ids.
    ASSERT_NE(content::getItemTitle("build", 109), "Clean All Animals At Once :)");
    openStorage();
    // Each stand shows under its own title and description.
    EXPECT_EQ(textOf(findIn(row(1), "rowtitle")), "Clean All Animals At Once :)");
    EXPECT_EQ(textOf(findIn(row(1), "rowsubtitle")), "$1,000 coins :)");
    EXPECT_EQ(textOf(findIn(row(2), "rowtitle")), "Feed All Animals At Once :)");
    EXPECT_EQ(textOf(findIn(row(2), "rowsubtitle")), "$1,000 coins :)");
    EXPECT_EQ(inv::storageRows(1).front().itemlocalid, id);
    const long long before = core::playerCoins;
    ASSERT_TRUE(tapIn(1, "sell"));
    // 50 bucks at 50 coins make 2500, and three quarters of that is 1875.
    EXPECT_EQ(core::playerCoins, before + 1875);  // its 50 bucks at 50 coins, three quarters of it
    EXPECT_TRUE(core::GetZooItemByDBID(id).empty());
    // The flag is read twice, from the table and from the copy held in memory, as both must be
    // cleared.
    EXPECT_EQ(platform::db::asInt(core::GetData("zeduvide").front(), "option7"), 0);
    EXPECT_EQ(platform::db::asInt(core::zeduvideInfo.front(), "option7"), 0);
    EXPECT_TRUE(storage()) << "selling an item keeps storage open";
    EXPECT_TRUE(stored(feedAll));
}

TEST_F(StorageTest, UsingAnItemPlacesItThroughMoveModeAtNoCost) {
    const long long id = store("darkgreenwillow", "deco");
    openStorage();
    // Read before the tap, so any charge for placing the item would show.
    const long long coins = core::playerCoins, bucks = core::playerBucks;
    ASSERT_TRUE(tapIn(1, "use"));
    driver.step();
    EXPECT_FALSE(storage());
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_EQ(core::playerBucks, bucks);
    // The same row goes from status -1 to 1, keeping its id.
    EXPECT_EQ(platform::db::asInt(zooItemRow(id), "status"), 1);
    auto item = itemWithId(id);
    ASSERT_TRUE(item);
    EXPECT_EQ(zs().move->movingItem, item) << "the item comes back in move mode";
    // Placing a stored item must not count as a purchase still to be paid.
    EXPECT_FALSE(core::buyItemPending);
    EXPECT_EQ(core::GetZooItems(1).size(), 1u) << "the stored row itself, no new one";
}

}  // namespace
