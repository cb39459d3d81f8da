// What a visitor does in another player's zoo besides looking: the tip jar
// (one tip a visit, at most 40 a day), the wage sign with its task dialog
// (pick up trash and clean an animal, then 100 coins; at most 40 wages a day)
// and the rating average shown on the rating bar.
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"

namespace zoo {

// A touch on the jar or the sign is a tap when it ends less than 15 points
// from where it began on both axes.
inline constexpr double kVisitTapLimit = 15;
inline constexpr long long kWageCoins = 100;

// The reply to the visit's sendtip.php. Only a reply whose `result` is true
// gives the tip: today's tip count goes up, the quest event "send*tip" is
// reported, the tipper earns 1 point and the jar flies off for good. Any
// other reply leaves the jar and today's count as they were, and the jar can
// be tapped again.
void sendTipCallback(const std::string& reply);


// A visited zoo's tip jar and wage sign, the wage task dialog (built once per
// visit, hidden), the wage payout after each finished task, and the shown
// rating average (adds `rate` over `count` ratings, then shows it).
bool tipZooTouch(platform::TouchEvent& event);
bool wageZooTouch(platform::TouchEvent& event);
void initWageDialog();
bool closeWageDialog(platform::TouchEvent& event);
void payWage();
void addZooRate(long long rate, long long count);

}  // namespace zoo
