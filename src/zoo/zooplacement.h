// Free places on the map for items the game puts there without asking the
// player: a new habitat, a bought or stored item, a row that has lost its place.
#pragma once

namespace zoo {

struct ZooScreen;

// A footprint origin; (-1, -1) when none was found. The row comes first.
struct GridSpot {
    int row = -1;
    int col = -1;
    bool found() const { return row >= 0 && col >= 0; }
};

// The first origin, lowest row first and then lowest column, at which a
// footprint of w columns by h rows takes no taken tile. The owner's zoo is
// searched within its own size (0..zooMaxX, 0..zooMaxY), a visited zoo over
// the whole 55 by 55 map. Sidewalks and animals take no tiles, so the place
// may lie over sidewalk. (-1, -1) when nothing fits.
GridSpot getNewHabitatLocation(const ZooScreen& s, int w, int h);

}  // namespace zoo
