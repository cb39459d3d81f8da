// The accelerometer feed. A phone reports the gravity it feels along its own
// axes; on a desktop the arrow keys and a game controller's left stick stand
// in for tilting the device. Readings go to the listeners at the rate a game
// asks for (none while the rate is 0), one reading per period of frame time.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/display.h"

namespace platform::tilt {

// Gravity along the device's axes, in units of g. Held landscape, y runs
// across the screen: tilting the right edge down gives a negative y.
struct TiltEvent {
    double xGravity = 0, yGravity = 0, zGravity = -1;
};
using TiltListener = std::function<void(const TiltEvent&)>;

// Readings per second (0 stops the feed).
void setEventRate(double perSecond);
double eventRate();

ListenerId addTiltListener(TiltListener fn);
void removeTiltListener(ListenerId id);
std::size_t tiltListenerCount();

// What the desktop holds: the arrow keys and the controller's stick.
enum class Arrow { Left, Right, Up, Down };
void setArrowHeld(Arrow arrow, bool held);
// The stick's axes, each -1..1 (x to the right, y downward).
void setStick(double x, double y);
// The reading the device would give now.
TiltEvent currentReading();

// Sends one reading to every listener at once (tests; the feed's own ticks).
void injectTilt(const TiltEvent& event);

// Advances the feed by one frame of `frameMs`: sends the readings that fall due.
void pump(double frameMs);

void reset();

}  // namespace platform::tilt
