// The store menu "zoostoremain": four tiles that open the animal,
// decoration, buildings and expansion lists over it. It refreshes the item
// catalogue once a day (not during the tutorial) before it shows them, and
// passes a purchase made in a list on to the zoo screen's host.
#pragma once

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops {

inline constexpr const char* kStoreMenu = ui::overlayname::kStore;

ui::OverlayPtr newStoreMenu();

// Registers the store menu and its lists under their module names.
void registerOverlays();

}  // namespace shops
