/*
 * Exercises the life of a placed zoo item: buying, changing, reading and removing its row, with
 * the price, award counter, move mode and backend request that go along. Writers change the local
 * database first-hand and many also send a mirror request, so tests compare both the row and what
 * the backend received. The fixture gives every test a catalogue, a player with coins and a
 * running backend. Tests call capture to start counting requests and sentNow to wait for them and
 * read them. The current cage is global and decides where inserts land and which cage is sent.
 */
#include "core/zooitems.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "content/catalogue_fixture.h"
#include "core/backend.h"
#include "corestate_fixture.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "support/test_backend.h"

using platform::db::asInt;
using platform::db::asText;
using testsupport::TestBackend;

namespace {

// One received request without the parameters common to all of them. Parameters keep their order,
// so tests may address them by position.
struct Sent {
    std::string script;
    testsupport::Params params;
};

class ZooItemsTest : public corestate::CoreStateTest {
protected:
    void SetUp() override {
        CoreStateTest::SetUp();
        cataloguetest::buildCatalogue();
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
        // The player id has to be set before the first rows are inserted, because they are written
        // for that player.
        core::playerID = "p1";
        core::currentZooOwner = "p1";
        core::insertFirstPlayerRows();
        // The starting balance for the price checks: a price of 1000 leaves 19000 and one of 300
        // leaves 19700.
        core::playerCoins = 20000;
        // Award counters ignore names that were not loaded, so without this the counts for zebra
        // and penguin would stay at 0.
        core::loadZooAwards();
    }
    void TearDown() override {
        game::resetAll();
        backend.stop();
    }

    // From here on the requests the test backend receives are counted, and the loading dialogs shown.
    void capture() {
        // Requests still under way are waited for before the list is cleared; otherwise a late one
        // would be counted as part of the test.
        settle();
        backend.clearRequests();
        indicatorShows = 0;
        core::services().showLoadingDialog = [this] { ++indicatorShows; };
    }
    // The requests received since capture(), once all are answered, in the order they arrived.
    std::vector<Sent> sentNow() {
        // Waits but does not clear, so a later call returns the earlier requests again along with
        // the new ones.
        settle();
        std::vector<Sent> out;
        for (const auto& r : backend.requests()) out.push_back({r.script, corestate::ownParams(r)});
        return out;
    }
    // The price is 0, so it leaves the balance alone.
    long long insertDeco(const std::string& name = "tree") { return core::insertZooItem(1, name, name + ".png", 0); }

