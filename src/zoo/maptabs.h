// Small pieces of the zoo map that several parts of the screen share: the
// tabs over items (collect, the visitor's clean tab, the hidden care tabs),
// the isometric tile drawing, the depth order of the map and the debug dump
// of the occupancy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"

namespace zoo {

struct ZooScreen;

// Tap listener of a collect tab: pays the item's income, starts its next
// collection time and removes the tab.
bool collectTabTouch(ZooScreen& s, platform::TouchEvent& event);
platform::TouchListener collectTabListener(ZooScreen& s);
// Tap listener of the visitor's clean tab: starts the clean game once.
bool socialCleanTabTouch(ZooScreen& s, platform::TouchEvent& event);
platform::TouchListener socialCleanTabListener(ZooScreen& s);

// Listeners of the animal care tabs. The tabs stay hidden, so no touch reaches
// them; they only mark the first due care.
struct CareTabHandlers {
    platform::TouchListener clean;
    platform::TouchListener feed;
    platform::TouchListener zooshow;
};
extern const CareTabHandlers careTabHandlers;

// A tile drawing: a group holding a square (or a picture) turned 45 degrees
// and squashed to half height; it knows the tile it stands for.
class IsoTile : public platform::Group {
public:
    static std::shared_ptr<IsoTile> make();
    int xGrid = 0;  // column
    int yGrid = 0;  // row
    // The square or picture; a picture tile has none until its file is answered.
    platform::ObjectPtr face;

protected:
    IsoTile() = default;
};
using IsoTilePtr = std::shared_ptr<IsoTile>;

// The tile drawing under a display object (the tile itself or its face).
IsoTilePtr isoTileOf(const platform::ObjectPtr& object);

// Channels 0 to 255; missing ones are black and opaque.
struct TileColour {
    int r = 0, g = 0, b = 0, a = 255;
};

// A tile drawing at (x, y) of `parent` (none: not inserted). `image` "" draws
// a square of side `size` in the colour at opacity a / 255; otherwise the
// picture "<image>.png" ("defaultitem.png" when it cannot be had) is fetched
// and the group is placed and inserted only when it arrives, unless the
// caller has removed it meanwhile.
IsoTilePtr newIsoTile(double x, double y, double size, TileColour colour, const platform::GroupPtr& parent, int row,
                      int col, const std::string& image = "");

// Depth order of the map.
namespace depthSort {
// Re-orders the item objects of `layer` (children that are zoo items) so that
// an item whose footprint lies wholly behind another's is drawn first, ties
// broken by row, then column, then the order they stood in; then the animals
// and the top layer are brought to the front. Other children stay behind the items.
void zooitems(ZooScreen& s, const platform::ObjectPtr& layer);
// Re-orders the children of `layer` by their top edge, the lower one in front;
// then the animals and the top layer are brought to the front.
void trash(ZooScreen& s, const platform::ObjectPtr& layer);
}  // namespace depthSort

// Every animal of the zoo, in list order, to the front of its group.
void animalsToFront(ZooScreen& s);

// The occupancy map as printed: for the owner a head line and rows
// 0..zooMaxY of columns 0..zooMaxX, for a visitor rows and columns 0..54;
// "0" free, "X" taken.
std::vector<std::string> tileOccupancyLines(const ZooScreen& s);
// Writes those lines to the debug output.
void printTileOccupancy(const ZooScreen& s);

}  // namespace zoo
