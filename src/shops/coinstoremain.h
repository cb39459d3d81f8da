// The coins menu "coinstoremain": every way to get currency besides playing.
// Free coins (the offers list), the free-bucks web page, the currency packs
// and redemption codes, in a two-by-two grid whose entries depend on the
// store flavour. The two lists open over it; the pack list closes it too once
// a purchase has started (selfClose).
#pragma once

#include <optional>
#include <string>

#include "platform/json.h"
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

// What a "getredemptioncode.php" reply gives the redemption routine: the first
// code's type, count and claim status (all null for a refused code); nothing
// for a reply that is not JSON.
struct RedemptionReply {
    platform::Json type, count, claimstatus;
};
std::optional<RedemptionReply> readRedemptionReply(const std::string& reply);

// Registers the coins menu, the pack list, the offers list under their names.
void registerCoinOverlays();

}  // namespace shops
