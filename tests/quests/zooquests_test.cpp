/*
 * Checks the quest table that loadQuests builds: rows 1 to 184 by counts over all of them, some
 * later rows one by one, and the fillers from 201 on, which carry the marker "/s/r" as their step
 * text. Because of the counts, a change to a single row shows up even where no test names that
 * row. Texts are compared with the translation lookup and checked again in each language. The last
 * tests compare the keys of the language files and show that a language change rebuilds templates
 * but leaves stored quests alone.
 */
#include "quests/zooquests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/json.h"
#include "quests_fixture.h"

using quests::getQuestTemplate;
using quests::questTemplateCount;
using queststest::QuestTest;

namespace {

using Counts = std::map<std::string, int>;

// Counts how often each value of a field occurs in rows 1 to 184. The template pointer is used
// unchecked, so the table must hold at least that many rows.
Counts countFixed(const std::function<std::string(const quests::QuestTemplate&)>& field) {
    Counts c;
    for (int n = 1; n <= 184; ++n) ++c[field(*getQuestTemplate(n))];
    return c;
}

// Looks up in the language set at the time of the call, so expected texts must be fetched after a
// language switch.
std::string tr(const std::string& key) { return core::getTranslationText(key); }

}  // namespace

TEST_F(QuestTest, FixedTemplatesHaveTheirKindsIconsGoCodesAndGoals) {
    // Stops the test here if the table is too short, before rows are reached through pointers.
    ASSERT_GE(questTemplateCount(), 205);

    const Counts icons = countFixed([](auto& t) { return t.qi; });
    // The counts add up to 184. Comparing whole maps also catches an icon that is not listed. Some
    // icons serve two commands: the 28 "gifts.png" rows are 15 of "send*gift" and 13 of
    // "receive*gift".
    const Counts wantIcons = {
        {"gifts.png", 28}, {"trash.png", 27}, {"zooshows.png", 15}, {"orange.png", 13},
        {"tip.png", 13}, {"zookeeper.png", 12}, {"dirt2.png", 11}, {"nursery.png", 11},
        {"pinkbush.png", 11}, {"wage.png", 9}, {"tab-collect.png", 7}, {"expansion1.png", 6},
        {"cottoncandy-store.png", 3}, {"balloonstand-store.png", 2}, {"cheetah-store.png", 2},
        {"greenwillow.png", 2}, {"icecream-store.png", 2}, {"kangaroo-store.png", 2},
        {"zebra-store.png", 2}, {"cdaisy.png", 1}, {"horse1-store.png", 1}, {"monkey-store.png", 1},
        {"panda-store.png", 1}, {"penguin-store.png", 1}, {"tropical-store.png", 1}};
    EXPECT_EQ(icons, wantIcons);

    const Counts goCodes = countFixed([](auto& t) { return t.bc1; });
    const Counts wantGoCodes = {{"go*done", 68}, {"go*community", 61}, {"go*zoostoremain", 31},
                                {"go*zookeepers1", 13}, {"go*nursery", 11}};
    EXPECT_EQ(goCodes, wantGoCodes);

    const Counts goals = countFixed([](auto& t) { return std::to_string(t.g1); });
    const Counts wantGoals = {{"1", 58}, {"2", 58}, {"3", 27}, {"4", 16}, {"5", 23}, {"10", 1}, {"15", 1}};
    EXPECT_EQ(goals, wantGoals);
    // The goals 10 and 15 occur once each; these two lines tie them to their rows.
    EXPECT_EQ(getQuestTemplate(89)->g1, 10);
    EXPECT_EQ(getQuestTemplate(116)->g1, 15);

    const Counts kinds = countFixed([](auto& t) { return t.qc1; });
    const std::map<std::string, int> wantKinds = {
        {"remove*trash", 15}, {"remove*social", 12}, {"do*zooshow", 15}, {"send*gift", 15},
        {"receive*gift", 13}, {"add*all", 12}, {"send*tip", 13}, {"wage*all", 9}, {"feed*all", 13},
        {"clean*all", 11}, {"breed*all", 9}, {"buy*decoration", 14}, {"buy*expansion", 6},
        {"buy*all", 1}, {"collect*habitat", 6}, {"collect*all", 4}};
    // Looked up one by one because the list is partial: it covers 168 rows, and the other 16 have
    // commands of their own, such as "buy*panda" in row 18.
    for (const auto& [code, n] : wantKinds) EXPECT_EQ(kinds.count(code) ? kinds.at(code) : 0, n) << code;

    long long minCoins = 1e9, maxCoins = 0, minPoints = 1e9, maxPoints = 0;
    for (int n = 1; n <= 184; ++n) {
        const auto& t = *getQuestTemplate(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(t.qi, t.i1);
        EXPECT_EQ(t.qs, 0);
        EXPECT_EQ(t.qf, 0);
        EXPECT_EQ(t.s1, 0);
        // qind is the number of the row itself, counted from 1.
        EXPECT_EQ(t.qind, n);
        for (int s = 2; s <= 5; ++s) {
            auto step = quests::questStep(t, s);
            EXPECT_TRUE(step.i.empty() && step.qc.empty() && step.d.empty() && step.bc.empty());
            // -1 marks the step as unused, and addQuest copies it into the row as it stands.
            EXPECT_EQ(step.s, -1);
            EXPECT_EQ(step.g, -1);
        }
        // A "/s/" marker would turn the row into a drawn quest when it is added.
        EXPECT_EQ(t.d1.find("/s/"), std::string::npos);
        // One star means verb and object without an id as a third part.
        EXPECT_EQ(std::count(t.qc1.begin(), t.qc1.end(), '*'), 1);
        // addQuest refuses an image that is already open, so neighbours with the same icon would
        // block each other when added in turn. Row 170 is the one exception, and row 1 has no row
        // before it.
        if (n > 1 && n != 170) {
            EXPECT_NE(t.qi, getQuestTemplate(n - 1)->qi);
        }
        EXPECT_NE(t.qi, "balloon-store.png");
        EXPECT_NE(t.qi, "fountain-store.png");
        // Rewards are text in the template; stoll throws on text that does not start with a
        // number, which fails the test as well.
        minCoins = std::min(minCoins, std::stoll(t.qc));
        maxCoins = std::max(maxCoins, std::stoll(t.qc));
        minPoints = std::min(minPoints, std::stoll(t.qp));
        maxPoints = std::max(maxPoints, std::stoll(t.qp));
    }
    EXPECT_EQ(getQuestTemplate(169)->qi, "gifts.png");
    EXPECT_EQ(getQuestTemplate(170)->qi, "gifts.png");
    EXPECT_EQ(minCoins, 50);
    EXPECT_EQ(maxCoins, 37000);
    EXPECT_EQ(minPoints, 5);
    EXPECT_EQ(maxPoints, 600);
}

TEST_F(QuestTest, LateFixedRowsAndFillers) {
    // Coins and points are strings here because the template holds them so.
    struct Row {
        int n;
        std::string image, command, button;
        int goal;
        std::string coins, points;
    };
    const std::vector<Row> rows = {
        {184, "tropical-store.png", "buy*tropical", "go*zoostoremain", 1, "8000", "200"},
        {185, "dirt2.png", "clean*all", "go*done", 5, "300", "20"},
        {187, "tip.png", "send*tip", "go*zookeepers1", 3, "1000", "30"},
        {196, "expansion1.png", "buy*expansion", "go*zoostoremain", 1, "45000", "650"},
        {200, "dirt2.png", "clean*all", "go*done", 7, "400", "35"},
    };
    for (const auto& r : rows) {
        const auto& t = *getQuestTemplate(r.n);
        SCOPED_TRACE(r.n);
        EXPECT_EQ(t.qi, r.image);
        EXPECT_EQ(t.i1, r.image);
        EXPECT_EQ(t.qc1, r.command);
        EXPECT_EQ(t.bc1, r.button);
        EXPECT_EQ(t.g1, r.goal);
        EXPECT_EQ(t.qc, r.coins);
        EXPECT_EQ(t.qp, r.points);
    }
    // 188 and 198 differ in their story only.
    const auto& a = *getQuestTemplate(188);
    const auto& b = *getQuestTemplate(198);
    EXPECT_EQ(a.qc1, b.qc1);
    EXPECT_EQ(a.d1, b.d1);
    EXPECT_EQ(a.qn, b.qn);
    EXPECT_EQ(a.qc, b.qc);
    EXPECT_NE(a.st, b.st);

    // Runs to the end of the table, so a filler added later has to keep to the same values.
    for (int n = 201; n <= questTemplateCount(); ++n) {
        const auto& t = *getQuestTemplate(n);
        SCOPED_TRACE(n);
        // This marker is what makes the row a filler. The image, command, goal and rewards below
        // equal those of row 200.
        EXPECT_EQ(t.d1, "/s/r");
        EXPECT_EQ(t.qi, "dirt2.png");
        EXPECT_EQ(t.qc1, "clean*all");
        EXPECT_EQ(t.g1, 7);
        EXPECT_EQ(t.qc, "400");
        EXPECT_EQ(t.qp, "35");
        EXPECT_EQ(quests::questStep(t, 2).g, -1);
    }
}

TEST_F(QuestTest, TextsAreLookedUpWithTheirArguments) {
    struct Case {
        int n;
        std::string field;  // "qn", "st" or "d1"
        std::string want;
    };
    // The expected texts use the same lookup, with the arguments in the order of their
    // placeholders: row 18 passes "2" and then the panda. Row 4 passes the plain word "zebra"
    // instead of a translated one.
    const std::vector<Case> cases = {
        {1, "qn", tr("trashquest")},
        {1, "d1", tr("pick1trash")},
        {8, "d1", core::getTranslationText("picktrashzoo", "3")},
        {2, "st", core::getTranslationText("storyvisitorswant", tr("monkey"))},
        {2, "d1", core::getTranslationText("buymonkeys", "2")},
        {4, "st", core::getTranslationText("storyvisitorsenjoy", "zebra")},
        {18, "d1", core::getTranslationText("buyxys", "2", tr("panda"))},
        {11, "d1", core::getTranslationText("buyxys", "2", tr("decoration"))},
        {32, "d1", core::getTranslationText("buy1x", tr("cheetah"))},
        {7, "d1", core::getTranslationText("breed1x", tr("monkey"))},
        {162, "d1", tr("send1gift")},
        {116, "d1", core::getTranslationText("cleananimals", "15")},
        {189, "d1", core::getTranslationText("breed2animals", "2")},
    };
    for (const auto& c : cases) {
        const auto& t = *getQuestTemplate(c.n);
        // Any field name other than "qn" and "st" falls through to d1.
        const std::string& got = c.field == "qn" ? t.qn : c.field == "st" ? t.st : t.d1;
        EXPECT_EQ(got, c.want) << c.n << " " << c.field;
    }
    // Written out in full, so that the order of the arguments is checked without relying on the
    // lookup.
    EXPECT_EQ(getQuestTemplate(18)->d1, "Buy 2 of this: panda");
    EXPECT_EQ(getQuestTemplate(162)->g1, 5);
}

TEST_F(QuestTest, EveryLanguageResolvesEveryFixedText) {
    // A copy, since loading the table again replaces the strings in it.
    const std::string english1 = getQuestTemplate(1)->qn;
    for (const char* language : core::kLanguageKeys) {
        SCOPED_TRACE(language);
        core::translationKey = language;
        // Setting the key alone does not touch the templates; loading builds their texts anew in
        // this language.
        quests::loadQuests();
        const std::string comingSoon = tr("comingsoon");
        // Stops at 200, as the rows after it hold a marker in place of a text.
        for (int n = 1; n <= 200; ++n) {
            const auto& t = *getQuestTemplate(n);
            for (const std::string* text : {&t.qn, &t.st, &t.d1}) {
                EXPECT_FALSE(text->empty()) << n;
                EXPECT_NE(*text, comingSoon) << n;
                // A leftover "/x/" or "/y/" means that an argument was not filled in.
                EXPECT_EQ(text->find("/x/"), std::string::npos) << n << " " << *text;
                EXPECT_EQ(text->find("/y/"), std::string::npos) << n << " " << *text;
            }
            // Every count in a step text is the goal (template 162 says one gift but needs five).
            if (t.g1 > 1 && n != 162) {
                // Looks for the digits of the goal anywhere in the text: row 116 with goal 15 must
                // contain "15".
                EXPECT_NE(t.d1.find(std::to_string(t.g1)), std::string::npos) << n;
            }
        }
        // English would be compared with itself and fail.
        if (std::string(language) != "english") {
            EXPECT_NE(getQuestTemplate(1)->qn, english1);
        }
        // The zebra stays untranslated; the other animals follow the language.
        EXPECT_NE(getQuestTemplate(4)->st.find("zebra"), std::string::npos) << getQuestTemplate(4)->st;
        EXPECT_NE(getQuestTemplate(2)->st.find(tr("monkey")), std::string::npos);
    }
}

TEST_F(QuestTest, LanguageTablesHoldTheSameKeys) {
    // A file that is missing or cannot be parsed gives an empty set, which then differs from the
    // English keys.
    auto keysOf = [](const std::string& language) {
        auto text = platform::files::readFile(platform::files::resourceDir() + "/lang/" + language + "/quests.json");
        std::set<std::string> keys;
        if (!text) return keys;
        auto doc = platform::parseJson(*text);
        if (doc && doc->is_object())
            for (auto it = doc->begin(); it != doc->end(); ++it) keys.insert(it.key());
        return keys;
    };
    const auto english = keysOf("english");
    // Keeps the comparison below from passing on empty sets alone, should no file be found.
    EXPECT_GT(english.size(), 100u);
    for (const char* language : core::kLanguageKeys) EXPECT_EQ(keysOf(language), english) << language;
}

TEST_F(QuestTest, LanguageChangeRebuildsTheTemplatesOnly) {
    const long long id = quests::addQuest(1);
    ASSERT_GT(id, 0);
    const std::string englishName = getQuestTemplate(1)->qn;
    const int count = questTemplateCount();

    // Changes the language without a call to loadQuests here: the switch itself has to rebuild the
    // templates, through the hook the fixture sets.
    core::setTranslationKey("german");
    EXPECT_EQ(questTemplateCount(), count);
    EXPECT_EQ(getQuestTemplate(1)->qn, core::translation["german"]["trashquest"]);
    EXPECT_NE(getQuestTemplate(1)->qn, englishName);
    // The row got its texts when the quest was added, so an open quest keeps its old language.
    EXPECT_EQ(platform::db::asText(questRow(id), "questname"), englishName);

    const long long next = quests::addQuest(2);
    ASSERT_GT(next, 0);
    // A quest added after the switch copies the rebuilt template and is German.
    EXPECT_EQ(platform::db::asText(questRow(next), "questname"), core::translation["german"]["animalquest"]);

    // Loading again in the same language changes nothing.
    const auto before = quests::zooquests;
    quests::loadQuests();
    // Loading must replace the table and not append to it. The size is asserted first because the
    // loop indexes both tables.
    ASSERT_EQ(quests::zooquests.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(quests::zooquests[i].qn, before[i].qn);
        EXPECT_EQ(quests::zooquests[i].st, before[i].st);
        EXPECT_EQ(quests::zooquests[i].d1, before[i].d1);
    }
}