    TestBackend backend;
    int indicatorShows = 0;
};

TEST_F(ZooItemsTest, InsertWritesTheRowChargesAndMirrorsEveryValue) {
    core::playerName = "Bob's Zoo";
    core::playerPoints = 40;
    // The clock moves only when a test advances it, so this value can be compared exactly with the
    // times in the row.
    const long long now = platform::clock::now();

    long long id = core::insertZooItem(5, "zebra", "zebra.png", 1000, 1, "Bob", "animal", 1);
    ASSERT_GT(id, 0);

    auto rows = core::GetZooItemByDBID(id);
    ASSERT_EQ(rows.size(), 1u);
    // Every column except theme is listed with its stored type, integers as long long and texts as
    // std::string. The player name holds an apostrophe and must come back unchanged.
    const platform::db::Row want = {
        {"id", id},           {"deviceid", std::string("p1")},  {"playername", std::string("Bob's Zoo")},
        {"cageid", 1LL},      {"zooname", std::string("zebra")}, {"zooimage", std::string("zebra.png")},
        {"zooid", 5LL},       {"lastfed", now},                 {"feedlength", 1LL},
        {"lastclean", now},   {"cleanlength", 1LL},             {"size", 2LL},
        {"happiness", 5LL},   {"lastenergy", now},              {"energy", 7LL},
        {"lastshow", 0LL},    {"gender", 1LL},                  {"nickname", std::string("Bob")},
        {"born", now},        {"status", 1LL},                  {"x", 0LL},
        {"y", 0LL},           {"itemcategory", std::string("animal")}, {"lastcollected", now},
        {"gridX", 0LL},       {"gridY", 3LL},                   {"gridZ", -1LL},
        {"mask", std::string("default")}, {"maskcolor", std::string("default")},
        {"maskrgb", std::string("255,255,255,255")}, {"rotation", 1LL},
    };
    for (const auto& [column, value] : want) EXPECT_EQ(rows[0].at(column), value) << column;
    // theme is the empty text, not NULL.
    EXPECT_EQ(asText(rows[0], "theme", "absent"), "");
    // The extra one is theme. A column added to the table fails here until it is listed above.
    EXPECT_EQ(rows[0].size(), want.size() + 1);

    EXPECT_EQ(core::playerCoins, 19000);
    EXPECT_EQ(asInt(playerRow(), "coins"), 19000);
    EXPECT_EQ(asInt(playerRow(), "zoobucks"), 0);
    EXPECT_EQ(core::getZooAwardStatus("zebra"), 1);
    EXPECT_FALSE(core::moveOn);
    EXPECT_EQ(core::moveID, -1);

    settle();
    auto reqs = backend.requestsFor("addzooitem.php");
    ASSERT_EQ(reqs.size(), 1u);
    // The row's zooid, 5, travels as itemid, while the request's own zooid is 1. The coins are the
    // balance after the charge, 20000 - 1000, so the price has to be taken before the request is
    // built.
    const testsupport::Params expected = {
        {"playerid", "p1"},     {"zooid", "1"},          {"cageid", "1"},         {"itemlocalid", std::to_string(id)},
        {"itemcategory", "animal"}, {"itemid", "5"},     {"itemname", "zebra"},   {"itemimage", "zebra.png"},
        {"itemnewgender", "1"}, {"itemnewname", "Bob"},  {"time", std::to_string(now)}, {"status", "1"},
        {"points", "40"},       {"coins", "19000"},
    };
    EXPECT_EQ(corestate::ownParams(reqs[0]), expected);
}

TEST_F(ZooItemsTest, DefaultsPricesAwardsAndPlacementMode) {
    capture();
    long long id = core::insertZooItem(7, "tree", "tree.png", 0);
    auto row = core::GetZooItemByDBID(id).at(0);
    // The default of -1 tells a missing column from a stored gender of 0.
    EXPECT_EQ(asInt(row, "gender", -1), 0);
    EXPECT_EQ(asText(row, "nickname"), content::femaleNames[1]);
    EXPECT_EQ(asText(row, "itemcategory"), "deco");
    EXPECT_EQ(asInt(row, "status"), 1);
    EXPECT_TRUE(core::moveOn);
    EXPECT_EQ(core::moveID, -1);
    EXPECT_EQ(core::playerCoins, 20000) << "a price of 0 takes nothing";
    ASSERT_EQ(sentNow().size(), 1u);
    EXPECT_EQ(indicatorShows, 0) << "mirrors never show the loading dialog";

    // Animals, sidewalks, flooring and walls do not wait to be placed, while habitats, buildings
    // and decorations do. The noMove argument switches that off, as the two desert rows show.
    struct Case {
        std::string name, category;
        bool noMove;
        bool moveOn;
    } cases[] = {
        {"lion", "animal", false, false},   {"grass", "sidewalk", false, false}, {"tile", "flooring", false, false},
        {"brick", "wall", false, false},    {"desert", "habitat", false, true},  {"popcorn", "build", false, true},
        {"desert", "habitat", true, false}, {"zebra", "deco", false, true},
    };
    for (const auto& c : cases) {
        // Both values start out wrong, so the insert has to write them itself; leaving them
        // untouched would fail the checks.
        core::setMoveOn(!c.moveOn);
        core::setMoveID(9);
        core::insertZooItem(1, c.name, c.name + ".png", std::nullopt, 0, "x", c.category, 1, std::nullopt, c.noMove);
        EXPECT_EQ(core::moveOn, c.moveOn) << c.name << " " << c.category;
        EXPECT_EQ(core::moveID, -1);
    }
    // A zebra that is not an animal and an animal without a counter raise nothing.
    EXPECT_EQ(core::getZooAwardStatus("zebra"), 0);

    core::playerBucks = 10;
    core::insertZooItem(8, "penguin", "penguin.png", 300, 0, "Pip", "animal", 1, 4);
    // The inserts in the loop had no price, so the balance was still 20000. This one takes 300
    // coins and 4 of the 10 bucks.
    EXPECT_EQ(core::playerCoins, 19700);
    EXPECT_EQ(core::playerBucks, 6);
    EXPECT_EQ(asInt(playerRow(), "zoobucks"), 6);
    EXPECT_EQ(core::getZooAwardStatus("penguin"), 1);
}

TEST_F(ZooItemsTest, AFailedInsertReturnsNoIdChargesNothingAndSendsNothing) {
    capture();
    // A successful insert first gives one known request, so the final count of 1 shows that the
    // failed one added none.
    insertDeco();
    ASSERT_TRUE(core::db.exec("DROP TABLE zooitems"));
    EXPECT_EQ(core::insertZooItem(5, "zebra", "zebra.png", 1000, 1, "Bob", "animal", 1), -1);
    EXPECT_EQ(core::playerCoins, 20000);
    EXPECT_EQ(sentNow().size(), 1u);
}

// A purchase onto the map is one step: the row with its tile and point, the
// price in both currencies, move mode left, and the three requests (sent
// together, so they may arrive in any order);
// a row that cannot be written charges, places and sends nothing.
TEST_F(ZooItemsTest, BuyingAtAPlaceWritesChargesPlacesAndLeavesMoveMode) {
    core::playerBucks = 10;
    capture();
    // The place is given as tile 4, 6 followed by point 120, -40. The price is 300 coins and 2
    // bucks, which leaves 19700 and 8.
    const long long id = core::buyZooItemAt({4, 6, 120, -40}, 7, "bench", "bench.png", 300, 0, "Bo", "deco", 1, 2);
    ASSERT_GT(id, 0);
    auto row = core::GetZooItemByDBID(id).at(0);
    EXPECT_EQ(asInt(row, "gridX"), 4);
    EXPECT_EQ(asInt(row, "gridY"), 6);
    EXPECT_EQ(asInt(row, "x"), 120);
    EXPECT_EQ(asInt(row, "y"), -40);
    EXPECT_EQ(core::playerCoins, 19700);
    EXPECT_EQ(core::playerBucks, 8);
    EXPECT_FALSE(core::moveOn) << "a deco would wait in move mode after a bare insert";
    EXPECT_EQ(core::moveID, -1);
    std::vector<std::string> scripts;
    for (const auto& s : sentNow()) scripts.push_back(s.script);
    // Sorting makes the comparison independent of the order of arrival.
    std::sort(scripts.begin(), scripts.end());
    EXPECT_EQ(scripts, (std::vector<std::string>{"addzooitem.php", "updatezooitemgridposition.php",
                                                 "updatezooitemposition.php"}));

    capture();
    // Dropping the table makes the insert fail. The balances checked next are those left by the
    // first purchase.
    ASSERT_TRUE(core::db.exec("DROP TABLE zooitems"));
    EXPECT_EQ(core::buyZooItemAt({1, 1, 0, 0}, 7, "bench", "bench.png", 300, 0, "Bo", "deco", 1, 2), -1);
    EXPECT_EQ(core::playerCoins, 19700);
    EXPECT_EQ(core::playerBucks, 8);
    EXPECT_TRUE(sentNow().empty());
}

TEST_F(ZooItemsTest, WritersMirrorInOrderWithTheCageShown) {
    long long id = insertDeco();
    capture();
    // Cage 3 is shown while the item is sent to cage 2, so the requests can be checked for
    // carrying the shown cage and not the item's own.
    core::setZooCage(3);
    // Each writer's requests answered before the next, so they arrive in sending order.
    core::updateZooItemCage(id, 2);
    settle();
    // Setting status 1 also moves the row from cage 2 to the cage shown, which is why cageid reads
    // 3 below.
    core::updateZooItemStatus(id, 1);
    settle();
    core::updateZooItemStyle(id, "stripes", "blue", "10,20,30,255");
    settle();
    core::updateZooItemPosition(id, 120, -40);
    settle();
    core::updateZooItemGridPosition(id, 4, 6);
    settle();
    core::updateZooItemRotation(id, -1);
    settle();
    core::updateZooItemTheme(id, "snow");

    auto row = core::GetZooItemByDBID(id).at(0);
    EXPECT_EQ(asInt(row, "cageid"), 3) << "taken out of storage into the cage shown";
    EXPECT_EQ(asText(row, "mask"), "stripes");
    EXPECT_EQ(asText(row, "maskcolor"), "blue");
    EXPECT_EQ(asText(row, "maskrgb"), "10,20,30,255");
    EXPECT_EQ(asInt(row, "x"), 120);
    EXPECT_EQ(asInt(row, "y"), -40);
    EXPECT_EQ(asInt(row, "gridX"), 4);
    EXPECT_EQ(asInt(row, "gridY"), 6);
    EXPECT_EQ(asInt(row, "rotation"), -1);
    EXPECT_EQ(asText(row, "theme"), "snow");

    const std::string i = std::to_string(id);
    // Nine requests come from seven calls, because the style sends one for each of its three
    // texts. Theme uses the same script as those texts but also carries zooid and cageid.
    const std::vector<std::pair<std::string, testsupport::Params>> want = {
        {"updatezooitem.php",
         {{"playerid", "p1"}, {"zooid", "1"}, {"cageid", "3"}, {"itemlocalid", i}, {"field", "cageid"}, {"newval", "2"}}},
        {"updatezooitem.php",
         {{"playerid", "p1"}, {"zooid", "1"}, {"cageid", "3"}, {"itemlocalid", i}, {"field", "status"}, {"newval", "1"}}},
        {"updatezooitemtext.php", {{"playerid", "p1"}, {"itemlocalid", i}, {"field", "mask"}, {"newval", "stripes"}}},
        {"updatezooitemtext.php", {{"playerid", "p1"}, {"itemlocalid", i}, {"field", "maskcolor"}, {"newval", "blue"}}},
        {"updatezooitemtext.php",
         {{"playerid", "p1"}, {"itemlocalid", i}, {"field", "maskrgb"}, {"newval", "10,20,30,255"}}},
        {"updatezooitemposition.php",
         {{"playerid", "p1"}, {"zooid", "1"}, {"cageid", "3"}, {"itemlocalid", i}, {"itemx", "120"}, {"itemy", "-40"}}},
        {"updatezooitemgridposition.php",
         {{"playerid", "p1"}, {"zooid", "1"}, {"cageid", "3"}, {"itemlocalid", i}, {"itemgridx", "4"}, {"itemgridy", "6"}}},
        {"updatezooitem.php",
         {{"playerid", "p1"}, {"zooid", "1"}, {"cageid", "3"}, {"itemlocalid", i}, {"field", "rotation"}, {"newval", "-1"}}},
        {"updatezooitemtext.php",
         {{"playerid", "p1"}, {"zooid", "1"}, {"cageid", "3"}, {"itemlocalid", i}, {"field", "theme"}, {"newval", "snow"}}},
    };
    auto sent = sentNow();
    // This has to stop the test on a wrong count, since the sort and the loop below index into the
    // list. The style's texts are at positions 2 to 4, and their third parameter is the field
    // name, giving mask, maskcolor, maskrgb.
    ASSERT_EQ(sent.size(), want.size());
    // The style's three texts go out together: put them in the order of their fields.
    std::sort(sent.begin() + 2, sent.begin() + 5,
              [](const Sent& a, const Sent& b) { return a.params.at(2).second < b.params.at(2).second; });
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(sent[k].script, want[k].first) << k;
        EXPECT_EQ(sent[k].params, want[k].second) << k;
    }
    EXPECT_EQ(indicatorShows, 0);

