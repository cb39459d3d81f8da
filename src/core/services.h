// What the core asks of the subsystems built on it (the loading dialog, the
// reminders, the quest table, the catalogue, ...). Each subsystem installs its
// part at start; until then every entry does nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"

namespace core {

// A message box with one OK button: black text on "dialog.png", content margins
// 35 (top) and 15 (sides), the tutorial avatar when asked; OK calls onOk.
struct MessageBoxOptions {
    std::string text;
    bool tutorialImage = false;
    std::function<void()> onOk;
};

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
    // Fills the quest table in the current language; the number of its templates.
    std::function<void()> loadQuests = [] {};
    std::function<int()> questTemplateCount = [] { return 0; };
    // Shows a message box (nothing without the UI kit) and closes one.
    std::function<platform::ObjectPtr(const MessageBoxOptions&)> showMessageBox =
        [](const MessageBoxOptions&) { return platform::ObjectPtr{}; };
    std::function<void(const platform::ObjectPtr&)> closeMessageBox = [](const platform::ObjectPtr&) {};
    // The item catalogue: build it in the current language; put its lists into
    // place and merge the rows stored from the backend; forget the item sheets
    // cached so far.
    std::function<void()> buildCatalogue = [] {};
    std::function<void()> loadCatalogue = [] {};
    std::function<void()> resetItemSprites = [] {};
    // The catalogue's answers the core's item rows need; without a catalogue
    // every item is unknown: a decoration, cleaned hourly, collected every minute.
    std::function<std::string(const std::string& name)> getItemType = [](const std::string&) {
        return std::string("decoration");
    };
    std::function<long long(const std::string& name)> getCleanTime = [](const std::string&) { return 3600LL; };
    std::function<long long(const std::string& name)> getTycoonCollectDuration = [](const std::string&) {
        return 60LL;
    };
};

Services& services();
// Back to the do-nothing entries (tests).
void resetServices();

}  // namespace core
