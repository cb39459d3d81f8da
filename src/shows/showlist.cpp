/*
 * Reads the shows' JSON tables and keeps the parsed show list for the run. showList fills the list
 * at its first use through readBuiltInList, which turns the table's entries into records with
 * parseShowRecord. setShowList puts another list in its place, and the registered reset drops it,
 * so that the next use reads the table again.
 */
#include "shows/showlist.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/resets.h"

namespace shows {

namespace {
// Empty means not read yet. A list without records counts as read, so a missing table is not
// looked for again until the reset.
std::optional<std::vector<ShowRecord>> loaded;

std::vector<ShowRecord> readBuiltInList() {
    std::vector<ShowRecord> list;
    auto json = readShowsTable("showlist.json");
    if (!json || !json->is_array()) return list;
    // Entries that are not objects are left out and later records move up, so an index counts kept
    // records, not table rows.
    for (const auto& value : *json)
        if (auto record = parseShowRecord(value)) list.push_back(std::move(*record));
    return list;
}
}  // namespace

std::optional<platform::Json> readShowsTable(const std::string& file) {
    const std::string path = platform::files::pathFor("shows/" + file, platform::BaseDir::Resource);
    auto text = path.empty() ? std::nullopt : platform::files::readFile(path);
    return text ? platform::parseJson(*text) : std::nullopt;
}

std::optional<ShowRecord> parseShowRecord(const platform::Json& value) {
    if (!value.is_object()) return std::nullopt;
    ShowRecord r;
    r.points = platform::jsonInt(platform::jsonGet(value, "points"));
    r.coins = platform::jsonInt(platform::jsonGet(value, "coins"));
    r.screenswidth = static_cast<int>(std::max(1LL, platform::jsonInt(platform::jsonGet(value, "screenswidth"), 1)));
    r.screensheight = static_cast<int>(std::max(1LL, platform::jsonInt(platform::jsonGet(value, "screensheight"), 1)));
    const auto& layout = platform::jsonGet(value, "layout");
    if (layout.is_array()) {
        for (const auto& e : layout) {
            if (!e.is_object()) continue;
            LayoutEntry entry;
            entry.x = platform::jsonNumber(platform::jsonGet(e, "x"));
            entry.y = platform::jsonNumber(platform::jsonGet(e, "y"));
            entry.name = platform::jsonString(platform::jsonGet(e, "name"));
            entry.image = platform::jsonString(platform::jsonGet(e, "image"));
            entry.rotation = platform::jsonNumber(platform::jsonGet(e, "rotation"));
            r.layout.push_back(std::move(entry));
        }
    }
    return r;
}

// The reference must not be kept across setShowList or resetShowList, which replace or destroy the
// records behind it.
const std::vector<ShowRecord>& showList() {
    if (!loaded) loaded = readBuiltInList();
    return *loaded;
}

// Called before the first showList, this also keeps the built-in table from being read.
void setShowList(std::vector<ShowRecord> list) { loaded = std::move(list); }

void resetShowList() { loaded.reset(); }

const platform::ResetRegistration showlistReset{platform::ResetOrder::Content, "shows.showlist", resetShowList};

}  // namespace shows
