// One current quest whose single step counts a game event, for tests that
// check which events a screen reports.
#pragma once

#include <string>

#include "quests/questengine.h"
#include "quests/zooquests.h"

namespace testsupport {

struct CountingQuest {
    std::string command;             // the step's event, e.g. "feed*zebra"
    int goal = 5;
    std::string image = "orange.png";
    std::string button = "go*done";
    std::string coins = {}, points = {};  // the reward; none unless given
};

// Makes the quest table that one quest and adds it as the current quest;
// returns its row id (0 when it could not be added).
inline long long addCountingQuest(const CountingQuest& q) {
    quests::QuestTemplate t;
    t.qi = t.i1 = q.image;
    t.qn = "count";
    t.qc1 = q.command;
    t.st = t.d1 = "text";
    t.bc1 = q.button;
    t.g1 = q.goal;
    t.qc = q.coins;
    t.qp = q.points;
    t.qind = 1;
    quests::zooquests = {t};
    return quests::addQuest(1);
}

}  // namespace testsupport
