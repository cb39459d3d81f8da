// Move mode and sidewalk painting on the zoo map's grid. In move mode the item
// floats over the grid with a coloured footprint, follows the finger tile by
// tile and lands only on a free place inside the zoo; painting turns tapped
// tiles into sidewalk pieces that are bought when the player presses Done.
#pragma once

#include <optional>
#include <vector>

#include "platform/display.h"
#include "zoo/isogrid.h"
#include "zoo/zoohost.h"
#include "zoo/zooscreen.h"

namespace zoo {

// Move mode and sidewalk painting on one screen. Its state: the item floating,
// the finger dragging it, the footprint highlight and the animals carried
// with a moved habitat; the sidewalk tiles painted so far and the painting's
// Done button.
class MoveMode {
public:
    explicit MoveMode(ZooScreen& screen) : s_(screen) {}
    MoveMode(const MoveMode&) = delete;
    MoveMode& operator=(const MoveMode&) = delete;

    // Puts an item the game has just put on the map into move mode at the
    // zoo's centre tile (its row keeps the place found for it until the drop).
    void autoLocate(const ZooItemPtr& item);
    // Once the map stands: the item the move names floats where it stands;
    // one kept off the map (in the nursery) comes to the first free place as
    // a stored item does. When neither is possible move mode ends and the
    // items take taps.
    void takeUpMovingItem();
    // Touch listener of the move-mode grid tiles: drags and drops the
    // floating item, or paints sidewalk tiles.
    platform::TouchListener gridListener();
    bool gridTouch(platform::TouchEvent& event);
    // Starts painting the pending sidewalk purchase over the grid.
    void startSidewalkPainting();
    // Ends sidewalk painting: buys, stores and shows every painted tile (the Done button).
    void finishSidewalkPainting();

    // The item floating over the grid.
    ZooItemPtr movingItem;
    // A finger went down on the floating item and drags it (touch id).
    bool tapOverMoveItem = false;
    std::optional<int> tapOverMoveItemEventId;
    // What a grid tile's touch goes to (the scene sets gridListener()).
    platform::TouchListener getGridPositionFN;
    // A bought item is put into move mode at once (autoLocate).
    bool autoLocateItemOn = true;
    platform::GroupPtr moveHighlight;
    std::vector<ZooItemPtr> movingAnimals;
    struct PaintedTile {
        int gridX = 0, gridY = 0;
    };
    std::vector<PaintedTile> paintedSidewalks;
    platform::ObjectPtr doneButton;

private:
    ZooScreen& s_;
};

// Puts an item of the map into move mode where it stands (an item menu's
// Move): its tiles are freed, the map's items stop taking taps and the grid
// is drawn until the drop.
void moveItemWhereItStands(ZooScreen& s, const ZooItemPtr& item);

// The zoo entered in move mode by a screen of its own (the item screen's
// Move): the move names a placed item, or move mode ends before the map is
// built, so that the zoo never floats nothing. Called as the map is built.
void settleMoveModeAtEntry();

// A group of W by H footprint tiles in the screen's world group at the world
// points of the footprint at (col, row), rows outer, columns inner; cyan
// until coloured otherwise.
platform::GroupPtr newFootprintHighlight(ZooScreen& s, int col, int row, int W, int H);
// Every tile of the highlight cyan (fits) or red (does not).
void colourHighlight(const platform::GroupPtr& highlight, bool fits);
bool highlightFits(const platform::GroupPtr& highlight);

}  // namespace zoo
