// The memory of pictures.
#pragma once

#include "platform/display.h"

namespace platform {

// Lets go of the decoded pixels of the picture `image` shows when its file can
// give them again (the game's own PNG files): for a large picture leaving the
// screen, such as a closed dialog's background. Drawn later, by this or any
// object showing the same picture, it is read again.
void releasePixels(const Image& image);

// The box of the part of `image`'s picture that is drawn (not transparent), in
// the image's own coordinates, as `localBounds` gives them; its whole box where
// the pixels cannot be read. Read once per file and part of it.
Bounds drawnLocalBounds(const Image& image);

}  // namespace platform
