// Every fling layout of the built-in show list is won by input alone: a drag
// on the animal through the engine's touch path, in the real physics, headless
// at the fixed frame step with the driver's fixed seed.
//
// A throw is three numbers: the aim (degrees, 0 to the right, 90 straight up),
// the strength (how far the finger drags the animal along the aim before it
// lets go, in points) and how many frames the player waits after the show is
// built (movers, garbage, balloons and spinners are then where they were when
// the throw was found). Each throw is played from a freshly built show.
//
// The throws found are kept in tests/shows/fling_solutions.json, keyed by a
// hash of the layout record: for each layout one throw that reaches the goal
// and up to three throws that between them collect all three stars (stars are
// kept over retries). The test replays them; a layout without kept throws (new
// or changed) fails with its number. Run the test with WILDNEST_SOLVE=1 to
// search those layouts (aim and strength on a grid, then refined around the
// nearest misses) and write what it finds into the table file:
//
//   WILDNEST_SOLVE=1 ./build/default/tests/test_shows --gtest_filter='FlingSolver*'
//
// WILDNEST_SOLVE=all searches every layout again; WILDNEST_SOLVE=measure prints,
// before the replay, how often the coarse grid's throws reach the goal and take
// each star.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "platform/json.h"
#include "platform/physics.h"
#include "shows_fixture.h"

namespace {

namespace ph = platform::physics;
using showstest::ShowsTest;

const std::string kTablePath = std::string(WILDNEST_SOURCE_DIR) + "/tests/shows/fling_solutions.json";
constexpr double kPi = 3.14159265358979323846;
// A throw is watched for at most ten seconds of play.
constexpr int kMaxFlightFrames = 300;

struct Throw {
    double aim = 45, strength = 30;
    int wait = 0;
};

struct Outcome {
    bool goal = false;
    std::set<int> stars;      // the stars (their order among the layout's stars) collected
    double nearest = 1e9;     // how close the animal's centre came to the goal
};

struct Solution {
    std::optional<Throw> goal;
    std::vector<Throw> stars;
    std::set<int> starsFound;  // what a search found, for its report
};

// FNV-1a over the record's values in a fixed text form.
std::string recordHash(const shows::ShowRecord& r) {
    std::ostringstream s;
    s << r.points << '|' << r.coins << '|' << r.screenswidth << '|' << r.screensheight;
    for (const auto& e : r.layout)
        s << '|' << platform::numberText(e.x) << ',' << platform::numberText(e.y) << ',' << e.name << ','
          << e.image << ',' << platform::numberText(e.rotation);
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s.str()) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

platform::Json throwJson(const Throw& t) { return platform::Json::array({t.aim, t.strength, t.wait}); }
std::optional<Throw> throwFrom(const platform::Json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    return Throw{platform::jsonNumber(j[0]), platform::jsonNumber(j[1]), static_cast<int>(platform::jsonInt(j[2]))};
}

std::map<std::string, Solution> readTable() {
    std::map<std::string, Solution> table;
    std::ifstream in(kTablePath);
    std::stringstream text;
    text << in.rdbuf();
    auto json = platform::parseJson(text.str());
    if (!json || !json->is_array()) return table;
    for (const auto& row : *json) {
        Solution s;
        s.goal = throwFrom(platform::jsonGet(row, "goal"));
        for (const auto& t : platform::jsonGet(row, "stars"))
            if (auto st = throwFrom(t)) s.stars.push_back(*st);
        table[platform::jsonString(platform::jsonGet(row, "hash"))] = s;
    }
    return table;
}

// One row a line, in show list order, so that a changed layout changes one line.
void writeTable(const std::vector<shows::ShowRecord>& list, const std::map<std::string, Solution>& table) {
    std::ofstream out(kTablePath);
    out << "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string hash = recordHash(list[i]);
        platform::Json row = {{"layout", i + 1}, {"hash", hash}};
        auto found = table.find(hash);
        if (found != table.end()) {
            if (found->second.goal) row["goal"] = throwJson(*found->second.goal);
            platform::Json stars = platform::Json::array();
            for (const auto& t : found->second.stars) stars.push_back(throwJson(t));
            row["stars"] = stars;
        }
        out << ' ' << row.dump() << (i + 1 < list.size() ? ",\n" : "\n");
    }
    out << "]\n";
}

