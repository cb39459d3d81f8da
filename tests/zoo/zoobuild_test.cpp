/*
 * Builds the zoo screen from stored rows, or from a visited zoo's reply, and compares the outcome
 * in three places: the objects on the map, the rows in the database and the requests that reached
 * the test backend. A test seeds its rows first, then starts the capture where it needs one, then
 * enters the zoo, so that the requests it reads are the build's own. Table tests run a build for
 * each case, deleting the rows before it and leaving the screen after it. The order of zooAnimals
 * matters throughout, because an animal names its habitat by index in that list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/catalogmerge.h"
#include "content/itemsprite.h"
#include "core/backend.h"
#include "core/database.h"
#include "core/dailycounters.h"
#include "core/servertime.h"
#include "core/zooitems.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "support/test_backend.h"
#include "ui/gamebar.h"
#include "support/waitfor.h"
#include "zoo/isogrid.h"
#include "zoo/zoobuild.h"
#include "zoo/zooplacement.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

using platform::db::asInt;
using platform::db::asText;

class ZooBuild : public zootest::ZooTest {
protected:
    // The tile is the same for each animal and does not choose its home: a zebra stored at (0, 3)
    // is expected in the desert at (4, 0) when a horse came first.
    long long addAnimal(const std::string& name) { return addRow(name, 0, 3); }

    // From here on the requests the game sends are recorded.
    void capture() { zootest::captureRequests(sent); }
    // In name order: what the build sends in one go arrives in any order.
    std::vector<std::string> scripts() const { return zootest::sortedScriptsOf(sent); }
    // Null when no map object carries the id, which is how the tests see that a row went to
    // storage. Habitats made on screen for a visitor have no id, so those are looked up with
    // itemNamed.
    zoo::ZooItemPtr itemWithId(long long id) {
        for (auto& item : zs().zooAnimals)
            if (item && item->dbid && *item->dbid == id) return item;
        return nullptr;
    }
    // nth counts from 0 and goes down only on a matching name, since the comparison stands last in
    // the condition. With nth 1 the first match compares 1 and leaves 0, and the second match is
    // returned.
    zoo::ZooItemPtr itemNamed(const std::string& name, int nth = 0) {
        for (auto& item : zs().zooAnimals)
            if (item && item->zooname == name && nth-- == 0) return item;
        return nullptr;
    }
    static core::DataRow rowOf(long long id) {
        auto rows = core::GetZooItemByDBID(id);
        return rows.empty() ? core::DataRow{} : rows.front();
    }
    // The animal stands in the diamond under its habitat's origin tile.
    void expectInsideItsHabitat(const zoo::ZooItemPtr& animal) {
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(animal && animal->habitat);
        auto& home = zs().zooAnimals.at(static_cast<std::size_t>(*animal->habitat));
        auto p = zoo::tilePoint(home->gridX, home->gridY);
        double dy = animal->y() - p.y, dx = animal->x() - p.x;
        EXPECT_GE(dy, 11);
        EXPECT_LE(dy, 121);
        // The allowed sideways distance grows by two for each unit down to the middle and shrinks
        // again below it: 22 at dy 11, 132 at dy 66, and 22 again at dy 121.
        EXPECT_LE(std::abs(dx), 2 * std::min(dy, 132 - dy));
    }
    // Tiles taken by the footprints, as "row,col".
    std::vector<std::string> takenTiles() {
        std::vector<std::string> out;
        // Reads all 55 by 55 tiles of the map and not just the owner's part, so a footprint taken
        // outside the zoo is counted too.
        for (int row = 0; row <= 54; ++row)
            for (int col = 0; col <= 54; ++col)
                if (!zs().tilesNoItem.isFree(row, col))
                    out.push_back(std::to_string(row) + "," + std::to_string(col));
        return out;
    }

    // Leaves the screen as the game does, so that the next entry builds afresh.
    void leaveZoo() {
        // Comes before the change of scene, because zs() dereferences the current zoo screen.
        // References taken from zs() must not be used after this call; the tests fetch them anew
        // after the next entry.
        zs().tearDown();
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step();
    }

    // Keeps a reference to the base class's backend, which is built before this member and
    // destroyed after it.
    zootest::SentRequests sent{backend};
};

// ---- First free footprint -----------------------------------------------------------

TEST_F(ZooBuild, FirstFreeFootprintIsScannedRowByRow) {
    enterZoo();
    auto& occ = zs().tilesNoItem;
    // A new zoo of 6 by 8 tiles.
    auto spot = zoo::getNewHabitatLocation(zs(), 4, 4);
    EXPECT_EQ(spot.row, 0);
    EXPECT_EQ(spot.col, 0);
    // The first four rows of columns 0 to 5 taken: the next rows.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col <= 5; ++col) occ.take(row, col);
    // Rows 0 to 3 are full, and a footprint starting in row 4 reaches row 7, the last of the
    // eight.
    spot = zoo::getNewHabitatLocation(zs(), 4, 4);
    EXPECT_EQ(spot.row, 4);
    EXPECT_EQ(spot.col, 0);
    // One taken tile in row 4 moves it along the row.
    occ.take(4, 0);
    spot = zoo::getNewHabitatLocation(zs(), 4, 4);
    EXPECT_EQ(spot.row, 4);
    EXPECT_EQ(spot.col, 1);
    // Nothing is left for a 4 by 4 footprint; a 1 by 1 one still fits.
    occ.take(5, 2);
    // In six columns a footprint four wide can start at 0, 1 or 2. In row 4, start 0 meets the
    // taken tile (4, 0), while starts 1 and 2 both cover (5, 2). A single tile needs only (4, 1),
    // which is still free.
    EXPECT_FALSE(zoo::getNewHabitatLocation(zs(), 4, 4).found());
    EXPECT_EQ(zoo::getNewHabitatLocation(zs(), 4, 4).row, -1);
    EXPECT_EQ(zoo::getNewHabitatLocation(zs(), 1, 1).row, 4);
    EXPECT_EQ(zoo::getNewHabitatLocation(zs(), 1, 1).col, 1);

    // A footprint wider than the zoo never fits.
    core::zooMaxX = 2;
    occ.clear();
    // zooMaxX is the last column and not a count, so 2 means three columns: a width of 3 fits
    // exactly and 4 does not.
    EXPECT_FALSE(zoo::getNewHabitatLocation(zs(), 4, 1).found());
    EXPECT_TRUE(zoo::getNewHabitatLocation(zs(), 3, 1).found());

    // A visited zoo is searched over the whole map, beyond the viewer's own size.
    core::setZooOwner("someoneelse");
    // Columns 51 to 54 stay free, just four wide, so 51 is the one column where the footprint can
    // start. Taking the corner (54, 54) changes nothing, as the place found at row 0 does not
    // reach it. Once column 51 is taken too, three columns are left and the search fails.
    for (int row = 0; row <= 54; ++row)
        for (int col = 0; col <= 50; ++col) occ.take(row, col);
    spot = zoo::getNewHabitatLocation(zs(), 4, 4);
    EXPECT_EQ(spot.row, 0);
    EXPECT_EQ(spot.col, 51);
    occ.take(54, 54);
    EXPECT_EQ(zoo::getNewHabitatLocation(zs(), 4, 4).col, 51);
    for (int row = 0; row <= 54; ++row) occ.take(row, 51);
    EXPECT_FALSE(zoo::getNewHabitatLocation(zs(), 4, 4).found());
}

// ---- The owner's build ----------------------------------------------------------------

TEST_F(ZooBuild, AnimalWithoutItsHabitatGetsOneAtTheFirstFreeFootprint) {
    // The tree blocks the first tile, so a habitat put at (0, 0) without looking at the taken
    // tiles would show.
    long long tree = addRow("tree", 0, 0);
    long long zebra = addAnimal("zebra");
    const long long coins = core::playerCoins;
    capture();
    enterZoo();

    // The desert row is inserted, placed, and mirrored.
    ASSERT_EQ(scripts(), zootest::sorted({"addzooitem.php", "updatezooitemgridposition.php",
                                          "updatezooitemposition.php"}));
    const auto inserted = zootest::sentTo(sent, "addzooitem.php");
    const auto placed = zootest::sentTo(sent, "updatezooitemgridposition.php");
    const auto mirrored = zootest::sentTo(sent, "updatezooitemposition.php");
    EXPECT_EQ(inserted.param("itemname"), "desert");
    EXPECT_EQ(inserted.param("itemcategory"), "habitat");
    EXPECT_EQ(inserted.param("status"), "1");
    // The test cannot know the new row's id beforehand. It is read from the insert request and
    // then ties the placing request, the stored row and the map object to the same habitat.
    long long desert = std::stoll(inserted.param("itemlocalid"));
    EXPECT_EQ(placed.param("itemlocalid"), std::to_string(desert));
    EXPECT_EQ(placed.param("itemgridx"), "1") << "the tree holds column 0 of row 0";
    EXPECT_EQ(placed.param("itemgridy"), "0");
    EXPECT_EQ(mirrored.param("itemx"), "44");
    EXPECT_EQ(mirrored.param("itemy"), "22");
    auto row = rowOf(desert);
    EXPECT_EQ(asText(row, "zooname"), "desert");
    EXPECT_EQ(asInt(row, "gridX"), 1);
    EXPECT_EQ(asInt(row, "gridY"), 0);
    EXPECT_EQ(asInt(row, "status"), 1);
    EXPECT_FALSE(core::moveOn) << "the new habitat is placed already";
    EXPECT_EQ(core::playerCoins, coins) << "it costs nothing";

    // The map: placed items, then created habitats, then animals.
    auto& s = zs();
    ASSERT_EQ(s.zooAnimals.size(), 3u);
    EXPECT_EQ(s.zooAnimals[0]->dbid, tree);
    EXPECT_EQ(s.zooAnimals[1]->dbid, desert);
    EXPECT_EQ(s.zooAnimals[2]->dbid, zebra);
    auto habitat = s.zooAnimals[1];
    EXPECT_EQ(habitat->size, 2);
    EXPECT_EQ(habitat->lastcollected, platform::clock::now());
    auto p = zoo::getItemPosition(1, 0, 4, 4);
    EXPECT_DOUBLE_EQ(habitat->x(), p.x);
    EXPECT_DOUBLE_EQ(habitat->y(), p.y);
    auto animal = s.zooAnimals[2];
    EXPECT_TRUE(animal->isAnimal);
    // The value is the habitat's index in zooAnimals, not its row id. A habitat therefore has to
    // be in the list before its animals are housed, and taking out or reordering earlier entries
    // would send animals to the wrong home.
    EXPECT_EQ(animal->habitat, 1);
    EXPECT_DOUBLE_EQ(animal->object->xScale, 0.6);
    expectInsideItsHabitat(animal);
    EXPECT_EQ(s.habitatSpecies["desert"]["zebra"], 1);
    EXPECT_EQ(s.numZooItems, 3);
    // Exactly the tree's tile and the habitat's 16.
    EXPECT_EQ(takenTiles().size(), 17u);
    // From column 1 and row 0 the footprint covers columns 1 to 4 and rows 0 to 3. Its far corner
    // is row 3, column 4, and column 5 beside it must stay free. Tiles are asked for row first,
    // while rows are added column first.
    EXPECT_FALSE(s.tilesNoItem.isFree(3, 4));
    EXPECT_TRUE(s.tilesNoItem.isFree(3, 5));

    // The main loop, the pictures waiting off screen.
    EXPECT_NE(s.mainLoopListener, 0u);
    ASSERT_TRUE(s.credits.flyingCoin && s.credits.bucksCredit);
    EXPECT_EQ(s.credits.flyingCoin->file(), "coins.png");
    EXPECT_DOUBLE_EQ(s.credits.flyingCoin->alpha, 0);
    EXPECT_DOUBLE_EQ(s.credits.bucksCredit->x, -20);

    // The next entry finds the habitat and creates nothing.
    leaveZoo();
    // Capturing again empties the record, so the requests of the first build do not hide whether
    // the second one sends any.
    capture();
    enterZoo();
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(zs().zooAnimals.size(), 3u);
    EXPECT_EQ(zs().zooAnimals[2]->habitat, 1);
}

// A size above the stored one is worked out for the map object alone, so the test reads both the
// object and the row after one build that holds animals of different ages.
TEST_F(ZooBuild, GrowingUpIsShownButNotStored) {
    addRow("desert", 0, 0);
    const long long now = platform::clock::now();
    // The expected sizes fit the larger of the stored size and the whole days of age, held to at
    // most 4. Ten days with size 1 give 4, two days give 2, and one day with size 2 stays 2. A
    // newborn stored at 4 does not shrink, and a birth three days in the future leaves size 1 as
    // it is.
    struct Case {
        long long bornDaysAgo;
        int size, shown;
    } cases[] = {{10, 1, 4}, {2, 1, 2}, {3, 3, 3}, {0, 4, 4}, {1, 2, 2}, {-3, 1, 1}};
    std::vector<long long> ids;
    for (const auto& c : cases) {
        long long id = addAnimal("zebra");
        // Five seconds more than whole days put the age just past the day's mark, so that a count
        // of full days does not come out one short.
        core::updateZooItem(id, "born", now - c.bornDaysAgo * 86400 - 5);
        core::updateZooItem(id, "size", c.size);
        ids.push_back(id);
    }
    // Column 5 and row 7 are the last of the 6 by 8 zoo, clear of the desert's 16 tiles, so the
    // tree keeps its place.
    long long tree = addRow("tree", 5, 7);
    core::updateZooItem(tree, "born", now - 20 * 86400);
    core::updateZooItem(tree, "size", 1);
    enterZoo();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].bornDaysAgo);
        auto item = itemWithId(ids[i]);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->size, cases[i].shown);
        EXPECT_EQ(asInt(rowOf(ids[i]), "size"), cases[i].size) << "the row keeps its size";
    }
    EXPECT_EQ(itemWithId(tree)->size, 4) << "every row ages alike";
}

// Each case names the home of each species. The trees decide whether a second desert can be made,
// and the insert requests tell whether one was.
TEST_F(ZooBuild, SpeciesAreSpreadOverTheInstancesOfTheirHabitat) {
    // Eight by eight tiles hold exactly four 4 by 4 places, the ones listed in kPlaces below.
    core::updatePlayerZooDimensionsDB(8, 8);
    struct Case {
        const char* what;
        std::vector<const char*> rows;  // "desert@x,y" placed, or an animal
        int roomForHabitats;            // free 4 by 4 places left after the placed ones
        std::map<std::string, std::string> home;  // animal -> "desert#k" (k-th desert, from 0) or "storage"
        int created;
    } cases[] = {
        {"two deserts, two species: one each by first appearance",
         {"desert@0,0", "desert@4,0", "horse", "zebra", "horse"}, 2,
         {{"horse", "desert#0"}, {"zebra", "desert#1"}}, 0},
        {"two deserts, one species: the first placed; the other stays empty",
         {"desert@0,0", "desert@4,0", "zebra", "zebra"}, 2, {{"zebra", "desert#0"}}, 0},
        {"one desert, two species, room: a second one is made",
         {"desert@0,0", "zebra", "horse"}, 3, {{"zebra", "desert#0"}, {"horse", "desert#1"}}, 1},
        {"one desert, two species, no room: the second species goes to storage",
         {"desert@0,0", "zebra", "horse"}, 0, {{"zebra", "desert#0"}, {"horse", "storage"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::db.run("DELETE FROM zooitems");
        std::map<long long, std::string> animalRows;
        for (std::string r : c.rows) {
            if (auto at = r.find('@'); at != std::string::npos) {
                // For "desert@4,0" the text after the @ is "4,0". std::stoi stops at the comma and
                // gives x 4, and the part after the comma gives y 0.
                int x = std::stoi(r.substr(at + 1)), y = std::stoi(r.substr(r.find(',') + 1));
                addRow(r.substr(0, at), x, y);
            } else {
                animalRows[addAnimal(r)] = r;
            }
        }
        // Trees fill the free 4 by 4 places the case does not leave.
        static const std::pair<int, int> kPlaces[] = {{0, 4}, {4, 4}, {0, 0}, {4, 0}};
        int free = 0;
        for (auto [x, y] : kPlaces) {
            bool used = false;
            for (std::string r : c.rows)
                if (r.find("@" + std::to_string(x) + "," + std::to_string(y)) != std::string::npos) used = true;
            if (used) continue;
            // The first roomForHabitats unused places stay empty and the later ones are filled
            // tile by tile. With one desert and room 0, the other three places get 16 trees each,
            // 48 in all, and no habitat fits.
            if (free++ < c.roomForHabitats) continue;
            for (int row = y; row < y + 4; ++row)
                for (int col = x; col < x + 4; ++col) addRow("tree", col, row);
        }
        // Must follow the seeding. From the second case on the game already has the backend's
        // address, so whatever the seeding sends has to be settled and dropped here, or an insert
        // of a seeded row would count as a habitat the build made.
        capture();
        enterZoo();

        // Collected in map order, where placed items stand before created habitats. In the third
        // case desert#0 is thus the seeded desert and desert#1 the one the build made for the
        // horse.
        std::vector<zoo::ZooItemPtr> deserts;
        for (auto& item : zs().zooAnimals)
            if (item->zooname == "desert") deserts.push_back(item);
        int inserts = 0;
        for (auto& s : sent) inserts += s.script == "addzooitem.php";
        EXPECT_EQ(inserts, c.created);
        for (auto& [id, name] : animalRows) {
            SCOPED_TRACE(name);
            const std::string& want = c.home.at(name);
            auto animal = itemWithId(id);
            // An animal without a home has no map object, and its row gets status -1. The checks
            // on its habitat below would have nothing to work on, so the case ends here.
            if (want == "storage") {
                EXPECT_FALSE(animal);
                EXPECT_EQ(asInt(rowOf(id), "status"), -1);
                continue;
            }
            ASSERT_TRUE(animal);
            std::size_t k = std::stoul(want.substr(want.find('#') + 1));
            ASSERT_LT(k, deserts.size());
            EXPECT_EQ(zs().zooAnimals.at(static_cast<std::size_t>(*animal->habitat)), deserts[k]);
            expectInsideItsHabitat(animal);
        }
        leaveZoo();
    }
}

// A petting house takes alpacas and chickens alike, so the second species must neither claim
// another instance nor have one made for it.
TEST_F(ZooBuild, SpeciesOfAMultihabitatShareOneInstance) {
    long long a1 = addAnimal("alpaca");
    long long c1 = addAnimal("chicken");
    long long a2 = addAnimal("alpaca");
    long long frog = addAnimal("frog");  // multipond, placed below
    // Added after its frog, which still has to find it: placed rows are put on the map before the
    // animals are housed. At row 4 it leaves the rows above free for the petting house.
    addRow("multipond", 0, 4);
    capture();
    enterZoo();
    int inserts = 0;
    for (auto& s : sent) inserts += s.script == "addzooitem.php";
    EXPECT_EQ(inserts, 1) << "one petting house for both species";
    EXPECT_EQ(zootest::sentTo(sent, "addzooitem.php").param("itemname"), "pettinghouse");
    auto house = itemNamed("pettinghouse");
    auto pond = itemNamed("multipond");
    ASSERT_TRUE(house && pond);
    for (long long id : {a1, c1, a2}) {
        auto animal = itemWithId(id);
        ASSERT_TRUE(animal);
        EXPECT_EQ(zs().zooAnimals.at(static_cast<std::size_t>(*animal->habitat)), house);
    }
    EXPECT_EQ(zs().zooAnimals.at(static_cast<std::size_t>(*itemWithId(frog)->habitat)), pond);
    EXPECT_EQ(zs().habitatSpecies["pettinghouse"].size(), 1u);
    // A shared habitat is recorded once under "*" in place of a species name. One entry per
    // species, as the desert has for its zebra, would give each species an instance of its own.
    EXPECT_EQ(zs().habitatSpecies["pettinghouse"].count("*"), 1u);
}

// A place is unusable when it is negative, off the map, reaches past the map's edge or overlaps an
// earlier row. Such a row is moved to the first free footprint inside the zoo, or stored when
// there is none.
TEST_F(ZooBuild, RowsWithoutAUsablePlaceAreMovedToAFreeOne) {
    // Rows with a usable place take their tiles before the others are searched for. In the sixth
    // case the tree comes first but has no place: the restroom keeps (0, 0) and the tree gets (2,
    // 0), the first free tile beside it. The two bench cases show that the rotation decides which
    // way the footprint lies, as the same zoo takes the mirrored bench and not the other.
    struct Case {
        const char* what;
        int tilesAcross, tilesDown;
        std::vector<std::tuple<const char*, int, int, int>> rows;  // name, gridX, gridY, rotation
        int moved;                                                 // the row that needs a place
        int wantX, wantY;                                          // -1: to storage
    } cases[] = {
        {"gridY -1", 6, 8, {{"tree", 0, 0, 1}, {"parkbench", 2, -1, 1}}, 1, 1, 0},
        {"gridX -1", 6, 8, {{"tree", 0, 0, 1}, {"parkbench", -1, 3, 1}}, 1, 1, 0},
        {"off the map", 6, 8, {{"tree", 0, 0, 1}, {"parkbench", 70, 2, 1}}, 1, 1, 0},
        {"footprint reaching past the map", 6, 8, {{"restroom", 54, 0, 1}}, 0, 0, 0},
        {"a later row on an earlier one's tiles", 6, 8, {{"restroom", 0, 0, 1}, {"tree", 1, 1, 1}}, 1, 2, 0},
        {"an earlier row without a place does not push a stored one",
         6, 8, {{"tree", -1, -1, 1}, {"restroom", 0, 0, 1}}, 0, 2, 0},
        {"searched in its own rotation: a mirrored bench lies across", 2, 1, {{"zebrabench", -1, -1, -1}}, 0, 0, 0},
        {"an unmirrored bench does not fit a zoo one tile deep", 2, 1, {{"zebrabench", -1, -1, 1}}, 0, -1, -1},
        {"a full zoo stores the row and stays its size", 4, 4, {{"desert", 0, 0, 1}, {"tree", -1, -1, 1}}, 1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::db.run("DELETE FROM zooitems");
        // The dimensions outlast a case, as only the zoo items are deleted, so each case sets its
        // own.
        core::updatePlayerZooDimensionsDB(c.tilesAcross, c.tilesDown);
        std::vector<long long> ids;
        for (auto& [name, x, y, rot] : c.rows) ids.push_back(addRow(name, x, y, rot));
        long long id = ids[static_cast<std::size_t>(c.moved)];
        capture();
        enterZoo();

        auto row = rowOf(id);
        auto item = itemWithId(id);
        if (c.wantX < 0) {
            EXPECT_FALSE(item);
            EXPECT_EQ(asInt(row, "status"), -1);
            // Exactly one request is asserted before sent[0] is read. The index would throw on an
            // empty record, and with several requests the first to arrive would be a matter of
            // chance.
            ASSERT_EQ(scripts(), std::vector<std::string>{"updatezooitem.php"});
            EXPECT_EQ(sent[0].param("field"), "status");
            EXPECT_EQ(sent[0].param("newval"), "-1");
            // The dimensions are set as counts but kept as the last index: 4 tiles across give 3,
            // in memory and in the player's row alike.
            EXPECT_EQ(core::zooMaxX, c.tilesAcross - 1) << "the zoo is not grown";
            EXPECT_EQ(asInt(core::GetData("player").front(), "zoodimx"), c.tilesAcross - 1);
        } else {
            ASSERT_TRUE(item);
            EXPECT_EQ(item->gridX, c.wantX);
            EXPECT_EQ(item->gridY, c.wantY);
            EXPECT_EQ(asInt(row, "gridX"), c.wantX);
            EXPECT_EQ(asInt(row, "gridY"), c.wantY);
            auto origin = zoo::tilePoint(c.wantX, c.wantY);
            // The row stores the point of the origin tile, cut to whole numbers. The object itself
            // stands where getItemPosition puts its footprint, which is checked separately below.
            EXPECT_EQ(asInt(row, "x"), static_cast<long long>(origin.x));
            EXPECT_EQ(asInt(row, "y"), static_cast<long long>(origin.y));
            ASSERT_EQ(scripts(), zootest::sorted({"updatezooitemgridposition.php", "updatezooitemposition.php"}));
            const auto placed = zootest::sentTo(sent, "updatezooitemgridposition.php");
            EXPECT_EQ(placed.param("itemgridx"), std::to_string(c.wantX));
            EXPECT_EQ(placed.param("itemgridy"), std::to_string(c.wantY));
            auto [w, h] = content::getItemTileDimensions(item->zooname);
            // The object's xScale serves as the rotation, so a mirrored bench is checked against
            // the position for a footprint that lies across.
            auto p = zoo::getItemPosition(c.wantX, c.wantY, w, h, item->xScale());
            EXPECT_DOUBLE_EQ(item->x(), p.x);
            EXPECT_DOUBLE_EQ(item->y(), p.y);
        }
        // No tile is held twice.
        for (int r = 0; r <= 54; ++r)
            for (int col = 0; col <= 54; ++col) ASSERT_LE(zs().tilesNoItem.holders(r, col), 1);
        leaveZoo();
    }
}

// The desert fills all 16 tiles. The camel needs another kind of habitat and is stored, while the
// zebra moves into the desert and takes no tiles of its own.
TEST_F(ZooBuild, FullZooCreatesNoHabitatAndStoresItsAnimals) {
    core::updatePlayerZooDimensionsDB(4, 4);
    addRow("desert", 0, 0);
    long long camel = addAnimal("camel");  // lives in sand
    long long zebra = addAnimal("zebra");
    capture();
    enterZoo();
    EXPECT_EQ(scripts(), std::vector<std::string>{"updatezooitem.php"});
    EXPECT_EQ(sent[0].param("itemlocalid"), std::to_string(camel));
    EXPECT_EQ(asInt(rowOf(camel), "status"), -1);
    EXPECT_FALSE(itemWithId(camel));
    EXPECT_TRUE(itemWithId(zebra));
    // Status 1 is left to the desert and the zebra; the camel's row still exists but has status
    // -1.
    EXPECT_EQ(core::GetZooItems(1).size(), 2u);
    EXPECT_EQ(core::zooMaxX, 3);
    // The failed search is remembered as -1, which is no index into the map's list. A missing
    // entry would read as 0 here, so the check also proves that one was written.
    EXPECT_EQ(zs().habitatSpecies["sand"]["camel"], -1);
}

// The walkers start on the sidewalk piece nearest to the entrance, and both start coordinates stay
// -1 when no piece is near enough.
TEST_F(ZooBuild, EntranceSidewalksAndTheWalkersStart) {
    core::updatePlayerZooDimensionsDB(20, 20);
    // With the entrance at (10, 10), the piece at (9, 10) is one tile away and beats (14, 14).
    // Pieces at (9, 10) and (10, 9) are equally near, and row 9 is scanned before row 10. A piece
    // six columns away is out of reach. An entrance stored at (-1, -1) is given a place by the
    // build but is not recorded as the entrance, so there is no start either.
    struct Case {
        const char* what;
        int entranceX, entranceY;
        std::vector<std::pair<int, int>> sidewalks;  // column, row
        bool found;
        int startX, startY;
    } cases[] = {
        {"the nearer piece wins", 10, 10, {{14, 14}, {9, 10}}, true, 9, 10},
        {"on equal distance the row above, scanned first", 10, 10, {{9, 10}, {10, 9}}, true, 10, 9},
        {"no piece within reach", 10, 10, {{16, 10}}, true, -1, -1},
        {"a moved entrance is not recorded", -1, -1, {{1, 1}}, false, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::db.run("DELETE FROM zooitems");
        addRow("prize15days", c.entranceX, c.entranceY);
        std::vector<long long> pieces;
        for (auto [col, row] : c.sidewalks) pieces.push_back(addRow("side2", col, row));
        long long offMap = addRow("side3", -1, -1);
        capture();
        enterZoo();
        auto& walkers = zs().walkers;
        EXPECT_EQ(walkers.entranceFound, c.found);
        if (c.found) {
            EXPECT_EQ(walkers.entranceX, c.entranceX);
            EXPECT_EQ(walkers.entranceY, c.entranceY);
        }
        EXPECT_EQ(walkers.startX, c.startX);
        EXPECT_EQ(walkers.startY, c.startY);
        // Sidewalks are drawn on their tile and take none; the one off the map is left alone.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The table gives the column first, as addRow takes it, while sidewalkTiles is asked
            // for the row first. Swapping the two would look up the wrong tile without an error.
            auto [col, row] = c.sidewalks[i];
            auto& piece = zs().sidewalkTiles.at(row, col);
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->dbid, pieces[i]);
            EXPECT_EQ(piece->tile->parent(), zs().sidewalkLayer.get());
            auto p = zoo::tilePoint(col, row);
            EXPECT_DOUBLE_EQ(piece->tile->x, p.x);
            EXPECT_DOUBLE_EQ(piece->tile->y, p.y);
        }
        EXPECT_EQ(asInt(rowOf(offMap), "gridX"), -1);
        // The check goes by row id and not for an empty record, because in the last case the moved
        // entrance sends requests of its own.
        for (auto& s : sent) EXPECT_NE(s.param("itemlocalid"), std::to_string(offMap));
        // The piece off the map must not be drawn either, so the layer holds just the pieces of
        // the case.
        EXPECT_EQ(zs().sidewalkLayer->numChildren(), pieces.size());
        leaveZoo();
    }
}

TEST_F(ZooBuild, OwnersSidewalkTilesTakeTaps) {
    addRow("side2", 2, 2);
    enterZoo();
    auto& piece = zs().sidewalkTiles.at(2, 2);
    ASSERT_TRUE(piece);
    EXPECT_TRUE(zs().tilesNoItem.isFree(2, 2)) << "sidewalks take no tiles";
    // A tap there goes to the tile: it is the front-most object that listens.
    auto centre = screenCentre(piece->tile);
    auto hits = platform::hitTest(centre.x, centre.y);
    // Objects without listeners are passed over, so a picture lying in front does not count as
    // taking the tap. The end of the list is ruled out before the result is dereferenced.
    auto listener = std::find_if(hits.begin(), hits.end(), [](const auto& o) { return o->hasTouchListeners(); });
    ASSERT_NE(listener, hits.end());
    EXPECT_EQ(*listener, piece->tile);
}

// ---- A visited zoo ------------------------------------------------------------------

class VisitedZoo : public ZooBuild {
protected:
    void SetUp() override {
        ZooBuild::SetUp();
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
        // The first test below accepts no script but getzooitems.php, so no refresh of the
        // catalogue may start during a visit.
        core::updateNotification(content::kLastFetchedZooItemsMarker);  // the catalogue is fresh today
    }
    void TearDown() override {
        game::resetAll();
        backend.stop();
    }
    // Each value is text, the numbers too, so the build has to parse them and can meet text that
    // is no number. The defaults make a good row, and a test spoils one field at a time.
    static platform::Json textRow(const std::string& id, const std::string& name, const std::string& gridX,
                                  const std::string& gridY, const std::string& rgb = "255,255,255,255") {
        return {{"id", id},         {"zooname", name},     {"zooid", "1"},       {"gridX", gridX},
                {"gridY", gridY},   {"rotation", "1"},     {"born", "1767225600"}, {"size", "2"},
                {"gender", "1"},    {"nickname", "Stripy"}, {"mask", "default"}, {"maskcolor", "default"},
                {"maskrgb", rgb},   {"theme", ""},         {"lastfed", "1767225600"}, {"lastcollected", "12"}};
    }
    // The reply and the owner are set before the screen is entered, because the owner decides
    // whether the build reads the stored rows or asks the backend. The reply can come later than
    // the frames enterZoo runs, so the wait is for something the finished build makes, even from a
    // failed reply.
    void visit(const platform::Json& reply) {
        backend.replyJson("getzooitems.php", reply);
        core::setZooOwner("friend7");
        enterZoo();
        // The build from the reply makes the flying coin.
        ASSERT_TRUE(testsupport::waitFor(driver, [this] { return zs().credits.flyingCoin != nullptr; }));
    }
};

// Mixes good rows with ones the build must leave out, so that a bad row is seen neither to stop
// the build nor to take the rows after it along.
TEST_F(VisitedZoo, IsBuiltFromTheReplyAndWritesNothing) {
    platform::Json rows = platform::Json::array();
    rows.push_back(textRow("51", "desert", "0", "0"));
    // A black of three parts comes out as the untinted 255,255,255,255, while the four-part colour
    // of the next row is kept as given.
    rows.push_back(textRow("52", "zebra", "0", "3", "0,0,0"));
    rows.push_back(textRow("53", "zebra", "0", "3", "10,20,30,255"));
    rows.push_back(textRow("54", "tree", "1", "-1"));       // moved, not written
    rows.push_back(textRow("55", "penguin", "0", "3"));     // its snow habitat is made on screen
    rows.push_back(textRow("56", "tree", "two", "2"));      // not a number: left out
    rows.push_back(textRow("57", "../../x", "5", "5"));     // not an item name: left out
    rows.push_back(textRow("58", "tree", "3.5", "5"));      // not a whole tile: left out
    auto rotated = textRow("59", "tree", "9", "9");
    rotated["rotation"] = "left";                           // not a number: left out
    rows.push_back(rotated);
    rows.push_back("not a row");
    visit({{"result", true},
           {"zooitems", rows},
           {"playerinfo", {{"avatarid", ""}, {"zooname", "Friend's Zoo"}, {"ratescount", "2"}, {"ratessum", "9"}}}});

    // Only the visit's own request went out; nothing was stored.
    for (auto& r : backend.requests()) EXPECT_EQ(r.script, "getzooitems.php");
    // Rows of any status are read, so an item put into storage would be found as well.
    EXPECT_TRUE(core::GetZooItems(core::kAllCages).empty());

    auto& s = zs();
    std::vector<std::string> names;
    for (auto& item : s.zooAnimals) names.push_back(item->zooname);
    // Placed items come first, then the habitat made for the penguin, then the animals in the
    // order of the reply. Rows 56 to 59 and the plain string leave nothing behind.
    EXPECT_EQ(names, (std::vector<std::string>{"desert", "tree", "hsnow", "zebra", "zebra", "penguin"}));
    auto desert = itemNamed("desert");
    EXPECT_EQ(desert->dbid, 51);
    EXPECT_EQ(desert->lastcollected, 12);
    auto tree = itemNamed("tree");
    // The desert holds columns 0 to 3, so row 0 is first free at column 4. The tree takes that
    // tile, and the snow habitat therefore starts at column 5.
    EXPECT_EQ(tree->gridX, 4) << "the first free place of the whole map";
    EXPECT_EQ(tree->gridY, 0);
    auto snow = itemNamed("hsnow");
    EXPECT_FALSE(snow->dbid) << "made on screen only";
    EXPECT_EQ(snow->gridX, 5);
    EXPECT_EQ(snow->gridY, 0);

    auto plain = itemWithId(52), tinted = itemWithId(53);
    ASSERT_TRUE(plain && tinted);
    EXPECT_EQ(plain->maskrgb, "255,255,255,255");
    EXPECT_EQ(tinted->maskrgb, "10,20,30,255");
    EXPECT_EQ(plain->gender, 1);
    EXPECT_EQ(plain->nickname, "Stripy");
    ASSERT_EQ(plain->object->numChildren(), 1u);
    EXPECT_EQ(plain->object->child(0)->fill, (platform::Color{255, 255, 255, 255})) << "shown untinted";
    EXPECT_EQ(tinted->object->child(0)->fill, (platform::Color{10, 20, 30, 255}));
    expectInsideItsHabitat(plain);
    expectInsideItsHabitat(itemWithId(55));
    EXPECT_NE(s.mainLoopListener, 0u);
    EXPECT_FALSE(ui::gamebar::current()) << "no HUD bar for a visitor";
}

TEST_F(VisitedZoo, AFailedReplyGivesAnEmptyZoo) {
    // The row itself is a good one, so the false result alone keeps it off the map.
    visit({{"result", false}, {"zooitems", {textRow("1", "tree", "0", "0")}}});
    EXPECT_TRUE(zs().zooAnimals.empty());
    EXPECT_NE(zs().mainLoopListener, 0u);
    // The rows are set but empty: the build has run on no rows and is not still waiting for a
    // reply.
    EXPECT_TRUE(zs().zooItemRows && zs().zooItemRows->empty());
    EXPECT_TRUE(zs().sidewalkLayer->isVisible);
}

// ---- Looking at a built zoo -----------------------------------------------------------

TEST_F(ZooBuild, ScreenshotOfASeededZoo) {
    core::updatePlayerZooDimensionsDB(14, 14);
    // Habitats at the back, a sidewalk cross, buildings and decorations in front.
    addSidewalkCross(13);
    addRow("desert", 0, 0);
    addRow("pond", 5, 0);
    addRow("pettinghouse", 0, 5);
    addRow("cleanallstand", 10, 0);
    addRow("hamburger", 5, 5);
    addRow("restroom", 10, 5);
    addRow("tree", 10, 10);
    addRow("cherrytree", 11, 10);
    addRow("zebrabench", 10, 12, -1);
    addRow("ydaisy", 13, 11);
    addRow("prize15days", 0, 10);
    for (const char* animal : {"zebra", "zebra", "hippo", "hippo", "alpaca", "goat"}) addAnimal(animal);
    enterZoo();
    driver.step(3);
    auto& s = zs();
    // The 27 sidewalk pieces are kept in sidewalkTiles and not counted here. The exact number also
    // shows that each animal found a seeded habitat and none was made.
    ASSERT_EQ(s.zooAnimals.size(), 17u) << "11 placed items and 6 animals";
    // Each is drawn from its own sheet, none as the default item.
    for (auto& item : s.zooAnimals) EXPECT_TRUE(content::spriteSheet.count(item->zooname)) << item->zooname;
    // Row 4, column 1: addSidewalkCross lays "side2" on the odd columns of row 4.
    auto face = std::dynamic_pointer_cast<platform::Image>(s.sidewalkTiles.at(4, 1)->tile->face);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->file(), "side2.png");
    EXPECT_TRUE(face->loaded());
    // The whole zoo in view: its top tile near the top edge.
    s.mainGroup->xScale = s.mainGroup->yScale = 0.5;
    // The group's origin goes to the middle of the 480 wide screen and to y 298, so at half scale
    // a point 516 above it lands at 298 - 258 = 40.
    s.mainGroup->x = 240;
    s.mainGroup->y = 40 + 516 * 0.5;
    std::string dir = testsupport::makeTempDir();
    std::string path = dir + "/zoo-built.png";
    ASSERT_TRUE(driver.screenshot(path));
    if (const char* keep = std::getenv("WILDNEST_KEEP_SHOTS")) driver.screenshot(std::string(keep) + "/zoo-built.png");
    // A habitat, a building and the grass differ, at points no animal or
    // nearer item covers: the pond's lower corner, the hamburger stand's
    // front left wall, and the grass beyond the zoo.
    auto pixelAt = [&](const zoo::ZooItemPtr& item, double dx, double dy) {
        // The offsets are in the world group's units, not in pixels of the picture; localToContent
        // turns the sum into a screen point.
        auto p = s.worldGroup->localToContent(item->x() + dx, item->y() + dy);
        return platform::pngPixel(path, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    auto pond = pixelAt(itemNamed("pond"), -176, -24);
    auto hamburger = pixelAt(itemNamed("hamburger"), -200, -30);
    auto grass = platform::pngPixel(path, 470, 310);
    // Copied before the colours are compared, so that a picture which fails the checks can still
    // be looked at.
    if (const char* keep = std::getenv("WILDNEST_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(path, std::string(keep) + "/zoo-built.png",
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(pond && hamburger && grass);
    // These are EXPECTs, so a failed comparison still lets the others run and the temporary folder
    // be removed.
    EXPECT_NE(*pond, *hamburger);
    EXPECT_NE(*pond, *grass);
    EXPECT_NE(*hamburger, *grass);
    testsupport::removeTree(dir);
}

}  // namespace
