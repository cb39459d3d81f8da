// One write-through setter: addCoins changes the global and writes the player
// row of data.db (WAL, synchronous=NORMAL) with one statement.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "core/database.h"
#include "core/gamestate.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// A fresh data.db with the first player's rows in a folder of its own.
bool freshDatabase(benchmark::State& state, fs::path& dir) {
    dir = fs::temp_directory_path() / "wildnest-setter-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::files::setDocumentsDir(dir.string());
    core::resetGameState();
    if (!core::openDatabase()) {
        state.SkipWithError("cannot open data.db");
        return false;
    }
    core::createTables();
    core::insertFirstPlayerRows();
    return true;
}

double median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

void BM_AddCoinsWriteThrough(benchmark::State& state) {
    fs::path dir;
    if (!freshDatabase(state, dir)) return;

    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        core::addCoins(1);
        auto t1 = std::chrono::steady_clock::now();
        if (samples.size() < samples.capacity()) samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    if (!samples.empty()) state.counters["median_us"] = median(samples);
    core::closeDatabase();
    fs::remove_all(dir);
}

// addCoins against a plain program's UPDATE of the same row of the same file,
// prepared once and run with a bound value; the two alternate in one loop.
void BM_SetterAgainstBarePreparedUpdate(benchmark::State& state) {
    fs::path dir;
    if (!freshDatabase(state, dir)) return;

    sqlite3* bare = nullptr;
    sqlite3_stmt* st = nullptr;
    std::string path = (dir / "data.db").string();
    if (sqlite3_open_v2(path.c_str(), &bare, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(bare, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(bare, "UPDATE \"player\" SET \"coins\" = ?", -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot prepare the bare UPDATE");
        sqlite3_close(bare);
        return;
    }
    std::vector<double> setter, plain;
    setter.reserve(1 << 16);
    plain.reserve(1 << 16);
    long long coins = 0;
    auto timed = [](auto&& fn) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    };
    auto viaSetter = [] { core::addCoins(1); };
    auto viaBare = [&] {
        sqlite3_bind_int64(st, 1, ++coins);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("bare UPDATE failed");
        sqlite3_reset(st);
    };
    bool setterFirst = true;
    for (auto _ : state) {
        // Each goes first every other time: the write after the other
        // connection's write pays for reading the changed page again.
        double a = 0, b = 0;
        if (setterFirst) {
            a = timed(viaSetter);
            b = timed(viaBare);
        } else {
            b = timed(viaBare);
            a = timed(viaSetter);
        }
        setterFirst = !setterFirst;
        if (setter.size() < setter.capacity()) {
            setter.push_back(a);
            plain.push_back(b);
        }
    }
    double a = median(setter), b = median(plain);
    state.counters["setter_us"] = a;
    state.counters["bare_us"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    sqlite3_finalize(st);
    sqlite3_close(bare);
    core::closeDatabase();
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_AddCoinsWriteThrough)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetterAgainstBarePreparedUpdate)->Unit(benchmark::kMicrosecond);
