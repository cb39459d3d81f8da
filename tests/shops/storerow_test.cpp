/*
 * Checks how store rows are built from the catalogue and how a row and a player's balances
 * together decide the price, the status text and the button. Tests read rows through the list
 * builders, often change fields on their own copy, and pass it with a hand-built Player to a
 * status function. The player's figures travel in that struct, while the animals in the zoo and
 * the owned buildings come from globals in core, so a test sets those before it asks. Expected
 * texts are looked up by translation key, not spelled out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/catalogue_fixture.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "game/wiring.h"
#include "shops/storerow.h"

namespace {

using shops::Control;
using shops::Player;
using shops::RowStatus;
using shops::StoreRow;

class StoreRows : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first, because the catalogue and the info row set up below are the
        // state each test starts from.
        game::resetAll();
        cataloguetest::buildCatalogue();
        // Tests write options through front(), which needs one row to exist. With option11 at 0
        // the petting house counts as not owned.
        core::zeduvideInfo = {{{"option11", 0LL}}};
    }
    void TearDown() override { game::resetAll(); }

    // Returns a copy, so a test can change fields without touching the catalogue. An unknown name
    // is recorded as a failure and gives a default row, because a fatal assertion cannot be used
    // in a function that returns a value.
    static StoreRow animal(const std::string& zooname) {
        for (const auto& r : shops::animalRows())
            if (r.zooname == zooname) return r;
        ADD_FAILURE() << "no row " << zooname;
        return {};
    }
    static StoreRow club(const std::string& zooname) {
        for (const auto& r : shops::clubRows())
            if (r.zooname == zooname) return r;
        ADD_FAILURE() << "no club row " << zooname;
        return {};
    }
    // Has plenty of everything, so only what a test lowers afterwards can block a purchase. The
    // one argument sets both level and clubLevel; a test that needs them to differ overwrites one.
    static Player rich(int level = 200) {
        Player p;
        p.coins = 10000000;
        p.bucks = 10000;
        p.keepers = 100;
        p.level = level;
        p.clubLevel = level;
        return p;
    }
    static std::string t(const std::string& key, core::TranslationValue x = {}, core::TranslationValue y = {}) {
        return core::getTranslationText(key, x, y);
    }
};

TEST_F(StoreRows, AnimalChecksComeInTheirOrder) {
    StoreRow sheep = animal("sheep");  // petting house, 35 bucks, level 25
    ASSERT_EQ(sheep.zoobucksrequired, 35);
    StoreRow zebra = animal("zebra");
    // Each copy differs from the plain zebra in one requirement, so its cases exercise that check
    // alone.
    StoreRow keeperZebra = zebra;
    keeperZebra.keepersrequired = 3;
    StoreRow levelZebra = zebra;
    levelZebra.levelrequired = 7;
    // Only the level is set. The cases count on the default balances being too small for either
    // kind of price.
    Player poor;
    poor.level = 1;
    Player noCoins = rich();
    noCoins.coins = 0;
    Player level7 = rich(7);
    level7.keepers = 0;

    // Order shows where a player fails two checks at once. The poor player lacks both the petting
    // house and the 35 bucks for the sheep, and the petting house text wins; with five zebras and
    // no money, the coins text wins over the full habitat. Level 7 meets a requirement of 7, while
    // level 6 does not.
    struct Case {
        const char* what;
        StoreRow row;
        Player player;
        int zebrasInZoo;
        long long option11;
        std::string text;
        Control control;
    } cases[] = {
        {"the petting house comes first", sheep, poor, 0, 0, t("needpettinghouse"), Control::None},
        {"with the petting house, bucks", sheep, poor, 0, 1, t("needmorezoobucks", 35), Control::GetFreeBucks},
        {"a bucks price needs no coins", sheep, noCoins, 0, 1, "", Control::Buy},
        {"coins before the habitat", zebra, poor, 5, 0, t("needmorecoins"), Control::GetFreeCoins},
        {"four of a kind can be bought", zebra, rich(), 4, 0, "", Control::Buy},
        {"the fifth is too many", zebra, rich(), 5, 0, t("habitatalreadyfull"), Control::Lock},
        {"keepers", keeperZebra, level7, 0, 0, t("needxzookeepers", 3), Control::GetSome},
        {"level below", levelZebra, rich(6), 0, 0, t("needlevel", 7), Control::Lock},
        {"level equal", levelZebra, level7, 0, 0, "", Control::Buy},
    };
    for (const auto& c : cases) {
        // The counter is global and would carry over from the case before. A count of zero is left
        // out of the map, so those cases also cover an animal with no entry.
        core::animalTypeCounter.clear();
        if (c.zebrasInZoo) core::animalTypeCounter["zebra"] = c.zebrasInZoo;
        core::zeduvideInfo.front()["option11"] = c.option11;
        RowStatus s = shops::animalStatus(c.row, c.player);
        EXPECT_EQ(s.text, c.text) << c.what;
        EXPECT_EQ(s.control, c.control) << c.what;
    }
}

TEST_F(StoreRows, TheEffectivePriceIsTheBucksPriceWhenThereIsOne) {
    StoreRow r;
    r.cost = 5000;
    EXPECT_EQ(shops::effectivePrice(r).coins, 5000);
    EXPECT_EQ(shops::effectivePrice(r).bucks, 0);
    // The cost of 5000 is still set here, so zero coins below shows that a bucks price replaces
    // the coins price and is not added to it.
    r.zoobucksrequired = 20;
    EXPECT_EQ(shops::effectivePrice(r).coins, 0);
    EXPECT_EQ(shops::effectivePrice(r).bucks, 20);
}

TEST_F(StoreRows, AnimalRowsAreInStoreOnlyAndSortedByLevel) {
    auto rows = shops::animalRows();
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LE(rows[i - 1].levelrequired, rows[i].levelrequired);
    }
    // Goes from the catalogue to the rows: an item that is crossbred, or whose instore is not 1,
    // must match no row in both id and name.
    for (const auto& list : {content::zooItemsInfo["animal"]})
        for (const auto& item : list->items)
            if (item->crossbreeding || item->instore != 1)
                for (const auto& r : rows) {
                    EXPECT_FALSE(r.zooid == item->zooid && r.zooname == item->zooname);
                }
}

TEST_F(StoreRows, EverySidewalkIsListedAmongTheDecorationsByLevel) {
    auto& sidewalks = content::zooItemsInfo["sidewalk"]->items;
    ASSERT_FALSE(sidewalks.empty());
    // An instore of 0 keeps an animal out of its list, but this sidewalk must still be counted
    // among the item rows.
    sidewalks.front()->cageid = 2;
    sidewalks.front()->instore = 0;
    auto rows = shops::itemRows();
    std::size_t listed = 0;
    for (const auto& r : rows) listed += r.category == "sidewalk";
    EXPECT_EQ(listed, sidewalks.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LE(rows[i - 1].levelrequired, rows[i].levelrequired);
    }
}

TEST_F(StoreRows, AnExpansionMustMakeTheZooLarger) {
    auto rows = shops::expansionRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].dimx, 9);
    EXPECT_EQ(rows[0].dimy, 11);
    EXPECT_EQ(rows[0].image, "expansion3.png");
    // Unlike the other lists checked for order here, this one runs by zooid, not by level.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].zooid, rows[i].zooid) << "catalogue order";

    StoreRow row = rows[0];
    row.keepersrequired = 5;  // not asked for in this list
    // The row is 9x11. A 9x8 zoo may buy it because the height grows, but 9x11 gains nothing, and
    // 12x8 or 8x12 would lose one side, so those are locked.
    struct Case {
        int width, height;
        bool locked;
    } cases[] = {{6, 8, false}, {9, 8, false}, {9, 11, true}, {12, 8, true}, {8, 12, true}, {12, 14, true}};
    for (const auto& c : cases) {
        Player p = rich();
        p.keepers = 0;
        // zooMaxX and zooMaxY hold the highest index, so a zoo 9 wide has a zooMaxX of 8.
        p.zooMaxX = c.width - 1;
        p.zooMaxY = c.height - 1;
        RowStatus s = shops::expansionStatus(row, p);
        if (c.locked) {
            EXPECT_EQ(s.text, t("smallerthancurrentsize", c.width, c.height)) << c.width << "x" << c.height;
            EXPECT_EQ(s.control, Control::Lock);
        } else {
            EXPECT_EQ(s.control, Control::Buy) << c.width << "x" << c.height;
        }
    }
    Player poor;
    EXPECT_EQ(shops::expansionStatus(row, poor).text, t("needmorecoins"));
}

TEST_F(StoreRows, ClubRowsAreOwnedOnceAndOpenAtTheClubLevel) {
    auto rows = shops::clubRows();
    ASSERT_EQ(rows.size(), 7u);
    // The levels start and end at 50 with 100 between, so clubRows keeps its own fixed order and
    // is not sorted by level.
    struct Expect {
        const char* zooname;
        long long coins, bucks;
        int level;
    } expected[] = {{"isoaquarium", 500000, 0, 50},  {"reptilehouse", 1000000, 0, 100}, {"cleanallstand", 0, 125, 100},
                    {"feedallstand", 0, 125, 100},   {"collectallstand", 0, 125, 100}, {"pettinghouse", 0, 300, 100},
                    {"doodlehouse", 0, 25, 50}};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(rows[i].zooname, expected[i].zooname);
        EXPECT_EQ(shops::effectivePrice(rows[i]).coins, expected[i].coins) << expected[i].zooname;
        EXPECT_EQ(shops::effectivePrice(rows[i]).bucks, expected[i].bucks) << expected[i].zooname;
        EXPECT_EQ(rows[i].levelrequired, expected[i].level) << expected[i].zooname;
        EXPECT_EQ(rows[i].image, rows[i].zooimage);
    }

    StoreRow aquarium = club("isoaquarium");
    Player member = rich(49);
    // The level requirement is measured against level, not clubLevel: raising level from 49 to 50
    // opens the row although clubLevel stays at 30.
    member.clubLevel = 30;
    EXPECT_EQ(shops::buildingStatus(aquarium, member).text, t("needlevel", 50));
    member.level = 50;
    EXPECT_EQ(shops::buildingStatus(aquarium, member).control, Control::Buy);
    Player young = rich();
    // Money and level are ample here, so the refusal can come only from a clubLevel under 25.
    young.clubLevel = 24;
    EXPECT_EQ(shops::buildingStatus(aquarium, young).text, core::getTranslationText(shops::kClubMemberKey));
    EXPECT_EQ(shops::buildingStatus(aquarium, young).control, Control::Lock);

    core::zeduvideInfo.front()["option4"] = 1LL;
    // The row is fetched again because alreadypurchased is filled in when the rows are built; the
    // earlier copy would still say not owned.
    aquarium = club("isoaquarium");
    EXPECT_EQ(aquarium.alreadypurchased, 1);
    // This player could not pay either, so the text shows that ownership is looked at before the
    // price.
    Player poor;
    RowStatus owned = shops::buildingStatus(aquarium, poor);
    EXPECT_EQ(owned.text, t("alreadyown"));
    EXPECT_EQ(owned.control, Control::None);
}

TEST_F(StoreRows, BuildingRowsMixWithTheClubRowsByLevel) {
    auto rows = shops::buildingRows();
    int club = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // zeduvide is 1 on a club row and 0 otherwise, so the sum counts the club rows.
        club += rows[i].zeduvide;
        if (i) {
            EXPECT_LE(rows[i - 1].levelrequired, rows[i].levelrequired);
        }
        if (!rows[i].zeduvide) {
            EXPECT_EQ(rows[i].category, "build");
        }
    }
    EXPECT_EQ(club, 7);
    // The first row is given a small coins price, leaving the missing second keeper as the only
    // obstacle. Both status functions are then asked about the same row.
    StoreRow stand = rows.front();
    stand.zoobucksrequired = 0;
    stand.cost = 100;
    stand.keepersrequired = 2;
    Player p = rich();
    p.keepers = 1;
    EXPECT_EQ(shops::buildingStatus(stand, p).text, t("needxzookeepers", 2));
    EXPECT_EQ(shops::itemStatus(stand, p).control, Control::GetSome);
}

}  // namespace
