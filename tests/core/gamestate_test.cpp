/*
 * Checks the player's global state in core: what its values are at the start, which setters also
 * write to the database and which change memory only. The fixture creates a fresh player row and
 * awards row, then puts known coins and energy into the globals. Tests call a setter and compare
 * the global with the stored column, so a value kept in only one of the two places shows up. Times
 * are compared exactly, because the test clock moves only when a test advances it.
 */
#include "core/gamestate.h"

#include <gtest/gtest.h>

#include "core/levels.h"
#include "corestate_fixture.h"
#include "platform/random.h"

using corestate::CoreStateTest;
using platform::db::asInt;
using platform::db::asText;

namespace {

class GameStateTest : public CoreStateTest {
protected:
    // Coins and energy are assigned straight to the globals, so tests start from 20000 coins and 7
    // energy without going through the setters they are about to check.
    void SetUp() override {
        CoreStateTest::SetUp();
        core::loadPlayerID();
        core::insertFirstPlayerRows();
        core::loadZooAwards();
        // The player globals as start-up loads them from the new row.
        core::playerCoins = 20000;
        core::playerEnergy = 7;
    }
    // The fallback of -1 keeps a column that cannot be read from passing as a counter of zero.
    long long awardsColumn(const std::string& c) { return asInt(core::GetData("awards")[0], c, -1); }
};

}  // namespace

TEST_F(GameStateTest, StartValuesBeforeAnyVisit) {
    EXPECT_TRUE(core::isZooOwner());
    EXPECT_EQ(core::currentZooCage, 1);
    EXPECT_EQ(core::tutorialMode, -1);
    EXPECT_EQ(core::playerLastCommunityPost, platform::clock::now() - 300);
    EXPECT_EQ(core::playerNextEnergyRefresh, platform::clock::now() + 600);
    EXPECT_EQ(core::playerName, "Zoo Player");
    EXPECT_EQ(core::playerBonusBucks, 1);
    // Ownership depends on the ID passed in: a foreign ID turns it off, and the player's own ID
    // turns it on again.
    core::setZooOwner("someone-else");
    EXPECT_FALSE(core::isZooOwner());
    core::setZooOwner(core::playerID);
    EXPECT_TRUE(core::isZooOwner());
}

TEST_F(GameStateTest, CounterSettersWriteThroughAndSurviveARestart) {
    // Traced: 20000 - 20500 gives -500 coins, 12 - 2 gives 10 bucks, and 13 points is the lowest
    // total of level 2.
    core::addCoins(-20500);  // no lower bound
    core::addBucks(12);
    core::addBucks(-2);
    core::addPoints(13);
    core::setAvatar("13524");
    core::setLastBackupDate("2026-01-01");
    // Moving the clock on makes the times written below differ from the ones set-up stored, so a
    // setter that wrote nothing would be noticed.
    platform::clock::advance(50);
    core::resetLastCommunityPost();
    core::updatePlayerSaved(3);
    core::updatePlayerLastCollected();
    const long long now = platform::clock::now();

    EXPECT_EQ(core::playerCoins, -500);
    EXPECT_EQ(core::playerBucks, 10);
    EXPECT_EQ(core::playerPoints, 13);
    EXPECT_EQ(core::playerLastCommunityPost, now);

    // From here on the values are read from the row after a restart, so they can only match if the
    // setters stored them.
    relaunch();
    auto p = playerRow();
    EXPECT_EQ(asInt(p, "coins"), -500);
    EXPECT_EQ(asInt(p, "zoobucks"), 10);
    EXPECT_EQ(asInt(p, "points"), 13);
    EXPECT_EQ(core::getLevel(asInt(p, "points")), 2);
    EXPECT_EQ(asText(p, "avatarid"), "13524");
    EXPECT_EQ(asText(p, "lastbackup"), "2026-01-01");
    EXPECT_EQ(asInt(p, "lastcommunitypost"), now);
    EXPECT_EQ(asInt(p, "saved"), 3);
    EXPECT_EQ(asInt(p, "lastcollected"), now);
}

TEST_F(GameStateTest, MemoryOnlySettersLeaveTheRowAlone) {
    core::setPlayerName("Renamed");
    core::setLevel(9);
    core::setSoundMode(core::SOUND_OFF);
    EXPECT_EQ(core::playerName, "Renamed");
    EXPECT_EQ(core::playerLevel, 9);
    EXPECT_EQ(asText(playerRow(), "playername"), "Zoo Player");
}

