// The coins menu "coinstoremain": every way to get currency besides playing.
// Free coins (the offers list), the free-bucks web page, the currency packs
// and redemption codes, in a two-by-two grid whose entries depend on the
// store flavour. The two lists open over it; the pack list closes it too once
// a purchase has started (selfClose).
#pragma once

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops {

inline constexpr const char* kCoinsMenu = ui::overlayname::kCoins;

ui::OverlayPtr newCoinsMenu();

// The host the coins menu offers its lists: closing the menu with them.
class CoinsMenuHost : public ui::OverlayHost {
public:
    using OverlayHost::OverlayHost;
    // Takes the menu away and brings the screen that opened it back.
    void selfClose();
};

// Registers the coins menu, the pack list, the offers list under their names.
void registerCoinOverlays();

}  // namespace shops
