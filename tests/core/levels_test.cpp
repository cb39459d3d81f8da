/*
 * Checks how a point total maps to a level and to the next milestone, first at chosen edges, then
 * by walking through each total from 1 to 120000.
 */
#include "core/levels.h"

#include <gtest/gtest.h>

namespace {

struct LevelCase {
    long long points;
    int level;
    long long milestone;
};

// Up to 95559 a milestone is the last total of its level: 12 is still level 1, 13 is level 2. From
// 95560 the level changes at the half step of 1200 (+599 is 199, +600 is 200), but the milestone
// moves at the full step.
const LevelCase kCases[] = {
    {-5, 1, 12},
    {0, 1, 12},
    {12, 1, 12},
    {13, 2, 109},
    {109, 2, 109},
    {110, 3, 258},
    {13664, 45, 13664},
    {13665, 46, 16609},
    {16609, 46, 16609},
    {16610, 55, 16939},
    {28134, 87, 28134},
    {28135, 89, 28394},
    {94680, 199, 95559},
    {95559, 199, 95559},
    {95560, 199, 95560 + 2 * 1200},
    {95560 + 599, 199, 95560 + 2 * 1200},
    {96160, 200, 95560 + 2 * 1200},
    {95560 + 1199, 200, 95560 + 2 * 1200},
    {95560 + 1200, 200, 95560 + 3 * 1200},
    {97360, 201, 95560 + 3 * 1200},
    {95560 + 1200 * 100, 299, 95560 + 102 * 1200},
};

}  // namespace

TEST(LevelsTest, LevelAndMilestoneAtTheTableEdges) {
    for (const LevelCase& c : kCases) {
        EXPECT_EQ(core::getLevel(c.points), c.level) << c.points;
        EXPECT_EQ(core::getNextPointMilestone(c.points), c.milestone) << c.points;
    }
}

TEST(LevelsTest, LevelNeverFallsAndSkipsOnlyTheMissingLevels) {
    int last = core::getLevel(0);
    for (long long p = 1; p <= 120000; ++p) {
        int level = core::getLevel(p);
        ASSERT_GE(level, last) << p;
        // The two permitted jumps are 46 to 55 and 87 to 89; elsewhere a change of level has to be
        // exactly one.
        if (level != last && !(last == 46 && level == 55) && !(last == 87 && level == 89)) {
            ASSERT_EQ(level, last + 1) << p;
        }
        if (p < 95560) {
            ASSERT_GE(core::getNextPointMilestone(p), p) << p;
        }
        last = level;
    }
}
