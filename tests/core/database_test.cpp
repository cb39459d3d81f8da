/*
 * Runs the core database layer against a real SQLite file and checks table creation, guarded reads
 * and writes, first-run rows, and the upgrade of older tables. The fixture opens the database and
 * creates the tables before each test body. Migration tests then swap one table for an older form,
 * insert a row, call the matching migrate function, and inspect the returned column names, the
 * stored values and the declared types. Settings and club rows also live in the globals
 * settingsInfo and zeduvideInfo, which have to be filled from the tables before the functions that
 * update them are called.
 */
#include "core/database.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "corestate_fixture.h"
#include "platform/files.h"

using corestate::CoreStateTest;
using platform::db::asInt;
using platform::db::asText;
using platform::db::has;

namespace {

// "name TYPE" per column, as the tables are declared; a bare name has no type.
const std::map<std::string, std::string> kExpectedSchema = {
    {"player",
     "id INTEGER,deviceid TEXT,playername TEXT,avatarid TEXT,points INTEGER,coins INTEGER,energy INTEGER,"
     "lastlogged INTEGER,lastenergy INTEGER,saved INTEGER,zookeepers INTEGER,lastcollected INTEGER,"
     "numcages INTEGER,questindex INTEGER,zoodimx INTEGER,zoodimy INTEGER,lastcommunitypost INTEGER,"
     "zoobucks INTEGER,lastbackup TEXT,translationkey TEXT,announcedlevel INTEGER"},
    {"currentquests",
     "id INTEGER,deviceid TEXT,questimage TEXT,questname TEXT,queststatus INTEGER,questfinished INTEGER,"
     "i1 TEXT,qc1 TEXT,d1 TEXT,s1 INTEGER,bc1 TEXT,g1 INTEGER,i2 TEXT,qc2 TEXT,d2 TEXT,s2 INTEGER,bc2 TEXT,"
     "g2 INTEGER,i3 TEXT,qc3 TEXT,d3 TEXT,s3 INTEGER,bc3 TEXT,g3 INTEGER,i4 TEXT,qc4 TEXT,d4 TEXT,s4 INTEGER,"
     "bc4 TEXT,g4 INTEGER,i5 TEXT,qc5 TEXT,d5 TEXT,s5 INTEGER,bc5 TEXT,g5 INTEGER,qcoins INTEGER,"
     "qpoints INTEGER,queststory TEXT"},
    {"settings",
     "id INTEGER,option1 INTEGER,option2 INTEGER,option3 INTEGER,option4 INTEGER,option5 INTEGER,"
     "option6 INTEGER,option7 INTEGER,option8 INTEGER,option9 INTEGER,option10 INTEGER,option11 INTEGER,"
     "option12 INTEGER"},
    {"lastcleaned", "id INTEGER,playerid TEXT,lastcleaned INTEGER"},
    {"zooitems",
     "id INTEGER,deviceid TEXT,playername TEXT,cageid INTEGER,zooname TEXT,zooimage TEXT,zooid INTEGER,"
     "lastfed INTEGER,feedlength INTEGER,lastclean INTEGER,cleanlength INTEGER,size INTEGER,happiness INTEGER,"
     "lastenergy INTEGER,energy INTEGER,lastshow INTEGER,gender INTEGER,nickname TEXT,born INTEGER,"
     "status INTEGER,x INTEGER,y INTEGER,itemcategory TEXT,lastcollected INTEGER,gridX INTEGER,gridY INTEGER,"
     "gridZ INTEGER,mask TEXT,maskcolor TEXT,maskrgb TEXT,rotation INTEGER,theme TEXT"},
    {"zeduvide",
     "id INTEGER,option1 INTEGER,option2 INTEGER,option3 INTEGER,option4 INTEGER,option5 INTEGER,"
     "option6 INTEGER,option7 INTEGER,option8 INTEGER,option9 INTEGER,option10 INTEGER,option11 INTEGER"},
    {"awards",
     "id INTEGER,deviceid TEXT,release INTEGER,adoption INTEGER,trainer INTEGER,key INTEGER,breeding INTEGER,"
     "fullzoo INTEGER,zookeeper INTEGER,cleaner INTEGER,gifter INTEGER,goodzoo INTEGER"},
    {"sentgifts", "id INTEGER,count INTEGER,date TEXT"},
    {"senttips", "id INTEGER,count INTEGER,date TEXT"},
    {"wages", "id INTEGER,count INTEGER,date TEXT"},
    {"tickets", "id INTEGER,count INTEGER,date TEXT"},
    {"notifications", "id INTEGER,name TEXT,lastdate TEXT"},
    {"ratedzoos", "id INTEGER,playerid TEXT,date TEXT"},
    {"zooitemsinfo",
     "id INTEGER,zooid TEXT,zooname TEXT,zooimg TEXT,storeimg TEXT,title TEXT,description TEXT,cost TEXT,"
     "category TEXT,crossbreeding TEXT,gender TEXT,sound TEXT,cleantime TEXT,nurserytime TEXT,"
     "collecttime TEXT,collectpay TEXT,level TEXT,keepers TEXT,xtiles TEXT,ytiles TEXT,habitat TEXT,"
     "maskimg TEXT,trainimg TEXT,cageid TEXT,instore INTEGER,zoobucks INTEGER,isawardprize INTEGER,"
     "framecount INTEGER,themes TEXT,frametype TEXT"},
    {"crossbreedinginfo", "id INTEGER,animal1 TEXT,animal2 TEXT,crossbreeding TEXT"},
    {"dailybonus", "id INTEGER,lastdate TEXT"},
    {"zooawards", "id INTEGER,awardname,status INTEGER"},
};

// The columns of a table as "name TYPE,..." with key, NOT NULL and default checks.
std::string describe(const std::string& table, std::string* problems) {
    std::ostringstream out;
    bool first = true;
    for (const auto& col : core::db.query("SELECT * FROM pragma_table_info(?) ORDER BY cid", {table})) {
        std::string name = asText(col, "name"), type = asText(col, "type");
        // An empty type adds no trailing space, so the untyped column in zooawards comes out as
        // "awardname" alone.
        out << (first ? "" : ",") << name << (type.empty() ? "" : " " + type);
        first = false;
        bool isKey = asInt(col, "pk") != 0;
        // SQLite gives pk as 0 for a column outside the primary key. The comparison catches both
        // an id that is not the key and another column that is. Problems are appended, so one
        // string collects them across tables.
        if (isKey != (name == "id")) *problems += table + "." + name + " key; ";
        if (asInt(col, "notnull") != 0) *problems += table + "." + name + " not null; ";
        // A column without a default has NULL here, and NULL values are left out of a row, so
        // presence alone shows that a default was declared.
        if (has(col, "dflt_value")) *problems += table + "." + name + " default; ";
    }
    return out.str();
}

std::vector<std::string> tableNames() {
    std::vector<std::string> names;
    // Ordering by rowid lists the tables in the order they were created, and the name filter
    // leaves out SQLite's internal tables.
    for (const auto& r : core::db.query(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")) {
        names.push_back(asText(r, "name"));
    }
    return names;
}

std::vector<std::string> columnsOf(const std::string& table) { return core::db.tableColumns(table); }

std::string declaredType(const std::string& table, const std::string& column) {
    for (const auto& col : core::db.query("SELECT * FROM pragma_table_info(?)", {table})) {
        if (asText(col, "name") == column) return asText(col, "type");
    }
    // The marker keeps a missing column apart from one declared without a type, which returns an
    // empty string.
    return "<absent>";
}

}  // namespace

TEST_F(CoreStateTest, FreshFolderGetsTheSeventeenTablesExactly) {
    EXPECT_TRUE(platform::files::exists(driver.documentsDir() + "/data.db"));
    // WAL mode is stored in the database file, while synchronous belongs to the connection and has
    // to be set on each open. The value 1 is SQLite's NORMAL level.
    EXPECT_EQ(asText(rows("PRAGMA journal_mode")[0], "journal_mode"), "wal");
    EXPECT_EQ(asInt(rows("PRAGMA synchronous")[0], "synchronous"), 1);

    // Creation order needs its own list because the expected schema is a map, which iterates by
    // table name.
    const std::vector<std::string> order = {"player",        "currentquests", "settings",     "lastcleaned",
                                            "zooitems",      "zeduvide",      "awards",       "sentgifts",
                                            "senttips",      "wages",         "tickets",      "notifications",
                                            "ratedzoos",     "zooitemsinfo",  "crossbreedinginfo",
                                            "dailybonus",    "zooawards"};
    EXPECT_EQ(tableNames(), order);
    std::string problems;
    for (const auto& [table, expected] : kExpectedSchema) {
        EXPECT_EQ(describe(table, &problems), expected) << table;
    }
    EXPECT_EQ(problems, "");
    ASSERT_EQ(core::schemaTables().size(), 17u);
}

TEST_F(CoreStateTest, CreateTablesKeepsExistingTablesAndAddsMissingOnes) {
    core::closeDatabase();
    std::string path = driver.documentsDir() + "/data.db";
    // The write-ahead log and shared-memory files go together with the main file, so nothing from
    // the fixture's database survives into the new one. The connection has to be closed first.
    for (const char* suffix : {"", "-wal", "-shm"}) platform::files::removeFile(path + suffix);
    ASSERT_TRUE(core::openDatabase());
    // This succeeds only because opening the database creates no tables; that is left to
    // createTables.
    ASSERT_TRUE(core::db.exec("CREATE TABLE settings (id INTEGER PRIMARY KEY, option1 INTEGER, option2 INTEGER)"));
    ASSERT_TRUE(core::db.run("INSERT INTO settings (option1, option2) VALUES (1, 1)"));

    core::createTables();
    // createTables works by whole tables: the short settings table keeps its three columns and its
    // row, and the sixteen others are added. Adding columns to an existing table is the job of the
    // migrate functions.
    EXPECT_EQ(columnsOf("settings"), (std::vector<std::string>{"id", "option1", "option2"}));
    EXPECT_EQ(core::GetData("settings").size(), 1u);
    EXPECT_EQ(tableNames().size(), 17u);
    EXPECT_FALSE(core::db.tableExists("imagetrack"));
}

TEST_F(CoreStateTest, GetDataReadsRowsWithNullsAbsentAndRefusesUnknownTables) {
    EXPECT_TRUE(core::GetData("ratedzoos").empty());
    // A monostate parameter is bound as NULL. When the row is read back, the key is absent
    // altogether, so callers test with has or pass a default to asInt and asText.
    ASSERT_TRUE(core::db.run("INSERT INTO notifications (name, lastdate) VALUES (?, ?)", {"gifts", std::monostate{}}));
    ASSERT_TRUE(core::db.run("INSERT INTO notifications (name, lastdate) VALUES (?, ?)", {"tips", "2026-1-1"}));
    auto got = core::GetData("notifications");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(asText(got[0], "name"), "gifts");
    EXPECT_FALSE(has(got[0], "lastdate"));
    EXPECT_EQ(asText(got[1], "lastdate"), "2026-1-1");
    EXPECT_TRUE(std::holds_alternative<long long>(got[1].at("id")));

    // A table name cannot be bound as a parameter, so GetData has to refuse anything that is not a
    // known name. A refusal looks just like an empty table to the caller, which is why the row
    // count is checked again after the loop.
    for (const char* bad : {"nosuch", "notifications; DROP TABLE notifications", "notifications WHERE 1=0 --", ""}) {
        EXPECT_TRUE(core::GetData(bad).empty()) << bad;
    }
    EXPECT_EQ(core::GetData("notifications").size(), 2u);
}

TEST_F(CoreStateTest, SingleRowWritersSetKnownColumnsAndRefuseOthers) {
    core::insertFirstPlayerRows();
    core::insertFirstSettingsRow();
    core::insertFirstZeduVideRow();
    // The two option writers change the table and the first cached row together, so the caches
    // must hold a row before they are called. The player writer is checked through the table
    // alone.
    core::settingsInfo = core::GetData("settings");
    core::zeduvideInfo = core::GetData("zeduvide");

    EXPECT_TRUE(core::updatePlayerDB("coins", 123));
    EXPECT_EQ(asInt(playerRow(), "coins"), 123);
    EXPECT_TRUE(core::updateSettingsDB("option3", 1));
    EXPECT_EQ(asInt(core::GetData("settings")[0], "option3"), 1);
    EXPECT_EQ(asInt(core::settingsInfo[0], "option3"), 1);
    EXPECT_TRUE(core::updateZeduVideDB("option4", 1));
    EXPECT_EQ(asInt(core::GetData("zeduvide")[0], "option4"), 1);
    EXPECT_EQ(asInt(core::zeduvideInfo[0], "option4"), 1);

    struct Refused {
        const char* what;
        bool (*write)();
    };
    // Each case fails for a different reason: a name that does not exist, a real column that must
    // not change, SQL in place of a name, or a column that belongs to another table. The lambdas
    // capture nothing, so they convert to the plain function pointer in the struct.
    const Refused refused[] = {
        {"unknown player column", [] { return core::updatePlayerDB("nosuch", 1); }},
        {"player key", [] { return core::updatePlayerDB("id", 9); }},
        {"column list", [] { return core::updatePlayerDB("coins = 0, points", 5); }},
        {"text into unknown column", [] { return core::updatePlayerDBText("playername\" = 'x' --", "y"); }},
        {"settings column of another table", [] { return core::updateSettingsDB("coins", 1); }},
        {"settings option beyond twelve", [] { return core::updateSettingsDB("option13", 1); }},
        {"club statement", [] { return core::updateZeduVideDB("option1; DROP TABLE zeduvide", 1); }},
    };
    for (const Refused& r : refused) EXPECT_FALSE(r.write()) << r.what;
    auto player = playerRow();
    // Had the "coins = 0, points" case been pasted into a statement, coins would now be 0 instead
    // of the 123 written earlier.
    EXPECT_EQ(asInt(player, "coins"), 123);
    EXPECT_EQ(asInt(player, "id"), 1);
    EXPECT_EQ(asText(player, "playername"), "Zoo Player");
    // A refused write must leave the cached row alone as well, without adding a key that the table
    // lacks.
    EXPECT_FALSE(has(core::settingsInfo[0], "coins"));
    EXPECT_TRUE(core::db.tableExists("zeduvide"));
}

TEST_F(CoreStateTest, TextWritesStoreQuotesUnchanged) {
    core::insertFirstPlayerRows();
    // The name mixes both kinds of quote with a statement end and a comment mark. It reads back
    // unchanged only if it travels as a value and never as part of the SQL text.
    const std::string name = "Bob's \"Zoo\"'); DROP TABLE player; --";
    EXPECT_TRUE(core::updatePlayerDBText("playername", name));
    EXPECT_EQ(asText(playerRow(), "playername"), name);
}

TEST_F(CoreStateTest, ZooDimensionsAreStoredAsHighestIndices) {
    core::insertFirstPlayerRows();
    // The arguments are sizes, but the globals and the row keep the last valid index: a 9 by 11
    // zoo is stored as 8 and 10.
    core::updatePlayerZooDimensionsDB(9, 11);
    EXPECT_EQ(core::zooMaxX, 8);
    EXPECT_EQ(core::zooMaxY, 10);
    EXPECT_EQ(asInt(playerRow(), "zoodimx"), 8);
    EXPECT_EQ(asInt(playerRow(), "zoodimy"), 10);
}

TEST_F(CoreStateTest, FirstRunRowsHoldTheNewPlayersValues) {
    // Has to be set before the insert, which copies it into deviceid in both the player row and
    // the awards row.
    core::playerID = "abc";
    core::insertFirstPlayerRows();
    auto p = playerRow();
    long long now = platform::clock::now();
    EXPECT_EQ(asText(p, "deviceid"), "abc");
    EXPECT_EQ(asText(p, "playername"), "Zoo Player");
    // The "<null>" fallback would show up if the column were NULL, so this proves that an empty
    // string was stored. The -1 defaults further down do the same for stored zeros.
    EXPECT_EQ(asText(p, "avatarid", "<null>"), "");
    EXPECT_EQ(asInt(p, "coins"), 20000);
    EXPECT_EQ(asInt(p, "energy"), 7);
    EXPECT_EQ(asInt(p, "lastenergy"), now);
    // These are highest indices, so a new zoo measures 6 by 8.
    EXPECT_EQ(asInt(p, "zoodimx"), 5);
    EXPECT_EQ(asInt(p, "zoodimy"), 7);
    // An exact match is possible because the test clock stands still between the insert and this
    // line.
    EXPECT_EQ(asInt(p, "lastcommunitypost"), now - 300);
    EXPECT_EQ(asText(p, "lastbackup"), "0000-00-00");
    EXPECT_EQ(asText(p, "translationkey"), "english");
    auto awards = core::GetData("awards");
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(asText(awards[0], "deviceid"), "abc");
    EXPECT_EQ(asInt(awards[0], "release", -1), 0);
    EXPECT_EQ(asInt(awards[0], "key", -1), 0);
    core::insertFirstSettingsRow();
    core::insertFirstZeduVideRow();
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(asInt(core::GetData("settings")[0], "option" + std::to_string(i), -1), 0);
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(asInt(core::GetData("zeduvide")[0], "option" + std::to_string(i), -1), 0);
}

TEST_F(CoreStateTest, DropAllTablesLeavesImageTrackAbsentUntilResetCloud) {
    // imagetrack is not among the tables createTables makes, so it has to be created here before
    // the insert.
    core::resetCloud();
    ASSERT_TRUE(core::db.run("INSERT INTO imagetrack (imagename, imagepath) VALUES ('a.png', 'docs')"));
    ASSERT_TRUE(core::db.exec("CREATE TABLE doodles (id INTEGER PRIMARY KEY, doodleid TEXT)"));

    core::dropAllTables();
    // dailybonus survives the drop, and so does doodles, a table the schema does not know. The
    // other sixteen schema tables and imagetrack are gone.
    EXPECT_EQ(tableNames(), (std::vector<std::string>{"dailybonus", "doodles"}));
    core::createTables();
    // The seventeen schema tables plus the leftover doodles make eighteen.
    EXPECT_EQ(tableNames().size(), 18u);
    EXPECT_FALSE(core::db.tableExists("imagetrack"));

    core::resetCloud();
    EXPECT_EQ(columnsOf("imagetrack"), (std::vector<std::string>{"id", "imagename", "imagepath"}));
    // Unlike nearly all schema columns, this one is declared without a type.
    EXPECT_EQ(declaredType("imagetrack", "imagename"), "");
    EXPECT_TRUE(core::GetData("imagetrack").empty());
    core::resetImageTrack();
    EXPECT_FALSE(core::db.tableExists("imagetrack"));
}

// ---- Migrations of databases written by older versions ----------------------------

class MigrationTest : public CoreStateTest {
protected:
    // Replaces a table by an older form of it.
    void oldTable(const std::string& table, const std::string& columns) {
        // The fixture has already created the current form, so it must be dropped first. A failed
        // ASSERT here leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(core::db.exec("DROP TABLE " + table));
        ASSERT_TRUE(core::db.exec("CREATE TABLE " + table + " (" + columns + ")"));
    }
};

TEST_F(MigrationTest, OldPlayerRowGetsItsMissingColumnsWithDefaults) {
    oldTable("player",
             "id INTEGER PRIMARY KEY, deviceid TEXT, playername TEXT, avatarid TEXT, points INTEGER, coins INTEGER, "
             "energy INTEGER, lastlogged INTEGER, lastenergy INTEGER, saved INTEGER, zookeepers INTEGER, "
             "lastcollected INTEGER, numcages INTEGER");
    ASSERT_TRUE(core::db.run("INSERT INTO player (deviceid, coins) VALUES ('p1', 900)"));

    auto missing = core::migratePlayer();
    // The names come in the order the migration checks them, not in schema order. zoodimy is added
    // too but never listed, because zoodimx stands for the pair.
    EXPECT_EQ(missing, (std::vector<std::string>{"lastcommunitypost", "zoodimx", "questindex", "zoobucks",
                                                 "lastbackup", "translationkey", "announcedlevel"}));
    auto p = playerRow();
    EXPECT_EQ(asInt(p, "lastcommunitypost"), platform::clock::now() - 300);
    EXPECT_EQ(asInt(p, "zoodimx"), 5);
    EXPECT_EQ(asInt(p, "zoodimy"), 7);
    EXPECT_EQ(asInt(p, "questindex"), 1);
    EXPECT_EQ(asInt(p, "zoobucks", -1), 0);
    EXPECT_EQ(asText(p, "lastbackup"), "0000-00-00");
    EXPECT_EQ(asText(p, "translationkey"), "english");
    EXPECT_EQ(asInt(p, "coins"), 900);
    // The added column has no declared type, whereas a fresh database declares it INTEGER.
    // Upgraded and fresh files therefore differ in schema even when their values match.
    EXPECT_EQ(declaredType("player", "zoodimx"), "");

    EXPECT_TRUE(core::migratePlayer().empty()) << "a second start finds nothing missing";
}

TEST_F(MigrationTest, PlayerRowWithoutZooDimensionsIsSixByEight) {
    oldTable("player",
             "id INTEGER PRIMARY KEY, deviceid TEXT, points INTEGER, coins INTEGER, questindex INTEGER, "
             "lastcommunitypost INTEGER, zoobucks INTEGER, lastbackup TEXT, translationkey TEXT");
    // Every value here differs from the migration's default, so a column that was wrongly filled
    // again would show, for instance 77 turning into now - 300.
    ASSERT_TRUE(core::db.run(
        "INSERT INTO player (deviceid, questindex, lastcommunitypost, zoobucks, lastbackup, translationkey) "
        "VALUES ('p1', 4, 77, 2, '2025-12-31', 'german')"));
    // playername, energy and other columns are absent from this table too, yet they are not
    // reported: the migration looks only for a fixed set of later columns.
    EXPECT_EQ(core::migratePlayer(), (std::vector<std::string>{"zoodimx", "announcedlevel"}));
    auto p = playerRow();
    EXPECT_EQ(asInt(p, "zoodimx"), 5);
    EXPECT_EQ(asInt(p, "zoodimy"), 7);
    EXPECT_EQ(asInt(p, "lastcommunitypost"), 77);
    EXPECT_EQ(asText(p, "translationkey"), "german");
}

TEST_F(MigrationTest, NullPlayerColumnCountsAsMissingButStaysNull) {
    core::insertFirstPlayerRows();
    ASSERT_TRUE(core::db.run("UPDATE player SET translationkey = NULL"));
    // The migration judges by the row it reads, where NULL and a missing column look the same. The
    // name is reported, but the column already exists, so the table stays at 21 columns and the
    // value stays NULL. A returned name is therefore no proof that a column was added.
    EXPECT_EQ(core::migratePlayer(), (std::vector<std::string>{"translationkey"}));
    EXPECT_FALSE(has(playerRow(), "translationkey"));
    EXPECT_EQ(columnsOf("player").size(), 21u);
}

TEST_F(MigrationTest, OldZooItemsGetGridMaskRotationAndTheme) {
    oldTable("zooitems",
             "id INTEGER PRIMARY KEY, deviceid TEXT, cageid INTEGER, zooname TEXT, itemcategory TEXT, "
             "status INTEGER");
    ASSERT_TRUE(core::db.run("INSERT INTO zooitems (zooname, itemcategory, status) VALUES ('zebra', 'animal', 1)"));

    auto missing = core::migrateZooItems();
    EXPECT_EQ(missing, (std::vector<std::string>{"gridX", "gridY", "gridZ", "mask", "maskcolor", "maskrgb",
                                                 "rotation", "theme"}));
    auto item = core::GetData("zooitems")[0];
    // Items from before the grid get -1 on all three axes, whereas 0 is an ordinary grid value.
    EXPECT_EQ(asInt(item, "gridX"), -1);
    EXPECT_EQ(asInt(item, "gridY"), -1);
    EXPECT_EQ(asInt(item, "gridZ"), -1);
    EXPECT_EQ(asText(item, "mask"), "default");
    EXPECT_EQ(asText(item, "maskcolor"), "default");
    EXPECT_EQ(asText(item, "maskrgb"), "255,255,255,255");
    EXPECT_EQ(asInt(item, "rotation"), 1);
    EXPECT_EQ(asText(item, "theme", "<null>"), "");
    // Declared types are mixed after this upgrade: the grid columns have none, while rotation and
    // theme carry the same types as in a fresh table.
    EXPECT_EQ(declaredType("zooitems", "gridX"), "");
    EXPECT_EQ(declaredType("zooitems", "rotation"), "INTEGER");
    EXPECT_EQ(declaredType("zooitems", "theme"), "TEXT");
}

TEST_F(MigrationTest, BlackMaskRepairFollowsTheFirstRow) {
    // Fills every column the migration looks for, so the missing list stays empty and only the
    // colour repair can change the rows.
    auto insert = [](const char* rgb) {
        ASSERT_TRUE(core::db.run("INSERT INTO zooitems (zooname, itemcategory, maskrgb, gridX, gridY, gridZ, mask, "
                                 "maskcolor, rotation, theme) VALUES ('zebra', 'animal', ?, 0, 0, -1, 'default', "
                                 "'default', 1, '')",
                                 {rgb}));
    };
    auto masks = [] {
        std::vector<std::string> out;
        for (const auto& r : core::GetData("zooitems")) out.push_back(asText(r, "maskrgb"));
        return out;
    };
    // A first row of "0,0,0" switches the repair on for the whole table: both black rows turn
    // white, and the coloured one between them is left alone.
    insert("0,0,0");
    insert("10,20,30,255");
    insert("0,0,0");
    EXPECT_TRUE(core::migrateZooItems().empty());
    EXPECT_EQ(masks(), (std::vector<std::string>{"255,255,255,255", "10,20,30,255", "255,255,255,255"}));

    ASSERT_TRUE(core::db.exec("DELETE FROM zooitems"));
    // With a coloured row first the repair does not run, so the black second row keeps its value.
    insert("10,20,30,255");
    insert("0,0,0");
    core::migrateZooItems();
    EXPECT_EQ(masks(), (std::vector<std::string>{"10,20,30,255", "0,0,0"})) << "a later row alone stays";
}

TEST_F(MigrationTest, SidewalkTilesStoredAsDecorationsAreRecategorised) {
    struct Item {
        const char* name;
        const char* category;
        const char* after;
    };
    // Both name and category have to match. side3 stays because it is a build item, and tree and
    // side7 stay because their names are not among the sidewalk tiles.
    const Item items[] = {
        {"grass", "deco", "sidewalk"}, {"side2", "deco", "sidewalk"}, {"side6", "deco", "sidewalk"},
        {"side3", "build", "build"},   {"tree", "deco", "deco"},      {"side7", "deco", "deco"},
    };
    for (const Item& i : items) {
        ASSERT_TRUE(core::db.run("INSERT INTO zooitems (zooname, itemcategory, maskrgb) VALUES (?, ?, 'x')",
                                 {i.name, i.category}));
    }
    core::migrateZooItems();
    auto got = core::GetData("zooitems");
    // Must hold before the loop, which uses one index for the rows and for items and relies on
    // rows coming back in insertion order.
    ASSERT_EQ(got.size(), std::size(items));
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(asText(got[k], "itemcategory"), items[k].after) << items[k].name;
}

TEST_F(MigrationTest, EmptyOldTablesAreNotMigrated) {
    oldTable("zooitems", "id INTEGER PRIMARY KEY, zooname TEXT");
    oldTable("currentquests", "id INTEGER PRIMARY KEY, questimage TEXT");
    oldTable("zooitemsinfo", "id INTEGER PRIMARY KEY, zooname TEXT");
    // Missing columns are detected from a row, so a table without rows reports nothing and keeps
    // its two old columns.
    EXPECT_TRUE(core::migrateZooItems().empty());
    EXPECT_TRUE(core::migrateCurrentQuests().empty());
    EXPECT_TRUE(core::migrateZooItemsInfo().empty());
    EXPECT_EQ(columnsOf("zooitems").size(), 2u);
    EXPECT_EQ(columnsOf("currentquests").size(), 2u);
    EXPECT_EQ(columnsOf("zooitemsinfo").size(), 2u);
}

TEST_F(MigrationTest, QuestsSettingsClubAndCatalogueRowsGetTheirColumns) {
    oldTable("currentquests", "id INTEGER PRIMARY KEY, questimage TEXT, queststatus INTEGER");
    ASSERT_TRUE(core::db.run("INSERT INTO currentquests (questimage, queststatus) VALUES ('q.png', 0)"));
    // Only the three later quest columns are checked; the many step columns this old table also
    // lacks are not reported.
    EXPECT_EQ(core::migrateCurrentQuests(), (std::vector<std::string>{"qcoins", "qpoints", "queststory"}));
    auto quest = core::GetData("currentquests")[0];
    EXPECT_EQ(asInt(quest, "qcoins"), 10);
    EXPECT_EQ(asInt(quest, "qpoints"), 10);
    EXPECT_EQ(asText(quest, "queststory", "<null>"), "");

    oldTable("settings", "id INTEGER PRIMARY KEY, option1 INTEGER, option2 INTEGER, option3 INTEGER");
    ASSERT_TRUE(core::db.run("INSERT INTO settings (option1, option2, option3) VALUES (0, 1, 1)"));
    // The migration also writes the new options into the first cached row, so the cache has to be
    // loaded from the old table beforehand.
    core::settingsInfo = core::GetData("settings");
    // option4 to option10 are absent as well, but only the last two are looked for. The club table
    // below is treated the same way, with option11 as its single checked column.
    EXPECT_EQ(core::migrateSettings(), (std::vector<std::string>{"option11", "option12"}));
    EXPECT_EQ(asInt(core::GetData("settings")[0], "option12", -1), 0);
    EXPECT_EQ(asInt(core::settingsInfo[0], "option11", -1), 0);
    EXPECT_EQ(asInt(core::settingsInfo[0], "option2"), 1);

    oldTable("zeduvide", "id INTEGER PRIMARY KEY, option1 INTEGER");
    ASSERT_TRUE(core::db.run("INSERT INTO zeduvide (option1) VALUES (1)"));
    core::zeduvideInfo = core::GetData("zeduvide");
    EXPECT_EQ(core::migrateZeduVide(), (std::vector<std::string>{"option11"}));
    EXPECT_EQ(asInt(core::zeduvideInfo[0], "option11", -1), 0);

    oldTable("zooitemsinfo", "id INTEGER PRIMARY KEY, zooid TEXT, zooname TEXT, cost TEXT");
    ASSERT_TRUE(core::db.run("INSERT INTO zooitemsinfo (zooid, zooname, cost) VALUES ('501', 'okapi', '900')"));
    EXPECT_EQ(core::migrateZooItemsInfo(), (std::vector<std::string>{"instore", "zoobucks", "isawardprize",
                                                                      "framecount", "themes", "frametype"}));
    auto info = core::GetData("zooitemsinfo")[0];
    // Catalogue rows that predate the column count as in the store, so they get 1, while
    // framecount starts from 0.
    EXPECT_EQ(asInt(info, "instore"), 1);
    EXPECT_EQ(asInt(info, "framecount", -1), 0);
    EXPECT_EQ(asText(info, "frametype", "<null>"), "");
    // Here the added columns carry types, so they match a fresh table, unlike the untyped zoodimx
    // that the player migration adds.
    EXPECT_EQ(declaredType("zooitemsinfo", "instore"), "INTEGER");
    EXPECT_EQ(declaredType("zooitemsinfo", "themes"), "TEXT");
}
