/*
 * Covers two separate sets of counters: the zooawards table with one row per award name, and the
 * single awards row with one column per counter. Zoo awards live in memory and in their rows at
 * once, and loadZooAwards must run before the counters accept a name. The names it finds or
 * creates decide which awards exist. In the awards row setAward writes locally, while updateAward
 * also tells the backend.
 */
#include "core/zooawards.h"

#include <gtest/gtest.h>

#include "corestate_fixture.h"
#include "platform/settings.h"

using corestate::CoreStateTest;
using platform::db::asInt;
using platform::db::asText;

namespace {

// Returns -1 when the award has no row, which keeps that case apart from a stored 0.
long long storedStatus(const std::string& name) {
    auto r = core::db.query("SELECT status FROM zooawards WHERE awardname = ?", {name});
    return r.empty() ? -1 : asInt(r.front(), "status", -1);
}

}  // namespace

TEST_F(CoreStateTest, FreshDatabaseGetsSixteenAwardsAtZero) {
    core::loadZooAwards();
    auto rowsRead = core::GetData("zooawards");
    ASSERT_EQ(rowsRead.size(), 16u);
    for (std::size_t i = 0; i < rowsRead.size(); ++i) {
        EXPECT_EQ(asText(rowsRead[i], "awardname"), core::zooAwardNames[i]);
        EXPECT_EQ(asInt(rowsRead[i], "status", -1), 0);
        EXPECT_EQ(core::getZooAwardStatus(core::zooAwardNames[i]), 0);
    }
    EXPECT_TRUE(core::applyZooAward("zebra"));
    EXPECT_TRUE(core::applyZooAward("polar-bear"));
    EXPECT_FALSE(core::applyZooAward("monkey"));

    // Dropping the memory copy makes the second load meet existing rows; adding them again would
    // give 32.
    core::resetZooAwards();
    core::loadZooAwards();
    EXPECT_EQ(core::GetData("zooawards").size(), 16u) << "rows are made once";
}

TEST_F(CoreStateTest, AwardCountersMoveTogetherWithTheirRowsAndSurviveARestart) {
    core::loadZooAwards();
    core::incZooAwards("trash", 5);
    core::incZooAwards("trash", 2);
    core::setZooAwards("50days", 12);
    // Setting replaces the value, and zero is stored like any other number, whereas incrementing
    // adds up: 5 + 2 = 7.
    core::setZooAwards("50days", 0);
    core::incZooAwards("monkey", 3);
    core::setZooAwards("monkey", 3);
    EXPECT_EQ(core::getZooAwardStatus("trash"), 7);
    EXPECT_EQ(storedStatus("trash"), 7);
    EXPECT_EQ(storedStatus("50days"), 0);
    EXPECT_EQ(core::getZooAwardStatus("monkey"), 0);
    EXPECT_EQ(storedStatus("monkey"), -1);

    relaunch();
    core::loadZooAwards();
    EXPECT_EQ(core::getZooAwardStatus("trash"), 7);
}

TEST_F(CoreStateTest, APartialAwardTableKeepsExactlyItsNames) {
    for (const char* name : {"15days", "zebra"}) {
        ASSERT_TRUE(core::db.run("INSERT INTO zooawards (awardname, status) VALUES (?, 2)", {name}));
    }
    // Rows already exist, so the load adds none of the other fourteen names. "trash" is then
    // unknown and its increment is ignored.
    core::loadZooAwards();
    EXPECT_EQ(core::zooAwardStatus.size(), 2u);
    EXPECT_EQ(core::getZooAwardStatus("zebra"), 2);
    EXPECT_FALSE(core::applyZooAward("trash"));
    core::incZooAwards("trash", 1);
    EXPECT_EQ(core::getZooAwardStatus("trash"), 0);
    EXPECT_EQ(core::GetData("zooawards").size(), 2u);
}

TEST_F(CoreStateTest, AwardsRowCountersRefuseUnknownColumns) {
    core::playerID = "p1";
    core::insertFirstPlayerRows();
    testsupport::TestBackend backend;
    ASSERT_TRUE(backend.start());
    platform::settings::set("backendAddress", backend.baseUrl());

    EXPECT_TRUE(core::setAward("zookeeper", 4));
    EXPECT_TRUE(core::setAward("key", 2));
    EXPECT_TRUE(core::updateAward("gifter", 3));
    // The first two are real columns that still may not be written. The last would set two columns
    // if it were pasted into a statement, so zookeeper must still be 4 below.
    for (const char* bad : {"deviceid", "id", "nosuch", "zookeeper = 99, gifter"}) {
        EXPECT_FALSE(core::setAward(bad, 1)) << bad;
        EXPECT_FALSE(core::updateAward(bad, 1)) << bad;
    }
    auto row = core::GetData("awards")[0];
    EXPECT_EQ(asInt(row, "zookeeper"), 4);
    EXPECT_EQ(asInt(row, "key"), 2);
    EXPECT_EQ(asInt(row, "gifter"), 3);
    EXPECT_EQ(asText(row, "deviceid"), core::playerID);
    settle();
    auto sent = backend.requests();
    // Two setAward calls and eight refused calls sent nothing; the one request is from
    // updateAward.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].script, "updateaward.php");
    EXPECT_EQ(corestate::ownParams(sent[0]),
              (testsupport::Params{{"playerid", core::playerID}, {"field", "gifter"}, {"newval", "3"}}));
}
