/*
 * Draws a menu of four picture tiles, each of which opens a list overlay over it, and registers
 * the menu and those lists by name. The tiles live in one group that is thrown away while a list
 * covers the menu and rebuilt when the list goes. The catalogue reply can arrive during that time,
 * so covered_ decides whether it may draw. Lists are opened on the menu's forwarding host, which
 * carries their purchases onward.
 */
#include "shops/zoostoremain.h"

#include "content/catalogmerge.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/runtime.h"
#include "shops/buildingsstoreview.h"
#include "shops/expansionstoreview.h"
#include "shops/itemstoreview.h"
#include "shops/storelist.h"
#include "shops/zoostoreview.h"
#include "ui/frame.h"
#include "ui/purchasehost.h"

namespace shops {

namespace {

struct Tile {
    const char* image;
    const char* label;
    const char* list;
    double x, y;
};
// The label serves both as the tile's name and as the key of its translated caption.
constexpr Tile kTiles[] = {
    {"animals.png", "animals", kAnimalStore, 120, 95},
    {"decorations.png", "decorations", kItemStore, 360, 95},
    {"buildings.png", "buildings", kBuildingsStore, 120, 235},
    {"expansion.png", "expansion", kExpansionStore, 360, 235},
};

class StoreMenu : public ui::Overlay {
public:
    StoreMenu() : Overlay(kStoreMenu) {}

protected:
    void build() override {
        if (core::tutorialOn != 0) {
            showTiles();
            return;
        }
        std::weak_ptr<StoreMenu> weak = std::static_pointer_cast<StoreMenu>(shared_from_this());
        content::fetchZooItemsInfo([weak] {
            // A reply that comes while a list is on top is dropped, because uncovered() draws the
            // tiles anyway.
            if (auto self = weak.lock(); self && self->isOpen() && !self->covered_) self->showTiles();
        });
    }
    void covered() override {
        covered_ = true;
        tearDown();
    }
    void uncovered() override {
        covered_ = false;
        showTiles();
    }
    void dismantle() override { tearDown(); }
    ui::HostPtr makeHost() override { return std::make_shared<ui::PurchaseForwarder>(*this); }

private:
    // Clearing the old group first lets this run repeatedly without stacking two menus. It also
    // resets closing_, so the new close button works.
    void showTiles() {
        tearDown();
        closing_ = false;
        content_ = platform::Group::create(root().get());
        content_->name = "storemenu";
        auto* g = content_.get();
        auto bg = ui::frame::background(g);

        std::weak_ptr<StoreMenu> weak = std::static_pointer_cast<StoreMenu>(shared_from_this());
        for (const auto& t : kTiles) {
            auto tile = platform::newImage(g, t.image);
            tile->name = t.label;
            tile->xScale = tile->yScale = 0.75;
            tile->x = t.x;
            tile->y = t.y - 15;
            // Points at a string constant, so the listener may keep it after the loop has moved
            // on.
            const char* list = t.list;
            tile->addTouchListener([weak, list](platform::TouchEvent& e) {
                if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
                if (e.phase == platform::TouchPhase::Ended)
                    if (auto self = weak.lock(); self && self->isOpen()) ui::overlays::open(list, self->asHost());
                return true;
            });
            auto label = platform::newText(g, core::getTranslationText(t.label), 0, 0, platform::kSystemFontBold, 24);
            label->setTextColor(0, 0, 0);
            label->x = t.x;
            // Sets the caption 16 points below the scaled picture's lower edge: a picture 100 high
            // at y 80 gives 80 + 37.5 + 16 = 133.5.
            label->y = tile->y + tile->height() * 0.75 / 2 + 16;
        }

        ui::frame::closeButton(g, ui::frame::barEnd(), [weak] {
            auto self = weak.lock();
            if (!self || self->closing_) return;
            // Set before close(), so a second tap on the button does nothing.
            self->closing_ = true;
            self->close();
        });

        // The arrow stands near the animals tile, whose x is 120.
        if (core::tutorialOn == 1 && core::tutorialMode == 2) bouncingArrow(g, 125, 10);
    }

    // May run twice in a row, as when a covered menu is dismantled; the second call finds no
    // group.
    void tearDown() {
        if (content_) content_->removeSelf();
        content_.reset();
    }

    platform::GroupPtr content_;
    bool closing_ = false;
    bool covered_ = false;
};

}  // namespace

ui::OverlayPtr newStoreMenu() { return std::make_shared<StoreMenu>(); }

void registerOverlays() {
    ui::overlays::registerOverlay(kStoreMenu, [](const platform::Json&) { return newStoreMenu(); });
    ui::overlays::registerOverlay(kAnimalStore, [](const platform::Json&) { return newAnimalStore(); });
    ui::overlays::registerOverlay(kItemStore, [](const platform::Json&) { return newItemStore(); });
    ui::overlays::registerOverlay(kExpansionStore, [](const platform::Json&) { return newExpansionStore(); });
    ui::overlays::registerOverlay(kBuildingsStore, [](const platform::Json&) { return newBuildingsStore(); });
}

}  // namespace shops
