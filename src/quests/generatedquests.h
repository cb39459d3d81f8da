// Generated quests: the seventeen random quest types that a filler template
// (step-1 text "/s/" followed by "r" or a type number) turns into when it is
// offered. Every text is translated when the quest is made.
#pragma once

#include <string>

namespace quests {

constexpr int kQuestTypeCount = 17;

// The quest drawn for a marker, in the order the generation reads it.
struct GeneratedQuestInfo {
    std::string text;    // step text, "/x/" replaced by the goal
    int goal = 0;
    std::string object;  // "all" for types 2, 3 and 4, else ""
    std::string name;    // quest name
    std::string image;
    int type = 0;
    long long coins = 0;
    long long points = 0;
};

// True for a step-1 text that marks a generated-quest filler.
bool isGeneratedQuestMarker(const std::string& d1);

// Draws the type for the marker "r": 1 to 16, where 7 and 9 give 1, 2 gives 6,
// and 16 gives 1 without the doodle house.
int drawQuestType();

// The type, goal, text variant and rewards for a marker ("/s/r" draws the
// type; "/s/<n>" uses type n). A marker naming no known type draws as "r".
GeneratedQuestInfo getQuestInfo(const std::string& marker);

// The marker with every letter "r" replaced by the type number.
std::string questTypeMarker(const std::string& marker, int type);
// The type number a type marker names, 0 when none.
int questTypeOf(const std::string& typeMarker);

// The step command of the marker's type, "/x/" replaced by the goal and "/y/"
// by the object; "" for an unknown type.
std::string getQuestCode(const std::string& typeMarker, int goal, const std::string& object);
// The go button's code of a type; "go*done" outside 1 to 17.
std::string getButtonCode(int type);
// A story drawn for the marker's type, translated, "/x/" replaced by the goal
// and "/y/" by the object; "" for an unknown type.
std::string getQuestStory(const std::string& typeMarker, int goal, const std::string& object);

}  // namespace quests
