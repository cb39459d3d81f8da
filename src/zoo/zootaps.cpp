/*
 * Turns short taps on the map into dialogs and menus, and runs the menu that removes a sidewalk
 * piece. Both touch handlers return false for anything but a finished tap, which leaves panning to
 * the map, and true once they have acted on an item or a piece. An item tap first records the item
 * in core and in care, then opens what itemTapFor picks. A sidewalk tap stores its piece in the
 * menu, where it stays until close() or another tap replaces it.
 */
#include "zoo/zootaps.h"

#include "content/itemsinfo.h"
#include "content/cataloguelookups.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "ui/frame.h"
#include "zoo/animaldialog.h"
#include "zoo/itemmenus.h"
#include "zoo/maptabs.h"
#include "zoo/zoocare.h"
#include "zoo/zoopinch.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zoowalkers.h"

namespace zoo {

namespace {

// The sidewalk menu: a panel in the middle of the screen.
constexpr double kMenuX = 240, kMenuY = 160;
constexpr double kMenuScale = 0.65;
constexpr double kCloseInset = 20;
constexpr double kRemoveScale = 0.85;
constexpr double kRemoveY = -10;
constexpr double kRemoveLabelGap = 14;

// The sidewalk piece whose drawing took the touch.
std::shared_ptr<SidewalkPiece> pieceOf(const ZooScreen& s, const platform::ObjectPtr& target) {
    // The table is asked row first. A tile whose slot is now empty or holds another piece gives
    // nullptr, so a leftover drawing opens no menu.
    auto tile = isoTileOf(target);
    if (!tile || !SidewalkTiles::inRange(tile->yGrid, tile->xGrid)) return nullptr;
    auto piece = s.sidewalkTiles.at(tile->yGrid, tile->xGrid);
    return piece && piece->tile == tile ? piece : nullptr;
}

}  // namespace

// Runs once, on the first tap; close() only hides the group, so later taps reuse it with its
// listeners.
void SidewalkMenu::build() {
    root_ = platform::Group::create(s_.rootGroup.get());
    root_->name = "sidewalkMenu";
    root_->x = kMenuX;
    root_->y = kMenuY;

    auto background = platform::newImage(root_.get(), "dialog.png");
    background->x = 0;
    background->y = 0;
    background->xScale = background->yScale = kMenuScale;
    background->addTouchListener(swallowTouch);

    // The bounds are taken as unscaled, hence the factor: an xMax of 200 puts the button at 200 *
    // 0.65 - 20 = 110, and a yMin of -150 at -77.5.
    auto bounds = background->localBounds();
    auto close = ui::frame::closeImage(
        root_.get(), ui::frame::at("sidewalkClose", bounds.xMax * kMenuScale - kCloseInset, bounds.yMin * kMenuScale + kCloseInset));
    close->addTouchListener(onRelease(&SidewalkMenu::close));

    auto removeGroup = platform::Group::create(root_.get());
    auto remove = platform::newImage(removeGroup.get(), "remove.png");
    remove->name = "sidewalkRemove";
    remove->x = 0;
    remove->y = kRemoveY;
    remove->xScale = remove->yScale = kRemoveScale;
    remove->addTouchListener(onRelease(&SidewalkMenu::removePiece));

    auto title = platform::newText(removeGroup.get(), core::getTranslationText("dialogremove"), 0, 0,
                                   platform::kSystemFontBold, 16);
    title->setTextColor(0, 0, 0);
    title->x = 0;
    // Half the scaled picture plus the gap: a height of 60 gives -10 + 25.5 + 14 = 29.5.
    title->y = kRemoveY + remove->height() * kRemoveScale / 2 + kRemoveLabelGap;
}

// A button of the menu acts when a touch ends on it; the panel takes every phase.
platform::TouchListener SidewalkMenu::onRelease(void (SidewalkMenu::*action)()) {
    return [this, action](platform::TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
        if (event.phase == platform::TouchPhase::Ended && !s_.tornDown) (this->*action)();
        return true;
    };
}

std::optional<ItemTap> itemTapFor(const std::string& zooname) {
    const std::string type = content::getItemType(zooname);
    if (type == content::animalCategory) return ItemTap::AnimalDialog;
    if (type == content::habitatCategory || type == content::multihabitatCategory) {
        // The empty result blocks only the menu: zooItemTouch still records the habitat and takes
        // the touch.
        if (core::tutorialOn != 0) return std::nullopt;
        return ItemTap::HabitatMenu;
    }
    if (type == content::buildingCategory) return ItemTap::BuildingMenu;
    return ItemTap::DecorationMenu;
}

platform::TouchListener itemTouchListener(ZooScreen& s) {
    return [&s](platform::TouchEvent& event) { return zooItemTouch(s, event); };
}

bool zooItemTouch(ZooScreen& screen, platform::TouchEvent& event) {
    // Every phase but a tap's end goes on to the map's pan and zoom.
    if (!tapEnded(event, kItemTapLimit) || core::moveOn) return false;
    auto* s = screen.tornDown ? nullptr : &screen;
    auto item = s ? s->itemOf(event.target.get()) : nullptr;
    if (!item) return false;

    core::setZooItemName(item->zooname);
    // An item without a row id is recorded as 0. care, animalDialog and menus are used unchecked
    // below, so they must exist before items take taps.
    core::setZooItemID(item->dbid.value_or(0));
    s->care->animal = item;
    core::setAnimalInfo(core::GetZooItemByDBID(core::currentZooID));

    if (auto tap = itemTapFor(item->zooname)) {
        switch (*tap) {
            case ItemTap::AnimalDialog:
                // The zoo-show tab gives way to the dialog.
                if (item->collectTab) {
                    // The picture, its pointer and its flag are cleared together, so the item no
                    // longer counts as showing a tab.
                    item->collectTab->removeSelf();
                    item->collectTab.reset();
                    item->collectVisible = 0;
                }
                core::playSound(content::getAnimalSound(item->zooname));
                s->animalDialog->show(item);
                break;
            case ItemTap::HabitatMenu:
                s->menus->showHabitat(item);
                break;
            case ItemTap::BuildingMenu:
                s->menus->showBuilding(item);
                break;
            case ItemTap::DecorationMenu:
                s->menus->showItem(item);
                break;
        }
    }
    // The pan handler forgets the lifted finger.
    if (s->pinch.zoomOn) pinchZoom(*s, event);
    return true;
}

platform::TouchListener SidewalkMenu::tileListener() {
    return [this](platform::TouchEvent& event) { return tileTouch(event); };
}

bool SidewalkMenu::tileTouch(platform::TouchEvent& event) {
    if (!tapEnded(event, kSidewalkTapLimit) || core::moveOn || s_.tornDown) return false;
    auto piece = pieceOf(s_, event.target);
    if (!piece) return false;

    // Hidden until close() brings it back for the viewer; openPart and closePart pair up in the
    // same way.
    s_.options.hideBackButton();
    if (!root_) build();
    piece_ = piece;
    root_->isVisible = true;
    root_->toFront();
    if (s_.screenGroup) s_.screenGroup->openPart(root_);

    // The map could follow the earlier phases because they returned false here, but returning true
    // keeps this last one from it, so it is handed over directly.
    if (s_.pinch.zoomOn) pinchZoom(s_, event);
    return true;
}

void SidewalkMenu::close() {
    if (root_) root_->isVisible = false;
    piece_.reset();
    s_.options.backButtonForViewer();
    if (s_.screenGroup) s_.screenGroup->closePart(root_);
}

void SidewalkMenu::removePiece() {
    // The copy keeps the piece alive and known after close() resets piece_.
    auto piece = piece_;
    if (piece) {
        if (piece->dbid > 0) core::updateZooItemStatus(piece->dbid, -1);
        // The slot is emptied only if it still holds this piece, so a newer one in its place
        // survives. This comes before reallocate(), so that the walkers are seated by the updated
        // table.
        if (SidewalkTiles::inRange(piece->gridY, piece->gridX) &&
            s_.sidewalkTiles.at(piece->gridY, piece->gridX) == piece)
            s_.sidewalkTiles.at(piece->gridY, piece->gridX).reset();
        if (piece->tile) {
            piece->tile->removeAllTouchListeners();
            piece->tile->removeSelf();
        }
    }
    close();
    // The walkable tiles changed.
    if (piece) s_.walkers.reallocate();
}

}  // namespace zoo
