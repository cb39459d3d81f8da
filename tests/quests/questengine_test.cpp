/*
 * Checks how quests enter, advance in and leave the currentquests table. addQuest copies a
 * template into a row, processQuestLogic matches an event such as "buy*zebra" against the steps of
 * the listed quests, and a quest that finishes moves playerQuestIndex on, which may bring in the
 * next template. The state lives twice, in the database and in core::questInfo, and some calls
 * change only one of them, so the tests look at both where it matters. useTable swaps in small
 * tables with known goals and images.
 */
#include "quests/questengine.h"

#include <gtest/gtest.h>

#include "platform/random.h"
#include "quests_fixture.h"

using platform::db::asInt;
using platform::db::asText;
using quests::addQuest;
using quests::processQuestLogic;
using queststest::QuestTest;

TEST_F(QuestTest, AddQuestCopiesTheTemplateIntoANewRow) {
    const long long id = addQuest(18);
    ASSERT_GT(id, 0);
    const auto& t = *quests::getQuestTemplate(18);
    const auto row = questRow(id);
    EXPECT_EQ(asText(row, "deviceid"), queststest::kPlayer);
    EXPECT_EQ(asText(row, "questimage"), "panda-store.png");
    EXPECT_EQ(asText(row, "questname"), t.qn);
    EXPECT_EQ(asText(row, "queststory"), t.st);
    EXPECT_EQ(asInt(row, "queststatus"), 0);
    EXPECT_EQ(asInt(row, "questfinished"), 0);
    EXPECT_EQ(asText(row, "i1"), "panda-store.png");
    EXPECT_EQ(asText(row, "qc1"), "buy*panda");
    EXPECT_EQ(asText(row, "d1"), t.d1);
    EXPECT_EQ(asInt(row, "s1"), 0);
    EXPECT_EQ(asText(row, "bc1"), "go*zoostoremain");
    EXPECT_EQ(asInt(row, "g1"), 2);
    // -1 as count and goal marks an unused step, as opposed to 0, a step not yet begun.
    for (const char* col : {"s2", "g2", "s5", "g5"}) EXPECT_EQ(asInt(row, col), -1) << col;
    EXPECT_EQ(asText(row, "qc3"), "");
    // Rewards are stored as numbers.
    ASSERT_TRUE(std::holds_alternative<long long>(row.at("qcoins")));
    // Templates hold rewards as text, so addQuest has to convert them on the way into the row.
    EXPECT_EQ(asInt(row, "qcoins"), 5000);
    EXPECT_EQ(asInt(row, "qpoints"), 60);
    ASSERT_EQ(core::questInfo.size(), 1u);
    EXPECT_EQ(asInt(core::questInfo[0], "id"), id);
    EXPECT_EQ(core::playerQuestIndex, 1) << "adding does not move the index";
}

TEST_F(QuestTest, AddQuestRefusesIndexesOutsideTheTableAndOpenImages) {
    const int n = quests::questTemplateCount();
    // Template numbers start at 1, so 0 and n + 1 are the nearest wrong values on either side.
    for (int bad : {0, -1, n + 1}) EXPECT_EQ(addQuest(bad), -1) << bad;
    EXPECT_TRUE(questRows().empty());
    const long long last = addQuest(n);
    EXPECT_GT(last, 0) << "the last row is in the table";
    // Template n is a filler that becomes a drawn quest, perhaps one with "gifts.png"; left open,
    // it could block the adds below.
    quests::removeQuest(last);

    // 169 and 170 share "gifts.png"; trash quests of both kinds share "trash.png".
    ASSERT_GT(addQuest(169), 0);
    EXPECT_EQ(addQuest(170), -1);
    quests::removeQuest(asInt(core::questInfo.back(), "id"));
    ASSERT_GT(addQuest(194), 0);
    EXPECT_EQ(addQuest(198), -1);
    EXPECT_EQ(questRows().size(), 1u);

    // A finished quest awaiting its reward still blocks its image, until the
    // top-up drops it from the list in memory.
    const long long trash = asInt(core::questInfo.back(), "id");
    ASSERT_TRUE(quests::updateCurrentQuest(trash, "queststatus", 1));
    // updateCurrentQuest writes the row only, so the list has to be read again to show the
    // finished status.
    quests::readQuestInfo();
    EXPECT_EQ(addQuest(188), -1);
    core::questInfo.pop_back();
    // The finished row is still in the database. That the add now succeeds shows that the image
    // check looks at the list in memory.
    EXPECT_GT(addQuest(188), 0);
}

