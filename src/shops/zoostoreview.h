// The animal store list: every animal of the zoo in the store, by level; "buy"
// hands the animal with its price and a new name to the zoo screen.
#pragma once

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops {

inline constexpr const char* kAnimalStore = ui::overlayname::kAnimalStore;

ui::OverlayPtr newAnimalStore();

}  // namespace shops
