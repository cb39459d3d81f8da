// The quest template table `zooquests`: the ordered quests the game offers one
// after another, read from the resource folder's "quests/templates.json" and
// rebuilt by loadQuests() with its texts in the current language.
//
// Rows 1 to 200 are fixed one-step quests; rows from 201 on are fillers whose
// step-1 text holds the marker "/s/r" and which addQuest turns into a random
// quest. Between two loads the table is read-only.
#pragma once

#include <string>
#include <vector>

#include "platform/json.h"

namespace quests {

// One template: 38 fields in table order. Texts (`qn`, `st`, `d1` ... `d5`)
// are already translated. An empty step holds "", "", "", -1, "", -1.
struct QuestTemplate {
    std::string qi;    // quest image
    std::string qn;    // quest name
    int qs = 0;        // status, 0
    long long qf = 0;  // finish time, 0
    std::string i1, qc1;
    std::string st;  // story
    std::string d1;
    int s1 = 0;
    std::string bc1;
    int g1 = 0;
    std::string i2, qc2, d2;
    int s2 = -1;
    std::string bc2;
    int g2 = -1;
    std::string i3, qc3, d3;
    int s3 = -1;
    std::string bc3;
    int g3 = -1;
    std::string i4, qc4, d4;
    int s4 = -1;
    std::string bc4;
    int g4 = -1;
    std::string i5, qc5, d5;
    int s5 = -1;
    std::string bc5;
    int g5 = -1;
    std::string qc;  // coin reward, decimal text
    std::string qp;  // point reward, decimal text
    int qind = 0;    // the row's own index
};

// The six fields of one step, by value.
struct QuestStep {
    std::string i, qc, d;
    int s = -1;
    std::string bc;
    int g = -1;
};
// Step n (1 to 5) of a template; an empty step for any other n.
QuestStep questStep(const QuestTemplate& t, int n);
void setQuestStep(QuestTemplate& t, int n, const QuestStep& step);

// The quest table and the template definitions it is built from.
struct ZooQuests {
    // Template n is zooquests[n - 1].
    std::vector<QuestTemplate> zooquests;
    // The definitions as read from the data file, kept for reloads.
    bool definitionsRead = false;
    std::vector<platform::Json> definitions;
};
extern ZooQuests zooQuests;

inline std::vector<QuestTemplate>& zooquests = zooQuests.zooquests;

// The number of templates (the bound of the player's quest index).
int questTemplateCount();
// Template `index` (from 1), or nullptr outside the table.
const QuestTemplate* getQuestTemplate(int index);

// Rebuilds every template from the data file, texts in the current language.
// The file is read at the first call and kept for later calls.
void loadQuests();

// Empties the table and forgets the data read (tests).
void resetZooQuests();

}  // namespace quests
