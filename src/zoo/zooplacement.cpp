#include "zoo/zooplacement.h"

#include <algorithm>

#include "core/gamestate.h"
#include "zoo/isogrid.h"

namespace zoo {

GridSpot getNewHabitatLocation(const ZooScreen& s, int w, int h) {
    if (w < 1 || h < 1) return {};
    // A visited zoo's size is not known here: its whole map is searched.
    int lastCol = tileBounds.maxTileI, lastRow = tileBounds.maxTileJ;
    if (core::isZooOwner()) {
        lastCol = std::min(core::zooMaxX, tileBounds.maxTileI);
        lastRow = std::min(core::zooMaxY, tileBounds.maxTileJ);
    }
    for (int row = tileBounds.minTileJ; row <= lastRow - h + 1; ++row)
        for (int col = tileBounds.minTileI; col <= lastCol - w + 1; ++col)
            if (!isFootprintTaken(s, col, row, w, h)) return {row, col};
    return {};
}

}  // namespace zoo
