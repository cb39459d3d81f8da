// The local database data.db: its schema, creation, resets, the generic reader,
// the writers of the single-row tables and the migrations of older databases.
//
// Every value goes into SQL as a bound parameter. Table and column names that a
// caller passes are checked against the fixed schema; an unknown name is refused
// and never reaches SQL. Statements run one per change, without transactions.
#pragma once

#include <string>
#include <vector>

#include "platform/db.h"

namespace core {

// The connection to data.db in the documents folder.
extern platform::db::Database db;

// Opens (creating when missing) data.db in the documents folder as `db`. A
// file that cannot be opened, or is not a whole database, is left untouched
// and false is returned; databaseProblem() then tells why.
bool openDatabase();
// The path of data.db, and why the last openDatabase() failed ("" when it did not).
std::string databasePath();
const std::string& databaseProblem();
// Closes `db` (tests; the game keeps it open for the whole run).
void closeDatabase();

struct ColumnDef {
    std::string name;
    std::string type;  // "" when the column has no declared type
};
struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;  // `id INTEGER PRIMARY KEY` first
};

// The seventeen tables of createTables, in creation order.
const std::vector<TableDef>& schemaTables();
// Known tables: the seventeen, the asset manager's `imagetrack` and the drawing
// studio's `doodles`.
bool isKnownTable(const std::string& table);
// A column of the fixed schema (the seventeen tables and `imagetrack`).
bool isKnownColumn(const std::string& table, const std::string& column);

// Creates each of the seventeen tables that does not exist yet; existing tables
// are left as they are, whatever their columns.
void createTables();
// Drops the game's tables (not `dailybonus` nor the drawing studio's).
void dropAllTables();
// Drops `imagetrack` and makes it again, empty.
void resetCloud();
// Drops `imagetrack`.
void resetImageTrack();

// All rows of a known table, in the order the database returns them; NULL
// columns absent. An unknown table name gives an empty list.
std::vector<platform::db::Row> GetData(const std::string& table);

// Single-row writers: each sets the column on every row of its table. An
// unknown column (or `id`) is refused: false, nothing changes. Otherwise the
// result is whether the statement ran.
bool updatePlayerDB(const std::string& column, long long value);
bool updatePlayerDBText(const std::string& column, const std::string& text);
// Also stores the value in settingsInfo[0] / zeduvideInfo[0].
bool updateSettingsDB(const std::string& column, long long value);
bool updateZeduVideDB(const std::string& column, long long value);
// zooMaxX = tilesAcross - 1, zooMaxY = tilesDown - 1, stored in zoodimx/zoodimy.
void updatePlayerZooDimensionsDB(int tilesAcross, int tilesDown);

// First-run rows: the player row with the awards row (playerID, now), the
// settings row (twelve options 0) and the club row (eleven options 0).
void insertFirstPlayerRows();
void insertFirstSettingsRow();
void insertFirstZeduVideRow();

// Migrations. A column counts as missing when the first row read lacks it or
// holds NULL; a missing column is added with its default (the addition fails
// harmlessly when the column exists and holds NULL). Each returns the columns
// it found missing, in the order tested; a table without rows is left alone.

// lastcommunitypost (default: playerLastCommunityPost), zoodimx with zoodimy
// (5, 7; reported as "zoodimx"), questindex 1, zoobucks 0,
// lastbackup "0000-00-00", translationkey "english".
std::vector<std::string> migratePlayer();
// qcoins 10, qpoints 10, queststory "".
std::vector<std::string> migrateCurrentQuests();
// option11, option12 at 0; a missing column is also set to 0 in settingsInfo[0].
std::vector<std::string> migrateSettings();
// option11 at 0, also in zeduvideInfo[0].
std::vector<std::string> migrateZeduVide();
// gridX, gridY, gridZ -1; mask, maskcolor "default"; maskrgb "255,255,255,255";
// rotation INTEGER 1; theme TEXT "". Then the repairs: a first row with maskrgb
// "0,0,0" turns every "0,0,0" white, and the sidewalk tiles stored as
// decorations get the sidewalk category.
std::vector<std::string> migrateZooItems();
// instore 1, zoobucks 0, isawardprize 0, framecount 0, themes "", frametype "";
// the first row is read again after each column added.
std::vector<std::string> migrateZooItemsInfo();

}  // namespace core
