// Connects the subsystems: the core asks for the loading dialog, the reminders
// and the quest table through its service table, filled here.
#pragma once

namespace game {

void installServices();
// The core's load with every service in place (run by the entry on the eleventh frame).
void loadGame();

}  // namespace game
