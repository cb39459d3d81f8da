// The habitat screens that open over the zoo or replace it: the theme
// chooser, the clean games and the single animal and item screens.
#pragma once

namespace habitats {

// Registers the chooser and the clean-all game by module name and the clean,
// animal and item scenes by scene name.
void registerCareScreens();

}  // namespace habitats
