/*
 * Checks the quests made by chance from a marker: "/s/7" asks for type 7, "/s/r" for a drawn type.
 * The first tests call the drawing functions directly and compare the results with two tables of
 * expected values, typeRows and rewardEdges. The later ones go through addQuest(201), a template
 * that is filled in by a drawn quest, and read the stored row back. Chance is handled either by
 * seeding the generator, which makes a draw repeatable, or by drawing so often that a missing
 * outcome is unlikely.
 */
#include "quests/generatedquests.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/random.h"
#include "quests_fixture.h"

using platform::db::asInt;
using platform::db::asText;
using quests::getQuestInfo;
using queststest::QuestTest;

namespace {

// Expected values of one quest type. Both goal bounds are inclusive, so 3 and 10 stand for eight
// possible goals.
struct TypeRow {
    int type;
    std::string nameKey, image, command, button;
    int goalMin, goalMax;
};
// Type 17 lies outside the 1 to 16 draw, so the tests reach it through the marker "/s/17".
const std::vector<TypeRow>& typeRows() {
    static const std::vector<TypeRow> rows = {
        {1, "trashquest", "trash.png", "remove*trash", "go*done", 3, 10},
        {2, "animalquest", "cheetah-store.png", "buy*all", "go*zoostoremain", 1, 2},
        {3, "decorationquest", "yellowbush.png", "buy*all", "go*zoostoremain", 1, 3},
        {4, "breedquest", "nursery.png", "breed*all", "go*nursery", 1, 1},
        {5, "zooshowsquest", "zooshows.png", "do*zooshow", "go*done", 3, 7},
        {6, "sendgiftsquest", "gifts.png", "send*gift", "go*community", 2, 5},
        {7, "addzookeeperquest", "zookeeper.png", "add*all", "go*community", 2, 2},
        {8, "cleanquest", "dirt2.png", "clean*all", "go*done", 1, 10},
        {9, "expansionquest", "expansion1.png", "buy*expansion", "go*zoostoremain", 1, 1},
        {10, "receivegiftsquest", "gifts.png", "receive*gift", "go*community", 1, 3},
        {11, "collectquest", "cottoncandy-store.png", "collect*all", "go*done", 3, 8},
        {12, "tipquest", "tip.png", "send*tip", "go*community", 2, 5},
        {13, "wagequest", "wage.png", "wage*all", "go*community", 1, 4},
        {14, "feedquest", "orange.png", "feed*all", "go*done", 2, 5},
        {15, "zookeepertrashquest", "trash.png", "remove*social", "go*community", 2, 6},
        {16, "doodlequest", "ink-patch.png", "doodle*all", "go*inkpatch", 1, 2},
        {17, "photoquest", "ink-patch.png", "photo*all", "go*photo", 1, 2},
    };
    return rows;
}

// Coins and points by (type, goal), at the edges of each reward band.
const std::map<std::pair<int, int>, std::pair<long long, long long>>& rewardEdges() {
    // The key is {type, goal}, the value {coins, points}. For type 1 the bands are goal 3 (300,
    // 20), 4 to 5 (500, 30) and 6 to 10 (700, 40). A key must lie inside the goal range of its
    // type in typeRows, or the count of edges seen falls short.
    static const std::map<std::pair<int, int>, std::pair<long long, long long>> edges = {
        {{1, 3}, {300, 20}},   {{1, 4}, {500, 30}},   {{1, 5}, {500, 30}},    {{1, 6}, {700, 40}},
        {{1, 10}, {700, 40}},  {{2, 1}, {5000, 20}},  {{2, 2}, {7000, 60}},   {{3, 1}, {200, 10}},
        {{3, 3}, {400, 20}},   {{4, 1}, {1000, 45}},  {{5, 4}, {4000, 30}},   {{5, 5}, {5000, 40}},
        {{5, 6}, {7000, 60}},  {{6, 2}, {600, 20}},   {{6, 3}, {650, 25}},    {{6, 5}, {650, 25}},
        {{7, 2}, {0, 0}},      {{8, 5}, {300, 20}},   {{8, 6}, {400, 35}},    {{8, 8}, {400, 40}},
        {{9, 1}, {100, 100}},  {{10, 2}, {200, 30}},  {{10, 3}, {300, 45}},   {{11, 4}, {700, 75}},
        {{11, 5}, {1000, 100}}, {{12, 2}, {700, 20}}, {{12, 3}, {1000, 30}},  {{12, 4}, {1200, 40}},
        {{13, 1}, {50, 20}},   {{13, 2}, {75, 40}},   {{13, 4}, {100, 60}},   {{14, 3}, {800, 40}},
        {{14, 4}, {900, 50}},  {{15, 2}, {400, 20}},  {{15, 4}, {800, 40}},   {{15, 5}, {1200, 60}},
        {{16, 1}, {500, 15}},  {{16, 2}, {600, 20}},  {{17, 2}, {600, 20}},
    };
    return edges;
}

// Turns the raw number from 1 to 16 into the type the draw should give. 7 and 9 become 1, 2
// becomes 6, and 16 stays 16 only with a doodle house; 5, for example, passes through unchanged.
int expectedType(int raw, bool doodleHouse) {
    if (raw == 7 || raw == 9) return 1;
    if (raw == 2) return 6;
    if (raw == 16 && !doodleHouse) return 1;
    return raw;
}

}  // namespace

