/*
 * Runs purchases against a loaded zoo and checks that the map, the local database, the player's
 * money, the quest counters and the recorded requests agree afterwards. A test first enters the
 * zoo, then buys through the screen's host, and finds the new object by the local row id that the
 * request carries. A placed habitat or building floats in move mode, and a tap computed from its
 * row ends that. Refused purchases are checked the same way, by showing that rows, money and
 * requests did not change. Many tests fill the zoo first and then clear the recording, so that
 * only the step under test is measured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/cataloguelookups.h"
#include "core/backend.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/zooitems.h"
#include "platform/db.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "zoo/isogrid.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zoohost.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

using platform::db::asInt;
using platform::db::asText;

// The player's own zoo of 6 by 8 tiles, built and past the tutorial, with the
// requests the game sends recorded from the moment a test starts buying.
class BuyHandlers : public zootest::ZooTest {
protected:
    // The points and the switched-off tutorial matter: with zero points the first animal would
    // start the tutorial, and later purchases would no longer be counted. The goals of 99 keep the
    // quest open for the whole test.
    void SetUp() override {
        ZooTest::SetUp();
        core::playerPoints = 100;
        core::tutorialOn = 0;
        core::playerCoins = 10000;
        core::playerBucks = 50;
        core::insertFirstZeduVideRow();
        // A quest that counts the purchases without ever finishing.
        ASSERT_TRUE(core::db.run(
            "INSERT INTO currentquests (deviceid, questimage, questname, queststatus, qc1, s1, g1, qc2, s2, g2, "
            "qc3, s3, g3) VALUES (?, 'q.png', 'shopping', 0, 'buy*zebra', 0, 99, 'buy*expansion', 0, 99, "
            "'buy*hamburger', 0, 99)",
            {core::playerID}));
    }
    // Recording begins after the zoo is entered, so requests sent while it loads are not in the
    // list. Rows that a test wants on the map have to be inserted before this call.
    void enterAndCapture() {
        enterZoo();
        zootest::captureRequests(sent);
    }
    // In name order: what one purchase sends arrives in any order.
    std::vector<std::string> scripts() const { return zootest::sortedScriptsOf(sent); }

    static zoo::ItemInfo2 animal(const std::string& name, long long cost, long long bucks = 0) {
        return zootest::animalOffer(name, cost, bucks);
    }

    // The sizes are numbers of tiles, while core::zooMaxX and core::zooMaxY hold the last index,
    // so a dimx of 8 ends up as 7.
    static zoo::ItemInfo2 expansion(int dimx, int dimy, long long cost, long long bucks) {
        zoo::ItemInfo2 r;
        r.category = "expansion";
        r.dimx = dimx;
        r.dimy = dimy;
        r.cost = cost;
        r.zoobucks = bucks;
        return r;
    }

    // Valid only once the zoo has been entered, because it dereferences the screen's group.
    zoo::ZooHost& host() { return *zs().screenGroup; }

    // Slots in zooAnimals can be empty and an item may have no row id, so both are tested before
    // the id is read. A null result is also how tests show that an item is not on the map.
    zoo::ZooItemPtr itemWithId(long long id) {
        for (auto& item : zs().zooAnimals)
            if (item && item->dbid && *item->dbid == id) return item;
        return nullptr;
    }
    int count(const std::string& name) {
        int n = 0;
        // The comparison adds 0 or 1, and the null check comes first so that an empty slot adds
        // nothing.
        for (auto& item : zs().zooAnimals) n += item && item->zooname == name;
        return n;
    }
    // Gives the slot number, which is what an animal's habitat field and the habitatSpecies map
    // store instead of a row id.
    int indexOf(const zoo::ZooItemPtr& item) {
        auto& all = zs().zooAnimals;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == item) return static_cast<int>(i);
        return -1;
    }
    // An unknown id gives an empty row instead of reading the front of an empty result.
    static core::DataRow rowOf(long long id) {
        auto rows = core::GetZooItemByDBID(id);
        return rows.empty() ? core::DataRow{} : rows.front();
    }
    // Counts without a filter, so rows in storage and in the nursery are included. A move between
    // those places must leave this number alone.
    static long long rowCount() { return asInt(core::db.query("SELECT COUNT(*) AS n FROM zooitems").front(), "n"); }
    // The column name is pasted into the SQL, so pass a literal: s1 counts zebras, s2 expansions
    // and s3 hamburgers. It reads the first row, which SetUp inserted.
    static long long questStep(const char* column) {
        return asInt(core::db.query(std::string("SELECT ") + column + " AS s FROM currentquests").front(), "s");
    }
    // A new item floats in move mode at the zoo's centre: the player drops it
    // on the place its row holds with a tap on the grid, as the game asks.
    void drop() {
        // Works only directly after a placement, while moveID still names the floating item. A
        // failed assertion here leaves drop() but not the calling test.
        ASSERT_TRUE(core::moveOn);
        auto row = rowOf(core::moveID);
        auto [w, h] = content::getItemTileDimensions(asText(row, "zooname"));
        auto fp = zoo::footprintOf(w, h, static_cast<double>(asInt(row, "rotation")));
        // Half the footprint is added to the origin to tap a middle tile rather than a corner. A 4
        // by 4 desert at 0,0 gives column 2 and row 2. The footprint takes the rotation into
        // account, since turning an item can swap its sides.
        const int col = static_cast<int>(asInt(row, "gridX")) + fp.W / 2;
        const int r = static_cast<int>(asInt(row, "gridY")) + fp.H / 2;
        // The table is addressed by row first and column second, the reverse of the gridX, gridY
        // order.
        auto& drawing = zs().tileTable.at(r, col).drawing;
        ASSERT_TRUE(drawing) << col << "," << r << " is not drawn";
        auto p = screenCentre(drawing);
        driver.tap(p.x, p.y);
        ASSERT_FALSE(core::moveOn) << "dropped";
    }

    // A desert for a zebra and a petting house for an alpaca, each dropped
    // where it was placed: the 6 by 8 zoo is full then.
    void fillZoo() {
        // Two 4 by 4 footprints fit in 6 by 8 tiles only along the long side, as 4 + 4 = 8. What
        // remains is two tiles wide, too narrow for a third. The drops leave move mode switched
        // off for the steps that follow.
        host().buyZooItem(animal("zebra", 100));
        drop();
        host().buyZooItem(animal("alpaca", 100));
        drop();
    }

    // Null when no such dialog is open, so one helper serves the checks for both presence and
    // absence.
    std::shared_ptr<ui::dialog::DialogBox> noRoomDialog() {
        return std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.findByName("noroomdialog"));
    }

    // Keeps growing until a test clears it, so tests clear it after their preparing purchases and
    // before the one they examine.
    zootest::SentRequests sent{backend};
};

// ---- Animals -----------------------------------------------------------------------

TEST_F(BuyHandlers, AnimalOfANewSpeciesGetsAHabitatAndIsChargedOnce) {
    enterAndCapture();
    const long long coins = core::playerCoins;
    // The store had opened over the host and left the loading dialog open.
    host().open();
    ui::activityindicator::create();
    host().buyZooItem(animal("zebra", 300));
    EXPECT_TRUE(zs().mainGroup->isVisible);
    EXPECT_FALSE(ui::activityindicator::isOpen());

    // Two of the four requests are additions, one for the habitat and one for the animal. The two
    // position updates belong to the habitat, as an animal joining an existing one sends just its
    // addition.
    EXPECT_EQ(scripts(), zootest::sorted({"addzooitem.php", "updatezooitemgridposition.php",
                                          "updatezooitemposition.php", "addzooitem.php"}));
    const auto desertSent = zootest::sentWith(sent, "itemname", "desert");
    const auto zebraSent = zootest::sentWith(sent, "itemname", "zebra");
    EXPECT_EQ(desertSent.script, "addzooitem.php");
    EXPECT_EQ(zebraSent.script, "addzooitem.php");
    // The habitat itself is free: only the animal's 300 leaves the account, and the habitat's row
    // is stored with cost 0.
    EXPECT_EQ(core::playerCoins, coins - 300);

    // The request carries the local row id as text, which ties what was sent to the object on the
    // map.
    auto desert = itemWithId(std::stoll(desertSent.param("itemlocalid")));
    auto zebra = itemWithId(std::stoll(zebraSent.param("itemlocalid")));
    ASSERT_TRUE(desert && zebra);
    // The habitat's row holds the first free footprint and its origin tile's point.
    auto row = rowOf(*desert->dbid);
    EXPECT_EQ(asInt(row, "gridX"), 0);
    EXPECT_EQ(asInt(row, "gridY"), 0);
    EXPECT_EQ(asInt(row, "cost"), 0);
    EXPECT_EQ(asText(row, "nickname"), content::getHabitat("desert")->title);
    // The new habitat floats in move mode until the player drops it.
    EXPECT_TRUE(core::moveOn);
    EXPECT_EQ(core::moveID, *desert->dbid);

    // The link is a slot number in zooAnimals, and habitatSpecies keeps the same number under
    // habitat name and then species. Moving items between slots would break both.
    EXPECT_EQ(*zebra->habitat, indexOf(desert));
    EXPECT_EQ(zs().habitatSpecies["desert"]["zebra"], indexOf(desert));
    EXPECT_EQ(zebra->object->parent(), zs().worldGroup.get());
    EXPECT_DOUBLE_EQ(zebra->object->xScale, 0.6);
    EXPECT_EQ(zs().numZooItems, static_cast<int>(zs().zooAnimals.size()));
    EXPECT_EQ(questStep("s1"), 1);
    drop();
    // A 4 by 4 habitat at 0,0 covers columns and rows 0 to 3, so 3,3 is its far corner and 4,0 the
    // first tile beside it.
    EXPECT_FALSE(zs().tilesNoItem.isFree(3, 3));
    EXPECT_TRUE(zs().tilesNoItem.isFree(4, 0));
}

TEST_F(BuyHandlers, KnownSpeciesJoinsItsHabitatAndMultihabitatSpeciesShareOne) {
    enterAndCapture();
    fillZoo();
    sent.clear();
    const long long coins = core::playerCoins, bucks = core::playerBucks;

    // The zoo is full here, yet both animals can be bought, because neither needs a new footprint.
    // The zebra costs coins and bucks together, and both are taken: 100 + 100 coins in all and 2
    // bucks.
    host().buyZooItem(animal("zebra", 100, 2));
    host().buyZooItem(animal("chicken", 100));
    EXPECT_EQ(scripts(), (std::vector<std::string>{"addzooitem.php", "addzooitem.php"}));
    EXPECT_EQ(core::playerCoins, coins - 200);
    EXPECT_EQ(core::playerBucks, bucks - 2);
    EXPECT_EQ(count("desert"), 1);
    EXPECT_EQ(count("pettinghouse"), 1);
    // A habitat shared by several species keeps a single entry, however many species move in.
    EXPECT_EQ(zs().habitatSpecies["pettinghouse"].size(), 1u);
    auto chicken = itemWithId(std::stoll(zootest::sentWith(sent, "itemname", "chicken").param("itemlocalid")));
    ASSERT_TRUE(chicken);
    EXPECT_EQ(zs().zooAnimals.at(static_cast<std::size_t>(*chicken->habitat))->zooname, "pettinghouse");
}

TEST_F(BuyHandlers, AnimalWithoutRoomForItsHabitatIsNotBought) {
    enterAndCapture();
    fillZoo();
    sent.clear();
    // The quest step is already 1 from the zebra that filled the zoo, so it is compared with its
    // earlier value and not with zero.
    const long long coins = core::playerCoins, rows = rowCount(), step = questStep("s1");

    host().buyZooItem(animal("camel", 100));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_EQ(rowCount(), rows);
    EXPECT_EQ(questStep("s1"), step);
    // Uses count() because indexing the map with "sand" would create the very entry whose absence
    // is being checked.
    EXPECT_EQ(zs().habitatSpecies.count("sand"), 0u);

    auto box = noRoomDialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parent(), zs().rootGroup.get());
    EXPECT_TRUE(box->tutorialAvatar);
    EXPECT_EQ(box->options.text, core::getTranslationText("needmorespaceanimal"));
    EXPECT_NE(*box->options.text, "needmorespaceanimal") << "the key has a text";
    ASSERT_EQ(box->buttons.size(), 1u);
    driver.step();
    // The picture is written only when the variable names a folder, and the checks do not depend
    // on it.
    if (const char* dir = std::getenv("WILDNEST_KEEP_SHOTS")) driver.screenshot(std::string(dir) + "/noroom.png");
    EXPECT_TRUE(driver.tapObject(box->buttons[0]));
    driver.step();
    EXPECT_FALSE(noRoomDialog());
    EXPECT_EQ(core::playerCoins, coins);
}

TEST_F(BuyHandlers, RemovedHabitatHousesNoLaterAnimal) {
    enterAndCapture();
    host().buyZooItem(animal("zebra", 100));
    auto desert = itemWithId(std::stoll(zootest::sentWith(sent, "itemname", "desert").param("itemlocalid")));
    ASSERT_TRUE(desert);
    const int index = indexOf(desert);
    // The habitat menu's removal takes the object off the map and frees its tiles.
    desert->object->removeSelf();
    // Removal takes three steps: the object leaves the map, its tiles become free, and the species
    // entry is forgotten. Without the last one the next zebra would be sent to a habitat that is
    // no longer there.
    zoo::releaseItemTiles(zs(), desert->gridX, desert->gridY, 4, 4, 1);
    zoo::forgetHabitatSpecies(zs(), index);
    // The entry stays in the map with -1, which stands for no habitat, so code reading it must
    // test the value and not just whether the key exists.
    EXPECT_EQ(zs().habitatSpecies["desert"]["zebra"], -1);

    sent.clear();
    host().buyZooItem(animal("zebra", 100));
    ASSERT_EQ(scripts().size(), 4u) << "a new habitat and the animal";
    auto zebra = itemWithId(std::stoll(zootest::sentWith(sent, "itemname", "zebra").param("itemlocalid")));
    ASSERT_TRUE(zebra && zebra->habitat);
    // The removed desert still occupies its slot in zooAnimals, so the new one has to appear under
    // another number.
    EXPECT_NE(*zebra->habitat, index);
    EXPECT_EQ(zs().zooAnimals.at(static_cast<std::size_t>(*zebra->habitat))->zooname, "desert");
}

TEST_F(BuyHandlers, FirstAnimalOfANewPlayerStartsTheTutorial) {
    enterAndCapture();
    // Set after entering and just before buying, because zero points are what marks the player as
    // new at the moment of purchase.
    core::playerPoints = 0;
    host().buyZooItem(animal("zebra", 100));
    EXPECT_EQ(core::tutorialOn, 1);
    // During the tutorial the purchase is not counted.
    host().buyZooItem(animal("zebra", 100));
    // The first zebra was counted before the tutorial began and the second was not, so the step
    // stays at 1 after two purchases.
    EXPECT_EQ(questStep("s1"), 1);
}

// ---- Buildings, decorations and storage --------------------------------------------

TEST_F(BuyHandlers, BoughtBuildingIsStoredChargedAndPlaced) {
    enterAndCapture();
    const long long coins = core::playerCoins;
    // For buildings the name, picture and price wait in core as a pending purchase, and the record
    // handed to the host carries just the category.
    core::setBuyItemInfo(103, "hamburger", "hamburger.png", 700, 0, "Burgers", "build", 1, 0);
    zoo::ItemInfo2 rec;
    rec.category = "build";
    host().buyZooItem(rec);

    EXPECT_EQ(scripts(), zootest::sorted({"addzooitem.php", "updatezooitemgridposition.php",
                                          "updatezooitemposition.php"}));
    EXPECT_EQ(core::playerCoins, coins - 700);
    EXPECT_EQ(questStep("s3"), 1);
    auto item = itemWithId(std::stoll(zootest::sentTo(sent, "addzooitem.php").param("itemlocalid")));
    ASSERT_TRUE(item);
    drop();
    EXPECT_EQ(item->gridX, 0);
    EXPECT_EQ(item->gridY, 0);
    // The pending purchase must be cleared after success and, as checked further down, after a
    // refusal too. Otherwise it would linger into a later purchase.
    EXPECT_FALSE(core::buyItemPending);

    // No room for a second one: nothing bought, and the purchase is dropped.
    host().buyZooItem(animal("zebra", 100));
    drop();
    sent.clear();
    const long long before = core::playerCoins, rows = rowCount();
    core::setBuyItemInfo(103, "hamburger", "hamburger.png", 700, 0, "Burgers", "build", 1, 0);
    host().buyZooItem(rec);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(core::playerCoins, before);
    EXPECT_EQ(rowCount(), rows);
    EXPECT_FALSE(core::buyItemPending);
    EXPECT_TRUE(noRoomDialog());
}

TEST_F(BuyHandlers, StoredItemComesBackFreeUnrotatedAndKeepsItsRow) {
    // The row is put in storage with status -1 before the zoo is entered, so loading leaves it off
    // the map. Theme and feeding time are set to show which values survive the return.
    long long id = addRow("hamburger", 3, 3, -1);
    core::updateZooItem(id, "status", -1);
    core::updateZooItemTheme(id, "disco");
    core::updateZooItem(id, "lastfed", 1234);
    enterAndCapture();
    ASSERT_FALSE(itemWithId(id));
    const long long coins = core::playerCoins, bucks = core::playerBucks, rows = rowCount();

    // What the storage list does before it calls the zoo screen.
    core::setMoveOn(false);
    // moveID tells the zoo which stored row to bring back, and the price of -1 charges nothing.
    core::setMoveID(id);
    core::setBuyItemInfo(103, "hamburger", "hamburger.png", -1, 0, "Old burgers", "deco", 1, -1);
    zoo::addInvetoryItemToScene(zs());

    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_EQ(core::playerBucks, bucks);
    EXPECT_EQ(rowCount(), rows);
    // No addition is among the five requests, since the existing row is reused: two whole-number
    // fields, one text field and two positions change.
    ASSERT_EQ(scripts(), zootest::sorted({"updatezooitem.php", "updatezooitemgridposition.php",
                                          "updatezooitemposition.php", "updatezooitem.php",
                                          "updatezooitemtext.php"}));
    EXPECT_EQ(zootest::sentWith(sent, "field", "status").script, "updatezooitem.php");
    EXPECT_EQ(zootest::sentWith(sent, "field", "rotation").script, "updatezooitem.php");
    EXPECT_EQ(zootest::sentWith(sent, "field", "theme").script, "updatezooitemtext.php");
    auto row = rowOf(id);
    EXPECT_EQ(asInt(row, "status"), 1);
    // A rotation of 1 is the unrotated state, not 0. The theme is reset as well, while the feeding
    // time of 1234 is kept.
    EXPECT_EQ(asInt(row, "rotation"), 1);
    EXPECT_EQ(asText(row, "theme"), "");
    EXPECT_EQ(asInt(row, "gridX"), 0);
    EXPECT_EQ(asInt(row, "gridY"), 0);
    auto item = itemWithId(id);
    ASSERT_TRUE(item);
    EXPECT_DOUBLE_EQ(item->object->xScale, 1);
    EXPECT_EQ(item->lastfed, 1234);
    EXPECT_EQ(item->nickname, "Old burgers");
    EXPECT_FALSE(core::buyItemPending);
}

TEST_F(BuyHandlers, StoredItemThatDoesNotFitStaysStored) {
    long long id = addRow("hamburger", 3, 3);
    core::updateZooItem(id, "status", -1);
    enterAndCapture();
    fillZoo();
    sent.clear();
    // Must come after the zoo is filled, because each placed habitat puts its own id into moveID.
    core::setMoveID(id);
    core::setBuyItemInfo(103, "hamburger", "hamburger.png", -1, 0, "", "deco", 1, -1);
    zoo::addInvetoryItemToScene(zs());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(asInt(rowOf(id), "status"), -1);
    EXPECT_FALSE(itemWithId(id));
    EXPECT_FALSE(core::buyItemPending);
    EXPECT_TRUE(driver.findByText(core::getTranslationText("yay")));
}

// ---- Club rewards ------------------------------------------------------------------

TEST_F(BuyHandlers, ClubRewardChargesOneCurrencyAndIsRecordedAsTaken) {
    struct Case {
        long long bucksPrice, coinsPrice;
        long long bucksTaken, coinsTaken;
    };
    // Bucks take precedence: a price of 5 bucks and 500 coins takes 5 bucks and no coins. Coins
    // are charged when the bucks price is 0, and with both at 0 the reward is free.
    const Case cases[] = {{5, 500, 5, 0}, {0, 500, 0, 500}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bucksPrice);
        enterAndCapture();
        // The previous round left the option marked as taken, so it is set back to 0 before each
        // purchase.
        ASSERT_TRUE(core::updateZeduVideDB("option4", 0));
        const long long coins = core::playerCoins, bucks = core::playerBucks;
        zoo::ClubOption opt;
        opt.category = "multihabitat";
        opt.item = "pettinghouse";
        opt.coins = c.coinsPrice;
        opt.zoobucks = c.bucksPrice;
        opt.settings_option = "option4";
        host().buyZeduVideOption(opt);

        EXPECT_EQ(core::playerCoins, coins - c.coinsTaken);
        EXPECT_EQ(core::playerBucks, bucks - c.bucksTaken);
        EXPECT_EQ(asInt(core::db.query("SELECT option4 FROM zeduvide").front(), "option4"), 1);
        ASSERT_EQ(scripts(), zootest::sorted({"addzooitem.php", "updatezooitemgridposition.php",
                                              "updatezooitemposition.php"}));
        auto house = itemWithId(std::stoll(zootest::sentTo(sent, "addzooitem.php").param("itemlocalid")));
        ASSERT_TRUE(house);
        // A habitat for several species is registered under "*" instead of a species name, which
        // lets a later animal of any of its species find it.
        EXPECT_EQ(zs().habitatSpecies["pettinghouse"]["*"], indexOf(house));
        EXPECT_EQ(questStep("s1") + questStep("s2") + questStep("s3"), 0);
        // Each round needs an empty zoo. The screen is torn down and left before the rows are
        // deleted, so the next entry loads none of the houses placed earlier.
        zs().tearDown();
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step();
        core::db.run("DELETE FROM zooitems");
    }
}

TEST_F(BuyHandlers, ClubMultihabitatHousesTheNextAnimalOfItsSpecies) {
    enterAndCapture();
    zoo::ClubOption opt;
    opt.category = "multihabitat";
    opt.item = "pettinghouse";
    opt.settings_option = "option5";
    host().buyZeduVideOption(opt);
    sent.clear();
    host().buyZooItem(animal("alpaca", 100));
    // One request means the alpaca found the rewarded house through its shared entry and no second
    // habitat was made.
    EXPECT_EQ(scripts(), (std::vector<std::string>{"addzooitem.php"}));
    EXPECT_EQ(count("pettinghouse"), 1);
}

TEST_F(BuyHandlers, ClubRewardWithoutRoomStaysOnOffer) {
    enterAndCapture();
    fillZoo();
    ASSERT_TRUE(core::updateZeduVideDB("option6", 0));
    sent.clear();
    const long long coins = core::playerCoins;
    zoo::ClubOption opt;
    opt.category = "build";
    opt.item = "hamburger";
    opt.zooid = 103;
    opt.coins = 400;
    opt.settings_option = "option6";
    host().buyZeduVideOption(opt);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(core::playerCoins, coins);
    // The option is marked as taken only when the reward has been placed, so the player can still
    // claim it after making room.
    EXPECT_EQ(asInt(core::db.query("SELECT option6 FROM zeduvide").front(), "option6"), 0);
    EXPECT_TRUE(noRoomDialog());
}

// ---- Expansion ---------------------------------------------------------------------

TEST_F(BuyHandlers, ExpansionGrowsTheZooButNeverShrinksIt) {
    enterAndCapture();
    const long long coins = core::playerCoins, bucks = core::playerBucks;
    host().buyZooItem(expansion(8, 10, 0, 4));
    // The limits are last indexes, so 8 by 10 tiles become 7 and 9, and the player's row stores
    // the same numbers.
    EXPECT_EQ(core::zooMaxX, 7);
    EXPECT_EQ(core::zooMaxY, 9);
    auto player = core::db.query("SELECT zoodimx, zoodimy FROM player").front();
    EXPECT_EQ(asInt(player, "zoodimx"), 7);
    EXPECT_EQ(asInt(player, "zoodimy"), 9);
    EXPECT_EQ(core::playerBucks, bucks - 4);
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_EQ(questStep("s2"), 1);
    EXPECT_TRUE(sent.empty());
    // The next placement searches the larger zoo: three 4 by 4 habitats fit now.
    host().buyZooItem(animal("zebra", 0));
    host().buyZooItem(animal("alpaca", 0));
    host().buyZooItem(animal("camel", 0));
    // The camel's sand habitat exists only if a third 4 by 4 footprint was found, which the former
    // 6 by 8 tiles could not offer.
    EXPECT_EQ(count("sand"), 1);

    // A record narrower on one side keeps that side.
    host().buyZooItem(expansion(12, 6, 100, 0));
    // Each side is compared separately: 12 gives 11 and replaces 7, while 6 would give 5 and loses
    // to 9. The price is charged and the quest counted even though one side stays as it was.
    EXPECT_EQ(core::zooMaxX, 11);
    EXPECT_EQ(core::zooMaxY, 9);
    EXPECT_EQ(core::playerCoins, coins - 100);
    EXPECT_EQ(questStep("s2"), 2);
}

// ---- Nursery -----------------------------------------------------------------------

TEST_F(BuyHandlers, NurseryAnimalMovesToTheZooWithoutACharge) {
    // New rows go into the current cage, so the nursery, cage 2, is selected just for the
    // insertion and the zoo is selected again before entering.
    core::setZooCage(2);
    long long id = core::insertZooItem(3, "zebra", "zebra.png", 0, 1, "Baby", "animal", 1, 0);
    core::updateZooItemStyle(id, "mask2", "red", "200,10,10,255");
    core::setZooCage(1);
    enterAndCapture();
    const long long coins = core::playerCoins, rows = rowCount();

    host().addAnimalFromNursery(id);
    EXPECT_EQ(core::currentZooCage, 1);
    EXPECT_EQ(rowCount(), rows + 1) << "only the new habitat's row";
    EXPECT_EQ(core::playerCoins, coins);
    // The animal's own row is updated rather than added. The addition and the two positions belong
    // to the desert it needed.
    ASSERT_EQ(scripts(), zootest::sorted({"addzooitem.php", "updatezooitemgridposition.php",
                                          "updatezooitemposition.php", "updatezooitem.php"}));
    const auto moved = zootest::sentTo(sent, "updatezooitem.php");
    EXPECT_EQ(moved.param("field"), "cageid");
    // The request names cage 2, which the animal leaves, while the local row already says 1.
    EXPECT_EQ(moved.param("cageid"), "2");
    EXPECT_EQ(asInt(rowOf(id), "cageid"), 1);
    auto zebra = itemWithId(id);
    ASSERT_TRUE(zebra);
    EXPECT_EQ(zebra->nickname, "Baby");
    EXPECT_EQ(zebra->maskrgb, "200,10,10,255");
    // A move from the nursery is not a purchase, so even a zebra leaves the zebra counter at 0.
    EXPECT_EQ(questStep("s1"), 0);
}

TEST_F(BuyHandlers, NurseryAnimalWithoutRoomStaysInTheNursery) {
    core::setZooCage(2);
    long long id = core::insertZooItem(content::getItemZooId("animal", "camel").value_or(0), "camel", "camel.png", 0, 0, "Humps", "animal", 1, 0);
    core::setZooCage(1);
    enterAndCapture();
    fillZoo();
    sent.clear();

    host().addAnimalFromNursery(id);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(asInt(rowOf(id), "cageid"), 2);
    // The current cage must be the zoo again after a refusal as well, or later rows would be read
    // and written in the nursery.
    EXPECT_EQ(core::currentZooCage, 1);
    EXPECT_FALSE(itemWithId(id));
    EXPECT_TRUE(noRoomDialog());
}

// ---- Themes ------------------------------------------------------------------------

TEST_F(BuyHandlers, ThemeRebuildsTheHabitatInItsSlotOnce) {
    long long desertId = addRow("desert", 0, 0);
    addRow("zebra", 0, 3);
    enterAndCapture();
    auto desert = itemWithId(desertId);
    ASSERT_TRUE(desert);
    const int slot = indexOf(desert);
    // Holding the old object keeps it alive after the rebuild, so its detachment can be checked
    // and its address cannot be reused by the new one.
    auto oldObject = desert->object;
    const double x = oldObject->x, y = oldObject->y;

    host().customizeHabitat(desertId, "desert", "disco");
    // The slot must not change because the zebra inside refers to its habitat by that number. The
    // item stays the same and just its displayed object is exchanged.
    EXPECT_EQ(indexOf(itemWithId(desertId)), slot);
    EXPECT_NE(desert->object, oldObject);
    EXPECT_FALSE(oldObject->parent());
    EXPECT_EQ(desert->object->parent(), zs().worldGroup.get());
    EXPECT_EQ(desert->theme, "disco");
    EXPECT_DOUBLE_EQ(desert->object->x, x);
    EXPECT_DOUBLE_EQ(desert->object->y, y);
    EXPECT_EQ(asText(rowOf(desertId), "theme"), "disco");
    ASSERT_EQ(scripts(), (std::vector<std::string>{"updatezooitemtext.php"}));
    EXPECT_EQ(sent[0].param("field"), "theme");

    // The same theme again, another row's id, or a theme that is no file name: nothing.
    auto themed = desert->object;
    sent.clear();
    host().customizeHabitat(desertId, "desert", "disco");
    host().customizeHabitat(desertId + 100, "desert", "magic");
    host().customizeHabitat(desertId, "desert", "/../../x");
    EXPECT_TRUE(sent.empty());
    // The unchanged pointer shows that none of the three calls rebuilt the habitat, which the
    // empty request list alone would not prove.
    EXPECT_EQ(desert->object, themed);
    EXPECT_EQ(asText(rowOf(desertId), "theme"), "disco");

    // Back to the default look.
    host().customizeHabitat(desertId, "desert", "");
    // An empty theme is accepted here although an empty item name is refused: it stands for no
    // theme and is stored as such.
    EXPECT_EQ(desert->theme, "");
    EXPECT_EQ(asText(rowOf(desertId), "theme"), "");
}

}  // namespace

namespace {

// A name names pictures and a layout: a record whose name is no plain file
// name places, writes and charges nothing.
TEST_F(BuyHandlers, RecordsWithUnusableNamesPlaceNothing) {
    enterAndCapture();
    const long long coins = core::playerCoins, rows = rowCount();
    // The names cover an empty one, a step to the parent folder, a subfolder and a "*", which also
    // separates the parts of a quest step and is the shared key in habitatSpecies.
    for (const std::string bad : {"", "../zebra", "sub/tree", "a*b"}) {
        SCOPED_TRACE(bad);
        host().buyZooItem(animal(bad, 100));
        // Each name goes through three entrances, as an animal, as a pending decoration and as a
        // club reward, because each receives the name by a different route.
        core::setBuyItemInfo(1, bad, bad + ".png", 50, 0, "", "deco", 1, 0);
        zoo::ItemInfo2 rec;
        rec.category = "deco";
        host().buyZooItem(rec);
        zoo::ClubOption opt;
        opt.category = "build";
        opt.item = bad;
        opt.coins = 100;
        opt.settings_option = "option7";
        host().buyZeduVideOption(opt);
    }
    // Checked once after the loop, so the totals cover all twelve attempts together.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_EQ(rowCount(), rows);
    EXPECT_TRUE(zs().zooAnimals.empty());
}

}  // namespace
