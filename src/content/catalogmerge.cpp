/*
 * Folds item and cross-breeding records into the in-memory zooItemsInfo lists and, for records
 * from the backend, into the database. Backend replies and stored rows take the same path: rows
 * are first turned into JSON, so one merge routine serves both. A record that matches a listed
 * entry updates it, and any other object becomes a new entry. Texts are stored raw and translated
 * only for the in-memory entry. Database errors are logged and do not stop the merge.
 */
#include "content/catalogmerge.h"

#include <cstdlib>
#include <memory>

#include "content/cataloguelookups.h"
#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/servertime.h"
#include "core/translation.h"

namespace content {

using platform::Json;
using platform::jsonGet;
using platform::jsonInt;
using platform::jsonString;

namespace {

bool present(const Json& rec, const std::string& key) { return !jsonGet(rec, key).is_null(); }

std::string text(const Json& rec, const std::string& key) { return jsonString(jsonGet(rec, key)); }

long long number(const Json& rec, const std::string& key, long long fallback = 0) {
    return jsonInt(jsonGet(rec, key), fallback);
}

// A whole text that reads as a number.
bool parseNumber(const std::string& s, double& out) {
    // Without this test an empty text would pass, because strtod stops at once on the terminator
    // and leaves the value 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// Ids arrive as numbers or numeric text and are stored as text: equal when both
// read as the same number, else when the texts are the same.
bool sameId(const std::string& a, const std::string& b) {
    // "7" and "7.0" are the same id here; "7" and "x7" are compared as texts and differ.
    double x = 0, y = 0;
    if (parseNumber(a, x) && parseNumber(b, y)) return x == y;
    return a == b;
}

// The gender a record stands for, the same way for the entry it makes and
// for the comparison that finds that entry again.
int genderOf(const Json& rec) { return static_cast<int>(number(rec, "gender")); }

// "key*first*second" translated with its values.
std::string translated(const std::string& raw) {
    core::TranslationParams p = core::getTranslationParams(raw);
    return core::getTranslationText(p.key, p.x, p.y);
}

// Converts a JSON field to a value that can be bound: null becomes NULL, a boolean 1 or 0, and a
// list or object its JSON text. Integers are tested before the general number case, which would
// turn them into doubles.
platform::db::Value toValue(const Json& v) {
    if (v.is_null()) return std::monostate{};
    if (v.is_boolean()) return static_cast<long long>(v.get<bool>());
    if (v.is_number_integer() || v.is_number_unsigned()) return jsonInt(v);
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return v.get<std::string>();
    return platform::toJson(v);
}

// A value of another kind, NULL above all, is left out of the record, so present() treats an empty
// column like a field that a reply did not send.
Json toJson(const platform::db::Row& row) {
    Json rec = Json::object();
    for (const auto& [column, value] : row) {
        if (auto* i = std::get_if<long long>(&value)) rec[column] = *i;
        else if (auto* d = std::get_if<double>(&value)) rec[column] = *d;
        else if (auto* s = std::get_if<std::string>(&value)) rec[column] = *s;
    }
    return rec;
}

Json toJson(const std::vector<platform::db::Row>& rows) {
    Json list = Json::array();
    for (const auto& row : rows) list.push_back(toJson(row));
    return list;
}

// The empty list is static because the caller receives a reference that must outlive this call.
const Json& listOrEmpty(const Json& v) {
    static const Json empty = Json::array();
    return v.is_array() ? v : empty;
}

// Creates the list at first use, so a category without built-in rows can still take records.
CategoryListPtr& listFor(const std::string& key) {
    auto& list = zooItemsInfo[key];
    if (!list) list = std::make_shared<CategoryList>();
    return list;
}

void runLogged(const std::string& sql, const platform::db::Params& params) {
    if (!core::db.run(sql, params)) core::printDebug("catalogue merge: " + core::db.lastError());
}

// The stored rows of the record's id and category.
std::vector<platform::db::Row> storedRowsOf(const Json& rec, const std::string& category) {
    // SQL narrows by category only; the ids are compared here because sameId also accepts
    // different spellings of one number.
    std::vector<platform::db::Row> matching;
    const std::string zooid = text(rec, "zooid");
    for (auto& row : core::db.query("SELECT * FROM zooitemsinfo WHERE category = ?", {category})) {
        if (sameId(platform::db::asText(row, "zooid"), zooid)) matching.push_back(std::move(row));
    }
    return matching;
}

bool hasColumn(const std::string& table, const std::string& column) {
    for (const std::string& c : core::db.tableColumns(table))
        if (c == column) return true;
    return false;
}

// A record already listed: its stored rows take the store flag and the newer
// texts, and so does the listed entry.
void updateListed(const Json& rec, const std::string& category, ItemInfo& entry) {
    // The entry is changed only inside this loop, so an item with no stored row keeps its flag and
    // texts as they were.
    for (const auto& row : storedRowsOf(rec, category)) {
        const long long id = platform::db::asInt(row, "id");
        // The rows were read before the column was added, so a second row still lacks it; asking
        // the table itself keeps ALTER TABLE from running twice.
        if (!platform::db::has(row, "instore") && !hasColumn("zooitemsinfo", "instore")) {
            if (!core::db.exec("ALTER TABLE zooitemsinfo ADD COLUMN instore INTEGER DEFAULT 1"))
                core::printDebug("catalogue merge: " + core::db.lastError());
        }
        // A record without the flag counts as in store, so it sets a stored 0 back to 1.
        const long long instore = present(rec, "instore") ? number(rec, "instore", 1) : 1;
        runLogged("UPDATE zooitemsinfo SET instore = ? WHERE id = ?", {instore, id});
        entry.instore = static_cast<int>(instore);

        if (present(rec, "title2")) {
            const std::string title2 = text(rec, "title2");
            // Compared with the stored raw text and not with entry.title, which is already
            // translated and could differ from an unchanged key.
            if (title2 != platform::db::asText(row, "title")) {
                runLogged("UPDATE zooitemsinfo SET title = ? WHERE id = ?", {title2, id});
                entry.title = translated(title2);
            }
        }
        if (present(rec, "description2")) {
            const std::string description2 = text(rec, "description2");
            if (description2 != platform::db::asText(row, "description")) {
                runLogged("UPDATE zooitemsinfo SET description = ? WHERE id = ?", {description2, id});
                entry.description = translated(description2);
            }
        }
    }
}

// Builds the in-memory entry from a record. The title and description come from the caller, which
// has already chosen between the newer and the plain texts; they are translated here. Fields that
// belong to certain categories are read only for those, and elsewhere keep the defaults of
// ItemInfo.
ItemInfoPtr makeEntry(const Json& rec, const std::string& category, const std::string& title,
                      const std::string& description) {
    auto e = std::make_shared<ItemInfo>();
    e->title = translated(title);
    e->description = translated(description);
    e->zooid = number(rec, "zooid");
    e->cageid = static_cast<int>(number(rec, "cageid"));
    e->cost = number(rec, "cost");
    e->level = static_cast<int>(number(rec, "level"));
    e->keepers = static_cast<int>(number(rec, "keepers"));
    e->instore = present(rec, "instore") ? static_cast<int>(number(rec, "instore", 1)) : 1;
    e->zoobucks = number(rec, "zoobucks");
    e->isawardprize = static_cast<int>(number(rec, "isawardprize"));
    e->zooname = text(rec, "zooname");
    e->zooimg = text(rec, "zooimg");
    e->storeimg = text(rec, "storeimg");
    e->xtiles = text(rec, "xtiles");
    e->ytiles = text(rec, "ytiles");
    if (category == animalCategory) {
        e->gender = genderOf(rec);
        e->crossbreeding = text(rec, "crossbreeding") == "1";
        e->habitat = text(rec, "habitat");
        e->sound = text(rec, "sound");
        e->maskimg = text(rec, "maskimg");
        e->trainimg = text(rec, "trainimg");
        e->cleantime = number(rec, "cleantime");
        e->nurserytime = number(rec, "nurserytime");
    }
    // Both habitat kinds and buildings carry a collect time and payout, but only the habitats have
    // themes.
    const bool isHabitat = category == habitatCategory || category == multihabitatCategory;
    if (isHabitat || category == buildingCategory) {
        e->collecttime = number(rec, "collecttime");
        e->collectpay = number(rec, "collectpay");
    }
    if (isHabitat) e->themes = text(rec, "themes");
    if (category == decoCategory) e->framecount = static_cast<int>(number(rec, "framecount"));
    e->frametype = text(rec, "frametype");
    return e;
}

// Inserts a new record into zooitemsinfo. One pass over the column list builds the names, the
// marks and the values, so the three stay in the same order; a column added to the list needs no
// other change here, but must exist in the table.
void storeRecord(const Json& rec, const std::string& title, const std::string& description) {
    static const char* const kColumns[] = {
        "zooid",      "zooname",    "zooimg",  "storeimg", "title",   "description", "cost",    "category",
        "crossbreeding", "gender",  "sound",   "cleantime", "nurserytime", "collecttime", "collectpay", "level",
        "keepers",    "xtiles",     "ytiles",  "habitat",  "maskimg", "trainimg",    "cageid",  "instore",
        "zoobucks",   "isawardprize", "framecount", "themes", "frametype"};
    std::string names, marks;
    platform::db::Params values;
    for (const char* column : kColumns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += column;
        marks += "?";
        const std::string c = column;
        // The chosen texts go in untranslated, even when they came from title2 or description2, so
        // that the merge at the next start can translate them again.
        if (c == "title") values.push_back(title);
        else if (c == "description") values.push_back(description);
        else values.push_back(toValue(jsonGet(rec, c)));
    }
    runLogged("INSERT INTO zooitemsinfo (" + names + ") VALUES (" + marks + ")", values);
}

// Merges one item record: finds a listed entry in its category by zooname, updates it if there is
// one, else appends a new entry and stores it when asked. Anything that is not a JSON object is
// ignored.
void mergeItem(const Json& rec, bool saveLocal) {
    if (!rec.is_object()) return;
    const std::string category = text(rec, "category");
    auto& list = listFor(category);
    const std::string zooname = text(rec, "zooname");
    const bool isAnimal = category == animalCategory;
    const int gender = genderOf(rec);

    ItemInfoPtr listed;  // the last match
    for (const ItemInfoPtr& e : list->items) {
        // Animals must match in gender as well, so two records with the same zooname and genders 0
        // and 1 stay separate entries.
        if (e && e->zooname == zooname && (!isAnimal || e->gender == gender)) listed = e;
    }
    if (listed) {
        updateListed(rec, category, *listed);
        return;
    }
    const std::string title = present(rec, "title2") ? text(rec, "title2") : text(rec, "title");
    const std::string description =
        present(rec, "description2") ? text(rec, "description2") : text(rec, "description");
    list->items.push_back(makeEntry(rec, category, title, description));
    // A failed insert is only logged; the new entry still stays listed for this run.
    if (saveLocal) storeRecord(rec, title, description);
}

// Merges one cross-breeding record. The two animals are compared in the order given, so the same
// couple sent the other way round is added as a second pair.
void mergePair(const Json& rec, bool saveLocal) {
    if (!rec.is_object()) return;
    auto& list = listFor(crossBreedingKey);
    const std::string a = text(rec, "animal1"), b = text(rec, "animal2"), child = text(rec, "crossbreeding");
    for (const auto& p : list->pairs) {
        // The first pair listed keeps its child, even if a later record names another one for the
        // same couple.
        if (p && p->animal1 == a && p->animal2 == b) return;
    }
    list->pairs.push_back(makeCrossBreedingInfo(a, b, child));
    if (saveLocal) {
        runLogged("INSERT INTO crossbreedinginfo (animal1, animal2, crossbreeding) VALUES (?, ?, ?)", {a, b, child});
    }
}

}  // namespace

void mergeZooItemsInfo(const Json& items, const Json& crossbreeding, bool saveLocal) {
    for (const Json& rec : listOrEmpty(items)) mergeItem(rec, saveLocal);
    for (const Json& rec : listOrEmpty(crossbreeding)) mergePair(rec, saveLocal);
}

void mergeStoredZooItemsInfo() {
    // The migration comes before the read below, which queries the table again so that the merge
    // sees the rows as the migration left them.
    if (!core::GetData("zooitemsinfo").empty()) core::migrateZooItemsInfo();
    // With saveLocal true, a stored row that is not yet listed would be inserted again at each
    // start.
    mergeZooItemsInfo(toJson(core::GetData("zooitemsinfo")), toJson(core::GetData("crossbreedinginfo")), false);
}

void fetchZooItemsInfoCallback(const std::string& reply, const std::function<void()>& continuation) {
    if (!reply.empty()) {
        auto decoded = platform::parseJson(reply);
        if (decoded && decoded->is_object()) {
            const Json& result = jsonGet(*decoded, "result");
            // Only a JSON true counts; the number 1 or the text "true" leaves the catalogue
            // unchanged.
            if (result.is_boolean() && result.get<bool>()) {
                mergeZooItemsInfo(jsonGet(*decoded, "zooitemsinfo"), jsonGet(*decoded, "crossbreeding"), true);
            }
        }
    }
    // Outside the tests above, so an empty, unreadable or refused reply still lets the caller go
    // on.
    if (continuation) continuation();
}

void fetchZooItemsInfo(std::function<void()> continuation) {
    if (core::isAlreadyNotified(kLastFetchedZooItemsMarker)) {
        if (continuation) continuation();
        return;
    }
    // Whichever of reply and network failure comes, the continuation runs once.
    auto pending = std::make_shared<std::function<void()>>(std::move(continuation));
    // The copies of this lambda share one pending function, so the reply path and the failure path
    // use up the same continuation.
    auto runOnce = [pending] {
        // Taken out and cleared before it runs, so a second call finds nothing, even one made from
        // inside the continuation.
        std::function<void()> fn = std::move(*pending);
        *pending = nullptr;
        if (fn) fn();
    };
    // A reply goes through the handler, which merges before it continues; a network failure goes
    // straight to runOnce.
    core::callToBackend(
        "getzooitemsinfo2.php", "",
        [runOnce](const std::string& reply) { fetchZooItemsInfoCallback(reply, runOnce); }, true, runOnce);
    // Set when asked, so a failed request waits for the next day too.
    core::updateNotification(kLastFetchedZooItemsMarker);
}

}  // namespace content
