// The expansion store list, in catalogue order: an expansion that would not
// make the zoo larger is locked; "buy" hands over the new size.
#pragma once

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops {

inline constexpr const char* kExpansionStore = ui::overlayname::kExpansionStore;

ui::OverlayPtr newExpansionStore();

}  // namespace shops
