// Every played tilt maze won by input alone, through the desktop tilt feed.
//
// An input is a list of held arrows with their lengths in frames, from the
// moment the instructions' OK is tapped: "R12 N30 L5" holds the right arrow
// for 12 frames, nothing for 30, the left arrow for 5. For each level the table
// maze_solutions.txt (beside this file) keeps two inputs: "goal", which rolls
// the ball to a goal, and "coins", which takes all three coins on the way
// there. Each line carries a hash of its level's record and outline.
//
// A normal run only replays the table, a few seconds for all levels. A level
// whose hash no longer matches its line, or whose kept input no longer wins,
// fails with a note. To search anew (it may take minutes), run the binary
// itself, one process for all levels, with WILDNEST_SOLVE=1:
//   WILDNEST_SOLVE=1 build/default/tests/test_shows --gtest_filter='Mazes/MazeSolve*'
// Each run starts from a fresh engine clock, physics world and tilt feed, so a
// kept input wins the same way whatever ran before it in the process.
// It searches only the levels that need it (a fixed seed per level, so the
// search is repeatable), writes the found inputs into the table and passes;
// commit the table with the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "platform/json.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/tilt.h"
#include "shows/mazelevels.h"
#include "shows/world2.h"
#include "shows_fixture.h"

namespace {

namespace physics = platform::physics;
namespace tilt = platform::tilt;
namespace w2 = shows::world2;

struct Hold {
    int dir = 0;  // -1 left, 0 nothing, 1 right
    int frames = 0;
};
using Input = std::vector<Hold>;

std::string toText(const Input& held) {
    // Holds of the same arrow in a row read as one.
    Input in;
    for (const auto& h : held) {
        if (!in.empty() && in.back().dir == h.dir)
            in.back().frames += h.frames;
        else if (h.frames > 0)
            in.push_back(h);
    }
    std::string s;
    for (const auto& h : in) {
        if (!s.empty()) s += ' ';
        s += (h.dir < 0 ? 'L' : h.dir > 0 ? 'R' : 'N') + std::to_string(h.frames);
    }
    return s;
}

Input fromText(const std::string& text) {
    Input in;
    std::istringstream ss(text);
    std::string word;
    while (ss >> word) {
        if (word.size() < 2) continue;
        const int dir = word[0] == 'L' ? -1 : word[0] == 'R' ? 1 : 0;
        in.push_back({dir, std::atoi(word.c_str() + 1)});
    }
    return in;
}

int framesOf(const Input& in) {
    int n = 0;
    for (const auto& h : in) n += h.frames;
    return n;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

const std::string kTablePath = std::string(WILDNEST_SOURCE_DIR) + "/tests/shows/maze_solutions.txt";

// The level's record and outline and the moving parts' shapes, as the game reads them.
std::string levelHash(int level) {
    static const auto levels = platform::parseJson(readFile(std::string(WILDNEST_SOURCE_DIR) + "/data/shows/maze_levels.json"));
    static const auto outlines =
        platform::parseJson(readFile(std::string(WILDNEST_SOURCE_DIR) + "/data/shows/w2_maze_physics.json"));
    static const auto items = platform::parseJson(readFile(std::string(WILDNEST_SOURCE_DIR) + "/data/shows/item_physics.json"));
    if (!levels || !outlines || !items) return "";
    const auto& record = (*levels)[static_cast<std::size_t>(level - 1)];
    std::string text = record.dump();
    const std::string outline = platform::jsonString(platform::jsonGet(record, "mazePhysics"));
    text += platform::jsonGet(platform::jsonGet(*outlines, "data"), outline).dump();
    text += items->dump();
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

struct Entry {
    std::string hash;
    Input input;
};
// Keyed by "<level> <kind>".
std::map<std::pair<int, std::string>, Entry> readTable() {
    std::map<std::pair<int, std::string>, Entry> table;
    std::istringstream ss(readFile(kTablePath));
    std::string line;
    while (std::getline(ss, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        int level = 0;
        std::string hash, kind, rest;
        if (!(ls >> level >> hash >> kind)) continue;
        std::getline(ls, rest);
        table[{level, kind}] = Entry{hash, fromText(rest)};
    }
    return table;
}

void writeTable(const std::map<std::pair<int, std::string>, Entry>& table) {
    std::ofstream f(kTablePath);
    f << "# Inputs that win the tilt mazes (maze_solver_test.cpp): level, hash of the level, kind, held arrows.\n";
    for (const auto& [key, e] : table) f << key.first << ' ' << e.hash << ' ' << key.second << ' ' << toText(e.input) << '\n';
}

bool solving() {
    const char* v = std::getenv("WILDNEST_SOLVE");
    return v && std::string(v) == "1";
}

class MazeSolve : public showstest::ShowsTest, public ::testing::WithParamInterface<int> {
protected:
    struct Outcome {
        bool won = false;
        long long value = -1;
        int frames = 0;  // frames played until the win, or all of them
    };
    // Where the ball was at each frame of a run, with the coins it had.
    struct Sample {
        int coins;
        double x, y;
        double moverX = 0, moverY = 0;  // the first mover's carried body
    };

    // Plays `in` on `level` from a fresh world and tilt feed, so that a run
    // does not depend on anything that ran before it; then `tail` frames with
    // nothing held.
    Outcome play(int level, const Input& in, int tail = 0, std::vector<Sample>* trace = nullptr) {
        // The engine's clock from 0 too: the moving parts' places are worked out
        // from it, and their last bits must not depend on when the run began.
        platform::resetRuntime();
        physics::reset();
        physics::start();
        physics::setGravity(0, w2::kGravity);
        physics::setPositionIterations(w2::kPositionIterations);
        physics::setVelocityIterations(8);
        tilt::reset();
        tilt::setEventRate(w2::kTiltRate);
        std::vector<long long> values;
        auto game = w2::Maze::start(level, [&values](const std::string&, long long v) { values.push_back(v); });
        platform::stage().insert(game->group());
        driver.step();
        EXPECT_TRUE(driver.tapText(showstest::tr("ok")));
        Outcome out;
        auto frame = [&](int dir) {
            tilt::setArrowHeld(tilt::Arrow::Left, dir < 0);
            tilt::setArrowHeld(tilt::Arrow::Right, dir > 0);
            driver.step();
            ++out.frames;
            if (trace && game->ball()) {
                Sample s{game->coinCount(), game->ball()->x, game->ball()->y};
                if (!game->movers().empty()) {
                    s.moverX = game->movers()[0].body->x;
                    s.moverY = game->movers()[0].body->y;
                }
                trace->push_back(s);
            }
            return !values.empty();
        };
        bool done = false;
        for (const auto& h : in)
            for (int i = 0; i < h.frames && !done; ++i) done = frame(h.dir);
        for (int i = 0; i < tail && !done; ++i) done = frame(0);
        tilt::setArrowHeld(tilt::Arrow::Left, false);
        tilt::setArrowHeld(tilt::Arrow::Right, false);
        if (!values.empty()) {
            out.won = true;
            out.value = values.front();
        }
        game->cleanup();
        game->group()->removeSelf();
        return out;
    }

    // A search over inputs from the cells of the screen reached so far (with
    // the coins held there): pick a reached cell, replay the input that first
    // reached it, add a few random holds, keep every cell newly reached. The
    // first win gives "goal", the first win with three coins "coins".
    std::map<std::string, Input> search(int level) {
        std::mt19937 rng(static_cast<unsigned>(1000 + level));
        struct Cell {
            Input input;
            int chosen = 0;
            int coins = 0;
        };
        std::map<long, Cell> cells;
        std::map<std::string, Input> found;
        auto keyOf = [](const Sample& s) {
            return static_cast<long>(s.coins) * 100000 + static_cast<long>(std::floor(s.x / 16)) * 100 +
                   static_cast<long>(std::floor(s.y / 16) + 10);
        };
        auto prefix = [](const Input& in, int frames) {
            Input out;
            for (const auto& h : in) {
                if (frames <= 0) break;
                out.push_back({h.dir, std::min(h.frames, frames)});
                frames -= h.frames;
            }
            return out;
        };
        auto record = [&](const Input& in, const std::vector<Sample>& trace) {
            for (std::size_t i = 0; i < trace.size(); ++i) {
                const long k = keyOf(trace[i]);
                if (!cells.count(k)) cells[k] = Cell{prefix(in, static_cast<int>(i) + 1), 0, trace[i].coins};
            }
        };
        std::vector<Sample> trace;
        record({}, trace);
        cells[-1] = Cell{};
        for (int attempt = 0; attempt < 6000 && found.size() < 2; ++attempt) {
            // Prefer cells chosen rarely, and those holding the most coins.
            int best = 0;
            for (const auto& [k, c] : cells) best = std::max(best, c.coins);
            std::vector<double> weights;
            std::vector<long> keys;
            for (const auto& [k, c] : cells) {
                keys.push_back(k);
                weights.push_back((c.coins == best ? 3.0 : 1.0) / std::sqrt(1.0 + c.chosen));
            }
            std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
            Cell& from = cells[keys[pick(rng)]];
            ++from.chosen;
            Input in = from.input;
            const int holds = std::uniform_int_distribution<int>(1, 3)(rng);
            for (int i = 0; i < holds; ++i)
                in.push_back({std::uniform_int_distribution<int>(-1, 1)(rng), std::uniform_int_distribution<int>(3, 40)(rng)});
            if (framesOf(in) > 2400) continue;
            trace.clear();
            const Outcome out = play(level, in, 0, &trace);
            if (out.won) {
                // Kept only when the last coin came some frames before the goal (no two
                // contacts of one step to tell apart) and a second run wins the same way.
                int third = out.frames;
                for (std::size_t i = 0; i < trace.size(); ++i)
                    if (trace[i].coins == 3) {
                        third = static_cast<int>(i) + 1;
                        break;
                    }
                Input won = prefix(in, out.frames);
                const Outcome again = play(level, won);
                if (!again.won || again.value != out.value) continue;
                if (!found.count("goal")) found["goal"] = won;
                if (out.value == 30 && third + 5 < out.frames && !found.count("coins")) found["coins"] = won;
                continue;
            }
            record(in, trace);
        }
        return found;
    }
};

TEST_P(MazeSolve, KeptInputsWinTheLevel) {
    const int level = GetParam();
    // The level list's random starting points are drawn from a fixed seed, whatever ran before.
    platform::rnd::seed(20260101);
    shows::resetMazeLevels();
    shows::mazeLevels();
    auto table = readTable();
    const std::string hash = levelHash(level);
    ASSERT_FALSE(hash.empty());
    std::vector<std::string> stale;
    for (const std::string kind : {"goal", "coins"}) {
        auto it = table.find({level, kind});
        if (it == table.end() || it->second.hash != hash) {
            stale.push_back(kind);
            continue;
        }
        const Outcome out = play(level, it->second.input);
        if (!out.won || (kind == "coins" && out.value != 30)) stale.push_back(kind);
    }
    if (stale.empty()) return;
    if (!solving()) {
        FAIL() << "level " << level << ": the kept " << stale.front()
               << " input does not win it (changed level, or changed physics); run with WILDNEST_SOLVE=1 to search anew";
        return;
    }
    const auto found = search(level);
    for (const auto& kind : stale) {
        auto it = found.find(kind);
        ASSERT_NE(it, found.end()) << "level " << level << ": no input found for " << kind;
        table = readTable();
        table[{level, kind}] = Entry{hash, it->second};
        writeTable(table);
        std::printf("level %d %s %s %s\n", level, hash.c_str(), kind.c_str(), toText(it->second).c_str());
    }
}

// Level 15's goal lies past a drop that only its carrier crosses: the kept
// input wins it with the ball carried in the bowl over a good part of the leg.
TEST_F(MazeSolve, TheCarrierLevelIsWonByARide) {
    constexpr int kLevel = 15;
    platform::rnd::seed(20260101);
    shows::resetMazeLevels();
    const auto& level = shows::mazeLevels()[kLevel - 1];
    ASSERT_EQ(level.platform.size(), 1u);
    ASSERT_EQ(level.platform[0].objname, "carrier");
    const auto table = readTable();
    auto it = table.find({kLevel, "goal"});
    ASSERT_NE(it, table.end());
    std::vector<Sample> trace;
    ASSERT_TRUE(play(kLevel, it->second.input, 0, &trace).won);
    // The longest run of frames with the ball by the moving bowl, and how far the bowl went meanwhile.
    double best = 0, from = 0;
    bool riding = false;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const auto& t = trace[i];
        const bool by = std::abs(t.x - t.moverX) < 40 && std::abs(t.y - t.moverY) < 30;
        if (by && !riding) from = t.moverX;
        riding = by;
        if (by) best = std::max(best, t.moverX - from);
    }
    EXPECT_GT(best, 100);
}

INSTANTIATE_TEST_SUITE_P(Mazes, MazeSolve, ::testing::Range(1, shows::kPlayedMazeLevels + 1));

}  // namespace
