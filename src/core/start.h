// Start-up: the core's load sequence, run once by the entry on the eleventh
// frame, and startZoo, which brings data.db up to date, loads the player's
// state and opens the zoo screen (run again after a restore).
#pragma once

#include "platform/display.h"

namespace core {

// The whole load sequence, ending with startZoo and the store set-up.
void loadCore();

// First-run rows, migrations, the player's state, energy catch-up, quests,
// settings, club, catalogue, today's counters, awards; then the zoo screen and
// the music.
void startZoo();

// The energy earned while the game was closed: one point per 600 seconds.
void energyCatchUp();

// The core's root display group (made during the load).
platform::GroupPtr rootGroup();

// Registers the scenes of the core: "loadzoofromzoo", "loading", and a plain
// "zoocage" when no zoo screen has been registered.
void registerCoreScenes();

// Forgets the root group (tests).
void resetStart();

}  // namespace core
