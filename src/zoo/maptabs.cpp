/*
 * Handles taps on the tabs over map items, draws isometric tiles and puts the map's children in
 * depth order. A tap goes from its listener to the owning item in the screen's zooAnimals list,
 * and from there either to the coins, the database row, the quests and an open building menu, or
 * through the shared care state to the clean game. Depth sorting reads grid footprints or top
 * edges, inserts the layer's children again from back to front, then raises the animals and last
 * the top layer.
 */
#include "zoo/maptabs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "content/mediamodule.h"
#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/sound.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "quests/questengine.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "zoo/isogrid.h"
#include "zoo/itemmenus.h"
#include "zoo/questrewards.h"
#include "zoo/zoocare.h"
#include "zoo/zoopinch.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"

namespace zoo {

namespace {

constexpr double kTapLimit = 20;

void playCoinSound() {
    core::playSound(core::coinSound);
}

// The item whose tab of the given kind is this object.
ZooItemPtr itemOfTab(const ZooScreen& s, const platform::DisplayObject* tab,
                     std::shared_ptr<platform::Image> ZooItem::*which) {
    for (auto& item : s.zooAnimals)
        if (item && (*item).*which && ((*item).*which).get() == tab) return item;
    return nullptr;
}

}  // namespace

// ---- Tabs ------------------------------------------------------------------------

bool collectTabTouch(ZooScreen& screen, platform::TouchEvent& event) {
    if (!tapEnded(event, kTapLimit)) return false;
    auto* s = &screen;
    auto tab = std::dynamic_pointer_cast<platform::Image>(event.target);
    if (!tab) return false;

    // Hidden and deaf before anything is paid, so a second tap on the same tab cannot pay the
    // income again.
    tab->isVisible = false;
    tab->removeAllTouchListeners();
    playCoinSound();
    auto item = itemOfTab(*s, tab.get(), &ZooItem::collectTab);
    if (!item) {
        tab->removeSelf();
        return true;
    }

    long long payout = content::getTycoonPayout(item->zooname);
    s->credits.flyUpCoins(*item, payout);
    core::addCoins(payout);

    // lastcollected holds the moment the next income falls due, not the moment of this tap. With a
    // clock of 1000 and a duration of 300 it becomes 1300, and the same value goes to the
    // database, so that memory and row agree.
    long long next = platform::clock::now() + content::getTycoonCollectDuration(item->zooname);
    item->lastcollected = next;
    item->collectVisible = 0;
    if (item->dbid) core::updateZooItemLastCollected(*item->dbid, next);

    tab->removeSelf();
    item->collectTab.reset();

    if (s->screenGroup && s->screenGroup->isPartOpen(s->menus->buildingMenuVars.top)) {
        s->menus->buildingMenuVars.collectLocked = true;
        if (s->menus->buildingMenuVars.lockedRelease) s->menus->buildingMenuVars.lockedRelease->isVisible = true;
    }

    // The payment is complete before the quests hear of it, as this collection may finish one and
    // showNext then opens its reward.
    quests::processQuestLogic("collect*" + item->zooname);
    s->questRewards.showNext();
    if (s->pinch.zoomOn) pinchZoom(*s, event);
    return true;
}

platform::TouchListener collectTabListener(ZooScreen& s) {
    return [&s](platform::TouchEvent& event) { return collectTabTouch(s, event); };
}

bool socialCleanTabTouch(ZooScreen& screen, platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Began) {
        ui::frame::vibrateWhenOn();
        return true;
    }
    if (event.phase != platform::TouchPhase::Ended) return true;
    auto* s = &screen;
    if (s->care->minigameenabled || !event.target) return true;
    // The tab sits in the animal's group: the touched object or its parent is the animal.
    auto animal = s->itemOf(event.target.get());
    if (!animal && event.target->parent()) animal = s->itemOf(event.target->parent());
    if (!animal) return true;

    // The gate closes and the animal is handed over before startCleanGame runs, because the call
    // itself is given no animal. While the gate is closed, further taps are taken but start
    // nothing.
    s->care->minigameenabled = true;
    s->care->animal = animal;
    animal->cleanVisible = 0;
    // The local copy keeps the tab alive through its removal and lets visitTools drop its own
    // pointer only if it is this same tab.
    if (auto tab = animal->cleanTab) {
        tab->isVisible = false;
        tab->removeSelf();
        if (s->visitTools.socialCleanTab == tab) s->visitTools.socialCleanTab.reset();
        animal->cleanTab.reset();
    }
    core::setZooItemName(animal->zooname);
    s->care->startCleanGame();
    return true;
}

platform::TouchListener socialCleanTabListener(ZooScreen& s) {
    return [&s](platform::TouchEvent& event) { return socialCleanTabTouch(s, event); };
}

