#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/display.h"
#include "platform/runtime.h"
#include "support/driver.h"

namespace {

namespace ph = platform::physics;
using ph::BodyType;
using ph::Shape;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::start();
        ph::setGravity(0, 10);
    }
    // A rectangle of w x h centred on (x, y).
    static platform::ObjectPtr box(double x, double y, double w, double h) {
        return platform::newRect(nullptr, x - w / 2, y - h / 2, w, h);
    }
    // A static floor whose top edge is at y 300.
    platform::ObjectPtr floorAt300() {
        auto f = box(240, 310, 480, 20);
        ph::addBody(f, BodyType::Static, {Shape::box().material(1, 0.3, 0)});
        return f;
    }
    testsupport::GameDriver driver;
};

TEST_F(PhysicsTest, ADynamicBodyFallsAtTheWorldScaleAndMovesItsObject) {
    auto o = box(100, 50, 20, 20);
    auto body = ph::addBody(o, BodyType::Dynamic, {Shape::box()});
    driver.step(30);
    // One second under 10 m/s² at 30 points to the metre: 300 pt/s, about 150 points down.
    EXPECT_NEAR(body->linearVelocity().y, 300, 1);
    EXPECT_NEAR(o->y, 50 + 150, 6);
    EXPECT_NEAR(o->x, 100, 1e-3);
    EXPECT_DOUBLE_EQ(body->position().y, o->y);
}

TEST_F(PhysicsTest, TypesVelocitiesAndTurnsUsePointsAndDegrees) {
    auto o = box(100, 100, 20, 20);
    auto body = ph::addBody(o, BodyType::Kinematic, {});
    body->setLinearVelocity(60, 0);
    body->setAngularVelocity(90);
    driver.step(30);
    EXPECT_NEAR(o->x, 160, 0.5) << "kinematic bodies ignore gravity";
    EXPECT_NEAR(o->y, 100, 0.01);
    EXPECT_NEAR(o->rotation, 90, 0.5);
    EXPECT_NEAR(body->angularVelocity(), 90, 0.01);

    body->setType(BodyType::Dynamic);
    EXPECT_EQ(body->type(), BodyType::Dynamic);
    driver.step(3);
    EXPECT_GT(o->y, 100) << "a dynamic body falls";

    body->setType(BodyType::Static);
    const double y = o->y;
    driver.step(3);
    EXPECT_DOUBLE_EQ(o->y, y);
}

TEST_F(PhysicsTest, ObjectsMovedByTheGameCarryTheirBodies) {
    floorAt300();
    // A static bar carried by a tween pushes nothing but stands where its object is.
    auto bar = box(100, 100, 60, 10);
    auto barBody = ph::addBody(bar, BodyType::Static, {});
    platform::TweenParams p;
    p.time = 500;
    p.x = 300;
    platform::transitionTo(bar, p);
    driver.step(15);
    EXPECT_NEAR(barBody->position().x, 300, 0.01);

    // A falling box dropped onto the carried bar lands on it.
    auto o = box(300, 40, 20, 20);
    ph::addBody(o, BodyType::Dynamic, {});
    driver.step(60);
    EXPECT_NEAR(o->y, 100 - 5 - 10, 1.5);
}

TEST_F(PhysicsTest, ShapesFiltersAndSensors) {
    floorAt300();
    // A circle, a convex polygon and a box come to rest on the floor; a shape
    // whose mask leaves out the floor's category falls through it; a sensor
    // reports the contact without stopping anything.
    auto ball = box(60, 200, 20, 20);
    ph::addBody(ball, BodyType::Dynamic, {Shape::circle(10)});
    auto tri = box(160, 200, 40, 40);
    ph::addBody(tri, BodyType::Dynamic, {Shape::polygon({{-20, 20}, {20, 20}, {0, -20}})});
    auto ghost = box(260, 200, 20, 20);
    Shape ghostShape = Shape::box();
    ghostShape.filter.categoryBits = 0x0002;
    ghostShape.filter.maskBits = 0x0002;
    ph::addBody(ghost, BodyType::Dynamic, {ghostShape});
    auto sensor = box(360, 200, 20, 20);
    ph::addBody(sensor, BodyType::Dynamic, {Shape::box().sensor()});
    int sensorContacts = 0;
    ph::bodyOf(sensor.get())->addCollisionListener([&](const ph::Contact& c) {
        if (c.phase == ph::ContactPhase::Began) ++sensorContacts;
    });
    driver.step(60);
    EXPECT_NEAR(ball->y, 290, 1.5);
    EXPECT_NEAR(tri->y, 280, 1.5);
    EXPECT_GT(ghost->y, 320);
    EXPECT_GT(sensor->y, 320);
    EXPECT_EQ(sensorContacts, 1);
}

