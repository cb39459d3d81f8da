/*
 * Passes purchase results on to the host beneath the owner overlay. The buy calls go through the
 * overlay's handBackTo; cleanup looks up the host itself and does nothing when that is no
 * PurchaseHost.
 */
#include "ui/purchasehost.h"

namespace ui {

void PurchaseForwarder::buyZooItem(const ItemInfo2& record) {
    if (auto overlay = owner())
        overlay->handBackTo<PurchaseHost>([record](PurchaseHost& host) { host.buyZooItem(record); });
}

void PurchaseForwarder::buyZeduVideOption(const ClubOption& record) {
    if (auto overlay = owner())
        overlay->handBackTo<PurchaseHost>([record](PurchaseHost& host) { host.buyZeduVideOption(record); });
}

void PurchaseForwarder::cleanup() {
    auto overlay = owner();
    auto host = overlay ? overlay->host() : nullptr;
    if (auto* purchases = dynamic_cast<PurchaseHost*>(host.get())) purchases->cleanup();
}

}  // namespace ui
