/*
 * Runs a throwing show in which the player drags the animal, lets go, and physics carries it past
 * obstacles and stars towards a goal. puzzle() and tutorial() build the pieces and then start a
 * frame watcher. Touches turn a drag into a throw, the watcher decides when that throw is over,
 * and contacts collect stars or bring up the result. retry() puts the animal back and arms the
 * next throw. yay() pays and close() does not; both finish through end(), which does its work
 * once. Contact callbacks find stars by their index in pieces_, so entries must keep their places.
 */
#include "shows/flinggame.h"

#include <algorithm>
#include <cmath>

#include "content/mediamodule.h"
#include "core/button.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/device.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "shows/showkit.h"
#include "ui/frame.h"

namespace shows {

namespace physics = platform::physics;
using platform::ObjectPtr;
using physics::BodyType;
using physics::Shape;

namespace {

constexpr double kScreenW = platform::kScreenWidth;
constexpr double kScreenH = platform::kScreenHeight;
// Where the redo button waits when nothing else places it.
constexpr double kRedoX = 60, kRedoY = 135;
// The tutorial's animal: first place, and the place every retry puts it on.
constexpr double kTutorialStartX = 220, kTutorialStartY = 290;
constexpr double kTutorialResetX = 200, kTutorialResetY = 290;
constexpr long long kTutorialCoins = 140;
constexpr long long kTutorialPoints = 10;

Shape solid(Shape s, double friction, double bounce) {
    s.friction = friction;
    s.bounce = bounce;
    return s;
}

std::shared_ptr<platform::Image> imageAt(platform::Group* parent, const std::string& file, double x, double y,
                                         platform::BaseDir dir = platform::BaseDir::Resource) {
    auto img = platform::newImage(parent, file, 0, 0, dir);
    img->x = x;
    img->y = y;
    return img;
}

// How far each mover travels (down or to the right) and how long one leg takes.
struct MoverRule {
    const char* kind;
    double dx, dy, legMs;
};
// The offsets are added to the entry's point: an mhb at x 100 runs to x 200 and back, 800 ms each
// way.
constexpr MoverRule kMovers[] = {
    {"mshrub", 0, 200, 800}, {"mvb", 0, 100, 800}, {"mvb2", 0, 200, 1000},
    {"mhb", 100, 0, 800},    {"mhb2", 300, 0, 1000},
};
// Static pieces with a box body and no motion of their own; "block" and "ball" draw their own picture.
constexpr const char* kStillBoxes[] = {"hb", "vb", "stone", "shrub", "item"};
// The kinds whose contact with the animal plays the bounce sound.
bool bounces(const std::string& kind) { return kind == "hb" || kind == "vb" || kind == "mvb" || kind == "mhb"; }

}  // namespace

// Both factories call this before they create a body, so the pieces enter a world that is already
// running with these settings.
void FlingGame::applyWorldSettings() {
    physics::start();
    physics::setGravity(0, kFlingGravity);
    physics::setPositionIterations(kFlingPositionIterations);
    physics::setVelocityIterations(8);
}

// ---- building ------------------------------------------------------------------

void FlingGame::buildFrame(const std::string& background, double leftWallX) {
    // The background takes the touches for the whole screen, so a drag goes on after the finger
    // has left the animal. Being created first, it also lies beneath the playfield.
    background_ = platform::newImage(root_.get(), background, 0, 0);
    background_->name = "flingbackground";
    std::weak_ptr<FlingGame> weak = weak_from_this();
    background_->addTouchListener([weak](platform::TouchEvent& ev) {
        auto self = weak.lock();
        return self ? self->onFlingTouch(ev) : true;
    });

    playfield_ = platform::Group::create(root_.get());
    playfield_->name = "playfield";
    // Shows the bottom screen of a tall field first: with a height of 2 the field is shifted up by
    // one screen, with a height of 1 not at all.
    playfield_->y = -kScreenH * (screensHeight_ - 1);

    const auto frameShape = solid(Shape::box(), 0.5, 0.1);
    auto ground = platform::newImage(playfield_.get(), "ground.png");
    ground->w *= screensWidth_;
    ground->x = ground->w / 2;
    ground->y = kScreenH * screensHeight_ + 25;
    ground->name = "ground";
    auto ceiling = platform::newImage(playfield_.get(), "ground.png");
    ceiling->w = ground->w;
    ceiling->x = ground->w / 2;
    // Placed above the visible top, so a high throw can leave the view and still fall back.
    ceiling->y = -100;
    ceiling->name = "ceiling";
    auto left = platform::newImage(playfield_.get(), "verticalbar.png");
    left->h *= screensHeight_;
    left->x = leftWallX;
    left->y = left->h / 2;
    left->name = "leftbounds";
    auto right = platform::newImage(playfield_.get(), "verticalbar.png");
    right->h = left->h;
    right->x = kScreenW * screensWidth_ + 10;
    right->y = left->h / 2;
    right->name = "rightbounds";
    for (const ObjectPtr& o : std::initializer_list<ObjectPtr>{ground, ceiling, left, right})
        physics::addBody(o, BodyType::Static, {frameShape});
    // Kept because watchFrame() compares the animal's position with these four to see whether it
    // has left the field, and end() removes them.
    ground_ = ground;
    ceiling_ = ceiling;
    leftWall_ = left;
    rightWall_ = right;
}

std::shared_ptr<FlingGame> FlingGame::puzzle(const platform::GroupPtr& root, const ShowRecord& record,
                                             EndHandler onEnd) {
    auto g = std::shared_ptr<FlingGame>(new FlingGame());
    applyWorldSettings();
    g->root_ = root;
    g->onEnd_ = std::move(onEnd);
    g->coins_ = record.coins;
    // Caps the points: a record with 25 gives 10, one with 6 keeps its 6.
    g->points_ = std::min<long long>(10, record.points);
    // At least one screen each way; a size of 0 would give the ground no width and shift the field
    // the wrong way.
    g->screensWidth_ = std::max(1, record.screenswidth);
    g->screensHeight_ = std::max(1, record.screensheight);

    const bool fish = core::currentZooName.find("fish") != std::string::npos;
    g->buildFrame(fish ? "aquariumbg.png" : "zoobg.png", -30);

    // Must exist before the lines after the loop move it to the animal's start.
    g->makeRedo(kRedoX, kRedoY);
    std::weak_ptr<FlingGame> weak = g;

    for (const LayoutEntry& entry : record.layout) g->buildEntry(entry);
    // The redo button waits where the animal starts, on screen, whatever the playfield's size.
    g->redo_->x = g->start_.x;
    // start_ is in field coordinates and the button in screen coordinates, hence the shift. In a
    // field two screens high, a start one and a half screens down lands half a screen down.
    // buildEntry() sets start_ at once, even if the picture is still to come.
    g->redo_->y = g->start_.y + g->playfield_->y;

    g->startWatch();
    auto close = ui::frame::closeImage(root.get(), ui::frame::at("close", 0, 0));
    close->x = kScreenW - close->w / 2;
    close->y = close->h / 2;
    close->addTouchListener(controlTouch([weak] {
        if (auto self = weak.lock()) self->close();
    }));
    g->close_ = close;
    return g;
}

std::shared_ptr<FlingGame> FlingGame::tutorial(const platform::GroupPtr& root, std::function<void()> onYay) {
    auto g = std::shared_ptr<FlingGame>(new FlingGame());
    applyWorldSettings();
    // Set before anything is built, because buildEntry() reads it to decide whether the goal is
    // solid.
    g->tutorial_ = true;
    g->root_ = root;
    g->onYay_ = std::move(onYay);
    g->coins_ = kTutorialCoins;
    g->points_ = kTutorialPoints;
    g->buildFrame("zoobg.png", -10);

    LayoutEntry goal{220, 45, "goal", "orange.png"};
    g->buildEntry(goal);
    for (auto [x, y] : {std::pair{150.0, 50.0}, {50.0, 200.0}, {220.0, 250.0}})
        g->buildEntry(LayoutEntry{x, y, "star", "starshow.png"});
    g->buildEntry(LayoutEntry{350, 150, "hb", "hbar.png"});
    // The tutorial's animal comes from the built-in pictures only, untinted.
    g->start_ = {kTutorialStartX, kTutorialStartY};
    // The slot comes first and placeAnimal() fills it, the same order as for an animal in a
    // puzzle's layout.
    g->pieces_.push_back(Piece{nullptr, "animal"});
    const std::string training = core::currentZooName + "-training.png";
    const bool builtIn = content::mediamodule::isBuiltInFile(training);
    g->placeAnimal(g->pieces_.size() - 1, kTutorialStartX, kTutorialStartY, builtIn ? training : "defaultitem.png",
                   platform::BaseDir::Resource, false);
    g->start_ = {kTutorialResetX, kTutorialResetY};

    auto arrow = imageAt(g->playfield_.get(), "downarrow.png", 220, 240);
    arrow->name = "arrow";
    g->arrow_ = arrow;
    // The arrow bobs between y 240 and 190 until it is hidden.
    g->loopTweens(
        arrow,
        [](const ObjectPtr& o, int leg) {
            // The first leg goes up to 190. After that an arrow at exactly 190 goes down to 240
            // and one anywhere else goes to 190.
            platform::TweenParams p;
            p.time = 1000;
            p.y = leg == 0 || o->y != 190 ? 190 : 240;
            return p;
        },
        true);

    g->makeRedo(kTutorialResetX, kTutorialResetY);
    showFlingInstructions(root);
    g->startWatch();
    return g;
}

void FlingGame::makeRedo(double x, double y) {
    // A child of the root and not of the playfield, so the camera does not carry it away. It stays
    // hidden until a throw is judged over.
    redo_ = imageAt(root_.get(), "undo.png", x, y);
    redo_->name = "redo";
    redo_->isVisible = false;
    std::weak_ptr<FlingGame> weak = weak_from_this();
    redo_->addTouchListener(controlTouch([weak] {
        if (auto self = weak.lock()) self->retry();
    }));
}

void FlingGame::startWatch() {
    std::weak_ptr<FlingGame> weak = weak_from_this();
    // The handle is kept so that end() can remove the listener; the weak pointer keeps the
    // listener from holding the game alive.
    watchListener_ = platform::addFrameListener(
        [weak](const platform::FrameEvent&) {
            if (auto self = weak.lock()) self->watchFrame();
        },
        root_);
}

ObjectPtr FlingGame::staticPiece(const std::string& file, double x, double y, const std::string& kind, Shape shape) {
    auto img = imageAt(playfield_.get(), file, x, y);
    img->name = kind;
    physics::addBody(img, BodyType::Static, {shape});
    return img;
}

void FlingGame::buildEntry(const LayoutEntry& e) {
    // The place the entry's first piece will take, so a branch with a contact reaction must push
    // that piece before any other. It can differ from the entry's number in the layout: a spinner
    // adds two pieces, garbage and balloons none.
    const std::size_t index = pieces_.size();
    std::weak_ptr<FlingGame> weak = weak_from_this();
    auto react = [weak, index, kind = e.name](const physics::Contact& c) {
        if (auto self = weak.lock()) self->reactTo(kind, index, c);
    };
    const Shape pieceBox = solid(Shape::box(), 0.5, 0.3);

    if (e.name == "goal") {
        auto shape = solid(Shape::circle(1), 0.5, 0.3);
        // As a sensor the tutorial's goal lets the animal pass through; in a puzzle the animal
        // bounces off it.
        shape.isSensor = tutorial_;
        goal_ = staticPiece(e.image, e.x, e.y, "goal", shape);
        physics::bodyOf(goal_.get())->addCollisionListener(react);
        pieces_.push_back(Piece{goal_, "goal"});
    } else if (e.name == "star") {
        // The copy is made a sensor, so a star reports contacts without stopping anything. Its
        // point is stored in the piece because the tutorial's retry puts the star back there.
        auto star = staticPiece(e.image, e.x, e.y, "star", Shape(pieceBox).sensor());
        physics::bodyOf(star.get())->addCollisionListener(react);
        pieces_.push_back(Piece{star, "star", 0, e.x, e.y});
    } else if (e.name == "block" || e.name == "ball") {
        const bool ball = e.name == "ball";
        auto o = staticPiece(ball ? "ball.png" : "block.png", e.x, e.y, e.name,
                             ball ? solid(Shape::circle(0.5), 0.5, 0.3) : pieceBox);
        pieces_.push_back(Piece{o, e.name});
    } else if (std::find(std::begin(kStillBoxes), std::end(kStillBoxes), e.name) != std::end(kStillBoxes)) {
        auto o = staticPiece(e.image, e.x, e.y, e.name, pieceBox);
        if (bounces(e.name)) physics::bodyOf(o.get())->addCollisionListener(react);
        pieces_.push_back(Piece{o, e.name});
    } else if (auto rule = std::find_if(std::begin(kMovers), std::end(kMovers),
                                        [&](const MoverRule& r) { return e.name == r.kind; });
               rule != std::end(kMovers)) {
        auto o = staticPiece(e.image, e.x, e.y, e.name, pieceBox);
        if (bounces(e.name)) physics::bodyOf(o.get())->addCollisionListener(react);
        // Start and end are both stored: an mvb at (50, 60) gets the end (50, 160).
        pieces_.push_back(Piece{o, e.name, 0, e.x, e.y, e.x + rule->dx, e.y + rule->dy});
        startMover(pieces_.back(), rule->legMs);
    } else if (e.name == "spinner") {
        auto pivotShape = solid(Shape::box(), 0.5, 0.3);
        pivotShape.density = 5;
        // The arm is dynamic and hangs on a fixed pivot by a joint at their common point, so a hit
        // can change its spin. Both go into pieces_, so that end() removes both.
        auto pivot = staticPiece("pivot.png", e.x, e.y, "spinner", pivotShape);
        auto arm = imageAt(playfield_.get(), "tree-pivot.png", e.x, e.y);
        arm->name = "spinnerarm";
        auto armBody = physics::addBody(arm, BodyType::Dynamic, {pivotShape});
        physics::newPivotJoint(physics::bodyOf(pivot.get()), armBody, e.x, e.y);
        armBody->setAngularVelocity(60);
        pieces_.push_back(Piece{pivot, "spinner"});
        pieces_.push_back(Piece{arm, "spinner"});
    } else if (e.name == "spring") {
        pieces_.push_back(Piece{makeSpring(e.x, e.y, e.rotation, 0.9), "spring"});
    } else if (e.name == "garbage") {
        // Not added to pieces_; loopTweens() records it in moving_, which is how end() finds it.
        // The same goes for balloons.
        makeGarbage(e.x, e.y);
    } else if (e.name == "balloon") {
        makeFloatBalloon(e.x, e.y);
    } else if (e.name == "animal") {
        // The start point and an empty slot are set now, since the picture may arrive after later
        // entries have been built. Until then animal_ is null and touches do nothing.
        start_ = {e.x, e.y};
        pieces_.push_back(Piece{nullptr, "animal"});
        const std::size_t slot = pieces_.size() - 1;
        const double x = e.x, y = e.y;
        content::mediamodule::downloadFile(core::currentZooName + "-training.png",
                                           [weak, slot, x, y](bool ok, std::optional<platform::BaseDir> dir) {
                                               auto self = weak.lock();
                                               // After end() the playfield has been removed, so a
                                               // late picture must not be placed.
                                               if (!self || self->ended_) return;
                                               if (ok && dir)
                                                   self->placeAnimal(slot, x, y,
                                                                     core::currentZooName + "-training.png", *dir,
                                                                     true);
                                               else
                                                   self->placeAnimal(slot, x, y, "defaultitem.png",
                                                                     platform::BaseDir::Resource, true);
                                           });
    }
    // Any other kind adds nothing.
}

void FlingGame::placeAnimal(std::size_t slot, double x, double y, const std::string& file, platform::BaseDir dir,
                            bool tint) {
    auto img = imageAt(playfield_.get(), file, x, y, dir);
    img->name = "animal";
    if (tint) tintWithAnimalMask(*img);
    auto body = physics::addBody(img, BodyType::Dynamic, {solid(Shape::box(), 0.5, 0.3).material(0.5, 0.5, 0.3)});
    // A kinematic body is not moved by gravity, so the animal stays put while it waits and while
    // it is dragged; fling() makes it dynamic.
    body->setType(BodyType::Kinematic);
    animal_ = img;
    // Filling the slot lets end() remove the animal and its body together with the other pieces.
    if (slot < pieces_.size()) pieces_[slot].object = img;
}

// Runs an endless chain of tweens, asking `next` for each leg with a count that starts at 0. The
// object is entered in moving_ first, so end() can cancel the chain.
void FlingGame::loopTweens(const ObjectPtr& o, LegMaker next, bool whileVisible) {
    moving_.push_back(o);
    struct Loop {
        std::weak_ptr<FlingGame> game;
        LegMaker next;
        bool whileVisible;
        int leg = 0;
    };
    // Each leg's completion starts the next; the loop lives in the running tween only.
    struct Runner {
        static void run(const std::shared_ptr<Loop>& loop, const ObjectPtr& obj) {
            auto game = loop->game.lock();
            // Checked before each leg, so a chain stops at the next completion after the game ends
            // or the object goes. With whileVisible, hiding the object stops it for good, as
            // nothing starts it again.
            if (!game || game->ended_ || obj->isRemoved() || (loop->whileVisible && !obj->isVisible)) return;
            platform::TweenParams p = loop->next(obj, loop->leg++);
            p.onComplete = [loop](const ObjectPtr& done) { run(loop, done); };
            platform::transitionTo(obj, p);
        }
    };
    Runner::run(std::make_shared<Loop>(Loop{weak_from_this(), std::move(next), whileVisible}), o);
}

void FlingGame::startMover(Piece& piece, double legMs) {
    // The values are copied out, because the piece sits in a vector that may move its contents as
    // more entries are added.
    const double sx = piece.sx, sy = piece.sy, ex = piece.ex, ey = piece.ey;
    loopTweens(piece.object, [=](const ObjectPtr& obj, int) {
        // Exactly at the end it goes back to the start, anywhere else to the end.
        const bool atEnd = obj->x == ex && obj->y == ey;
        // The comparison above is exact, so it relies on each tween finishing precisely on its
        // target.
        platform::TweenParams p;
        p.time = legMs;
        p.x = atEnd ? sx : ex;
        p.y = atEnd ? sy : ey;
        return p;
    });
}

// ---- garbage, balloons and springs ----------------------------------------------

void FlingGame::replayFromEntry(const ObjectPtr& o, double x, double y, double firstMs, std::optional<double> toX,
                                std::optional<double> toY) {
    // An axis passed as empty gets no target, so garbage moves along x and a balloon along y.
    loopTweens(o, [=](const ObjectPtr& obj, int leg) {
        // Every trip after the first starts again from the entry's point and takes 3000 ms.
        if (leg > 0) {
            obj->x = x;
            obj->y = y;
        }
        platform::TweenParams p;
        p.time = leg == 0 ? firstMs : 3000;
        p.x = toX;
        p.y = toY;
        return p;
    });
}

ObjectPtr FlingGame::makeGarbage(double x, double y) {
    auto o = imageAt(playfield_.get(), "trash.png", x, y);
    o->name = "garbage";
    // A bounce above 1 sends back more speed than came in, so the animal leaves garbage faster
    // than it hit it.
    auto body = physics::addBody(o, BodyType::Dynamic, {solid(Shape::circle(15), 0.1, 1.2).material(0.1, 0.1, 1.2)});
    body->setAngularVelocity(360);
    // The tween carries it along its row: gravity would only drag it off the line.
    body->setGravityScale(0);
    // Straight to the right, to the ground's end.
    replayFromEntry(o, x, y, 4800.0 * screensWidth_, ground_ ? ground_->width() : kScreenW * screensWidth_,
                    std::nullopt);
    return o;
}

// Uses the same loop as garbage, but without the spin. In a field two screens high the first trip
// takes 6000 ms and later ones 3000.
ObjectPtr FlingGame::makeFloatBalloon(double x, double y) {
    auto o = imageAt(playfield_.get(), "balloon.png", x, y);
    auto body = physics::addBody(o, BodyType::Dynamic, {solid(Shape::circle(30), 0.1, 1.2).material(0.1, 0.1, 1.2)});
    // The tween carries it straight up; gravity would only drag it off the line.
    body->setGravityScale(0);
    // Straight up, to the playfield's top.
    replayFromEntry(o, x, y, 3000.0 * screensHeight_, std::nullopt, -kScreenH * (screensHeight_ - 1));
    return o;
}

ObjectPtr FlingGame::makeSpring(double x, double y, double rotation, double bounce) {
    auto o = platform::newImage(playfield_.get(), "spring.png");
    // With its reference point at the foot, the spring stays on its spot when its height is
    // squashed.
    o->setReferencePoint(platform::RefPoint::BottomCenter);
    o->x = x;
    o->y = y;
    o->rotation = rotation;
    o->name = "spring";
    // The strip's corners are measured from the picture's middle: for 60 by 40 points it runs from
    // x -28 to 27 and from y -20 to -7.
    const double w = o->width(), h = o->height();
    // A strip 13 points deep along the top edge, 2 in from the left and 3 from the right.
    auto shape = Shape::polygon({{2 - w / 2, -h / 2}, {w / 2 - 3, -h / 2}, {w / 2 - 3, 13 - h / 2}, {2 - w / 2, 13 - h / 2}})
                     .material(1, 0.3, bounce);
    physics::addBody(o, BodyType::Static, {shape});
    // One listener serves every spring in the show, so only the first spring adds it; end()
    // removes it. It responds to whatever touches a spring, not just the animal.
    if (!springListener_) {
        springListener_ = physics::addCollisionListener([](const physics::Contact& c) {
            if (c.phase != physics::ContactPhase::Began) return;
            auto o1 = c.self ? c.self->object() : nullptr;
            if (o1 && o1->name == "spring") springDecline(o1);
        });
    }
    return o;
}

// Squashes the spring to half its height in 100 ms; completion hands over to springRestore(),
// which takes 500 ms to bring it back.
void FlingGame::springDecline(const ObjectPtr& spring) {
    platform::TweenParams p;
    p.time = 100;
    p.yScale = 0.5;
    p.onComplete = [](const ObjectPtr& o) { springRestore(o); };
    platform::transitionTo(spring, p);
}

void FlingGame::springRestore(const ObjectPtr& spring) {
    platform::TweenParams p;
    p.time = 500;
    p.yScale = 1;
    platform::transitionTo(spring, p);
}

// ---- play -----------------------------------------------------------------------

bool FlingGame::onFlingTouch(platform::TouchEvent& ev) {
    if (closed_ || ended_ || !flingArmed_ || !animal_) return true;
    if (ev.phase == platform::TouchPhase::Began) {
        // Turns the field's y into the screen's: an animal one and a half screens down is looked
        // for at half a screen.
        const double ay = tutorial_ ? animal_->y : std::fmod(animal_->y, kScreenH);
        // The reach is a whole picture width and height on each side of its centre, so a picture
        // 60 wide accepts a finger up to 60 points away.
        const bool onAnimal =
            std::abs(ev.x - animal_->x) <= animal_->width() && std::abs(ev.y - ay) <= animal_->height();
        if (onAnimal && (tutorial_ || !flightOver_)) {
            dragging_ = true;
            moveCount_ = 1;
            // With the focus set, later moves and the release come to the background even when the
            // finger is over something else.
            platform::setFocus(background_, ev.id);
        }
        return true;
    }
    if (!dragging_) return true;
    // In a puzzle a long drag throws by itself, so the animal cannot be carried to the goal. The
    // count starts at 1: a limit of 10 would let nine moves follow the finger and throw on the
    // tenth.
    if (ev.phase == platform::TouchPhase::Ended || ev.phase == platform::TouchPhase::Cancelled ||
        (!tutorial_ && moveCount_ >= kFlingMaxDragEvents)) {
        fling(ev);
        return true;
    }
    // A move: the animal follows the finger (in a tall field, within its own row of screens).
    animal_->x = ev.x;
    // Adds back the screens above the animal: at one and a half screens down, a finger a quarter
    // of the way down puts it at one and a quarter.
    animal_->y = tutorial_ ? ev.y : ev.y + kScreenH * std::trunc(animal_->y / kScreenH);
    ++moveCount_;
    return true;
}

// Throws in the direction of the drag at a fixed speed, however long the drag was: a drag of (30,
// -40) has length 50 and gives 0.6 and -0.8 of the speed.
void FlingGame::fling(const platform::TouchEvent& ev) {
    dragging_ = false;
    inFlight_ = true;
    flightSeconds_ = 0;
    // Must be set here, or the first watched frame would count the time since an earlier throw as
    // flight.
    lastClock_ = platform::clock::now();
    double dx = ev.x - ev.xStart, dy = ev.y - ev.yStart;
    if (dx == 0) dx = 0.00001;
    if (dy == 0) dy = -0.00001;
    const double len = std::hypot(dx, dy);
    const double speed = tutorial_ ? kTutorialFlingSpeed : kFlingSpeed;
    if (auto body = physics::bodyOf(animal_.get())) {
        body->setType(BodyType::Dynamic);
        body->setLinearVelocity(speed * dx / len, speed * dy / len);
        body->setAngularVelocity(kFlingSpinDegPerSecond);
    }
    // One throw per arming; retry() sets this again.
    flingArmed_ = false;
    moveCount_ = 1;
    if (platform::focusOf(ev.id) == background_) platform::setFocus(nullptr, ev.id);
}

// Judges the throw once a frame. Standing still comes first, then leaving the field, then the time
// limit; the camera follows when none of them applies.
void FlingGame::watchFrame() {
    if (closed_ || ended_ || !watchOn_) return;
    if (inFlight_ && animal_) {
        const long long now = platform::clock::now();
        flightSeconds_ += now - lastClock_;
        lastClock_ = now;
        // In the tutorial a second of flight is enough to offer the redo button, but the throw
        // itself goes on.
        if (tutorial_ && flightSeconds_ >= 1 && !flightOver_) {
            flightOver_ = true;
            redo_->isVisible = true;
            arrow_->isVisible = false;
        }
        // Rounded down to whole points, so movement within a single point counts as standing
        // still.
        const std::pair<long long, long long> pos{static_cast<long long>(std::floor(animal_->x)),
                                                   static_cast<long long>(std::floor(animal_->y))};
        if (previous_ && *previous_ == pos) {
            ++stillFrames_;
            // The eighth unchanged frame ends the throw. Movement does not clear the count,
            // retry() does, so unchanged frames add up over a throw. Once the tutorial's goal is
            // reached, the animal is left where it lies.
            if (stillFrames_ > 7 && !(tutorial_ && goalReached_)) {
                flightOver_ = true;
                redo_->isVisible = true;
                retry();
            }
        } else if (!tutorial_ && !flightOver_ &&
                   (animal_->x > rightWall_->x || animal_->x < leftWall_->x || animal_->y < ceiling_->y ||
                    animal_->y > ground_->y)) {
            flightOver_ = true;
            redo_->isVisible = true;
            retry();
        } else if (!tutorial_ && flightSeconds_ >= 10 && !flightOver_) {
            // The animal flies on; the player puts it back with the redo button.
            flightOver_ = true;
            redo_->isVisible = true;
            // Stops the camera and these checks for the rest of the throw; retry() switches them
            // on again.
            watchOn_ = false;
        } else {
            previous_ = pos;
            moveCamera();
        }
    }
    // Counts down on watched frames even when no throw is under way.
    if (bouncePause_ > 0) --bouncePause_;
}

void FlingGame::moveCamera() {
    if (tutorial_ || !animal_) return;
    // The field starts to move once the animal passes x 240: in a field two screens wide, x 300
    // gives -60. The outer max stops it at the last screen, so nothing beyond the right edge
    // shows.
    playfield_->x = std::max(240 - std::max(animal_->x, 240.0), -kScreenW * (screensWidth_ - 1));
    playfield_->y = std::max(std::min(-animal_->y, 0.0), -kScreenH * (screensHeight_ - 1));
}

// Handles the start of a contact for stars, the goal and the bars that sound. A star takes a
// contact with anything, while the goal needs the animal.
void FlingGame::reactTo(const std::string& kind, std::size_t index, const physics::Contact& c) {
    if (c.phase != physics::ContactPhase::Began || closed_ || ended_) return;
    const bool byAnimal = animal_ && c.other && c.other->object() == animal_;
    if (kind == "star") {
        collectStar(index);
    } else if (kind == "goal") {
        if (byAnimal && !goalReached_) {
            // Stops the watch, so the animal's coming to rest cannot trigger a retry behind the
            // result dialog.
            if (!tutorial_) watchOn_ = false;
            goal_->isVisible = false;
            // Ignores further contacts with the goal. A puzzle's retry clears it, but the
            // tutorial's does not, so its dialog comes up once and stays.
            goalReached_ = true;
            if (!tutorial_) core::playSound(core::coinSound);
            showResult();
        }
    } else if (tutorial_) {
        // The tutorial's bar sounds at every contact, whatever touches it.
        core::playSound(core::bounceSound);
    } else if (byAnimal && bouncePause_ == 0) {
        // Spaces the sounds out: after one, contacts stay silent for the next 10 watched frames.
        bouncePause_ = 10;
        core::playSound(core::bounceSound);
    }
}

void FlingGame::collectStar(std::size_t index) {
    if (index >= pieces_.size()) return;
    Piece& star = pieces_[index];
    // A star counts once, however many contacts it reports while it flies off. A puzzle's retry
    // leaves the mark set, so its stars add up over several throws.
    if (star.hit != 0 || !star.object) return;
    star.hit = 1;
    ++stars_;
    core::playSound(core::coinSound);
    platform::TweenParams p;
    p.time = 1000;
    p.x = star.object->x + static_cast<double>(platform::rnd::integer(-100, 100));
    p.y = star.object->y + static_cast<double>(platform::rnd::integer(-75, 75));
    p.rotation = 360;
    p.alpha = 0;
    // The handle is kept so that retry() and end() can cancel the flight before it finishes.
    flyOffs_.push_back(platform::transitionTo(star.object, p));
}

// ---- result, retry, yay and close ------------------------------------------------

void FlingGame::showResult() {
    // Built once and then reused; the texts are filled in at each showing because the star count
    // may have changed.
    if (!dialog_) buildResultDialog();
    fillResultDialog();
    dialog_->isVisible = true;
    dialog_->toFront();
    if (close_) close_->isVisible = false;
}

void FlingGame::buildResultDialog() {
    auto parts = newResultDialog("flingresult");
    dialog_ = parts.group;
    dialogContent_ = parts.content;
    if (tutorial_) {
        // The tutorial's dialog stays up over further throws: drawn smaller, it
        // leaves the animal's start place and the redo button free below it.
        dialog_->xScale = dialog_->yScale = 0.85;
        // Centres the smaller dialog: the 15 percent of the width it gives up is split between
        // both sides.
        dialog_->x = kScreenW * (1 - 0.85) / 2;
        dialog_->y = -7;
    }
    std::weak_ptr<FlingGame> weak = weak_from_this();
    auto yay = core::newButton(core::getTranslationText("yay"), controlRelease([weak] {
                                   if (auto self = weak.lock()) self->yay();
                               }),
                               controlPress());
    yay->name = "yay";
    dialog_->insert(yay);
    yay->x = tutorial_ ? kResultMiddleButtonX : kResultLeftButtonX;
    yay->y = kResultButtonY;
    yayButton_ = yay;
    if (!tutorial_) {
        auto retry = core::newButton(core::getTranslationText("retry"), controlRelease([weak] {
                                         if (auto self = weak.lock()) self->retry();
                                     }),
                                     controlPress());
        retry->name = "retry";
        dialog_->insert(retry);
        retry->x = kResultRightButtonX;
        retry->y = kResultButtonY;
        retryButton_ = retry;
    }
}

void FlingGame::fillResultDialog() {
    // Three stars read as 30 bonus coins and, in a puzzle, 15 on the sale price, the same amounts
    // that yay() books.
    std::string line = core::getTranslationText("bonuscoins", 10LL * stars_);
    if (!tutorial_) line += ", " + core::getTranslationText("saleprice", 5LL * stars_);
    // The tutorial shows one total, 160 for two stars, while a puzzle shows its base coins and
    // leaves the bonus to the line below.
    fillResultContent(*dialogContent_, tutorial_ ? coins_ + 10LL * stars_ : coins_, stars_, line);
    // With three stars Retry is taken away and Yay moves to the middle. A puzzle's count does not
    // fall again, so the button need not come back.
    if (!tutorial_ && stars_ >= 3) {
        yayButton_->x = kResultMiddleButtonX;
        retryButton_->isVisible = false;
    }
}

// Called by the redo and Retry buttons and by watchFrame() itself. It puts the animal back at
// start_ and clears the state of the throw, so a new drag can begin.
void FlingGame::retry() {
    stillFrames_ = 0;
    if (closed_ || ended_) return;
    if (!tutorial_) {
        if (dialog_) dialog_->isVisible = false;
        goalReached_ = false;
        if (close_) close_->isVisible = true;
        playfield_->x = 0;
        playfield_->y = -kScreenH * (screensHeight_ - 1);
    }
    if (animal_) {
        if (auto body = physics::bodyOf(animal_.get())) {
            // Kinematic first, so gravity no longer pulls. The speeds must be zeroed as well,
            // since a kinematic body keeps moving at the velocity it has.
            body->setType(BodyType::Kinematic);
            body->setLinearVelocity(0, 0);
            body->setAngularVelocity(0);
            body->setTransform(start_.x, start_.y, 0);
        }
    }
    redo_->isVisible = false;
    flightOver_ = inFlight_ = dragging_ = false;
    moveCount_ = 0;
    if (tutorial_) {
        // The tutorial starts its stars again from nothing.
        stars_ = 0;
        for (Piece& p : pieces_) {
            if (p.myName != "star" || !p.object) continue;
            // The flight is cancelled before the values are put back, otherwise it would go on
            // moving and fading the star.
            platform::cancelTransitionsOf(p.object.get());
            p.hit = 0;
            p.object->x = p.sx;
            p.object->y = p.sy;
            p.object->alpha = 1;
            p.object->rotation = 0;
        }
        flyOffs_.clear();
    } else {
        for (auto id : flyOffs_) platform::cancelTransition(id);
        flyOffs_.clear();
        // Brings back the goal, which was hidden when the animal reached it. Stars are left out,
        // as those already collected stay counted.
        for (Piece& p : pieces_)
            if (p.myName != "star" && p.object) p.object->isVisible = true;
    }
    flingArmed_ = true;
    watchOn_ = true;
}

// Pays for the show and ends it. The guard keeps a second tap from paying twice.
void FlingGame::yay() {
    if (ended_ || closed_) return;
    if (tutorial_) {
        if (core::vibrationMode == core::VIBRATION_ON) platform::device::vibrate();
        core::addCoins(coins_ + 10LL * stars_);
        core::addPoints(points_);
        core::setAnimalInfoValue("lastshow", 1);
        // Copied before end(), so the callback does not depend on the game's state after
        // everything has been removed.
        auto onYay = onYay_;
        end();
        if (onYay) onYay();
        return;
    }
    const int stars = stars_;
    core::addCoins(coins_ + 10LL * stars);
    core::addPoints(points_);
    end();
    // Three stars store 15; without a star the earlier value is left as it was.
    if (stars > 0) core::setAnimalInfoValue("lastshow", 5LL * stars);
    auto onEnd = onEnd_;
    if (onEnd) onEnd(true);
}

void FlingGame::close() {
    if (closed_ || ended_) return;
    // Leaves without coins or points, and the handler is told false where yay() tells it true.
    closed_ = true;
    end();
    auto onEnd = onEnd_;
    if (onEnd) onEnd(false);
}

void FlingGame::end() {
    if (ended_) return;
    // Set before anything is taken down, so a tween or contact that reports during the removal
    // finds the game over and does nothing.
    ended_ = true;
    watchOn_ = false;
    // The chains are cancelled before their objects go, so no further leg starts on them.
    for (const auto& o : moving_) platform::cancelTransitionsOf(o.get());
    for (auto id : flyOffs_) platform::cancelTransition(id);
    if (springListener_) physics::removeCollisionListener(springListener_);
    springListener_ = 0;
    if (watchListener_) platform::removeFrameListener(watchListener_);
    watchListener_ = 0;
    removeAll();
}

void FlingGame::removeAll() {
    // Bodies go at once, not at the next step: nothing of the show collides any more.
    auto removeWithBody = [](const ObjectPtr& o) {
        if (!o) return;
        physics::removeBody(physics::bodyOf(o.get()));
        o->removeSelf();
    };
    if (dialog_) dialog_->removeSelf();
    for (const Piece& p : pieces_) removeWithBody(p.object);
    // Garbage and balloons are found here. Movers are in pieces_ too and the tutorial's arrow is
    // in the list below, so removeWithBody must put up with an object it has already removed.
    for (const auto& o : moving_) removeWithBody(o);
    for (const auto& o : {redo_, background_, ground_, ceiling_, leftWall_, rightWall_, arrow_, close_})
        removeWithBody(o);
    // The containers go last, after the bodies of the pieces inside them have been removed.
    if (playfield_) playfield_->removeSelf();
    if (root_) root_->removeSelf();
}

}  // namespace shows
