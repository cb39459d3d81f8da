#include "game/shutdown.h"

#include "game/wiring.h"
#include "platform/audio.h"
#include "platform/net.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace game {

void shutdownGame() {
    // The scenes clean up first, while every module they use is still there.
    platform::scenes::reset();
    // No transfer completes into a module that is being reset.
    platform::net::reset();
    // Every module lets go of its display objects and state; data.db is closed.
    resetAll();
    // The display tree, the listeners, timers and transitions, then the sounds.
    platform::resetRuntime();
    platform::audio::reset();
}

}  // namespace game
