/*
 * Feeds the expansion rows and their status into the shared store list and turns the bought row
 * into the record handed to the host.
 */
#include "shops/expansionstoreview.h"

#include "core/gamestate.h"
#include "shops/storelist.h"

namespace shops {

namespace {

class ExpansionStore : public StoreList {
public:
    ExpansionStore() : StoreList(kExpansionStore, {}) {}

protected:
    std::vector<StoreRow> makeRows() override { return expansionRows(); }
    RowStatus status(const StoreRow& row, const Player& p) override { return expansionStatus(row, p); }
    void handOver(const StoreRow& row) override {
        // The price is worked out at hand-over through effectivePrice, so coins and bucks in the
        // record come from one answer.
        const Price price = effectivePrice(row);
        ui::ItemInfo2 r;
        r.category = core::expansionCategory;
        r.dimx = row.dimx;
        r.dimy = row.dimy;
        r.cost = price.coins;
        r.zoobucks = price.bucks;
        handItem(r);
    }
};

}  // namespace

ui::OverlayPtr newExpansionStore() { return std::make_shared<ExpansionStore>(); }

}  // namespace shops