bool hasMotion(const shows::ShowRecord& r) {
    static const std::set<std::string> moving = {"mshrub", "mvb", "mvb2", "mhb", "mhb2",
                                                 "spinner", "garbage", "balloon"};
    return std::any_of(r.layout.begin(), r.layout.end(), [](const auto& e) { return moving.count(e.name) > 0; });
}

class FlingSolver : public ShowsTest {
protected:
    // Builds the record's show afresh (in a new physics world, so that a throw
    // plays the same whatever ran before it), throws and watches the flight.
    Outcome play(const shows::ShowRecord& record, const Throw& t) {
        if (auto g = game()) g->close();
        driver.step();
        ph::reset();
        shows::setShowList({record});
        startPuzzle();
        auto g = game();
        Outcome out;
        if (!g || !g->animal()) return out;
        driver.step(t.wait);
        const double rad = t.aim * kPi / 180;
        const double dx = t.strength * std::cos(rad), dy = -t.strength * std::sin(rad);
        auto p = centreOf(g->animal());
        constexpr int kMoves = 4;
        driver.touch(platform::TouchPhase::Began, p.x, p.y);
        for (int i = 1; i <= kMoves; ++i)
            driver.touch(platform::TouchPhase::Moved, p.x + dx * i / kMoves, p.y + dy * i / kMoves);
        driver.touch(platform::TouchPhase::Ended, p.x + dx, p.y + dy);
        if (!g->inFlight()) return out;
        auto goal = driver.findByName("goal");
        for (int f = 0; f < kMaxFlightFrames && g->inFlight() && !g->flightOver() && !g->goalReached(); ++f) {
            driver.step();
            if (g->animal() && goal)
                out.nearest = std::min(out.nearest, std::hypot(g->animal()->x - goal->x, g->animal()->y - goal->y));
        }
        out.goal = g->goalReached();
        int n = 0;
        for (const auto& piece : g->pieces())
            if (piece.myName == "star") {
                if (piece.hit) out.stars.insert(n);
                ++n;
            }
        g->close();
        driver.step();
        return out;
    }

    // Aim and strength on a grid (and the waits when something moves), then
    // finer steps around the nearest misses of the goal and around throws that
    // took stars.
    Solution search(const shows::ShowRecord& record) {
        std::vector<int> waits = {0};
        if (hasMotion(record)) waits = {0, 12, 24, 36};
        struct Tried {
            Throw t;
            Outcome o;
        };
        std::vector<Tried> tried;
        Solution s;
        std::set<int> starsSoFar;
        auto consider = [&](const Throw& t) {
            Outcome o = play(record, t);
            tried.push_back({t, o});
            if (o.goal && !s.goal) s.goal = t;
            // A throw that adds a star no kept throw has (greedy cover).
            bool adds = false;
            for (int i : o.stars) adds |= !starsSoFar.count(i);
            if (adds && o.stars.size() == 3) {
                s.stars = {t};
                starsSoFar = o.stars;
            } else if (adds && starsSoFar.size() < 3) {
                s.stars.push_back(t);
                starsSoFar.insert(o.stars.begin(), o.stars.end());
            }
            return o;
        };
        auto done = [&] { return s.goal && starsSoFar.size() == 3 && s.stars.size() <= 3; };
        for (int wait : waits) {
            for (double strength : {20.0, 60.0, 110.0, 170.0}) {
                for (double aim = -30; aim < 210 && !done(); aim += 3) consider({aim, strength, wait});
                if (done()) break;
            }
            if (done()) break;
        }
        // A finer grid while something is missing.
        for (int wait : waits)
            for (double strength : {35.0, 85.0, 140.0, 200.0})
                for (double aim = -30; aim < 210 && !done(); aim += 1) consider({aim, strength, wait});
        // Refinement around the nearest misses.
        for (int round = 0; round < 2 && !s.goal; ++round) {
            std::vector<Tried> best = tried;
            std::sort(best.begin(), best.end(), [](const Tried& a, const Tried& b) { return a.o.nearest < b.o.nearest; });
            best.resize(std::min<std::size_t>(best.size(), 6));
            const double step = round == 0 ? 0.5 : 0.1;
            for (const Tried& b : best)
                for (double da = -6 * step; da <= 6 * step && !s.goal; da += step)
                    for (double ds : {-10.0, 0.0, 10.0, 25.0})
                        if (!s.goal && b.t.strength + ds >= 10) consider({b.t.aim + da, b.t.strength + ds, b.t.wait});
        }
        // Refinement around throws that took the most stars, while some are missing.
        if (starsSoFar.size() < 3) {
            std::vector<Tried> best = tried;
            std::stable_sort(best.begin(), best.end(),
                             [](const Tried& a, const Tried& b) { return a.o.stars.size() > b.o.stars.size(); });
            best.resize(std::min<std::size_t>(best.size(), 8));
            for (const Tried& b : best)
                for (double da = -2.5; da <= 2.5 && starsSoFar.size() < 3; da += 0.25)
                    for (double ds : {-10.0, 0.0, 15.0, 40.0})
                        if (starsSoFar.size() < 3 && b.t.strength + ds >= 10)
                            consider({b.t.aim + da, b.t.strength + ds, b.t.wait});
        }
        s.starsFound = starsSoFar;
        if (starsSoFar.size() < 3) s.stars.clear();
        return s;
    }