TEST_F(GameStateTest, EnergyIsCappedAndOnlyAGainStoresItsTime) {
    // The stored time of 1000 is a marker far from the current time. A gain replaces it, while
    // adding 0 writes the energy but leaves the marker. Here 6 + 3 would be 9 and is cut to 7.
    ASSERT_TRUE(core::updatePlayerDB("lastenergy", 1000));
    core::playerEnergy = 6;
    core::addEnergy(3);
    EXPECT_EQ(core::playerEnergy, 7);
    EXPECT_EQ(asInt(playerRow(), "energy"), 7);
    EXPECT_EQ(asInt(playerRow(), "lastenergy"), platform::clock::now());

    ASSERT_TRUE(core::updatePlayerDB("lastenergy", 1000));
    core::playerEnergy = 4;
    core::addEnergy(0);
    EXPECT_EQ(asInt(playerRow(), "energy"), 4);
    EXPECT_EQ(asInt(playerRow(), "lastenergy"), 1000);

    core::playerEnergy = 9;  // above the cap: any gain lowers it to the cap
    core::addEnergy(1);
    EXPECT_EQ(core::playerEnergy, 7);
}

TEST_F(GameStateTest, ZooKeeperSettersMoveTheAwardCounterToo) {
    // The keeper count lives in three places: the global, the player row and the awards row.
    // Setting 4 and adding -1 has to leave 3 in each of them.
    core::setZooKeepers(4);
    EXPECT_EQ(core::numZooKeepers, 4);
    EXPECT_EQ(awardsColumn("zookeeper"), 4);
    core::addZooKeepers(-1);
    EXPECT_EQ(core::numZooKeepers, 3);
    EXPECT_EQ(awardsColumn("zookeeper"), 3);
    EXPECT_EQ(asInt(playerRow(), "zookeepers"), 3);
}

TEST_F(GameStateTest, QuestIndexStepsToTheEndThenDrawsFromTheLateTemplates) {
    // With 10 templates the last index is 9, so 8 steps to 9. A further step leaves the sequence
    // and draws from 201 to 205.
    core::services().questTemplateCount = [] { return 10; };
    core::playerQuestIndex = 8;
    core::incPlayerQuestIndex();
    EXPECT_EQ(core::playerQuestIndex, 9);
    EXPECT_EQ(asInt(playerRow(), "questindex"), 9);

    // The draw is random, so it is repeated. The index goes back to 9 each time, so that every
    // round starts from the end of the sequence.
    for (int i = 0; i < 20; ++i) {
        core::playerQuestIndex = 9;
        core::incPlayerQuestIndex();
        EXPECT_GE(core::playerQuestIndex, 201);
        EXPECT_LE(core::playerQuestIndex, 205);
        EXPECT_EQ(asInt(playerRow(), "questindex"), core::playerQuestIndex);
    }
}

TEST_F(GameStateTest, PendingPurchaseIsSetAndCleared) {
    core::setBuyItemInfo(12, "zebra", "zebra.png", 500, 1, "Zed", "animal", 1, 2);
    EXPECT_TRUE(core::buyItemPending);
    EXPECT_EQ(core::buyItemZooId, 12);
    EXPECT_EQ(core::buyItemZooName, "zebra");
    EXPECT_EQ(core::buyItemZooImage, "zebra.png");
    EXPECT_EQ(core::buyItemZooCost, 500);
    EXPECT_EQ(core::buyItemZooGender, 1);
    EXPECT_EQ(core::buyItemZooNickName, "Zed");
    EXPECT_EQ(core::buyItemZooCategory, "animal");
    EXPECT_EQ(core::buyItemZooStatus, 1);
    EXPECT_EQ(core::buyItemZooBucks, 2);
    core::resetBuyItemInfo();
    EXPECT_FALSE(core::buyItemPending);
    EXPECT_EQ(core::buyItemZooId, 0);
    EXPECT_EQ(core::buyItemZooName, "");
    EXPECT_EQ(core::buyItemZooCost, 0);
    EXPECT_EQ(core::buyItemZooBucks, 0);
}
