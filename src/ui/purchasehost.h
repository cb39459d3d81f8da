// The records a store hands back to the screen that places what was bought,
// and the host operations that take them. The zoo screen's host places them;
// a host in between (the store menu over its lists) forwards them to its own.
#pragma once

#include <string>

#include "ui/overlay.h"

namespace ui {

// A bought item (`itemInfo2`). Animals carry the item and its price; an
// expansion its new size and price; decorations, sidewalks and buildings only
// the category (the item travels in the core's pending purchase).
struct ItemInfo2 {
    std::string category;
    // Animals.
    bool newitem = false;
    long long zooid = 0;
    std::string zooname;
    std::string zooimage;
    long long cost = 0;  // coins
    long long zoobucks = 0;
    int gender = 0;  // 0 female, 1 male
    std::string nickname;
    int status = 1;
    // A nursery animal (newitem false): its row, and the row's colouring.
    long long dbid = 0;
    std::string mask, maskcolor, maskrgb;
    // Expansions: the new zoo size in tiles.
    int dimx = 0, dimy = 0;
};

// A club item bought (`ClubOption`): one of coins and zoobucks is 0.
struct ClubOption {
    std::string category;
    std::string item;
    long long zooid = 0;  // 0 for the habitats, found by name
    long long coins = 0;
    long long zoobucks = 0;
    std::string settings_option;  // the club column set to 1 once placed
};

class PurchaseHost {
public:
    virtual ~PurchaseHost() = default;
    virtual void buyZooItem(const ItemInfo2& record) = 0;
    virtual void buyZeduVideOption(const ClubOption& record) = 0;
    // The screen under the overlays takes itself down before an overlay
    // switches the scene.
    virtual void cleanup() = 0;
};

// The host the nursery opens on: a baby sent to the zoo is placed there like
// a bought animal, without a charge; when there is no room the row stays in
// the nursery.
class NurseryHost {
public:
    virtual ~NurseryHost() = default;
    virtual void addAnimalFromNursery(long long dbid) = 0;
};

// The host an overlay with lists of its own offers them: a purchase handed
// back by a list takes the overlay off its own host too and goes on to that
// host's same result operation; cleanup goes straight down.
class PurchaseForwarder : public OverlayHost, public PurchaseHost {
public:
    using OverlayHost::OverlayHost;
    void buyZooItem(const ItemInfo2& record) override;
    void buyZeduVideOption(const ClubOption& record) override;
    void cleanup() override;
};

}  // namespace ui
