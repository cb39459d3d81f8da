/*
 * Owns the connection to data.db and the schema that table creation, name checks and column
 * writers share. Table and column names passed in by callers are looked up in that schema before
 * they are joined into SQL, while row values travel as bound parameters. Creation leaves existing
 * tables alone, so columns that older databases lack are added by the migrations, which judge a
 * table by its first row. The settings and club writers and migrations also keep the rows in
 * settingsInfo and zeduvideInfo in step with the tables. Most failures are logged and the work
 * goes on; openDatabase and the column writers also report theirs to the caller.
 */
#include "core/database.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/resets.h"

namespace core {

platform::db::Database db;

namespace {

using platform::db::Row;
using platform::db::Value;

// Identifiers come only from the fixed schema; quoting keeps words such as
// "key" and "release" plain column names.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Numbering starts at 1: a count of 12 gives id and option1 to option12. The first-row inserts
// name these columns one by one, so a changed count needs a change there too.
std::vector<ColumnDef> optionColumns(int count) {
    std::vector<ColumnDef> cols{{"id", "INTEGER PRIMARY KEY"}};
    for (int i = 1; i <= count; ++i) cols.push_back({"option" + std::to_string(i), "INTEGER"});
    return cols;
}

// Six leading columns, six for each of five steps (i1, qc1, d1, s1, bc1, g1 up to g5) and three
// closing ones make 39.
std::vector<ColumnDef> questColumns() {
    std::vector<ColumnDef> cols{{"id", "INTEGER PRIMARY KEY"}, {"deviceid", "TEXT"},      {"questimage", "TEXT"},
                                {"questname", "TEXT"},         {"queststatus", "INTEGER"}, {"questfinished", "INTEGER"}};
    for (int step = 1; step <= 5; ++step) {
        std::string n = std::to_string(step);
        cols.push_back({"i" + n, "TEXT"});
        cols.push_back({"qc" + n, "TEXT"});
        cols.push_back({"d" + n, "TEXT"});
        cols.push_back({"s" + n, "INTEGER"});
        cols.push_back({"bc" + n, "TEXT"});
        cols.push_back({"g" + n, "INTEGER"});
    }
    cols.push_back({"qcoins", "INTEGER"});
    cols.push_back({"qpoints", "INTEGER"});
    cols.push_back({"queststory", "TEXT"});
    return cols;
}

// The daily counter tables share this shape, which lets one set of queries on count and date serve
// them.
std::vector<ColumnDef> dailyColumns() {
    return {{"id", "INTEGER PRIMARY KEY"}, {"count", "INTEGER"}, {"date", "TEXT"}};
}

// A column added here reaches only tables created afterwards, because creation skips tables that
// exist. Databases already in use also need the column in the matching migration, with a default.
// An empty type, as for awardname, declares the column without one.
std::vector<TableDef> buildSchema() {
    const std::string key = "INTEGER PRIMARY KEY";
    return {
        {"player",
         {{"id", key},
          {"deviceid", "TEXT"},
          {"playername", "TEXT"},
          {"avatarid", "TEXT"},
          {"points", "INTEGER"},
          {"coins", "INTEGER"},
          {"energy", "INTEGER"},
          {"lastlogged", "INTEGER"},
          {"lastenergy", "INTEGER"},
          {"saved", "INTEGER"},
          {"zookeepers", "INTEGER"},
          {"lastcollected", "INTEGER"},
          {"numcages", "INTEGER"},
          {"questindex", "INTEGER"},
          {"zoodimx", "INTEGER"},
          {"zoodimy", "INTEGER"},
          {"lastcommunitypost", "INTEGER"},
          {"zoobucks", "INTEGER"},
          {"lastbackup", "TEXT"},
          {"translationkey", "TEXT"},
          {"announcedlevel", "INTEGER"}}},
        {"currentquests", questColumns()},
        {"settings", optionColumns(12)},
        {"lastcleaned", {{"id", key}, {"playerid", "TEXT"}, {"lastcleaned", "INTEGER"}}},
        {"zooitems",
         {{"id", key},
          {"deviceid", "TEXT"},
          {"playername", "TEXT"},
          {"cageid", "INTEGER"},
          {"zooname", "TEXT"},
          {"zooimage", "TEXT"},
          {"zooid", "INTEGER"},
          {"lastfed", "INTEGER"},
          {"feedlength", "INTEGER"},
          {"lastclean", "INTEGER"},
          {"cleanlength", "INTEGER"},
          {"size", "INTEGER"},
          {"happiness", "INTEGER"},
          {"lastenergy", "INTEGER"},
          {"energy", "INTEGER"},
          {"lastshow", "INTEGER"},
          {"gender", "INTEGER"},
          {"nickname", "TEXT"},
          {"born", "INTEGER"},
          {"status", "INTEGER"},
          {"x", "INTEGER"},
          {"y", "INTEGER"},
          {"itemcategory", "TEXT"},
          {"lastcollected", "INTEGER"},
          {"gridX", "INTEGER"},
          {"gridY", "INTEGER"},
          {"gridZ", "INTEGER"},
          {"mask", "TEXT"},
          {"maskcolor", "TEXT"},
          {"maskrgb", "TEXT"},
          {"rotation", "INTEGER"},
          {"theme", "TEXT"}}},
        {"zeduvide", optionColumns(11)},
        {"awards",
         {{"id", key},
          {"deviceid", "TEXT"},
          {"release", "INTEGER"},
          {"adoption", "INTEGER"},
          {"trainer", "INTEGER"},
          {"key", "INTEGER"},
          {"breeding", "INTEGER"},
          {"fullzoo", "INTEGER"},
          {"zookeeper", "INTEGER"},
          {"cleaner", "INTEGER"},
          {"gifter", "INTEGER"},
          {"goodzoo", "INTEGER"}}},
        {"sentgifts", dailyColumns()},
        {"senttips", dailyColumns()},
        {"wages", dailyColumns()},
        {"tickets", dailyColumns()},
        {"notifications", {{"id", key}, {"name", "TEXT"}, {"lastdate", "TEXT"}}},
        {"ratedzoos", {{"id", key}, {"playerid", "TEXT"}, {"date", "TEXT"}}},
        {"zooitemsinfo",
         {{"id", key},
          {"zooid", "TEXT"},
          {"zooname", "TEXT"},
          {"zooimg", "TEXT"},
          {"storeimg", "TEXT"},
          {"title", "TEXT"},
          {"description", "TEXT"},
          {"cost", "TEXT"},
          {"category", "TEXT"},
          {"crossbreeding", "TEXT"},
          {"gender", "TEXT"},
          {"sound", "TEXT"},
          {"cleantime", "TEXT"},
          {"nurserytime", "TEXT"},
          {"collecttime", "TEXT"},
          {"collectpay", "TEXT"},
          {"level", "TEXT"},
          {"keepers", "TEXT"},
          {"xtiles", "TEXT"},
          {"ytiles", "TEXT"},
          {"habitat", "TEXT"},
          {"maskimg", "TEXT"},
          {"trainimg", "TEXT"},
          {"cageid", "TEXT"},
          {"instore", "INTEGER"},
          {"zoobucks", "INTEGER"},
          {"isawardprize", "INTEGER"},
          {"framecount", "INTEGER"},
          {"themes", "TEXT"},
          {"frametype", "TEXT"}}},
        {"crossbreedinginfo", {{"id", key}, {"animal1", "TEXT"}, {"animal2", "TEXT"}, {"crossbreeding", "TEXT"}}},
        {"dailybonus", {{"id", key}, {"lastdate", "TEXT"}}},
        {"zooawards", {{"id", key}, {"awardname", ""}, {"status", "INTEGER"}}},
    };
}

// Kept out of schemaTables so that createTables doesn't make it; resetCloud does. findTable still
// knows it, so its name and columns pass the checks.
const TableDef& imageTrackTable() {
    static const TableDef t{"imagetrack", {{"id", "INTEGER PRIMARY KEY"}, {"imagename", ""}, {"imagepath", ""}}};
    return t;
}

// The result points into static tables that are built once, so it stays valid for the whole run.
// It is null for an unknown name, and also for doodles, whose columns are not described here.
const TableDef* findTable(const std::string& name) {
    for (const TableDef& t : schemaTables()) {
        if (t.name == name) return &t;
    }
    if (name == imageTrackTable().name) return &imageTrackTable();
    return nullptr;
}

// For dailybonus this gives CREATE TABLE IF NOT EXISTS "dailybonus" ("id" INTEGER PRIMARY KEY,
// "lastdate" TEXT). A column without a type is written as its quoted name alone.
std::string createSql(const TableDef& t) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(t.name) + " (";
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        if (i) sql += ", ";
        sql += quoted(t.columns[i].name);
        if (!t.columns[i].type.empty()) sql += " " + t.columns[i].type;
    }
    return sql + ")";
}

