// The zoo map's step-zoom buttons, used when pinch zoom is off: one button
// zooms the map group in, the other out, through the levels 0, 0.5, 1 and 1.5.
#pragma once

#include "platform/display.h"

namespace zoo {

// The buttons' touch listeners: they act when the touch ends and take every touch.
bool zoomOutTouch(platform::TouchEvent& event);
bool zoomInTouch(platform::TouchEvent& event);
// The end of a zoom transition.
void finishZoom();

// The two step-zoom buttons (frame 7 of the build).
void createStepZoomButtons();

}  // namespace zoo
