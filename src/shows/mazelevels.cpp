/*
 * Turns a JSON table of maze levels into typed records and keeps them in memory for later calls.
 * The first request for the list reads the table, parses it entry by entry and fills a cache
 * shared by the whole file; later requests get the same list until a reset empties it. Small
 * helpers supply defaults for absent values, so a sparse entry still gives a usable record.
 * Separately, a factory makes the standalone images for a few maze item types.
 */
#include "shows/mazelevels.h"

#include <algorithm>
#include <cmath>

#include "platform/random.h"
#include "shows/showlist.h"

namespace shows {

namespace {

// Unset means not read yet. An empty list counts as read, so a missing table is not tried again
// until a reset.
std::optional<std::vector<MazeLevel>> loaded;

double num(const platform::Json& v, const char* key, double fallback = 0) {
    return platform::jsonNumber(platform::jsonGet(v, key), fallback);
}
platform::Point point(const platform::Json& v) { return {num(v, "x"), num(v, "y")}; }
std::optional<double> optNum(const platform::Json& v, const char* key) {
    const auto& x = platform::jsonGet(v, key);
    if (!x.is_number()) return std::nullopt;
    return x.get<double>();
}

// A starting coordinate: a number, or "random" for a whole number between the ends.
double startCoordinate(const platform::Json& v, const char* key, double a, double b) {
    const auto& x = platform::jsonGet(v, key);
    if (x.is_string() && x.get<std::string>() == "random") {
        // Rounding inward keeps the draw between the ends, whichever is larger: 10.4 and 3.2 give
        // 4 to 10. If no whole number lies between them, as with 3.2 and 3.8, lo is 4 and hi 3,
        // and the max below makes the range just 4.
        const auto lo = static_cast<long long>(std::ceil(std::min(a, b)));
        const auto hi = static_cast<long long>(std::floor(std::max(a, b)));
        return static_cast<double>(platform::rnd::integer(lo, std::max(lo, hi)));
    }
    return platform::jsonNumber(x);
}

// Entries that are not objects are dropped, and a key that holds no array gives an empty list.
template <class T, class F>
std::vector<T> listOf(const platform::Json& v, const char* key, F parse) {
    std::vector<T> out;
    const auto& list = platform::jsonGet(v, key);
    if (list.is_array())
        for (const auto& e : list)
            if (e.is_object()) out.push_back(parse(e));
    return out;
}

std::vector<MazeLevel> readBuiltIn() {
    std::vector<MazeLevel> list;
    auto json = readShowsTable("maze_levels.json");
    if (!json || !json->is_array()) return list;
    // Rejected entries leave no gap, so a level's index can be lower than its place in the table.
    for (const auto& value : *json)
        if (auto level = parseMazeLevel(value)) list.push_back(std::move(*level));
    return list;
}

}  // namespace

std::optional<MazeLevel> parseMazeLevel(const platform::Json& v) {
    if (!v.is_object()) return std::nullopt;
    MazeLevel l;
    l.maze = platform::jsonString(platform::jsonGet(v, "maze"));
    l.mazePhysics = platform::jsonString(platform::jsonGet(v, "mazePhysics"));
    l.ball = point(platform::jsonGet(v, "ball"));
    l.hole = point(platform::jsonGet(v, "hole"));
    l.spring = listOf<MazeSpring>(v, "spring", [](const platform::Json& e) {
        return MazeSpring{num(e, "x"), num(e, "y"), num(e, "r"), num(e, "b", 1)};
    });
    l.wheel = listOf<MazeWheel>(v, "wheel", [](const platform::Json& e) {
        MazeWheel w;
        w.img = platform::jsonString(platform::jsonGet(e, "img"));
        w.imgPhysics = platform::jsonString(platform::jsonGet(e, "imgPhysics"));
        w.ax = num(e, "ax");
        w.ay = num(e, "ay");
        w.x = num(e, "x");
        w.y = num(e, "y");
        w.r = num(e, "r");
        w.ro = static_cast<int>(num(e, "ro", 1));
        w.fixed = platform::jsonBool(platform::jsonGet(e, "fixed"), true);
        return w;
    });
    l.platform = listOf<MazePlatform>(v, "platform", [](const platform::Json& e) {
        MazePlatform p;
        p.objname = platform::jsonString(platform::jsonGet(e, "objname"));
        p.img = platform::jsonString(platform::jsonGet(e, "img"));
        p.imgPhysics = platform::jsonString(platform::jsonGet(e, "imgPhysics"));
        p.sx = num(e, "sx");
        p.sy = num(e, "sy");
        p.ex = num(e, "ex");
        p.ey = num(e, "ey");
        // Needs sx to ey filled in first, as they bound a random start. The draw happens while
        // parsing, so a cached level keeps its start place.
        p.x = startCoordinate(e, "x", p.sx, p.ex);
        p.y = startCoordinate(e, "y", p.sy, p.ey);
        p.sdelay = num(e, "sdelay");
        p.edelay = num(e, "edelay");
        p.t = num(e, "t", 1000);
        p.r = num(e, "r");
        // Kept optional so that an absent angle stays distinct from 0.
        p.sr = optNum(e, "sr");
        p.er = optNum(e, "er");
        return p;
    });
    for (const auto& c : [&] {
             const auto& list = platform::jsonGet(v, "coins");
             return list.is_array() ? list : platform::Json::array();
         }())
        l.coins.push_back(point(c));
    // Leaves exactly three coins: one listed coin gains two at (-1000, -1000), while five are cut
    // to the first three.
    l.coins.resize(3, platform::Point{-1000, -1000});
    l.deadends = listOf<MazeDeadEnd>(v, "deadends", [](const platform::Json& e) {
        return MazeDeadEnd{num(e, "x"), num(e, "y"), num(e, "rectx"), num(e, "recty")};
    });
    const auto& gm = platform::jsonGet(v, "GoalMove");
    if (gm.is_object())
        l.GoalMove = MazeGoalMove{num(gm, "x"), num(gm, "y"), num(gm, "sx"), num(gm, "sy"),
                                  num(gm, "ex"), num(gm, "ey"), num(gm, "t", 1000)};
    const auto& catcher = platform::jsonGet(v, "Catcher11");
    if (catcher.is_object()) l.Catcher11 = point(catcher);
    return l;
}

// The reference points into the cache, so it must not be used after resetMazeLevels.
const std::vector<MazeLevel>& mazeLevels() {
    if (!loaded) loaded = readBuiltIn();
    return *loaded;
}

void resetMazeLevels() { loaded.reset(); }

namespace items {
// Gives null for an unknown type. The image is created without a parent group, so the caller has
// to place it in one.
platform::ObjectPtr create(const std::string& type) {
    const char* file = type == "ball" ? "baja.png" : type == "wheel" ? "wheel.png" : type == "spring" ? "spring.png" : nullptr;
    if (!file) return nullptr;
    std::shared_ptr<platform::Image> img;
    if (type == "ball") {
        img = platform::newImageRect(nullptr, file, 18, 18);
    } else {
        img = platform::newImage(nullptr, file);
    }
    // The top-left corner at (0, 0).
    img->x = img->w / 2;
    // For the 18 by 18 ball the centre lands on (9, 9).
    img->y = img->h / 2;
    img->name = type;
    return img;
}
}  // namespace items

}  // namespace shows