// For statements whose failure should not stop the caller: the error and the SQL go to the debug
// output and nothing is returned.
void runLogged(const std::string& sql, const platform::db::Params& params = {}) {
    if (!db.run(sql, params)) printDebug("data.db: " + db.lastError() + " in " + sql);
}

// A writable column of a single-row table: in the schema, and not the key.
bool writableColumn(const std::string& table, const std::string& column) {
    // The key is refused because the setters' UPDATE has no WHERE clause and would give one id to
    // the whole table.
    if (column != "id" && isKnownColumn(table, column)) return true;
    printDebug("data.db: refused column \"" + column + "\" of " + table);
    return false;
}

// The names can be joined into the text because writableColumn has matched them against the
// schema; the value is bound. There is no WHERE clause, which suits tables meant to hold a single
// row.
bool setSingleRow(const std::string& table, const std::string& column, const Value& value) {
    if (!writableColumn(table, column)) return false;
    // The setters write through here on every change: the statement's text and
    // its one parameter reuse their buffers, so a write allocates nothing here.
    thread_local std::string sql;
    // Sized once to the one placeholder of the statement; later calls only replace the element.
    // Being thread_local, the buffers are not shared between threads.
    thread_local platform::db::Params one(1);
    sql.clear();
    sql.append("UPDATE \"").append(table).append("\" SET \"").append(column).append("\" = ?");
    one[0] = value;
    bool ok = db.run(sql, one);
    if (!ok) printDebug("data.db: " + db.lastError() + " in " + sql);
    return ok;
}

