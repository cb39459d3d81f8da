/*
 * Moves the player's zoo between the local database and the backend in three ways. A backup posts
 * the rows of the listed tables as one encoded text. A resync fetches the backend's copy of the
 * items, compares it with the local rows and posts the differences, asking for the outcome when
 * the post is not confirmed. A restore checks and converts the reply in memory, writes it in one
 * transaction, and then switches the player id and restarts the zoo. The run token in the shared
 * state lets callbacks from before a reset stop.
 */
#include "core/backup.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <variant>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/levels.h"
#include "core/reply.h"
#include "core/services.h"
#include "core/sound.h"
#include "core/start.h"
#include "core/translation.h"
#include "core/userid.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/net.h"
#include "platform/resets.h"
#include "platform/runtime.h"

namespace core {


namespace {

using platform::Json;
using platform::db::Value;

// A callback holds its run's token weakly: after a reset it finds the token
// gone and stops.
using Run = std::weak_ptr<const bool>;

struct State {
    // Set while the daily backup is in flight, so that showing the zoo again
    // the same day does not start a second one.
    bool autoBackupRunning = false;
    // This is the one strong reference; callbacks hold weak ones. Replacing the state therefore
    // expires them together. The bool's value is not read, just whether the object still exists.
    std::shared_ptr<const bool> run = std::make_shared<const bool>(true);
};
State state;

// ---- Shared helpers --------------------------------------------------------------

void showCoreAlert(const std::string& text) {
    platform::showAlert(getTranslationText("wildnest"), text, {getTranslationText("ok")});
}

void alertKey(const std::string& key) { showCoreAlert(getTranslationText(key)); }

Json valueToJson(const Value& v) {
    if (auto* i = std::get_if<long long>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return nullptr;
}

Json rowToJson(const DataRow& row) {
    Json out = Json::object();
    for (const auto& [column, value] : row) {
        // A NULL column is left out rather than sent as null: a row with id 5 and no nickname goes
        // out with the id alone.
        if (std::holds_alternative<std::monostate>(value)) continue;
        out[column] = valueToJson(value);
    }
    return out;
}

// True when the reply arrived and says `result` true.
bool replyConfirms(const platform::net::Response& r) { return !r.isError && postConfirmed(r.body); }

// POST of "<backend>/mobilegames_backend/<script>?<Base64 of params>" with the body;
// done learns whether the backend confirmed it.
void postToBackend(const std::string& script, const std::string& params, const std::string& body,
                   std::function<void(bool confirmed)> done) {
    platform::net::Request req;
    req.method = "POST";
    // Unlike backendUrl, this adds no game key, version or time to the query, so a caller that
    // needs them puts them into params.
    req.url = backendAddress() + "/mobilegames_backend/" + script + "?" + platform::crypto::base64Encode(params);
    req.body = body;
    const Run gen = state.run;
    platform::net::send(std::move(req), [done = std::move(done), gen](const platform::net::Response& r) {
        // After a reset done is not called at all, neither with true nor with false.
        if (gen.expired()) return;
        done(replyConfirms(r));
    });
}

std::string nowText() { return std::to_string(platform::clock::now()); }

// A number sent as a number or as numeric text.
std::optional<double> jsonNumeric(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        // NAN as the fallback tells a text that is no number from a real zero, which a fallback of
        // 0 could not.
        double d = platform::jsonNumber(v, NAN);
        if (!std::isnan(d)) return d;
    }
    return std::nullopt;
}

// The bound lies below the largest long long, about 9.22e18, so the cast in numericValue cannot
// overflow. 12.0 passes; 12.5, infinity and NaN do not.
bool isWhole(double d) { return std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18; }

// A numeric reply value as a database value: whole numbers exactly.
Value numericValue(const Json& v, double d) {
    // A double holds whole numbers exactly only up to 2 to the 53rd, so the integer is asked from
    // the JSON value itself, with the cast handed along.
    if (isWhole(d)) return platform::jsonInt(v, static_cast<long long>(d));
    return d;
}

// ---- Resync comparison ---------------------------------------------------------

// A field as the comparison sees it: missing, a number or a text.
using Compared = std::variant<std::monostate, double, std::string>;

// Brings both sides of the comparison to one form, so that the number 5 and the text 5 are equal.
// A text that is not numeric stays text, and a boolean, list or object is compared by its JSON
// text.
Compared numericField(const Json& v) {
    if (v.is_null()) return std::monostate{};
    if (auto d = jsonNumeric(v)) return *d;
    if (v.is_string()) return v.get<std::string>();
    return platform::toJson(v);
}

// The same conversion for a local row. A column that is absent and one that holds NULL both become
// the missing state, which equals a null from the backend.
Compared numericField(const DataRow& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end()) return std::monostate{};
    const Value& v = it->second;
    if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* s = std::get_if<std::string>(&v)) {
        if (auto d = jsonNumeric(Json(*s))) return *d;
        return *s;
    }
    return std::monostate{};
}