    // On the zoo map the cage sent is 1 and the new cage is the value.
    capture();
    core::setZooCage(1);
    core::updateZooItemCage(id, 2);
    EXPECT_EQ(asInt(core::GetZooItemByDBID(id).at(0), "cageid"), 2);
    sent = sentNow();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params[2], (std::pair<std::string, std::string>{"cageid", "1"}));
}

TEST_F(ZooItemsTest, TypedTextsRoundTripThroughTheRowAndTheBackend) {
    const std::string nick = "O'Neil & Co";
    long long id = core::insertZooItem(5, "zebra", "zebra.png", 0, 0, nick, "animal", 1);
    EXPECT_EQ(asText(core::GetZooItemByDBID(id).at(0), "nickname"), nick);
    // Unless it is encoded, the "&itemlocalid=1" inside the name would arrive as a parameter of
    // its own. The checks on itemlocalid and on the number of parameters below would then fail.
    const std::string renamed = "Tom&itemlocalid=1 \"50%\" d'or";
    core::updateZooItemName(id, renamed);
    core::updateZooItemTheme(id, "a=b&c");
    EXPECT_EQ(asText(core::GetZooItemByDBID(id).at(0), "nickname"), renamed);
    settle();

    auto added = backend.requestsFor("addzooitem.php");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].param("itemnewname"), nick);
    EXPECT_EQ(added[0].params.size(), 17u) << "key, fourteen, appversion, rndval";

    auto texts = backend.requestsFor("updatezooitemtext.php");
    ASSERT_EQ(texts.size(), 2u);
    // The two requests were sent without waiting in between, so they are told apart by field and
    // not by position.
    for (const auto& r : texts) {
        if (r.param("field") == "nickname") {
            EXPECT_EQ(r.param("newval"), renamed);
            EXPECT_EQ(r.param("itemlocalid"), std::to_string(id));
            EXPECT_EQ(corestate::ownParams(r).size(), 4u);
        } else {
            EXPECT_EQ(r.param("newval"), "a=b&c");
            EXPECT_EQ(corestate::ownParams(r).size(), 6u);
        }
    }
}

