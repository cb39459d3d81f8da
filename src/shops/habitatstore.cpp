/*
 * Shows the animals of a habitat in the shared store list, but only once the catalogue check has
 * answered. The registered module names all lead to the same class, which differs only in the name
 * it is opened under.
 */
#include "shops/habitatstore.h"

#include <string>

#include "content/catalogmerge.h"
#include "core/translation.h"
#include "shops/storelist.h"

namespace shops {

namespace {

class HabitatStore : public StoreList {
public:
    explicit HabitatStore(const char* module)
        : StoreList(module, {.delayed = false, .handOverFrames = 0, .loadingOnBuy = false}) {}

protected:
    // Nothing is drawn until the catalogue check has answered (it answers on failure too).
    void build() override {
        std::weak_ptr<HabitatStore> weak = std::static_pointer_cast<HabitatStore>(shared_from_this());
        content::fetchZooItemsInfo([weak] {
            // The store may have been closed or destroyed before the answer comes, so it is held
            // weakly and tested before the base class draws.
            if (auto self = weak.lock(); self && self->isOpen()) self->StoreList::build();
        });
    }
    std::vector<StoreRow> makeRows() override { return habitatAnimalRows(); }
    RowStatus status(const StoreRow& row, const Player& p) override {
        return habitatAnimalStatus(row, p, core::getTranslationText("needmorecoins"));
    }
    void handOver(const StoreRow& row) override { handItem(boughtAnimalRecord(row)); }
};

}  // namespace

ui::OverlayPtr newHabitatStore(const char* module) { return std::make_shared<HabitatStore>(module); }

void registerHabitatStores() {
    // The pointer is captured by value; it refers to a constant, so it outlives the loop.
    for (const char* module : {kAquariumStore, kHabitatSceneStore, kReptileHouseStore})
        ui::overlays::registerOverlay(module, [module](const platform::Json&) { return newHabitatStore(module); });
}

}  // namespace shops
