// Connects the subsystems: the core asks for the loading dialog, the reminders
// and the quest table through its service table, and the zoo screen for the
// avatar drawing and the rating bar through its own; both are filled here.
#pragma once

#include <string>
#include <vector>

#include "platform/resets.h"

namespace game {

// Installs every seam of the core and of the zoo screen and registers the scenes.
void installServices();
// The names of the seams not installed: the core's, the zoo screen's and
// every hook a library offers to the ones above it.
std::vector<std::string> missingSeams();
// The overlay names the game opens that no module has registered.
std::vector<std::string> unregisteredOverlays();
// True when every seam is installed and every overlay name the game opens is
// registered; names each missing one on stderr.
bool servicesInstalled();
// The core's load, after the check that every seam is installed; when one is
// not, the run ends with status 1 and nothing is loaded.
void startCore();
// The one reset: runs every module's registered reset with the engine's, up to
// the group `upTo` (tests start from here; a relaunch stops before the
// environment).
void resetAll(platform::ResetOrder upTo = platform::ResetOrder::Environment);
// The resets of one group only (a test building the catalogue again).
void resetGroup(platform::ResetOrder group);
// installServices and startCore (run by the entry on the eleventh frame).
void loadGame();

}  // namespace game
