// Levels follow from the points alone: a fixed table of thresholds up to
// 95560 points, then one level for every 1200 points.
#pragma once

namespace core {

// The level of a point total, at least 1 (negative totals are level 1).
int getLevel(long long points);
// The point total the HUD bar shows as the current level's target.
long long getNextPointMilestone(long long points);

}  // namespace core
