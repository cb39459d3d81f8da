#include "game/shutdown.h"

#include "game/wiring.h"
#include "platform/net.h"
#include "platform/scene.h"

namespace game {

void shutdownGame() {
    // The scenes clean up first, while every module they use is still there.
    platform::scenes::reset();
    // No transfer completes into a module that is being reset.
    platform::net::reset();
    // Every module lets go of its display objects and state and data.db is
    // closed; then the engine's display tree, listeners, timers, transitions
    // and sounds go. The environment (folders, clock, settings) stays as it is.
    game::resetAll(platform::ResetOrder::Engine);
}

}  // namespace game
