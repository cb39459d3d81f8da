/*
 * Drives everything timed by counting frames: the time is the frame number times a fixed frame
 * length, never the wall clock. One State object holds the listeners, timers and tweens, and
 * stepFrame raises the counter before it runs timers, tweens, tilt, physics and frame listeners.
 * The timer, tween, frame and touch passes first collect ids and then look each one up again,
 * because a callback may add or remove entries and so invalidate iterators. Callbacks are copied
 * before they are called for the same reason.
 */
#include "platform/runtime.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/physics.h"
#include "platform/render_internal.h"
#include "platform/tilt.h"

namespace platform {

namespace {

// One counter serves every kind of entry, starting at 1 because addTween returns 0 when there is
// nothing to tween. resetRuntime does not rewind it, so an id kept from before a reset matches
// nothing made later.
ListenerId nextId = 1;

struct FrameListener {
    ListenerId id;
    std::function<void(const FrameEvent&)> fn;
    // Compared by address in cancelOwnedBy and never dereferenced, so it may outlive the object.
    // Null means no owner.
    const DisplayObject* owner;
};

struct Timer {
    ListenerId id;
    long long intervalFrames;
    long long dueFrame;
    int iterations;  // 0: for ever
    int fired = 0;
    bool paused = false;
    // Frames left when the timer was paused, at least 1. While paused, dueFrame is out of date,
    // and resumeTimer rebuilds it from this.
    long long remainingWhenPaused = 0;
    std::function<void(const TimerEvent&)> fn;
    const DisplayObject* owner;
};

// The object is held weakly, so a running tween does not keep it alive. The raw pointer is there
// to be compared in cancelTransitionsOf.
struct Tween {
    ListenerId id;
    std::weak_ptr<DisplayObject> obj;
    const DisplayObject* raw;
    TweenParams p;
    bool from;
    double startAt;  // engine time the tween starts
    bool started = false;
    // start and end values of the tweened fields
    struct Field { double DisplayObject::*member; double start, end; };
    // Holds only the fields the parameters name, so two tweens on different fields of one object
    // do not overwrite each other.
    std::vector<Field> fields;
    // Width and height sit apart because they are members of Rect and Image, out of reach of a
    // DisplayObject member pointer. Start and end are set together, or both stay empty for an
    // object without a size.
    std::optional<double> w0, w1, h0, h1;
};

struct State {
    long long frame = 0;
    std::vector<FrameListener> frameListeners;
    std::vector<Timer> timers;
    std::vector<Tween> tweens;
    std::vector<std::pair<ListenerId, std::function<bool(TouchEvent&)>>> touchListeners;
    std::vector<std::pair<ListenerId, std::function<void(SystemEventType)>>> systemListeners;
    bool exitRequested = false;
    int exitStatus = 0;
    int closeStatus = 0;
};

State& st() {
    static State s;
    return s;
}

// Multiplied afresh from the counter instead of summed up, so rounding does not build up over a
// long run. Frame 30 gives 1000 ms.
double nowMs() { return static_cast<double>(st().frame) * kFrameMs; }

// 100 ms makes 3 frames, 101 ms makes 4, and zero or a negative delay makes 1. The small
// subtraction keeps a quotient that rounding left just above a whole number from costing an extra
// frame.
long long framesFor(double ms) {
    // Rounded up to whole frames, at least one: a timer never fires in the frame it was made.
    long long f = static_cast<long long>(std::ceil(ms / kFrameMs - 1e-9));
    return std::max(1LL, f);
}

// Setting a size is only possible on shapes and images.
void setSize(DisplayObject& o, std::optional<double> w, std::optional<double> h) {
    if (auto* r = dynamic_cast<Rect*>(&o)) {
        if (w) r->w = *w;
        if (h) r->h = *h;
    } else if (auto* im = dynamic_cast<Image*>(&o)) {
        if (w) im->w = *w;
        if (h) im->h = *h;
    }
}
// Empty for an object that is neither shape nor image, which makes startTween leave the width out.
std::optional<double> getWidth(DisplayObject& o) {
    if (auto* r = dynamic_cast<Rect*>(&o)) return r->w;
    if (auto* im = dynamic_cast<Image*>(&o)) return im->w;
    return std::nullopt;
}
std::optional<double> getHeight(DisplayObject& o) {
    if (auto* r = dynamic_cast<Rect*>(&o)) return r->h;
    if (auto* im = dynamic_cast<Image*>(&o)) return im->h;
    return std::nullopt;
}

// Reads the current values now, so a delayed tween sets off from wherever the object is by then.
// With x at 10 and a parameter of 50, a plain tween runs from 10 to 50 and a delta one from 10 to
// 60. As a "from" tween, x jumps to 50 (or 60) and runs back to 10.
void startTween(Tween& tw, DisplayObject& o) {
    tw.started = true;
    auto add = [&](double DisplayObject::*m, const std::optional<double>& v) {
        if (!v) return;
        double cur = o.*m;
        double target = tw.p.delta ? cur + *v : *v;
        if (tw.from) {
            tw.fields.push_back({m, target, cur});
            o.*m = target;
        } else {
            tw.fields.push_back({m, cur, target});
        }
    };
    add(&DisplayObject::x, tw.p.x);
    add(&DisplayObject::y, tw.p.y);
    add(&DisplayObject::alpha, tw.p.alpha);
    add(&DisplayObject::xScale, tw.p.xScale);
    add(&DisplayObject::yScale, tw.p.yScale);
    add(&DisplayObject::rotation, tw.p.rotation);
    if (tw.p.width) {
        if (auto cw = getWidth(o)) {
            double target = tw.p.delta ? *cw + *tw.p.width : *tw.p.width;
            tw.w0 = tw.from ? target : *cw;
            tw.w1 = tw.from ? *cw : target;
        }
    }
    if (tw.p.height) {
        if (auto ch = getHeight(o)) {
            double target = tw.p.delta ? *ch + *tw.p.height : *tw.p.height;
            tw.h0 = tw.from ? target : *ch;
            tw.h1 = tw.from ? *ch : target;
        }
    }
}

// At a share of 1 the stored end value itself is written, so neither rounding nor the easing's own
// last value can leave the object slightly off.
void applyTween(Tween& tw, DisplayObject& o, double t) {
    double e = t >= 1 ? 1 : ease(tw.p.easing, t);
    for (auto& f : tw.fields) o.*(f.member) = t >= 1 ? f.end : f.start + (f.end - f.start) * e;
    std::optional<double> w, h;
    if (tw.w0) w = t >= 1 ? *tw.w1 : *tw.w0 + (*tw.w1 - *tw.w0) * e;
    if (tw.h0) h = t >= 1 ? *tw.h1 : *tw.h0 + (*tw.h1 - *tw.h0) * e;
    if (w || h) setSize(o, w, h);
}

ListenerId addTween(const ObjectPtr& obj, TweenParams p, bool from) {
    // An absent or removed object gets no tween, and the caller gets 0, which no real tween has as
    // its id.
    if (!obj || obj->isRemoved()) return 0;
    Tween tw;
    tw.id = nextId++;
    tw.obj = obj;
    tw.raw = obj.get();
    tw.from = from;
    tw.startAt = nowMs() + std::max(0.0, p.delay);
    tw.p = std::move(p);
    ListenerId id = tw.id;
    // A transition "from" values jumps there at once when it has no delay.
    if (from && tw.p.delay <= 0) startTween(tw, *obj);
    st().tweens.push_back(std::move(tw));
    return id;
}

// A tween made by a callback in this pass is not among the collected ids and takes its first step
// in the next frame. The locked pointer keeps the object alive through both callbacks.
void stepTweens() {
    double now = nowMs();
    std::vector<ListenerId> ids;
    for (auto& tw : st().tweens) ids.push_back(tw.id);
    for (ListenerId id : ids) {
        auto& v = st().tweens;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& t) { return t.id == id; });
        if (it == v.end()) continue;
        auto obj = it->obj.lock();
        if (!obj || obj->isRemoved()) {
            v.erase(it);
            continue;
        }
        if (now < it->startAt) continue;
        if (!it->started) {
            startTween(*it, *obj);
            if (it->p.onStart) {
                auto cb = it->p.onStart;
                cb(obj);
                // onStart may have cancelled this tween or added others, so the old iterator
                // cannot be trusted and the id is looked up again.
                it = std::find_if(v.begin(), v.end(), [&](auto& t) { return t.id == id; });
                if (it == v.end()) continue;
            }
        }
        // A time of zero or less finishes in the step that starts it. Otherwise the share counts
        // from startAt: a 500 ms tween made at time 0 without delay stands at 0.2 in frame 3 and
        // completes in frame 15.
        double t = it->p.time <= 0 ? 1 : (now - it->startAt) / it->p.time;
        applyTween(*it, *obj, std::min(1.0, t));
        // The tolerance accepts a share that rounding left a hair below 1, which would otherwise
        // cost another frame. The tween is erased before onComplete runs, so the callback finds it
        // gone and can start a new one on the same object.
        if (t >= 1 - 1e-9) {
            auto cb = it->p.onComplete;
            v.erase(it);
            if (cb) cb(obj);
        }
    }
}