TEST_F(PhysicsTest, ContactEventsNameBothBodiesAndBodiesMayGoMeanwhile) {
    auto floor = floorAt300();
    auto a = box(100, 250, 20, 20);
    auto d = box(300, 250, 20, 20);
    auto gone = box(400, 100, 20, 20);
    auto bodyA = ph::addBody(a, BodyType::Dynamic, {});
    ph::addBody(d, BodyType::Dynamic, {Shape::box().material(1, 0.3, 0)});
    ph::addBody(gone, BodyType::Dynamic, {});
    std::vector<std::pair<platform::ObjectPtr, platform::ObjectPtr>> world;
    ph::addCollisionListener([&](const ph::Contact& c) {
        if (c.phase == ph::ContactPhase::Began) world.emplace_back(c.self->object(), c.other->object());
    });
    std::vector<platform::ObjectPtr> seenByA;
    bodyA->addCollisionListener([&](const ph::Contact& c) {
        if (c.phase != ph::ContactPhase::Began) return;
        seenByA.push_back(c.other->object());
        // Removing a body from inside a contact listener is safe: the step is over.
        ph::removeBody(c.self);
    });
    // A body goes with its object.
    gone->removeSelf();
    driver.step(30);
    ASSERT_EQ(seenByA.size(), 1u);
    EXPECT_EQ(seenByA[0], floor);
    EXPECT_TRUE(bodyA->isRemoved());
    EXPECT_EQ(ph::bodyCount(), 2u) << "the floor and d are left";
    // The world hears of d's landing with both bodies named; A's contact never
    // reaches it, A being gone by then.
    ASSERT_EQ(world.size(), 1u);
    EXPECT_TRUE((world[0].first == d && world[0].second == floor) ||
                (world[0].first == floor && world[0].second == d));
    const double y = a->y;
    driver.step(5);
    EXPECT_DOUBLE_EQ(a->y, y) << "an object without its body stays where it is";
}

TEST_F(PhysicsTest, PivotJointsTurnByMotorAndWeldJointsHold) {
    ph::setGravity(0, 0);
    auto hub = box(240, 160, 10, 10);
    auto arm = box(240, 160, 100, 10);
    auto hubBody = ph::addBody(hub, BodyType::Static, {});
    auto armBody = ph::addBody(arm, BodyType::Dynamic, {});
    auto pivot = ph::newPivotJoint(hubBody, armBody, 240, 160);
    ASSERT_TRUE(pivot);
    pivot->setMotor(true, 90, 1e6);
    EXPECT_NEAR(pivot->motorSpeed(), 90, 1e-4);
    driver.step(30);
    EXPECT_NEAR(arm->rotation, 90, 3);
    EXPECT_NEAR(arm->x, 240, 0.5);

    auto a = box(100, 100, 20, 20);
    auto b = box(120, 100, 20, 20);
    auto bodyA = ph::addBody(a, BodyType::Dynamic, {});
    auto bodyB = ph::addBody(b, BodyType::Dynamic, {});
    ASSERT_TRUE(ph::newWeldJoint(bodyA, bodyB, 110, 100));
    // A push at A's centre moves the pair together.
    for (int i = 0; i < 10; ++i) {
        bodyA->applyForce(50, 0, a->x, a->y);
        driver.step();
    }
    EXPECT_GT(a->x, 100.5);
    EXPECT_NEAR(b->x - a->x, 20, 0.5);

    // Removing a body takes its joints with it.
    ph::removeBody(armBody);
    EXPECT_TRUE(pivot->isRemoved());
}

TEST_F(PhysicsTest, WorldSettingsStayUntilSetAgain) {
    ph::setGravity(0, 19.6);
    ph::setPositionIterations(16);
    EXPECT_DOUBLE_EQ(ph::gravity().y, static_cast<float>(19.6));
    EXPECT_EQ(ph::positionIterations(), 16);
    ph::reset();
    EXPECT_FALSE(ph::isStarted());
    ph::start();
    EXPECT_NEAR(ph::gravity().y, 9.8, 1e-5);
    EXPECT_EQ(ph::positionIterations(), 3);
}

}  // namespace
