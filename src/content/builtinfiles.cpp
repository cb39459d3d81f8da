/*
 * Answers name lookups from a JSON list that is parsed at the first need and then kept in memory.
 * Both public queries read it through loaded(), and a reset empties the holder so the next query
 * parses again.
 */
#include "content/builtinfiles.h"

#include <optional>
#include <unordered_set>

#include "core/buildsettings.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/resets.h"

namespace content::builtinfiles {

namespace {

struct List {
    std::vector<std::string> names;
    std::unordered_set<std::string> matchable;  // entries that begin with "a" to "z"
};

std::optional<List>& list() {
    static std::optional<List> l;
    return l;
}

const List& loaded() {
    auto& l = list();
    if (l) return *l;
    // Filled before the file is read, so a missing or unreadable list stays empty and is not tried
    // again until a reset.
    l.emplace();
    std::string path = platform::files::pathFor("builtin/files.json", platform::BaseDir::Resource);
    auto text = platform::files::readFile(path);
    auto json = text ? platform::parseJson(*text) : std::nullopt;
    if (!json) core::printDebug("built-in file list missing: " + path);
    for (const char* group : {"images", "layouts"}) {
        const auto& entries = json ? platform::jsonGet(*json, group) : platform::Json();
        if (!entries.is_array()) continue;
        for (const auto& e : entries) {
            if (!e.is_string()) continue;
            std::string name = e.get<std::string>();
            l->names.push_back(name);
            // A name such as "Icon.png" stays in names but cannot match.
            if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') l->matchable.insert(name);
        }
    }
    return *l;
}

}  // namespace

bool isBuiltInFile(const std::string& name) {
    // The same first-letter rule as in loaded(), tested first so that such names never cause the
    // file to be read.
    if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
    return loaded().matchable.count(name) > 0;
}

std::vector<std::string> builtInFileNames() { return loaded().names; }

void resetBuiltInFiles() { list().reset(); }

const platform::ResetRegistration builtinfilesReset{platform::ResetOrder::Content, "content.builtinfiles",
                                                    resetBuiltInFiles};

}  // namespace content::builtinfiles
