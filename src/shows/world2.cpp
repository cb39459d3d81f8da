/*
 * Runs one tilt maze game, from building a level to reporting its result through the callback.
 * create loads the shapes and levels, sets up the world and starts a Maze; the instruction
 * dialog's button calls beginPlay, which adds the tilt and frame listeners. Contacts decide wins,
 * coins, springs, dead ends and the ground, while movers follow a timetable from the moment they
 * are built. A dead end rebuilds the level in the same group. win and close just report, so the
 * owner must still call cleanup. Listeners and timers hold weak pointers and do nothing once the
 * Maze is gone.
 */
#include "shows/world2.h"

#include <cmath>
#include <cstdio>

#include "content/mediamodule.h"
#include "content/sheetpicker.h"
#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "platform/db.h"
#include "platform/device.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "shows/showkit.h"
#include "ui/frame.h"

namespace shows::world2 {

namespace physics = platform::physics;
using physics::BodyType;
using physics::Shape;
using platform::ObjectPtr;

namespace {

constexpr double kCentreX = platform::kScreenWidth / 2, kCentreY = platform::kScreenHeight / 2;
// The mover snap: how near the ball must pass, and how slowly it may spin.
constexpr double kSnapAcross = 14, kSnapUpDown = 6, kSnapMaxSpin = 300;
// The ground rule: frames after touching the ground before the ball starts again.
constexpr int kGroundFrames = 7;
// How far the ball must be from its start before the reset button appears. A ball 30 across and 40
// down is exactly 50 away, which is not yet enough.
constexpr double kResetDistance = 50;

// State shared by the games of a run. The current game is held weakly, so this does not keep a
// finished one alive.
struct Module {
    bool loaded = false;
    ShapeLibrary maze, items;
    std::weak_ptr<Maze> current;
};
// A function static exists from its first use, so it does not depend on the order in which globals
// are built.
Module& mod() {
    static Module m;
    return m;
}

// The maze's console lines are debug output.
void console(const std::string& line) { core::printDebug(line); }

// Module load: the libraries and the level list once per run, the feed rate and the idle timer.
void loadModule() {
    auto& m = mod();
    if (m.loaded) return;
    m.loaded = true;
    platform::device::setIdleTimer(false);
    m.maze = w2_maze_physics::physicsData(1);
    m.items = item_physics::physicsData(1);
    // Called for its effect: the list is built now, and the random starting points are drawn with
    // it.
    mazeLevels();
    platform::tilt::setEventRate(kTiltRate);
}

// Each game sets the world's settings itself, whichever game ran before.
void applyWorldSettings() {
    physics::start();
    physics::setGravity(0, kGravity);
    physics::setPositionIterations(kPositionIterations);
    physics::setVelocityIterations(8);
}

// The picture gets no parent here. Callers insert it themselves, because the order of insertion
// decides what lies on top.
std::shared_ptr<platform::Image> picture(const std::string& file, double x, double y, double rotation = 0) {
    auto img = platform::newImage(nullptr, file);
    img->x = x;
    img->y = y;
    img->rotation = rotation;
    return img;
}

// A goal: the orange, unrotated, a sensor named "hole".
ObjectPtr goalAt(double x, double y) {
    auto goal = picture("orange.png", x, y);
    goal->xScale = goal->yScale = 0.75;
    goal->name = "hole";
    // Whether the goal is a sensor comes from the table's "apple" fixtures. The name "hole" set
    // above is what onContact looks for.
    physics::addBody(goal, BodyType::Static, itemShapes().get("apple"));
    return goal;
}

// Compares the object itself, not its name. Before the ball's picture has arrived, ball is null
// and nothing counts as the ball.
bool isBall(const physics::BodyPtr& b, const ObjectPtr& ball) { return b && ball && b->object() == ball; }
// A body without an object gives an empty name, which matches none of the contact rules.
std::string nameOf(const physics::BodyPtr& b) {
    auto o = b ? b->object() : nullptr;
    return o ? o->name : "";
}

}  // namespace

std::shared_ptr<Maze> Maze::start(int level, zooshows_all::MazeResultHandler callback) {
    auto g = std::shared_ptr<Maze>(new Maze());
    g->level_ = level;
    g->callback_ = std::move(callback);
    // Read once per game: turning the device round later does not change the steering.
    g->flip_ = core::isIPhone && platform::device::orientation() == "landscapeRight";
    g->group_ = platform::Group::create(nullptr);
    g->group_->name = "world2";
    char banner[64];
    std::snprintf(banner, sizeof banner, "=== tilt maze: level %d ===", level);
    console(banner);
    // build uses weak_from_this, which needs a shared_ptr that already owns the Maze, so this
    // cannot move into the constructor.
    g->build();

    std::weak_ptr<Maze> weak = g;
    // Contacts count from here on, before beginPlay too: onContact tests ended_ and won_, not
    // playing_.
    g->contactListener_ = physics::addCollisionListener([weak](const physics::Contact& c) {
        if (auto self = weak.lock()) self->onContact(c);
    });

    InstructionSpec spec;
    spec.name = "mazeinstructions";
    spec.text = core::getTranslationText("instructionsmaze");
    spec.textColor = {0, 0, 0, 255};
    spec.sheet = "tutorial";
    spec.frames = 6;
    spec.cycleMs = 3000;
    spec.stripName = "mazestrip";
    spec.buttons.push_back({"button-ok.png", [weak] {
                                if (auto self = weak.lock()) self->beginPlay();
                            }});
    g->dialog_ = showInstructions(g->group_, spec);

    auto close = ui::frame::closeImage(nullptr, ui::frame::at("mazeclose", 460, 15, 0.75));
    close->addTouchListener(controlTouch([weak] {
        if (auto self = weak.lock()) self->close();
    }));
    // Inserted after the dialog, so the close picture lies above it and can be used while the
    // instructions are open.
    g->group_->insert(close);
    g->closeButton_ = close;
    g->resetButton_->toFront();
    return g;
}

// Takes the centre, while newRect takes the top-left corner: a 20 by 10 box at (100, 50) starts at
// (90, 45). Just the picture is hidden; a body added to it still collides.
ObjectPtr Maze::invisibleBox(double cx, double cy, double w, double h) {
    auto r = platform::newRect(nullptr, cx - w / 2, cy - h / 2, w, h);
    r->isVisible = false;
    return r;
}

// Builds the whole level into group_, for a new game and again for startOver, which must call
// removePieces first. Later insertions lie on top, so several lists are filled forwards but
// inserted backwards, leaving their first entry uppermost.
void Maze::build() {
    // Level 1 is index 0; at() throws for a level outside the list.
    const MazeLevel& L = mazeLevels().at(static_cast<std::size_t>(level_ - 1));
    const auto& items = itemShapes();
    auto add = [this](const ObjectPtr& o) { group_->insert(o); };

    // Background, the screen's borders (the ground 20 points below it) and the maze.
    const bool fish = core::currentZooName.find("fish") != std::string::npos;
    auto bg = platform::newImage(nullptr, fish ? "aquariumbg.png" : "zoobg.png", 0, 0);
    bg->name = "mazebackground";
    add(bg);
    frame_.push_back(bg);
    struct Border { double left, top, w, h; const char* name; };
    // The last two numbers are width and height, not a corner. The ground starts at y 340 and is
    // 341 high, so its centre is at (240, 510.5).
    for (const Border& b : {Border{-1, -1, 480, 1, "top"}, Border{-1, -1, 1, 482, "left"},
                            Border{480, -1, 482, 320, "right"}, Border{-1, 340, 482, 341, "ground"}}) {
        auto o = invisibleBox(b.left + b.w / 2, b.top + b.h / 2, b.w, b.h);
        o->name = b.name;
        physics::addBody(o, BodyType::Static, {Shape::box(b.w, b.h).material(1, 0.3, 0)});
        add(o);
        frame_.push_back(o);
        if (std::string(b.name) == "ground") groundObj_ = o;
    }
    auto maze = platform::newImage(nullptr, L.maze, 0, 0);
    maze->name = "mazepicture";
    // The outline is drawn round the picture's centre, wherever the placeholder's size puts it.
    maze->x = kCentreX;
    maze->y = kCentreY;
    physics::addBody(maze, BodyType::Static, mazeShapes().get(L.mazePhysics));
    add(maze);
    frame_.push_back(maze);

    // A level with a goal mover but no catcher has two goals. Both are named "hole", so touching
    // either one wins.
    if (L.hasFixedGoal()) {
        hole_ = goalAt(L.hole.x, L.hole.y);
        add(hole_);
    }
    // The ball arrives later, when its picture is ready. This empty group holds its place in the
    // drawing order: above the maze and the fixed goal, below the pieces added after it.
    ballLayer_ = platform::Group::create(group_.get());
    ballLayer_->name = "balllayer";

    // Coins: coin 1 on top of coin 2 on top of coin 3.
    namespace sp = content::sheetpicker;
    auto sheet = sp::grabSheet("starshow");
    for (int i = 0; i < 3; ++i) {
        ObjectPtr coin;
        // Falls back to the plain picture when the sheet or its sprite is not there, so the level
        // still has three coins.
        if (auto s = sheet ? sheet->grabSprite("", true, sp::NamedSequences{{"default", sp::Clip{1, 1, 600, 1}}})
                           : nullptr) {
            s->playClip("default");
            coin = s;
        } else {
            coin = platform::newImage(nullptr, "starshow.png");
        }
        coin->x = L.coins[static_cast<std::size_t>(i)].x;
        coin->y = L.coins[static_cast<std::size_t>(i)].y;
        coin->xScale = coin->yScale = 0.75;
        coin->name = "coin" + std::to_string(i + 1);
        physics::addBody(coin, BodyType::Static, items.get("coin"));
        coinList_.push_back(coin);
    }
    for (int i = 2; i >= 0; --i) add(coinList_[static_cast<std::size_t>(i)]);

    std::vector<ObjectPtr> deadObjs;
    for (const auto& d : L.deadends) {
        auto o = invisibleBox(d.x, d.y, d.rectx, d.recty);
        o->name = "deadend";
        physics::addBody(o, BodyType::Static, {Shape::box(d.rectx, d.recty).sensor()});
        deadends_.push_back(o);
    }
    for (const auto& s : L.spring) {
        auto o = picture("spring.png", s.x, s.y, s.r);
        o->name = "spring";
        // The third material value is the bounce, so a spring's strength is its own b from the
        // table.
        physics::addBody(o, BodyType::Static, {Shape::box().material(1, 0.3, s.b)});
        springs_.push_back(o);
    }
    for (auto it = springs_.rbegin(); it != springs_.rend(); ++it) add(*it);

    for (const auto& w : L.wheel) {
        auto wheel = picture(w.img, w.x, w.y, w.r);
        wheel->name = "wheel";
        auto wheelBody = physics::addBody(wheel, BodyType::Dynamic, items.get(w.imgPhysics));
        auto anchor = invisibleBox(w.ax, w.ay, 1, 1);
        anchor->name = "wheelanchor";
        auto anchorBody = physics::addBody(anchor, BodyType::Static, {Shape::box(1, 1).material(1, 0.5, 0).sensor()});
        // Only -1 turns the other way; 0, 1 or any other value gives 40.
        const double turn = w.ro == -1 ? -40 : 40;
        std::vector<ObjectPtr> parts{wheel, anchor};
        if (w.fixed) {
            // A fixed wheel hangs directly on its anchor, and the motor turns it round the point
            // (ax, ay).
            auto j = physics::newPivotJoint(anchorBody, wheelBody, w.ax, w.ay);
            j->setMotor(true, turn, 100000);
            joints_.push_back(j);
        } else {
            // A wheel that is not fixed rides on a hidden hub. With ro 1 the hub circles the
            // anchor at 40 while the wheel turns against the hub at -40.1, leaving -0.1: the wheel
            // is carried round and almost keeps its angle. The hub is a sensor, so it pushes
            // nothing on its way.
            auto hub = platform::newCircle(nullptr, w.x, w.y, 20);
            hub->isVisible = false;
            hub->name = "wheelhub";
            auto hubBody = physics::addBody(hub, BodyType::Dynamic, {Shape::circle(20).material(200, 0, 0).sensor()});
            auto j1 = physics::newPivotJoint(anchorBody, hubBody, w.ax, w.ay);
            j1->setMotor(true, turn, 100000);
            auto j2 = physics::newPivotJoint(hubBody, wheelBody, w.x, w.y);
            j2->setMotor(true, w.ro == -1 ? 40.1 : -40.1, 100000);
            joints_.push_back(j1);
            joints_.push_back(j2);
            parts.push_back(hub);
        }
        wheels_.push_back(parts);
    }
    for (auto it = wheels_.rbegin(); it != wheels_.rend(); ++it) {
        // Counts down from the last part to index 1. With three parts it adds the hub, then the
        // anchor, and the wheel follows on top.
        for (std::size_t k = it->size(); k-- > 1;) add((*it)[k]);  // hub, anchor
        add((*it)[0]);
    }

    if (L.GoalMove) {
        const auto& gm = *L.GoalMove;
        auto goal = goalAt(gm.x, gm.y);
        add(goal);
        goalMover_ = goal;
        // Borrows the platform record so that nextTrip can run the goal too. Its delays stay 0 and
        // its end rotations empty, so the goal turns round at once and never rotates.
        MazePlatform path;
        path.sx = gm.sx;
        path.sy = gm.sy;
        path.ex = gm.ex;
        path.ey = gm.ey;
        path.t = gm.t;
        // The share of the path still ahead, measured across only. From sx 100 to ex 300 in 1000
        // ms, a start at x 250 gives 1000 * 50 / 200 = 250 ms. A vertical path gives 0, so the
        // goal goes to its far end at once, and a start beyond the end is raised to 0 below.
        const double first = gm.ex == gm.sx ? 0 : gm.t * (gm.ex - gm.x) / (gm.ex - gm.sx);
        std::weak_ptr<Maze> weak = weak_from_this();
        trip(goal, gm.ex, gm.ey, std::nullopt, std::max(0.0, first), 0, [weak, goal, path] {
            if (auto self = weak.lock()) self->nextTrip(goal, path);
        });
    }

    for (std::size_t i = 0; i < L.platform.size(); ++i) {
        makeMover(i);
        if (core::debugOn) console("after makePlatform " + std::to_string(i + 1));
    }
    if (!movers_.empty()) {
        std::weak_ptr<Maze> weak = weak_from_this();
        moverListener_ = platform::addFrameListener(
            [weak](const platform::FrameEvent&) {
                if (auto self = weak.lock()) self->driveMovers();
            },
            group_);
        // Run once by hand so that the axles already have their velocities for the next step,
        // instead of standing still until the first frame event.
        driveMovers();
    }
    for (auto it = movers_.rbegin(); it != movers_.rend(); ++it) {
        add(it->body);
        add(it->axle);
    }
    for (const auto& d : deadends_) add(d);

    if (L.Catcher11) {
        const double x = L.Catcher11->x, y = L.Catcher11->y;
        // The cup, the goal picture and the hidden sensor are welded together and swing round the
        // screen's centre as one piece. Just the sensor is named "hole"; the picture's name
        // matches no contact rule, so touching the picture alone does not win.
        auto cup = picture("w1_lvl_011_catcher.png", x, y - 20);
        cup->name = "catcher";
        auto cupBody = physics::addBody(cup, BodyType::Dynamic, items.get("w1_lvl_011_catcher"));
        auto anchor = invisibleBox(kCentreX, kCentreY, 1, 1);
        anchor->name = "catcheranchor";
        auto anchorBody = physics::addBody(anchor, BodyType::Static, {Shape::box(1, 1).sensor()});
        auto pivot = physics::newPivotJoint(anchorBody, cupBody, kCentreX, kCentreY);
        pivot->setMotor(true, 40, 100000);
        auto goalPic = picture("orange.png", x + 1, y - 14, 180);
        goalPic->xScale = goalPic->yScale = 0.5;
        goalPic->name = "catchergoal";
        auto goalBody = physics::addBody(goalPic, BodyType::Dynamic, items.get("apple"));
        auto sensor = invisibleBox(x, y - 15, 1, 1);
        sensor->rotation = 180;
        sensor->name = "hole";
        auto sensorBody = physics::addBody(sensor, BodyType::Dynamic, {Shape::box(1, 1).sensor()});
        joints_.push_back(pivot);
        joints_.push_back(physics::newWeldJoint(cupBody, goalBody, x, y - 20));
        joints_.push_back(physics::newWeldJoint(cupBody, sensorBody, x, y - 20));
        // The order matters: win() hides the goal picture as entry 2.
        catcher_ = {cup, anchor, goalPic, sensor};
        add(sensor);
        add(goalPic);
        add(anchor);
        add(cup);
    }

    // The reset button stands at the ball's start from the beginning; the ball
    // comes when its picture is there.
    ballStart_ = L.ball;
    auto undo = picture("undo.png", L.ball.x, L.ball.y);
    undo->xScale = undo->yScale = 0.75;
    undo->name = "mazereset";
    // Hidden until watchFrame finds the ball far enough from its start.
    undo->isVisible = false;
    std::weak_ptr<Maze> weak = weak_from_this();
    undo->addTouchListener(controlTouch([weak] {
        if (auto self = weak.lock()) self->resetBall();
    }));
    add(undo);
    resetButton_ = undo;

    const std::string training = core::currentZooName + "-training.png";
    content::mediamodule::downloadFile(training, [weak, training](bool ok, std::optional<platform::BaseDir> dir) {
        auto self = weak.lock();
        // The answer may come after cleanup, when there is no layer left to put a ball in.
        if (!self || self->ended_) return;
        if (ok && dir)
            self->makeBall(training, *dir);
        else
            self->makeBall("defaultitem.png", platform::BaseDir::Resource);
    });
}

void Maze::makeBall(const std::string& file, platform::BaseDir dir) {
    // When the maze starts over before a download has ended, two answers can arrive. The first one
    // makes the ball and the other is ignored here.
    if (ball_ || !ballLayer_) return;
    auto img = platform::newImage(ballLayer_.get(), file, 0, 0, dir);
    tintWithAnimalMask(*img);
    img->x = ballStart_.x;
    img->y = ballStart_.y;
    img->rotation = 0;
    img->xScale = img->yScale = 0.75;
    img->name = "ball";
    // The body is a circle of fixed radius whatever the picture's size, so different animals roll
    // alike.
    auto body = physics::addBody(img, BodyType::Dynamic,
                                 {Shape::circle(kBallRadius).material(kBallDensity, kBallFriction, kBallBounce)});
    body->setLinearDamping(0);
    body->setAngularDamping(1);
    ball_ = img;
}

// A mover is two bodies. The kinematic axle follows the timetable and cannot be pushed aside; the
// visible piece is dynamic and welded to it, so it is carried along and still collides with the
// ball.
void Maze::makeMover(std::size_t index) {
    const MazePlatform& p = mazeLevels().at(static_cast<std::size_t>(level_ - 1)).platform.at(index);
    auto axle = invisibleBox(p.x, p.y, 5, 5);
    axle->rotation = p.r;
    axle->name = p.objname + "Axle";
    auto axleBody = physics::addBody(axle, BodyType::Kinematic, {Shape::box(5, 5).material(1, 1, 0).sensor()});
    auto carried = picture(p.img, p.x, p.y, p.r);
    carried->name = p.objname;
    auto carriedBody = physics::addBody(carried, BodyType::Dynamic, itemShapes().get(p.imgPhysics));
    joints_.push_back(physics::newWeldJoint(carriedBody, axleBody, p.x, p.y));

    // The first trip goes at the speed of every later one, from wherever the mover starts.
    const double length = std::hypot(p.ex - p.sx, p.ey - p.sy);
    const double rest = std::hypot(p.ex - p.x, p.ey - p.y);
    Leg first;
    first.enter = platform::engineTime();
    first.delay = p.sdelay;
    // With a path from x 0 to 400, t 2000 and a start at x 300, the first trip takes 2000 * 100 /
    // 400 = 500 ms. A path without length gives 0 instead of a division by zero.
    first.time = length > 0 ? p.t * rest / length : 0;
    first.from = {p.x, p.y};
    first.to = {p.ex, p.ey};
    first.fromRotation = p.r;
    first.toRotation = p.er;
    movers_.push_back(Mover{axle, carried, p, first});
}

namespace {

// Moves a leg on to the trips that have begun by `now`: the ping-pong between
// the path's ends, waiting sdelay at the start end and edelay at the far end.
void advanceLeg(Maze::Leg& leg, const MazePlatform& p, double now) {
    // A loop, because a long pause can span several trips. An outward leg entered at 0 with delay
    // 100 and time 1000 ends at 1100; with edelay 200 the way back then moves from 1300 to 2300.
    while (now >= leg.enter + leg.delay + leg.time) {
        const double period = p.t + (leg.outward ? p.edelay : p.sdelay);
        // A next trip that takes no time is not started. With t and both delays at 0 the loop
        // would otherwise never end.
        if (period <= 0) return;
        Maze::Leg next;
        // Counted from the end of the last trip, not from now, so late frames do not push the
        // timetable back.
        next.enter = leg.enter + leg.delay + leg.time;
        // Starts from the angle the last trip ended at; a trip without a target angle leaves it
        // unchanged.
        next.fromRotation = leg.toRotation.value_or(leg.fromRotation);
        next.outward = !leg.outward;
        next.time = p.t;
        if (leg.outward) {
            next.delay = p.edelay;
            next.from = {p.ex, p.ey};
            next.to = {p.sx, p.sy};
            next.toRotation = p.sr;
        } else {
            next.delay = p.sdelay;
            next.from = {p.sx, p.sy};
            next.to = {p.ex, p.ey};
            next.toRotation = p.er;
        }
        leg = next;
    }
}

struct Pose {
    double x, y, rotation;
};
// The place on a leg at a given time, in a straight line at even speed. Entered at 1000 with delay
// 200 and time 400, at 1300 it has moved for 100 ms, so f is 0.25. While waiting f is 0, and a leg
// without duration jumps to its end as soon as the delay is over.
Pose poseAt(const Maze::Leg& leg, double now) {
    const double moving = now - leg.enter - leg.delay;
    const double f = moving <= 0 || leg.time <= 0 ? (moving > 0 ? 1 : 0) : std::min(1.0, moving / leg.time);
    const double rot = leg.toRotation ? leg.fromRotation + (*leg.toRotation - leg.fromRotation) * f : leg.fromRotation;
    return {leg.from.x + (leg.to.x - leg.from.x) * f, leg.from.y + (leg.to.y - leg.from.y) * f, rot};
}

}  // namespace

// Each frame, after the world's step: every axle gets the velocity that takes
// it to its timetable's place at the end of the next step.
void Maze::driveMovers() {
    if (ended_) return;
    const double next = platform::engineTime() + platform::kFrameMs;
    const double seconds = platform::kFrameMs / 1000;
    for (auto& m : movers_) {
        auto body = physics::bodyOf(m.axle.get());
        if (!body) continue;
        advanceLeg(m.leg, m.path, next);
        const Pose target = poseAt(m.leg, next);
        const auto at = body->position();
        // Measured from where the body really is, not from the last target, so a small error is
        // made up in the next step. With a frame of 20 ms, a target 3 points to the right gives a
        // velocity of 150.
        body->setLinearVelocity((target.x - at.x) / seconds, (target.y - at.y) / seconds);
        body->setAngularVelocity((target.rotation - m.axle->rotation) / seconds);
    }
}

void Maze::trip(const ObjectPtr& obj, double x, double y, std::optional<double> rotation, double time, double delay,
                std::function<void()> then) {
    // A trip that ends during cleanup must not start another.
    if (ended_) return;
    platform::TweenParams tp;
    tp.time = time;
    tp.delay = delay;
    tp.x = x;
    tp.y = y;
    tp.rotation = rotation;
    tp.onComplete = [then = std::move(then)](const ObjectPtr&) { then(); };
    tween(obj, std::move(tp));
}

// Sends a piece back and forth: the end of one trip calls this again for the next. The chain holds
// the Maze weakly and breaks off when it is gone.
void Maze::nextTrip(const ObjectPtr& obj, const MazePlatform& p) {
    std::weak_ptr<Maze> weak = weak_from_this();
    auto again = [weak, obj, p] {
        if (auto self = weak.lock()) self->nextTrip(obj, p);
    };
    // An exact comparison, which relies on the tween leaving the piece precisely on its target. A
    // piece anywhere else gets no further trip and stays where it is.
    if (obj->x == p.sx && obj->y == p.sy)
        trip(obj, p.ex, p.ey, p.er, p.t, p.sdelay, again);
    else if (obj->x == p.ex && obj->y == p.ey)
        trip(obj, p.sx, p.sy, p.sr, p.t, p.edelay, again);
}

void Maze::beginPlay() {
    // A second call would add the listeners twice and leave the first pair without an id to remove
    // them by.
    if (ended_ || won_ || playing_) return;
    playing_ = true;
    std::weak_ptr<Maze> weak = weak_from_this();
    tiltListener_ = platform::tilt::addTiltListener([weak](const platform::tilt::TiltEvent& e) {
        if (auto self = weak.lock()) self->onTilt(e);
    });
    frameListener_ = platform::addFrameListener(
        [weak](const platform::FrameEvent&) {
            if (auto self = weak.lock()) self->watchFrame();
        },
        group_);
}

void Maze::onTilt(const platform::tilt::TiltEvent& e) {
    if (!playing_ || !ball_) return;
    auto body = physics::bodyOf(ball_.get());
    if (!body) return;
    // The screen lies sideways, so the device's y axis moves the ball across. A yGravity of 0.3
    // gives -0.3, or 0.3 when flipped; the Nook test comes last and replaces both with the x axis.
    double value = -e.yGravity;
    if (core::isIPhone && flip_) value = e.yGravity;
    if (core::isNook) value = -e.xGravity;
    // Applied at the ball's centre, so the push itself gives no spin.
    body->applyForce(value * kTiltForce, 0, ball_->x, ball_->y);
    const auto v = body->linearVelocity();
    // Limits falling only; upward and sideways speed stay as they are, so springs keep their full
    // throw.
    if (v.y > kMaxDownSpeed) body->setLinearVelocity(v.x, kMaxDownSpeed);
}

// The per-frame rules of play: the restart after touching the ground, the reset button and the
// snap to movers. They need the ball's place after the step, which no contact reports.
void Maze::watchFrame() {
    if (!playing_ || !ball_) return;
    if (ground_) {
        ++groundCount_;
        // The count must exceed 7, so the eighth frame after the touch puts the ball back.
        // Touching the ground again meanwhile does not restart the count.
        if (groundCount_ > kGroundFrames) {
            ground_ = false;
            groundCount_ = 0;
            resetBall();
        }
    }
    if (resetButton_ && !resetButton_->isVisible &&
        std::hypot(ball_->x - ballStart_.x, ball_->y - ballStart_.y) > kResetDistance)
        resetButton_->isVisible = true;
    auto body = physics::bodyOf(ball_.get());
    if (!body) return;
    for (const auto& m : movers_) {
        // Movers named "dot" never catch the ball.
        if (m.body->name == "dot") continue;
        // Holds a slow ball level with a mover that passes it. With the mover at (200, 100), a
        // ball at (210, 104) spinning at 100 is set to y 100 and keeps its x; at a spin of 300 or
        // more it rolls on.
        if (std::abs(ball_->x - m.body->x) <= kSnapAcross && std::abs(ball_->y - m.body->y) <= kSnapUpDown &&
            std::abs(body->angularVelocity()) < kSnapMaxSpin) {
            platform::TweenParams tp;
            tp.time = 0;
            tp.y = m.body->y;
            platform::transitionTo(ball_, tp);
        }
    }
}

void Maze::resetBall() {
    if (!ball_) return;
    if (auto body = physics::bodyOf(ball_.get())) {
        body->setLinearVelocity(0, 0);
        // Moves the body rather than the picture, because the body is what the world steps from.
        body->setTransform(ballStart_.x, ballStart_.y, 0);
    }
    if (resetButton_) resetButton_->isVisible = false;
}

// The two bodies may come in either order, so the rules test both sides. Just the beginning of a
// contact counts, and nothing does after a win.
void Maze::onContact(const physics::Contact& c) {
    if (c.phase != physics::ContactPhase::Began || ended_ || won_) return;
    const auto a = c.self, b = c.other;
    const std::string na = nameOf(a), nb = nameOf(b);
    const bool ballA = isBall(a, ball_), ballB = isBall(b, ball_);
    // The first rule that matches applies.
    if ((na == "hole" && ballB) || (nb == "hole" && ballA)) {
        win(na == "hole" ? a->object() : b->object());
        return;
    }
    // Looks for the object in springs_ instead of going by its name.
    auto isSpring = [this](const physics::BodyPtr& x) {
        auto o = x ? x->object() : nullptr;
        return o && std::find(springs_.begin(), springs_.end(), o) != springs_.end();
    };
    if (isSpring(a) || isSpring(b)) {
        core::playSound(core::coinSound);
        auto spring = isSpring(a) ? a->object() : b->object();
        platform::TweenParams squash;
        squash.time = 100;
        squash.yScale = 0.5;
        std::weak_ptr<Maze> weak = weak_from_this();
        // The stretch back starts when the squash has ended, so the two never pull at the same
        // scale together.
        squash.onComplete = [weak](const ObjectPtr& o) {
            auto self = weak.lock();
            if (!self) return;
            platform::TweenParams back;
            back.time = 500;
            back.yScale = 1;
            self->tween(o, back);
        };
        tween(spring, squash);
        return;
    }
    if (na == "deadend" || nb == "deadend") {
        deadEnd();
        return;
    }
    for (const std::string& coinName : {na, nb}) {
        if (coinName.rfind("coin", 0) != 0 || !(ballA || ballB)) continue;
        auto coin = na == coinName ? a->object() : b->object();
        auto it = std::find(coinList_.begin(), coinList_.end(), coin);
        // A coin with several fixtures can report more than one beginning; once it is off the
        // list, it is not counted again.
        if (it == coinList_.end()) return;  // taken already
        core::playSound(core::coinSound);
        console("got " + coinName);
        coinList_.erase(it);
        coin->removeSelf();
        if (coins_ < 3) ++coins_;
        return;
    }
    // Just a mark: watchFrame does the counting and the reset, so a touch before play begins waits
    // until then.
    if ((na == "ground" && ballB) || (nb == "ground" && ballA)) ground_ = true;
}

void Maze::win(const ObjectPtr& goal) {
    console("LEVEL FINISHED CALLED");
    // Set before anything else, so that further contacts, the close button and a waiting
    // start-over find the game decided.
    won_ = true;
    if (goal) goal->isVisible = false;
    if (ball_) ball_->isVisible = false;
    stopListeners();
    if (goalMover_) goalMover_->alpha = 0;
    // With a catcher the goal touched is the hidden sensor, so the picture welded beside it has to
    // be hidden separately.
    if (catcher_.size() > 2) catcher_[2]->alpha = 0;
    core::playSound(core::coinSound);
    if (closeButton_) closeButton_->isVisible = false;
    // Comes last, because the receiver may clean the maze up from inside the call. Three coins
    // report 30 and none reports 0, which keeps a win apart from the -1 of close.
    if (callback_) callback_("zooshow", 10LL * coins_);
}

// Starts a transition that startOver and cleanup can cancel: it stays in tweens_ until it
// completes.
void Maze::tween(const ObjectPtr& obj, platform::TweenParams p) {
    // The completion handler is made before the id is known, so both share this slot, filled in
    // once the transition has started.
    auto id = std::make_shared<platform::ListenerId>(0);
    std::weak_ptr<Maze> weak = weak_from_this();
    auto then = std::move(p.onComplete);
    p.onComplete = [weak, id, then](const ObjectPtr& o) {
        auto self = weak.lock();
        if (!self || self->ended_) return;
        // Forgotten before the follow-up runs, since that often starts the next tween.
        self->tweens_.erase(*id);
        if (then) then(o);
    };
    *id = platform::transitionTo(obj, std::move(p));
    tweens_[*id] = obj;
}

// Shows two hints that run by themselves. The tilt picture grows for 1 s, stays for 4 and fades
// for 1, 6 s in all; the apple slides in for 3 s, stays for 4 and fades for 3, 10 s in all.
void Maze::showTiltHint(platform::Point goal) {
    auto tiltPic = picture("instructTilt.png", kCentreX, kCentreY);
    tiltPic->name = "tilthint";
    tiltPic->xScale = tiltPic->yScale = 0.1;
    tiltPic->alpha = 0;
    group_->insert(tiltPic);
    platform::TweenParams grow;
    grow.time = 1000;
    grow.xScale = grow.yScale = 1;
    grow.alpha = 1;
    std::weak_ptr<Maze> weak = weak_from_this();
    grow.onComplete = [weak](const ObjectPtr& o) {
        auto self = weak.lock();
        if (!self) return;
        platform::TweenParams out;
        out.delay = 4000;
        out.time = 1000;
        out.alpha = 0;
        self->tween(o, out);
    };
    tween(tiltPic, grow);

    auto apple = picture("instructApple.png", goal.x, 0);
    apple->name = "applehint";
    // Needs the picture's height, so y is set after the picture is made. With the goal at y 250
    // and a picture 40 high it rests at 250 - 127 - 20 = 103 and slides in from 3.
    const double restY = goal.y - 127 - apple->h / 2;
    apple->y = restY - 100;
    apple->alpha = 0;
    group_->insert(apple);
    platform::TweenParams slide;
    slide.time = 3000;
    slide.y = restY;
    slide.alpha = 1;
    slide.onComplete = [weak](const ObjectPtr& o) {
        auto self = weak.lock();
        if (!self) return;
        platform::TweenParams out;
        out.delay = 4000;
        out.time = 3000;
        out.alpha = 0;
        self->tween(o, out);
    };
    tween(apple, slide);
}

// Starts a named timer whose entry in delayed_ shows that it is still waiting. A name should be
// free when this is called, since a second timer would take over the entry that cleanup cancels
// by.
void Maze::later(const std::string& name, double ms, std::function<void()> fn) {
    std::weak_ptr<Maze> weak = weak_from_this();
    delayed_[name] = platform::performWithDelay(ms, [weak, name, fn = std::move(fn)] {
        auto self = weak.lock();
        if (!self || self->ended_) return;
        // Removed before fn runs, so fn can plan a timer under the same name.
        self->delayed_.erase(name);
        fn();
    });
}

void Maze::deadEnd() {
    // Further touches are ignored during the 1500 + 1000 ms before the restart. The second timer
    // is set in the same call that ends the first, so there is no gap between the two names.
    if (delayed_.count("deadend") || delayed_.count("startover")) return;
    std::weak_ptr<Maze> weak = weak_from_this();
    later("deadend", 1500, [weak] {
        auto self = weak.lock();
        if (!self) return;
        core::playSound(core::coinSound);
        self->later("startover", 1000, [weak] {
            if (auto s = weak.lock()) s->startOver();
        });
    });
}

// The maze starts over on the same level, in the same group, with the same
// callback; play goes on without the instructions.
void Maze::startOver() {
    // Once a win or a close has been reported, the level must not be built again.
    if (won_ || closed_) return;
    // Read before stopListeners, which clears playing_.
    const bool wasPlaying = playing_;
    stopListeners();
    // Cancelled before the pieces go, or an old goal's trip would end and send the removed goal on
    // another.
    for (auto& [id, obj] : tweens_) platform::cancelTransition(id);
    tweens_.clear();
    removePieces();
    coins_ = 0;
    ground_ = false;
    groundCount_ = 0;
    build();
    std::weak_ptr<Maze> weak = weak_from_this();
    // stopListeners took the contact listener away and build does not add one.
    contactListener_ = physics::addCollisionListener([weak](const physics::Contact& c) {
        if (auto self = weak.lock()) self->onContact(c);
    });
    // The new pieces were inserted above what stayed in the group, so the controls are raised
    // again. The dialog can still be open if the dead end was touched before play began.
    if (dialog_ && !dialog_->isRemoved()) dialog_->toFront();
    if (closeButton_) closeButton_->toFront();
    if (resetButton_) resetButton_->toFront();
    if (wasPlaying) beginPlay();
}

// Reports -1 and leaves the pieces standing until cleanup. After a win or an earlier close it does
// nothing.
void Maze::close() {
    if (closed_ || won_) return;
    closed_ = true;
    if (callback_) callback_("zooshow", -1);
}

// An id of 0 means no listener, so calling this twice does no harm. The movers' listener is not
// included: they keep moving after a win, until removePieces.
void Maze::stopListeners() {
    playing_ = false;
    if (frameListener_) platform::removeFrameListener(frameListener_);
    if (tiltListener_) platform::tilt::removeTiltListener(tiltListener_);
    if (contactListener_) physics::removeCollisionListener(contactListener_);
    frameListener_ = tiltListener_ = contactListener_ = 0;
}

// Takes the level apart but keeps the group, the dialog and the close button, so that startOver
// can build into the same group. The movers' listener goes first, then the joints, and then the
// bodies they connected.
void Maze::removePieces() {
    if (moverListener_) platform::removeFrameListener(moverListener_);
    moverListener_ = 0;
    for (auto& j : joints_)
        if (j && !j->isRemoved()) j->remove();
    joints_.clear();
    // Accepts null, as for hole_ on a level without a fixed goal, and removes the body while its
    // picture still exists.
    auto drop = [](const ObjectPtr& o) {
        if (!o) return;
        if (auto b = physics::bodyOf(o.get())) physics::removeBody(b);
        o->removeSelf();
    };
    for (auto& o : frame_) drop(o);
    frame_.clear();
    drop(hole_);
    hole_ = nullptr;
    groundObj_ = nullptr;
    drop(ball_);
    ball_ = nullptr;
    if (ballLayer_) ballLayer_->removeSelf();
    ballLayer_ = nullptr;
    for (auto& o : springs_) drop(o);
    springs_.clear();
    for (auto& parts : wheels_)
        for (auto& o : parts) drop(o);
    wheels_.clear();
    for (auto& m : movers_) {
        drop(m.axle);
        drop(m.body);
    }
    movers_.clear();
    for (auto& o : deadends_) drop(o);
    deadends_.clear();
    for (auto& o : catcher_) drop(o);
    catcher_.clear();
    drop(goalMover_);
    goalMover_ = nullptr;
    // The coins leave their list; their pictures go with the group.
    for (auto& o : coinList_)
        if (auto b = physics::bodyOf(o.get())) physics::removeBody(b);
    coinList_.clear();
    drop(resetButton_);
    resetButton_ = nullptr;
}

void Maze::cleanup() {
    if (ended_) return;
    console("cleanSTART");
    stopListeners();
    // Makes a second cleanup return at once, and callbacks that still arrive do nothing.
    ended_ = true;
    for (auto& [id, obj] : tweens_) platform::cancelTransition(id);
    tweens_.clear();
    // startOver leaves the timers alone, but here they must go, or a waiting dead end would
    // rebuild the level.
    for (auto& [name, id] : delayed_) platform::cancelTimer(id);
    delayed_.clear();
    removePieces();
    console("cleanEND");
}

const ShapeLibrary& mazeShapes() {
    loadModule();
    return mod().maze;
}
const ShapeLibrary& itemShapes() {
    loadModule();
    return mod().items;
}

zooshows_all::MazeGame create(zooshows_all::MazeResultHandler callback) {
    loadModule();
    // Comes before Maze::start, which adds bodies to the world while building.
    applyWorldSettings();
    const int level = static_cast<int>(platform::rnd::integer(1, kPlayedMazeLevels));
    auto game = Maze::start(level, std::move(callback));
    mod().current = game;
    // The cleanup function holds the game's lasting strong reference. The Maze lives as long as
    // the caller keeps it, and current() returns null afterwards.
    return zooshows_all::MazeGame{game->group(), [game] { game->cleanup(); }};
}

std::shared_ptr<Maze> current() { return mod().current.lock(); }

void install() {
    zooshows_all::setMazeStarter([](zooshows_all::MazeResultHandler handler) { return create(std::move(handler)); });
}

// Clears the loaded flag with the rest, so the next game reads the shapes and draws the random
// points again. It does not clean up a game that is still running.
void reset() {
    mod() = Module{};
    resetMazeLevels();
}

const platform::ResetRegistration world2Reset{platform::ResetOrder::Screens, "shows.world2", reset};

}  // namespace shows::world2
