/*
 * Runs SQL on one SQLite connection and turns result rows into maps from column name to value.
 * run() and query() both go through step(), which takes a prepared statement from the cache, binds
 * the parameters, steps to the end and resets the statement for its next use; exec() bypasses the
 * cache. The connection, the cache and the last error belong to the Database object, and open()
 * has to succeed before statements can run. The free functions read a finished Row and need no
 * connection.
 */
#include "platform/db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/json.h"  // numberText, textNumber, textInt

namespace platform::db {
namespace {

// Judges what follows the first statement: "SELECT 1; " passes, while a second statement or a
// trailing comment does not. A null pointer counts as blank.
bool onlyBlanks(const char* s) {
    for (; s && *s; ++s) {
        if (!std::isspace(static_cast<unsigned char>(*s)) && *s != ';') return false;
    }
    return true;
}

// Leaves a cached statement ready for its next run, however this one ends.
struct ResetOnExit {
    sqlite3_stmt* st;
    ~ResetOnExit() {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, and an
        // unfinished one can hold a lock. Clearing the bindings also releases the copied texts.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

}  // namespace

bool has(const Row& row, const std::string& col) { return row.count(col) != 0; }

long long asInt(const Row& row, const std::string& col, long long fallback) {
    auto it = row.find(col);
    if (it == row.end()) return fallback;
    const Value& v = it->second;
    if (auto* i = std::get_if<long long>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) {
        // The bound lies just below 2^63 (about 9.22e18), since casting a larger double is
        // undefined. The cast cuts towards zero: 2.9 reads as 2 and -2.9 as -2.
        return std::isfinite(*d) && std::fabs(*d) < 9.2e18 ? static_cast<long long>(*d) : fallback;
    }
    if (auto* s = std::get_if<std::string>(&v)) return textInt(*s).value_or(fallback);
    return fallback;
}

double asDouble(const Row& row, const std::string& col, double fallback) {
    auto it = row.find(col);
    if (it == row.end()) return fallback;
    const Value& v = it->second;
    if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* s = std::get_if<std::string>(&v)) return textNumber(*s).value_or(fallback);
    return fallback;
}

std::string asText(const Row& row, const std::string& col, const std::string& fallback) {
    auto it = row.find(col);
    if (it == row.end()) return fallback;
    const Value& v = it->second;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) return numberText(*d);
    return fallback;
}

Database::~Database() { close(); }

// The handle and the cache move together, because the statements belong to that connection. The
// source is left with a null handle and an empty map, so its destructor frees nothing. useClock_
// comes along because the lastUse values are compared against it.
Database::Database(Database&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)),
      error_(std::move(o.error_)),
      statements_(std::exchange(o.statements_, {})),
      useClock_(o.useClock_),
      prepared_(o.prepared_) {}

Database& Database::operator=(Database&& o) noexcept {
    // Without this test, assigning an object to itself would close its own connection.
    if (this != &o) {
        close();
        db_ = std::exchange(o.db_, nullptr);
        error_ = std::move(o.error_);
        statements_ = std::exchange(o.statements_, {});
        useClock_ = o.useClock_;
        prepared_ = o.prepared_;
    }
    return *this;
}

void Database::finalizeAll() {
    for (auto& [sql, c] : statements_) sqlite3_finalize(c.st);
    statements_.clear();
}