    // Replays a kept solution: the goal throw reaches the goal, the star throws
    // collect all three stars between them.
    void replay(const shows::ShowRecord& record, const Solution& s, std::size_t number) {
        ASSERT_TRUE(s.goal) << "layout " << number << ": no throw reaches the goal";
        EXPECT_TRUE(play(record, *s.goal).goal) << "layout " << number << ": the kept goal throw misses";
        std::set<int> stars;
        for (const Throw& t : s.stars) {
            auto o = play(record, t);
            stars.insert(o.stars.begin(), o.stars.end());
        }
        EXPECT_EQ(stars.size(), 3u) << "layout " << number << ": the kept star throws collect " << stars.size();
    }

    // The share of the coarse grid's throws (shows left still, strength 20 to
    // 170) that reach the goal, that take each star and that take all three; a
    // layout is meant to have one star that many throws take and none that
    // takes all three at once often.
    void measure(const std::vector<shows::ShowRecord>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            int throws = 0, goals = 0, all = 0;
            std::array<int, 3> stars{};
            for (double strength : {20.0, 60.0, 110.0, 170.0})
                for (double aim = -30; aim < 210; aim += 3) {
                    auto o = play(list[i], {aim, strength, 0});
                    ++throws;
                    goals += o.goal;
                    all += o.stars.size() == 3;
                    for (int k : o.stars) ++stars[static_cast<std::size_t>(k)];
                }
            auto pct = [&](int n) { return 100 * n / throws; };
            std::printf("layout %3zu  goal %3d%%  stars %3d%% %3d%% %3d%%  all three %3d%%\n", i + 1, pct(goals),
                        pct(stars[0]), pct(stars[1]), pct(stars[2]), pct(all));
        }
    }
};