TEST_F(ZooItemsTest, ReadingAndRemovingRows) {
    capture();
    long long a = insertDeco("tree");
    long long b = core::insertZooItem(18, "desert", "desert.png", 0, 0, "Desert", "habitat");
    long long c = insertDeco("bench");
    // An insert goes into the current cage, so switching it spreads the rows: n1 and n2 in cage 2,
    // s3 in cage 3, s1 back in cage 1. A status of -1 puts an item into storage.
    core::setZooCage(2);
    long long n1 = core::insertZooItem(3, "zebra", "zebra.png", 0, 1, "Zed", "animal");
    long long n2 = core::insertZooItem(3, "zebra", "zebra.png", 0, 0, "Zoe", "animal", -1);
    core::setZooCage(3);
    long long s3 = core::insertZooItem(40, "coral", "coral.png", 0, 0, "Coral", "deco", -1);
    core::setZooCage(1);
    long long s1 = core::insertZooItem(1, "tree", "tree.png", 0, 0, "Tree", "deco", -1);

    auto ids = [](const core::DataRows& rows) {
        std::vector<long long> out;
        for (const auto& r : rows) out.push_back(asInt(r, "id"));
        return out;
    };
    // Without a status argument only placed items are returned, so s1 is absent although it is in
    // cage 1. kAllCages returns stored and placed rows alike.
    EXPECT_EQ(ids(core::GetZooItems(1)), (std::vector<long long>{a, b, c}));
    EXPECT_EQ(ids(core::GetZooItems(2)), (std::vector<long long>{n1}));
    EXPECT_EQ(ids(core::GetZooItems(1, -1)), (std::vector<long long>{s1}));
    EXPECT_EQ(ids(core::GetZooItems(core::kAllCages)), (std::vector<long long>{a, b, c, n1, n2, s3, s1}));

    capture();
    core::removeZooItemMultiple(a, b);
    // The first removal is answered before the second is sent, which fixes the order checked
    // below.
    settle();
    core::removeZooItem(c);
    EXPECT_TRUE(core::GetZooItemByDBID(a).empty());
    EXPECT_TRUE(core::GetZooItemByDBID(b).empty());
    EXPECT_TRUE(core::GetZooItemByDBID(c).empty());
    auto sent = sentNow();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].script, "removezooitem.php");
    EXPECT_EQ(sent[0].params, (testsupport::Params{{"playerid", "p1"},
                                                   {"itemlocalid", std::to_string(a)},
                                                   {"itemlocalid2", std::to_string(b)}}));
    EXPECT_EQ(sent[1].params, (testsupport::Params{{"playerid", "p1"}, {"itemlocalid", std::to_string(c)}}));

    // Storage of the zoo map goes, an interior's storage stays; the nursery goes whole.
    capture();
    // Of the three stored items only s1 is in cage 1; n2 and s3 stay.
    core::resetStorage();
    EXPECT_EQ(ids(core::GetZooItems(core::kAllCages)), (std::vector<long long>{n1, n2, s3}));
    // Cage 2 is cleared whatever the status, so the placed n1 and the stored n2 both go.
    core::resetNursery();
    EXPECT_EQ(ids(core::GetZooItems(core::kAllCages)), (std::vector<long long>{s3}));
    EXPECT_TRUE(sentNow().empty());
    core::resetGifts();
    settle();
    core::logPromoItem("offer & more");
    sent = sentNow();
    // Nothing was captured in between, so these two are the only requests since the resets, which
    // work locally.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].script, "removegifts.php");
    EXPECT_EQ(sent[0].params, (testsupport::Params{{"playerid", "p1"}, {"zooid", "1"}}));
    EXPECT_EQ(sent[1].script, "updatepromoitem.php");
    EXPECT_EQ(sent[1].params, (testsupport::Params{{"playerid", "p1"}, {"promoid", "offer & more"}}));
}