// ---- Migrations ----------------------------------------------------------------

// A column default is a fixed value from this file (or a whole number), written
// as an SQL literal because ALTER TABLE takes no bound parameters.
std::string literal(const Value& v) {
    // Whole numbers are written as digits. Text is quoted with inner quotes doubled, so it's
    // becomes 'it''s' and an empty string becomes ''. Other kinds of value end up as NULL.
    if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&v)) {
        std::string out = "'";
        for (char c : *s) {
            out += c;
            if (c == '\'') out += '\'';
        }
        return out + "'";
    }
    return "NULL";
}

// One column a migration may add. The default also fills the rows already in the table.
struct ColumnAddition {
    std::string column;
    std::string type;  // "" none
    Value defaultValue;
};

// No ORDER BY, so this is whichever row the database returns first. An empty table gives nullopt,
// which the migrations take as nothing to do.
std::optional<Row> firstRow(const std::string& table) {
    auto rows = db.query("SELECT * FROM " + quoted(table) + " LIMIT 1");
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// For rotation in zooitems this runs ALTER TABLE "zooitems" ADD COLUMN "rotation" INTEGER DEFAULT
// 1.
void addColumn(const std::string& table, const ColumnAddition& add) {
    std::string sql = "ALTER TABLE " + quoted(table) + " ADD COLUMN " + quoted(add.column);
    if (!add.type.empty()) sql += " " + add.type;
    sql += " DEFAULT " + literal(add.defaultValue);
    // Fails when the column exists and holds NULL; that is expected and harmless.
    if (!db.exec(sql)) printDebug("data.db: " + db.lastError() + " in " + sql);
}

// Tests each addition on the first row, in order; rereadEach reads the first row
// again after every column added.
std::vector<std::string> migrate(const std::string& table, const std::vector<ColumnAddition>& additions,
                                 bool rereadEach) {
    std::vector<std::string> missing;
    auto row = firstRow(table);
    // Without a row there is nothing to test, so an empty table gets no columns and reports none
    // missing.
    if (!row) return missing;
    for (const ColumnAddition& add : additions) {
        // A column that holds NULL in this row counts as absent too, so it goes on to addColumn
        // and is reported.
        if (platform::db::has(*row, add.column)) continue;
        addColumn(table, add);
        // Recorded whether or not the ALTER succeeded: the list says what the first row lacked,
        // not what was added.
        missing.push_back(add.column);
        // Without the reread, later additions are tested on the row as it was before any column
        // was added. If the reread finds no row, the earlier one stays in use.
        if (rereadEach) {
            auto again = firstRow(table);
            if (again) row = std::move(again);
        }
    }
    return missing;
}

// Patches rows that were loaded before the migration ran, so readers find the new columns without
// another load. It writes 0 whatever the addition's default was, so it fits only columns that
// default to 0.
void setInMemory(DataRows& info, const std::vector<std::string>& columns) {
    if (info.empty()) return;
    for (const std::string& c : columns) info.front()[c] = 0LL;
}

}  // namespace

