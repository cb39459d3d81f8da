/*
 * Turns touches on the map's grid tiles into one of two edits: carrying a placed item to new
 * tiles, or laying bought sidewalk. gridTouch picks the edit from the core state, move mode first.
 * A move begins by releasing the item's tiles and detaching item touches; moveModeTouch then
 * shifts item, highlight and carried animals together, and drop marks the new tiles, stores the
 * place and undoes the entry steps. Painting gathers tiles while the main loop is off, and
 * finishSidewalkPainting stores them before the loop returns. Both edits share the one
 * moveHighlight, which must be removed between them.
 */
#include "zoo/zoomove.h"

#include <cmath>
#include <string>

#include "content/cataloguelookups.h"
#include "core/gamestate.h"
#include "core/zooitems.h"
#include "platform/app.h"
#include "platform/db.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "zoo/maptabs.h"
#include "zoo/questrewards.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zooroutines.h"
#include "zoo/zoocare.h"
#include "zoo/zootaps.h"
#include "zoo/zootrash.h"
#include "zoo/zootutorial.h"
#include "zoo/zoowalkers.h"

namespace zoo {

namespace {

using platform::TouchPhase;

// Handed to isTap when a finger that did not begin on the carried item is lifted; a touch beyond
// it counts as a pan and leaves the item alone.
constexpr double kMoveTapLimit = 20;
// highlightFits reads red and green back from a drawn tile to tell the two states apart, so these
// two colours must keep differing there.
const TileColour kCyan{0, 255, 255, 200};
const TileColour kRed{255, 0, 0, 200};

void setShown(const platform::ObjectPtr& o, bool shown) {
    if (o) o->isVisible = shown;
}

bool isHabitat(const std::string& zooname) {
    auto type = content::getItemType(zooname);
    return type == content::habitatCategory || type == content::multihabitatCategory;
}

// Covers the collect tab of buildings and habitats only. An animal's tabs carry other listeners
// and are handled by the care tab branches of detachItemTouches and attachItemTouches.
bool showsCollectTab(const ZooItem& item) {
    auto type = content::getItemType(item.zooname);
    return item.collectVisible && item.collectTab &&
           (type == content::buildingCategory || type == content::habitatCategory ||
            type == content::multihabitatCategory);
}

// The animals living in the habitat object `habitat`.
template <class Fn>
void eachAnimalOf(ZooScreen& s, const ZooItem& habitat, Fn fn) {
    // Ids are optional and two empty ones compare equal, so a habitat without an id would
    // otherwise match the animals of any other habitat without one.
    if (!habitat.dbid) return;
    for (auto& a : s.zooAnimals) {
        // An animal's habitat is a position in zooAnimals, not a database id, so its range is
        // checked before the lookup and the match is then made by dbid.
        if (!a || !a->habitat || *a->habitat < 0 || *a->habitat >= static_cast<int>(s.zooAnimals.size())) continue;
        const auto& h = s.zooAnimals[static_cast<std::size_t>(*a->habitat)];
        if (h && h->dbid == habitat.dbid) fn(a);
    }
}

// The back, options and quest controls while the map is being edited, and after.
void showMapControls(ZooScreen& s, bool shown) {
    // The back button belongs to a visit, so in the owner's own zoo it stays hidden even when the
    // other controls return.
    setShown(s.options.backButton(), shown && !core::isZooOwner());
    setShown(s.options.optionsButton(), shown);
    setShown(s.questColumn.group(), shown);
    // Without its button (and, in move mode, its close) an open options menu
    // would be left with no way to close it.
    if (!shown) setShown(s.options.menu(), false);
}

// Items (and, for painting, care tabs and trash) stop taking touches, or take them again.
void detachItemTouches(ZooScreen& s, bool withCareTabsAndTrash) {
    for (auto& item : s.zooAnimals) {
        if (!item || !item->object) continue;
        // Painting passes over hidden items here and in attachItemTouches alike; move mode handles
        // them whether visible or not.
        if (withCareTabsAndTrash && !item->object->isVisible) continue;
        item->object->removeTouchListener();
        if (withCareTabsAndTrash && item->isAnimal) {
            for (auto* tab : {&item->cleanTab, &item->feedTab, &item->collectTab})
                if (*tab) (*tab)->removeAllTouchListeners();
        } else if (showsCollectTab(*item)) {
            item->collectTab->removeAllTouchListeners();
        }
    }
    if (withCareTabsAndTrash)
        for (auto& piece : s.trash.pieces())
            if (piece) piece->removeAllTouchListeners();
}

void attachItemTouches(ZooScreen& s, bool withCareTabsAndTrash) {
    for (auto& item : s.zooAnimals) {
        if (!item || !item->object) continue;
        if (withCareTabsAndTrash && !item->object->isVisible) continue;
        // Removing before adding keeps a repeated attach from stacking listeners: takeUpMovingItem
        // may call this with nothing detached beforehand.
        item->object->removeTouchListener();
        item->object->addTouchListener(itemTouchListener(s));
        if (withCareTabsAndTrash && item->isAnimal) {
            auto reattach = [](const std::shared_ptr<platform::Image>& tab, int visible,
                               const platform::TouchListener& fn) {
                // A tab whose visible mark is 0 is left without a listener, even if its picture
                // still exists.
                if (!tab || !visible) return;
                tab->removeAllTouchListeners();
                tab->addTouchListener(fn);
            };
            reattach(item->cleanTab, item->cleanVisible, careTabHandlers.clean);
            reattach(item->feedTab, item->feedVisible, careTabHandlers.feed);
            reattach(item->collectTab, item->collectVisible, careTabHandlers.zooshow);
        } else if (showsCollectTab(*item)) {
            item->collectTab->removeAllTouchListeners();
            item->collectTab->addTouchListener(collectTabListener(s));
        }
    }
    if (withCareTabsAndTrash)
        for (auto& piece : s.trash.pieces())
            if (piece) {
                piece->removeAllTouchListeners();
                piece->addTouchListener([&s](platform::TouchEvent& e) { return s.trash.pickUp(e); });
            }
}

// The pointer is cleared as well as the group, since moveModeTouch and paintTouch build a
// highlight of their own size only when it is empty.
void removeHighlight(ZooScreen& s) {
    if (s.move->moveHighlight) s.move->moveHighlight->removeSelf();
    s.move->moveHighlight.reset();
}

// zooMaxX and zooMaxY are the last usable tiles, not counts. With zooMaxX 20 and W 3, origin 18
// covers 18 to 20 and is inside; origin 19 would reach 21 and is outside.
bool outsideZoo(int ox, int oy, int W, int H) {
    return ox < 0 || oy < 0 || ox + W - 1 > core::zooMaxX || oy + H - 1 > core::zooMaxY;
}

// ---- Move mode -------------------------------------------------------------------

struct MoveGeometry {
    // Placement calls take this size together with the rotation, while hit tests and overlap
    // checks take the W and H of fp. Mixing them up would apply the rotation twice or not at all.
    int w = 1, h = 1;  // catalogue size
    Footprint fp;      // on the map
    double rotation = 1;
};

MoveGeometry geometryOf(const ZooItem& item) {
    auto [w, h] = content::getItemTileDimensions(item.zooname);
    MoveGeometry g;
    g.w = w;
    g.h = h;
    // Mirroring is kept in the sign of the item's x scale, so the rotation is derived from it here
    // and not stored separately.
    g.rotation = item.xScale() < 0 ? -1 : 1;
    g.fp = footprintOf(w, h, g.rotation);
    return g;
}

// Item, highlight, carried animals and the tutorial's arrow go to origin (ox, oy).
void moveItemTo(ZooScreen& s, ZooItem& item, const MoveGeometry& g, int ox, int oy) {
    // Changes only the screen and the item's grid fields. The stored row stays as it was until
    // drop, so this may also be called for a place that does not fit.
    placeOnFootprint(*item.object, ox, oy, g.w, g.h, g.rotation);
    const platform::Point p{item.object->x, item.object->y};
    if (auto& hl = s.move->moveHighlight) {
        auto hp = getHighlightPosition(ox, oy, g.w, g.h, g.rotation);
        hl->x = hp.x;
        hl->y = hp.y;
    }
    item.gridX = ox;
    item.gridY = oy;
    for (auto& a : s.move->movingAnimals)
        if (a && a->object) {
            // difX and difY are measured when a touch begins on the map, so a habitat's animals
            // keep their arrangement around it wherever it goes.
            a->object->x = p.x + a->difX;
            a->object->y = p.y + a->difY;
        }
    auto& arrow = s.tutorial.arrow();
    if (core::tutorialOn == 1 && core::tutorialMode == 3 && arrow.image && s.worldGroup) {
        // An arrow inside the world group shares the item's coordinates. One outside it needs the
        // group's own offset added, because the map may have been panned.
        if (arrow.image->parent() == s.worldGroup.get()) {
            // The arrow over the map's item stays over it, bouncing as before.
            const double top = p.y + item.object->localBounds().yMin * std::abs(item.object->yScale);
            // The running bounce still aims at the old place, so it is cancelled and begun anew.
            // With the item's top at 350, the new bounce runs between 230 and 325.
            if (arrow.ref) platform::cancelTransition(arrow.ref);
            arrow.ends = {top - 120, top - 25};
            arrow.alongX = false;
            arrow.image->x = p.x;
            arrow.image->y = top - 120;
            bobArrow(arrow);
        } else {
            arrow.image->x = 360 + s.worldGroup->x + p.x - item.object->contentWidth() / 2;
            arrow.image->y = 160 + s.worldGroup->y + p.y + 25;
        }
    }
}

void drop(ZooScreen& s, ZooItem& item, const MoveGeometry& g, int ox, int oy) {
    // Takes the tiles that were released when the move began. Animals occupy none.
    if (!item.isAnimal) markItemTiles(s, ox, oy, g.w, g.h, g.rotation);
    // The row is found through core::moveID, so these updates must come before it is set to -1
    // below.
    core::updateZooItemPosition(core::moveID, std::llround(item.object->x), std::llround(item.object->y));
    core::updateZooItemGridPosition(core::moveID, ox, oy);
    item.gridX = ox;
    item.gridY = oy;
    showMapControls(s, true);
    item.object->alpha = 1;
    // Ends the routing of grid touches to moveModeTouch and lets zooEnterFrame go past its moveOn
    // check again, to the walkers and idle actions.
    core::setMoveOn(false);
    core::setMoveID(-1);
    for (auto& a : s.move->movingAnimals)
        if (a && a->object) a->object->alpha = 1;
    attachItemTouches(s, false);
    removeHighlight(s);
    s.move->movingAnimals.clear();
    s.move->tapOverMoveItem = false;
    s.move->tapOverMoveItemEventId.reset();
    showGridTiles(s, false);
    // Runs after the new tiles are marked, so that the walkers are allotted against the map as it
    // now stands.
    s.walkers.reallocate();
    if (s.worldGroup) depthSort::zooitems(s, s.worldGroup);
    s.questRewards.showKept();
}

// Returns true while the touch belongs to a drag of the item, which keeps it from the pan handler;
// false lets the map pan.
bool moveModeTouch(ZooScreen& s, platform::TouchEvent& event, int col, int row) {
    auto& lv = *s.move;
    auto itemPtr = lv.movingItem;
    if (!itemPtr || !itemPtr->object) return false;
    auto& item = *itemPtr;
    // During a drag only the dragging finger counts.
    if (lv.tapOverMoveItem && lv.tapOverMoveItemEventId != event.id) return true;

    const MoveGeometry g = geometryOf(item);
    const int W = g.fp.W, H = g.fp.H;

    if (event.phase == TouchPhase::Began) {
        lv.tapOverMoveItem = false;
        lv.tapOverMoveItemEventId.reset();
        // Tests the tiles the item now covers: with gridX 5 and W 2, columns 5 and 6 pick it up.
        if (col >= item.gridX && col < item.gridX + W && row >= item.gridY && row < item.gridY + H) {
            lv.tapOverMoveItem = true;
            lv.tapOverMoveItemEventId = event.id;
        }
    }
    // Read once here, because drop clears the flag and the return value at the end still depends
    // on it.
    const bool dragging = lv.tapOverMoveItem;
    // A cancelled touch ends its drag where the item is, without a drop.
    if (event.phase == TouchPhase::Cancelled) {
        if (!dragging) return false;
        lv.tapOverMoveItem = false;
        lv.tapOverMoveItemEventId.reset();
        return true;
    }

    // Centres the footprint on the touched tile. For column 10, W 3 gives origin 9 and covers 9 to
    // 11; W 2 also gives origin 9 and covers 9 and 10.
    const int ox = col - W / 2, oy = row - H / 2;
    bool madeHighlight = false;
    if (!s.move->moveHighlight && s.worldGroup) {
        s.move->moveHighlight = newFootprintHighlight(s, 0, 0, W, H);
        madeHighlight = true;
    }
    // The item's own tiles were released on entering move mode, so it does not block itself when
    // it is put back on or near its old place.
    const bool fits = !outsideZoo(ox, oy, W, H) && !isFootprintTaken(s, ox, oy, W, H);

    if (dragging) {
        colourHighlight(s.move->moveHighlight, fits);
        // Released where it does not fit, the item stays there under a red highlight and move mode
        // goes on, so another touch can pick it up. Past this point an ended drag is known to fit.
        if (!fits && event.phase == TouchPhase::Ended) {
            moveItemTo(s, item, g, ox, oy);
            lv.tapOverMoveItem = false;
            return true;
        }
    }

    switch (event.phase) {
        case TouchPhase::Began:
            // Done for every touch that begins, not just a drag, since a tap elsewhere also
            // carries the habitat and needs its animals and their offsets ready.
            if (isHabitat(item.zooname)) {
                s.move->movingAnimals.clear();
                eachAnimalOf(s, item, [&](const ZooItemPtr& a) {
                    if (!a->object) return;
                    // A walk still running would pull the animal away from its habitat. With it
                    // cancelled, isMoving must be 0 or idlePass would keep skipping this animal.
                    platform::cancelTransitionsOf(a->object.get());
                    a->object->playClip("default");
                    a->isMoving = 0;
                    a->difX = a->object->x - item.object->x;
                    a->difY = a->object->y - item.object->y;
                    a->object->toFront();
                    s.move->movingAnimals.push_back(a);
                });
            }
            if (dragging) {
                moveItemTo(s, item, g, ox, oy);
            } else if (madeHighlight) {
                // A highlight just made stands at the grid's origin. When no drag places it, it is
                // put under the item.
                auto hp = getHighlightPosition(item.gridX, item.gridY, g.w, g.h, g.rotation);
                s.move->moveHighlight->x = hp.x;
                s.move->moveHighlight->y = hp.y;
            }
            break;
        case TouchPhase::Moved:
            if (dragging) moveItemTo(s, item, g, ox, oy);
            break;
        case TouchPhase::Ended:
            if (dragging) {
                ui::frame::vibrateWhenOn();
                drop(s, item, g, ox, oy);
            } else {
                // Only a tap that began off the item moves it here; the end of a pan does nothing.
                if (!isTap(event, kMoveTapLimit) || lv.tapOverMoveItemEventId) return false;
                ui::frame::vibrateWhenOn();
                // Comes before drop, which stores the object's position as it finds it. If the
                // place does not fit, the item still goes there, shown red, and move mode
                // continues.
                moveItemTo(s, item, g, ox, oy);
                colourHighlight(s.move->moveHighlight, fits);
                if (fits) drop(s, item, g, ox, oy);
                return false;
            }
            break;
        default:
            break;
    }
    if (!dragging) return false;
    if (event.phase == TouchPhase::Ended) {
        lv.tapOverMoveItem = false;
        lv.tapOverMoveItemEventId.reset();
    }
    return true;
}

// ---- Sidewalk painting -----------------------------------------------------------

bool paintingSidewalk() {
    // Painting has no flag of its own: it lasts as long as a sidewalk purchase is pending and no
    // move is on, so resetBuyItemInfo is what ends it.
    return !core::moveOn && core::buyItemPending && core::buyItemZooCategory == core::sidewalkCategory;
}

bool paintTouch(ZooScreen& s, platform::TouchEvent& event, int col, int row) {
    auto& mv = *s.move;
    if (!mv.moveHighlight && s.worldGroup) mv.moveHighlight = newFootprintHighlight(s, 0, 0, 1, 1);
    const bool free = !outsideZoo(col, row, 1, 1) && !overlapSidewalks(s, col, row, 1, 1);
    if (event.phase == TouchPhase::Began || event.phase == TouchPhase::Moved) {
        colourHighlight(mv.moveHighlight, free);
        auto hp = getHighlightPosition(col, row, 1, 1);
        if (mv.moveHighlight) {
            mv.moveHighlight->x = hp.x;
            mv.moveHighlight->y = hp.y;
        }
    } else if (event.phase == TouchPhase::Ended && free) {
        // A tile is laid when the finger lifts, so moving only shifts the highlight and a
        // cancelled touch lays nothing. Nothing is stored yet: the list is turned into rows by
        // finishSidewalkPainting.
        mv.paintedSidewalks.push_back({col, row});
        auto p = tilePoint(col, row);
        auto piece = std::make_shared<SidewalkPiece>();
        piece->tile = newIsoTile(p.x, p.y, tileSize, {}, s.sidewalkLayer, row, col, core::buyItemZooName);
        piece->tile->name = "sidewalk";
        piece->gridX = col;
        piece->gridY = row;
        // Indexed row first. finishSidewalkPainting finds the piece again by the same pair to give
        // it its id.
        s.sidewalkTiles.at(row, col) = piece;
    }
    // Every touch goes on to the pan handler.
    return false;
}

}  // namespace

// Needs a live worldGroup. Move mode and painting build it at tile 0, 0 and then shift the whole
// group to the place from getHighlightPosition.
platform::GroupPtr newFootprintHighlight(ZooScreen& s, int col, int row, int W, int H) {
    auto group = platform::Group::create(s.worldGroup.get());
    group->name = "moveHighlight";
    for (int r = row; r < row + H; ++r)
        for (int c = col; c < col + W; ++c) {
            auto p = tilePoint(c, r);
            newIsoTile(p.x, p.y, tileSize, kCyan, group, r, c);
        }
    return group;
}

void colourHighlight(const platform::GroupPtr& highlight, bool fits) {
    if (!highlight) return;
    const TileColour& c = fits ? kCyan : kRed;
    for (auto& child : highlight->children()) {
        auto tile = std::dynamic_pointer_cast<IsoTile>(child);
        auto square = tile ? std::dynamic_pointer_cast<platform::Rect>(tile->face) : nullptr;
        if (!square) continue;
        // The fill is made opaque and the transparency goes on the square itself: 200 / 255, about
        // 0.78.
        square->setFillColor(c.r, c.g, c.b, 255);
        square->alpha = c.a / 255.0;
    }
}

// Looking at the first tile is enough, because colourHighlight gives all tiles the same colour. No
// highlight, or an empty one, counts as not fitting.
bool highlightFits(const platform::GroupPtr& highlight) {
    if (!highlight || highlight->children().empty()) return false;
    auto tile = std::dynamic_pointer_cast<IsoTile>(highlight->children().front());
    auto square = tile ? std::dynamic_pointer_cast<platform::Rect>(tile->face) : nullptr;
    return square && square->fill.g == kCyan.g && square->fill.r == kCyan.r;
}

void MoveMode::autoLocate(const ZooItemPtr& item) {
    auto* s = &s_;
    if (s->tornDown || !item || !item->object) return;
    const long long dbid = item->dbid.value_or(0);
    core::setZooItemName(item->zooname);
    core::setZooItemID(dbid);
    s->care->animal = item;
    core::setAnimalInfo(core::GetZooItemByDBID(core::currentZooID));
    core::setMoveOn(true);
    core::setMoveID(dbid);
    s->cancelTrackedTransitions();
    s->move->movingItem = item;
    detachItemTouches(*s, false);

    // A placed item is unrotated; the item's own rotation keeps a mirrored one right too.
    const MoveGeometry g = geometryOf(*item);
    const int w = g.w, h = g.h;
    // Must come before gridX and gridY are overwritten with the centre, or the wrong tiles would
    // be released.
    releaseItemTiles(*s, item->gridX, item->gridY, w, h, g.rotation);
    // Halves the last tile index, rounding down: 20 and 21 both give 10. The result is the origin
    // of the footprint, not its middle.
    const int cx = core::zooMaxX % 2 == 0 ? core::zooMaxX / 2 : (core::zooMaxX - 1) / 2;
    const int cy = core::zooMaxY % 2 == 0 ? core::zooMaxY / 2 : (core::zooMaxY - 1) / 2;
    placeOnFootprint(*item->object, cx, cy, w, h, g.rotation);
    item->object->alpha = 0.8;
    item->gridX = cx;
    item->gridY = cy;
    if (!s->move->moveHighlight && s->worldGroup) {
        s->move->moveHighlight = newFootprintHighlight(*s, 0, 0, g.fp.W, g.fp.H);
        // Starts red without testing the place; the first drag or tap colours it by whether the
        // item fits.
        colourHighlight(s->move->moveHighlight, false);
        auto hp = getHighlightPosition(cx, cy, w, h, g.rotation);
        s->move->moveHighlight->x = hp.x;
        s->move->moveHighlight->y = hp.y;
    }
    if (isHabitat(item->zooname)) {
        auto t = tilePoint(cx, cy);
        eachAnimalOf(*s, *item, [&](const ZooItemPtr& a) {
            if (!a->object) return;
            // The animals are gathered on the item's origin tile and dimmed to 0.3; drop brings
            // those it carried back to full opacity.
            a->object->x = t.x;
            a->object->y = t.y;
            a->object->alpha = 0.3;
        });
    }
    showMapControls(*s, false);
    showGridTiles(*s, true);
}

// Enters move mode like autoLocate, but leaves the item in its place and the selected animal
// untouched. No highlight is made here, so the first touch on the grid makes it.
void moveItemWhereItStands(ZooScreen& s, const ZooItemPtr& item) {
    if (s.tornDown || !item || !item->object) return;
    core::setMoveOn(true);
    core::setMoveID(item->dbid.value_or(0));
    s.cancelTrackedTransitions();
    s.move->movingItem = item;
    item->object->alpha = 1;
    detachItemTouches(s, false);
    const MoveGeometry g = geometryOf(*item);
    releaseItemTiles(s, item->gridX, item->gridY, g.w, g.h, g.rotation);
    showMapControls(s, false);
    setShown(s.options.closeButton(), false);
    showGridTiles(s, true);
}

namespace {

// The placed row a move names, when it is an item that move mode can carry.
core::DataRows movableRow(long long id) {
    // An id of 0 or less means no item, so no lookup is made. The answer is empty for a missing
    // row, a status other than 1, an animal or a sidewalk.
    auto rows = id > 0 ? core::GetZooItemByDBID(id) : core::DataRows{};
    if (rows.empty()) return rows;
    const auto& row = rows.front();
    const std::string category = platform::db::asText(row, "itemcategory");
    if (platform::db::asInt(row, "status") != 1 || category == core::animalCategory ||
        category == core::sidewalkCategory)
        rows.clear();
    return rows;
}

void endMoveMode() {
    core::setMoveOn(false);
    core::setMoveID(-1);
}

}  // namespace

// Looks only at the stored row, so it needs no screen. It ends a move whose item can no longer be
// carried, while a valid one stays on for takeUpMovingItem.
void settleMoveModeAtEntry() {
    if (!core::moveOn || !core::isZooOwner()) return;
    if (movableRow(core::moveID).empty()) endMoveMode();
}

void MoveMode::takeUpMovingItem() {
    auto* s = &s_;
    // A movingItem already set means the move has been taken up, so a second call changes nothing.
    if (s->tornDown || !core::moveOn || !core::isZooOwner() || s->move->movingItem) return;
    const long long id = core::moveID;
    for (const auto& item : s->zooAnimals)
        if (item && item->object && item->dbid && *item->dbid == id) {
            moveItemWhereItStands(*s, item);
            if (s->worldGroup) depthSort::zooitems(*s, s->worldGroup);
            return;
        }
    // A row of another cage comes onto the map the way a stored one does.
    const auto rows = movableRow(id);
    // Only a row of another cage gets this far usefully: one of the current cage that has no
    // object on the map falls through, and the move ends.
    if (!rows.empty() && platform::db::asInt(rows.front(), "cageid") != core::currentZooCage) {
        using platform::db::asInt;
        using platform::db::asText;
        const auto& row = rows.front();
        core::setBuyItemInfo(asInt(row, "zooid"), asText(row, "zooname"), asText(row, "zooimage"), -1,
                             static_cast<int>(asInt(row, "gender")), asText(row, "nickname"),
                             asText(row, "itemcategory"), 1, 0);
        addInvetoryItemToScene(*s);
        // Success is judged by the state left behind: a moving item with move mode still on.
        // Otherwise the mode is ended and touches are given back below.
        if (s->move->movingItem && core::moveOn) return;
    }
    endMoveMode();
    attachItemTouches(*s, true);
}

platform::TouchListener MoveMode::gridListener() {
    return [this](platform::TouchEvent& event) { return gridTouch(event); };
}

bool MoveMode::gridTouch(platform::TouchEvent& event) {
    auto* s = &s_;
    auto tile = s->tornDown ? nullptr : isoTileOf(event.target);
    if (!tile) return false;
    // The wheel's made-up fingers zoom the map; they neither drag nor paint.
    if (platform::isWheelFinger(event.id)) return false;
    // Checked before painting, so a pending sidewalk purchase cannot lay tiles while an item is
    // being carried.
    if (core::moveOn) return moveModeTouch(*s, event, tile->xGrid, tile->yGrid);
    if (paintingSidewalk()) return paintTouch(*s, event, tile->xGrid, tile->yGrid);
    return false;
}

void MoveMode::startSidewalkPainting() {
    auto* s = &s_;
    if (s->tornDown) return;
    // Stops the main loop for as long as painting lasts; finishSidewalkPainting registers it
    // again, so the two calls must stay paired.
    s->removeEnterFrame();
    showGridTiles(*s, true);
    s->move->paintedSidewalks.clear();
    if (s->move->doneButton) s->move->doneButton->removeSelf();
    auto done = platform::newImage(s->rootGroup.get(), "button-on.png");
    done->name = "sidewalkDone";
    done->xScale = done->yScale = 0.75;
    // 3/8 is half of the 0.75 scale: a picture 80 wide is drawn 60 wide and gets x 450, half its
    // drawn width in from 480.
    done->x = 480 - done->width() * 3 / 8;
    done->y = 320 - done->height() * 3 / 8;
    done->addTouchListener([this](platform::TouchEvent& event) {
        if (event.phase != TouchPhase::Ended) return true;
        auto b = event.target ? event.target->contentBounds() : platform::Bounds{};
        // Lifting the finger outside the button does not finish. True is returned in every phase,
        // so the touch goes no further than the button.
        if (b.contains(event.x, event.y)) finishSidewalkPainting();
        return true;
    });
    s->move->doneButton = done;
    showMapControls(*s, false);
    detachItemTouches(*s, true);
}

void MoveMode::finishSidewalkPainting() {
    auto* s = &s_;
    if (s->tornDown) return;
    auto& mv = *this;
    ui::frame::vibrateWhenOn();
    showGridTiles(*s, false);
    removeHighlight(*s);
    if (mv.doneButton) mv.doneButton->removeSelf();
    mv.doneButton.reset();
    showMapControls(*s, true);
    attachItemTouches(*s, true);

    const std::string name = core::buyItemZooName;
    // Each tile is a purchase of its own, so three painted tiles make three rows and three quest
    // steps. All are read from the pending purchase, which may therefore be reset only after the
    // loop.
    for (const auto& t : mv.paintedSidewalks) {
        long long id = core::insertZooItem(core::buyItemZooId, core::buyItemZooName, core::buyItemZooImage,
                                           core::buyItemZooCost, core::buyItemZooGender, core::buyItemZooNickName,
                                           core::buyItemZooCategory, core::buyItemZooStatus, core::buyItemZooBucks);
        quests::processQuestLogic("buy*" + name);
        s->questRewards.showNext();
        auto p = tilePoint(t.gridX, t.gridY);
        // Without a positive id there is no row to place, so both position updates are skipped.
        if (id > 0) {
            core::updateZooItemGridPosition(id, t.gridX, t.gridY);
            core::updateZooItemPosition(id, std::llround(p.x), std::llround(p.y));
        }
        if (auto& piece = s->sidewalkTiles.at(t.gridY, t.gridX)) {
            piece->dbid = id;
            if (piece->tile) {
                // While painting, the tile was just part of the map; from here it answers touches
                // as a placed sidewalk.
                piece->tile->removeAllTouchListeners();
                piece->tile->addTouchListener(s->sidewalk->tileListener());
            }
        }
    }
    mv.paintedSidewalks.clear();
    core::resetBuyItemInfo();
    // Comes after the loop, when the new sidewalk is complete, and before the main loop moves the
    // walkers again.
    s->walkers.reallocate();
    s->addEnterFrame();
}

}  // namespace zoo
