// The shape libraries of the tilt maze: for each shape name the fixtures of one
// body, as the shape editor exports them ({"data": {name: [fixture, ...]}}),
// read from the built-in tables "shows/w2_maze_physics.json" (the maze
// outlines) and "shows/item_physics.json" (the moving parts).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/physics.h"

namespace shows {

struct ShapeFixture {
    double density = 1, friction = 0.3, bounce = 0;
    bool isSensor = false;
    std::uint16_t categoryBits = 1, maskBits = 0xFFFF;
    std::vector<double> shape;  // x1, y1, x2, y2, ... round the object's centre
};

class ShapeLibrary {
public:
    std::map<std::string, std::vector<ShapeFixture>> data;
    // The fixtures of one body, in order (nothing for an unknown name).
    std::vector<platform::physics::Shape> get(const std::string& name) const;
};

// Every vertex coordinate multiplied by `scale`; nothing else changes.
ShapeLibrary parseShapeLibrary(const platform::Json& json, double scale = 1);

namespace w2_maze_physics {
ShapeLibrary physicsData(double scale = 1);
}
namespace item_physics {
ShapeLibrary physicsData(double scale = 1);
}

}  // namespace shows