TEST_F(FlingSolver, EveryLayoutIsWonByAKeptDrag) {
    shows::resetShowList();
    const std::vector<shows::ShowRecord> list = shows::showList();
    ASSERT_FALSE(list.empty());
    const char* solveEnv = std::getenv("WILDNEST_SOLVE");
    const std::string solve = solveEnv ? solveEnv : "";
    auto table = readTable();
    if (solve == "measure") measure(list);
    std::vector<std::size_t> missing;
    bool changed = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string hash = recordHash(list[i]);
        auto found = table.find(hash);
        const bool known = found != table.end() && found->second.goal && found->second.stars.size() >= 1;
        if ((solve == "1" || solve == "all") && (solve == "all" || !known)) {
            Solution s = search(list[i]);
            if (!s.goal || s.stars.empty())
                ADD_FAILURE() << "layout " << i + 1 << " (" << hash << "): the search found "
                              << (s.goal ? "no throws for all three stars" : "no throw that reaches the goal")
                              << " (stars taken:" << [&] {
                                     std::string t;
                                     for (int k : s.starsFound) t += " " + std::to_string(k + 1);
                                     return t;
                                 }() << ")";
            table[hash] = s;
            changed = true;
            found = table.find(hash);
        } else if (!known) {
            missing.push_back(i + 1);
            continue;
        }
        replay(list[i], found->second, i + 1);
    }
    if (changed) writeTable(list, table);
    if (!missing.empty()) {
        std::string numbers;
        for (auto n : missing) numbers += " " + std::to_string(n);
        ADD_FAILURE() << "layouts without kept throws (new or changed):" << numbers
                      << "; run with WILDNEST_SOLVE=1 to search them and keep what is found";
    }
    shows::setShowList({showstest::simpleRecord()});
}

// The built-in list's own form: the first five as listed (one screen, 10 points,
// 150 to 190 coins, one or two bars on the 60 x 40 grid, top row first), and in
// every record one animal on the first screen (where the player can press it),
// one goal and three stars; no two records alike; every kind in use and
// playfields of several screens among them.
TEST_F(FlingSolver, TheShowListHoldsPlayableRecordsOfEveryKind) {
    shows::resetShowList();
    const std::vector<shows::ShowRecord> list = shows::showList();
    ASSERT_GE(list.size(), 90u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const auto& r = list[i];
        EXPECT_EQ(r.points, 10);
        EXPECT_EQ(r.coins, 150 + 10 * static_cast<long long>(i));
        EXPECT_EQ(r.screenswidth, 1);
        EXPECT_EQ(r.screensheight, 1);
        EXPECT_TRUE(r.layout.size() == 6 || r.layout.size() == 7);
        int bars = 0;
        for (std::size_t k = 0; k < r.layout.size(); ++k) {
            const auto& e = r.layout[k];
            bars += e.name == "hb" || e.name == "vb";
            EXPECT_TRUE(std::fmod(e.x, 60) == 0 && e.x >= 60 && e.x <= 420) << e.x;
            EXPECT_TRUE(std::fmod(e.y, 40) == 0 && e.y >= 40 && e.y <= 280) << e.y;
            if (k > 0) {
                const auto& before = r.layout[k - 1];
                EXPECT_TRUE(before.y < e.y || (before.y == e.y && before.x < e.x)) << k;
            }
        }
        EXPECT_TRUE(bars == 1 || bars == 2);
    }
    std::set<std::string> kinds, hashes;
    int wide = 0, tall = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto& r = list[i];
        std::map<std::string, int> count;
        for (const auto& e : r.layout) {
            ++count[e.name];
            kinds.insert(e.name);
            EXPECT_TRUE(e.x >= 0 && e.x <= 480.0 * r.screenswidth && e.y >= 0 && e.y <= 320.0 * r.screensheight);
            if (e.name == "animal") {
                EXPECT_EQ(e.image, "currentZooName");
                EXPECT_LT(e.x, 480) << "on the first screen across";
                EXPECT_GE(e.y, 320.0 * (r.screensheight - 1)) << "on the lowest screen";
            }
        }
        EXPECT_EQ(count["animal"], 1);
        EXPECT_EQ(count["goal"], 1);
        EXPECT_EQ(count["star"], 3);
        EXPECT_TRUE(hashes.insert(recordHash(r)).second) << "the same as an earlier record";
        wide += r.screenswidth > 1;
        tall += r.screensheight > 1;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"goal", "block", "hb", "vb", "stone", "shrub", "mshrub", "mvb", "mvb2",
                                            "mhb", "mhb2", "ball", "item", "spinner", "spring", "garbage", "balloon",
                                            "star", "animal"}));
    EXPECT_GE(wide, 10);
    EXPECT_GE(tall, 10);
    shows::setShowList({showstest::simpleRecord()});
}

}  // namespace
