// What the core asks of the subsystems built on it (the loading dialog, the
// reminders, the quest engine and table, the message box). The core cannot
// include them, so each is a named seam that the game installs at start
// (src/game/wiring.cpp). Calling a seam that nobody installed is a wiring
// fault: it names the seam on stderr and aborts, instead of doing nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/seam.h"

namespace core {

// The checked seam of the engine layer, under the core's name.
template <class Sig>
using Seam = platform::Seam<Sig>;
using platform::missingSeam;
using platform::uninstalledSeams;

// A message box with one OK button: black text on "dialog.png", content margins
// 35 (top) and 15 (sides), the tutorial avatar when asked; OK calls onOk.
struct MessageBoxOptions {
    std::string text;
    bool tutorialImage = false;
    std::function<void()> onOk;
};

struct Services {
    Seam<void()> showLoadingDialog{"showLoadingDialog"};
    Seam<void()> closeLoadingDialog{"closeLoadingDialog"};
    Seam<void()> notifyNewVersionAvailable{"notifyNewVersionAvailable"};
    // Loads the loading dialog's sprite sheet; creates the reminders' state.
    Seam<void()> loadLoadingDialog{"loadLoadingDialog"};
    Seam<void()> createNotifications{"createNotifications"};
    // The quest engine: add a quest from a template (-1 when nothing was added),
    // remove one, read `questInfo` again.
    Seam<long long(int index)> addQuest{"addQuest"};
    Seam<void(long long id)> removeQuest{"removeQuest"};
    Seam<void()> readQuestInfo{"readQuestInfo"};
    // Fills the quest table in the current language; the number of its templates.
    Seam<void()> loadQuests{"loadQuests"};
    Seam<int()> questTemplateCount{"questTemplateCount"};
    // Shows a message box and closes one.
    Seam<platform::ObjectPtr(const MessageBoxOptions&)> showMessageBox{"showMessageBox"};
    Seam<void(const platform::ObjectPtr&)> closeMessageBox{"closeMessageBox"};

    // The item catalogue: build it in the current language; put its lists into
    // place and merge the rows stored from the backend; forget the item sheets
    // cached so far.
    Seam<void()> buildCatalogue{"buildCatalogue"};
    Seam<void()> loadCatalogue{"loadCatalogue"};
    Seam<void()> resetItemSprites{"resetItemSprites"};
    // The catalogue's answers the core's item rows need.
    Seam<std::string(const std::string& name)> getItemType{"getItemType"};
    Seam<long long(const std::string& name)> getCleanTime{"getCleanTime"};
    Seam<long long(const std::string& name)> getTycoonCollectDuration{"getTycoonCollectDuration"};

    // The start of the zoo screen again after a restore from the backend.
    Seam<void()> restartZoo{"restartZoo"};
    // Writes one text column of the player row (the language chosen).
    Seam<void(const std::string& column, const std::string& value)> storePlayerText{"storePlayerText"};

    // The names of the seams not installed, in the order above.
    std::vector<std::string> missing() const;
};

Services& services();
// Every seam uninstalled again (tests install their own or the game's).
void resetServices();

}  // namespace core
