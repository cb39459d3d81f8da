// What the core asks of the subsystems built on it (the loading dialog, the
// reminders, the quest table, ...). Each subsystem installs its part at start;
// until then every entry does nothing.
#pragma once

#include <functional>
#include <string>

namespace core {

struct Services {
    std::function<void()> showLoadingDialog = [] {};
    std::function<void()> closeLoadingDialog = [] {};
    std::function<void()> notifyNewVersionAvailable = [] {};
};

Services& services();
// Back to the do-nothing entries (tests).
void resetServices();

}  // namespace core
