// Connects the subsystems: the core asks for the loading dialog, the reminders
// and the quest table through its service table, filled here.
#pragma once

namespace game {

void installServices();
// Puts every subsystem's state back to its start values (tests start from here).
void resetAll();
// The core's load with every service in place (run by the entry on the eleventh frame).
void loadGame();

}  // namespace game
