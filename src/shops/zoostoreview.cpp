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
    AnimalStore()
        : StoreList(kAnimalStore, {.delayed = false,
                                   .handOverFrames = 11,
                                   .avatarMode = 4,
                                   .getSomeHoldsRow = true,
                                   .tutorialArrow = true}) {}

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

}  // namespace

ui::OverlayPtr newAnimalStore() { return std::make_shared<AnimalStore>(); }

}  // namespace shops
