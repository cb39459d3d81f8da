/*
 * Makes random quests from a fixed table of types. getQuestInfo settles type, goal, text and
 * rewards; the caller then puts the type into the marker with questTypeMarker and passes that to
 * getQuestCode and getQuestStory, which read the number back out. The order matters: a marker
 * still holding "r" names no type, and those two return empty strings for it. No quest is
 * remembered between calls.
 */
#include "quests/generatedquests.h"

#include <array>
#include <cctype>
#include <vector>

#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/random.h"

namespace quests {

namespace {

constexpr const char* kMarker = "/s/";

// Rewards for the goals up to `upTo` (inclusive), in rising order.
struct Reward {
    int upTo;
    long long coins, points;
};

struct QuestType {
    const char* nameKey;
    std::vector<const char*> textKeys;  // one drawn when there are several
    // Both ends can be drawn. The last reward's upTo has to reach goalMax, or the highest goals
    // would match no reward and keep 0 coins and points.
    int goalMin, goalMax;
    const char* object;
    const char* image;
    const char* command;
    const char* button;
    std::vector<Reward> rewards;
    std::vector<const char*> stories;
};

// The position in the table is the type number: type n is entry n - 1. Moving a row would also
// break the numbers written out in drawQuestType, textKeyFor and storyKeyFor. The table is built
// at the first call and stays for the whole run, so pointers into it remain valid.
const std::array<QuestType, kQuestTypeCount>& questTypes() {
    static const std::array<QuestType, kQuestTypeCount> types = {{
        {"trashquest", {"picktrash"}, 3, 10, "", "trash.png", "remove*trash", "go*done",
         {{3, 300, 20}, {5, 500, 30}, {10, 700, 40}},
         {"storyzoodirty", "storyzootrashcans", "storytoomuchlitter", "storyzoobusy", "storyzooanimalssad"}},
        // The text key of type 2 follows the goal (see textKeyFor).
        {"animalquest", {"buyanimal", "buyanimals"}, 1, 2, "all", "cheetah-store.png", "buy*/y/",
         "go*zoostoremain", {{1, 5000, 20}, {2, 7000, 60}},
         {"storyvisitorswant", "storypurchaseanimal", "storykidswant", "storyvisitorsenjoy"}},
        // Type 3's stories are weighted (see storyKeyFor).
        {"decorationquest", {"buydecorations"}, 1, 3, "all", "yellowbush.png", "buy*/y/", "go*zoostoremain",
         {{1, 200, 10}, {2, 300, 15}, {3, 400, 20}}, {"storymissingitem", "storyaddmoredecorations"}},
        {"breedquest", {"breedanimal"}, 1, 1, "all", "nursery.png", "breed*/y/", "go*nursery", {{1, 1000, 45}},
         {"storycutebabycute", "storyvisitorslikebabies", "storyvisitorsbreed"}},
        {"zooshowsquest", {"dozooshows"}, 3, 7, "", "zooshows.png", "do*zooshow", "go*done",
         {{4, 4000, 30}, {5, 5000, 40}, {7, 7000, 60}},
         {"storykidszooshows", "storyanimalzooshows", "storyvisitorzooshows"}},
        {"sendgiftsquest", {"questzookeeperslowonfood", "questzookeepersgenerous", "questzookeeperssendgifts"}, 2,
         5, "", "gifts.png", "send*gift", "go*community", {{2, 600, 20}, {5, 650, 25}},
         {"storyzksendfood", "storyzksendgifts", "storyzksendmoregifts"}},
        {"addzookeeperquest", {"questaddzookeeper"}, 2, 2, "", "zookeeper.png", "add*all", "go*community",
         {{2, 0, 0}}, {"storymorezk", "storygetnewzk", "storynewplayerszk"}},
        {"cleanquest", {"cleananimals"}, 1, 10, "", "dirt2.png", "clean*all", "go*done",
         {{5, 300, 20}, {7, 400, 35}, {10, 400, 40}},
         {"storyanimalsdirty", "storyvisitorswantclean", "storycleanmud"}},
        {"expansionquest", {"expandzoo"}, 1, 1, "", "expansion1.png", "buy*expansion", "go*zoostoremain",
         {{1, 100, 100}}, {"storyzoogrowing", "makezoolarger", "manyvisitors"}},
        {"receivegiftsquest", {"receivegifts"}, 1, 3, "", "gifts.png", "receive*gift", "go*community",
         {{1, 100, 15}, {2, 200, 30}, {3, 300, 45}}, {"zkhavegifts", "zkfeelinggenerous", "zkhelpyou"}},
        {"collectquest", {"collectcandy"}, 3, 8, "", "cottoncandy-store.png", "collect*all", "go*done",
         {{4, 700, 75}, {8, 1000, 100}}, {"manyvisitors", "kidsenjoy", "animalshappy"}},
        {"tipquest", {"tipzookeeper"}, 2, 5, "", "tip.png", "send*tip", "go*community",
         {{2, 700, 20}, {3, 1000, 30}, {5, 1200, 40}}, {"zkawesomezoo", "zkbuiltontozoo", "zknewdecorations"}},
        {"wagequest", {"collectwage"}, 1, 4, "", "wage.png", "wage*all", "go*community",
         {{1, 50, 20}, {2, 75, 40}, {4, 100, 60}}, {"zkhelpinghand", "zknothelpedthem", "zkrunningshort"}},
        {"feedquest", {"feedanimal"}, 2, 5, "", "orange.png", "feed*all", "go*done",
         {{2, 700, 30}, {3, 800, 40}, {5, 900, 50}}, {"animalssad", "animalshungry", "animalseat"}},
        {"zookeepertrashquest", {"picktrashzk"}, 2, 6, "", "trash.png", "remove*social", "go*community",
         {{2, 400, 20}, {4, 800, 40}, {6, 1200, 60}}, {"zkzoolitter", "zkcleanzoo", "zktrashcan"}},
        {"doodlequest", {"questdoodleposter", "questdoodlepostcard", "questdoodleanimal"}, 1, 2, "",
         "ink-patch.png", "doodle*all", "go*inkpatch", {{1, 500, 15}, {2, 600, 20}}, {"doodlestory"}},
        {"photoquest", {"questphotopostcard", "questphotoposter", "questphotoanimal"}, 1, 2, "", "ink-patch.png",
         "photo*all", "go*photo", {{1, 500, 15}, {2, 600, 20}}, {"photostory"}},
    }};
    return types;
}

// Also serves as the range check for the whole file: callers treat nullptr as "no such type".
const QuestType* typeInfo(int type) {
    if (type < 1 || type > kQuestTypeCount) return nullptr;
    return &questTypes()[static_cast<std::size_t>(type - 1)];
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. `what` must not be empty, since an empty string is found at
    // every position.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string fill(const std::string& text, int goal, const std::string& object) {
    return replaceAll(replaceAll(text, "/x/", std::to_string(goal)), "/y/", object);
}

// The type a marker names: the number after "/s/", 0 for "r" or anything else.
int numberAfterMarker(const std::string& marker) {
    auto at = marker.find(kMarker);
    if (at == std::string::npos) return 0;
    // Skips the three characters of kMarker.
    std::size_t i = at + 3;
    int n = 0;
    bool digits = false;
    // Stopping once n passes kQuestTypeCount keeps a long run of digits from overflowing: another
    // digit is taken only while n is at most 17, so n ends at 179 or less. "/s/12" gives 12, while
    // "/s/99" reads 99 and ends as 0.
    while (i < marker.size() && std::isdigit(static_cast<unsigned char>(marker[i])) && n <= kQuestTypeCount) {
        n = n * 10 + (marker[i++] - '0');
        digits = true;
    }
    return digits && typeInfo(n) ? n : 0;
}

// The list must not be empty. The draw counts from 1 to the size, both included, hence the - 1.
const char* pick(const std::vector<const char*>& list) {
    return list[static_cast<std::size_t>(platform::rnd::integer(1, static_cast<long long>(list.size())) - 1)];
}

// Type 2 chooses between singular and plural by the goal, without a draw; the other types draw
// among their keys.
std::string textKeyFor(int type, const QuestType& t, int goal) {
    if (type == 2) return goal == 1 ? "buyanimal" : "buyanimals";
    return pick(t.textKeys);
}

std::string storyKeyFor(int type, const QuestType& t) {
    // Type 3 tells of a missing item one time in three.
    if (type == 3) return platform::rnd::integer(1, 3) == 1 ? "storymissingitem" : "storyaddmoredecorations";
    return pick(t.stories);
}

}  // namespace

bool isGeneratedQuestMarker(const std::string& d1) { return d1.find(kMarker) != std::string::npos; }

// Three of the sixteen numbers end as type 1 (1, 7 and 9), a fourth without the doodle house, and
// two end as type 6 (2 and 6). Type 17 is not drawn here and needs the marker "/s/17".
int drawQuestType() {
    int n = static_cast<int>(platform::rnd::integer(1, 16));
    if (n == 7 || n == 9) return 1;
    if (n == 2) return 6;
    if (n == 16 && !core::hasDoodleHouse) return 1;
    return n;
}

GeneratedQuestInfo getQuestInfo(const std::string& marker) {
    GeneratedQuestInfo q;
    q.type = numberAfterMarker(marker);
    // From here on the type lies within the table, which the dereference of typeInfo's result
    // below depends on.
    if (q.type == 0) q.type = drawQuestType();
    const QuestType& t = *typeInfo(q.type);
    q.goal = static_cast<int>(platform::rnd::integer(t.goalMin, t.goalMax));
    q.object = t.object;
    const std::string key = textKeyFor(q.type, t, q.goal);
    // Type 2 hands the goal to the translation as an argument; for the others "/x/" is replaced in
    // the finished text.
    if (q.type == 2) {
        q.text = core::getTranslationText(key, q.goal);
    } else {
        q.text = replaceAll(core::getTranslationText(key), "/x/", std::to_string(q.goal));
    }
    q.name = core::getTranslationText(t.nameKey);
    q.image = t.image;
    // The first reward whose limit covers the goal wins, so the rows must rise. A trash quest with
    // goal 4 passes the limit 3, stops at 5 and pays 500 coins and 30 points.
    for (const Reward& r : t.rewards) {
        if (q.goal <= r.upTo) {
            q.coins = r.coins;
            q.points = r.points;
            break;
        }
    }
    return q;
}

// "/s/r" with type 12 becomes "/s/12"; "/s/5" has no "r" and comes back unchanged.
std::string questTypeMarker(const std::string& marker, int type) {
    return replaceAll(marker, "r", std::to_string(type));
}

int questTypeOf(const std::string& typeMarker) { return numberAfterMarker(typeMarker); }

std::string getQuestCode(const std::string& typeMarker, int goal, const std::string& object) {
    const QuestType* t = typeInfo(questTypeOf(typeMarker));
    return t ? fill(t->command, goal, object) : std::string();
}

std::string getButtonCode(int type) {
    const QuestType* t = typeInfo(type);
    return t ? t->button : "go*done";
}

// The story is drawn anew at each call, so two calls with the same marker can differ; keep the
// result if it has to stay the same.
std::string getQuestStory(const std::string& typeMarker, int goal, const std::string& object) {
    const int type = questTypeOf(typeMarker);
    const QuestType* t = typeInfo(type);
    if (!t) return {};
    return core::getTranslationText(storyKeyFor(type, *t), goal, object);
}

}  // namespace quests
