// The isometric grid of the zoo map: tile coordinates, the tables that describe
// the tiles (world points, occupancy, sidewalk pieces), footprints with their
// rotation, where an item and the move-mode highlight stand for a footprint,
// and the move-mode grid drawing.
//
// Everything here works in the coordinates of the zoo screen's world group.
// Tile (column i, row j) lies at x = (i - j) * 44, y = (i + j) * 22.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "content/zooanimal.h"
#include "platform/display.h"

namespace zoo {

class IsoTile;
struct ZooScreen;

// The largest map is 55 by 55 tiles.
struct TileBounds {
    int minTileI = 0, maxTileI = 54;
    int minTileJ = 0, maxTileJ = 54;
};
inline constexpr TileBounds tileBounds{};
// Side of a tile drawing's square, and the step between tile points.
inline constexpr double tileSize = 64;
inline constexpr double tileStep = 44;

// The tile tables reach 10 tiles past the largest map on every side.
inline constexpr int kTableMargin = 10;
inline constexpr int kTableFirst = tileBounds.minTileI - kTableMargin;  // -10
inline constexpr int kTableLast = tileBounds.maxTileI + kTableMargin;   // 64
inline constexpr int kTableSide = kTableLast - kTableFirst + 1;         // 75

// A table indexed [row][col] over rows and columns First..Last.
template <class T, int First, int Last>
class TileArray {
public:
    static constexpr int side = Last - First + 1;
    static bool inRange(int row, int col) { return row >= First && row <= Last && col >= First && col <= Last; }
    T& at(int row, int col) { return cells_[index(row, col)]; }
    const T& at(int row, int col) const { return cells_[index(row, col)]; }
    void fill(const T& value) { cells_.fill(value); }

private:
    static std::size_t index(int row, int col) {
        return static_cast<std::size_t>(row - First) * side + static_cast<std::size_t>(col - First);
    }
    std::array<T, static_cast<std::size_t>(side) * side> cells_{};
};

// One entry of `tileTable`: the tile's world point and its grid place, and,
// while the move-mode grid is shown, the tile drawing standing there.
struct TileRecord {
    double x = 0, y = 0;
    int xGrid = 0;  // column
    int yGrid = 0;  // row
    std::shared_ptr<IsoTile> drawing;
    bool isDrawing() const { return drawing != nullptr; }
};
using TileTable = TileArray<TileRecord, kTableFirst, kTableLast>;

// Occupancy of the tiles by footprints (the screen's `tilesNoItem`). Each tile
// counts the footprints that hold it, so freeing one item's footprint leaves a
// tile that another overlapping footprint also holds taken.
class TileOccupancy {
public:
    // True when no footprint holds the tile; a tile outside the table has no
    // value and counts as free.
    bool isFree(int row, int col) const;
    // Footprints holding the tile (0 outside the table).
    int holders(int row, int col) const;
    // Tiles outside the table are ignored.
    void take(int row, int col);
    void release(int row, int col);
    // Every tile free.
    void clear();

private:
    TileArray<std::uint16_t, kTableFirst, kTableLast> count_;
};

// The drawing of one sidewalk piece on its tile.
struct SidewalkPiece {
    std::shared_ptr<IsoTile> tile;
    int gridX = 0, gridY = 0;
    long long dbid = 0;
};
using SidewalkTiles = TileArray<std::shared_ptr<SidewalkPiece>, 0, 54>;

// The world point of tile (column, row).
platform::Point tilePoint(double col, double row);

// A footprint in columns (W) and rows (H): the catalogue's w by h, swapped for
// a mirrored item (rotation -1).
struct Footprint {
    int W = 1, H = 1;
};
bool isMirrored(double rotation);
Footprint footprintOf(int w, int h, double rotation = 1);

// Where the item object stands for a footprint at origin (gridX, gridY) of the
// catalogue size w by h.
platform::Point getItemPosition(double gridX, double gridY, double w, double h, double rotation = 1);
// Where the move-mode highlight group stands: the origin tile's world point for
// every size the catalogue uses.
platform::Point getHighlightPosition(double gridX, double gridY, double w, double h, double rotation = 1);
// Where the item's picture has its bottom-right corner, in the item object's
// own coordinates, so that the picture stands on its footprint: on the lower
// right corner of the footprint's bounds, or, the object being turned over
// for a mirrored item, on the lower left one. The object's own place lies off
// that corner for the footprints that are not square and for mirrored squares
// larger than 2 by 2; for the others this is (0, 0).
platform::Point getItemArtOffset(double w, double h, double rotation = 1);
// Puts the item object for its footprint: the object at getItemPosition and
// its picture at getItemArtOffset. The object's xScale (its rotation) is the
// caller's.
void placeOnFootprint(content::zooanimal::ZooAnimal& object, double gridX, double gridY, double w, double h,
                      double rotation = 1);

// Take or free the footprint of catalogue size w by h in the screen's occupancy.
void markItemTiles(ZooScreen& s, int gridX, int gridY, int w, int h, double rotation);
void releaseItemTiles(ZooScreen& s, int gridX, int gridY, int w, int h, double rotation);
// True when any tile of the W by H rectangle (already swapped) is taken.
bool isFootprintTaken(const ZooScreen& s, int gridX, int gridY, int W, int H);
// True when any tile of the rectangle holds a sidewalk piece; tiles outside
// 0..54 hold none.
bool overlapSidewalks(const ZooScreen& s, int gridX, int gridY, int W, int H);

// Draws (true) or removes (false) the move-mode grid over the zoo area; a
// grid tile hands its touches to move mode's grid listener.
void showGridTiles(ZooScreen& s, bool show);

}  // namespace zoo
