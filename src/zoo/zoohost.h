// The overlay host `screenGroup`: the group every overlay screen of the zoo
// screen is drawn into. It keeps the stack of open overlays (ui::Host) and
// the dialogs open on the map, and so decides what is modal; and it carries
// the operations overlays call when they open, close or hand a result back.
// The operations act on the one zoo screen shown.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/display.h"
#include "ui/overlay.h"

namespace zoo {

// A bought item handed back by a store list (`itemInfo2`).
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

// A club reward handed back by the club screen or the buildings list.
struct ClubOption {
    std::string category;
    std::string item;
    long long zooid = 0;
    long long coins = 0;
    long long zoobucks = 0;
    std::string settings_option;
};

// The purchases an overlay hands back: the zoo host places them; a host in
// between (the store menu over its lists) forwards them to its own host.
class PurchaseHost {
public:
    virtual ~PurchaseHost() = default;
    virtual void buyZooItem(const ItemInfo2& record) = 0;
    virtual void buyZeduVideOption(const ClubOption& record) = 0;
};

// The host an overlay with lists of its own (the store menu) offers them:
// a purchase handed back by a list takes the overlay off its own host too
// and goes on to that host's same result operation.
class PurchaseForwarder : public ui::OverlayHost, public PurchaseHost {
public:
    using OverlayHost::OverlayHost;
    void buyZooItem(const ItemInfo2& record) override;
    void buyZeduVideOption(const ClubOption& record) override;
};

// The dialogs and menus shown over the map (not in the host): while one is
// open the map neither pans nor zooms.
enum class MapDialog {
    ItemMenu,       // the decoration menu
    HabitatMenu,    // also while its removal question is shown
    BuildingMenu,
    NewLevel,       // the level-up dialog
    Tutorial,
    Notification,   // a daily reminder
    SidewalkMenu,
};

class ZooHost : public platform::Group, public ui::Host, public PurchaseHost {
public:
    static std::shared_ptr<ZooHost> make();

    // ui::Host: overlays go into this group. open hides the map, the zoo's
    // buttons, the options menu and the HUD bar and stops the main loop; the
    // close of the last overlay open brings them back (the menu stays hidden)
    // and starts the loop again (exactly one registration).
    platform::GroupPtr hostGroup() override;
    void open() override;
    void close() override;

    // Results handed back by overlays; each closes the host first.
    void buyZooItem(const ItemInfo2& record) override;
    void buyZeduVideOption(const ClubOption& record) override;
    void addAnimalFromNursery(long long dbid);
    void customizeHabitat(long long dbid, const std::string& zooname, const std::string& theme);
    // The clean-all game's end: every dirty animal is cleaned, each paying
    // `coins` and `points`. The game closes the host itself afterwards.
    void cleanAllFinished(long long coins, long long points);
    // The zoo screen's teardown, for an overlay that switches scene itself.
    void cleanup();
    // Shows the zoo of currentZooOwner (set by the caller) through the reload scene.
    void visitOtherZoo();

    // Dialogs over the map, opened and closed by the parts that show them.
    void dialogOpened(MapDialog dialog) { dialogs_.insert(dialog); }
    void dialogClosed(MapDialog dialog) { dialogs_.erase(dialog); }
    bool isDialogOpen(MapDialog dialog) const { return dialogs_.count(dialog) > 0; }
    // An overlay or a dialog over the map is open: pan and pinch are ignored.
    bool isModal() const { return hasOpenOverlay() || !dialogs_.empty(); }
    // Overlays opened and not yet ended.
    int openCount() const { return opens_; }

protected:
    ZooHost() = default;

private:
    std::set<MapDialog> dialogs_;
    int opens_ = 0;
};
using ZooHostPtr = std::shared_ptr<ZooHost>;

}  // namespace zoo
