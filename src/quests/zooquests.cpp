/*
 * Builds the quest table in two stages: the raw definitions are read from the data file once, and
 * loadQuests turns them into templates with translated text as often as it is called. Calling it
 * again after a language change therefore renews the texts without touching the file. Both stages
 * keep their results in zooQuests, and getQuestTemplate hands out pointers into the finished
 * table.
 */
#include "quests/zooquests.h"

#include <optional>

#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/resets.h"

namespace quests {

ZooQuests zooQuests;

namespace {

void readDefinitions() {
    if (zooQuests.definitionsRead) return;
    // Set before the read, so a missing or broken file is not tried again until resetZooQuests
    // clears the flag.
    zooQuests.definitionsRead = true;
    const std::string path = platform::files::pathFor("quests/templates.json", platform::BaseDir::Resource);
    auto content = path.empty() ? std::nullopt : platform::files::readFile(path);
    auto doc = content ? platform::parseJson(*content) : std::nullopt;
    // A missing file, a parse error and a wrong shape all end up as something other than an array,
    // so the one check below covers them.
    const auto& list = doc ? platform::jsonGet(*doc, "templates") : platform::Json();
    if (!list.is_array()) {
        core::printDebug("quests: cannot read " + path);
        return;
    }
    for (const auto& row : list) zooQuests.definitions.push_back(row);
}

// A value put into a text: a plain string, {"key": k} (the translation of k),
// or {"goal": true} (the step's goal as decimal text).
core::TranslationValue textArgument(const platform::Json& arg, int goal) {
    if (arg.is_null()) return {};
    if (arg.is_object()) {
        // "goal" is looked at before "key", so an argument holding both yields the number.
        if (platform::jsonBool(platform::jsonGet(arg, "goal"))) return goal;
        return core::getTranslationText(platform::jsonString(platform::jsonGet(arg, "key")));
    }
    return platform::jsonString(arg);
}

// A text field: a fixed string, or {"key": k, "x": v, "y": v} looked up in the
// current language. The arguments are looked up before the text that takes them.
std::string textField(const platform::Json& spec, int goal) {
    if (!spec.is_object()) return platform::jsonString(spec);
    core::TranslationValue x = textArgument(platform::jsonGet(spec, "x"), goal);
    core::TranslationValue y = textArgument(platform::jsonGet(spec, "y"), goal);
    return core::getTranslationText(platform::jsonString(platform::jsonGet(spec, "key")), x, y);
}

int intField(const platform::Json& row, const char* name, int fallback) {
    return static_cast<int>(platform::jsonInt(platform::jsonGet(row, name), fallback));
}

QuestTemplate buildTemplate(const platform::Json& row, int index) {
    QuestTemplate t;
    t.qi = platform::jsonString(platform::jsonGet(row, "qi"));
    t.qs = intField(row, "qs", 0);
    t.qf = platform::jsonInt(platform::jsonGet(row, "qf"), 0);
    for (int n = 1; n <= 5; ++n) {
        const std::string k = std::to_string(n);
        QuestStep step;
        step.i = platform::jsonString(platform::jsonGet(row, "i" + k));
        step.qc = platform::jsonString(platform::jsonGet(row, "qc" + k));
        // Step 1 starts at 0, while the others default to -1 for count and goal alike, which marks
        // them as unused.
        step.s = intField(row, ("s" + k).c_str(), n == 1 ? 0 : -1);
        step.bc = platform::jsonString(platform::jsonGet(row, "bc" + k));
        step.g = intField(row, ("g" + k).c_str(), n == 1 ? 0 : -1);
        // Comes after the goal is read, because the text may quote it.
        step.d = textField(platform::jsonGet(row, "d" + k), step.g);
        setQuestStep(t, n, step);
    }
    // Name and story quote the goal of step 1, so they have to wait until the loop has filled
    // t.g1.
    t.qn = textField(platform::jsonGet(row, "qn"), t.g1);
    t.st = textField(platform::jsonGet(row, "st"), t.g1);
    t.qc = platform::jsonString(platform::jsonGet(row, "qc"), "0");
    t.qp = platform::jsonString(platform::jsonGet(row, "qp"), "0");
    t.qind = index;
    return t;
}

}  // namespace

// Returns copies, so a changed step has to be written back with setQuestStep. The values follow
// the field order of QuestStep: i, qc, d, s, bc, g.
QuestStep questStep(const QuestTemplate& t, int n) {
    switch (n) {
        case 1: return {t.i1, t.qc1, t.d1, t.s1, t.bc1, t.g1};
        case 2: return {t.i2, t.qc2, t.d2, t.s2, t.bc2, t.g2};
        case 3: return {t.i3, t.qc3, t.d3, t.s3, t.bc3, t.g3};
        case 4: return {t.i4, t.qc4, t.d4, t.s4, t.bc4, t.g4};
        case 5: return {t.i5, t.qc5, t.d5, t.s5, t.bc5, t.g5};
        default: return {};
    }
}

void setQuestStep(QuestTemplate& t, int n, const QuestStep& s) {
    switch (n) {
        case 1: t.i1 = s.i, t.qc1 = s.qc, t.d1 = s.d, t.s1 = s.s, t.bc1 = s.bc, t.g1 = s.g; break;
        case 2: t.i2 = s.i, t.qc2 = s.qc, t.d2 = s.d, t.s2 = s.s, t.bc2 = s.bc, t.g2 = s.g; break;
        case 3: t.i3 = s.i, t.qc3 = s.qc, t.d3 = s.d, t.s3 = s.s, t.bc3 = s.bc, t.g3 = s.g; break;
        case 4: t.i4 = s.i, t.qc4 = s.qc, t.d4 = s.d, t.s4 = s.s, t.bc4 = s.bc, t.g4 = s.g; break;
        case 5: t.i5 = s.i, t.qc5 = s.qc, t.d5 = s.d, t.s5 = s.s, t.bc5 = s.bc, t.g5 = s.g; break;
        // A step number outside 1 to 5 leaves the template as it was.
        default: break;
    }
}

int questTemplateCount() { return static_cast<int>(zooquests.size()); }

// Indices count from 1. The pointer is valid only until the next loadQuests or resetZooQuests,
// which replace the rows.
const QuestTemplate* getQuestTemplate(int index) {
    if (index < 1 || index > questTemplateCount()) return nullptr;
    return &zooquests[static_cast<std::size_t>(index - 1)];
}

void loadQuests() {
    readDefinitions();
    const auto& rows = zooQuests.definitions;
    // Built on the side and moved in at the end, so the old table stays whole while texts are
    // being translated. Without definitions the result is an empty table.
    std::vector<QuestTemplate> built;
    built.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) built.push_back(buildTemplate(rows[i], static_cast<int>(i + 1)));
    zooquests = std::move(built);
}

// Assigns into the existing object, which keeps the reference `zooquests` bound to its member.
void resetZooQuests() { zooQuests = ZooQuests{}; }

const platform::ResetRegistration zooquestsReset{platform::ResetOrder::Screens, "quests.zooquests", resetZooQuests};

}  // namespace quests
