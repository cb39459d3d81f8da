/*
 * Turns successive finger positions into one combined move, scale and turn of an object. Each
 * update matches the touches by id with the stored set, derives centres, a mean ratio and a mean
 * angle change, applies them and stores the new set for the next call.
 */
#include "ui/pinchzoom.h"

#include <cmath>

namespace ui {

namespace {

constexpr double kDegreesPerRadian = 180.0 / M_PI;

// Divides by the number of points, so the map must not be empty; update makes sure of that first.
platform::Point centreOf(const std::map<int, platform::Point>& points) {
    platform::Point c;
    for (const auto& [id, p] : points) {
        c.x += p.x;
        c.y += p.y;
    }
    const double n = static_cast<double>(points.size());
    return {c.x / n, c.y / n};
}

// An angle change folded into (-180, 180], so that crossing the axis is a small turn.
double fold(double degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees <= -180) degrees += 360;
    return degrees;
}

}  // namespace

void PinchZoom::update(platform::DisplayObject& object, const std::vector<platform::TouchEvent>& touches) {
    std::map<int, platform::Point> now;
    for (const auto& t : touches) {
        platform::Point p{t.x, t.y};
        if (auto* parent = object.parent()) {
            if (auto local = parent->contentToLocal(t.x, t.y)) p = *local;
        }
        now[t.id] = p;
    }
    // Equal sizes plus each new id found in the old set mean the same fingers; one finger swapped
    // for another fails the id test.
    bool sameFingers = !now.empty() && now.size() == previous_.size();
    for (const auto& [id, p] : now) sameFingers = sameFingers && previous_.count(id) > 0;
    if (!sameFingers) {
        previous_ = std::move(now);
        return;
    }

    const platform::Point c0 = centreOf(previous_), c1 = centreOf(now);
    double ratio = 1, turn = 0;
    if (now.size() >= 2) {
        double ratios = 0, turns = 0;
        int counted = 0;
        for (const auto& [id, p] : now) {
            const platform::Point& q = previous_.at(id);
            const double d0 = std::hypot(q.x - c0.x, q.y - c0.y), d1 = std::hypot(p.x - c1.x, p.y - c1.y);
            if (d0 <= 0 || d1 <= 0) continue;  // a finger on the centre has no distance nor angle
            ratios += d1 / d0;
            // A finger going from 179 to -179 degrees gives a raw change of -358, which fold makes
            // 2.
            turns += fold((std::atan2(p.y - c1.y, p.x - c1.x) - std::atan2(q.y - c0.y, q.x - c0.x)) *
                          kDegreesPerRadian);
            ++counted;
        }
        if (counted > 0) {
            ratio = ratios / counted;
            turn = turns / counted;
        }
    }

    // The object's place relative to the centre moves, scales and turns with it.
    const double rad = turn / kDegreesPerRadian;
    // With the object 10 right of the old centre, ratio 2 and turn 90, dx is 20 and the object
    // lands 20 below the new centre.
    const double dx = (object.x - c0.x) * ratio, dy = (object.y - c0.y) * ratio;
    object.x = c1.x + dx * std::cos(rad) - dy * std::sin(rad);
    object.y = c1.y + dx * std::sin(rad) + dy * std::cos(rad);
    object.xScale *= ratio;
    object.yScale *= ratio;
    object.rotation += turn;
    previous_ = std::move(now);
}

}  // namespace ui
