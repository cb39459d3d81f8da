// The real game binary as a child process, and the data.db it leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/db.h"
#include "platform/files.h"
#include "support/driver.h"
#include "support/zoo_seed.h"

extern char** environ;

namespace e2e {

// How a child ended: its exit status, or the signal that ended it.
struct Ending {
    bool exited = false;
    int status = -1;  // exit status, or the signal number when !exited
    bool timedOut = false;
};

class GameProcess {
public:
    // Starts the game with the arguments; `env` entries ("NAME=value") are added
    // to this process's environment. Its output goes to the files named, or nowhere.
    explicit GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                         const std::string& stdoutPath = "/dev/null", const std::string& stderrPath = "/dev/null") {
        std::vector<std::string> argStore = {WILDNEST_BINARY};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
        envStore.insert(envStore.end(), env.begin(), env.end());
        std::vector<char*> argv, envp;
        for (auto& a : argStore) argv.push_back(a.data());
        for (auto& e : envStore) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig) const {
        if (pid_ > 0 && !reaped_) kill(pid_, sig);
    }

    // Waits for the child to end; killed and reported as timed out past the limit.
    Ending wait(int timeoutMs = 60000) {
        Ending e;
        if (pid_ <= 0) return e;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        int ws = 0;
        for (;;) {
            pid_t r = waitpid(pid_, &ws, WNOHANG);
            if (r == pid_) break;
            if (r < 0) return e;
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &ws, 0);
                e.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        reaped_ = true;
        e.exited = WIFEXITED(ws);
        e.status = e.exited ? WEXITSTATUS(ws) : (WIFSIGNALED(ws) ? WTERMSIG(ws) : -1);
        return e;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

inline std::string describe(const Ending& e) {
    if (e.timedOut) return "timed out";
    return e.exited ? "exit " + std::to_string(e.status) : "signal " + std::to_string(e.status);
}

// What a finished run printed.
struct Output {
    Ending end;
    std::string out, err;
};

// Runs the game headless for that many frames on the documents folder, with
// the extra arguments and environment, and keeps what it printed.
inline Output runCapturing(const std::string& docs, long long frames, const std::vector<std::string>& extraArgs = {},
                           const std::vector<std::string>& env = {}) {
    const std::string base = testsupport::makeTempDir("wildnest-e2e-out");
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--data-dir", docs};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    Output o;
    {
        GameProcess game(args, env, base + "/stdout", base + "/stderr");
        o.end = game.wait();
    }
    o.out = platform::files::readFile(base + "/stdout").value_or("");
    o.err = platform::files::readFile(base + "/stderr").value_or("");
    testsupport::removeTree(base);
    return o;
}

// Runs the game headless for that many frames on the documents folder.
inline Ending runFrames(const std::string& docs, long long frames) {
    GameProcess game({"--headless", "--frames", std::to_string(frames), "--data-dir", docs});
    return game.wait();
}

// A documents folder whose player has a built zoo: a first run makes the
// player's rows, then the zoo's rows are added.
class SeededZooTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::makeTempDir("wildnest-e2e");
        docs = dir + "/docs";
        auto first = runFrames(docs, 30);
        ASSERT_TRUE(first.exited && first.status == 0) << describe(first);
        platform::db::Database db;
        ASSERT_TRUE(db.open(dbPath()));
        ASSERT_TRUE(testsupport::seedZooRows(db)) << db.lastError();
        auto players = db.query("SELECT deviceid FROM player");
        ASSERT_EQ(players.size(), 1u);
        playerID = platform::db::asText(players[0], "deviceid");
        ASSERT_FALSE(playerID.empty());
        db.close();
    }
    void TearDown() override { testsupport::removeTree(dir); }

    std::string dbPath() const { return docs + "/data.db"; }

    // data.db as a later start finds it: sound, the player and the zoo's rows there.
    void expectDataIntact(const std::string& when) {
        platform::db::Database db;
        ASSERT_TRUE(db.open(dbPath())) << when;
        auto check = db.query("PRAGMA integrity_check");
        ASSERT_EQ(check.size(), 1u) << when;
        EXPECT_EQ(platform::db::asText(check[0], "integrity_check"), "ok") << when;
        auto players = db.query("SELECT deviceid FROM player");
        ASSERT_EQ(players.size(), 1u) << when;
        EXPECT_EQ(platform::db::asText(players[0], "deviceid"), playerID) << when;
        auto items = db.query("SELECT zooname FROM zooitems ORDER BY id");
        std::vector<std::string> names;
        for (auto& r : items) names.push_back(platform::db::asText(r, "zooname"));
        EXPECT_EQ(names, (std::vector<std::string>{"desert", "zebra", "tree"})) << when;
    }

    std::string dir, docs, playerID;
};

}  // namespace e2e
