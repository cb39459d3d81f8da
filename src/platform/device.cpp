/*
 * Keeps device settings in process-wide variables that the setters write and the getters read
 * back, with no locking; environment() instead asks the C library at each call.
 */
#include "platform/device.h"

#include <cstdlib>

namespace platform::device {

namespace {
int vibrations = 0;
bool statusHidden = false;
bool idleTimer = true;
std::string orientationNow = "landscapeLeft";
}  // namespace

std::string orientation() { return orientationNow; }
void setOrientation(const std::string& value) { orientationNow = value; }

void vibrate() { ++vibrations; }
int vibrationCount() { return vibrations; }
void setStatusBarHidden(bool hidden) { statusHidden = hidden; }
bool statusBarHidden() { return statusHidden; }
void setIdleTimer(bool enabled) { idleTimer = enabled; }
bool idleTimerEnabled() { return idleTimer; }

std::string environment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? v : "";
}

// Repeats the initial values of the variables above, so the two lists must change together.
void reset() {
    vibrations = 0;
    statusHidden = false;
    idleTimer = true;
    orientationNow = "landscapeLeft";
}

}  // namespace platform::device