// A timer made in frame 10 with a delay of 100 ms fires in frames 13, 16 and 19, as long as it has
// iterations left. Timers made during the pass wait for a later frame.
void stepTimers() {
    long long frame = st().frame;
    std::vector<ListenerId> ids;
    for (auto& t : st().timers) ids.push_back(t.id);
    for (ListenerId id : ids) {
        auto& v = st().timers;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& t) { return t.id == id; });
        if (it == v.end() || it->paused || it->dueFrame > frame) continue;
        it->fired++;
        TimerEvent ev{it->fired, id};
        auto fn = it->fn;
        // With iterations at 0 this never holds, so the timer repeats until it is cancelled. The
        // entry is erased or rescheduled before fn runs, because fn may cancel this very timer or
        // add others.
        bool last = it->iterations > 0 && it->fired >= it->iterations;
        if (last)
            v.erase(it);
        else
            it->dueFrame = frame + it->intervalFrames;
        fn(ev);
    }
}

void stepFrameListeners() {
    FrameEvent ev{st().frame, nowMs()};
    std::vector<ListenerId> ids;
    for (auto& l : st().frameListeners) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto& v = st().frameListeners;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& l) { return l.id == id; });
        if (it == v.end()) continue;
        auto fn = it->fn;  // the listener may remove itself
        fn(ev);
    }
}

}  // namespace

