#include "zoo/zootaps.h"

#include "content/itemsinfo.h"
#include "content/cataloguelookups.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/zooitems.h"
#include "ui/frame.h"
#include "zoo/animaldialog.h"
#include "zoo/itemmenus.h"
#include "zoo/maptabs.h"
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

// A button of the menu acts on the live screen when a touch ends on it; the
// panel takes every phase.
platform::TouchListener onRelease(void (*action)(ZooScreen&)) {
    return [action](platform::TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
        if (event.phase == platform::TouchPhase::Ended)
            if (auto* s = liveZooScreen()) action(*s);
        return true;
    };
}

void buildSidewalkMenu(ZooScreen& s) {
    auto& m = *s.sidewalk;
    m.sidewalkMenu = platform::Group::create(s.rootGroup.get());
    m.sidewalkMenu->name = "sidewalkMenu";
    m.sidewalkMenu->x = kMenuX;
    m.sidewalkMenu->y = kMenuY;

    auto background = platform::newImage(m.sidewalkMenu.get(), "dialog.png");
    background->x = 0;
    background->y = 0;
    background->xScale = background->yScale = kMenuScale;
    background->addTouchListener(swallowTouch);
    m.sidewalkBackground = background;

    auto bounds = background->localBounds();
    auto close = ui::frame::closeImage(m.sidewalkMenu.get(),
                                       ui::frame::at("sidewalkClose", bounds.xMax * kMenuScale - kCloseInset,
                                                     bounds.yMin * kMenuScale + kCloseInset));
    close->addTouchListener(onRelease(closeSidewalkMenu));
    m.sidewalkCloseButton = close;

    m.sidewalkRemoveGroup = platform::Group::create(m.sidewalkMenu.get());
    auto remove = platform::newImage(m.sidewalkRemoveGroup.get(), "remove.png");
    remove->name = "sidewalkRemove";
    remove->x = 0;
    remove->y = kRemoveY;
    remove->xScale = remove->yScale = kRemoveScale;
    remove->addTouchListener(onRelease(removeSidewalkPiece));
    m.sidewalkRemoveButton = remove;

    auto title = platform::newText(m.sidewalkRemoveGroup.get(), "Remove", 0, 0, platform::kSystemFontBold, 16);
    title->setTextColor(0, 0, 0);
    title->x = 0;
    title->y = kRemoveY + remove->height() * kRemoveScale / 2 + kRemoveLabelGap;
    m.sidewalkRemoveTitle = title;
}

// The sidewalk piece whose drawing took the touch.
std::shared_ptr<SidewalkPiece> pieceOf(const ZooScreen& s, const platform::ObjectPtr& target) {
    auto tile = isoTileOf(target);
    if (!tile || !SidewalkTiles::inRange(tile->yGrid, tile->xGrid)) return nullptr;
    auto piece = s.sidewalkTiles.at(tile->yGrid, tile->xGrid);
    return piece && piece->tile == tile ? piece : nullptr;
}

}  // namespace

std::optional<ItemTap> itemTapFor(const std::string& zooname) {
    const std::string type = content::getItemType(zooname);
    if (type == content::animalCategory) return ItemTap::AnimalDialog;
    if (type == content::habitatCategory || type == content::multihabitatCategory) {
        if (core::tutorialOn != 0) return std::nullopt;
        return ItemTap::HabitatMenu;
    }
    if (type == content::buildingCategory) return ItemTap::BuildingMenu;
    return ItemTap::DecorationMenu;
}

bool zooItemTouch(platform::TouchEvent& event) {
    // Every phase but a tap's end goes on to the map's pan and zoom.
    if (!tapEnded(event, kItemTapLimit) || core::moveOn) return false;
    auto* s = liveZooScreen();
    auto item = s ? s->itemOf(event.target.get()) : nullptr;
    if (!item) return false;

    core::setZooItemName(item->zooname);
    core::setZooItemID(item->dbid.value_or(0));
    s->careAnimal = item;
    core::setAnimalInfo(core::GetZooItemByDBID(core::currentZooID));

    if (auto tap = itemTapFor(item->zooname)) {
        switch (*tap) {
            case ItemTap::AnimalDialog:
                // The zoo-show tab gives way to the dialog.
                if (item->collectTab) {
                    item->collectTab->removeSelf();
                    item->collectTab.reset();
                    item->collectVisible = 0;
                }
                core::playSound(content::getAnimalSound(item->zooname));
                s->animalDialog->show(item);
                break;
            case ItemTap::HabitatMenu:
                showHabitatDialog(*s, item);
                break;
            case ItemTap::BuildingMenu:
                showBuildingDialog(*s, item);
                break;
            case ItemTap::DecorationMenu:
                showItemDialog(*s, item);
                break;
        }
    }
    // The pan handler forgets the lifted finger.
    if (s->localVars.pinchZoomOn) pinchZoom(event);
    return true;
}

bool sidewalkTouch(platform::TouchEvent& event) {
    if (!tapEnded(event, kSidewalkTapLimit) || core::moveOn) return false;
    auto* s = liveZooScreen();
    auto piece = s ? pieceOf(*s, event.target) : nullptr;
    if (!piece) return false;

    if (s->backButton) s->backButton->isVisible = false;
    auto& m = *s->sidewalk;
    if (!m.sidewalkMenu) buildSidewalkMenu(*s);
    m.item = piece;
    m.sidewalkMenu->isVisible = true;
    m.sidewalkMenu->toFront();
    if (s->screenGroup) s->screenGroup->openPart(m.sidewalkMenu);

    if (s->localVars.pinchZoomOn) pinchZoom(event);
    return true;
}

void closeSidewalkMenu(ZooScreen& s) {
    auto& m = *s.sidewalk;
    if (m.sidewalkMenu) m.sidewalkMenu->isVisible = false;
    m.item.reset();
    backButtonForViewer(s);
    if (s.screenGroup) s.screenGroup->closePart(m.sidewalkMenu);
}

void removeSidewalkPiece(ZooScreen& s) {
    auto piece = s.sidewalk->item;
    if (piece) {
        if (piece->dbid > 0) core::updateZooItemStatus(piece->dbid, -1);
        if (SidewalkTiles::inRange(piece->gridY, piece->gridX) &&
            s.sidewalkTiles.at(piece->gridY, piece->gridX) == piece)
            s.sidewalkTiles.at(piece->gridY, piece->gridX).reset();
        if (piece->tile) {
            piece->tile->removeAllTouchListeners();
            piece->tile->removeSelf();
        }
    }
    closeSidewalkMenu(s);
    // The walkable tiles changed.
    if (piece && s.localVars.reallocatePeopleWalkingAround) s.localVars.reallocatePeopleWalkingAround();
}

}  // namespace zoo
