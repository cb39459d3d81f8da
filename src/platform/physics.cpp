/*
 * Ties display objects to Box2D bodies and steps the simulation at a fixed rate. A single World,
 * created on demand and dropped by reset(), owns the Box2D world and the maps from engine pointers
 * to the Body and Joint handles the game holds. step() first carries objects moved by the game
 * into the engine, then advances it, copies the results back to the objects, and last reports
 * contacts to listeners. Box2D's callbacks just record what happened, so game code runs when the
 * engine is unlocked. Handles whose engine object is gone have a null handle_, and their methods
 * then do nothing or return defaults.
 */
#include "platform/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace platform::physics {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Each step() advances the simulation by this much, whatever time really passed: a body at 3 m/s
// moves 0.1 m per call.
constexpr float kStepSeconds = 1.0f / 30.0f;

// Narrows to float. step() relies on the same input giving the same float to tell whether a body
// has moved.
float toMetres(double points) { return static_cast<float>(points / kPointsPerMetre); }
double toPoints(float metres) { return static_cast<double>(metres) * kPointsPerMetre; }
float toRadians(double deg) { return static_cast<float>(deg * kPi / 180.0); }
double toDegrees(float rad) { return static_cast<double>(rad) * 180.0 / kPi; }

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_staticBody;
}

// The reference point of an object in its own (unscaled) coordinates, centre at 0.
Point anchorOf(const DisplayObject& o) {
    // y grows downwards, so the top edge is yMin. For bounds of -20 to 20 by -10 to 10, TopLeft
    // gives (-20, -10) and BottomCenter gives (0, 10).
    Bounds b = o.localBounds();
    double ax = (b.xMin + b.xMax) / 2, ay = (b.yMin + b.yMax) / 2;
    switch (o.refPoint()) {
        case RefPoint::TopLeft: return {b.xMin, b.yMin};
        case RefPoint::TopCenter: return {ax, b.yMin};
        case RefPoint::TopRight: return {b.xMax, b.yMin};
        case RefPoint::CenterLeft: return {b.xMin, ay};
        case RefPoint::Center: return {ax, ay};
        case RefPoint::CenterRight: return {b.xMax, ay};
        case RefPoint::BottomLeft: return {b.xMin, b.yMax};
        case RefPoint::BottomCenter: return {ax, b.yMax};
        case RefPoint::BottomRight: return {b.xMax, b.yMax};
        case RefPoint::Origin: return {0, 0};
    }
    return {ax, ay};
}

// The pointers serve as keys to look up in World::bodies and are not followed, since a body may be
// destroyed before its contact is reported.
struct PendingContact {
    ContactPhase phase;
    b2Body* a;
    b2Body* b;
};

}  // namespace

struct World : b2ContactListener, b2DestructionListener {
    b2World world{b2Vec2(0.0f, 9.8f)};
    int velocityIterations = 8;
    int positionIterations = 3;
    // True just while Box2D's Step runs. The engine is locked then, so removeBody() defers its
    // work and joinAt() refuses.
    bool stepping = false;
    // Owns the bodies: a Body stays alive here even if the game drops its pointer, until destroy()
    // takes it out.
    std::map<b2Body*, BodyPtr> bodies;
    // An entry can outlast its body, because destroy() cannot find the key once the object has
    // expired. bodyOf() filters such entries out.
    std::map<const DisplayObject*, std::weak_ptr<Body>> byObject;
    // Weak, so dropping a JointPtr frees the handle but leaves the joint working in the engine.
    std::map<b2Joint*, std::weak_ptr<Joint>> joints;
    std::vector<PendingContact> contacts;
    std::vector<BodyPtr> removals;
    struct Listener { ListenerId id; ContactListener fn; };
    std::vector<Listener> listeners;
    ListenerId nextId = 1;

    World() {
        world.SetContactListener(this);
        world.SetDestructionListener(this);
    }
    // The game may still hold bodies and joints. Clearing their handles keeps them from pointing
    // into the engine world that is about to be freed.
    ~World() override {
        for (auto& [b, body] : bodies) body->handle_ = nullptr;
        for (auto& [j, joint] : joints)
            if (auto p = joint.lock()) p->handle_ = nullptr;
    }