double ease(Easing e, double t) {
    // Callers may pass a share outside the range; the formulas below are meant for 0 to 1 only.
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Easing::Linear: return t;
        case Easing::InQuad: return t * t;
        case Easing::OutQuad: return t * (2 - t);
        case Easing::InOutQuad: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        // The power never reaches 0 (at t = 0 it is 2 to the -10, about 0.001), so the exponential
        // curves pin their ends by hand.
        case Easing::InExpo: return t == 0 ? 0 : std::pow(2, 10 * (t - 1));
        case Easing::OutExpo: return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
        case Easing::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Easing::InCubic: return t * t * t;
        case Easing::OutCubic: { double u = t - 1; return u * u * u + 1; }
        case Easing::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Easing::InSine: return 1 - std::cos(t * M_PI / 2);
        case Easing::OutSine: return std::sin(t * M_PI / 2);
        case Easing::InOutSine: return -(std::cos(M_PI * t) - 1) / 2;
        // The result passes 1 and then comes back, so a tweened value briefly goes beyond its end.
        // InBack does the reverse and first dips below 0: at t = 0.5 it gives about -0.088.
        case Easing::OutBack: {
            const double c1 = 1.70158, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
        }
        case Easing::InBack: {
            const double c1 = 1.70158, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
        case Easing::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * M_PI / 3)) + 1;
        // Four parabolas of equal steepness, each shifted to its own low point: 0, 0.75, 0.9375
        // and 0.984375. Neighbours meet at 1, for instance at t = 1 / 2.75, where 7.5625 * t * t
        // is exactly 1. Changing one constant alone breaks the joins.
        case Easing::OutBounce: {
            const double n1 = 7.5625, d1 = 2.75;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) { t -= 1.5 / d1; return n1 * t * t + 0.75; }
            if (t < 2.5 / d1) { t -= 2.25 / d1; return n1 * t * t + 0.9375; }
            t -= 2.625 / d1;
            return n1 * t * t + 0.984375;
        }
    }
    return t;
}

double engineTime() { return nowMs(); }
long long frameCount() { return st().frame; }

ListenerId addFrameListener(std::function<void(const FrameEvent&)> fn, const ObjectPtr& owner) {
    ListenerId id = nextId++;
    st().frameListeners.push_back({id, std::move(fn), owner.get()});
    return id;
}

void removeFrameListener(ListenerId id) {
    auto& v = st().frameListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& l) { return l.id == id; }), v.end());
}

std::size_t frameListenerCount() { return st().frameListeners.size(); }

ListenerId addRuntimeTouchListener(std::function<bool(TouchEvent&)> fn) {
    ListenerId id = nextId++;
    st().touchListeners.emplace_back(id, std::move(fn));
    return id;
}

void removeRuntimeTouchListener(ListenerId id) {
    auto& v = st().touchListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& l) { return l.first == id; }), v.end());
}

// Offers the touch to the listeners in the order they were added and stops at the first that
// returns true. The target is cleared before each call, since the event is shared by reference and
// an earlier listener may have set it.
bool dispatchRuntimeTouch(TouchEvent& ev) {
    std::vector<ListenerId> ids;
    for (auto& l : st().touchListeners) ids.push_back(l.first);
    for (ListenerId id : ids) {
        auto& v = st().touchListeners;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& l) { return l.first == id; });
        if (it == v.end()) continue;
        auto fn = it->second;
        ev.target = nullptr;
        if (fn(ev)) return true;
    }
    return false;
}