TEST_F(QuestTest, EveryDrawMapsToItsType) {
    for (bool doodleHouse : {false, true}) {
        core::setHasDoodleHouse(doodleHouse);
        std::set<int> seen;
        // Walks through the seeds until all 16 raw numbers have come up. The bound of 5000 ends
        // the search if one does not, and the size check below then fails.
        for (std::uint64_t s = 1; s < 5000 && seen.size() < 16; ++s) {
            platform::rnd::seed(s);
            const int raw = static_cast<int>(platform::rnd::integer(1, 16));
            // Seeding again rewinds the generator, so drawQuestType meets the number just read
            // into raw. This needs its first draw to be the same integer(1, 16).
            platform::rnd::seed(s);
            EXPECT_EQ(quests::drawQuestType(), expectedType(raw, doodleHouse)) << raw;
            seen.insert(raw);
        }
        EXPECT_EQ(seen.size(), 16u);
    }
}

TEST_F(QuestTest, EachTypeHasItsGoalsRewardsAndCodes) {
    // Collects the reward edges that were really compared, so that an edge whose goal was not
    // drawn fails at the end instead of passing unnoticed.
    std::set<std::pair<int, int>> edgesSeen;
    for (const auto& t : typeRows()) {
        SCOPED_TRACE(t.type);
        const std::string marker = "/s/" + std::to_string(t.type);
        std::set<int> goals;
        // The widest range has ten goals (type 8, 1 to 10). With far fewer draws the goal count
        // below could fail by bad luck.
        for (int i = 0; i < 80; ++i) {
            const auto q = getQuestInfo(marker);
            ASSERT_EQ(q.type, t.type);
            ASSERT_GE(q.goal, t.goalMin);
            ASSERT_LE(q.goal, t.goalMax);
            goals.insert(q.goal);
            EXPECT_EQ(q.image, t.image);
            EXPECT_EQ(q.name, core::getTranslationText(t.nameKey));
            // The condition covers types 2 to 4 as a whole, since && binds tighter than ?:. Other
            // types leave the object empty even where their command ends in "all": type 8 still
            // gives "clean*all".
            EXPECT_EQ(q.object, t.type >= 2 && t.type <= 4 ? "all" : "");
            EXPECT_EQ(quests::getQuestCode(marker, q.goal, q.object), t.command);
            EXPECT_EQ(q.text.find("/x/"), std::string::npos);
            EXPECT_FALSE(quests::getQuestStory(marker, q.goal, q.object).empty());
            if (auto it = rewardEdges().find({t.type, q.goal}); it != rewardEdges().end()) {
                EXPECT_EQ(q.coins, it->second.first) << q.goal;
                EXPECT_EQ(q.points, it->second.second) << q.goal;
                edgesSeen.insert(it->first);
            }
        }
        // With the range already asserted, an equal count proves that each goal was drawn: type 1
        // needs 10 - 3 + 1 = 8 different ones.
        EXPECT_EQ(static_cast<int>(goals.size()), t.goalMax - t.goalMin + 1);
        EXPECT_EQ(quests::getButtonCode(t.type), t.button);
    }
    EXPECT_EQ(edgesSeen.size(), rewardEdges().size());
    // Types just outside 1 to 17 get the default button, while an unknown type gives an empty
    // command.
    EXPECT_EQ(quests::getButtonCode(0), "go*done");
    EXPECT_EQ(quests::getButtonCode(18), "go*done");
    EXPECT_EQ(quests::getQuestCode("/s/18", 1, ""), "");
    EXPECT_EQ(quests::questTypeMarker("/s/r", 12), "/s/12");
    EXPECT_EQ(quests::questTypeOf("/s/12"), 12);
}

