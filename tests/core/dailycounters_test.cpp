/*
 * Exercises the state that core scopes to a local day, namely four counters and zoo ratings, along
 * with the last-cleaned rows, the caps derived from points and the sound handles. The fixture
 * supplies the database and a fixed clock, which tests move by setting or advancing it. Counter
 * tests compare the in-memory global with the stored rows, because both must agree after each
 * raise. After a relaunch, loadDailyCounters has to run before the globals are read again.
 */
#include "core/dailycounters.h"

#include <gtest/gtest.h>

#include "corestate_fixture.h"
#include "platform/files.h"
#include "support/driver.h"

using corestate::CoreStateTest;
using platform::db::asInt;
using platform::db::asText;
namespace clk = platform::clock;

namespace {

// The four counters, each with its raise, check, table and global.
struct CounterApi {
    const char* table;
    void (*raise)(long long);
    // The check notices a change of date by itself: past midnight it gives 0 although the global
    // held 40 a moment before.
    long long (*today)();
    // Yields the current day's rows only, so it can be empty while the table still holds earlier
    // days.
    std::vector<platform::db::Row> (*rows)();
    long long* global;
};

const CounterApi kCounters[] = {
    {"sentgifts", core::UpdSentGifts, core::sentGiftsToday, core::GetSentGifts, &core::sentGifts},
    {"senttips", core::UpdSentTips, core::sentTipsToday, core::GetSentTips, &core::sentTips},
    {"wages", core::UpdWages, core::wagesToday, core::GetWages, &core::wages},
    {"tickets", core::UpdTickets, core::ticketsToday, core::GetTickets, &core::tickets},
};

void setLocal(int y, int mo, int d, int h, int mi, int s) { clk::setFixed(clk::makeLocal(y, mo, d, h, mi, s)); }

// Joins every stored row in table order, so one comparison covers dates, counts, order and the
// number of rows. Two days read as "07/04/26=40;07/05/26=1;", with the month first.
std::string rowsText(const std::string& table) {
    std::string out;
    for (const auto& r : core::GetData(table)) out += asText(r, "date") + "=" + asText(r, "count") + ";";
    return out;
}

}  // namespace

TEST(DailyLimitsTest, EnergyCapAndGiftLimitFollowThePoints) {
    // The pairs sit on both sides of each step: 99 points still give 7 and 100 give 10. From 300
    // upwards the cap stays at 15.
    const std::pair<long long, long long> caps[] = {{0, 7},   {99, 7},   {100, 10}, {199, 10},
                                                    {200, 12}, {299, 12}, {300, 15}, {400, 15}, {100000, 15}};
    for (auto [points, cap] : caps) {
        core::playerPoints = points;
        core::setMaxPlayerEnergy();
        EXPECT_EQ(core::playerMaxEnergy, cap) << points;
    }
    // A plain TEST has no fixture to restore this global, so it is put back by hand.
    core::playerPoints = 0;
    const std::pair<long long, int> gifts[] = {{0, 20},      {999, 20},     {1000, 21},    {4999, 21},   {5000, 22},
                                               {10000, 23},  {20000, 24},   {30000, 25},   {49999, 25},  {50000, 26},
                                               {100000, 27}, {499999, 27},  {500000, 28},  {999999, 28}, {1000000, 30},
                                               {50000000, 30}};
    for (auto [points, limit] : gifts) EXPECT_EQ(core::getMaxGiftsToGive(points), limit) << points;
}

TEST_F(CoreStateTest, CountersKeepOneRowPerDayAcrossARestart) {
    core::loadDailyCounters();
    for (const CounterApi& c : kCounters) {
        EXPECT_EQ(*c.global, 0) << c.table;
        c.raise(1);
        c.raise(1);
        EXPECT_EQ(*c.global, 2) << c.table;
        EXPECT_EQ(rowsText(c.table), "01/01/26=2;") << c.table;
    }

    // The 2 expected below can only come from the stored row, which the load copies into the
    // global.
    relaunch();
    core::loadDailyCounters();
    for (const CounterApi& c : kCounters) {
        EXPECT_EQ(*c.global, 2) << c.table;
        ASSERT_EQ(c.rows().size(), 1u);
        c.raise(1);
        EXPECT_EQ(rowsText(c.table), "01/01/26=3;") << c.table << ": the day's row is updated, not added";
    }
}

