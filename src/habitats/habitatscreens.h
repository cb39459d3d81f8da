// Every screen of the habitats, registered by module name in one call: the
// nursery and its breeding, the theme chooser, the clean games, the single
// animal and item screens, and the habitat interiors.
#pragma once

namespace habitats {

void registerScreens();

}  // namespace habitats
