// Moving, scaling and turning one display object with the fingers on it.
// Each call gets the latest touch event of every finger of the gesture; a
// change in the number of fingers starts the gesture afresh from the fingers
// given (nothing moves on that call), an empty list only ends it. Otherwise
// the object follows the centre of the fingers and, with two or more, is
// scaled about that centre by the mean ratio of each finger's distance from
// it to the previous one (both axes alike) and turned about it by the mean
// change of each finger's angle.
#pragma once

#include <map>
#include <vector>

#include "platform/display.h"

namespace ui {

class PinchZoom {
public:
    void update(platform::DisplayObject& object, const std::vector<platform::TouchEvent>& touches);
    void reset() { previous_.clear(); }

private:
    // The previous call's fingers by touch id, in the object's parent's coordinates.
    std::map<int, platform::Point> previous_;
};

}  // namespace ui