TEST_F(CoreStateTest, CountersStartAgainAtLocalMidnightDuringARun) {
    setLocal(2026, 7, 4, 23, 59, 50);
    core::loadDailyCounters();
    for (const CounterApi& c : kCounters) {
        // Raising applies no limit of its own: 40 is above even the highest gift limit, 30.
        for (int i = 0; i < 40; ++i) c.raise(1);
        EXPECT_EQ(c.today(), 40);
    }

    clk::advance(20);  // 00:00:10 on the 5th
    for (const CounterApi& c : kCounters) {
        EXPECT_EQ(c.today(), 0) << c.table << ": a new day's limit starts from nothing";
        EXPECT_TRUE(c.rows().empty());
        c.raise(1);
        EXPECT_EQ(rowsText(c.table), "07/04/26=40;07/05/26=1;") << c.table;
    }

    // A counter raised on the new day without a check in between also starts again.
    clk::advance(86400);
    // The global still holds 1 from the 5th, so a raise that skipped the date test would make it
    // 2.
    core::UpdWages(1);
    EXPECT_EQ(core::wages, 1);
    EXPECT_EQ(rowsText("wages"), "07/04/26=40;07/05/26=1;07/06/26=1;");

    relaunch();
    core::loadDailyCounters();
    // Wages has a row for the 6th and loads as 1. The newest gift row is from the 5th, so that
    // counter loads as 0.
    EXPECT_EQ(core::wages, 1);
    EXPECT_EQ(core::sentGifts, 0);
}

TEST_F(CoreStateTest, LastCleanedRowsAreMadeByTheLookUp) {
    // An unknown owner reads as 0, and the look-up itself inserts the row that a later update
    // needs.
    EXPECT_EQ(core::getLastCleaned("owner-a"), 0);
    EXPECT_EQ(core::GetData("lastcleaned").size(), 1u);
    core::updateLastCleaned("owner-a");
    EXPECT_EQ(core::getLastCleaned("owner-a"), clk::now());
    core::updateLastCleaned("owner-b");
    EXPECT_EQ(core::GetData("lastcleaned").size(), 1u) << "an update makes no row";
    EXPECT_EQ(core::getLastCleaned("owner-b"), 0);
    EXPECT_EQ(core::GetData("lastcleaned").size(), 2u);
}

TEST_F(CoreStateTest, ARatingCountsForTheLocalDayOnly) {
    setLocal(2026, 2, 3, 12, 0, 0);
    EXPECT_FALSE(core::hasRatedZoo("owner-a"));
    core::addRatedZoo("owner-a");
    EXPECT_TRUE(core::hasRatedZoo("owner-a"));
    EXPECT_FALSE(core::hasRatedZoo("owner-b"));
    EXPECT_EQ(asText(core::GetData("ratedzoos")[0], "date"), "02/03/26");
    // One second into the next day the stored rating no longer matches the local date.
    setLocal(2026, 2, 4, 0, 0, 1);
    EXPECT_FALSE(core::hasRatedZoo("owner-a"));
}

TEST_F(CoreStateTest, SoundEffectsLoadFromTheResourcesAndMissingOnesPlayNothing) {
    core::loadSoundEffects();
    for (auto id : {core::coinSound, core::guiSound, core::bounceSound, core::animal1Sound, core::animal2Sound}) {
        EXPECT_NE(id, 0);
        EXPECT_GT(platform::audio::playSound(id), 0);
    }
    EXPECT_EQ(core::tankSound, 0);

    const std::string resources = platform::files::resourceDir();
    const std::string empty = testsupport::makeTempDir("wildnest-noresources");
    platform::files::setResourceDir(empty);
    core::loadSoundEffects();
    // Restored before the checks, so a failing expectation cannot leave later tests without
    // resources.
    platform::files::setResourceDir(resources);
    testsupport::removeTree(empty);
    // Loading again overwrites the earlier handle with 0 instead of keeping a stale one, and
    // playing handle 0 reports -1.
    EXPECT_EQ(core::coinSound, 0);
    EXPECT_EQ(platform::audio::playSound(core::coinSound), -1);
}
