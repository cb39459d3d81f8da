// Taps on the map: the item tap dispatcher (`zooItemTouch`) that turns a short tap on an item into its
// dialog or menu, and the owner's sidewalk menu (`sidewalkTouch`), whose
// Remove takes one sidewalk piece off the map.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "zoo/isogrid.h"

namespace zoo {

struct ZooScreen;

// The owner's sidewalk menu, made when it first opens over a tapped piece;
// Remove acts on that piece.
class SidewalkMenu {
public:
    explicit SidewalkMenu(ZooScreen& screen) : s_(screen) {}
    SidewalkMenu(const SidewalkMenu&) = delete;
    SidewalkMenu& operator=(const SidewalkMenu&) = delete;

    // Touch listener of the owner's sidewalk tiles: a tap opens the menu.
    platform::TouchListener tileListener();
    bool tileTouch(platform::TouchEvent& event);
    // The menu's buttons: Close hides it, Remove takes the piece it was
    // opened for off the map (its row to storage, status -1, and the backend
    // told), then the walkers are seated again.
    void close();
    void removePiece();

    const platform::GroupPtr& root() const { return root_; }
    const std::shared_ptr<SidewalkPiece>& piece() const { return piece_; }

private:
    void build();
    platform::TouchListener onRelease(void (SidewalkMenu::*action)());

    ZooScreen& s_;
    platform::GroupPtr root_;
    std::shared_ptr<SidewalkPiece> piece_;
};

// A touch is a tap on an item when it ends less than 20 points from where it
// began on both axes, on a sidewalk piece less than 15.
inline constexpr double kItemTapLimit = 20;
inline constexpr double kSidewalkTapLimit = 15;

// What a tap on an item opens, by the catalogue's type of its name.
enum class ItemTap { AnimalDialog, HabitatMenu, BuildingMenu, DecorationMenu };
// Nothing for a habitat while the tutorial runs; every type the dispatcher does
// not know (decorations, the windmills, "atm", "restroom") opens the decoration menu.
std::optional<ItemTap> itemTapFor(const std::string& zooname);

// Touch listener of the map's items on screen `s` (dispatches a tap to the
// item's dialog or menu).
platform::TouchListener itemTouchListener(ZooScreen& s);
bool zooItemTouch(ZooScreen& s, platform::TouchEvent& event);

}  // namespace zoo
