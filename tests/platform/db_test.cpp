/*
 * Tests the SQLite wrapper on a real database file. The fixture opens a new file with a player
 * table; run() executes one statement with bound values, query() returns rows as maps from column
 * name to value, and exec() takes SQL without values, even several statements at once. Failures
 * come back as false or an empty result, with the reason in lastError(). The later tests cover the
 * prepared statements the connection keeps by SQL text, and how these get through schema changes
 * and closing.
 */
#include "platform/db.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scoped_env.h"

namespace fs = std::filesystem;
using namespace platform::db;

namespace {

// Each test gets its own folder and file, so row ids start at 1 and no WAL file is left over from
// another test.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::freshTempDir("db_test");
        path = (dir / "data.db").string();
        // A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(db.open(path)) << db.lastError();
        ASSERT_TRUE(db.exec("CREATE TABLE player (id INTEGER PRIMARY KEY, name TEXT, coins INTEGER, "
                            "ratio REAL, note TEXT)"))
            << db.lastError();
    }
    void TearDown() override {
        // Closed before the folder goes, since the connection holds files in it. Some tests have
        // closed db already, so a second close() must do no harm.
        db.close();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
    Database db;
};

TEST_F(DbTest, OpensInWalModeWithNormalSync) {
    EXPECT_TRUE(db.isOpen());
    auto mode = db.query("PRAGMA journal_mode");
    ASSERT_EQ(mode.size(), 1u);
    EXPECT_EQ(asText(mode[0], "journal_mode"), "wal");
    auto sync = db.query("PRAGMA synchronous");
    ASSERT_EQ(sync.size(), 1u);
    // The fallback -1 tells a missing column apart from 0, which is a valid setting.
    EXPECT_EQ(asInt(sync[0], "synchronous", -1), 1);  // NORMAL
}

TEST_F(DbTest, RunBindsParametersAndQueryReadsRows) {
    // std::monostate binds NULL.
    ASSERT_TRUE(db.run("INSERT INTO player (name, coins, ratio, note) VALUES (?, ?, ?, ?)",
                       {"Ann", 500, 0.25, std::monostate{}}))
        << db.lastError();
    EXPECT_EQ(db.lastInsertId(), 1);
    EXPECT_EQ(db.changes(), 1);
    ASSERT_TRUE(db.run("INSERT INTO player (name, coins) VALUES (?, ?)", {"Bob", 7LL}));
    EXPECT_EQ(db.lastInsertId(), 2);

    auto rows = db.query("SELECT * FROM player WHERE coins > ? ORDER BY id", {1});
    ASSERT_EQ(rows.size(), 2u);
    const Row& ann = rows[0];
    // std::get throws when the variant holds another kind, so these lines check the stored type as
    // well as the value. The 500 went in as an int and comes back as long long.
    EXPECT_EQ(std::get<std::string>(ann.at("name")), "Ann");
    EXPECT_EQ(std::get<long long>(ann.at("coins")), 500);
    EXPECT_EQ(std::get<double>(ann.at("ratio")), 0.25);
    EXPECT_EQ(ann.count("note"), 0u) << "NULL columns are absent";
    EXPECT_FALSE(has(rows[1], "ratio"));

    ASSERT_TRUE(db.run("UPDATE player SET coins = coins + ?", {10}));
    EXPECT_EQ(db.changes(), 2);
    // No match and a failed query both give an empty result; only lastError() tells them apart.
    EXPECT_TRUE(db.query("SELECT * FROM player WHERE name = ?", {"Nobody"}).empty());
}

TEST_F(DbTest, ValuesNeverBecomeSql) {
    const std::string hostile = "x'); DROP TABLE player; --";
    // Pasted into the SQL, this text would close the quote and drop the table. Bound, it is stored
    // and found again character for character.
    ASSERT_TRUE(db.run("INSERT INTO player (name) VALUES (?)", {hostile}));
    EXPECT_TRUE(db.tableExists("player"));
    auto rows = db.query("SELECT name FROM player WHERE name = ?", {hostile});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(asText(rows[0], "name"), hostile);

    // A second statement in one call is refused, not run.
    EXPECT_FALSE(db.run("INSERT INTO player (name) VALUES ('a'); DROP TABLE player"));
    EXPECT_FALSE(db.lastError().empty());
    EXPECT_TRUE(db.tableExists("player"));
    // The one row is the text from above, so the INSERT in front of the refused second statement
    // did not run either.
    EXPECT_EQ(db.query("SELECT id FROM player").size(), 1u);
    EXPECT_TRUE(db.run("DELETE FROM player WHERE id = ?;  ", {999})) << "a trailing semicolon is fine";

    // The name is compared as a whole; spliced into a condition, it would match any table.
    EXPECT_FALSE(db.tableExists("player' OR '1'='1"));
    EXPECT_TRUE(db.tableColumns("player\"; --").empty());
}