// Built on first use and then kept, so references and the pointers findTable hands out stay valid.
const std::vector<TableDef>& schemaTables() {
    static const std::vector<TableDef> tables = buildSchema();
    return tables;
}

// The extra name lets GetData read doodles. It has no entry in the schema, so isKnownColumn
// refuses its columns.
bool isKnownTable(const std::string& table) { return findTable(table) != nullptr || table == "doodles"; }

bool isKnownColumn(const std::string& table, const std::string& column) {
    const TableDef* t = findTable(table);
    if (!t) return false;
    return std::any_of(t->columns.begin(), t->columns.end(), [&](const ColumnDef& c) { return c.name == column; });
}

namespace {
// Empty means the last openDatabase succeeded; openDatabase itself decides its result by this.
std::string openProblem;
}

std::string databasePath() { return platform::files::pathFor("data.db", platform::BaseDir::Documents); }

const std::string& databaseProblem() { return openProblem; }

// The names of the game's tables in data.db.
std::vector<std::string> ownTableNames() {
    std::vector<std::string> names;
    for (const TableDef& t : schemaTables()) names.push_back(t.name);
    names.push_back(imageTrackTable().name);
    // This table has no schema entry: createTables doesn't make it and GetData refuses its name.
    // It is listed only for db.open.
    names.push_back("creditedtransactions");
    return names;
}

// The checks run from the plainest cause to the most general, so a missing documents folder or a
// folder in the file's place gets its own wording before the database is tried. The error_code
// form of is_directory doesn't throw on file system errors, and a path that doesn't exist yet
// gives false and goes on to db.open, which may create it.
bool openDatabase() {
    openProblem.clear();
    std::string path = databasePath();
    if (path.empty()) {
        openProblem = "there is no documents folder";
    } else if (std::error_code ec; std::filesystem::is_directory(path, ec)) {
        openProblem = "it is a folder";
    } else if (!db.open(path, true, ownTableNames())) {
        openProblem = db.lastError();
        // The wrapper names the file; the path is reported beside the reason.
        const std::string prefix = "open " + path + ": ";
        // rfind from position 0 tests whether the text starts with the prefix. With the path P,
        // "open P: reason" is cut down to "reason"; other texts stay whole.
        if (openProblem.rfind(prefix, 0) == 0) openProblem.erase(0, prefix.size());
        // An empty text would read as success in the test below, so a failure without a reason
        // gets one.
        if (openProblem.empty()) openProblem = "unknown error";
    }
    if (!openProblem.empty()) {
        printDebug("data.db: cannot open: " + openProblem);
        return false;
    }
    return true;
}

void closeDatabase() { db.close(); }

// data.db closes before any module forgets the state it mirrors.
const platform::ResetRegistration databaseReset{platform::ResetOrder::Database, "core.database", closeDatabase};

// Can be called on each start, since tables that exist are skipped. A table that fails is logged
// and the rest are still tried.
void createTables() {
    for (const TableDef& t : schemaTables()) {
        if (!db.exec(createSql(t))) printDebug("data.db: " + db.lastError() + " creating " + t.name);
    }
}

// The names are listed by hand, not taken from the schema, so a new table is dropped only if it is
// added here as well. Nothing is made again: createTables restores the schema's tables and
// resetCloud restores imagetrack.
void dropAllTables() {
    static const char* const kDropped[] = {
        "player",      "zooitems",      "zeduvide",  "awards",       "sentgifts",         "senttips",
        "wages",       "tickets",       "settings",  "lastcleaned",  "currentquests",     "notifications",
        "ratedzoos",   "zooitemsinfo",  "crossbreedinginfo", "imagetrack", "zooawards",
    };
    for (const char* name : kDropped) {
        if (!db.exec("DROP TABLE IF EXISTS " + quoted(name))) printDebug("data.db: " + db.lastError());
    }
}

