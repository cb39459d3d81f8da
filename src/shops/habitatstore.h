// The animal stores of the enterable habitats: the aquarium's, the one every
// other enterable habitat's screen opens, and the reptile house's. One list
// in three modules: the animals of the cage the habitat shows, in catalogue
// order, drawn once the catalogue is current. "buy" hands the animal at once
// to the host (the habitat screen's store host), which places and charges it.
#pragma once

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops {

inline constexpr const char* kAquariumStore = ui::overlayname::kAquariumStore;
inline constexpr const char* kHabitatSceneStore = ui::overlayname::kHabitatSceneStore;
inline constexpr const char* kReptileHouseStore = ui::overlayname::kReptileHouseStore;

ui::OverlayPtr newHabitatStore(const char* module);

// Registers the three stores under their module names.
void registerHabitatStores();

}  // namespace shops
