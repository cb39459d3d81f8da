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
    // Loads the loading dialog's sprite sheet; creates the reminders' state.
    std::function<void()> loadLoadingDialog = [] {};
    std::function<void()> createNotifications = [] {};
    // The quest engine: add a quest from a template (-1 when nothing was added),
    // remove one, read `questInfo` again.
    std::function<long long(int index)> addQuest = [](int) { return -1LL; };
    std::function<void(long long id)> removeQuest = [](long long) {};
    std::function<void()> readQuestInfo = [] {};
};

Services& services();
// Back to the do-nothing entries (tests).
void resetServices();

}  // namespace core