// Used where the exact text matters: the nicknames 007 and 7 differ here, while numericField would
// make them equal. An empty text is not the missing state, so an empty nickname differs from a
// null one.
Compared textField(const Json& v) {
    if (v.is_null()) return std::monostate{};
    if (v.is_string() || v.is_number()) return platform::jsonString(v);
    return platform::toJson(v);
}

Compared textField(const DataRow& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end()) return std::monostate{};
    const Value& v = it->second;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) return platform::numberText(*d);
    return std::monostate{};
}

// The first letter keeps the kinds apart: the number 5 gives n5, the text 5 gives s5, and a
// missing value gives a lone dash, which neither of the others can produce.
std::string keyPart(const Compared& c) {
    if (auto* d = std::get_if<double>(&c)) return "n" + platform::numberText(*d);
    if (auto* s = std::get_if<std::string>(&c)) return "s" + *s;
    return "-";
}

// The backend knows an item by its local id, its name and its birth time.
std::string itemKey(const Compared& id, const Compared& name, const Compared& born) {
    // Id 7, name lion and birth time 1000 give the parts n7, slion and n1000. The control
    // character between them marks where the name ends and the birth time begins.
    return keyPart(id) + '\x1f' + keyPart(name) + '\x1f' + keyPart(born);
}

// A backend value for the delete list: numbers as numbers, anything else as sent.
Json deleteValue(const Json& v) {
    if (auto d = jsonNumeric(v)) {
        Value n = numericValue(v, *d);
        if (auto* i = std::get_if<long long>(&n)) return *i;
        return *d;
    }
    return v;
}

// ---- Restore checks ------------------------------------------------------------

enum class Kind { Number, Text };

// A reply value checked and converted for a column of that kind: nullopt when it
// is of the wrong kind; an empty Value when absent (null, or an empty text for a
// number).
std::optional<Value> convertValue(const Json& v, Kind kind) {
    if (v.is_null()) return Value{};
    // For a number column a text of blanks counts as absent, the text 12 becomes the number 12,
    // and a word or a boolean is refused. A refusal here makes the restore as a whole fail, while
    // an absent value just leaves the column unset.
    if (kind == Kind::Number) {
        if (v.is_string() && v.get_ref<const std::string&>().find_first_not_of(" \t") == std::string::npos)
            return Value{};
        if (v.is_boolean()) return std::nullopt;
        if (auto d = jsonNumeric(v)) return numericValue(v, *d);
        return std::nullopt;
    }
    if (v.is_string() || v.is_number()) return Value{platform::jsonString(v)};
    return std::nullopt;
}

// One step of the mapping from a reply field to a column. The column name ends up in SQL text, so
// entries must be constants that name real columns of the table.
struct ItemField {
    const char* field;   // name in the reply
    const char* column;  // column of `zooitems`
    Kind kind;
};

// Columns every restored item takes from the backup.
constexpr ItemField kItemFields[] = {
    {"itemlocalid", "id", Kind::Number},      {"playerid", "deviceid", Kind::Text},
    {"cageid", "cageid", Kind::Number},       {"itemname", "zooname", Kind::Text},
    {"itemimage", "zooimage", Kind::Text},    {"zooid", "zooid", Kind::Number},
    {"size", "size", Kind::Number},           {"happiness", "happiness", Kind::Number},
    {"energy", "energy", Kind::Number},       {"lastshow", "lastshow", Kind::Number},
    {"gender", "gender", Kind::Number},       {"nickname", "nickname", Kind::Text},
    {"born", "born", Kind::Number},           {"status", "status", Kind::Number},
    {"x", "x", Kind::Number},                 {"y", "y", Kind::Number},
    {"itemcategory", "itemcategory", Kind::Text}, {"gridX", "gridX", Kind::Number},
    {"gridY", "gridY", Kind::Number},         {"mask", "mask", Kind::Text},
    {"maskcolor", "maskcolor", Kind::Text},   {"maskrgb", "maskrgb", Kind::Text},
    {"rotation", "rotation", Kind::Number},   {"theme", "theme", Kind::Text},
};
// Care columns taken from the backup for items other than animals.
constexpr ItemField kCareFields[] = {
    {"lastfed", "lastfed", Kind::Number},       {"feedlength", "feedlength", Kind::Number},
    {"lastclean", "lastclean", Kind::Number},   {"cleanlength", "cleanlength", Kind::Number},
    {"lastenergy", "lastenergy", Kind::Number},
};

