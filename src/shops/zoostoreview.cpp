#include "shops/zoostoreview.h"

#include "content/cataloguelookups.h"
#include "core/gamestate.h"
#include "shops/storelist.h"

namespace shops {

namespace {

// Animals: at once, with the tutorial's arrow; the record reaches the menu on
// the 11th frame after "buy".
class AnimalStore : public StoreList {
public:
    AnimalStore() : StoreList(kAnimalStore, {false, 11, 4, true, true}) {}

protected:
    std::vector<StoreRow> makeRows() override { return animalRows(); }
    RowStatus status(const StoreRow& row, const Player& p) override { return animalStatus(row, p); }
    void handOver(const StoreRow& row) override {
        const Price price = effectivePrice(row);
        ui::ItemInfo2 r;
        r.category = core::animalCategory;
        r.newitem = true;
        r.zooid = row.zooid;
        r.zooname = row.zooname;
        r.zooimage = row.zooimage;
        r.cost = price.coins;
        r.zoobucks = price.bucks;
        r.gender = row.gender;
        r.nickname = row.gender == 0 ? content::getFemaleName() : content::getMaleName();
        r.status = 1;
        handItem(r);
    }
};

// The item travels in the core's pending purchase; the record names its category.
void setPending(const StoreRow& row) {
    const Price price = effectivePrice(row);
    core::setBuyItemInfo(row.zooid, row.zooname, row.zooimage, price.coins, 0, "", row.category, 1, price.bucks);
}

class ItemStore : public StoreList {
public:
    ItemStore() : StoreList(kItemStore, {}) {}

protected:
    std::vector<StoreRow> makeRows() override { return itemRows(); }
    RowStatus status(const StoreRow& row, const Player& p) override { return itemStatus(row, p); }
    void handOver(const StoreRow& row) override {
        setPending(row);
        ui::ItemInfo2 r;
        r.category = row.category;
        handItem(r);
    }
};

class ExpansionStore : public StoreList {
public:
    ExpansionStore() : StoreList(kExpansionStore, {}) {}

protected:
    std::vector<StoreRow> makeRows() override { return expansionRows(); }
    RowStatus status(const StoreRow& row, const Player& p) override { return expansionStatus(row, p); }
    void handOver(const StoreRow& row) override {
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

class BuildingsStore : public StoreList {
public:
    BuildingsStore() : StoreList(kBuildingsStore, {}) {}

protected:
    std::vector<StoreRow> makeRows() override { return buildingRows(); }
    RowStatus status(const StoreRow& row, const Player& p) override { return buildingStatus(row, p); }
    void handOver(const StoreRow& row) override {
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
        setPending(row);
        ui::ItemInfo2 r;
        r.category = core::buildingCategory;
        handItem(r);
    }
};

}  // namespace

ui::OverlayPtr newAnimalStore() { return std::make_shared<AnimalStore>(); }
ui::OverlayPtr newItemStore() { return std::make_shared<ItemStore>(); }
ui::OverlayPtr newExpansionStore() { return std::make_shared<ExpansionStore>(); }
ui::OverlayPtr newBuildingsStore() { return std::make_shared<BuildingsStore>(); }

}  // namespace shops
