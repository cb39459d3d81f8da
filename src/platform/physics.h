// The one physics world, started once at start-up and shared by the mini-games.
//
// Bodies are tied to display objects: a body's origin is its object's reference
// point (x, y in the object's parent), its angle the object's rotation. Before
// each step an object moved by the game (a tween, a drag) carries its body
// along; after the step every moving body writes its place back into its
// object. A body goes with its object, and removals asked for while the world
// steps wait until the step is over. Lengths are in points (kPointsPerMetre to
// the metre), speeds in points per second, turns in degrees (per second);
// gravity is in metres per second squared.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display.h"

namespace platform::physics {

constexpr double kPointsPerMetre = 30.0;

// Creates the world (gravity straight down, 9.8 m/s²); a second call does nothing.
void start();
bool isStarted();
void setGravity(double gx, double gy);
Point gravity();
// Solver iterations per step (engine defaults: 8 velocity, 3 position).
void setVelocityIterations(int n);
void setPositionIterations(int n);
int velocityIterations();
int positionIterations();

enum class BodyType { Static, Kinematic, Dynamic };

// Which bodies collide: a shape collides with another when each one's category
// is in the other's mask.
struct Filter {
    std::uint16_t categoryBits = 0x0001;
    std::uint16_t maskBits = 0xFFFF;
    std::int16_t groupIndex = 0;
};

struct Shape {
    enum class Kind { Box, Circle, Polygon };
    Kind kind = Kind::Box;
    // Box: width and height (0: the object's scaled size), centred on (cx, cy).
    double width = 0, height = 0;
    // Circle: radius round (cx, cy).
    double radius = 0;
    double cx = 0, cy = 0;
    // Polygon: a convex outline of 3 to 8 corners.
    std::vector<Point> points;
    double density = 1.0, friction = 0.3, bounce = 0.2;
    bool isSensor = false;
    Filter filter;

    static Shape box(double w = 0, double h = 0);
    static Shape circle(double r);
    static Shape polygon(std::vector<Point> corners);
    Shape& material(double d, double f, double b) { density = d; friction = f; bounce = b; return *this; }
    Shape& sensor(bool on = true) { isSensor = on; return *this; }
};

enum class ContactPhase { Began, Ended };

class Body;
using BodyPtr = std::shared_ptr<Body>;

// A contact as listeners see it: `self` is the body whose listener is called
// (the first body for world listeners), `other` the second.
struct Contact {
    ContactPhase phase = ContactPhase::Began;
    BodyPtr self, other;
};
using ContactListener = std::function<void(const Contact&)>;

class Body : public std::enable_shared_from_this<Body> {
public:
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    ObjectPtr object() const { return object_.lock(); }
    bool isRemoved() const { return handle_ == nullptr; }

    BodyType type() const;
    void setType(BodyType t);
    void setLinearVelocity(double vx, double vy);  // points per second
    Point linearVelocity() const;
    void setAngularVelocity(double degPerSecond);
    double angularVelocity() const;
    // A force in newtons at a point of the object's parent (in points).
    void applyForce(double fx, double fy, double atX, double atY);
    void setLinearDamping(double d);
    void setAngularDamping(double d);
    void setAwake(bool awake);
    // How strongly gravity pulls this body (1 normally, 0 not at all).
    void setGravityScale(double scale);
    void setFixedRotation(bool fixed);
    void setSensor(bool on);
    // Moves the body (and its object) to a place and angle at once.
    void setTransform(double x, double y, double rotationDeg);
    Point position() const;  // points
    double rotation() const; // degrees

    // Called for the contacts of this body, phases began and ended.
    ListenerId addCollisionListener(ContactListener fn);
    void removeCollisionListener(ListenerId id);

private:
    friend struct World;
    friend void step();
    friend BodyPtr addBody(const ObjectPtr&, BodyType, const std::vector<Shape>&);
    Body() = default;
    void* handle_ = nullptr;  // the b2Body
    std::weak_ptr<DisplayObject> object_;
    double syncedX = 0, syncedY = 0, syncedRot = 0;
    struct Listener { ListenerId id; ContactListener fn; };
    std::vector<Listener> listeners_;
};

// Gives the object a body with these shapes (at least one; an empty list is a
// box of the object's size). Starts the world when it is not running yet.
BodyPtr addBody(const ObjectPtr& object, BodyType type, const std::vector<Shape>& shapes);
// Removes the body (after the step when the world is stepping); the object stays.
void removeBody(const BodyPtr& body);
// The body of an object, or nothing.
BodyPtr bodyOf(const DisplayObject* object);
std::size_t bodyCount();

class Joint;
using JointPtr = std::shared_ptr<Joint>;
class Joint {
public:
    ~Joint();
    bool isRemoved() const { return handle_ == nullptr; }
    // Pivot joints: the motor turns body b against body a.
    void setMotor(bool enabled, double speedDegPerSecond = 0, double maxTorque = 0);
    double motorSpeed() const;  // degrees per second
    double jointAngle() const;  // degrees
    void remove();

private:
    friend struct World;
    Joint() = default;
    void* handle_ = nullptr;
    bool pivot_ = false;
};
// Joins two bodies at an anchor point (in points): free to turn, or fixed.
JointPtr newPivotJoint(const BodyPtr& a, const BodyPtr& b, double anchorX, double anchorY);
JointPtr newWeldJoint(const BodyPtr& a, const BodyPtr& b, double anchorX, double anchorY);

// Contacts of every body (the first body as `self`).
ListenerId addCollisionListener(ContactListener fn);
void removeCollisionListener(ListenerId id);
std::size_t collisionListenerCount();

// One step of 1/30 s: objects moved by the game carry their bodies, the world
// steps, moving bodies move their objects, then the contacts of the step are
// reported and the removals asked for meanwhile are done. The frame loop calls
// it once per frame while the world is running.
void step();
bool isStepping();

void reset();

}  // namespace platform::physics
