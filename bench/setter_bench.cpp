// One write-through setter: addCoins changes the global and writes the player
// row of data.db (WAL, synchronous=NORMAL) with one statement.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "core/database.h"
#include "core/gamestate.h"
#include "platform/files.h"

namespace {

void BM_AddCoinsWriteThrough(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "wildnest-setter-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::files::setDocumentsDir(dir.string());
    core::resetGameState();
    if (!core::openDatabase()) {
        state.SkipWithError("cannot open data.db");
        return;
    }
    core::createTables();
    core::insertFirstPlayerRows();

    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        core::addCoins(1);
        auto t1 = std::chrono::steady_clock::now();
        if (samples.size() < samples.capacity()) samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    if (!samples.empty()) {
        auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
        std::nth_element(samples.begin(), mid, samples.end());
        state.counters["median_us"] = *mid;
    }
    core::closeDatabase();
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_AddCoinsWriteThrough)->Unit(benchmark::kMicrosecond);