    void BeginContact(b2Contact* c) override {
        // Called in the middle of Step, when bodies may not be created or destroyed, so the
        // contact is noted and step() reports it later.
        contacts.push_back({ContactPhase::Began, c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()});
    }
    void EndContact(b2Contact* c) override {
        // Box2D also calls this outside a step, when it destroys a body that was touching another.
        // The entry then waits for the next step(), which skips it if either body is not in the
        // map.
        contacts.push_back({ContactPhase::Ended, c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()});
    }
    // Box2D calls this for joints that die along with one of their bodies, but not for an explicit
    // DestroyJoint; Joint::remove() does the same tidying itself.
    void SayGoodbye(b2Joint* j) override {
        auto it = joints.find(j);
        if (it == joints.end()) return;
        if (auto p = it->second.lock()) p->handle_ = nullptr;
        joints.erase(it);
    }
    void SayGoodbye(b2Fixture*) override {}

    static b2Body* raw(const BodyPtr& body) { return static_cast<b2Body*>(body->handle_); }
    template <class Def>
    static JointPtr makeJoint(Def& def, bool pivot);

    // Calls a body's contact listeners (the ones it had when the call began, while they stay).
    void notify(const BodyPtr& self, const BodyPtr& other, ContactPhase phase) {
        // Works from a copy of the ids, because a listener may add or remove listeners and so
        // invalidate iterators. Ones added during the call are not run this time.
        std::vector<ListenerId> ids;
        for (auto& l : self->listeners_) ids.push_back(l.id);
        for (ListenerId id : ids) {
            if (self->isRemoved() || other->isRemoved()) return;
            auto it = std::find_if(self->listeners_.begin(), self->listeners_.end(),
                                   [id](const Body::Listener& l) { return l.id == id; });
            if (it == self->listeners_.end()) continue;
            // Copied so that a listener that removes itself does not destroy the function it is
            // running in.
            auto fn = it->fn;
            fn(Contact{phase, self, other});
        }
    }

    // The caller must pass a pointer of its own, not a reference into bodies, since the last line
    // erases that entry. A body without a handle is ignored, so queuing one twice does no harm.
    void destroy(const BodyPtr& body) {
        auto* b = static_cast<b2Body*>(body->handle_);
        if (!b) return;
        body->handle_ = nullptr;
        if (auto o = body->object_.lock()) {
            auto it = byObject.find(o.get());
            // The object may already have a newer body; its entry must stay.
            if (it != byObject.end() && it->second.lock() == body) byObject.erase(it);
        }
        // Contacts of a body that is gone are not reported any more.
        std::erase_if(contacts, [b](const PendingContact& c) { return c.a == b || c.b == b; });
        // Joints attached to the body go too, and SayGoodbye clears their handles during this
        // call.
        world.DestroyBody(b);
        bodies.erase(b);
    }
};

namespace {
std::unique_ptr<World> w;
}  // namespace

// The caller must make sure that the world exists and is not stepping: CreateJoint returns null in
// a locked world.
template <class Def>
JointPtr World::makeJoint(Def& def, bool pivot) {
    auto joint = JointPtr(new Joint());
    b2Joint* j = w->world.CreateJoint(&def);
    joint->handle_ = j;
    joint->pivot_ = pivot;
    w->joints[j] = joint;
    return joint;
}

namespace {

World& ensure() {
    if (!w) w = std::make_unique<World>();
    return *w;
}
}  // namespace

void start() { ensure(); }
bool isStarted() { return w != nullptr; }

// Gravity is in metres per second squared and, unlike velocities, is not converted from points.
void setGravity(double gx, double gy) {
    ensure().world.SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}
Point gravity() {
    // Repeats the World's default so that asking does not create a world. The iteration getters
    // below do likewise, so these defaults must be changed together.
    if (!w) return {0, 9.8};
    b2Vec2 g = w->world.GetGravity();
    return {g.x, g.y};
}
// At least one iteration; zero or a negative count becomes 1.
void setVelocityIterations(int n) { ensure().velocityIterations = std::max(1, n); }
void setPositionIterations(int n) { ensure().positionIterations = std::max(1, n); }
int velocityIterations() { return w ? w->velocityIterations : 8; }
int positionIterations() { return w ? w->positionIterations : 3; }

