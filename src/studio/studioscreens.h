// The studio's screens, registered by module name in one call: the drawing
// studio and its list of saved drawings.
#pragma once

namespace studio {

void registerScreens();

}  // namespace studio