TEST_F(QuestTest, EventsAdvanceMatchingSteps) {
    // One command as the step of a quest, one event sent to it, and the count expected in s1
    // afterwards.
    struct Case {
        std::string step, event;
        int advanced;
    };
    // "all" accepts any item of the same verb, "decoration" an item found in none of the other
    // lists, and "habitat" leaves out multihabitats. A third part is an id: "buy*zebra*7" refuses
    // "buy*zebra*8".
    const std::vector<Case> cases = {
        {"buy*decoration", "buy*expansion", 1},  // not in any item list: a decoration
        {"buy*decoration", "buy*pinkbush", 1},
        {"buy*decoration", "buy*side2", 0},        // sidewalk
        {"buy*decoration", "buy*zebra", 0},        // animal
        {"buy*decoration", "buy*cottoncandy", 0},  // building
        {"buy*all", "buy*expansion", 1},
        {"buy*all", "buy*side2", 1},
        {"buy*zebra", "buy*zebra", 1},
        {"buy*zebra", "buy*panda", 0},
        {"collect*habitat", "collect*desert", 1},
        {"collect*habitat", "collect*multipond", 0},  // a multihabitat
        {"collect*habitat", "collect*cottoncandy", 0},
        {"collect*all", "collect*desert", 1},
        {"collect*all", "collect*multipond", 1},
        {"collect*cottoncandy", "collect*cottoncandy", 1},
        {"wage*all", "wage*" + queststest::kPlayer, 1},
        {"clean*all", "feed*zebra", 0},
        {"remove*trash", "remove*social", 0},
        {"buy*zebra*7", "buy*zebra*7", 1},
        {"buy*zebra*7", "buy*zebra*8", 0},
        {"buy*zebra*7", "buy*zebra", 1},  // an event without an id ignores the step's
        {"buy*zebra", "buy*zebra*7", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step + " <- " + c.event);
        // Clears the quest of the previous case, whose "a.png" would otherwise block this one.
        core::db.exec("DELETE FROM currentquests");
        quests::readQuestInfo();
        // With a goal of 5, one event cannot finish the quest, so neither the index nor a
        // following template comes into play.
        useTable({oneStep("a.png", c.step, 5)});
        const long long id = addQuest(1);
        ASSERT_GT(id, 0);
        processQuestLogic(c.event);
        EXPECT_EQ(asInt(questRow(id), "s1"), c.advanced);
        EXPECT_EQ(asInt(core::questInfo.at(0), "s1"), c.advanced) << "questInfo is read again";
    }
}

TEST_F(QuestTest, FinishingAQuestMovesTheIndexAndAddsTheNext) {
    // Template 2 counts the same event; added during the event, it is not advanced by it.
    useTable({oneStep("a.png", "remove*trash", 1), oneStep("b.png", "remove*trash", 1), oneStep("c.png", "x*y", 1),
              oneStep("d.png", "x*z", 1)});
    const long long first = addQuest(1);
    ASSERT_GT(first, 0);

    // The first quest goes from 0 to its goal of 1, the index moves from 1 to 2, and template 2 is
    // added with its own count still at 0.
    processQuestLogic("remove*trash");
    auto row = questRow(first);
    EXPECT_EQ(asInt(row, "s1"), 1);
    EXPECT_EQ(asInt(row, "queststatus"), 1);
    EXPECT_EQ(asInt(row, "questfinished"), platform::clock::now());
    EXPECT_EQ(core::playerQuestIndex, 2);
    EXPECT_EQ(storedQuestIndex(), 2);
    ASSERT_EQ(core::questInfo.size(), 2u);
    EXPECT_EQ(asText(core::questInfo[1], "questimage"), "b.png");
    EXPECT_EQ(asInt(core::questInfo[1], "s1"), 0);

    // The finished quest is not advanced again and does not move the index twice.
    platform::clock::advance(60);
    processQuestLogic("remove*trash");
    row = questRow(first);
    EXPECT_EQ(asInt(row, "s1"), 1);
    // The clock has moved on by 60, so a finish time written a second time would show here.
    EXPECT_EQ(asInt(row, "questfinished"), platform::clock::now() - 60);
    // The second event finishes the quest from template 2 instead, which takes the index from 2 to
    // 3.
    EXPECT_EQ(asInt(questRow(asInt(core::questInfo[1], "id")), "queststatus"), 1);
    EXPECT_EQ(core::playerQuestIndex, 3);
    EXPECT_EQ(core::questInfo.size(), 2u) << "two listed quests: nothing more is added";
}

TEST_F(QuestTest, OnePurchaseFinishingTwoQuestsMovesTheIndexTwice) {
    const int n = quests::questTemplateCount();
    // The table keeps its full length so that an index of 5 to 7 stays well inside it and does not
    // wrap. The filling rows wait for a command that is not sent.
    useTable(std::vector<quests::QuestTemplate>(static_cast<std::size_t>(n), oneStep("x.png", "none*none", 1)));
    quests::zooquests[0] = oneStep("zebra-store.png", "buy*zebra", 1);
    quests::zooquests[1] = oneStep("penguin-store.png", "buy*all", 1);
    ASSERT_GT(addQuest(1), 0);
    ASSERT_GT(addQuest(2), 0);
    core::playerQuestIndex = 5;

    // One event matches both "buy*zebra" and "buy*all", so two quests finish in one call and the
    // index goes from 5 to 7.
    processQuestLogic("buy*zebra");
    for (const auto& row : questRows()) EXPECT_EQ(asInt(row, "queststatus"), 1);
    EXPECT_EQ(core::playerQuestIndex, 7);
    EXPECT_EQ(questRows().size(), 2u);
}

