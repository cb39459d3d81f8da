// The decoration and sidewalk store list: the zoo's decorations and every
// sidewalk, by level; "buy" sets the pending purchase.
#pragma once

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops {

inline constexpr const char* kItemStore = ui::overlayname::kItemStore;

ui::OverlayPtr newItemStore();

}  // namespace shops
