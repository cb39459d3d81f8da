// The buildings store list: the zoo's buildings and the seven club items, by
// level; a building is bought as the pending purchase, a club item as a
// club option.
#pragma once

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops {

inline constexpr const char* kBuildingsStore = ui::overlayname::kBuildingsStore;

ui::OverlayPtr newBuildingsStore();

}  // namespace shops
