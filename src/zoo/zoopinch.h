// Pan and pinch zoom of the zoo map group: one finger moves the map, two
// fingers scale it about the point between them. The gesture state lives with
// the screen's map group.
#pragma once

#include <map>
#include <optional>

#include "platform/display.h"

namespace zoo {

// The map's scale limits: a pinch step below or at the lower one, or above
// the upper one, is refused.
inline constexpr double kPinchMinScale = 0.125;
inline constexpr double kPinchMaxScale = 1.5;

// Where the map group may stand at scale s on the 480 by 320 screen.
struct PanBounds {
    double xMin, xMax, yMin, yMax;
};
PanBounds panBounds(double scale);

// The gesture of the map group (the screen's own: a fresh one for every visit).
struct PinchGesture {
    // The map pans and zooms by touch (else the step-zoom buttons zoom it).
    bool zoomOn = true;
    // Two fingers are on the map; the main loop ends a pinch held too long.
    bool applying = false;
    int safetyFrame = 0;
    bool isFocus = false;
    std::map<int, platform::TouchEvent> previousTouches;
    int numPreviousTouches = 0;
    std::optional<platform::TouchEvent> firstTouch;
    double x0 = 0, y0 = 0;
    std::optional<double> distance;
    std::optional<double> xScaleOriginal, yScaleOriginal;
};

// The pinch factor for half distances d (start) and d2 (now): their ratio
// rounded down to a tenth.
double pinchFactor(double d, double d2);

struct ZooScreen;

// Pan and pinch zoom of the screen's map group, and the end of a pinch; never takes a touch.
bool pinchZoom(ZooScreen& s, platform::TouchEvent& event);
void cleanPinchZoom(ZooScreen& s);

}  // namespace zoo