TEST_F(ZooItemsTest, CurrentAnimalSettersWriteTheRowAndItsCopyLocally) {
    long long id = core::insertZooItem(3, "zebra", "zebra.png", 0, 1, "Zed", "animal");
    long long unknown = core::insertZooItem(999, "nosuchanimal", "x.png", 0, 1, "X", "animal");
    capture();
    // The setters below take no id: they act on the item chosen here, and setAnimalInfo supplies
    // the copy in memory that must stay equal to the row.
    core::setZooItemID(id);
    core::setZooItemName("zebra");
    core::setAnimalInfo(core::GetZooItemByDBID(id));
    const long long now = platform::clock::now();

    core::resetAnimalFoodTimeValue();
    core::resetAnimalCleanTimeValue();
    core::setAnimalInfoValue("lastshow", 50);
    // setAnimalInfoValue adds to the column: 0 + 50 + 25 = 75. The energy setter further down
    // replaces its value, so 7 becomes 9.
    core::setAnimalInfoValue("lastshow", 25);
    // Moving the clock shows that setting the energy also stamps lastenergy with the present time,
    // while the earlier food and cleaning times stay as they were.
    platform::clock::advance(10);
    core::setAnimalEnergyValue("energy", 9);
    core::updateZooItemRGBValue(id, "200,100,50,255");
    core::updateZooItemLastCollected(id, now + 600);

    auto row = core::GetZooItemByDBID(id).at(0);
    const auto& copy = core::animalInfo.at(0);
    // lastfed and lastclean lie ahead of now by their length, 14400 and 1800 seconds for a zebra,
    // so they mark when the effect ends.
    const std::vector<std::pair<std::string, long long>> want = {
        {"lastfed", now + 14400}, {"feedlength", 14400}, {"lastclean", now + 1800}, {"cleanlength", 1800},
        {"lastshow", 75},         {"energy", 9},         {"lastenergy", now + 10},  {"lastcollected", now + 600},
    };
    for (const auto& [column, value] : want) {
        EXPECT_EQ(asInt(row, column), value) << column;
        EXPECT_EQ(asInt(copy, column), value) << "copy " << column;
    }
    EXPECT_EQ(asText(copy, "maskrgb"), "200,100,50,255");
    auto sent = sentNow();
    ASSERT_EQ(sent.size(), 1u) << "only the tint is mirrored";
    EXPECT_EQ(sent[0].params.at(3).second, "200,100,50,255");

    // An animal the catalogue lacks is cleaned for an hour; a fed time given is used.
    core::setZooItemID(unknown);
    core::setZooItemName("nosuchanimal");
    core::setAnimalInfo(core::GetZooItemByDBID(unknown));
    core::resetAnimalCleanTimeValue();
    core::resetAnimalFoodTimeValue(28800);
    row = core::GetZooItemByDBID(unknown).at(0);
    EXPECT_EQ(asInt(row, "cleanlength"), 3600);
    // The argument replaces the 14400 seconds used when none is given.
    EXPECT_EQ(asInt(row, "feedlength"), 28800);

    // Column names are checked; nothing reaches SQL otherwise.
    EXPECT_FALSE(core::updateZooItem(id, "id", 1));
    // "id" is a real column but may not be changed, and a name that would set two columns is not
    // accepted as a column at all.
    EXPECT_FALSE(core::updateZooItem(id, "energy = 0, lastshow", 1));
    EXPECT_TRUE(core::updateZooItem(id, "happiness", 3));
    EXPECT_EQ(asInt(core::GetZooItemByDBID(id).at(0), "happiness"), 3);
}