TEST_F(QuestTest, AQuestIsFinishedWhenEveryStepReachedItsGoal) {
    auto two = oneStep("a.png", "feed*all", 2);
    // Uses step 3 and leaves step 2 empty, so the check for completion has to pass over a gap.
    quests::setQuestStep(two, 3, {"b.png", "clean*all", "clean", 0, "go*done", 1});
    useTable({two, oneStep("c.png", "x*y", 1), oneStep("d.png", "x*z", 1)});
    const long long id = addQuest(1);

    processQuestLogic("feed*lion");
    processQuestLogic("feed*lion");
    // Step 1 stands at 2 of 2 but step 3 at 0 of 1, so the quest stays open.
    EXPECT_EQ(asInt(questRow(id), "queststatus"), 0);
    processQuestLogic("feed*lion");  // step 1 is at its goal
    EXPECT_EQ(asInt(questRow(id), "s1"), 2);
    EXPECT_EQ(core::playerQuestIndex, 1);

    processQuestLogic("clean*lion");
    auto row = questRow(id);
    EXPECT_EQ(asInt(row, "s3"), 1);
    EXPECT_EQ(asInt(row, "s2"), -1) << "an empty step never advances";
    EXPECT_EQ(asInt(row, "queststatus"), 1);
    EXPECT_EQ(core::playerQuestIndex, 2);
}

TEST_F(QuestTest, TheIndexWrapsToARandomFillerPastTheLastRow) {
    const int n = quests::questTemplateCount();
    platform::rnd::seed(77);
    // Reads the expected row from the seed; seeding again lets the engine draw the same number.
    // Nothing may draw in between, or the two differ.
    const long long wrapped = platform::rnd::integer(201, 205);
    platform::rnd::seed(77);

    // Each finish moves the index: N - 2, N - 1, then a random row from 201 to 205.
    core::playerQuestIndex = n - 3;
    core::incPlayerQuestIndex();
    EXPECT_EQ(core::playerQuestIndex, n - 2);
    // Has as many rows as the real table, because the point where the index wraps depends on the
    // count.
    useTable(std::vector<quests::QuestTemplate>(static_cast<std::size_t>(n), oneStep("x.png", "none*none", 1)));
    quests::zooquests[0] = oneStep("a.png", "remove*trash", 1);
    quests::zooquests[1] = oneStep("b.png", "send*tip", 1);
    ASSERT_GT(addQuest(1), 0);
    ASSERT_GT(addQuest(2), 0);
    processQuestLogic("remove*trash");
    EXPECT_EQ(core::playerQuestIndex, n - 1);
    processQuestLogic("send*tip");
    // From n - 1 the next move gives the drawn row, not n.
    EXPECT_EQ(core::playerQuestIndex, wrapped);
    EXPECT_EQ(storedQuestIndex(), wrapped);
}

TEST_F(QuestTest, RemoveAndUpdateWorkOnOneRow) {
    const long long a = addQuest(1);
    const long long b = addQuest(2);
    ASSERT_GT(b, a);

    EXPECT_TRUE(quests::updateCurrentQuest(b, "s1", 1));
    EXPECT_EQ(asInt(questRow(b), "s1"), 1);
    EXPECT_EQ(asInt(core::questInfo[1], "s1"), 0) << "questInfo is not read again";
    EXPECT_EQ(asInt(questRow(a), "s1"), 0);
    // A column name cannot be bound as an SQL parameter, so updateCurrentQuest must accept known
    // names only. Refused here are real columns that are not meant to change, a sixth step, and
    // names carrying further SQL.
    for (const char* col : {"questname", "qcoins", "s6", "s1 = 9, s2", "s1; DROP TABLE currentquests"})
        EXPECT_FALSE(quests::updateCurrentQuest(b, col, 9)) << col;
    EXPECT_EQ(asInt(questRow(b), "qcoins"), 3000);

    quests::removeQuest(a);
    ASSERT_EQ(questRows().size(), 1u);
    ASSERT_EQ(core::questInfo.size(), 1u);
    EXPECT_EQ(asInt(core::questInfo[0], "id"), b);
    // The list showed 0 for this quest before; removeQuest has read it again and picked up the
    // stored 1.
    EXPECT_EQ(asInt(core::questInfo[0], "s1"), 1);
}
