// Small pieces every show uses: its controls (vibrate on the press, act on the
// release) and the fling instruction dialog.
#pragma once

#include <functional>

#include "core/button.h"
#include "platform/display.h"

namespace shows {

// One vibration when vibration is on.
void vibrateOnce();
// A touch listener for a picture control: the press vibrates, the release acts;
// it swallows every touch it gets.
platform::TouchListener controlTouch(std::function<void()> act);
// Handlers of a standard button: the press vibrates, the release acts.
core::ButtonHandler controlPress();
core::ButtonHandler controlRelease(std::function<void()> act);

// The fling instructions: a dialog with the instruction strip playing under the
// text, the tutorial avatar and one "ok" that closes it, put on top of `parent`.
// It swallows touches only on its own background.
platform::ObjectPtr showFlingInstructions(const platform::GroupPtr& parent);

}  // namespace shows
