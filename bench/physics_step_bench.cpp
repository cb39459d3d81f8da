// One physics step of 200 bodies through the engine layer (bodies tied to
// display objects: objects moved by the game carry their bodies, moving bodies
// move their objects, contacts are reported) against bare Box2D stepping the
// same scene in the same process and reading the places out.
//
// The scene: 200 dynamic boxes of 20 x 20 points dropped in a grid onto a
// static floor, each side rebuilt every 60 steps (outside the timing) so that
// the piles keep falling and colliding instead of going to sleep.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/physics.h"
#include "support/driver.h"
#include "timing.h"

namespace {

constexpr int kBodies = 200;
constexpr int kStepsPerScene = 60;
constexpr double kScale = platform::physics::kPointsPerMetre;

using benchtiming::Clock;
using benchtiming::median;
using benchtiming::ms;

platform::Point gridPlace(int i) { return {20.0 + 22.0 * (i % 20), 20.0 + 22.0 * (i / 20)}; }

// The engine side: display objects with bodies, and one world contact listener.
struct EngineScene {
    std::vector<platform::ObjectPtr> objects;
    long long contacts = 0;
    EngineScene() {
        namespace ph = platform::physics;
        ph::reset();
        ph::start();
        ph::setGravity(0, 19.6);
        auto floor = platform::newRect(nullptr, 0, 300, 480, 20);
        ph::addBody(floor, ph::BodyType::Static, {ph::Shape::box()});
        objects.push_back(floor);
        for (int i = 0; i < kBodies; ++i) {
            auto p = gridPlace(i);
            auto o = platform::newRect(nullptr, p.x - 10, p.y - 10, 20, 20);
            ph::addBody(o, ph::BodyType::Dynamic, {ph::Shape::box()});
            objects.push_back(o);
        }
        ph::addCollisionListener([this](const ph::Contact&) { ++contacts; });
    }
    ~EngineScene() {
        for (auto& o : objects) o->removeSelf();
        platform::physics::reset();
    }
};

// The bare side: the same bodies in a world of its own; each step reads every place out.
struct BareScene {
    b2World world{b2Vec2(0.0f, 19.6f)};
    std::vector<b2Body*> bodies;
    std::vector<b2Vec2> places;
    BareScene() {
        b2BodyDef fd;
        fd.position.Set(240.0f / kScale, 310.0f / kScale);
        b2Body* floor = world.CreateBody(&fd);
        b2PolygonShape fs;
        fs.SetAsBox(240.0f / kScale, 10.0f / kScale);
        floor->CreateFixture(&fs, 0.0f);
        for (int i = 0; i < kBodies; ++i) {
            auto p = gridPlace(i);
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position.Set(static_cast<float>(p.x / kScale), static_cast<float>(p.y / kScale));
            b2Body* b = world.CreateBody(&d);
            b2PolygonShape s;
            s.SetAsBox(10.0f / kScale, 10.0f / kScale);
            b2FixtureDef f;
            f.shape = &s;
            f.density = 1.0f;
            f.friction = 0.3f;
            f.restitution = 0.2f;
            b->CreateFixture(&f);
            bodies.push_back(b);
        }
        places.resize(bodies.size());
    }
    void step() {
        world.Step(1.0f / 30.0f, 8, 3);
        for (std::size_t i = 0; i < bodies.size(); ++i) places[i] = bodies[i]->GetPosition();
        benchmark::DoNotOptimize(places.data());
    }
};

void BM_PhysicsStepAgainstBareBox2D(benchmark::State& state) {
    testsupport::GameDriver driver;
    std::unique_ptr<EngineScene> engine;
    std::unique_ptr<BareScene> bare;
    std::vector<double> engineMs, bareMs;
    int n = 0;
    for (auto _ : state) {
        if (n++ % kStepsPerScene == 0) {
            state.PauseTiming();
            engine.reset();
            bare.reset();
            engine = std::make_unique<EngineScene>();
            bare = std::make_unique<BareScene>();
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        platform::physics::step();
        auto t1 = Clock::now();
        bare->step();
        auto t2 = Clock::now();
        engineMs.push_back(ms(t1 - t0));
        bareMs.push_back(ms(t2 - t1));
    }
    const double e = median(engineMs), b = median(bareMs);
    state.counters["engine_ms"] = e;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? e / b : 0;
    state.counters["bodies"] = kBodies;
    engine.reset();
}
BENCHMARK(BM_PhysicsStepAgainstBareBox2D)->Iterations(1800)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