TEST_F(QuestTest, TextVariantsFollowTheGoalOrTheDraw) {
    for (int i = 0; i < 40; ++i) {
        const auto q = getQuestInfo("/s/2");
        // The goal picks the wording: 1 takes the singular key, 2 the plural one.
        EXPECT_EQ(q.text, core::getTranslationText(q.goal == 1 ? "buyanimal" : "buyanimals", q.goal));
    }
    const auto keeper = getQuestInfo("/s/7");
    EXPECT_EQ(keeper.goal, 2);
    EXPECT_EQ(keeper.text, core::getTranslationText("questaddzookeeper", 2));
    EXPECT_EQ(keeper.coins, 0);
    EXPECT_EQ(keeper.points, 0);

    const std::set<std::string> giftTexts = {core::getTranslationText("questzookeeperslowonfood"),
                                             core::getTranslationText("questzookeepersgenerous"),
                                             core::getTranslationText("questzookeeperssendgifts")};
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) seen.insert(getQuestInfo("/s/6").text);
    // Equal sets mean both that all three texts came up and that no other did.
    EXPECT_EQ(seen, giftTexts);

    // A type-1 quest from "r" whatever number led to it.
    for (int i = 0; i < 200; ++i) {
        const auto q = getQuestInfo("/s/r");
        EXPECT_NE(q.type, 2);
        EXPECT_NE(q.type, 16) << "no doodle house";
        // Raw numbers 1, 7, 9 and 16 can all end as type 1, so the text must follow the final type
        // and not the number drawn.
        if (q.type == 1) {
            EXPECT_EQ(q.text, core::getTranslationText("picktrash", q.goal));
        }
    }
}

TEST_F(QuestTest, AFillerBecomesARandomQuestInTheCurrentLanguage) {
    core::translationKey = "german";
    // Setting translationKey directly leaves the templates in the old language until they are
    // loaded again.
    quests::loadQuests();
    std::set<std::string> names;
    for (const auto& t : typeRows()) names.insert(core::getTranslationText(t.nameKey));
    const auto& filler = *quests::getQuestTemplate(201);

    std::set<std::string> commands;
    for (int i = 0; i < 12; ++i) {
        const long long id = quests::addQuest(201);
        ASSERT_GT(id, 0);
        const auto row = questRow(id);
        EXPECT_EQ(asText(row, "d1").find("/s/"), std::string::npos);
        EXPECT_EQ(asText(row, "questimage"), asText(row, "i1"));
        EXPECT_NE(asText(row, "questname"), filler.qn);
        EXPECT_NE(asText(row, "queststory"), filler.st);
        EXPECT_TRUE(names.count(asText(row, "questname"))) << asText(row, "questname");
        EXPECT_EQ(asInt(row, "s1"), 0);
        EXPECT_EQ(asInt(row, "g2"), -1);
        commands.insert(asText(row, "qc1"));
        // Takes the quest off the list, so its command and image do not limit the next draw.
        quests::removeQuest(id);
    }
    EXPECT_GT(commands.size(), 1u) << "each offer draws afresh";
}

TEST_F(QuestTest, GeneratedQuestsAvoidOpenCommandsAndImages) {
    int refused = 0;
    for (std::uint64_t s = 1; s <= 150; ++s) {
        core::db.exec("DELETE FROM currentquests");
        // The rows were deleted behind the engine's back; reading again empties the list in
        // memory, which addQuest checks for open images.
        quests::readQuestInfo();
        ASSERT_GT(quests::addQuest(1), 0);  // remove*trash, trash.png
        // Seeded right before the filler is added, so each s replays one fixed course of draws.
        platform::rnd::seed(s);
        const long long id = quests::addQuest(201);
        if (id < 0) {
            ++refused;  // a zoo keeper trash quest: new command, same image
            EXPECT_EQ(questRows().size(), 1u);
            continue;
        }
        EXPECT_NE(asText(questRow(id), "qc1"), "remove*trash");
        EXPECT_NE(asText(questRow(id), "questimage"), "trash.png");
    }
    // Shows that the refusal branch was reached; without it, the checks in there might not have
    // run at all.
    EXPECT_GT(refused, 0);
}

TEST_F(QuestTest, TheLastAttemptStandsWhenEveryCommandIsTaken) {
    // Listed quests hold every command a type can give, under another image.
    core::questInfo.clear();
    std::set<std::string> taken;
    for (const auto& t : typeRows()) {
        taken.insert(t.command);
        // These entries exist in memory only, with just the two fields that matter here. The
        // foreign image keeps the image check from refusing the quest.
        core::questInfo.push_back({{"qc1", t.command}, {"questimage", std::string("elsewhere.png")}});
    }
    const long long id = quests::addQuest(201);
    ASSERT_GT(id, 0);
    // No draw can find a free command, so the drawing has to give up and keep a taken one rather
    // than loop on or refuse.
    EXPECT_TRUE(taken.count(asText(questRow(id), "qc1")));
}
