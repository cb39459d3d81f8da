// A thin SQLite 3 wrapper. Every statement with values is prepared and the
// values are bound, never pasted into the SQL text. Nothing throws: failures
// return false or nothing, and lastError() tells why.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

// NULL, INTEGER, REAL, TEXT (BLOBs read as text bytes).
using Value = std::variant<std::monostate, long long, double, std::string>;
using Params = std::vector<Value>;
// Column name to value; NULL columns are absent.
using Row = std::map<std::string, Value>;

// Reads a column converting between the kinds: text holding a number reads as
// that number, numbers read as text. Absent (NULL) or unreadable: the fallback.
long long asInt(const Row& row, const std::string& col, long long fallback = 0);
double asDouble(const Row& row, const std::string& col, double fallback = 0);
std::string asText(const Row& row, const std::string& col, const std::string& fallback = "");
bool has(const Row& row, const std::string& col);

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& o) noexcept;
    Database& operator=(Database&& o) noexcept;

    // Opens (creating when missing) with WAL journaling and synchronous=NORMAL.
    // With `verify`, a file that is not a whole SQLite database is refused
    // before anything is written to it.
    // With `verify`, a file that fails SQLite's quick check is refused, and so is
    // one that holds tables but none of `ownTables` (another program's
    // database), before anything is written to it.
    bool open(const std::string& path, bool verify = false, const std::vector<std::string>& ownTables = {});
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Fixed SQL text without values (table definitions); may hold several statements.
    bool exec(const std::string& sql);
    // One statement with bound parameters (? or ?NNN), run to the end.
    bool run(const std::string& sql, const Params& params = {});
    // One statement; every result row.
    std::vector<Row> query(const std::string& sql, const Params& params = {});

    long long lastInsertId() const;
    int changes() const;

    bool begin();
    bool commit();
    bool rollback();

    // Column names in table order; empty when the table does not exist.
    std::vector<std::string> tableColumns(const std::string& table);
    bool tableExists(const std::string& table);

    const std::string& lastError() const { return error_; }

    // Statements are prepared once per SQL text and kept until the database
    // closes (at most kMaxStatements; the least recently run go first).
    static constexpr std::size_t kMaxStatements = 64;
    std::size_t cachedStatements() const { return statements_.size(); }
    // How many times a statement was prepared since the database opened.
    std::size_t preparedCount() const { return prepared_; }

private:
    struct Cached {
        sqlite3_stmt* st = nullptr;
        unsigned long long lastUse = 0;
    };
    bool step(const std::string& sql, const Params& params, std::vector<Row>* rows);
    sqlite3_stmt* statement(const std::string& sql);
    void finalizeAll();
    bool fail(const std::string& what);
    sqlite3* db_ = nullptr;
    std::string error_;
    std::map<std::string, Cached, std::less<>> statements_;
    unsigned long long useClock_ = 0;
    std::size_t prepared_ = 0;
};

}  // namespace platform::db