ListenerId performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations,
                            const ObjectPtr& owner) {
    Timer t;
    t.id = nextId++;
    t.intervalFrames = framesFor(delayMs);
    t.dueFrame = st().frame + t.intervalFrames;
    // A negative count becomes 0 and therefore repeats for ever.
    t.iterations = std::max(0, iterations);
    t.fn = std::move(fn);
    t.owner = owner.get();
    st().timers.push_back(std::move(t));
    return st().timers.back().id;
}

ListenerId performWithDelay(double delayMs, std::function<void()> fn, int iterations, const ObjectPtr& owner) {
    return performWithDelay(delayMs, std::function<void(const TimerEvent&)>([fn](const TimerEvent&) { fn(); }),
                            iterations, owner);
}

void cancelTimer(ListenerId id) {
    auto& v = st().timers;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& t) { return t.id == id; }), v.end());
}

// Stores the distance to the due frame, not the frame itself: due in 20 and paused in 15 leaves 5,
// so resuming in 40 makes it due in 45. Pausing twice changes nothing, as the second call would
// otherwise measure from a stale dueFrame.
void pauseTimer(ListenerId id) {
    for (auto& t : st().timers)
        if (t.id == id && !t.paused) {
            t.paused = true;
            t.remainingWhenPaused = std::max(1LL, t.dueFrame - st().frame);
        }
}

void resumeTimer(ListenerId id) {
    for (auto& t : st().timers)
        if (t.id == id && t.paused) {
            t.paused = false;
            t.dueFrame = st().frame + t.remainingWhenPaused;
        }
}

std::size_t timerCount() { return st().timers.size(); }

ListenerId transitionTo(const ObjectPtr& obj, TweenParams p) { return addTween(obj, std::move(p), false); }
ListenerId transitionFrom(const ObjectPtr& obj, TweenParams p) { return addTween(obj, std::move(p), true); }

void cancelTransition(ListenerId id) {
    auto& v = st().tweens;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& t) { return t.id == id; }), v.end());
}

void cancelTransitionsOf(const DisplayObject* obj) {
    auto& v = st().tweens;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& t) { return t.raw == obj; }), v.end());
}

std::size_t transitionCount() { return st().tweens.size(); }

// Null is refused because it marks entries without an owner, and all of those would be dropped.
// Tweens go by the object they move. Touch and system listeners have no owner and stay until they
// are removed by id.
void cancelOwnedBy(const DisplayObject* obj) {
    if (!obj) return;
    auto& s = st();
    s.frameListeners.erase(std::remove_if(s.frameListeners.begin(), s.frameListeners.end(),
                                          [&](auto& l) { return l.owner == obj; }),
                           s.frameListeners.end());
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [&](auto& t) { return t.owner == obj; }),
                   s.timers.end());
    cancelTransitionsOf(obj);
}

ListenerId addSystemListener(std::function<void(SystemEventType)> fn) {
    ListenerId id = nextId++;
    st().systemListeners.emplace_back(id, std::move(fn));
    return id;
}

void removeSystemListener(ListenerId id) {
    auto& v = st().systemListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& l) { return l.first == id; }), v.end());
}

void dispatchSystemEvent(SystemEventType t) {
    // The loop runs over a copy, so a listener can add or remove others without disturbing it.
    auto copy = st().systemListeners;
    for (auto& l : copy) l.second(t);
}

// Only records the request; the frame in progress runs on to its end. When called more than once,
// the last status counts.
void requestExit(int status) {
    st().exitRequested = true;
    st().exitStatus = status;
}
void setCloseStatus(int status) { st().closeStatus = status; }
int closeStatus() { return st().closeStatus; }
bool exitRequested() { return st().exitRequested; }
int exitStatus() { return st().exitStatus; }

// The counter goes up first, so every pass sees the new time. Timers run before tweens, so an
// undelayed tween made by a timer already starts in the same frame. Frame listeners come last and
// see the places the tweens and the physics have set.
void stepFrame() {
    st().frame++;
    stepTimers();
    stepTweens();
    // Tilt readings fall due before the step, so their pushes act in it.
    tilt::pump(kFrameMs);
    // The physics world steps after the tweens moved their objects, before the game reads the places.
    physics::step();
    stepFrameListeners();
}

void resetRuntime() {
    // The stage goes before the lists, so anything its reset might still leave in them is cleared
    // as well.
    resetStage();
    auto& s = st();
    s.frameListeners.clear();
    s.timers.clear();
    s.tweens.clear();
    s.touchListeners.clear();
    s.systemListeners.clear();
    s.frame = 0;
    s.exitRequested = false;
    s.exitStatus = 0;
    s.closeStatus = 0;
}

}  // namespace platform
