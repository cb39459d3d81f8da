#include "core/entry.h"

#include <memory>

#include "platform/display.h"
#include "platform/runtime.h"

namespace core {

namespace {
constexpr int kLoadFrame = 11;
}

void startEntry(std::function<void()> loadCore) {
    // The splash stays at the bottom of the display for the whole run, behind every screen.
    auto splash = platform::newImage(nullptr, "Default2.png", 0, 0);
    splash->name = "splash";
    splash->toBack();
    auto frames = std::make_shared<int>(0);
    auto id = std::make_shared<platform::ListenerId>(0);
    *id = platform::addFrameListener([frames, id, loadCore](const platform::FrameEvent&) {
        if (++*frames < kLoadFrame) return;
        platform::removeFrameListener(*id);
        if (loadCore) loadCore();
    });
}

}  // namespace core