void resetImageTrack() {
    if (!db.exec("DROP TABLE IF EXISTS " + quoted(imageTrackTable().name))) printDebug("data.db: " + db.lastError());
}

// The drop has to come first: the CREATE skips an existing table and would leave its old rows in
// place.
void resetCloud() {
    resetImageTrack();
    if (!db.exec(createSql(imageTrackTable()))) printDebug("data.db: " + db.lastError());
}

// The name becomes part of the SQL text, so it must be a known one. A refused name and a table
// without rows both give an empty list; only the refusal is logged here.
std::vector<platform::db::Row> GetData(const std::string& table) {
    if (!isKnownTable(table)) {
        printDebug("data.db: refused table \"" + table + "\"");
        return {};
    }
    return db.query("SELECT * FROM " + quoted(table));
}

// Writes the table only. Unlike the settings and club writers it updates no loaded row, so a
// caller that keeps the value in memory sets it there itself, as updatePlayerZooDimensionsDB does.
bool updatePlayerDB(const std::string& column, long long value) { return setSingleRow("player", column, value); }

bool updatePlayerDBText(const std::string& column, const std::string& text) {
    return setSingleRow("player", column, text);
}

bool updateSettingsDB(const std::string& column, long long value) {
    // setSingleRow makes the same check, but its false could also mean a failed statement.
    // Checking here keeps a refused column out of settingsInfo.
    if (!writableColumn("settings", column)) return false;
    bool ok = setSingleRow("settings", column, value);
    // The loaded row takes the value whatever the statement's result; ok speaks for the database
    // alone. With no row loaded, only the table is written.
    if (!settingsInfo.empty()) settingsInfo.front()[column] = value;
    return ok;
}

// Works as updateSettingsDB does, with the row in zeduvideInfo.
bool updateZeduVideDB(const std::string& column, long long value) {
    if (!writableColumn("zeduvide", column)) return false;
    bool ok = setSingleRow("zeduvide", column, value);
    if (!zeduvideInfo.empty()) zeduvideInfo.front()[column] = value;
    return ok;
}

// Takes tile counts but stores the highest index: 6 across and 8 down are kept as 5 and 7, the
// same values a new player row starts with.
void updatePlayerZooDimensionsDB(int tilesAcross, int tilesDown) {
    zooMaxX = tilesAcross - 1;
    zooMaxY = tilesDown - 1;
    updatePlayerDB("zoodimx", zooMaxX);
    updatePlayerDB("zoodimy", zooMaxY);
}

// Adds rows without looking for existing ones, so it belongs to a database whose player and awards
// tables are empty.
void insertFirstPlayerRows() {
    // Read once, so lastlogged, lastenergy and lastcollected start at the same moment.
    long long now = platform::clock::now();
    // Values are matched to columns by position, twenty of each, so a new column needs its name,
    // its placeholder and its value at the same place. The starting energy of 7 equals the cap
    // setMaxPlayerEnergy gives at 0 points.
    runLogged(
        "INSERT INTO player (deviceid, playername, avatarid, points, coins, energy, lastlogged, lastenergy, saved, "
        "zookeepers, lastcollected, numcages, questindex, zoodimx, zoodimy, lastcommunitypost, zoobucks, lastbackup, "
        "translationkey, announcedlevel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {playerID, "Zoo Player", "", 0LL, 20000LL, 7LL, now, now, 0LL, 0LL, now, 1LL, 1LL, 5LL, 7LL,
         playerLastCommunityPost, 0LL, "0000-00-00", "english", 0LL});
    // "release" and "key" are quoted because they are also SQL keywords.
    runLogged(
        "INSERT INTO awards (deviceid, \"release\", adoption, trainer, \"key\", breeding, fullzoo, zookeeper, cleaner, "
        "gifter, goodzoo) VALUES (?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
        {playerID});
}

