/*
 * Turns tile places on the zoo map into world points and counts the footprints that hold each
 * tile. The placement functions first swap width and height for a mirrored item, then work out a
 * corner or the centre of the footprint and add an offset fitted to its shape. Taking and
 * releasing walk the same tiles, so a release must get the origin, size and rotation the take was
 * given. The move-mode grid reads those counts while it is being drawn; a later take or release
 * does not redraw it.
 */
#include "zoo/isogrid.h"

#include <algorithm>

#include "core/gamestate.h"
#include "zoo/maptabs.h"
#include "zoo/zoomove.h"
#include "zoo/zooscreen.h"

namespace zoo {

// ---- Occupancy -------------------------------------------------------------------

bool TileOccupancy::isFree(int row, int col) const { return holders(row, col) == 0; }

int TileOccupancy::holders(int row, int col) const {
    // TileArray::at checks no bounds, so a row of -11 would reach outside the array without this
    // test.
    if (!decltype(count_)::inRange(row, col)) return 0;
    return count_.at(row, col);
}

void TileOccupancy::take(int row, int col) {
    if (!decltype(count_)::inRange(row, col)) return;
    auto& n = count_.at(row, col);
    // Stops at the top of the 16-bit range; wrapping to 0 would make a held tile look free.
    if (n < UINT16_MAX) ++n;
}

void TileOccupancy::release(int row, int col) {
    if (!decltype(count_)::inRange(row, col)) return;
    auto& n = count_.at(row, col);
    // A release without a matching take leaves 0 instead of wrapping to 65535.
    if (n > 0) --n;
}

void TileOccupancy::clear() { count_.fill(0); }

// ---- Coordinates and footprints ------------------------------------------------------

platform::Point tilePoint(double col, double row) { return {(col - row) * tileStep, (col + row) * tileStep / 2}; }

bool isMirrored(double rotation) { return rotation < 0; }

// A 2 by 3 item with rotation -1 covers 3 columns and 2 rows.
Footprint footprintOf(int w, int h, double rotation) {
    if (isMirrored(rotation)) return {h, w};
    return {w, h};
}

// For an unmirrored 1 by 2 item at column 5, row 3 the corner tiles give (88, 198), and the offset
// of 22 and 11 moves that to (110, 209).
platform::Point getItemPosition(double gridX, double gridY, double w, double h, double rotation) {
    bool mirrored = isMirrored(rotation);
    double W = mirrored ? h : w;
    double H = mirrored ? w : h;
    // The tile at the footprint's right corner gives x, the one at its bottom corner y.
    double x = (gridX + W - 1 - gridY) * tileStep;
    double y = (gridX + gridY + W + H - 2) * tileStep / 2;
    // Stays zero for an unmirrored footprint with W above H and for a mirrored one with W below H.
    double dx = 0, dy = 0;
    if (W == H) {
        bool even = static_cast<long long>(W) % 2 == 0;
        if (!mirrored) {
            dx = 44, dy = 22;
        } else if (even) {
            dx = -66 * W, dy = 22;
        } else {
            dx = -44, dy = 22;
        }
    } else if (W < H) {
        if (!mirrored) {
            if (W == 1)
                dx = 22, dy = 11;
            else
                dx = -22, dy = 33;
        }
    } else if (mirrored) {
        if (H == 1)
            dx = -66, dy = 22;
        else
            dx = -220, dy = 44;
    }
    return {x + dx, y + dy};
}

platform::Point getHighlightPosition(double gridX, double gridY, double w, double h, double rotation) {
    bool mirrored = isMirrored(rotation);
    double W = mirrored ? h : w;
    double H = mirrored ? w : h;
    // The footprint's centre, from its central tile or tiles.
    double cx = (gridX - gridY + (W - H) / 2) * tileStep;
    double cy = (gridX + gridY + (W + H) / 2 - 1) * tileStep / 2;
    double dx = 0, dy = 0;
    if (W == H) {
        // The centre of a square lies 22 * (W - 1) below its origin tile, so this cancels it for
        // any size.
        dy = -22 * (W - 1);
    } else if (W < H) {
        dx = 22;
        // With W 3 and H 4 the centre is 22 left of the origin tile and 55 below it, so the two
        // offsets lead back to that tile exactly.
        dy = W == 1 ? -11 : -55;
    } else {
        dx = -22;
        dy = H == 1 ? -11 : -55;
    }
    return {cx + dx, cy + dy};
}

platform::Point getItemArtOffset(double w, double h, double rotation) {
    bool mirrored = isMirrored(rotation);
    double W = mirrored ? h : w;
    double H = mirrored ? w : h;
    // From the footprint at origin (0, 0): the corner of its bounds the picture
    // stands on, in the world group, less where the object stands.
    platform::Point at = getItemPosition(0, 0, w, h, rotation);
    // The outermost tile's point is one step short of the edge: the right edge is at W * 44, the
    // left one at -H * 44.
    double cornerX = mirrored ? -H * tileStep : W * tileStep;
    double cornerY = (W + H - 1) * tileStep / 2;
    // A mirrored object is turned over about its origin.
    return {(cornerX - at.x) * (mirrored ? -1 : 1), cornerY - at.y};
}

// The picture offset is measured from the object's point, so the two are set together from the
// same size and rotation.
void placeOnFootprint(content::zooanimal::ZooAnimal& object, double gridX, double gridY, double w, double h,
                      double rotation) {
    platform::Point p = getItemPosition(gridX, gridY, w, h, rotation);
    object.x = p.x;
    object.y = p.y;
    object.setPictureOffset(getItemArtOffset(w, h, rotation));
}

namespace {

// The origin is the tile with the lowest column and row; fn gets the row first, as the tables do.
template <class Fn>
void eachFootprintTile(int gridX, int gridY, int w, int h, double rotation, Fn fn) {
    Footprint fp = footprintOf(w, h, rotation);
    for (int row = gridY; row < gridY + fp.H; ++row)
        for (int col = gridX; col < gridX + fp.W; ++col) fn(row, col);
}

}  // namespace

// Marking the same footprint twice needs two releases before its tiles are free.
void markItemTiles(ZooScreen& s, int gridX, int gridY, int w, int h, double rotation) {
    eachFootprintTile(gridX, gridY, w, h, rotation, [&](int row, int col) { s.tilesNoItem.take(row, col); });
}

void releaseItemTiles(ZooScreen& s, int gridX, int gridY, int w, int h, double rotation) {
    eachFootprintTile(gridX, gridY, w, h, rotation, [&](int row, int col) { s.tilesNoItem.release(row, col); });
}

// An item's own tiles count as taken too, so its footprint is released before a new place for it
// is tested, as rotateItemInPlace does.
bool isFootprintTaken(const ZooScreen& s, int gridX, int gridY, int W, int H) {
    for (int row = gridY; row < gridY + H; ++row)
        for (int col = gridX; col < gridX + W; ++col)
            if (!s.tilesNoItem.isFree(row, col)) return true;
    return false;
}

bool overlapSidewalks(const ZooScreen& s, int gridX, int gridY, int W, int H) {
    for (int row = gridY; row < gridY + H; ++row)
        for (int col = gridX; col < gridX + W; ++col)
            if (SidewalkTiles::inRange(row, col) && s.sidewalkTiles.at(row, col)) return true;
    return false;
}

// ---- Move-mode grid --------------------------------------------------------------

namespace {

const TileColour kGridGreen{125, 185, 102, 255};

}  // namespace

void showGridTiles(ZooScreen& s, bool show) {
    // Every drawing goes back to a plain record first, so that showing twice
    // never leaves an old drawing behind.
    for (int row = kTableFirst; row <= kTableLast; ++row) {
        for (int col = kTableFirst; col <= kTableLast; ++col) {
            auto& rec = s.tileTable.at(row, col);
            if (!rec.drawing) continue;
            rec.drawing->removeSelf();
            rec.drawing.reset();
        }
    }
    if (show && s.tileLayer) {
        // Capped at the table's end, because at() would not catch a larger map. Starting at 0
        // leaves the margin tiles without a drawing.
        int lastRow = std::min(core::zooMaxY, kTableLast);
        int lastCol = std::min(core::zooMaxX, kTableLast);
        bool owner = core::isZooOwner();
        for (int row = 0; row <= lastRow; ++row) {
            for (int col = 0; col <= lastCol; ++col) {
                auto& rec = s.tileTable.at(row, col);
                auto tile = newIsoTile(rec.x, rec.y, tileSize, kGridGreen, s.tileLayer, row, col);
                tile->name = "gridtile";
                // The listener looks up getGridPositionFN at each touch, so it may be set after
                // the grid is drawn; while it is unset the touch returns false.
                if (owner)
                    tile->addTouchListener([&s](platform::TouchEvent& event) {
                        return s.move->getGridPositionFN && s.move->getGridPositionFN(event);
                    });
                rec.drawing = tile;
                // Free tiles are outlined in white.
                if (auto square = std::dynamic_pointer_cast<platform::Rect>(tile->face)) {
                    square->setFillColor(kGridGreen.r, kGridGreen.g, kGridGreen.b, 255);
                    square->alpha = 1;
                    if (s.tilesNoItem.isFree(row, col)) {
                        square->setStrokeColor(255, 255, 255, 255);
                        square->strokeWidth = 3;
                    } else {
                        square->strokeWidth = 0;
                    }
                }
            }
        }
    }
    printTileOccupancy(s);
}

}  // namespace zoo
