// The item screen: one item that is not an animal (currentZooName,
// currentZooID, animalInfo), reached from the nursery, with Move and Send to
// Inventory. Move sends the item to the zoo screen in move mode, where it is
// taken up as the moving item; Send to Inventory puts it into storage. In the
// tutorial a hint explains the screen, at most once in a run of the game.
#pragma once

namespace habitats::itemview {

inline constexpr const char* kScene = "itemview";

void registerScene();
// The run's hint mark cleared (a new run).
void resetHintShown();

}  // namespace habitats::itemview
