#include "shops/zoostoreview.h"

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
    void handOver(const StoreRow& row) override { handItem(boughtAnimalRecord(row)); }
};

}  // namespace

ui::OverlayPtr newAnimalStore() { return std::make_shared<AnimalStore>(); }

}  // namespace shops
