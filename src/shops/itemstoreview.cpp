/*
 * Lists decorations and sidewalks through the shared store list and passes on the one bought.
 */
#include "shops/itemstoreview.h"

#include "core/gamestate.h"
#include "shops/storelist.h"

namespace shops {

namespace {

class ItemStore : public StoreList {
public:
    ItemStore() : StoreList(kItemStore, {}) {}

protected:
    std::vector<StoreRow> makeRows() override { return itemRows(); }
    RowStatus status(const StoreRow& row, const Player& p) override { return itemStatus(row, p); }
    void handOver(const StoreRow& row) override {
        // The record below carries only the category, so the row itself is left as the pending
        // purchase before the host is told.
        setPendingPurchase(row);
        ui::ItemInfo2 r;
        r.category = row.category;
        handItem(r);
    }
};

}  // namespace

ui::OverlayPtr newItemStore() { return std::make_shared<ItemStore>(); }

}  // namespace shops