TEST_F(DbTest, FailuresReturnFalseWithAReason) {
    EXPECT_FALSE(db.run("INSRT INTO player VALUES (1)"));
    EXPECT_NE(db.lastError().find("syntax"), std::string::npos) << db.lastError();
    EXPECT_TRUE(db.query("SELECT nope FROM player").empty());
    EXPECT_NE(db.lastError().find("nope"), std::string::npos) << db.lastError();
    // Too few and too many values are both refused. SQLite itself would treat a parameter without
    // a value as NULL and insert the row.
    EXPECT_FALSE(db.run("INSERT INTO player (name) VALUES (?)", {}));
    EXPECT_FALSE(db.run("INSERT INTO player (name) VALUES (?)", {"a", "b"}));
    EXPECT_FALSE(db.exec("CREATE TABLE player (x)"));
    EXPECT_FALSE(db.lastError().empty());
    // Text without a statement counts as a failure, not as nothing to do.
    EXPECT_FALSE(db.run(""));

    ASSERT_TRUE(db.run("SELECT 1"));
    EXPECT_TRUE(db.lastError().empty()) << "a success clears the last error";

    // An object that was never opened answers every call below with a failure or an empty value
    // instead of crashing.
    Database closed;
    EXPECT_FALSE(closed.isOpen());
    EXPECT_FALSE(closed.run("SELECT 1"));
    EXPECT_TRUE(closed.query("SELECT 1").empty());
    EXPECT_FALSE(closed.exec("SELECT 1"));
    EXPECT_EQ(closed.lastInsertId(), 0);

    Database bad;
    // SQLite creates a missing file but not the folders above it.
    EXPECT_FALSE(bad.open((dir / "missing/folder/x.db").string()));
    EXPECT_FALSE(bad.isOpen());
    EXPECT_FALSE(bad.lastError().empty());
}

TEST_F(DbTest, TransactionsAndPersistence) {
    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.run("INSERT INTO player (name) VALUES (?)", {"gone"}));
    ASSERT_TRUE(db.rollback());
    EXPECT_TRUE(db.query("SELECT id FROM player").empty());

    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.run("INSERT INTO player (name) VALUES (?)", {"kept"}));
    ASSERT_TRUE(db.commit());
    EXPECT_FALSE(db.commit()) << "no transaction is open";

    db.close();
    EXPECT_FALSE(db.isOpen());
    // A second connection after the close shows that the row came from the file and not from
    // memory.
    Database again;
    ASSERT_TRUE(again.open(path));
    auto rows = again.query("SELECT name FROM player");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(asText(rows[0], "name"), "kept");

    // Moving hands over the connection, so it has one owner and the source reports itself closed.
    Database moved = std::move(again);
    EXPECT_TRUE(moved.isOpen());
    EXPECT_FALSE(again.isOpen());
    EXPECT_EQ(moved.query("SELECT name FROM player").size(), 1u);
}

TEST_F(DbTest, TableInfo) {
    // Columns come in the order of the table definition, so an added one is last.
    EXPECT_EQ(db.tableColumns("player"), (std::vector<std::string>{"id", "name", "coins", "ratio", "note"}));
    EXPECT_TRUE(db.tableColumns("nothing").empty());
    EXPECT_TRUE(db.tableExists("player"));
    EXPECT_FALSE(db.tableExists("nothing"));
    ASSERT_TRUE(db.exec("ALTER TABLE player ADD COLUMN level INTEGER DEFAULT 1"));
    EXPECT_EQ(db.tableColumns("player").back(), "level");
}

