// Engine time, frame events, timers, transitions and application events.
//
// Engine time advances by exactly 1000/30 ms per frame, in a window and headless
// alike, so everything timed in milliseconds is also timed in whole frames.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"

namespace platform {

constexpr int kFramesPerSecond = 30;
constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

struct FrameEvent {
    long long frame = 0;  // 1 for the first frame
    double time = 0;      // engine time in ms at this frame
};

// Engine time in ms since the start (0 before the first frame).
double engineTime();
long long frameCount();

// Listeners may be added and removed while events are being dispatched: a listener
// removed during a dispatch is not called afterwards, one added is called from the
// next dispatch on. With an owner, the listener goes when the owner is removed.
ListenerId addFrameListener(std::function<void(const FrameEvent&)> fn, const ObjectPtr& owner = nullptr);
void removeFrameListener(ListenerId id);
std::size_t frameListenerCount();

// Touches that no display object handled.
ListenerId addRuntimeTouchListener(std::function<bool(TouchEvent&)> fn);
void removeRuntimeTouchListener(ListenerId id);

// ---- timers ----
struct TimerEvent {
    int count = 0;  // how many times this timer has fired, this one included
    ListenerId id = 0;
};
// Calls fn after `delayMs` (rounded up to whole frames, at least one), `iterations`
// times (0: for ever) with the same delay between calls.
ListenerId performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1,
                            const ObjectPtr& owner = nullptr);
ListenerId performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1,
                            const ObjectPtr& owner = nullptr);
void cancelTimer(ListenerId id);
void pauseTimer(ListenerId id);
void resumeTimer(ListenerId id);
std::size_t timerCount();

// ---- transitions ----
enum class Easing { Linear, InQuad, OutQuad, InOutQuad, InExpo, OutExpo, InOutExpo, InCubic, OutCubic, InOutCubic,
                    InSine, OutSine, InOutSine, OutBack, InBack, OutElastic, OutBounce };
// Maps t in [0, 1] to the eased share of the change.
double ease(Easing e, double t);

struct TweenParams {
    double time = 500;   // ms
    double delay = 0;    // ms
    Easing easing = Easing::Linear;
    std::optional<double> x, y, alpha, xScale, yScale, rotation, width, height;
    // Set: the values are changes added to the start values instead of end values.
    bool delta = false;
    std::function<void(const ObjectPtr&)> onStart;
    std::function<void(const ObjectPtr&)> onComplete;
};
// Tweens the fields of obj; the values are read at the start (after the delay).
ListenerId transitionTo(const ObjectPtr& obj, TweenParams p);
// Same, but from the given values to the current ones.
ListenerId transitionFrom(const ObjectPtr& obj, TweenParams p);
void cancelTransition(ListenerId id);
void cancelTransitionsOf(const DisplayObject* obj);
std::size_t transitionCount();

// ---- application events ----
enum class SystemEventType { ApplicationStart, ApplicationExit, ApplicationSuspend, ApplicationResume };
ListenerId addSystemListener(std::function<void(SystemEventType)> fn);
void removeSystemListener(ListenerId id);
void dispatchSystemEvent(SystemEventType t);
// Ends the run after the current frame with the given status.
void requestExit(int status = 0);
// The status a close of the window (or a termination signal) ends the run
// with: 0 unless the game has already failed and says so on the screen.
void setCloseStatus(int status);
int closeStatus();
bool exitRequested();
int exitStatus();

// Called when an owner object is removed: drops its frame listeners, timers and transitions.
void cancelOwnedBy(const DisplayObject* obj);

// Advances one frame: engine time, timers, transitions and frame listeners, in that
// order (network completions and input are delivered by the app loop before this).
void stepFrame();

// Clears every listener, timer, transition and the stage (test isolation).
void resetRuntime();

}  // namespace platform
