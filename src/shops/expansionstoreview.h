// The expansion store list, in catalogue order: an expansion that would not
// make the zoo larger is locked; "buy" hands over the new size.
#pragma once

#include "ui/overlay.h"

namespace shops {

inline constexpr const char* kExpansionStore = "expansionstoreview";

ui::OverlayPtr newExpansionStore();

}  // namespace shops
