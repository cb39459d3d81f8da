// Pictures of what the display tree shows: one object with everything in it,
// drawn off the screen and written to a file.
#pragma once

#include <string>

#include "platform/display.h"

namespace platform {

// Draws `object` as it stands on the screen, cut to `region` (screen points,
// one pixel per point), and writes it to `path`: JPEG when the name ends in
// ".jpg" or ".jpeg", else PNG. Nothing else on the screen is in the picture,
// and the screen itself is left as it was. False when nothing was written.
bool savePicture(const ObjectPtr& object, const Bounds& region, const std::string& path);

// The folder of the photo album: $XDG_PICTURES_DIR, else ~/Pictures ("" when
// neither can be worked out).
std::string albumDir();

}  // namespace platform
