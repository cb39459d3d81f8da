/*
 * Turns held arrows and a stick into gravity readings and sends them to listeners at a set rate.
 * The setters only store input in the shared State; pump adds up frame time and decides when a
 * reading is due, currentReading computes it and injectTilt hands it out. With the rate at its
 * initial 0, pump sends nothing.
 */
#include "platform/tilt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::tilt {

namespace {

// How far one held arrow tips the device (in g along that axis).
constexpr double kArrowTilt = 0.5;

struct Listener {
    ListenerId id;
    TiltListener fn;
};

struct State {
    double rate = 0;
    double carryMs = 0;
    bool held[4] = {false, false, false, false};
    double stickX = 0, stickY = 0;
    std::vector<Listener> listeners;
    ListenerId nextId = 1;
};
State& st() {
    static State s;
    return s;
}

bool isHeld(Arrow a) { return st().held[static_cast<int>(a)]; }

}  // namespace

void setEventRate(double perSecond) {
    st().rate = std::max(0.0, perSecond);
    // Time saved under the old rate must not trigger an event under the new one.
    st().carryMs = 0;
}
double eventRate() { return st().rate; }

ListenerId addTiltListener(TiltListener fn) {
    const ListenerId id = st().nextId++;
    st().listeners.push_back({id, std::move(fn)});
    return id;
}
void removeTiltListener(ListenerId id) {
    auto& v = st().listeners;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Listener& l) { return l.id == id; }), v.end());
}
std::size_t tiltListenerCount() { return st().listeners.size(); }

void setArrowHeld(Arrow arrow, bool held) { st().held[static_cast<int>(arrow)] = held; }
void setStick(double x, double y) {
    st().stickX = std::clamp(x, -1.0, 1.0);
    st().stickY = std::clamp(y, -1.0, 1.0);
}

TiltEvent currentReading() {
    // Right tips the right edge down (y negative), up tips the top edge away (x positive).
    double across = (isHeld(Arrow::Left) ? kArrowTilt : 0) - (isHeld(Arrow::Right) ? kArrowTilt : 0) - st().stickX;
    double along = (isHeld(Arrow::Up) ? kArrowTilt : 0) - (isHeld(Arrow::Down) ? kArrowTilt : 0) - st().stickY;
    across = std::clamp(across, -1.0, 1.0);
    along = std::clamp(along, -1.0, 1.0);
    TiltEvent e;
    e.yGravity = across;
    e.xGravity = along;
    // Up and Right give 0.5 and -0.5, so z is -sqrt(0.5), about -0.71; level it is -1. With both
    // axes at full tilt the difference is negative, and max keeps the root from being NaN.
    e.zGravity = -std::sqrt(std::max(0.0, 1.0 - across * across - along * along));
    return e;
}

void injectTilt(const TiltEvent& event) {
    std::vector<ListenerId> ids;
    // Working from ids lets listeners add or remove others during the event: removed ones are
    // skipped, new ones wait for the next.
    for (const auto& l : st().listeners) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto& v = st().listeners;
        auto it = std::find_if(v.begin(), v.end(), [id](const Listener& l) { return l.id == id; });
        if (it == v.end()) continue;
        auto fn = it->fn;  // the listener may remove itself
        fn(event);
    }
}

void pump(double frameMs) {
    auto& s = st();
    if (s.rate <= 0) return;
    s.carryMs += frameMs;
    const double period = 1000.0 / s.rate;
    while (s.carryMs + 1e-9 >= period) {
        // At 60 events per second, a 40 ms frame sends two and carries about 6.7 ms over. Time is
        // used up even without listeners, so one added later gets no burst.
        s.carryMs -= period;
        if (!s.listeners.empty()) injectTilt(currentReading());
    }
}

void reset() { st() = State{}; }

}  // namespace platform::tilt
