/*
 * Takes overlays through their life: a factory registered by name makes one, openOn() puts it on a
 * host, and close() or handBack() takes it off again through the shared leave(). While an overlay
 * is open, the host's stack holds a strong reference to it, whereas the overlay knows its host
 * only weakly. OverlayHost lets an overlay be a host in its turn and counts what lies over it. The
 * staged waits at the end are frame listeners tied to an owner object, which is what ends them
 * early.
 */
#include "ui/overlay.h"

#include <algorithm>
#include <map>

#include "platform/resets.h"
#include "ui/activityindicator.h"

namespace ui {

namespace {

// A group made without a parent, for the overlay's root.
class RootGroup : public platform::Group {
public:
    static platform::GroupPtr make() { return std::shared_ptr<RootGroup>(new RootGroup()); }

protected:
    RootGroup() = default;
};

// The map is created on first use, so a registration made during static initialisation already
// finds it.
std::map<std::string, overlays::Factory>& registry() {
    static std::map<std::string, overlays::Factory> r;
    return r;
}

}  // namespace

bool Host::isOverlayOpen(const std::string& name) const {
    return std::any_of(stack_.begin(), stack_.end(), [&](const OverlayPtr& o) { return o->name() == name; });
}

// ---- Overlay ---------------------------------------------------------------------

Overlay::Overlay(std::string name) : name_(std::move(name)), root_(RootGroup::make()) { root_->name = name_; }

// A null root is replaced by a fresh group, so the other methods can use root_ without checking
// it.
Overlay::Overlay(std::string name, platform::GroupPtr root) : name_(std::move(name)), root_(std::move(root)) {
    if (!root_) root_ = RootGroup::make();
    root_->name = name_;
}

// Covers an overlay dropped without close(), including one that was never opened.
Overlay::~Overlay() {
    if (root_) root_->removeSelf();
}

// A missing host or a removed group returns before opened_ is set, so such an overlay can still be
// opened later. host->open() runs before the root goes in, which lets a covered host clear its own
// widgets first. build() comes last, when the root is in the group and the overlay is on the stack
// and counts as open, so it may already call close(). The overlay must be owned by a shared_ptr.
void Overlay::openOn(const HostPtr& host) {
    if (opened_ || !host) return;
    auto group = host->hostGroup();
    if (!group || group->isRemoved()) return;
    opened_ = true;
    host_ = host;
    host->open();
    group->insert(root_);
    host->stack_.push_back(shared_from_this());
    open_ = true;
    build();
}

// open_ is cleared first, so a close() or handBack() made from dismantle() returns at once.
// Erasing the stack entry may drop the last strong reference, so callers keep one of their own
// across this call.
void Overlay::leave() {
    if (!open_) return;
    open_ = false;
    dismantle();
    root_->removeSelf();
    if (auto host = this->host()) {
        auto& stack = host->stack_;
        stack.erase(std::remove_if(stack.begin(), stack.end(), [this](const OverlayPtr& o) { return o.get() == this; }),
                    stack.end());
    }
}

void Overlay::close() {
    if (!open_) return;
    auto keep = shared_from_this();  // the host's stack may hold the last reference
    auto host = this->host();
    leave();
    // Comes after leave(), so a host that shows itself again no longer finds this overlay on its
    // stack.
    if (host) host->close();
}

// host->close() is not called on this path; deliver is the only call the host gets. An empty
// deliver still takes the overlay down.
void Overlay::handBack(std::function<void(Host&)> deliver, int frames, bool loadingDialog) {
    if (!open_) return;
    auto keep = shared_from_this();
    auto host = this->host();
    leave();
    if (!host || !deliver) return;
    if (frames <= 0) {
        if (loadingDialog) activityindicator::create();
        deliver(*host);
        return;
    }
    // The wait hangs on the host's group because this overlay's root has just been removed, and a
    // wait on a removed owner never starts.
    std::weak_ptr<Host> weakHost = host;
    ui::waitFrames(
        host->hostGroup(), frames,
        [weakHost, deliver = std::move(deliver)] {
            if (auto h = weakHost.lock()) deliver(*h);
        },
        loadingDialog);
}

platform::ListenerId Overlay::onFrame(std::function<void(const platform::FrameEvent&)> fn) {
    return platform::addFrameListener(std::move(fn), root_);
}

platform::ListenerId Overlay::after(double delayMs, std::function<void()> fn, int iterations) {
    return platform::performWithDelay(delayMs, std::move(fn), iterations, root_);
}

platform::ListenerId Overlay::waitFrames(int frames, std::function<void()> fn, bool loadingDialog) {
    // The ui:: prefix picks the free function; without it the name would resolve to this method.
    return ui::waitFrames(root_, frames, std::move(fn), loadingDialog);
}

// The facet is made once and kept, so all overlays opened through it share one stack and one
// count. It cannot be made in the constructor, where weak_from_this() is still empty.
HostPtr Overlay::asHost() {
    if (!facet_) facet_ = makeHost();
    return facet_;
}

HostPtr Overlay::makeHost() { return std::make_shared<OverlayHost>(*this); }

// ---- The host facet of an overlay ------------------------------------------------------

platform::GroupPtr OverlayHost::hostGroup() {
    auto o = owner();
    return o ? o->root() : nullptr;
}

// With two overlays opened in turn the count goes to 1, which calls covered(), then to 2, which
// does nothing.
void OverlayHost::open() {
    if (++covers_ > 1) return;
    if (auto o = owner()) o->covered();
}

void OverlayHost::close() {
    // From 2 the count drops to 1 and the call returns; from 1 it drops to 0 and goes on to
    // uncovered(). At 0 it is not lowered further, yet uncovered() is still called. An owner that
    // has itself closed is left alone.
    if (covers_ > 0 && --covers_ > 0) return;
    if (auto o = owner(); o && o->isOpen()) o->uncovered();
}

void reportActivity(const Overlay& overlay, const std::string& kind, bool done) {
    if (auto host = std::dynamic_pointer_cast<ActivityHost>(overlay.host())) host->ended(kind, done);
}

// ---- Staged waits ---------------------------------------------------------------------

platform::ListenerId waitFrames(const platform::ObjectPtr& owner, int frames, std::function<void()> fn,
                                bool loadingDialog) {
    // A removed owner gets no listener and no loading dialog, and the id returned is 0. A null
    // owner passes this test.
    if (owner && owner->isRemoved()) return 0;
    if (loadingDialog) activityindicator::create();
    // The listener has to remove itself, but its id is known only once addFrameListener() has
    // returned, so both share this cell.
    auto id = std::make_shared<platform::ListenerId>(0);
    auto counted = std::make_shared<int>(0);
    // With frames 3 the first two calls only count and the third runs fn; 0 or less is raised to
    // 1.
    const int due = std::max(frames, 1);
    *id = platform::addFrameListener(
        [id, counted, due, fn = std::move(fn)](const platform::FrameEvent&) {
            if (++*counted < due) return;
            platform::removeFrameListener(*id);
            if (fn) fn();
        },
        owner);
    return *id;
}

// ---- Registry -------------------------------------------------------------------------

namespace overlays {

// Registering a name again replaces its factory.
void registerOverlay(const std::string& name, Factory factory) { registry()[name] = std::move(factory); }

void unregisterOverlay(const std::string& name) { registry().erase(name); }

bool isRegistered(const std::string& name) { return registry().count(name) > 0; }

OverlayPtr open(const std::string& name, const HostPtr& host, const platform::Json& params) {
    auto it = registry().find(name);
    if (it == registry().end() || !host) return nullptr;
    auto overlay = it->second(params);
    if (!overlay) return nullptr;
    overlay->openOn(host);
    // openOn() can decline, for example when the host's group has been removed; the caller then
    // gets null and the new overlay is dropped.
    return overlay->isOpen() ? overlay : nullptr;
}

void reset() { registry().clear(); }

}  // namespace overlays

const platform::ResetRegistration overlaysReset{platform::ResetOrder::Screens, "ui.overlays", overlays::reset};

}  // namespace ui
