// A fling puzzle: a physics playfield built from a show record, the animal held
// on its start place until the player drags and lets go, then thrown at a fixed
// speed; stars it (or anything moving) touches are collected, the goal opens
// the result dialog. The tutorial's show is the same game with a fixed layout,
// a faster throw and its own rules for retry, the flight watch and the reward.
//
// The game owns nothing outside its root group except its result dialog (on
// top of the stage) and, while springs exist, one world collision listener;
// `end` removes all of it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "shows/showlist.h"

namespace shows {

// Pixels per second of every throw, and the spin it gives.
constexpr double kFlingSpeed = 800;
constexpr double kTutorialFlingSpeed = 1200;
constexpr double kFlingSpinDegPerSecond = 1450;
// The drag follows at most this many touch events (the press counted); the next one throws.
constexpr int kFlingMaxDragEvents = 65;
// The world a fling show plays under.
constexpr double kFlingGravity = 19.6;
constexpr int kFlingPositionIterations = 3;

// A piece of the playfield, in layout order.
struct Piece {
    platform::ObjectPtr object;  // null while the animal's picture is being fetched
    std::string myName;          // the kind; "" for balloons
    int hit = 0;                 // stars: 1 once collected
    double sx = 0, sy = 0;       // stars and movers: start place
    double ex = 0, ey = 0;       // movers: end place
};

class FlingGame : public std::enable_shared_from_this<FlingGame> {
public:
    // The end of a puzzle: true after "yay" (paid), false after close (nothing paid).
    using EndHandler = std::function<void(bool done)>;

    // Builds a puzzle's playfield into `root` and starts its play.
    static std::shared_ptr<FlingGame> puzzle(const platform::GroupPtr& root, const ShowRecord& record,
                                             EndHandler onEnd);
    // Builds the tutorial's fixed show into `root`; `onYay` runs after its reward is paid.
    static std::shared_ptr<FlingGame> tutorial(const platform::GroupPtr& root, std::function<void()> onYay);

    // The world settings this game plays under, set when it starts.
    static void applyWorldSettings();

    // Puts the animal back on its start place for another throw.
    void retry();
    // The result dialog's "yay" and the close button's release.
    void yay();
    void close();
    // Stops everything the game runs and removes what it built (the root included).
    void end();

    // The show's own parts, for the dispatcher and for tests.
    const platform::GroupPtr& root() const { return root_; }
    const platform::GroupPtr& playfield() const { return playfield_; }
    platform::ObjectPtr animal() const { return animal_; }
    platform::GroupPtr resultDialog() const { return dialog_; }
    const std::vector<Piece>& pieces() const { return pieces_; }
    int stars() const { return stars_; }
    long long coins() const { return coins_; }
    long long points() const { return points_; }
    bool inFlight() const { return inFlight_; }
    bool dragging() const { return dragging_; }
    bool flightOver() const { return flightOver_; }
    bool goalReached() const { return goalReached_; }
    bool isClosed() const { return closed_; }
    int stillFrames() const { return stillFrames_; }
    platform::Point startPlace() const { return start_; }

    // Piece builders; each adds its piece to the playfield.
    platform::ObjectPtr makeSpring(double x, double y, double rotation, double bounce);
    platform::ObjectPtr makeGarbage(double x, double y);
    platform::ObjectPtr makeFloatBalloon(double x, double y);
    // Springs squash: down to half height, then back.
    static void springDecline(const platform::ObjectPtr& spring);
    static void springRestore(const platform::ObjectPtr& spring);

private:
    FlingGame() = default;
    void buildFrame(const std::string& background, double leftWallX);
    void buildEntry(const LayoutEntry& entry);
    void placeAnimal(std::size_t slot, double x, double y, const std::string& file, platform::BaseDir dir,
                     bool tint);
    platform::ObjectPtr staticPiece(const std::string& file, double x, double y, const std::string& kind,
                                    platform::physics::Shape shape);
    // Tweens the object leg after leg while the show runs; `next` gives leg n's tween.
    using LegMaker = std::function<platform::TweenParams(const platform::ObjectPtr&, int leg)>;
    // With whileVisible the loop ends once the object is hidden.
    void loopTweens(const platform::ObjectPtr& o, LegMaker next, bool whileVisible = false);
    void makeRedo(double x, double y);
    void startWatch();
    void startMover(Piece& piece, double legMs);
    // Garbage and balloons: from (x, y) to the target and back to (x, y) at once, for ever.
    void replayFromEntry(const platform::ObjectPtr& o, double x, double y, double firstMs,
                         std::optional<double> toX, std::optional<double> toY);
    void reactTo(const std::string& kind, std::size_t index, const platform::physics::Contact& contact);
    void collectStar(std::size_t index);
    bool onFlingTouch(platform::TouchEvent& ev);
    void fling(const platform::TouchEvent& ev);
    void watchFrame();
    void moveCamera();
    void showResult();
    void buildResultDialog();
    void fillResultDialog();
    void removeAll();

    bool tutorial_ = false;
    EndHandler onEnd_;
    std::function<void()> onYay_;
    platform::GroupPtr root_, playfield_, dialog_, dialogContent_;
    platform::ObjectPtr background_, redo_, close_, arrow_, animal_, goal_;
    platform::ObjectPtr ground_, ceiling_, leftWall_, rightWall_;
    platform::ObjectPtr yayButton_, retryButton_;
    std::vector<Piece> pieces_;
    std::vector<platform::ObjectPtr> moving_;  // movers, garbage and balloons
    std::vector<platform::ListenerId> flyOffs_;
    platform::ListenerId springListener_ = 0;
    platform::ListenerId watchListener_ = 0;

    long long coins_ = 0, points_ = 0;
    int screensWidth_ = 1, screensHeight_ = 1;
    platform::Point start_;
    bool goalReached_ = false, flightOver_ = false, inFlight_ = false, dragging_ = false, closed_ = false;
    bool ended_ = false, flingArmed_ = true, watchOn_ = true;
    int stars_ = 0, stillFrames_ = 0, moveCount_ = 0, bouncePause_ = 0;
    long long flightSeconds_ = 0, lastClock_ = 0;
    std::optional<std::pair<long long, long long>> previous_;
};

}  // namespace shows