TEST(DbRow, ReadersConvertBetweenKinds) {
    const Row row = {{"i", 7LL}, {"d", 2.75}, {"whole", 3.0}, {"t", std::string("12")}, {"tf", std::string("2.5")},
                     {"word", std::string("abc")}, {"blank", std::string("")}};
    // Fractions are cut off, not rounded: 2.75 and the text "2.5" both read as 2. Text that is no
    // number, blank text and a missing column give the fallback.
    EXPECT_EQ(asInt(row, "i"), 7);
    EXPECT_EQ(asInt(row, "d"), 2);
    EXPECT_EQ(asInt(row, "t"), 12);
    EXPECT_EQ(asInt(row, "tf"), 2);
    EXPECT_EQ(asInt(row, "word", -1), -1);
    EXPECT_EQ(asInt(row, "blank", -1), -1);
    EXPECT_EQ(asInt(row, "absent", -1), -1);

    EXPECT_EQ(asDouble(row, "i"), 7.0);
    EXPECT_EQ(asDouble(row, "tf"), 2.5);
    EXPECT_EQ(asDouble(row, "word", -1), -1);

    EXPECT_EQ(asText(row, "i"), "7");
    EXPECT_EQ(asText(row, "d"), "2.75");
    // A whole double is written without a decimal part, so 3.0 becomes "3".
    EXPECT_EQ(asText(row, "whole"), "3");
    EXPECT_EQ(asText(row, "t"), "12");
    EXPECT_EQ(asText(row, "absent", "none"), "none");
}

}  // namespace

namespace {

TEST_F(DbTest, StatementsArePreparedOncePerSqlText) {
    const std::string update = "UPDATE player SET coins = ?";
    ASSERT_TRUE(db.run("INSERT INTO player (name, coins) VALUES (?, ?)", {"Ann", 1LL}));
    // Taken after the INSERT, so that only statements prepared from here on are counted.
    std::size_t before = db.preparedCount();
    // Twenty runs of the same text share one prepared statement. The last one binds 19, the value
    // read back below.
    for (long long i = 0; i < 20; ++i) ASSERT_TRUE(db.run(update, {i})) << db.lastError();
    EXPECT_EQ(db.preparedCount(), before + 1);
    EXPECT_EQ(asInt(db.query("SELECT coins FROM player")[0], "coins"), 19) << "each run binds its own value";

    // A failed run leaves the kept statement ready for the next one.
    EXPECT_FALSE(db.run(update, {}));
    EXPECT_TRUE(db.run(update, {5LL}));
    EXPECT_EQ(db.preparedCount(), before + 2) << "the UPDATE and the SELECT";
}

TEST_F(DbTest, KeptStatementsFollowSchemaChanges) {
    ASSERT_TRUE(db.run("INSERT INTO player (name) VALUES (?)", {"Ann"}));
    const std::string all = "SELECT * FROM player";
    ASSERT_EQ(db.query(all).size(), 1u);
    ASSERT_TRUE(db.exec("ALTER TABLE player ADD COLUMN zoodimx INTEGER DEFAULT 5"));
    // Same text as before the ALTER, so this goes through the kept statement, which must read its
    // columns afresh. The existing row shows the default of the new column.
    auto rows = db.query(all);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(asInt(rows[0], "zoodimx"), 5) << "the kept SELECT * sees the new column";

    // The table dropped and made anew with other columns: the kept statements
    // run against the new table or fail cleanly.
    ASSERT_TRUE(db.exec("DROP TABLE player; CREATE TABLE player (id INTEGER PRIMARY KEY, name TEXT)"))
        << db.lastError();
    // Empty because the new table has no rows yet; the query after the next INSERT proves that the
    // statement works.
    EXPECT_TRUE(db.query(all).empty());
    EXPECT_TRUE(db.run("INSERT INTO player (name) VALUES (?)", {"Bob"})) << db.lastError();
    rows = db.query(all);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(has(rows[0], "zoodimx"));
    // The new table has no coins column, so a statement that once was valid has to fail.
    EXPECT_FALSE(db.run("UPDATE player SET coins = ?", {1LL}));
}

TEST_F(DbTest, KeptStatementsAreBoundedAndFinalisedOnClose) {
    // Putting the id into the text makes each statement different, ten more than may be kept. That
    // no row matches is irrelevant, as each is still prepared.
    for (int i = 0; i < static_cast<int>(Database::kMaxStatements) + 10; ++i)
        ASSERT_TRUE(db.run("UPDATE player SET coins = ? WHERE id = " + std::to_string(i), {1LL})) << db.lastError();
    EXPECT_EQ(db.cachedStatements(), Database::kMaxStatements);

    // A clean close (every statement finalised) checkpoints and removes the WAL file;
    // an open statement would keep the connection, and the file, alive.
    ASSERT_TRUE(fs::exists(path + "-wal"));
    db.close();
    EXPECT_EQ(db.cachedStatements(), 0u);
    EXPECT_FALSE(fs::exists(path + "-wal"));

    // The same object can be opened again. The table is still in the file, and statements are
    // prepared anew for the new connection.
    ASSERT_TRUE(db.open(path));
    EXPECT_TRUE(db.run("UPDATE player SET coins = ?", {2LL})) << db.lastError();
}

}  // namespace
