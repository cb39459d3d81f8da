// The nursery: the babies of cage 2 wander over a meadow until their release
// time. A tap on a baby opens its dialog (clean, feed, rename, send to the
// zoo: free once due, earlier for zoo bucks); the mating button opens
// breeding. It is an overlay on the zoo screen's host, and the host of the
// screens it opens (breeding, the coins menu): while one is up the nursery
// is cleared, and it reloads when that screen ends.
#pragma once

#include <string>

#include "platform/seam.h"
#include "ui/overlaynames.h"

namespace habitats::nursery {

inline constexpr const char* kModule = ui::overlayname::kNursery;
// The most babies the nursery raises at once.
inline constexpr int kBabyLimit = 4;

// Zoo bucks for sending a baby early, `left` seconds before its release:
// one a started hour, at least one.
long long earlyReleasePrice(long long left);
// The release bar's fill in percent: how much of the species' nursery time
// has passed, kept within 0..100.
double releasePercent(const std::string& species, long long left);

// The zoo tutorial's step function (the step that follows `mode`), which the
// baby dialog's close moves on like the zoo's animal dialog; installed by the game.
using TutorialStep = platform::Seam<void(int mode)>;
TutorialStep& tutorialStep();

// Registers the nursery and the breeding overlay by module name.
void registerOverlays();

}  // namespace habitats::nursery
