// The store lists opened from the store menu's tiles: animals
// ("zoostoreview"), decorations and sidewalks ("itemstoreview"), expansions
// ("expansionstoreview") and buildings with the club items
// ("buildingsstoreview").
#pragma once

#include "ui/overlay.h"

namespace shops {

inline constexpr const char* kAnimalStore = "zoostoreview";
inline constexpr const char* kItemStore = "itemstoreview";
inline constexpr const char* kExpansionStore = "expansionstoreview";
inline constexpr const char* kBuildingsStore = "buildingsstoreview";

ui::OverlayPtr newAnimalStore();
ui::OverlayPtr newItemStore();
ui::OverlayPtr newExpansionStore();
ui::OverlayPtr newBuildingsStore();

}  // namespace shops
