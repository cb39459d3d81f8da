// The overlay host `screenGroup`: the group every overlay screen of the zoo
// screen is drawn into. It keeps the stack of open overlays (ui::Host) and
// the stack of parts open over the map, and so decides what is modal; and it
// carries the operations overlays call when they open, close or hand a result
// back. The operations act on the zoo screen that made it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "ui/habitathosts.h"
#include "ui/overlay.h"
#include "ui/purchasehost.h"
#include "ui/visithost.h"

namespace zoo {

struct ZooScreen;

// The records and operations of a purchase handed back (see ui/purchasehost.h).
using ui::ClubOption;
using ui::ItemInfo2;
using ui::PurchaseForwarder;
using ui::PurchaseHost;

class ZooHost : public platform::Group,
                public ui::Host,
                public PurchaseHost,
                public ui::NurseryHost,
                public ui::ThemeHost,
                public ui::CleanAllHost,
                public ui::ZooVisitHost {
public:
    // The host of `screen`'s overlays, acting on that screen until it is torn
    // down; the screen detaches it when it goes (an overlay may hold the host longer).
    static std::shared_ptr<ZooHost> make(ZooScreen& screen);
    void detach() { screen_ = nullptr; }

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

    // Parts shown over the map, not in the host (the item and sidewalk menus,
    // the level-up and tutorial dialogs, a daily reminder): the part opens on
    // this stack with the object that is it on screen and closes itself off
    // it again; a part whose object has been removed has closed. Opening an
    // open part again brings it to the top of the stack.
    void openPart(const platform::ObjectPtr& part);
    void closePart(const platform::ObjectPtr& part);
    bool isPartOpen(const platform::ObjectPtr& part) const;
    // An overlay or a part over the map is open: pan and pinch are ignored.
    bool isModal() const;
    // Overlays opened and not yet ended.
    int openCount() const { return opens_; }

protected:
    explicit ZooHost(ZooScreen& screen) : screen_(&screen) {}

private:
    // The screen acted on, while it is not torn down.
    ZooScreen* liveScreen() const;

    ZooScreen* screen_;
    std::vector<std::weak_ptr<platform::DisplayObject>> parts_;
    int opens_ = 0;
};
using ZooHostPtr = std::shared_ptr<ZooHost>;

}  // namespace zoo