// The row must exist before updateSettingsDB can store anything, since an UPDATE on an empty table
// changes nothing. The database assigns the id.
void insertFirstSettingsRow() {
    runLogged(
        "INSERT INTO settings (option1, option2, option3, option4, option5, option6, option7, option8, option9, "
        "option10, option11, option12) VALUES (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
}

// As with settings, updateZeduVideDB needs this row to be there.
void insertFirstZeduVideRow() {
    runLogged(
        "INSERT INTO zeduvide (option1, option2, option3, option4, option5, option6, option7, option8, option9, "
        "option10, option11) VALUES (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
}

// Has its own loop instead of calling migrate because zoodimx brings zoodimy with it. Only zoodimx
// is tested and reported, so zoodimy is never checked by itself.
std::vector<std::string> migratePlayer() {
    std::vector<std::string> missing;
    auto row = firstRow("player");
    if (!row) return missing;
    // playerLastCommunityPost is read when the migration runs, so its value at that moment becomes
    // the column's default.
    const std::vector<ColumnAddition> additions = {
        {"lastcommunitypost", "", playerLastCommunityPost},
        {"zoodimx", "", 5LL},
        {"questindex", "", 1LL},
        {"zoobucks", "", 0LL},
        {"lastbackup", "", std::string("0000-00-00")},
        {"translationkey", "", std::string("english")},
        // The last level the player was shown; 0 until the next start works it out.
        {"announcedlevel", "", 0LL},
    };
    for (const ColumnAddition& add : additions) {
        if (platform::db::has(*row, add.column)) continue;
        addColumn("player", add);
        // The two dimensions came in together.
        if (add.column == "zoodimx") addColumn("player", {"zoodimy", "", 7LL});
        missing.push_back(add.column);
    }
    return missing;
}

std::vector<std::string> migrateCurrentQuests() {
    return migrate("currentquests",
                   {{"qcoins", "", 10LL}, {"qpoints", "", 10LL}, {"queststory", "", std::string()}}, false);
}

// Both defaults are 0, as setInMemory requires. The loaded row is patched only if settingsInfo was
// filled before this call.
std::vector<std::string> migrateSettings() {
    auto missing = migrate("settings", {{"option11", "", 0LL}, {"option12", "", 0LL}}, false);
    setInMemory(settingsInfo, missing);
    return missing;
}

std::vector<std::string> migrateZeduVide() {
    auto missing = migrate("zeduvide", {{"option11", "", 0LL}}, false);
    setInMemory(zeduvideInfo, missing);
    return missing;
}

// The two repairs are plain updates that find nothing left to change when run again: a tile moved
// to sidewalk no longer matches deco, and a mask turned white no longer matches "0,0,0".
std::vector<std::string> migrateZooItems() {
    auto row = firstRow("zooitems");
    if (!row) return {};
    const std::string white = "255,255,255,255";
    // Only the first row is looked at, yet the update covers the whole table. The has test comes
    // first so that the update isn't run on a table that still lacks maskrgb.
    if (platform::db::has(*row, "maskrgb") && platform::db::asText(*row, "maskrgb") == "0,0,0") {
        runLogged("UPDATE zooitems SET maskrgb = ? WHERE maskrgb = ?", {white, "0,0,0"});
    }
    auto missing = migrate("zooitems",
                           {{"gridX", "", -1LL},
                            {"gridY", "", -1LL},
                            {"gridZ", "", -1LL},
                            {"mask", "", std::string("default")},
                            {"maskcolor", "", std::string("default")},
                            {"maskrgb", "", white},
                            {"rotation", "INTEGER", 1LL},
                            {"theme", "TEXT", std::string()}},
                           false);
    // Sidewalk tiles that older versions stored as decorations.
    runLogged(
        "UPDATE zooitems SET itemcategory = ? WHERE itemcategory = ? AND zooname IN (?, ?, ?, ?, ?, ?)",
        {"sidewalk", "deco", "grass", "side2", "side3", "side4", "side5", "side6"});
    // Lists added or NULL columns only; the repairs are not reported.
    return missing;
}

// Passes true for rereadEach, so each test sees the row as the previous addition left it.
std::vector<std::string> migrateZooItemsInfo() {
    return migrate("zooitemsinfo",
                   {{"instore", "INTEGER", 1LL},
                    {"zoobucks", "INTEGER", 0LL},
                    {"isawardprize", "INTEGER", 0LL},
                    {"framecount", "INTEGER", 0LL},
                    {"themes", "TEXT", std::string()},
                    {"frametype", "TEXT", std::string()}},
                   true);
}

}  // namespace core
