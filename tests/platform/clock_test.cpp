/*
 * Tests the process-wide clock and random generator through their free functions. The clock can
 * run with the system or stand at a fixed second, and advance() shifts it in either state, taking
 * the monotonic clock along. This state belongs to no object, so the clock fixture clears it after
 * each test. The Random tests have no fixture and therefore seed before they draw.
 */
#include "game/wiring.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

#include "platform/random.h"

namespace clk = platform::clock;
namespace rnd = platform::rnd;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { game::resetAll(); }
};

TEST_F(ClockTest, FixedClockAndAdvance) {
    // Times are whole seconds, and nowMs() is the same instant times 1000. The steps below add up:
    // 1700000000 + 90 = 1700000090, then - 100 = 1699999990, so a fixed clock can also go back.
    clk::setFixed(1700000000);
    EXPECT_TRUE(clk::isFixed());
    EXPECT_EQ(clk::now(), 1700000000);
    EXPECT_EQ(clk::nowMs(), 1700000000000);
    clk::advance(90);
    EXPECT_EQ(clk::now(), 1700000090);
    clk::advance(-100);
    EXPECT_EQ(clk::now(), 1699999990);

    // -1 is a real time, one second before the epoch, and must not be mistaken for a "not fixed"
    // marker.
    clk::setFixed(-1);
    EXPECT_EQ(clk::now(), -1);

    clk::useSystem();
    EXPECT_FALSE(clk::isFixed());
    // The two clocks are read one after the other, hence the tolerance of 2 seconds. A leftover of
    // the earlier advances (+90 - 100 = -10) would exceed it.
    EXPECT_NEAR(static_cast<double>(clk::now()), static_cast<double>(std::time(nullptr)), 2);
    clk::advance(3600);
    EXPECT_NEAR(static_cast<double>(clk::now()), static_cast<double>(std::time(nullptr) + 3600), 2)
        << "advance on system time is an offset";
}

TEST_F(ClockTest, TheMonotonicClockMovesOnlyWithPassingTime) {
    // Running: it follows the time that passes, and freezing the clock stops it where it is.
    const auto start = clk::monotonicMs();
    clk::advance(60);
    EXPECT_NEAR(static_cast<double>(clk::monotonicMs() - start), 60000, 2000);
    // Freezing holds the monotonic value near 60000 ms; it must not jump to the wall time given
    // here.
    clk::setFixed(1700000000);
    const auto frozen = clk::monotonicMs();
    EXPECT_NEAR(static_cast<double>(frozen - start), 60000, 2000);
    // Setting the wall clock moves it not at all; advancing moves both.
    clk::setFixed(1800000000);
    // This jump goes back by 200000000 seconds, so a monotonic value derived from the wall time
    // would fall.
    clk::setFixed(1600000000);
    EXPECT_EQ(clk::monotonicMs(), frozen);
    clk::advance(5);
    EXPECT_EQ(clk::monotonicMs(), frozen + 5000);
    EXPECT_EQ(clk::now(), 1600000005);
}

TEST_F(ClockTest, LocalTimeFollowsTheZone) {
    clk::setTimeZone("Europe/Berlin");
    // Midnight UTC is 01:00 in Berlin in winter. Month and yearDay count from 1.
    auto epoch = clk::localTime(0);
    EXPECT_EQ(epoch.year, 1970);
    EXPECT_EQ(epoch.month, 1);
    EXPECT_EQ(epoch.day, 1);
    EXPECT_EQ(epoch.hour, 1);
    EXPECT_EQ(epoch.weekday, 4);  // Thursday
    EXPECT_EQ(epoch.yearDay, 1);
    EXPECT_FALSE(epoch.isDst);

    const std::int64_t summer = 1719835200;  // 2024-07-01 12:00:00 UTC, a Monday
    // Summer time puts Berlin two hours ahead of UTC, so 12:00 becomes 14:00. The first six months
    // of leap year 2024 have 182 days, which makes 1 July day 183.
    auto s = clk::localTime(summer);
    EXPECT_EQ(s.hour, 14);
    EXPECT_TRUE(s.isDst);
    EXPECT_EQ(s.weekday, 1);
    EXPECT_EQ(s.yearDay, 183);
    EXPECT_EQ(clk::makeLocal(2024, 7, 1, 14, 0, 0), summer);
    EXPECT_EQ(clk::formatLocal(summer, "%Y-%m-%d %H:%M:%S"), "2024-07-01 14:00:00");

    clk::setTimeZone("America/New_York");
    EXPECT_EQ(clk::localTime(summer).hour, 8);
    EXPECT_EQ(clk::formatLocal(summer, "%H:%M %a"), "08:00 Mon");
    EXPECT_EQ(clk::localTime(clk::makeLocal(2024, 12, 31, 23, 59, 59)).yearDay, 366);
}

