/*
 * Switches between the zoo map and the overlays above it: opening hides the map and stops its main
 * loop, closing restores both. Operations that bring a result back, such as a purchase, first
 * close the host and then act on the screen. Overlays are counted, so nested ones restore the map
 * once, at the last close. Smaller parts are tracked by weak references and affect only whether
 * the host is modal.
 */
#include "zoo/zoohost.h"

#include <algorithm>

#include "core/gamestate.h"
#include "platform/scene.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"
#include "core/zooitems.h"
#include "platform/db.h"
#include "zoo/itemmenus.h"
#include "zoo/questrewards.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zoofurniture.h"
#include "zoo/zooscreen.h"
#include "zoo/zootaps.h"

namespace zoo {

namespace {

// Accepts null, so open() and close() can name each button whether or not this visit made it.
void setShown(const platform::ObjectPtr& object, bool shown) {
    if (object) object->isVisible = shown;
}

}  // namespace

// The host must be owned by a shared_ptr from the start, because hostGroup() calls
// shared_from_this().
std::shared_ptr<ZooHost> ZooHost::make(ZooScreen& screen) { return std::shared_ptr<ZooHost>(new ZooHost(screen)); }

// A torn down screen leaves the host nothing to act on.
ZooScreen* ZooHost::liveScreen() const { return screen_ && !screen_->tornDown ? screen_ : nullptr; }

platform::GroupPtr ZooHost::hostGroup() { return std::static_pointer_cast<platform::Group>(shared_from_this()); }

void ZooHost::open() {
    // Counted before the screen is checked, so opens and closes stay paired even on a torn down
    // screen.
    ++opens_;
    auto* s = liveScreen();
    if (!s) return;
    // The menus over the map close: left open they would show, and take
    // taps, around the overlay.
    s->menus->closeAll();
    s->sidewalk->close();
    setShown(s->mainGroup, false);
    setShown(s->options.menu(), false);
    setShown(s->options.optionsButton(), false);
    setShown(s->questColumn.group(), false);
    setShown(s->options.closeButton(), false);
    if (!s->pinch.zoomOn) {
        s->stepZoom.showButtons(false);
    }
    setShown(s->options.backButton(), false);
    ui::gamebar::close();
    s->removeEnterFrame();
    // Comes last, so that the host lies above its siblings when the overlay shows.
    toFront();
}

void ZooHost::close() {
    // Another overlay is still open on the host: the map stays hidden for it.
    if (opens_ > 0 && --opens_ > 0) return;
    auto* s = liveScreen();
    if (!s) return;
    const bool owner = core::isZooOwner();
    s->loopPaused = 0;
    setShown(s->mainGroup, true);
    setShown(s->options.optionsButton(), owner);
    // The bar was closed by open(), not hidden, so it has to be made anew.
    if (owner) showOwnersGamebar(*s);
    setShown(s->questColumn.group(), true);
    setShown(s->options.closeButton(), true);
    if (!s->pinch.zoomOn) {
        s->stepZoom.showButtons(true);
    }
    setShown(s->options.backButton(), !owner);
    s->questRewards.showNext();
    // A close without a matching open finds the loop still registered; removing it first keeps it
    // from being registered twice.
    s->removeEnterFrame();
    s->addEnterFrame();
}

void ZooHost::buyZooItem(const ItemInfo2& record) {
    close();
    ui::activityindicator::close();
    if (auto* s = screen_) placeBoughtItem(*s, record);
}

void ZooHost::buyZeduVideOption(const ClubOption& record) {
    close();
    if (auto* s = screen_) buyZeduVide(*s, record);
}

void ZooHost::addAnimalFromNursery(long long dbid) {
    close();
    core::setZooCage(1);
    auto rows = core::GetZooItemByDBID(dbid);
    if (rows.empty()) return;
    const auto& row = rows.front();
    using platform::db::asInt;
    using platform::db::asText;
    ItemInfo2 rec;
    // The animal is already owned: the record keeps its dbid, costs 0 and is not marked new, so
    // placing it moves an existing row.
    rec.newitem = false;
    rec.dbid = dbid;
    rec.zooid = asInt(row, "zooid");
    rec.zooname = asText(row, "zooname");
    rec.zooimage = asText(row, "zooimage");
    rec.cost = 0;
    rec.gender = static_cast<int>(asInt(row, "gender"));
    rec.nickname = asText(row, "nickname");
    rec.category = core::animalCategory;
    rec.mask = asText(row, "mask");
    rec.maskcolor = asText(row, "maskcolor");
    rec.maskrgb = asText(row, "maskrgb");
    rec.status = 1;
    auto* s = screen_;
    if (!s || !buyAnimal(*s, rec)) return;  // no room: the animal stays in the nursery
    // The request names the row by the cage it leaves.
    core::setZooCage(2);
    core::updateZooItemCage(dbid, 1);
    // The cage is a setting shared beyond this call, so it goes back to the map's after the
    // request.
    core::setZooCage(1);
}

void ZooHost::customizeHabitat(long long dbid, const std::string& zooname, const std::string& theme) {
    close();
    if (auto* s = screen_) rethemeHabitat(*s, dbid, zooname, theme);
}

// Unlike the purchases, this does not close the host first.
void ZooHost::cleanAllFinished(long long coins, long long points) { if (auto* s = liveScreen()) s->menus->cleanAllFinished(coins, points); }

void ZooHost::cleanup() {
    if (screen_) screen_->tearDown();
}

void ZooHost::visitOtherZoo() {
    if (screen_) {
        screen_->tearDown();
        screen_->removeEnterFrame();
    }
    // Set before the scene change, so that the next scene finds the mode in place.
    core::setVisitMode(3);
    platform::scenes::changeScene("loadzoofromzoo");
}


namespace {

// A part counts as closed once it is destroyed, or once it is removed from the display while
// someone still holds it.
bool isOpen(const std::weak_ptr<platform::DisplayObject>& entry) {
    auto part = entry.lock();
    return part && !part->isRemoved();
}

}  // namespace

void ZooHost::openPart(const platform::ObjectPtr& part) {
    if (!part) return;
    // Dropping an earlier entry first keeps a part listed once, however often it is opened.
    closePart(part);
    parts_.push_back(part);
}

void ZooHost::closePart(const platform::ObjectPtr& part) {
    // Parts that have gone are dropped on the way.
    std::erase_if(parts_, [&](const auto& entry) { return !isOpen(entry) || entry.lock() == part; });
}

bool ZooHost::isPartOpen(const platform::ObjectPtr& part) const {
    return part && std::any_of(parts_.begin(), parts_.end(),
                               [&](const auto& entry) { return isOpen(entry) && entry.lock() == part; });
}

bool ZooHost::isModal() const {
    // Parts are checked for being alive, so one that vanished without closePart doesn't keep the
    // host modal.
    return hasOpenOverlay() || std::any_of(parts_.begin(), parts_.end(), isOpen);
}

}  // namespace zoo
