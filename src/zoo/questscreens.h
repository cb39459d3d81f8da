// The quest and tutorial screens the zoo screen opens over its map: the
// tutorial's step dialogs, trash pick-up, the quest reward dialog and the
// quest icons. They belong with the quest screens, which fill them in; until
// then each does the least the zoo screen needs.
#pragma once

#include <string>

#include "platform/display.h"

namespace zoo {

// Shows the tutorial step that follows `mode`. Nothing yet.
void renderTutorial(int mode);

// Touch listener of a trash piece (picking it up). Takes no touch yet.
bool pickUpTrash(platform::TouchEvent& event);

// The reward dialog of a finished quest; marks the reward dialog as open.
void showQuestRewardDialog(long long coins, long long points, const std::string& questname);

// The icon of the current quest with that row id, not inserted anywhere: its
// picture in a group; nothing for an id that names no current quest.
platform::GroupPtr newQuestIcon(long long id);

// Moves the quest column's icons, in order, to y = 75 k - 25 (k = 1, 2, ...) over 500 ms.
void restackQuestIcons();

}  // namespace zoo
