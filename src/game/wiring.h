// Connects the subsystems: the core asks for the loading dialog, the reminders
// and the quest table through its service table, filled here.
#pragma once

#include "platform/resets.h"

namespace game {

void installServices();
// The one reset: registers every subsystem's reset (the first time) and runs
// them with the engine's, up to the group `upTo` (tests start from here; a
// relaunch stops before the environment).
void resetAll(platform::ResetOrder upTo = platform::ResetOrder::Environment);
// The resets of one group only (a test building the catalogue again).
void resetGroup(platform::ResetOrder group);
// The core's load with every service in place (run by the entry on the eleventh frame).
void loadGame();

}  // namespace game
