// The reward dialog of a finished quest (paid by its yay, once) with its star
// bursts, and the level-up dialog with the level's unlock pictures or three
// free decorations.
#pragma once

#include <array>
#include <string>

#include "platform/display.h"

namespace zoo {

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

}  // namespace zoo
