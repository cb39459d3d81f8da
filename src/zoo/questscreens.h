// The quest and tutorial parts of the zoo screen: the quest column at the
// left edge with its task lists, the finished quests' reward dialogs and the
// level-up dialog, trash pick-up with a visitor's wage, and the tutorial's
// steps with its language chooser. All of them work on the live zoo screen.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/runtime.h"

namespace zoo {

struct TutorialArrow;

// ---- Quest column and task list ------------------------------------------------------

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

// ---- Quest rewards and level-up ------------------------------------------------------

// Shows the reward dialog of the first finished quest whose dialog is not
// open yet and takes its icon out of the column; true when there was one.
// The quest's row stays until its reward is collected.
bool showNextQuestReward();

// The reward dialog of quest row `questId` (0: a reward with no row). A
// dialog already open for the same row is not opened again.
void renderQuestRewardDialog(long long coins, long long points, const std::string& name, long long questId);

// The yay button of a reward dialog: deletes the quest's row and pays its
// points and coins, once; then the level check and the next reward.
bool collectQuestReward(platform::TouchEvent& event);

// One burst of the 14 stars about a random centre.
void explodingEffectFN();

// The level-up dialog for `level`: 1,000 coins on yay, the level's unlock
// pictures, or three random decorations put into storage at once.
void showNewLevelDialog(int level);
bool collectLevelUpReward(platform::TouchEvent& event);
// Pays the coins of a level-up dialog still open and unpaid (the screen is
// being torn down under it).
void settleLevelUpDialog();

// The three pictures of what `level` unlocks; "blank.png" for an empty slot.
std::array<std::string, 3> getLevelUnlockImages(int level);

// ---- Trash and wages -----------------------------------------------------------------

// Touch listener of a trash piece: a tap (less than 20 points) picks it up.
bool pickUpTrash(platform::TouchEvent& event);
// End of a picked piece's flight: its tween forgotten, the piece hidden.
void hideAfterTransition(const platform::ObjectPtr& object, platform::ListenerId ref);
// A visitor's wage once both tasks of the visit are done (at most 40 a day).
void payWageIfDone();

// ---- Tutorial ------------------------------------------------------------------------

// Shows the tutorial step that follows `mode` and moves tutorialMode on.
void renderTutorial(int mode);
// The end of one leg of the arrow's bounce: starts the next (1000 ms each).
void bobArrow(TutorialArrow& arrow);
// The tutorial is over: tutorialOn 0 for the rest of the run.
void endTutorial();
// OK of the tutorial's dialog: a short vibration when vibration is on, the
// back button as the viewer needs it, the dialog closed and its flag cleared;
// the last step's dialog ends the tutorial.
void closeTutorialDialog();

}  // namespace zoo
