/*
 * Keeps the player's quests in the table currentquests and counts game events against them.
 * core::questInfo is a copy of that table, renewed by readQuestInfo, which also announces the
 * change; updateCurrentQuest writes to the table alone, so its callers must reread afterwards.
 * addQuest copies a template, randomises a filler and inserts the row. processQuestLogic advances
 * matching steps and, when a quest finishes, may call addQuest for the next one.
 */
#include "quests/questengine.h"

#include <charconv>
#include <optional>
#include <vector>

#include "content/cataloguelookups.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/events.h"
#include "core/gamestate.h"
#include "platform/clock.h"
#include "quests/generatedquests.h"
#include "quests/zooquests.h"

namespace quests {

namespace {

using platform::db::asInt;
using platform::db::asText;

// The table's numbered columns and the names allowed in updateCurrentQuest have to match this
// count.
constexpr int kSteps = 5;
// Generated quests retry this often to find a command no current quest has.
constexpr int kGenerateAttempts = 25;

// Empty parts are kept and there is at least one part, even for empty text, so splitCommand can
// read parts[0] unchecked. "wage*" gives "wage" and "".
std::vector<std::string> explodeStar(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto star = text.find('*', start);
        parts.push_back(text.substr(start, star == std::string::npos ? std::string::npos : star - start));
        if (star == std::string::npos) break;
        start = star + 1;
    }
    return parts;
}

struct Command {
    std::string verb, object;
    // Unset when the text has no second star, which differs from an id that is present but empty.
    std::optional<std::string> id;
};
Command splitCommand(const std::string& text) {
    auto parts = explodeStar(text);
    Command c;
    c.verb = parts[0];
    if (parts.size() > 1) c.object = parts[1];
    if (parts.size() > 2) c.id = parts[2];
    return c;
}

// The whole text must be a number: "700" gives 700, while "", "12a" and a value too large for long
// long give 0.
long long decimal(const std::string& text) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

// Compares with the first step's command only, in the copy last read by readQuestInfo.
bool commandListed(const std::string& command) {
    for (const auto& row : core::questInfo)
        if (asText(row, "qc1") == command) return true;
    return false;
}

bool imageListed(const std::string& image) {
    for (const auto& row : core::questInfo)
        if (asText(row, "questimage") == image) return true;
    return false;
}

// Turns a filler's copy into a random quest. The marker is drawn afresh on each
// attempt until the step command is one no listed quest has; the last attempt
// stands either way.
void generateQuest(QuestTemplate& q) {
    // Saved first, because the loop overwrites d1 with the quest's own text and later attempts
    // still need the marker.
    const std::string marker = q.d1;
    for (int attempt = 1; attempt <= kGenerateAttempts; ++attempt) {
        GeneratedQuestInfo info = getQuestInfo(marker);
        const std::string typeMarker = questTypeMarker(marker, info.type);
        q.qi = q.i1 = info.image;
        q.qn = info.name;
        q.qc1 = getQuestCode(typeMarker, info.goal, info.object);
        const bool duplicate = commandListed(q.qc1);
        q.st = getQuestStory(typeMarker, info.goal, info.object);
        q.d1 = info.text;
        q.g1 = info.goal;
        q.bc1 = getButtonCode(info.type);
        q.qc = std::to_string(info.coins);
        q.qp = std::to_string(info.points);
        if (!duplicate) break;
    }
}

// Column names and values are appended in the same order and must stay paired. The placeholders
// are counted from the values: 5 + 5 * 6 + 3 = 38.
long long insertQuest(const QuestTemplate& q) {
    std::string columns = "deviceid, questimage, questname, queststatus, questfinished";
    platform::db::Params params = {core::playerID, q.qi, q.qn, static_cast<long long>(q.qs), q.qf};
    for (int n = 1; n <= kSteps; ++n) {
        const std::string k = std::to_string(n);
        columns += ", i" + k + ", qc" + k + ", d" + k + ", s" + k + ", bc" + k + ", g" + k;
        QuestStep s = questStep(q, n);
        params.insert(params.end(), {s.i, s.qc, s.d, static_cast<long long>(s.s), s.bc, static_cast<long long>(s.g)});
    }
    columns += ", qcoins, qpoints, queststory";
    params.insert(params.end(), {decimal(q.qc), decimal(q.qp), q.st});
    std::string marks;
    for (std::size_t i = 0; i < params.size(); ++i) marks += i ? ", ?" : "?";
    if (!core::db.run("INSERT INTO currentquests (" + columns + ") VALUES (" + marks + ")", params)) {
        core::printDebug("currentquests: " + core::db.lastError());
        return -1;
    }
    return core::db.lastInsertId();
}

// "all" is a wildcard only on the step's side; an event about "all" does not match a step that
// names one item.
bool objectMatches(const std::string& stepObject, const std::string& eventObject) {
    if (stepObject == eventObject || stepObject == "all") return true;
    if (stepObject == "decoration" || stepObject == "habitat") return content::getItemType(eventObject) == stepObject;
    return false;
}

bool allStepsReached(const platform::db::Row& row) {
    for (int n = 1; n <= kSteps; ++n) {
        const std::string k = std::to_string(n);
        // Unused steps hold -1 for both count and goal, so they pass as reached and a one-step
        // quest depends on step 1 alone.
        if (asInt(row, "s" + k) < asInt(row, "g" + k)) return false;
    }
    return true;
}

}  // namespace

