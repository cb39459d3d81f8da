// The entry: the splash picture and the start of the core on the eleventh frame.
#pragma once

#include <functional>

namespace core {

// Shows the splash at the bottom of the display and counts frames; on the
// eleventh frame it stops counting and runs `loadCore`.
void startEntry(std::function<void()> loadCore);

}  // namespace core
