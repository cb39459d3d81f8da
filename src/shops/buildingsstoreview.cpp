/*
 * Fills the buildings list with its rows and their statuses, and hands a chosen row over either as
 * a club option or as the pending purchase.
 */
#include "shops/buildingsstoreview.h"

#include "core/gamestate.h"
#include "shops/storelist.h"

namespace shops {

namespace {

class BuildingsStore : public StoreList {
public:
    BuildingsStore() : StoreList(kBuildingsStore, {}) {}

protected:
    std::vector<StoreRow> makeRows() override { return buildingRows(); }
    RowStatus status(const StoreRow& row, const Player& p) override { return buildingStatus(row, p); }
    void handOver(const StoreRow& row) override {
        // A club option carries its own price, taken from effectivePrice() and not straight from
        // the row.
        if (row.zeduvide == 1) {
            const Price price = effectivePrice(row);
            ui::ClubOption o;
            o.category = row.category;
            o.item = row.zooname;
            o.zooid = row.zooid;
            o.coins = price.coins;
            o.zoobucks = price.bucks;
            o.settings_option = row.option;
            handClubOption(o);
            return;
        }
        // The item handed over names only a category, so the row itself has to be kept as the
        // pending purchase first.
        setPendingPurchase(row);
        ui::ItemInfo2 r;
        r.category = core::buildingCategory;
        handItem(r);
    }
};

}  // namespace

ui::OverlayPtr newBuildingsStore() { return std::make_shared<BuildingsStore>(); }

}  // namespace shops
