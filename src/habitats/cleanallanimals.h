// The clean-all game: an overlay over the zoo screen, opened from the
// clean-all stand. Fifteen dirt spots lie over the picture; strokes wipe
// them (the coin sound on every fifth). Then a dialog, and on the 7th frame
// after its OK the finishing callback cleans and pays every due animal of the
// zoo, before the game leaves and the loading dialog closes. The game has no
// close button: the way back is through the fifteen spots.
#pragma once

#include <functional>

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace habitats::cleanallanimals {

inline constexpr const char* kModule = ui::overlayname::kCleanAll;
inline constexpr const char* kDoneText =
    "Good job, now your zoo animals will be cleaned. This will take up to 30 seconds :)";

// Called with the coins and the points each due animal earns.
using Done = std::function<void(long long coins, long long points)>;

// The game on `host`; it opens there at once. Without `done` the host's own
// payout (ui::CleanAllHost) is used, when it has one.
ui::OverlayPtr newGame(const ui::HostPtr& host, Done done = {});

// Registers the game by module name (no params: the host pays).
void registerOverlay();

}  // namespace habitats::cleanallanimals