namespace {
bool hiddenCareTab(platform::TouchEvent&) { return false; }
}  // namespace

const CareTabHandlers careTabHandlers{hiddenCareTab, hiddenCareTab, hiddenCareTab};

// ---- Isometric tile --------------------------------------------------------------

std::shared_ptr<IsoTile> IsoTile::make() { return std::shared_ptr<IsoTile>(new IsoTile()); }

IsoTilePtr isoTileOf(const platform::ObjectPtr& object) {
    // Walks from the object up through its parents, so a face finds its tile and a tile finds
    // itself; null when the top is reached without one.
    for (platform::ObjectPtr o = object; o; o = o->parentPtr())
        if (auto tile = std::dynamic_pointer_cast<IsoTile>(o)) return tile;
    return nullptr;
}

IsoTilePtr newIsoTile(double x, double y, double size, TileColour colour, const platform::GroupPtr& parent, int row,
                      int col, const std::string& image) {
    auto tile = IsoTile::make();
    tile->xGrid = col;
    tile->yGrid = row;
    if (image.empty()) {
        tile->x = x;
        tile->y = y;
        tile->yScale = 0.5;
        if (parent) parent->insert(tile);
        // The square turns inside the group and the group is what is squashed, so the turn comes
        // first and a flat diamond results. A side of 50 gives a diamond about 71 wide and 35
        // tall.
        auto square = platform::newRect(tile.get(), -size / 2, -size / 2, size, size);
        square->setFillColor(colour.r, colour.g, colour.b, 255);
        square->alpha = colour.a / 255.0;
        square->x = 0;
        square->y = 0;
        square->rotation = 45;
        tile->face = square;
        return tile;
    }
    std::string file = image + ".png";
    // The pending download holds the tile itself but only a weak link to the parent, so a layer
    // that goes away meanwhile is not kept alive. With no parent the lock fails and the tile is
    // placed but not inserted.
    std::weak_ptr<platform::Group> weakParent = parent;
    content::mediamodule::downloadFile(
        file, [tile, weakParent, file, x, y, size](bool ok, std::optional<platform::BaseDir> dir) {
            // A tile its caller removed meanwhile stays removed.
            if (tile->isRemoved()) return;
            // The picture takes the square's place and size, whatever its own size, so
            // that turned and squashed it covers the tile's diamond without skew.
            auto picture = ok && dir ? platform::newImageRect(tile.get(), file, size, size, *dir)
                                     : platform::newImageRect(tile.get(), "defaultitem.png", size, size);
            picture->x = 0;
            picture->y = 0;
            picture->rotation = 45;
            tile->face = picture;
            tile->x = x;
            tile->y = y;
            tile->yScale = 0.5;
            if (auto p = weakParent.lock(); p && !p->isRemoved()) p->insert(tile);
        });
    return tile;
}

// ---- Depth order -----------------------------------------------------------------

void animalsToFront(ZooScreen& s) {
    // Each toFront passes the earlier ones, so the last match in the list ends up in front. Items
    // accepted by shouldItemMove are raised along with the animals.
    for (auto& item : s.zooAnimals)
        if (item && item->object && (item->isAnimal || content::shouldItemMove(item->zooname))) item->object->toFront();
}

namespace {

void topLayerToFront(ZooScreen& s) {
    if (s.topLayer) s.topLayer->toFront();
}

// The tile footprint of one item, with both ends inclusive: an item at column 4 that is 3 wide has
// minCol 4 and maxCol 6.
struct DepthEntry {
    platform::ObjectPtr child;
    int gridX = 0, gridY = 0;
    int minCol = 0, maxCol = 0, minRow = 0, maxRow = 0;
    std::size_t place = 0;  // position among the layer's children before the sort
};

// a lies wholly behind b along one axis.
bool separatedBehind(const DepthEntry& a, const DepthEntry& b) { return a.maxCol < b.minCol || a.maxRow < b.minRow; }

// a must be drawn before b: it lies behind b along an axis and b lies behind a
// along none (two footprints apart on both axes, one left of the other on
// screen, do not cover each other and keep their tie order).
bool mustPrecede(const DepthEntry& a, const DepthEntry& b) { return separatedBehind(a, b) && !separatedBehind(b, a); }

// place differs for every entry, so two items on the same tile still have a fixed order.
bool tieBefore(const DepthEntry& a, const DepthEntry& b) {
    return std::tie(a.gridY, a.gridX, a.place) < std::tie(b.gridY, b.gridX, b.place);
}

// Back-to-front order: a topological order of mustPrecede that always takes
// the first ready item by the tie order.
std::vector<std::size_t> depthOrder(const std::vector<DepthEntry>& items) {
    // Row order alone is not enough. Take a on column 0, row 3, and b on column 1, rows 2 to 3: b
    // has the lower row, yet a ends left of b's first column and b lies behind a on neither axis,
    // so a must be drawn first. waiting[b] is then 1, and b becomes ready only after a is taken.
    std::size_t n = items.size();
    std::vector<std::vector<std::size_t>> after(n);
    std::vector<int> waiting(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && mustPrecede(items[i], items[j])) {
                after[i].push_back(j);
                ++waiting[j];
            }
    std::vector<bool> done(n, false);
    std::vector<std::size_t> order;
    order.reserve(n);
    while (order.size() < n) {
        // pick is the best ready item and fallback the best of all that remain, so every round
        // finds an item and the loop ends after n rounds.
        std::size_t pick = n, fallback = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (done[i]) continue;
            if (fallback == n || tieBefore(items[i], items[fallback])) fallback = i;
            if (waiting[i] == 0 && (pick == n || tieBefore(items[i], items[pick]))) pick = i;
        }
        // A circle of constraints cannot happen between footprints; should one
        // appear anyway, the first item by the tie order breaks it.
        if (pick == n) pick = fallback;
        done[pick] = true;
        order.push_back(pick);
        for (std::size_t j : after[pick]) --waiting[j];
    }
    return order;
}

}  // namespace

