/*
 * Turns exported shape tables into lists of fixture numbers, and those numbers into physics shapes
 * when a name is looked up. physicsData reads and parses its table anew at each call, so a caller
 * that wants it once keeps the library. The lookup builds new shapes each time, so changing a
 * returned shape leaves the library as it was. Fields missing from a fixture take defaults, and a
 * missing table gives an empty library.
 */
#include "shows/shapelibrary.h"

#include "shows/showlist.h"

namespace shows {

namespace {

// A missing or unparsable table becomes an empty object, which parseShapeLibrary takes as having
// no "data".
platform::Json readTable(const std::string& file) {
    auto json = readShowsTable(file);
    return json ? *json : platform::Json::object();
}

// Keeps the low 16 bits: a mask of -1 becomes 0xFFFF, and 65537 becomes 1.
std::uint16_t bits(const platform::Json& filter, const char* key, long long fallback) {
    return static_cast<std::uint16_t>(platform::jsonInt(platform::jsonGet(filter, key), fallback) & 0xFFFF);
}

}  // namespace

std::vector<platform::physics::Shape> ShapeLibrary::get(const std::string& name) const {
    std::vector<platform::physics::Shape> out;
    auto it = data.find(name);
    if (it == data.end()) return out;
    for (const ShapeFixture& f : it->second) {
        std::vector<platform::Point> corners;
        // Takes the numbers in pairs; an odd last one is dropped, so five numbers give two
        // corners.
        for (std::size_t i = 0; i + 1 < f.shape.size(); i += 2) corners.push_back({f.shape[i], f.shape[i + 1]});
        auto s = platform::physics::Shape::polygon(std::move(corners));
        s.material(f.density, f.friction, f.bounce).sensor(f.isSensor);
        s.filter.categoryBits = f.categoryBits;
        s.filter.maskBits = f.maskBits;
        out.push_back(std::move(s));
    }
    return out;
}

ShapeLibrary parseShapeLibrary(const platform::Json& json, double scale) {
    ShapeLibrary lib;
    const auto& data = platform::jsonGet(json, "data");
    if (!data.is_object()) return lib;
    for (const auto& [name, fixtures] : data.items()) {
        if (!fixtures.is_array()) continue;
        // The name gets its entry even if no fixture is usable; get then returns nothing, as for
        // an unknown name.
        auto& list = lib.data[name];
        for (const auto& f : fixtures) {
            if (!f.is_object()) continue;
            ShapeFixture fx;
            fx.density = platform::jsonNumber(platform::jsonGet(f, "density"), 1);
            fx.friction = platform::jsonNumber(platform::jsonGet(f, "friction"), 0.3);
            fx.bounce = platform::jsonNumber(platform::jsonGet(f, "bounce"), 0);
            fx.isSensor = platform::jsonBool(platform::jsonGet(f, "isSensor"));
            const auto& filter = platform::jsonGet(f, "filter");
            fx.categoryBits = bits(filter, "categoryBits", 1);
            fx.maskBits = bits(filter, "maskBits", 0xFFFF);
            const auto& shape = platform::jsonGet(f, "shape");
            if (shape.is_array())
                for (const auto& v : shape) fx.shape.push_back(platform::jsonNumber(v) * scale);
            list.push_back(std::move(fx));
        }
    }
    return lib;
}

namespace w2_maze_physics {
ShapeLibrary physicsData(double scale) { return parseShapeLibrary(readTable("w2_maze_physics.json"), scale); }
}  // namespace w2_maze_physics
namespace item_physics {
ShapeLibrary physicsData(double scale) { return parseShapeLibrary(readTable("item_physics.json"), scale); }
}  // namespace item_physics

}  // namespace shows
