// The daily bonus grid "bonusmain": fifteen ticked tiles, one a bonus day,
// each opening the maker's blog page in the web-page popup. It pays nothing
// and keeps nothing: the daily bonus itself comes with the zoo screen's daily
// reminder. The zoo screen's button for it is never shown.
#pragma once

#include <string>

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops::bonusmain {

inline constexpr const char* kDailyBonus = ui::overlayname::kDailyBonus;
inline constexpr int kTiles = 15;
inline constexpr int kColumns = 5;

// The blog page's address (a setting; by default the blog of the maker's site).
std::string blogPage();

ui::OverlayPtr newBonusGrid();
void registerOverlay();

}  // namespace shops::bonusmain
