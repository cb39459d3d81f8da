// The quest engine: the player's current quests (table `currentquests`,
// mirrored in `core::questInfo`), the game events counted against them, and
// the quest index moving on as quests finish.
//
// Quest event text: a verb, "*" and an object, optionally "*" and an id
// ("buy*zebra", "collect*habitat", "wage*<player id>"). A step advances when
// its verb equals the event's, its object equals the event's or is "all", or
// is "decoration" / "habitat" while the event's item is of that type, and its
// id (when the event has one) equals the event's.
#pragma once

#include <string>

namespace quests {

// Adds a current quest made from template `index` (a filler becomes a random
// quest). Returns the new row id, or -1 when nothing was added: an index
// outside the table, or a current quest already showing the same image.
// Reads questInfo again after adding. Does not move the quest index.
long long addQuest(int index);

// Counts one quest event against every current quest, finishes quests whose
// steps all reached their goals, moves the quest index on for each and adds
// the next quest while fewer than two are listed.
void processQuestLogic(const std::string& event);

// Deletes the quest row and reads questInfo again.
void removeQuest(long long id);

// Sets one numeric column of one quest row: "s1" to "s5", "queststatus" or
// "questfinished". Any other column is refused (false). questInfo is not reread.
bool updateCurrentQuest(long long id, const std::string& column, long long value);

// questInfo = every row of `currentquests`, in table order.
void readQuestInfo();

}  // namespace quests