namespace depthSort {

void zooitems(ZooScreen& s, const platform::ObjectPtr& layer) {
    if (!layer || !layer->isGroup()) return;
    auto group = std::static_pointer_cast<platform::Group>(layer);
    std::vector<DepthEntry> items;
    const auto children = group->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto item = s.itemOf(children[i].get());
        if (!item || item->zooname.empty()) continue;
        auto [w, h] = content::getItemTileDimensions(item->zooname);
        // The x scale goes in with the size because a mirrored item covers a turned footprint.
        Footprint fp = footprintOf(w, h, item->xScale());
        DepthEntry e;
        e.child = children[i];
        e.gridX = item->gridX;
        e.gridY = item->gridY;
        e.minCol = item->gridX;
        e.maxCol = item->gridX + fp.W - 1;
        e.minRow = item->gridY;
        e.maxRow = item->gridY + fp.H - 1;
        e.place = i;
        items.push_back(std::move(e));
    }
    // Inserting a child the group already holds moves it to the front, so going from back to front
    // leaves the wanted order.
    for (std::size_t i : depthOrder(items)) group->insert(items[i].child);
    animalsToFront(s);
    topLayerToFront(s);
}

void trash(ZooScreen& s, const platform::ObjectPtr& layer) {
    if (!layer || !layer->isGroup()) return;
    auto group = std::static_pointer_cast<platform::Group>(layer);
    auto children = group->children();
    // All four corners are transformed, because after a turn or a flip another corner than the
    // upper left may be the highest.
    auto topEdge = [](const platform::ObjectPtr& o) {
        platform::Bounds b = o->localBounds();
        platform::Affine t = o->localTransform();
        double top = std::numeric_limits<double>::max();
        for (platform::Point p : {platform::Point{b.xMin, b.yMin}, platform::Point{b.xMax, b.yMin},
                                  platform::Point{b.xMin, b.yMax}, platform::Point{b.xMax, b.yMax}})
            top = std::min(top, t.apply(p).y);
        return top;
    };
    std::vector<std::pair<double, platform::ObjectPtr>> keyed;
    for (auto& c : children) keyed.emplace_back(topEdge(c), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [top, child] : keyed) group->insert(child);
    animalsToFront(s);
    topLayerToFront(s);
}

}  // namespace depthSort

// ---- Occupancy dump ----------------------------------------------------------------

std::vector<std::string> tileOccupancyLines(const ZooScreen& s) {
    std::vector<std::string> lines;
    // A visitor gets the full tile bounds; the owner's limits are cut at kTableLast so that isFree
    // is not asked beyond it.
    int lastRow = tileBounds.maxTileJ, lastCol = tileBounds.maxTileI;
    if (core::isZooOwner()) {
        lastRow = std::min(core::zooMaxY, kTableLast);
        lastCol = std::min(core::zooMaxX, kTableLast);
        lines.push_back("zooMaxX, zooMaxY = " + std::to_string(core::zooMaxX) + ", " + std::to_string(core::zooMaxY));
    }
    for (int row = 0; row <= lastRow; ++row) {
        std::string line;
        // Both limits are inclusive: for an owner, zooMaxX 3 and zooMaxY 1 give the head line and
        // two rows of four characters.
        for (int col = 0; col <= lastCol; ++col) line += s.tilesNoItem.isFree(row, col) ? '0' : 'X';
        lines.push_back(std::move(line));
    }
    return lines;
}

void printTileOccupancy(const ZooScreen& s) {
    if (!core::debugOn) return;
    for (auto& line : tileOccupancyLines(s)) core::printDebug(line);
}

}  // namespace zoo