TEST_F(ClockTest, MakeLocalCarriesOverAndRoundTrips) {
    clk::setTimeZone("UTC");
    EXPECT_EQ(clk::makeLocal(1970, 1, 1), 0);
    // Fields out of range carry over: month 13 is the next January, day 0 is the last day of the
    // month before, and 86400 seconds are one day.
    EXPECT_EQ(clk::makeLocal(2023, 13, 1), clk::makeLocal(2024, 1, 1));
    EXPECT_EQ(clk::makeLocal(2024, 3, 0), clk::makeLocal(2024, 2, 29));
    EXPECT_EQ(clk::makeLocal(2024, 1, 1, 0, 0, 86400), clk::makeLocal(2024, 1, 2));

    const std::int64_t t = 1234567890;
    auto lt = clk::localTime(t);
    EXPECT_EQ(clk::makeLocal(lt.year, lt.month, lt.day, lt.hour, lt.minute, lt.second), t);
    EXPECT_EQ(clk::formatLocal(t, ""), "");
}

TEST_F(ClockTest, EmptyZoneRestoresTheOriginal) {
    const char* before = std::getenv("TZ");
    // Copied at once, because later changes to TZ may invalidate the getenv pointer. "<unset>"
    // keeps a missing variable apart from an empty one.
    const std::string original = before ? before : "<unset>";
    clk::setTimeZone("Asia/Tokyo");
    // The second zone matters: restoring must go back to the value before the first call, not to
    // Asia/Tokyo.
    clk::setTimeZone("Europe/Berlin");
    clk::setTimeZone("");
    const char* after = std::getenv("TZ");
    EXPECT_EQ(after ? after : "<unset>", original);
}

TEST(Random, SeedGivesARepeatableSequence) {
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 20; ++i) v.push_back(static_cast<double>(rnd::integer(1, 1000)));
        for (int i = 0; i < 5; ++i) v.push_back(rnd::uniform());
        return v;
    };
    rnd::seed(42);
    auto a = draw();
    // Drawing moves the generator on, so the seed has to be set again before the sequences can
    // match.
    rnd::seed(42);
    EXPECT_EQ(draw(), a);
    rnd::seed(43);
    EXPECT_NE(draw(), a);
}

// A relaunch keeps a test's seed; the full reset seeds anew from the secure
// source, so what one test seeded does not reach the next.
TEST(Random, ARelaunchKeepsTheSeedTheFullResetDoesNot) {
    auto draw = [] {
        std::vector<long long> v;
        for (int i = 0; i < 4; ++i) v.push_back(rnd::integer(1, 1000000000));
        return v;
    };
    rnd::seed(42);
    const auto seeded = draw();
    rnd::seed(42);
    game::resetAll(platform::ResetOrder::Engine);
    EXPECT_EQ(draw(), seeded);
    rnd::seed(42);
    game::resetAll();
    EXPECT_NE(draw(), seeded);
}

TEST(Random, RangesAreInclusive) {
    // With a fixed seed each run sees the same draws, so the checks below that every value turned
    // up cannot fail by chance.
    rnd::seed(7);
    std::set<long long> seen, seenN;
    for (int i = 0; i < 2000; ++i) {
        long long v = rnd::integer(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
        long long n = rnd::integer(3);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        seenN.insert(n);
        double u = rnd::uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seenN.size(), 3u);
    EXPECT_EQ(rnd::integer(5, 5), 5);
    // An upper bound below the lower one yields the lower bound.
    EXPECT_EQ(rnd::integer(9, 3), 9);
    EXPECT_EQ(rnd::integer(1), 1);
}

}  // namespace
