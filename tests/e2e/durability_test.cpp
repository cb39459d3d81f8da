// The real game on a built zoo killed outright at random moments: each time
// data.db is whole, the player and the zoo are there, and the game starts again.
//
// WILDNEST_KILL_RUNS sets how many kills (a few by default); WILDNEST_KILL_SEED
// repeats the moments of an earlier run (each run prints its seed).
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "game_process.h"

namespace {

using e2e::describe;

int envNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (end && *end == '\0' && n > 0 && n < 1000000) ? static_cast<int>(n) : fallback;
}

using DurabilityTest = e2e::SeededZooTest;

TEST_F(DurabilityTest, KilledAtRandomMomentsDataDbStaysWhole) {
    const int runs = envNumber("WILDNEST_KILL_RUNS", 8);
    const unsigned seed = static_cast<unsigned>(envNumber("WILDNEST_KILL_SEED", static_cast<int>(std::random_device{}() % 1000000 + 1)));
    std::printf("kill runs: %d, WILDNEST_KILL_SEED=%u\n", runs, seed);
    std::mt19937 rng(seed);
    // A headless run has started, loaded and built the zoo well inside this.
    std::uniform_int_distribution<int> momentMs(0, 600);

    for (int i = 0; i < runs; ++i) {
        const int ms = momentMs(rng);
        const std::string when = "kill " + std::to_string(i + 1) + " at " + std::to_string(ms) + " ms";
        {
            e2e::GameProcess game({"--headless", "--frames", "1000000", "--data-dir", docs});
            ASSERT_TRUE(game.started());
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            game.signal(SIGKILL);
            auto end = game.wait();
            EXPECT_TRUE(!end.exited && end.status == SIGKILL) << when << ": " << describe(end);
        }
        expectDataIntact(when);
        if (HasFailure()) return;
    }
    // The next start works and keeps the zoo.
    auto end = e2e::runFrames(docs, 60);
    EXPECT_TRUE(end.exited && end.status == 0) << describe(end);
    expectDataIntact("the start after the kills");
}

}  // namespace
