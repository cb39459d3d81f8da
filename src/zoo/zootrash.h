// Picking up trash on the map: the piece flies off, a coin flies to the HUD
// bar, the zoo counts as cleaned; on the owner's zoo a quest event and the
// trash award, on a visited zoo the first of the visitor's two wage tasks.
#pragma once

#include "platform/display.h"
#include "platform/runtime.h"

namespace zoo {

// Touch listener of a trash piece: a tap (less than 20 points) picks it up.
bool pickUpTrash(platform::TouchEvent& event);
// End of a picked piece's flight: its tween forgotten, the piece hidden.
void hideAfterTransition(const platform::ObjectPtr& object, platform::ListenerId ref);

}  // namespace zoo
