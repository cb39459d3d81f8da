/*
 * Registers the shop screens by calling each module's own registration in turn; a new module needs
 * a call here to be included.
 */
#include "shops/shopscreens.h"

#include "shops/awards.h"
#include "shops/bonusmain.h"
#include "shops/coinstoremain.h"
#include "shops/zeduvide.h"
#include "shops/zooinventory.h"
#include "shops/zoostoremain.h"

namespace shops {

void registerScreens() {
    registerOverlays();
    registerCoinOverlays();
    zooinventory::registerOverlay();
    zeduvide::registerOverlay();
    awards::registerOverlay();
    bonusmain::registerOverlay();
}

}  // namespace shops
