// Screens that replace the scene instead of opening over it: the scenes the
// game switches to by name (the social screens). They keep the overlay's
// rules (see ui/overlay.h):
//   - one root group, made by the screen before build() and handed to the
//     scene switch, which removes it when the screen is left;
//   - what the screen runs belongs to that root: frame listeners, timers and
//     staged waits made through onFrame/after/waitFrames end with it;
//   - a screen leaves once: its ways out check and set the state's `leaving`;
//   - dismantle() removes what does not belong to the root (a list's own
//     frame work, a text field's focus) when the screen is left; from then on
//     the screen is gone, and callbacks that arrive later find it so.
// The state a screen's callbacks reach through a weak pointer derives from
// ScreenState, so that a callback sees at once whether the screen has gone.
#pragma once

#include <functional>
#include <memory>

#include "platform/display.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace ui {

struct ScreenState {
    platform::GroupPtr root;
    bool gone = false;
    // The way out's guard: set once the screen has begun to leave, so that its
    // close buttons and other ways out act once.
    std::shared_ptr<bool> leaving = std::make_shared<bool>(false);
};

class Screen : public platform::Scene {
public:
    platform::GroupPtr create() final;
    void clean() final;

    const platform::GroupPtr& root() { return screenState().root; }
    bool isGone() { return screenState().gone; }

protected:
    virtual ScreenState& screenState() = 0;
    // Makes the widgets into root().
    virtual void build() = 0;
    virtual void dismantle() {}

    platform::ListenerId onFrame(std::function<void(const platform::FrameEvent&)> fn);
    platform::ListenerId after(double delayMs, std::function<void()> fn, int iterations = 1);
    platform::ListenerId waitFrames(int frames, std::function<void()> fn, bool loadingDialog = false);
};

// A screen whose state is shared with its callbacks.
template <class State>
class StateScreen : public Screen {
public:
    std::shared_ptr<State> state = std::make_shared<State>();

protected:
    ScreenState& screenState() override { return *state; }
};

}  // namespace ui
