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
#include "ui/habitathosts.h"
#include "ui/overlay.h"
#include "ui/purchasehost.h"
#include "ui/visithost.h"

namespace zoo {

// The records and operations of a purchase handed back (see ui/purchasehost.h).
using ui::ClubOption;
using ui::ItemInfo2;
using ui::PurchaseForwarder;
using ui::PurchaseHost;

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

class ZooHost : public platform::Group,
                public ui::Host,
                public PurchaseHost,
                public ui::NurseryHost,
                public ui::ThemeHost,
                public ui::CleanAllHost,
                public ui::ZooVisitHost {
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
    void addAnimalFromNursery(long long dbid) override;
    void customizeHabitat(long long dbid, const std::string& zooname, const std::string& theme) override;
    // The clean-all game's end: every dirty animal is cleaned, each paying
    // `coins` and `points`. The game closes the host itself afterwards.
    void cleanAllFinished(long long coins, long long points) override;
    // The zoo screen's teardown, for an overlay that switches scene itself.
    void cleanup() override;
    // Shows the zoo of currentZooOwner (set by the caller) through the reload scene.
    void visitOtherZoo() override;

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
