#include "platform/physics.h"

#include <box2d/box2d.h>

#include <memory>

namespace platform::physics {

namespace {
std::unique_ptr<b2World> world;
}

void start() {
    if (!world) world = std::make_unique<b2World>(b2Vec2(0.0f, 9.8f));
}

bool isStarted() { return world != nullptr; }

void setGravity(double gx, double gy) {
    if (world) world->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

void reset() { world.reset(); }

}  // namespace platform::physics