TEST_F(ZooItemsTest, CountsQuestTrimmingAndFeedTimes) {
    core::getAnimalTypeCount(std::vector<std::string>{});
    EXPECT_TRUE(core::animalTypeCounter.empty());
    // Only catalogue animals are counted, so "tree" gets no entry, and asking for its count does
    // not create one either.
    core::getAnimalTypeCount(std::vector<std::string>{"lion", "tree", "lion", "zebra"});
    EXPECT_EQ(core::getAnimalTypeCounter("lion"), 2);
    EXPECT_EQ(core::getAnimalTypeCounter("zebra"), 1);
    EXPECT_EQ(core::getAnimalTypeCounter("tree"), 0);
    EXPECT_EQ(core::animalTypeCounter.count("tree"), 0u);
    core::getAnimalTypeCount(core::DataRows{{{"zooname", std::string("monkey")}}});
    // Each count starts afresh; the lions and the zebra from the list before are gone.
    EXPECT_EQ(core::animalTypeCounter, (std::map<std::string, int>{{"monkey", 1}}));

    auto quest = [](long long id, platform::db::Value status) {
        return core::DataRow{{"id", id}, {"queststatus", status}};
    };
    // The status is given both as a number and as text, since rows may hold either. Each
    // successful trim takes out one quest, so three become two and then one, and the third call
    // returns false.
    core::questInfo = {quest(1, 0LL), quest(2, std::string("1")), quest(3, 1LL)};
    EXPECT_TRUE(core::trimQuestInfo());
    ASSERT_EQ(core::questInfo.size(), 2u);
    EXPECT_EQ(asInt(core::questInfo[1], "id"), 3);
    EXPECT_TRUE(core::trimQuestInfo());
    EXPECT_FALSE(core::trimQuestInfo());
    EXPECT_EQ(core::questInfo.size(), 1u);

    // Times are in seconds: 4, 8 and 24 hours for the indexes 0, 1 and 5. An index outside the
    // range, such as 6 or -1, gets the 4 hours of index 0.
    const std::pair<int, long long> feed[] = {{0, 14400}, {1, 28800}, {5, 86400}, {6, 14400}, {-1, 14400}};
    for (auto [i, seconds] : feed) EXPECT_EQ(core::getZooFeedTime(i), seconds) << i;
}

}  // namespace
