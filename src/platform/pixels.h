// The memory of pictures.
#pragma once

#include "platform/display.h"

namespace platform {

// Lets go of the decoded pixels of the picture `image` shows when its file can
// give them again (the game's own PNG files): for a large picture leaving the
// screen, such as a closed dialog's background. Drawn later, by this or any
// object showing the same picture, it is read again.
void releasePixels(const Image& image);

}  // namespace platform
