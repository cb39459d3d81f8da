// The quest column at the left edge of the owner's zoo with its task lists:
// the quest icons, the task list a tap on an icon opens, its go buttons and
// the reward row's skip button.
#pragma once

#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/runtime.h"

namespace zoo {

// A quest icon: the group carries the quest's row id.
class QuestIcon : public platform::Group {
public:
    long long questIndex = 0;
    static std::shared_ptr<QuestIcon> make(long long questIndex);

protected:
    QuestIcon() = default;
};

// A new icon for quest `id` (nothing for 0), not inserted anywhere: a yellow
// rounded square, "button-quest.png" that opens the task list, and the
// quest's picture on top (fetched; "defaultitem.png" when it cannot be had);
// scaled 0.65 at x 0, y = 75 k - 25 with k = `position`, or the quest's place
// in questInfo (1 when it is not there).
platform::GroupPtr newQuestIcon(long long id, std::optional<int> position = std::nullopt);

// Moves the quest column's icons, in order, to y = 75 k - 25 (k = 1, 2, ...) over 500 ms.
void restackQuestIcons();

// Touch listener of an icon's button: a tap (less than 15 points) opens the
// quest's task list over the map, with the main loop stopped; a tap while the
// tutorial's arrow is shown ends the tutorial.
bool openQuestTasks(platform::TouchEvent& event);

// The task list's close button, and the same closing done by the list itself:
// list, backdrop and header removed, the back button for the viewer, the
// main loop running again.
bool closeQuestTasks(platform::TouchEvent& event);
void closeQuestTasksNow();

// A step row's go button with its button code ("go*<target>").
bool onQuestGo(platform::TouchEvent& event, const std::string& buttoncode);

// The reward row's skip button for quest `questIndex`: the day's first skip
// is free, a later one asks for one zoo buck (renderSkipDialog).
bool onSkipQuest(platform::TouchEvent& event, long long questIndex);
void renderSkipDialog(long long id);

}  // namespace zoo