// ---- shapes ----

Shape Shape::box(double wd, double ht) {
    Shape s;
    s.kind = Kind::Box;
    // A width or height of 0 or less makes addBody() take that side from the object's scaled
    // bounds.
    s.width = wd;
    s.height = ht;
    return s;
}
Shape Shape::circle(double r) {
    Shape s;
    s.kind = Kind::Circle;
    s.radius = r;
    return s;
}
Shape Shape::polygon(std::vector<Point> corners) {
    Shape s;
    s.kind = Kind::Polygon;
    // Not checked here. addBody() builds a box instead when there are fewer than 3 corners or more
    // than Box2D allows.
    s.points = std::move(corners);
    return s;
}

// ---- bodies ----

#define B2BODY static_cast<b2Body*>(handle_)

Body::~Body() = default;

BodyType Body::type() const {
    if (!handle_) return BodyType::Static;
    switch (B2BODY->GetType()) {
        case b2_kinematicBody: return BodyType::Kinematic;
        case b2_dynamicBody: return BodyType::Dynamic;
        default: return BodyType::Static;
    }
}
void Body::setType(BodyType t) {
    if (handle_) B2BODY->SetType(toB2(t));
}
// Takes points per second; the engine works in metres.
void Body::setLinearVelocity(double vx, double vy) {
    if (handle_) B2BODY->SetLinearVelocity(b2Vec2(toMetres(vx), toMetres(vy)));
}
Point Body::linearVelocity() const {
    if (!handle_) return {};
    b2Vec2 v = B2BODY->GetLinearVelocity();
    return {toPoints(v.x), toPoints(v.y)};
}
void Body::setAngularVelocity(double degPerSecond) {
    if (handle_) B2BODY->SetAngularVelocity(toRadians(degPerSecond));
}
double Body::angularVelocity() const { return handle_ ? toDegrees(B2BODY->GetAngularVelocity()) : 0; }
// The force goes to the engine unconverted, while the place it acts on is a world position in
// points. The last argument wakes a sleeping body, which would otherwise ignore the force.
void Body::applyForce(double fx, double fy, double atX, double atY) {
    if (handle_)
        B2BODY->ApplyForce(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), b2Vec2(toMetres(atX), toMetres(atY)),
                           true);
}
void Body::setLinearDamping(double d) {
    if (handle_) B2BODY->SetLinearDamping(static_cast<float>(d));
}
void Body::setAngularDamping(double d) {
    if (handle_) B2BODY->SetAngularDamping(static_cast<float>(d));
}
void Body::setAwake(bool awake) {
    if (handle_) B2BODY->SetAwake(awake);
}
void Body::setGravityScale(double scale) {
    if (handle_) B2BODY->SetGravityScale(static_cast<float>(scale));
}
void Body::setFixedRotation(bool fixed) {
    if (handle_) B2BODY->SetFixedRotation(fixed);
}
void Body::setSensor(bool on) {
    if (!handle_) return;
    // Changes the shapes the body has now, overriding the isSensor each was created with.
    for (b2Fixture* f = B2BODY->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(on);
}
void Body::setTransform(double x, double y, double rotationDeg) {
    if (!handle_) return;
    B2BODY->SetTransform(b2Vec2(toMetres(x), toMetres(y)), toRadians(rotationDeg));
    B2BODY->SetAwake(true);
    // Body, object and synced values are set together. If they differed, the next step() would
    // take it for a move by the game and place the body again.
    syncedX = x;
    syncedY = y;
    syncedRot = rotationDeg;
    if (auto o = object_.lock()) {
        o->x = x;
        o->y = y;
        o->rotation = rotationDeg;
    }
}
Point Body::position() const {
    if (!handle_) return {};
    b2Vec2 p = B2BODY->GetPosition();
    return {toPoints(p.x), toPoints(p.y)};
}
double Body::rotation() const { return handle_ ? toDegrees(B2BODY->GetAngle()) : 0; }

ListenerId Body::addCollisionListener(ContactListener fn) {
    // Ids come from the one counter in World that world listeners also use, so the two kinds do
    // not share an id. Adding a listener creates the world if needed.
    ListenerId id = ensure().nextId++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}
void Body::removeCollisionListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

#undef B2BODY

// Gives the object a body at its present place, replacing the one it had. Returns null for a null
// object.
BodyPtr addBody(const ObjectPtr& object, BodyType type, const std::vector<Shape>& shapes) {
    if (!object) return nullptr;
    World& world = ensure();
    if (auto old = bodyOf(object.get())) removeBody(old);

    b2BodyDef def;
    def.type = toB2(type);
    def.position.Set(toMetres(object->x), toMetres(object->y));
    def.angle = toRadians(object->rotation);
    b2Body* b = world.world.CreateBody(&def);

    // Shapes are placed round the object's centre; the body's origin is its reference point.
    const Point anchor = anchorOf(*object);
    const double sx = object->xScale, sy = object->yScale;
    // Turns a point measured from the object's centre into metres from its reference point. For a
    // 100 by 60 object with TopLeft the anchor is (-50, -30), so the centre (0, 0) lands at (50,
    // 30) points, or at (100, 60) when scaled by 2. The shape's own coordinates are not scaled.
    auto local = [&](double px, double py) { return b2Vec2(toMetres(px - anchor.x * sx), toMetres(py - anchor.y * sy)); };
    std::vector<Shape> list = shapes.empty() ? std::vector<Shape>{Shape::box()} : shapes;
    for (const Shape& s : list) {
        b2FixtureDef fd;
        fd.density = static_cast<float>(s.density);
        fd.friction = static_cast<float>(s.friction);
        fd.restitution = static_cast<float>(s.bounce);
        fd.isSensor = s.isSensor;
        fd.filter.categoryBits = s.filter.categoryBits;
        fd.filter.maskBits = s.filter.maskBits;
        fd.filter.groupIndex = s.filter.groupIndex;
        // Declared outside the branches because fd.shape points at one of them until CreateFixture
        // copies it.
        b2PolygonShape poly;
        b2CircleShape circle;
        if (s.kind == Shape::Kind::Circle) {
            circle.m_radius = std::max(toMetres(s.radius), 0.001f);
            circle.m_p = local(s.cx, s.cy);
            fd.shape = &circle;
        } else if (s.kind == Shape::Kind::Polygon && s.points.size() >= 3 && s.points.size() <= b2_maxPolygonVertices) {
            std::vector<b2Vec2> v;
            for (const Point& p : s.points) v.push_back(local(p.x, p.y));
            // A degenerate outline (no area) would upset the engine: it becomes a tiny box.
            double area = 0;
            // Sums the cross products of neighbouring corners, which gives twice the signed area;
            // the sign depends on the winding, hence the abs below. A 1 m square from (0,0)
            // through (1,0) and (1,1) to (0,1) adds 0, 1, 1 and 0, making 2.
            for (std::size_t i = 0; i < v.size(); ++i) {
                const b2Vec2& p = v[i];
                const b2Vec2& q = v[(i + 1) % v.size()];
                area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
            }
            if (std::abs(area) > 1e-6)
                poly.Set(v.data(), static_cast<int32>(v.size()));
            else
                poly.SetAsBox(0.01f, 0.01f, local(s.cx, s.cy), 0.0f);
            fd.shape = &poly;
        } else {
            Bounds lb = object->localBounds();
            // The absolute scale keeps a mirrored object's size positive: bounds 50 wide at xScale
            // -2 give 100. SetAsBox takes half sizes, so half of that is passed on, with a floor
            // of 1 mm.
            double bw = s.width > 0 ? s.width : lb.width() * std::abs(sx);
            double bh = s.height > 0 ? s.height : lb.height() * std::abs(sy);
            poly.SetAsBox(std::max(toMetres(bw / 2), 0.001f), std::max(toMetres(bh / 2), 0.001f), local(s.cx, s.cy),
                          0.0f);
            fd.shape = &poly;
        }
        b->CreateFixture(&fd);
    }

    auto body = BodyPtr(new Body());
    body->handle_ = b;
    body->object_ = object;
    // Starts in step with the object, so the first step() sees no move by the game.
    body->syncedX = object->x;
    body->syncedY = object->y;
    body->syncedRot = object->rotation;
    b->GetUserData().pointer = reinterpret_cast<uintptr_t>(body.get());
    world.bodies[b] = body;
    world.byObject[object.get()] = body;
    return body;
}

void removeBody(const BodyPtr& body) {
    if (!body || !w || body->isRemoved()) return;
    // Destroying a body inside Step is not allowed, so it waits in removals until step() ends. In
    // contact listeners stepping is already false and the body goes at once.
    if (w->stepping) {
        w->removals.push_back(body);
        return;
    }
    w->destroy(body);
}

BodyPtr bodyOf(const DisplayObject* object) {
    if (!w || !object) return nullptr;
    auto it = w->byObject.find(object);
    if (it == w->byObject.end()) return nullptr;
    auto body = it->second.lock();
    // The map entry may be stale, so a body that has been removed counts as none.
    return body && !body->isRemoved() ? body : nullptr;
}

std::size_t bodyCount() { return w ? w->bodies.size() : 0; }

// ---- joints ----

Joint::~Joint() = default;

void Joint::setMotor(bool enabled, double speedDegPerSecond, double maxTorque) {
    // The cast below holds just for revolute joints, which is what pivot_ records; on a weld joint
    // the motor calls do nothing.
    if (!handle_ || !pivot_) return;
    auto* j = static_cast<b2RevoluteJoint*>(handle_);
    j->EnableMotor(enabled);
    j->SetMotorSpeed(toRadians(speedDegPerSecond));
    j->SetMaxMotorTorque(static_cast<float>(maxTorque));
    j->GetBodyB()->SetAwake(true);
}
double Joint::motorSpeed() const {
    return handle_ && pivot_ ? toDegrees(static_cast<b2RevoluteJoint*>(handle_)->GetMotorSpeed()) : 0;
}
double Joint::jointAngle() const {
    return handle_ && pivot_ ? toDegrees(static_cast<b2RevoluteJoint*>(handle_)->GetJointAngle()) : 0;
}
void Joint::remove() {
    if (!handle_ || !w) return;
    auto* j = static_cast<b2Joint*>(handle_);
    handle_ = nullptr;
    // DestroyJoint does not call SayGoodbye, so the map entry is erased here.
    w->joints.erase(j);
    w->world.DestroyJoint(j);
}

namespace {
template <class Def>
JointPtr joinAt(const BodyPtr& a, const BodyPtr& b, double anchorX, double anchorY, bool pivot) {
    // A joint needs two different live bodies and an unlocked world. Otherwise the caller gets
    // null.
    if (!a || !b || a->isRemoved() || b->isRemoved() || a == b || !w || w->stepping) return nullptr;
    Def def;
    // The anchor is a world position in points. Initialize converts it to each body's own
    // coordinates, so the bodies' present placement becomes the joint's zero angle.
    def.Initialize(World::raw(a), World::raw(b), b2Vec2(toMetres(anchorX), toMetres(anchorY)));
    return World::makeJoint(def, pivot);
}
}  // namespace

JointPtr newPivotJoint(const BodyPtr& a, const BodyPtr& b, double anchorX, double anchorY) {
    return joinAt<b2RevoluteJointDef>(a, b, anchorX, anchorY, true);
}

JointPtr newWeldJoint(const BodyPtr& a, const BodyPtr& b, double anchorX, double anchorY) {
    return joinAt<b2WeldJointDef>(a, b, anchorX, anchorY, false);
}

// ---- world listeners and the step ----

ListenerId addCollisionListener(ContactListener fn) {
    World& world = ensure();
    ListenerId id = world.nextId++;
    world.listeners.push_back({id, std::move(fn)});
    return id;
}
void removeCollisionListener(ListenerId id) {
    if (w) std::erase_if(w->listeners, [id](const World::Listener& l) { return l.id == id; });
}
std::size_t collisionListenerCount() { return w ? w->listeners.size() : 0; }

bool isStepping() { return w && w->stepping; }

void step() {
    if (!w) return;
    World& world = *w;

    // Bodies whose objects are gone go too; objects moved by the game carry their bodies.
    std::vector<BodyPtr> gone;
    for (auto& [b, body] : world.bodies) {
        auto o = body->object_.lock();
        if (!o || o->isRemoved()) {
            gone.push_back(body);
            continue;
        }
        // Exact comparison is intended: the synced values are what was last written to or read
        // from the object, so any difference is a change made by the game.
        if (o->x != body->syncedX || o->y != body->syncedY || o->rotation != body->syncedRot) {
            b->SetTransform(b2Vec2(toMetres(o->x), toMetres(o->y)), toRadians(o->rotation));
            // A sleeping body would otherwise hang where it was put until something touched it.
            b->SetAwake(true);
            body->syncedX = o->x;
            body->syncedY = o->y;
            body->syncedRot = o->rotation;
        }
    }
    for (auto& body : gone) world.destroy(body);

    world.stepping = true;
    // BeginContact and EndContact fill contacts during this call.
    world.world.Step(kStepSeconds, world.velocityIterations, world.positionIterations);
    world.stepping = false;

    for (auto& [b, body] : world.bodies) {
        // The simulation does not move static bodies, so there is nothing to copy back.
        if (b->GetType() == b2_staticBody) continue;
        auto o = body->object_.lock();
        if (!o) continue;
        b2Vec2 p = b->GetPosition();
        // A body that did not move leaves its object exactly where the game put it.
        if (p.x == toMetres(body->syncedX) && p.y == toMetres(body->syncedY) &&
            b->GetAngle() == toRadians(body->syncedRot))
            continue;
        o->x = toPoints(p.x);
        o->y = toPoints(p.y);
        o->rotation = toDegrees(b->GetAngle());
        // Read back from the object, so the next step() finds them equal. Otherwise each step
        // would set the transform again and wake the body, which could then never sleep.
        body->syncedX = o->x;
        body->syncedY = o->y;
        body->syncedRot = o->rotation;
    }

    // Report the step's contacts; listeners may remove bodies and listeners meanwhile.
    auto contacts = std::move(world.contacts);
    // Makes sure the list is empty after the move. Contacts that arise while listeners run, such
    // as from a body being destroyed, wait for the next step.
    world.contacts.clear();
    for (const PendingContact& c : contacts) {
        // A listener may call reset(), which deletes the World. From here on w is tested after
        // each call out, and the reference taken at the top must no longer be used.
        if (!w) return;
        auto ia = w->bodies.find(c.a), ib = w->bodies.find(c.b);
        if (ia == w->bodies.end() || ib == w->bodies.end()) continue;
        // Copies, so both Body objects outlive their removal by a listener.
        BodyPtr a = ia->second, b = ib->second;
        w->notify(a, b, c.phase);
        if (!w) return;
        // The second body's listeners get the same contact with the sides swapped, so each sees
        // its own body first. World listeners come last, in engine order.
        w->notify(b, a, c.phase);
        if (!w) return;
        std::vector<ListenerId> ids;
        for (auto& l : w->listeners) ids.push_back(l.id);
        for (ListenerId id : ids) {
            // Stops the remaining world listeners for this contact once either body is gone; later
            // contacts still get their turn.
            if (!w || a->isRemoved() || b->isRemoved()) break;
            auto it = std::find_if(w->listeners.begin(), w->listeners.end(),
                                   [id](const World::Listener& l) { return l.id == id; });
            if (it == w->listeners.end()) continue;
            auto fn = it->fn;
            fn(Contact{c.phase, a, b});
        }
    }
    if (!w) return;
    // Moved out so that the list is not changed while destroy() runs over it.
    auto removals = std::move(w->removals);
    w->removals.clear();
    for (auto& body : removals) w->destroy(body);
}

// Drops the world with its bodies and world listeners. The next call that needs a world starts a
// new one with default gravity and iterations.
void reset() { w.reset(); }

}  // namespace platform::physics
