// Screens that open over a scene instead of replacing it (stores, menus,
// lists, interiors, walls, the studio): overlays on a host.
//
// An overlay is an object with one root group. Everything it runs belongs to
// that root: frame listeners and timers made through onFrame/after/waitFrames
// and transitions of the objects inside it, so that removing the root ends
// them all. The protocol between an overlay and its host:
//   - openOn(host): host.open(), the root into the host's group, the overlay
//     onto the host's stack, then build();
//   - close(): the root removed, the overlay off the stack, host.close();
//   - handBack(deliver, frames): the root removed and the overlay off the
//     stack, then (after `frames` frames, with the loading dialog shown
//     meanwhile when asked) deliver(host) calls one of the host's result
//     operations instead of close.
// An overlay that opens further overlays over itself is their host through
// asHost(): the facet's open and close call covered() and uncovered(), and
// its group is the overlay's root.
//
// Overlays are registered by module name, the way scenes are (each module
// registers its own once, from game::installServices), and opened by that
// name, so that any screen can open any overlay without knowing its type.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "platform/display.h"
#include "platform/json.h"
#include "platform/runtime.h"

namespace ui {

class Overlay;
using OverlayPtr = std::shared_ptr<Overlay>;

// What overlays open on.
class Host {
public:
    virtual ~Host() = default;
    // The group the overlays' roots go into.
    virtual platform::GroupPtr hostGroup() = 0;
    // An overlay starts; an overlay ended (closed, or its result delivered).
    // A host counts them: it comes back only when the last one open has
    // ended, so a second overlay opened on it keeps it covered until both
    // are gone. A close with none counted still brings it back.
    virtual void open() = 0;
    virtual void close() = 0;

    // The overlays open on this host, oldest first (and the newest).
    const std::vector<OverlayPtr>& openOverlays() const { return stack_; }
    OverlayPtr topOverlay() const { return stack_.empty() ? nullptr : stack_.back(); }
    bool hasOpenOverlay() const { return !stack_.empty(); }
    // Whether an overlay of that module name is open on this host.
    bool isOverlayOpen(const std::string& name) const;

private:
    friend class Overlay;
    std::vector<OverlayPtr> stack_;
};
using HostPtr = std::shared_ptr<Host>;

class Overlay : public std::enable_shared_from_this<Overlay> {
public:
    virtual ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    const std::string& name() const { return name_; }
    // The root group, named after the overlay.
    const platform::GroupPtr& root() const { return root_; }
    // The host it is open on; nullptr before openOn and once it has gone.
    HostPtr host() const { return host_.lock(); }
    bool isOpen() const { return open_; }

    // Opens on the host (see above). An overlay opens once.
    void openOn(const HostPtr& host);
    // Closes: nothing of it keeps running. Does nothing when not open.
    void close();
    // Hands a result back through one of the host's operations instead of
    // closing. The overlay is gone at once; the call comes `frames` frames
    // later (0: at once), the wait belonging to the host's group so that it
    // ends with the host. With `loadingDialog` the loading dialog opens now;
    // the result operation closes it. Nothing is called when the host has gone.
    void handBack(std::function<void(Host&)> deliver, int frames = 0, bool loadingDialog = false);
    // The same, for a result operation of a host type H: nothing is called
    // when the host is not an H.
    template <class H>
    void handBackTo(std::function<void(H&)> deliver, int frames = 0, bool loadingDialog = false) {
        handBack(
            [deliver = std::move(deliver)](Host& h) {
                if (auto* typed = dynamic_cast<H*>(&h)) deliver(*typed);
            },
            frames, loadingDialog);
    }

    // A frame listener, a timer and a staged wait that belong to the root.
    platform::ListenerId onFrame(std::function<void(const platform::FrameEvent&)> fn);
    platform::ListenerId after(double delayMs, std::function<void()> fn, int iterations = 1);
    // A subscription to one of the model's changes (core/events.h) that ends with the root.
    template <class Event>
    core::events::Subscription onChange(std::function<void(const Event&)> fn) {
        return core::events::subscribe<Event>(std::move(fn), root());
    }
    platform::ListenerId waitFrames(int frames, std::function<void()> fn, bool loadingDialog = false);

    // The host that overlays opened over this one use.
    HostPtr asHost();

protected:
    explicit Overlay(std::string name);
    // An overlay whose root is a group made before it (a screen built by a
    // library of its own); the root takes the overlay's name.
    Overlay(std::string name, platform::GroupPtr root);
    // Makes the widgets; called by openOn once the root is in the host.
    virtual void build() {}
    // Called by the host facet: an overlay opens over this one (remove or hide
    // the own widgets), and one that did has ended (build or show them again).
    virtual void covered() {}
    virtual void uncovered() {}
    // The host facet asHost() hands out; an overlay that forwards results to
    // its own host returns a subclass of OverlayHost with those operations.
    virtual HostPtr makeHost();
    // Before the root goes, on close and hand-back: remove what does not
    // belong to the root (module-level widgets such as the HUD bar or a list).
    virtual void dismantle() {}

private:
    friend class OverlayHost;
    void leave();
    std::string name_;
    platform::GroupPtr root_;
    std::weak_ptr<Host> host_;
    HostPtr facet_;
    bool open_ = false;
    bool opened_ = false;
};

// The default host facet of an overlay.
class OverlayHost : public Host {
public:
    explicit OverlayHost(Overlay& owner) : owner_(owner.weak_from_this()) {}
    platform::GroupPtr hostGroup() override;
    void open() override;
    void close() override;

protected:
    std::shared_ptr<Overlay> owner() const { return owner_.lock(); }

private:
    std::weak_ptr<Overlay> owner_;
    int covers_ = 0;
};

// What an activity over a screen (a zoo show) reports once when it ends: its
// kind, and whether it was done.
using ActivityCallback = std::function<void(const std::string& kind, bool done)>;

// The host of an activity over a screen that its opener hides and restores by
// hand: opening and closing on it leave the screen as it is, and the
// activity's end goes to the opener's callback.
class ActivityHost : public Host {
public:
    ActivityHost(const platform::GroupPtr& group, ActivityCallback ended) : group_(group), ended_(std::move(ended)) {}
    platform::GroupPtr hostGroup() override { return group_.lock(); }
    void open() override {}
    void close() override {}
    void ended(const std::string& kind, bool done) {
        if (ended_) ended_(kind, done);
    }

private:
    std::weak_ptr<platform::Group> group_;
    ActivityCallback ended_;
};

// Reports the end of the activity `overlay` runs to the host it is open on,
// when that is an ActivityHost; nothing otherwise.
void reportActivity(const Overlay& overlay, const std::string& kind, bool done);

// A staged wait: fn runs once on the `frames`-th frame from now (at least
// one), unless `owner` has been removed by then. With `loadingDialog` the
// loading dialog opens at once and stays open for whoever acts next.
platform::ListenerId waitFrames(const platform::ObjectPtr& owner, int frames, std::function<void()> fn,
                                bool loadingDialog = false);

namespace overlays {

// Makes a fresh overlay of one module; params carry what the opener hands it.
using Factory = std::function<OverlayPtr(const platform::Json& params)>;

void registerOverlay(const std::string& name, Factory factory);
// Forgets one registration.
void unregisterOverlay(const std::string& name);
bool isRegistered(const std::string& name);
// Makes the overlay of that module and opens it on the host; nullptr when no
// module of that name is registered.
OverlayPtr open(const std::string& name, const HostPtr& host, const platform::Json& params = {});
// Forgets every registration.
void reset();

}  // namespace overlays

}  // namespace ui
