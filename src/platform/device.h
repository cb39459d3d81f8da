// Device services a phone offers and a desktop mostly lacks: vibration, the
// status bar, the idle timer and the environment the game runs in.
#pragma once

#include <string>

namespace platform::device {

// A desktop cannot vibrate: each call is only counted (tests read the count).
void vibrate();
int vibrationCount();

// The status bar and the screen's idle timer; remembered for tests, nothing to show.
void setStatusBarHidden(bool hidden);
bool statusBarHidden();
void setIdleTimer(bool enabled);
bool idleTimerEnabled();

// The device's orientation ("landscapeLeft" on a desktop unless set, for tests).
std::string orientation();
void setOrientation(const std::string& value);

// The value of an environment variable, or "" when unset.
std::string environment(const std::string& name);

void reset();

}  // namespace platform::device