// Returns a statement the cache owns; callers must not finalize it. The key is the exact SQL text,
// so even a different space makes a separate entry. Values belong in parameters, or each new value
// would fill another slot.
sqlite3_stmt* Database::statement(const std::string& sql) {
    if (auto it = statements_.find(sql); it != statements_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.st;
    }
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, &tail) != SQLITE_OK) {
        fail("prepare");
        return nullptr;
    }
    ++prepared_;
    if (!st) {
        fail("empty statement");
        return nullptr;
    }
    // One statement per call: trailing statements would run unbound and unseen.
    if (!onlyBlanks(tail)) {
        sqlite3_finalize(st);
        error_ = "more than one statement";
        return nullptr;
    }
    // Makes room only after the new SQL has passed its checks, so refused text never pushes out a
    // usable statement. With 64 entries cached, the 65th replaces the one with the smallest
    // lastUse.
    if (statements_.size() >= kMaxStatements) {
        auto oldest = std::min_element(statements_.begin(), statements_.end(),
                                       [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
        sqlite3_finalize(oldest->second.st);
        statements_.erase(oldest);
    }
    statements_[sql] = {st, ++useClock_};
    return st;
}

// Returns false so that callers can fail and return in one line. It must run before another SQLite
// call on the connection, which could replace the message.
bool Database::fail(const std::string& what) {
    error_ = what;
    if (db_) {
        error_ += ": ";
        error_ += sqlite3_errmsg(db_);
    }
    return false;
}

bool Database::open(const std::string& path, bool verify, const std::vector<std::string>& ownTables) {
    close();
    error_.clear();
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails. Its message is read first, and
        // the handle still has to be closed; closing null does nothing.
        error_ = "open " + path + ": " + (h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
        sqlite3_close(h);
        return false;
    }
    db_ = h;
    // These checks only read, so they come before the switch to WAL, which writes to the file.
    if (verify) {
        auto check = query("PRAGMA quick_check");
        std::string result = check.empty() ? "" : asText(check.front(), "quick_check");
        if (result != "ok") {
            // An empty result means the check itself could not run, for instance on a file that is
            // no database. The message is copied before close() gives up the handle it comes from.
            std::string why = check.empty() ? std::string(sqlite3_errmsg(db_)) : result;
            close();
            error_ = why;
            return false;
        }
        if (!ownTables.empty()) {
            auto tables = query("SELECT name FROM sqlite_master WHERE type = 'table'");
            // A database without tables counts as new and is accepted; otherwise one matching name
            // is enough.
            bool ours = tables.empty();
            for (auto& t : tables)
                ours = ours || std::find(ownTables.begin(), ownTables.end(), asText(t, "name")) != ownTables.end();
            if (!ours) {
                close();
                error_ = "it is another program's database (none of its tables is the game's)";
                return false;
            }
        }
    }
    // The WAL switch answers with a row; a plain exec of both settings is enough.
    if (!exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;")) {
        std::string why = error_;
        close();
        error_ = why;
        return false;
    }
    return true;
}

void Database::close() {
    // Statements go before their connection, since close_v2 keeps a connection alive while any
    // remain. Calling this on a closed object is harmless. error_ is kept, so the reason for a
    // failed open() can still be read.
    finalizeAll();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    prepared_ = 0;
}

bool Database::exec(const std::string& sql) {
    if (!db_) return fail("database not open");
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        // The message is allocated by SQLite and must go back through sqlite3_free. On success
        // error_ keeps its earlier text, unlike in step().
        error_ = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Database::step(const std::string& sql, const Params& params, std::vector<Row>* rows) {
    if (!db_) return fail("database not open");
    sqlite3_stmt* st = statement(sql);
    if (!st) return false;
    // From here each return resets the statement. A message built by fail() is complete before
    // that happens.
    ResetOnExit s{st};
    int count = sqlite3_bind_parameter_count(s.st);
    // Checked because SQLite would treat an unbound parameter as NULL without complaint. With ?NNN
    // the count is the highest number used, so a lone ?3 takes three values.
    if (static_cast<int>(params.size()) != count) {
        error_ = "statement takes " + std::to_string(count) + " parameters, " + std::to_string(params.size()) +
                 " given";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const Value& v = params[static_cast<std::size_t>(i)];
        int rc = SQLITE_OK;
        if (auto* n = std::get_if<long long>(&v)) {
            rc = sqlite3_bind_int64(s.st, i + 1, *n);
        } else if (auto* d = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(s.st, i + 1, *d);
        } else if (auto* t = std::get_if<std::string>(&v)) {
            // Parameters are numbered from 1, the vector from 0. The explicit length keeps zero
            // bytes inside the text, and SQLITE_TRANSIENT makes SQLite take its own copy.
            rc = sqlite3_bind_text64(s.st, i + 1, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            rc = sqlite3_bind_null(s.st, i + 1);
        }
        if (rc != SQLITE_OK) return fail("bind");
    }
    for (;;) {
        int rc = sqlite3_step(s.st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return fail("step");
        // run() passes no vector, yet the statement is still stepped to the end so that it takes
        // full effect.
        if (!rows) continue;
        Row row;
        int cols = sqlite3_column_count(s.st);
        for (int c = 0; c < cols; ++c) {
            const char* name = sqlite3_column_name(s.st, c);
            if (!name) continue;
            switch (sqlite3_column_type(s.st, c)) {
                case SQLITE_INTEGER:
                    // emplace keeps the first value when two columns share a name, so a join needs
                    // aliases to return both.
                    row.emplace(name, static_cast<long long>(sqlite3_column_int64(s.st, c)));
                    break;
                case SQLITE_FLOAT:
                    row.emplace(name, sqlite3_column_double(s.st, c));
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB: {
                    const void* p = sqlite3_column_blob(s.st, c);
                    int n = sqlite3_column_bytes(s.st, c);
                    // An empty BLOB comes back as a null pointer, replaced here by an empty
                    // string; the column is then present, unlike NULL.
                    row.emplace(name, std::string(p ? static_cast<const char*>(p) : "", static_cast<std::size_t>(n)));
                    break;
                }
                default:  // NULL: absent
                    break;
            }
        }
        rows->push_back(std::move(row));
    }
    error_.clear();
    return true;
}

bool Database::run(const std::string& sql, const Params& params) { return step(sql, params, nullptr); }

std::vector<Row> Database::query(const std::string& sql, const Params& params) {
    std::vector<Row> rows;
    // Rows read before a failure are dropped. An empty result can therefore mean no match or an
    // error; lastError() tells them apart, as step() clears it on success.
    if (!step(sql, params, &rows)) rows.clear();
    return rows;
}

long long Database::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

// SQLite does not nest BEGIN: a second begin() inside an open transaction returns false and leaves
// the first one open.
bool Database::begin() { return run("BEGIN"); }
bool Database::commit() { return run("COMMIT"); }
bool Database::rollback() { return run("ROLLBACK"); }

std::vector<std::string> Database::tableColumns(const std::string& table) {
    std::vector<std::string> names;
    for (const Row& r : query("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table})) {
        names.push_back(asText(r, "name"));
    }
    return names;
}

bool Database::tableExists(const std::string& table) {
    // Views do not count, and a query that fails also reads as no table.
    return !query("SELECT 1 AS found FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).empty();
}

}  // namespace platform::db
