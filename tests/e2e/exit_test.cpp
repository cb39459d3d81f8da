// The real game on a built zoo ends cleanly however long it ran, and leaves
// data.db closed: no write-ahead log is left beside it.
#include <signal.h>

#include <chrono>
#include <thread>

#include "game_process.h"

namespace {

using e2e::describe;

class ExitTest : public e2e::SeededZooTest {
protected:
    void expectClosedAndIntact(const std::string& when) {
        EXPECT_FALSE(platform::files::exists(dbPath() + "-wal")) << when;
        expectDataIntact(when);
    }
};

TEST_F(ExitTest, EveryRunLengthExitsCleanly) {
    // Before the load, at it, while the zoo is built, while its animal walks, and later.
    for (long long frames : {1, 5, 10, 11, 12, 15, 17, 20, 25, 30, 35, 40, 46, 50, 60, 90, 150}) {
        auto end = e2e::runFrames(docs, frames);
        EXPECT_TRUE(end.exited && end.status == 0) << frames << " frames: " << describe(end);
        expectClosedAndIntact(std::to_string(frames) + " frames");
    }
}

TEST_F(ExitTest, AQuitEventEndsTheWindowedGameCleanly) {
    // A window on SDL's dummy video driver; a termination request arrives as the
    // same quit event as the window's close button.
    e2e::GameProcess game({"--data-dir", docs}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.started());
    // Wait until the game has opened data.db (its log appears) and built the zoo.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!platform::files::exists(dbPath() + "-wal") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(platform::files::exists(dbPath() + "-wal")) << "the game never opened data.db";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    game.signal(SIGTERM);
    auto end = game.wait(30000);
    EXPECT_TRUE(end.exited && end.status == 0) << describe(end);
    expectClosedAndIntact("after the quit event");
}

TEST_F(ExitTest, TerminationSignalsEndTheHeadlessGameAsTheWindowsCloseDoes) {
    for (int sig : {SIGTERM, SIGINT}) {
        const std::string when = sig == SIGTERM ? "SIGTERM" : "SIGINT";
        e2e::GameProcess game({"--headless", "--data-dir", docs});
        ASSERT_TRUE(game.started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!platform::files::exists(dbPath() + "-wal") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(platform::files::exists(dbPath() + "-wal")) << when << ": the game never opened data.db";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.signal(sig);
        auto end = game.wait(30000);
        EXPECT_TRUE(end.exited && end.status == 0) << when << ": " << describe(end);
        expectClosedAndIntact("after " + when);
    }
}

}  // namespace
