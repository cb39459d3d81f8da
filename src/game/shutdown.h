// The end of a run: everything the game built is taken down while the engine
// still runs, so nothing is left for the exit handlers to destroy.
#pragma once

namespace game {

// Tears down the scenes, overlays and display tree, ends the transfers and the
// sounds, and closes data.db (its write-ahead log checkpointed). Every way out
// of the frame loop (the frame limit, the window's close button, a quit event)
// ends here before the application itself shuts down.
void shutdownGame();

}  // namespace game
