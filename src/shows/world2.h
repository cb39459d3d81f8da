// The tilt maze: the animal, drawn as a ball, rolls through a maze as the
// device tilts, past three coins to the goal. `create` builds one game over
// a level drawn from 1 to 24 and returns its group with its cleanup; the game
// reports ("zooshow", 10 x coins) at a goal, or -1 when its close button is
// released, once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/tilt.h"
#include "shows/mazelevels.h"
#include "shows/shapelibrary.h"
#include "shows/zooshows_all.h"

namespace shows::world2 {

// Ball tuning.
constexpr double kBallDensity = 1.5, kBallFriction = 0.3, kBallBounce = 0.1;
constexpr double kBallRadius = 10;
constexpr double kTiltForce = 9;
constexpr double kMaxDownSpeed = 250;  // points per second
constexpr double kGravity = 10;
constexpr int kPositionIterations = 16;
constexpr double kTiltRate = 50;

class Maze : public std::enable_shared_from_this<Maze> {
public:
    // A mover's trips: the axle is a kinematic body given, each step, the
    // velocity that brings it to where its timetable puts it at the step's end,
    // so whatever rests on the carried body is carried by contact.
    struct Leg {
        double enter = 0, delay = 0, time = 0;  // ms
        platform::Point from, to;
        double fromRotation = 0;
        std::optional<double> toRotation;
        bool outward = true;  // towards the far end
    };
    struct Mover {
        platform::ObjectPtr axle, body;
        MazePlatform path;
        Leg leg;
    };

    // Builds and starts a game on `level` (1-based) into a new group.
    static std::shared_ptr<Maze> start(int level, zooshows_all::MazeResultHandler callback);

    void cleanup();
    void close();
    void resetBall();
    // The instruction dialog's OK: tilt and the per-frame watch begin.
    void beginPlay();
    void onTilt(const platform::tilt::TiltEvent& e);
    // The animated tilt hint, a second form of instructions no game shows: the
    // tilt picture grows at the centre, the apple slides down above `goal`.
    void showTiltHint(platform::Point goal);

    const platform::GroupPtr& group() const { return group_; }
    int level() const { return level_; }
    int coinCount() const { return coins_; }
    bool isPlaying() const { return playing_; }
    platform::ObjectPtr ball() const { return ball_; }
    platform::Point ballStart() const { return ballStart_; }
    platform::ObjectPtr resetButton() const { return resetButton_; }
    platform::ObjectPtr closeButton() const { return closeButton_; }
    const std::vector<Mover>& movers() const { return movers_; }
    const std::vector<platform::ObjectPtr>& coinObjects() const { return coinList_; }
    const std::vector<std::vector<platform::ObjectPtr>>& wheels() const { return wheels_; }
    const std::vector<platform::ObjectPtr>& catcher() const { return catcher_; }
    platform::ObjectPtr goalMover() const { return goalMover_; }
    platform::ObjectPtr fixedGoal() const { return hole_; }
    std::size_t runningTweens() const { return tweens_.size(); }

private:
    Maze() = default;
    void build();
    void makeBall(const std::string& file, platform::BaseDir dir);
    platform::ObjectPtr invisibleBox(double cx, double cy, double w, double h);
    void makeMover(std::size_t index);
    void trip(const platform::ObjectPtr& obj, double x, double y, std::optional<double> rotation, double time,
              double delay, std::function<void()> then);
    void nextTrip(const platform::ObjectPtr& obj, const MazePlatform& path);
    void driveMovers();
    void watchFrame();
    void onContact(const platform::physics::Contact& c);
    void win(const platform::ObjectPtr& goal);
    void deadEnd();
    void startOver();
    void stopListeners();
    void removePieces();
    void later(const std::string& name, double ms, std::function<void()> fn);
    void tween(const platform::ObjectPtr& obj, platform::TweenParams p);

    int level_ = 1;
    int coins_ = 0;
    bool closed_ = false, won_ = false, ended_ = false, playing_ = false;
    bool flip_ = false;
    bool ground_ = false;
    int groundCount_ = 0;
    zooshows_all::MazeResultHandler callback_;
    platform::GroupPtr group_, ballLayer_;
    platform::ObjectPtr ball_, resetButton_, closeButton_, dialog_;
    platform::Point ballStart_;
    std::vector<platform::ObjectPtr> frame_;  // background, borders, maze picture
    platform::ObjectPtr hole_, groundObj_, goalMover_;
    std::vector<platform::ObjectPtr> coinList_, springs_, deadends_, catcher_;
    std::vector<std::vector<platform::ObjectPtr>> wheels_;
    std::vector<Mover> movers_;
    std::vector<platform::physics::JointPtr> joints_;
    std::map<platform::ListenerId, platform::ObjectPtr> tweens_;
    std::map<std::string, platform::ListenerId> delayed_;
    platform::ListenerId frameListener_ = 0, tiltListener_ = 0, contactListener_ = 0, moverListener_ = 0;
};

// Starts a game for the dispatcher (the module's settings made at its first use).
zooshows_all::MazeGame create(zooshows_all::MazeResultHandler callback);
// The game in progress (the last one started), or nothing.
std::shared_ptr<Maze> current();
// The shape libraries, built once per run.
const ShapeLibrary& mazeShapes();
const ShapeLibrary& itemShapes();

// Installs the maze as the dispatcher's mini-game.
void install();
void reset();

}  // namespace shows::world2
