// One reset for the whole game: every module that keeps state registers once
// how to put it back to its start values, and resetAll runs them in order.
//
// The engine's own modules are registered here. A module above keeps its
// registration beside its state: a ResetRegistration in the .cpp that defines
// the state, so the registration is linked exactly when the state is.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// When a reset runs: the groups in this order, the resets of one group in the
// order they were registered. Modules register while the program starts, in an
// order the linker chooses: a reset that must follow another's goes in a later
// group, never relies on its place inside one.
enum class ResetOrder {
    Database,     // data.db closes before the state it mirrors is forgotten
    Core,         // the core's state record and modules
    Content,      // catalogue, sheets, built-in files
    Screens,      // quests, widgets, reminders, the zoo screen
    Engine,       // scenes, listeners and timers, network, audio, the device stand-ins
    Environment,  // what the world outside sets: settings overrides, clock, folders
};

// Registers a reset; registering a name again replaces its function and order,
// registering it with no function removes it.
void registerReset(ResetOrder order, const std::string& name, std::function<void()> reset);

// Registers a reset while the program starts; a module defines one at namespace
// scope next to the state it resets.
struct ResetRegistration {
    ResetRegistration(ResetOrder order, const char* name, void (*reset)()) { registerReset(order, name, reset); }
};

// Runs every registered reset up to and including the group `upTo`. A relaunch
// stops before the environment: the documents folder, the time and the
// settings outlive the game's memory.
void resetAll(ResetOrder upTo = ResetOrder::Environment);

// Runs the resets of one group only (a test building the catalogue again).
void resetGroup(ResetOrder group);

// The registered names in the order resetAll runs them.
std::vector<std::string> registeredResets();

}  // namespace platform
