// Storage "zooinventory": the zoo items of the cage shown that stand off the
// map (status -1), three a page. A stored item can go back on the map ("use")
// or be sold for coins; a stored animal can only be sold. Foods and sidewalks
// in storage are not listed (the food panel offers the foods).
//
// Storage is an overlay of the zoo screen. A used item reaches the zoo through
// the core's pending purchase and the use callback, which the zoo screen
// passes to place it (through its move mode, at no cost). A sale's coins reach
// the HUD bar through the model's change events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/services.h"
#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops::zooinventory {

inline constexpr const char* kStorage = ui::overlayname::kStorage;

struct StorageRow {
    long long itemlocalid = 0;  // the zooitems row
    long long itemid = 0;       // catalogue id
    std::string itemname;
    std::string itemcategory;   // getItemType of the name
    std::string category = "Storage";
    int index = 0;  // position in the whole list, from 1
    std::string title;
    std::string subtitle;
    std::string subtitle2;  // items: "$" and the resale price
    int gender = 0;
    std::string image;
    bool animal() const;
};

// The stored rows of that cage as listed: by lower-cased catalogue title, no
// foods or sidewalks, numbered from 1.
std::vector<StorageRow> storageRows(int cage);

// The coins a stored thing sells for: an animal its whole catalogue price; an
// item with a zoo-bucks price three quarters of 50 coins a buck; any other
// item three quarters of its coin price, rounded down.
long long resalePrice(const std::string& itemname, bool animal);

// The club column a club stand's sale gives back ("" for any other item).
std::string clubOptionOf(const std::string& itemname);

using Callback = std::function<void()>;

// Opens storage on the host: `use` runs once storage has closed after a use
// or an animal's sale.
ui::OverlayPtr open(const ui::HostPtr& host, Callback use);

// What storage opened by name (from the zoo screen's options menu) does with
// what the player chose; installed when the game is wired up.
struct ZooCallbacks {
    // Puts a used stored item back on the map through the zoo's pending move.
    core::Seam<void()> use{"storageUse"};
};
ZooCallbacks& zooCallbacks();

// Registers storage under its module name, opened with zooCallbacks().
void registerOverlay();

void reset();

}  // namespace shops::zooinventory