void readQuestInfo() {
    core::questInfo = core::db.query("SELECT * FROM currentquests ORDER BY id");
    core::events::emit(core::events::QuestsChanged{});
}

long long addQuest(int index) {
    const QuestTemplate* t = getQuestTemplate(index);
    if (!t) return -1;
    // A copy, since the template must keep its marker for the next time it is offered.
    QuestTemplate q = *t;
    if (isGeneratedQuestMarker(q.d1)) generateQuest(q);
    // The image keeps quests of one kind apart, finished ones awaiting their reward included.
    if (imageListed(q.qi)) return -1;
    long long id = insertQuest(q);
    if (id < 0) return -1;
    readQuestInfo();
    return id;
}

void processQuestLogic(const std::string& event) {
    const Command ev = splitCommand(event);
    // A separate result, so a quest that addQuest inserts during the loop is not counted against
    // the event that brought it in.
    auto rows = core::db.query("SELECT * FROM currentquests ORDER BY id");
    for (auto& row : rows) {
        const long long id = asInt(row, "id");
        // Keeps the index from moving twice for a quest that was already finished when the event
        // came.
        bool finished = asInt(row, "queststatus") == 1;
        for (int n = 1; n <= kSteps; ++n) {
            const std::string k = std::to_string(n);
            const Command step = splitCommand(asText(row, "qc" + k));
            if (step.verb != ev.verb || !objectMatches(step.object, ev.object)) continue;
            // An event with an id passes over steps without one; an event without an id matches
            // whatever id the step has.
            if (ev.id && step.id != ev.id) continue;
            const long long progress = asInt(row, "s" + k);
            if (progress >= asInt(row, "g" + k)) continue;

            updateCurrentQuest(id, "s" + k, progress + 1);
            // Keeps the local row level with the table, because allStepsReached reads the row and
            // not the database.
            row["s" + k] = progress + 1;
            if (!allStepsReached(row)) continue;
            if (!finished) {
                finished = true;
                row["queststatus"] = 1LL;
                core::incPlayerQuestIndex();
                // The index has moved by now, so this asks for the following template. questInfo
                // still holds the finished quest, whose row stays until removeQuest.
                if (core::questInfo.size() < 2) addQuest(core::playerQuestIndex);
            }
            updateCurrentQuest(id, "queststatus", 1);
            updateCurrentQuest(id, "questfinished", platform::clock::now());
        }
    }
    // Needed even if addQuest has reread already, as status and finish time are written after it.
    readQuestInfo();
}

void removeQuest(long long id) {
    core::db.run("DELETE FROM currentquests WHERE id = ?", {id});
    readQuestInfo();
}

bool updateCurrentQuest(long long id, const std::string& column, long long value) {
    // Only these names ever reach the statement text; the values are bound.
    static const char* const kColumns[] = {"s1", "s2", "s3", "s4", "s5", "queststatus", "questfinished"};
    bool known = false;
    for (const char* c : kColumns) known = known || column == c;
    if (!known) return false;
    return core::db.run("UPDATE currentquests SET " + column + " = ? WHERE id = ?", {value, id});
}

}  // namespace quests