using ColumnValues = std::vector<std::pair<std::string, Value>>;

// The first match wins. A column that is not in the list and one without a value both give the
// empty Value, so callers test the result for emptiness, not for presence.
Value findValue(const ColumnValues& values, const std::string& column) {
    for (const auto& [c, v] : values)
        if (c == column) return v;
    return Value{};
}

std::string valueText(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) return platform::numberText(*d);
    return "";
}

// Expects a name of the schema: it puts quotes round the name and changes nothing inside it.
std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

// INSERT of the given columns, which are names of the fixed schema.
bool insertRow(const std::string& table, const ColumnValues& values) {
    std::string columns, marks;
    platform::db::Params params;
    for (const auto& [c, v] : values) {
        // An empty value is not named in the statement, so the column gets its declared default,
        // or NULL when it has none.
        if (std::holds_alternative<std::monostate>(v)) continue;
        if (!columns.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += quotedName(c);
        marks += "?";
        params.push_back(v);
    }
    // With no values left there is nothing to store, and an INSERT with an empty column list would
    // be a syntax error, so such a row counts as done.
    if (params.empty()) return true;
    std::string sql = "INSERT INTO " + quotedName(table) + " (" + columns + ") VALUES (" + marks + ")";
    if (db.run(sql, params)) return true;
    printDebug("restore: " + db.lastError() + " in " + sql);
    return false;
}

// Runs the work in one transaction: committed when it succeeds, else rolled back.
template <class Work>
bool inTransaction(Work&& work) {
    if (!db.begin()) {
        printDebug("restore: " + db.lastError());
        return false;
    }
    // The commit is tried only when the work succeeded, and a commit that fails ends in the
    // rollback below like failed work. The error text is printed before the rollback, which could
    // replace it.
    if (work() && db.commit()) return true;
    printDebug("restore: rolled back: " + db.lastError());
    db.rollback();
    return false;
}

// The pointer leads into the list behind schemaTables and is good as long as that list lives. A
// null result means the name is not in the schema.
const TableDef* schemaTable(const std::string& name) {
    for (const TableDef& t : schemaTables())
        if (t.name == name) return &t;
    return nullptr;
}

// Adds the schema's columns that a `zooitems` table of an older version lacks
// (a table that never had a row was never migrated).
bool ensureSchemaColumns(const std::string& table) {
    // Runs inside the restore's transaction, so columns added here disappear again when a later
    // step fails. Columns already present are skipped, which makes a second call harmless.
    const TableDef* def = schemaTable(table);
    if (!def) return false;
    auto have = db.tableColumns(table);
    for (const ColumnDef& c : def->columns) {
        if (std::find(have.begin(), have.end(), c.name) != have.end()) continue;
        std::string sql = "ALTER TABLE " + quotedName(table) + " ADD COLUMN " + quotedName(c.name);
        if (!c.type.empty()) sql += " " + c.type;
        if (!db.exec(sql)) return false;
    }
    return true;
}

void adoptPlayerID(const std::string& id) {
    UserID::update(id);
    // Reads the id back after the update, so that playerID holds what UserID kept. The zoo owner
    // follows it, or the previous owner would still be the current one.
    playerID = UserID::get();
    currentZooOwner = playerID;
}

// Both restores call this after their commit and after any change of player id, so that the
// restarted zoo begins with the new rows and the new owner.
void restartAfterRestore() {
    stopMusic();
    services().restartZoo();
}

// The reply's `message`, or our own failure text when it has none.
std::string refusalText(const Json& reply) {
    const Json& m = platform::jsonGet(reply, "message");
    if (m.is_string() || m.is_number()) return platform::jsonString(m);
    return getTranslationText("zoonotrecovered");
}

// ---- recoverZoo ------------------------------------------------------------------

struct PlayerInfo {
    std::string playerid;
    Value coins, points, zoobucks;  // empty when the backup leaves them out
};

// Builds the rows of every item; nothing when a value is of the wrong kind.
std::optional<std::vector<ColumnValues>> restoredItems(const Json& items, const PlayerInfo& info) {
    const long long now = platform::clock::now();
    // The level is worked out from the backup's points, since the restored player will have those.
    // The points of the running game are used when the backup has none, and a fraction is cut off.
    long long points = playerPoints;
    if (auto* p = std::get_if<long long>(&info.points)) points = *p;
    if (auto* p = std::get_if<double>(&info.points)) points = static_cast<long long>(*p);
    // Level 20 still gets the short wait of 300, level 21 the long one of 3600. The value is later
    // added to the current time.
    const long long showWait = getLevel(points) <= 20 ? 300 : 3600;
    const std::string ownerName = playerName;

    std::vector<ColumnValues> rows;
    std::set<std::string> ids;
    for (const Json& item : items) {
        if (!item.is_object()) return std::nullopt;
        ColumnValues row;
        for (const ItemField& f : kItemFields) {
            auto v = convertValue(platform::jsonGet(item, f.field), f.kind);
            // One value of the wrong kind gives up the whole restore, not just this item. Nothing
            // has been written at this point.
            if (!v) return std::nullopt;
            row.emplace_back(f.column, *v);
        }
        // The care fields are checked for animals as well, although only other items use them: a
        // lastfed of the wrong kind in an animal also stops the restore.
        ColumnValues care;
        for (const ItemField& f : kCareFields) {
            auto v = convertValue(platform::jsonGet(item, f.field), f.kind);
            if (!v) return std::nullopt;
            care.emplace_back(f.column, *v);
        }
        // An item whose local id repeats an earlier one's is not stored.
        const Value id = findValue(row, "id");
        // Compares ids after conversion, so the number 7 and the text 7 are repeats. Items without
        // an id are not compared, and several of them can be stored.
        if (!std::holds_alternative<std::monostate>(id) && !ids.insert(valueText(id)).second) continue;

        const std::string name = valueText(findValue(row, "zooname"));
        row.emplace_back("playername", ownerName);
        row.emplace_back("gridZ", -1LL);
        if (valueText(findValue(row, "itemcategory")) == "animal") {
            // Animals come back clean, fed and rested; their next show waits.
            const long long clean = services().getCleanTime(name);
            row.emplace_back("cleanlength", clean);
            // The times for cleaning and feeding lie one full length ahead of now, not at now:
            // with the clock at 1000000, lastfed below becomes 1014400.
            row.emplace_back("lastclean", now + clean);
            row.emplace_back("feedlength", 14400LL);
            row.emplace_back("lastfed", now + 14400);
            row.emplace_back("lastenergy", now);
            row.emplace_back("lastcollected", now + showWait);
        } else {
            // Care values the backup leaves out go along as empty Values, and insertRow drops them
            // later.
            row.insert(row.end(), care.begin(), care.end());
            row.emplace_back("lastcollected", now + services().getTycoonCollectDuration(name));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Needs an open transaction, because the old items are deleted before the new ones go in: a false
// from any step makes the caller roll back and brings them back. The player row is updated, not
// replaced, so an amount missing from the backup keeps its present value.
bool writeRestoredZoo(const std::vector<ColumnValues>& items, const PlayerInfo& info, const std::string& name) {
    if (!ensureSchemaColumns("zooitems")) return false;
    if (!db.run("DELETE FROM zooitems")) return false;
    for (const ColumnValues& row : items)
        if (!insertRow("zooitems", row)) return false;
    ColumnValues player;
    if (!std::holds_alternative<std::monostate>(info.coins)) player.emplace_back("coins", info.coins);
    if (!std::holds_alternative<std::monostate>(info.points)) player.emplace_back("points", info.points);
    if (!std::holds_alternative<std::monostate>(info.zoobucks)) player.emplace_back("zoobucks", info.zoobucks);
    // This column is set in every case, so the SET list below is not empty even when the backup
    // has no coins, points or bucks, and the statement stays valid.
    player.emplace_back("playername", name);
    std::string sql = "UPDATE player SET ";
    platform::db::Params params;
    // With just coins restored the list reads coins = ?, playername = ?, the names in quotes.
    // Values are pushed in the same order as their marks, which the binding relies on.
    for (std::size_t i = 0; i < player.size(); ++i) {
        if (i) sql += ", ";
        sql += quotedName(player[i].first) + " = ?";
        params.push_back(player[i].second);
    }
    return db.run(sql, params);
}

// ---- recoverZooOld ---------------------------------------------------------------

struct TableContent {
    std::string table;
    std::vector<ColumnValues> rows;  // values as texts: the declared type converts them
};

// Every table of the decoded backup, checked against the schema. A table the
// schema lacks, and a row naming a column its table lacks, are left out (and
// noted); nothing when the backup is not a record of lists of rows or a value
// does not fit its column. Only the schema's own names go on to SQL text.
std::optional<std::vector<TableContent>> restoredTables(const Json& backup) {
    if (!backup.is_object()) return std::nullopt;
    std::vector<TableContent> tables;
    for (auto it = backup.begin(); it != backup.end(); ++it) {
        const TableDef* def = schemaTable(it.key());
        if (!def) {
            printDebug("restore: skipped a table that is not in data.db: " + platform::toJson(it.key()));
            continue;
        }
        // `dailybonus` is neither backed up nor replaced by a restore.
        if (def->name == "dailybonus") continue;
        if (!it.value().is_array()) return std::nullopt;
        auto columnOf = [def](const std::string& name) {
            return std::find_if(def->columns.begin(), def->columns.end(),
                                [&](const ColumnDef& d) { return d.name == name; });
        };
        TableContent content{def->name, {}};
        // A fresh set for each table, so the same id in two tables is no repeat, while a second
        // row with that id in one table is left out.
        std::set<std::string> ids;
        for (const Json& row : it.value()) {
            if (!row.is_object()) return std::nullopt;
            // The keys are checked before any value is converted, so a row with a strange column
            // is dropped whole, and a wrong value in such a row does not stop the restore.
            const std::string* unknown = nullptr;
            for (auto c = row.begin(); c != row.end() && !unknown; ++c)
                if (columnOf(c.key()) == def->columns.end()) unknown = &c.key();
            if (unknown) {
                printDebug("restore: skipped a row of " + def->name + " with a column it lacks: " +
                           platform::toJson(*unknown));
                continue;
            }
            ColumnValues values;
            for (auto c = row.begin(); c != row.end(); ++c) {
                // The check above has made sure that each key of this row names a column, so the
                // iterator can be used without another test.
                auto col = columnOf(c.key());
                // The type is searched for the word, not compared with it, so a declaration such
                // as INTEGER PRIMARY KEY also counts as numeric. Columns of other types are
                // checked as text.
                const bool numeric = col->type.find("INTEGER") != std::string::npos;
                auto v = convertValue(c.value(), numeric ? Kind::Number : Kind::Text);
                if (!v) return std::nullopt;
                if (std::holds_alternative<std::monostate>(*v)) continue;
                values.emplace_back(col->name, Value{valueText(*v)});
            }
            if (values.empty()) continue;  // a row without columns
            const Value id = findValue(values, "id");
            if (!std::holds_alternative<std::monostate>(id) && !ids.insert(valueText(id)).second) continue;
            content.rows.push_back(std::move(values));
        }
        tables.push_back(std::move(content));
    }
    return tables;
}

// Needs an open transaction, as it drops the old tables before the new rows are in. A table the
// backup does not mention is still made new and ends up empty, with dailybonus left out of the
// check.
bool rebuildDatabase(const std::vector<TableContent>& tables) {
    dropAllTables();
    createTables();
    resetCloud();  // the asset manager's `imagetrack`, empty
    // The drops and creations report nothing: make sure every table is new.
    for (const TableDef& t : schemaTables()) {
        if (t.name == "dailybonus") continue;
        auto columns = db.tableColumns(t.name);
        // A different number of columns shows that an old table survived the drop. The row count
        // then has to be 0, and the default of -1 makes a count that cannot be read fail as well.
        if (columns.size() != t.columns.size()) return false;
        auto count = db.query("SELECT COUNT(*) AS n FROM " + quotedName(t.name));
        if (count.empty() || platform::db::asInt(count.front(), "n", -1) != 0) return false;
    }
    if (!db.tableExists("imagetrack")) return false;
    for (const TableContent& t : tables)
        for (const ColumnValues& row : t.rows)
            if (!insertRow(t.table, row)) return false;
    return true;
}

// ---- Resync requests -------------------------------------------------------------

void checkResync(int repeat, const Run& gen) {
    // Checked here as well as in the reply, because a reset can also fall into the pause before a
    // repeated check.
    if (gen.expired()) return;
    callToBackend("checkresynczoo.php", backendParams({{"playerid", playerID}}),
                  [repeat, gen](const std::string& body) {
                      if (gen.expired()) return;
                      const ResyncCheck check = readResyncCheck(body);
                      // An unreadable reply ends the questions without a message. So does a
                      // network error, since callToBackend then leaves this callback out.
                      if (check == ResyncCheck::Unreadable) return;
                      // Asked again until the backend says `result` true.
                      if (check != ResyncCheck::NotYet) {
                          alertKey(check == ResyncCheck::Done ? "resyncdone" : "resyncnotdone");
                          return;
                      }
                      // Counting starts at 0, so a limit of 3 would allow four requests, with
                      // repeat at 0, 1, 2 and 3, before the player is told that the resync was not
                      // done.
                      if (repeat >= kResyncCheckRepeats) {
                          alertKey("resyncnotdone");
                          return;
                      }
                      platform::performWithDelay(kResyncCheckPauseMs, [repeat, gen] { checkResync(repeat + 1, gen); });
                  });
}

void postResync(const ResyncLists& lists) {
    Json content = {{"update", lists.update}, {"insert", lists.insert}, {"delete", lists.remove}};
    const std::string params = backendParams({{"playerid", playerID}, {"key", gamekey()}, {"rndval", nowText()}});
    const Run gen = state.run;
    // A post that is not confirmed is not yet reported as a failure, since its reply may merely
    // have been lost. The backend is asked for the state of the resync instead.
    postToBackend("resynczoo.php", params, backupPostBody(content), [gen](bool confirmed) {
        if (confirmed)
            alertKey("resyncdone");
        else
            checkResync(0, gen);
    });
}

}  // namespace

// ---- Backup ----------------------------------------------------------------------

const std::vector<std::string>& backupTableNames() {
    // A table has to be named here to be sent. The restore goes by the schema instead, so a new
    // table needs an entry in both places to survive a backup and a restore.
    static const std::vector<std::string> names = {
        "player",  "currentquests", "settings",      "lastcleaned", "zooitems",     "zeduvide",
        "awards",  "sentgifts",     "senttips",      "wages",       "tickets",      "notifications",
        "ratedzoos", "zooitemsinfo", "crossbreedinginfo", "zooawards",
    };
    return names;
}

Json backupContent() {
    Json content = Json::object();
    for (const std::string& table : backupTableNames()) {
        Json rows = Json::array();
        for (const DataRow& row : GetData(table)) rows.push_back(rowToJson(row));
        // A table without rows is sent as an empty list, not left out.
        content[table] = std::move(rows);
    }
    return content;
}

std::string backupPostBody(const Json& content) {
    // The end mark is added before the encoding, so it sits inside the Base64 text, and the
    // decoded text is JSON only once the mark is cut off.
    return "data=" + platform::crypto::base64Encode(platform::toJson(content) + "[end]");
}

std::string backupDateToday() {
    // The local date, so the day changes at the device's midnight. runAutoBackup compares it for
    // equality with the stored date, so changing the format would make an old date look like
    // another day.
    return platform::clock::formatLocal(platform::clock::now(), "%Y-%m-%d");
}

void backupZoo(bool silent, std::function<void(bool saved)> onDone) {
    // silent leaves out the closing alert, not this dialog, which opens for the daily backup too.
    services().showLoadingDialog();
    // Coins 500, points 1200 and bucks 30 give 500:1200:30. The order is fixed by position alone,
    // as the parts carry no names, and backendParams then encodes each colon as %3A.
    const std::string playerinfo =
        std::to_string(playerCoins) + ":" + std::to_string(playerPoints) + ":" + std::to_string(playerBucks);
    const std::string params = backendParams(
        {{"playerid", playerID}, {"key", gamekey()}, {"playerinfo", playerinfo}, {"rndval", nowText()}});
    postToBackend("backupzoo3.php", params, backupPostBody(backupContent()),
                  [silent, onDone = std::move(onDone)](bool confirmed) {
                      if (!silent) alertKey(confirmed ? "backupcreated" : "backupnotcreated");
                      services().closeLoadingDialog();
                      if (onDone) onDone(confirmed);
                  });
}

void runAutoBackup() {
    const std::string today = backupDateToday();
    // Level 20 gets no daily backup, level 21 does. The flag is needed besides the date because
    // the date is stored only after a confirmed backup.
    if (today == playerLastBackup || playerLevel <= 20 || state.autoBackupRunning) return;
    state.autoBackupRunning = true;
    const Run gen = state.run;
    // The date is taken along from the start, so a backup that ends after midnight counts for the
    // day it began, and the new day still gets its own.
    backupZoo(true, [today, gen](bool saved) {
        if (gen.expired()) return;
        state.autoBackupRunning = false;
        // A failed backup is tried again the next time the zoo is shown.
        if (saved) setLastBackupDate(today);
    });
}

// ---- Resync ----------------------------------------------------------------------

ResyncLists compareWithMirror(const Json& mirrorRows, const DataRows& localRows) {
    // Sorts items into three lists by their key. If the mirror has items 1 and 2, and the zoo has
    // 2 in another cage and a new 3, then 2 is updated, 3 inserted and 1 deleted. An item whose
    // name or birth time changed gets another key, so it appears as one insert and one delete.
    struct Entry {
        // Points into mirrorRows, which must stay unchanged while the entries are in use.
        const Json* row;
        bool matched = false;
    };
    std::vector<Entry> entries;
    // Holds positions rather than pointers, because the vector may move its entries as it grows.
    std::map<std::string, std::size_t> byKey;
    if (mirrorRows.is_array()) {
        for (const Json& row : mirrorRows) {
            if (!row.is_object()) continue;
            const std::string key = itemKey(numericField(platform::jsonGet(row, "itemlocalid")),
                                            textField(platform::jsonGet(row, "itemname")),
                                            numericField(platform::jsonGet(row, "born")));
            // A later row with the same key replaces the earlier one's values.
            if (auto it = byKey.find(key); it != byKey.end())
                entries[it->second].row = &row;
            else {
                byKey[key] = entries.size();
                entries.push_back({&row});
            }
        }
    }

    ResyncLists lists;
    for (const DataRow& local : localRows) {
        const std::string key =
            itemKey(numericField(local, "id"), textField(local, "zooname"), numericField(local, "born"));
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            lists.insert.push_back(rowToJson(local));
            continue;
        }
        Entry& entry = entries[it->second];
        // Set before the fields are compared and whether or not they differ; otherwise an
        // unchanged item would land in the delete list.
        entry.matched = true;
        const Json& remote = *entry.row;
        bool differs = false;
        for (const char* f : {"cageid", "status", "rotation"})
            differs = differs || numericField(local, f) != numericField(platform::jsonGet(remote, f));
        for (const char* f : {"nickname", "maskrgb"})
            differs = differs || textField(local, f) != textField(platform::jsonGet(remote, f));
        // Animals walk about: only the positions of other items count.
        const Compared category = textField(local, "itemcategory");
        const std::string* cat = std::get_if<std::string>(&category);
        // An item without a category is treated like a building: its position counts.
        if (!cat || *cat != "animal") {
            for (const char* f : {"x", "y", "gridX", "gridY"})
                differs = differs || numericField(local, f) != numericField(platform::jsonGet(remote, f));
        }
        // One difference is enough, and then the whole local row is sent, not just the changed
        // fields.
        if (differs) lists.update.push_back(rowToJson(local));
    }
    for (const Entry& e : entries) {
        // What no local item claimed is gone from the zoo. The three key fields are sent, which is
        // how the backend knows an item.
        if (e.matched) continue;
        lists.remove.push_back({{"itemlocalid", deleteValue(platform::jsonGet(*e.row, "itemlocalid"))},
                                {"itemname", platform::jsonGet(*e.row, "itemname")},
                                {"born", deleteValue(platform::jsonGet(*e.row, "born"))}});
    }
    return lists;
}

MirrorReply readMirrorReply(const std::string& body) {
    MirrorReply out;
    auto reply = platform::parseJson(body);
    if (!reply || !reply->is_object()) return out;
    const Json& items = platform::jsonGet(*reply, "zooitems");
    // A readable reply without a list of items counts as refused, even when its result does not
    // say so. An unreadable one has already returned with the default kind.
    if (!succeeded(*reply, Success::NotRefused) || !items.is_array()) {
        out.kind = MirrorReply::Kind::Refused;
        return out;
    }
    out.kind = MirrorReply::Kind::Rows;
    out.rows = items;
    return out;
}

ResyncCheck readResyncCheck(const std::string& body) {
    auto reply = platform::parseJson(body);
    if (!reply || !reply->is_object()) return ResyncCheck::Unreadable;
    if (!succeeded(*reply)) return ResyncCheck::NotYet;
    auto zero = [&](const char* field) {
        const Json& v = platform::jsonGet(*reply, field);
        // Only the text 0 passes; a missing field, a numeric 0 or any other text makes the result
        // DoneWithDifferences.
        return v.is_string() && v.get<std::string>() == "0";
    };
    return zero("nodel") && zero("noupd") && zero("noins") ? ResyncCheck::Done : ResyncCheck::DoneWithDifferences;
}

bool postConfirmed(const std::string& body) {
    auto reply = platform::parseJson(body);
    return reply && succeeded(*reply);
}

void resyncZoo() {
    if (isSimulator) return;
    const Run gen = state.run;
    // The mirror of the player's own zoo, whichever zoo is shown.
    callToBackend("getallzooitems.php", backendParams({{"playerid", playerID}}), [gen](const std::string& body) {
        if (gen.expired()) return;
        const MirrorReply reply = readMirrorReply(body);
        // The player is told to try later in this case, while a refusal ends without a message.
        if (reply.kind == MirrorReply::Kind::Later) {
            alertKey("resynczoolater");
            return;
        }
        if (reply.kind == MirrorReply::Kind::Refused) return;
        // The local items are read now, not when the request was sent, so changes made during the
        // wait are part of the comparison.
        ResyncLists lists = compareWithMirror(reply.rows, GetZooItems(kAllCages));
        if (lists.empty()) {
            alertKey("resyncalready");
            return;
        }
        postResync(lists);
    });
}

// ---- Restores --------------------------------------------------------------------

namespace {
// Opens the loading dialog and reads a restore reply: the reply unless its result
// is false; otherwise nothing, after showing a refusal and closing the dialog.
std::optional<Json> acceptedRestoreReply(const std::string& replyText) {
    services().showLoadingDialog();
    auto reply = platform::parseJson(replyText);
    if (!reply || !reply->is_object()) {
        services().closeLoadingDialog();
        return std::nullopt;
    }
    if (!succeeded(*reply, Success::NotRefused)) {
        showCoreAlert(refusalText(*reply));
        services().closeLoadingDialog();
        return std::nullopt;
    }
    // The loading dialog is still open here, so the caller has to close it on each of its own ways
    // out.
    return reply;
}
}  // namespace

void recoverZoo(const std::string& replyText) {
    auto reply = acceptedRestoreReply(replyText);
    if (!reply) return;
    const Json& info = platform::jsonGet(*reply, "playerinfo");
    const Json& items = platform::jsonGet(*reply, "zoobackup");
    const Json& pid = platform::jsonGet(info, "playerid");
    // An id sent as a number is taken as its text. An empty result is refused below, because the
    // restored zoo would have no owner.
    const std::string playerid = (pid.is_string() || pid.is_number()) ? platform::jsonString(pid) : "";
    if (!info.is_object() || playerid.empty() || !items.is_array()) {
        services().closeLoadingDialog();
        return;
    }

    PlayerInfo player{playerid, {}, {}, {}};
    auto coins = convertValue(platform::jsonGet(info, "coins"), Kind::Number);
    auto points = convertValue(platform::jsonGet(info, "points"), Kind::Number);
    auto bucks = convertValue(platform::jsonGet(info, "zoobucks"), Kind::Number);
    std::optional<std::vector<ColumnValues>> rows;
    if (coins && points && bucks) {
        // Has to be filled before restoredItems runs, which works out the show wait from these
        // points.
        player.coins = *coins;
        player.points = *points;
        player.zoobucks = *bucks;
        rows = restoredItems(items, player);
    }
    // Copied once, so that the name written to the player row and the one set after the commit are
    // the same.
    const std::string name = tempPlayerName;
    // The rows are tested first, so the transaction is not even opened for a backup that failed
    // its checks.
    if (!rows || !inTransaction([&] { return writeRestoredZoo(*rows, player, name); })) {
        alertKey("zoonotrecovered");
        services().closeLoadingDialog();
        return;
    }

    // The id and name in memory change only after the commit, so a failed restore leaves the
    // running game with its old player.
    adoptPlayerID(player.playerid);
    setPlayerName(name);
    restartAfterRestore();
    alertKey("zoorecoveredok");
    services().closeLoadingDialog();
}

void recoverZooOld(const std::string& replyText) {
    auto reply = acceptedRestoreReply(replyText);
    if (!reply) return;
    const Json& text = platform::jsonGet(*reply, "zoobackup");
    std::optional<std::vector<TableContent>> tables;
    if (text.is_string()) {
        // The backup is a JSON text inside the JSON reply, so it is parsed a second time. If that
        // fails, tables stays empty and the failure branch below takes over.
        if (auto backup = platform::parseJson(text.get<std::string>())) tables = restoredTables(*backup);
    }
    if (!tables || !inTransaction([&] { return rebuildDatabase(*tables); })) {
        alertKey("zoonotrecovered");
        services().closeLoadingDialog();
        return;
    }

    const Json& pid = platform::jsonGet(*reply, "playerid");
    const std::string playerid = (pid.is_string() || pid.is_number()) ? platform::jsonString(pid) : "";
    // Without an id in the reply the present one is kept, whereas recoverZoo turns such a reply
    // down.
    if (!playerid.empty()) adoptPlayerID(playerid);
    restartAfterRestore();
    services().closeLoadingDialog();
}

// The new state brings a new token and drops the old one, so replies and delayed checks still
// under way find theirs expired. It also clears the flag of a daily backup whose answer will now
// be ignored.
void resetBackup() {
    state = State{};
}

const platform::ResetRegistration backupReset{platform::ResetOrder::Core, "core.backup", resetBackup};

}  // namespace core
