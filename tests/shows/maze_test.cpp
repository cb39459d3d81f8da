// The tilt maze: its levels and shape libraries, tilt control, coins, movers,
// the ground rule, and what the dispatcher pays for a finish or a close.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/gamestate.h"
#include "core/zooitems.h"
#include "platform/device.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/tilt.h"
#include "shows/mazelevels.h"
#include "shows/zooslice.h"
#include "shows/shapelibrary.h"
#include "shows/world2.h"
#include "shows/zooshows_all.h"
#include "shows_fixture.h"
#include "ui/dialog.h"

namespace {

namespace physics = platform::physics;
namespace w2 = shows::world2;
using showstest::ShowsTest;
using showstest::tr;

class MazeTest : public ShowsTest {
protected:
    // A game on a chosen level, reporting into `values`, its instructions closed.
    std::shared_ptr<w2::Maze> startLevel(int level, bool ok = true) {
        auto game = w2::Maze::start(level, [this](const std::string&, long long v) { values.push_back(v); });
        platform::stage().insert(game->group());
        driver.step();
        if (ok) {
            EXPECT_TRUE(driver.tapText(tr("ok")));
            driver.step();
        }
        return game;
    }
    // Puts the ball at a place, at rest, and lets one frame run.
    void carryBall(const std::shared_ptr<w2::Maze>& game, double x, double y) {
        auto body = physics::bodyOf(game->ball().get());
        ASSERT_TRUE(body);
        body->setTransform(x, y, 0);
        body->setLinearVelocity(0, 0);
        driver.step();
    }
    static double ballMass() {
        const double r = w2::kBallRadius / physics::kPointsPerMetre;
        return w2::kBallDensity * M_PI * r * r;
    }
    std::vector<long long> values;
};

TEST_F(MazeTest, EveryPlayedLevelBuildsAndTheLastIsNeverDrawn) {
    const auto& levels = shows::mazeLevels();
    ASSERT_EQ(levels.size(), 25u);
    for (int n = 1; n <= shows::kPlayedMazeLevels; ++n) {
        SCOPED_TRACE(n);
        auto game = startLevel(n, false);
        const auto& level = levels[static_cast<std::size_t>(n - 1)];
        char name[32];
        std::snprintf(name, sizeof name, "w2_lvl_%03d.png", n);
        EXPECT_EQ(level.maze, name);
        EXPECT_FALSE(w2::mazeShapes().get(level.mazePhysics).empty());
        EXPECT_EQ(game->coinObjects().size(), 3u);
        EXPECT_EQ(game->movers().size(), level.platform.size());
        EXPECT_EQ(game->wheels().size(), level.wheel.size());
        // The fixed goal goes only where a goal mover and a catcher both carry one.
        EXPECT_EQ(static_cast<bool>(game->fixedGoal()), !(level.GoalMove && level.Catcher11));
        EXPECT_EQ(game->catcher().size(), level.Catcher11 ? 4u : 0u);
        ASSERT_TRUE(game->ball());
        // Five seconds of the world running: every piece stays somewhere sensible.
        driver.step(150);
        for (const auto& child : game->group()->children()) {
            EXPECT_TRUE(std::isfinite(child->x) && std::isfinite(child->y)) << child->name;
            EXPECT_LT(std::abs(child->x), 2000) << child->name;
        }
        if (!game->catcher().empty()) {
            const auto& cup = game->catcher()[0];
            EXPECT_LT(std::abs(std::hypot(cup->x - 240, cup->y - 160) - std::hypot(level.Catcher11->x - 240, level.Catcher11->y - 20 - 160)), 5);
        }
        game->cleanup();
        game->group()->removeSelf();
        driver.step();
    }
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) {
        auto g = w2::create([](const std::string&, long long) {});
        drawn.insert(w2::current()->level());
        g.cleanup();
        g.group->removeSelf();
    }
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 24);
    EXPECT_EQ(physics::gravity().y, 10);
    EXPECT_EQ(physics::positionIterations(), 16);
    EXPECT_EQ(platform::tilt::eventRate(), 50);
    EXPECT_FALSE(platform::device::idleTimerEnabled());
}

// The points of a level's walls, every 4 points along each polygon's edges.
std::vector<platform::Point> wallPoints(const std::string& outline) {
    std::vector<platform::Point> pts;
    for (const auto& f : w2::mazeShapes().data.at(outline)) {
        const auto& v = f.shape;
        const std::size_t n = v.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            const double x0 = v[2 * i], y0 = v[2 * i + 1], x1 = v[(2 * i + 2) % v.size()], y1 = v[(2 * i + 3) % v.size()];
            const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 4));
            for (int k = 0; k < steps; ++k)
                pts.push_back({x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps});
        }
    }
    return pts;
}

// How far the walls of `a` reach from every wall of `b`, at most (once past `enough`, no further).
double farthestFrom(const std::vector<platform::Point>& a, const std::vector<platform::Point>& b, double enough) {
    double worst = 0;
    for (const auto& p : a) {
        double nearest = 1e9;
        for (const auto& q : b) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
        worst = std::max(worst, nearest);
        if (worst > enough) break;
    }
    return worst;
}

// Where a level's goal is: the fixed one, or else the goal that moves or the catcher's.
platform::Point goalOf(const shows::MazeLevel& l) {
    if (l.hole.x >= 0 && l.hole.x <= 480 && l.hole.y >= 0 && l.hole.y <= 320) return l.hole;
    for (const auto& p : l.platform)
        if (p.objname == "hole") return {p.x, p.y};
    if (l.GoalMove) return {l.GoalMove->x, l.GoalMove->y};
    if (l.Catcher11) return {l.Catcher11->x, l.Catcher11->y - 15};
    return l.hole;
}

TEST_F(MazeTest, EveryPlayedLevelIsItsOwnMaze) {
    // Pairwise, by more than a ball's width: some wall of one lies that far
    // from every wall of the other, and the starts and the goals lie that far apart.
    const auto& levels = shows::mazeLevels();
    const double width = 2 * w2::kBallRadius;
    std::vector<std::vector<platform::Point>> walls;
    for (int n = 1; n <= shows::kPlayedMazeLevels; ++n)
        walls.push_back(wallPoints(levels[static_cast<std::size_t>(n - 1)].mazePhysics));
    for (int a = 0; a < shows::kPlayedMazeLevels; ++a)
        for (int b = a + 1; b < shows::kPlayedMazeLevels; ++b) {
            SCOPED_TRACE(testing::Message() << "levels " << a + 1 << " and " << b + 1);
            const auto& la = levels[static_cast<std::size_t>(a)];
            const auto& lb = levels[static_cast<std::size_t>(b)];
            const auto& wa = walls[static_cast<std::size_t>(a)];
            const auto& wb = walls[static_cast<std::size_t>(b)];
            EXPECT_GT(std::max(farthestFrom(wa, wb, width), farthestFrom(wb, wa, width)), width);
            EXPECT_GT(std::hypot(la.ball.x - lb.ball.x, la.ball.y - lb.ball.y), width);
            const auto ga = goalOf(la), gb = goalOf(lb);
            EXPECT_GT(std::hypot(ga.x - gb.x, ga.y - gb.y), width);
        }
}

TEST_F(MazeTest, ShapeLibrariesScaleVerticesOnly) {
    const auto one = shows::item_physics::physicsData();
    const auto two = shows::item_physics::physicsData(2);
    ASSERT_EQ(one.data.size(), 8u);
    for (const auto& [name, fixtures] : one.data) {
        const auto& doubled = two.data.at(name);
        ASSERT_EQ(doubled.size(), fixtures.size());
        for (std::size_t i = 0; i < fixtures.size(); ++i) {
            EXPECT_EQ(doubled[i].density, fixtures[i].density);
            EXPECT_EQ(doubled[i].friction, fixtures[i].friction);
            EXPECT_EQ(doubled[i].isSensor, fixtures[i].isSensor);
            EXPECT_EQ(doubled[i].maskBits, 65535);
            for (std::size_t k = 0; k < fixtures[i].shape.size(); ++k)
                EXPECT_DOUBLE_EQ(doubled[i].shape[k], 2 * fixtures[i].shape[k]);
        }
    }
    auto coin = one.get("coin");
    ASSERT_EQ(coin.size(), 2u);
    for (const auto& s : coin) EXPECT_TRUE(s.isSensor);
    auto carrier = one.get("carrier");
    ASSERT_EQ(carrier.size(), 7u);
    for (const auto& s : carrier) EXPECT_FALSE(s.isSensor);
    EXPECT_EQ(shows::w2_maze_physics::physicsData().get("w2_lvl_001_physics").size(), 8u);
    // The toy factory: pictures with their top-left corner at (0, 0), no body.
    auto ball = shows::items::create("ball");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->name, "ball");
    const auto b = ball->contentBounds();
    EXPECT_NEAR(b.xMin, 0, 1e-9);
    EXPECT_NEAR(b.yMin, 0, 1e-9);
    EXPECT_NEAR(b.xMax, 18, 1e-9);
    EXPECT_FALSE(physics::bodyOf(ball.get()));
    EXPECT_EQ(shows::items::create("spring")->name, "spring");
    EXPECT_EQ(shows::w2_maze_physics::physicsData().get("w2_lvl_025_physics").size(), 3u);
}

TEST_F(MazeTest, RandomStartingPointsHoldForTheRun) {
    const double first = shows::mazeLevels()[1].platform.at(0).x;
    const auto& p = shows::mazeLevels()[1].platform[0];
    EXPECT_GE(first, p.sx);
    EXPECT_LE(first, p.ex);
    EXPECT_EQ(first, std::floor(first));
    auto game = startLevel(2, false);
    EXPECT_EQ(game->movers().at(0).axle->x, first);
    EXPECT_EQ(shows::mazeLevels()[1].platform.at(0).x, first);
}

TEST_F(MazeTest, TiltPushesAcrossAndCapsTheFall) {
    auto game = startLevel(1);
    auto body = physics::bodyOf(game->ball().get());
    ASSERT_TRUE(body);
    // Nothing but the pushes of this frame: the feed's own readings are level.
    for (double gy : {-1.0, 0.5}) {
        SCOPED_TRACE(gy);
        body->setTransform(240, 30, 0);
        body->setLinearVelocity(0, 0);
        platform::tilt::injectTilt({0, gy, -1});
        driver.step();
        EXPECT_NEAR(body->linearVelocity().x, -gy * w2::kTiltForce / ballMass(), 0.05);
    }
    body->setTransform(240, 30, 0);
    body->setLinearVelocity(40, 400);
    platform::tilt::injectTilt({0, 0, -1});
    EXPECT_NEAR(body->linearVelocity().y, 250, 1e-3);
    EXPECT_NEAR(body->linearVelocity().x, 40, 1e-3);

    // The right arrow held tips the device to the right: the ball goes right.
    body->setTransform(240, 30, 0);
    body->setLinearVelocity(0, 0);
    platform::tilt::setArrowHeld(platform::tilt::Arrow::Right, true);
    driver.step(3);
    EXPECT_GT(body->linearVelocity().x, 0);
    platform::tilt::setArrowHeld(platform::tilt::Arrow::Right, false);
}

TEST_F(MazeTest, TiltWaitsForOkAndStopsAtTheEnd) {
    auto game = startLevel(1, false);
    auto body = physics::bodyOf(game->ball().get());
    body->setTransform(240, 30, 0);
    body->setLinearVelocity(0, 0);
    platform::tilt::injectTilt({0, -1, 0});
    EXPECT_EQ(body->linearVelocity().x, 0);
    EXPECT_EQ(platform::tilt::tiltListenerCount(), 0u);
    game->beginPlay();
    EXPECT_EQ(platform::tilt::tiltListenerCount(), 1u);
    // The tilt hint's tweens are the game's like every other and end with it.
    const std::size_t before = game->runningTweens();
    game->showTiltHint({400, 280});
    EXPECT_EQ(game->runningTweens(), before + 2);
    driver.step(40);
    EXPECT_NEAR(driver.findByName("tilthint")->alpha, 1, 1e-9);
    game->cleanup();
    EXPECT_EQ(platform::tilt::tiltListenerCount(), 0u);
    EXPECT_EQ(game->runningTweens(), 0u);
}

TEST_F(MazeTest, CoinsCountOnceAndTheGoalReportsTheBonus) {
    auto game = startLevel(1);
    const auto coins = shows::mazeLevels()[0].coins;
    carryBall(game, coins[0].x, coins[0].y);
    carryBall(game, coins[0].x, coins[0].y - 40);
    carryBall(game, coins[0].x, coins[0].y);
    EXPECT_EQ(game->coinCount(), 1);
    EXPECT_FALSE(driver.findByName("coin1"));
    carryBall(game, coins[1].x, coins[1].y);
    EXPECT_EQ(game->coinCount(), 2);
    EXPECT_TRUE(values.empty());
    const auto hole = shows::mazeLevels()[0].hole;
    carryBall(game, hole.x, hole.y);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 20);
    EXPECT_FALSE(game->ball()->isVisible);
    EXPECT_FALSE(game->closeButton()->isVisible);
    // Nothing more is reported, and the close button is gone.
    carryBall(game, hole.x, hole.y - 40);
    carryBall(game, hole.x, hole.y);
    game->close();
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(MazeTest, CloseReportsOnceEvenBeforeOk) {
    auto game = startLevel(3, false);
    auto close = driver.findByName("mazeclose");
    ASSERT_TRUE(close);
    ASSERT_TRUE(driver.tapObject(close));
    ASSERT_TRUE(driver.tapObject(close));
    EXPECT_EQ(values, std::vector<long long>{-1});
}

TEST_F(MazeTest, MoversPingPongWithTheirWaits) {
    // Level 14: from its start end (200) to 300 over 2000 ms, 1000 ms waits at the start, 500 at the far end,
    // turning to 90 degrees on the way out and back to 0.
    auto game = startLevel(14, false);
    auto axle = game->movers().at(0).axle;
    auto at = [&](double ms) {
        driver.stepUntil([&] { return platform::engineTime() >= ms; }, 1000);
        return axle->x;
    };
    const double t0 = platform::engineTime();
    EXPECT_NEAR(at(t0 + 900), 200, 0.5);
    EXPECT_NEAR(at(t0 + 2000), 250, 3);
    EXPECT_NEAR(at(t0 + 3100), 300, 0.5);
    EXPECT_NEAR(axle->rotation, 90, 0.5);
    EXPECT_NEAR(at(t0 + 3450), 300, 0.5);
    EXPECT_NEAR(at(t0 + 4500), 250, 4);
    EXPECT_NEAR(at(t0 + 5600), 200, 0.5);
    EXPECT_NEAR(axle->rotation, 0, 0.5);
    EXPECT_NEAR(at(t0 + 6400), 200, 0.5);
    EXPECT_GT(at(t0 + 7000), 210);
    // The carried body rides along.
    EXPECT_NEAR(game->movers()[0].body->x, axle->x, 3);
}

TEST_F(MazeTest, ARiderIsCarriedAlongALeg) {
    // A carrier that goes across: a ball laid in its bowl during a wait rides
    // the next leg with it instead of being left behind.
    const auto& levels = shows::mazeLevels();
    int level = 0;
    for (int n = 1; n <= shows::kPlayedMazeLevels && !level; ++n)
        for (const auto& p : levels[static_cast<std::size_t>(n - 1)].platform)
            if (p.objname == "carrier" && p.sy == p.ey && std::abs(p.ex - p.sx) >= 100) level = n;
    ASSERT_GT(level, 0);
    auto game = startLevel(level);
    const auto* mover = &game->movers().at(0);
    for (const auto& m : game->movers())
        if (m.body->name == "carrier" && m.path.sy == m.path.ey) mover = &m;
    const auto& m = *mover;
    auto axleBody = physics::bodyOf(m.axle.get());
    ASSERT_TRUE(axleBody);
    // Wait until the carrier stands at one end with most of its wait ahead, then lay the ball in it.
    ASSERT_TRUE(driver.stepUntil([&] { return std::abs(axleBody->linearVelocity().x) < 0.5 &&
                                              platform::engineTime() < m.leg.enter + m.leg.delay - 400; },
                                 600));
    carryBall(game, m.body->x, m.body->y - w2::kBallRadius);
    driver.step(8);
    auto ball = game->ball();
    ASSERT_LT(std::abs(ball->x - m.body->x), 8);
    const double startX = m.body->x, startY = ball->y;
    double worst = 0;
    // Over the leg the ball keeps to the bowl, moving as far as the carrier.
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            worst = std::max(worst, std::abs(ball->x - m.body->x));
            return std::abs(m.body->x - startX) >= std::abs(m.path.ex - m.path.sx) - 0.5;
        },
        200));
    EXPECT_LT(worst, 14);
    EXPECT_NEAR(ball->y, startY, 6);
    EXPECT_NEAR(ball->x - startX, m.body->x - startX, 20);
}

TEST_F(MazeTest, TheGroundPutsTheBallBackOnTheEighthFrame) {
    auto game = startLevel(1);
    const auto start = game->ballStart();
    auto body = physics::bodyOf(game->ball().get());
    body->setTransform(240, 330, 0);
    body->setLinearVelocity(0, 50);
    int frames = 0;
    while (frames < 20 && std::hypot(game->ball()->x - start.x, game->ball()->y - start.y) > 1) {
        driver.step();
        ++frames;
    }
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 10);
    EXPECT_NEAR(body->linearVelocity().x, 0, 1e-6);
    EXPECT_FALSE(game->resetButton()->isVisible);
}

TEST_F(MazeTest, TheDispatcherPaysAFinishedMazeAndNothingForAClose) {
    w2::install();
    core::isNook = false;
    auto startMaze = [&] {
        for (int i = 0; i < 40; ++i) {
            auto group = shows::zooshows_all::newzooshow(
                [this](const std::string& kind, bool done) { reports.push_back(kind + (done ? ":true" : ":false")); });
            if (group->type == "minigame") return group;
            shows::zooshows_all::currentPuzzle()->close();
        }
        return shows::zooshows_all::ShowGroupPtr{};
    };
    reports.clear();
    auto group = startMaze();
    ASSERT_TRUE(group);
    reports.clear();
    driver.step();
    ASSERT_TRUE(driver.tapText(tr("ok")));
    auto game = w2::current();
    ASSERT_TRUE(game && game->ball());
    const long long coinsBefore = core::playerCoins, pointsBefore = core::playerPoints;
    const long long showBefore = lastShow();
    const auto& level = shows::mazeLevels()[static_cast<std::size_t>(game->level() - 1)];
    for (const auto& c : {level.coins[0], level.coins[1], level.coins[2]}) carryBall(game, c.x, c.y);
    // Every level's goal rides somewhere: the ball goes to whichever goal body there is.
    platform::ObjectPtr goal = game->fixedGoal() ? game->fixedGoal() : game->goalMover();
    ASSERT_TRUE(goal);
    carryBall(game, goal->x, goal->y);
    EXPECT_EQ(reports, std::vector<std::string>{"zooshow:true"});
    EXPECT_EQ(core::playerCoins, coinsBefore + 330);
    EXPECT_EQ(core::playerPoints, pointsBefore + 10);
    EXPECT_EQ(lastShow(), showBefore + 15);
    ASSERT_TRUE(shows::zooshows_all::miniGameResultDialog());
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-maze-result.png")));
    ASSERT_TRUE(driver.tapText(tr("yay")));
    EXPECT_FALSE(driver.findByName("world2"));

    reports.clear();
    auto second = startMaze();
    ASSERT_TRUE(second);
    reports.clear();
    const long long coinsNow = core::playerCoins;
    driver.step();
    ASSERT_TRUE(driver.tapName("mazeclose"));
    EXPECT_EQ(reports, std::vector<std::string>{"zooshow:false"});
    EXPECT_EQ(core::playerCoins, coinsNow);
    EXPECT_FALSE(driver.findByName("world2"));
}

TEST_F(MazeTest, ScreenshotOfAMazeLevel) {
    auto game = startLevel(14);
    driver.step(20);
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-maze-level.png")));
    EXPECT_TRUE(driver.shownByName("mazeclose"));
    game->cleanup();
    game->group()->removeSelf();
    // A level with the catcher and the goal mover, its instructions up.
    auto second = startLevel(10, false);
    driver.step(45);
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-maze-instructions.png")));
    auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName("mazeinstructions"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->options.text, tr("instructionsmaze"));
    EXPECT_TRUE(box->findByName("mazestrip"));
}

}  // namespace

namespace {

TEST_F(MazeTest, AnIPhoneHeldTheOtherWayPushesTheOtherWay) {
    core::isIPhone = true;
    struct Case {
        const char* orientation;
        double sign;
    };
    for (const Case& c : {Case{"landscapeLeft", 1}, Case{"landscapeRight", -1}}) {
        SCOPED_TRACE(c.orientation);
        platform::device::setOrientation(c.orientation);
        auto game = startLevel(1);
        // Turning the device during the game changes nothing.
        platform::device::setOrientation("landscapeLeft");
        auto body = physics::bodyOf(game->ball().get());
        body->setTransform(240, 30, 0);
        body->setLinearVelocity(0, 0);
        platform::tilt::injectTilt({0, -1, 0});
        driver.step();
        EXPECT_GT(body->linearVelocity().x * c.sign, 10);
        game->cleanup();
        game->group()->removeSelf();
    }
}

TEST_F(MazeTest, CabinsCircleOneWayAndCounterTurn) {
    // Level 9's cabin has ro -1, level 22's another value; a fish zoo shows the aquarium.
    chooseAnimal("goldfish", "255,255,255,255");
    for (int level : {9, 22}) {
        SCOPED_TRACE(level);
        auto game = startLevel(level, false);
        EXPECT_TRUE(driver.findByName("mazebackground"));
        EXPECT_EQ(std::dynamic_pointer_cast<platform::Image>(driver.findByName("mazebackground"))->file(),
                  "aquariumbg.png");
        const auto& parts = game->wheels().at(0);
        ASSERT_EQ(parts.size(), 3u);
        auto hub = physics::bodyOf(parts[2].get());
        auto cabin = physics::bodyOf(parts[0].get());
        driver.step(15);
        const double sign = level == 9 ? -1 : 1;
        EXPECT_GT(hub->angularVelocity() * sign, 20);
        // The cabin stays nearly upright while it circles.
        EXPECT_LT(std::abs(cabin->angularVelocity()), 5);
        game->cleanup();
        game->group()->removeSelf();
    }
}

}  // namespace

namespace {

TEST_F(MazeTest, ADeadEndStartsTheMazeOverAndCleanupCancelsIt) {
    auto game = startLevel(4);
    const auto coins = shows::mazeLevels()[3].coins;
    carryBall(game, coins[0].x, coins[0].y);
    ASSERT_EQ(game->coinCount(), 1);
    const auto firstBall = game->ball();
    const auto& zone = shows::mazeLevels()[3].deadends.at(0);
    carryBall(game, zone.x, zone.y);
    driver.step(30);  // 1 s: nothing yet
    EXPECT_EQ(game->ball(), firstBall);
    driver.step(50);  // past 2.5 s: the same level afresh, still playing, same callback
    EXPECT_NE(game->ball(), firstBall);
    EXPECT_EQ(game->coinCount(), 0);
    EXPECT_EQ(game->coinObjects().size(), 3u);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_TRUE(values.empty());

    // Left before the wait is over, nothing starts over.
    carryBall(game, zone.x, zone.y);
    const auto secondBall = game->ball();
    game->cleanup();
    driver.step(90);
    EXPECT_FALSE(game->ball());
    EXPECT_TRUE(secondBall->isRemoved());
    EXPECT_EQ(platform::physics::collisionListenerCount(), 0u);
}

// On the desktop the maze tilts by the arrow keys or a controller's stick and
// the food is sliced with the mouse: the instructions shown say so.
TEST_F(MazeTest, TheInstructionsNameTheDesktopsControls) {
    core::setTranslationKey("english");
    auto maze = shows::world2::Maze::start(1, [](const std::string&, long long) {});
    platform::stage().insert(maze->group());
    driver.step();
    auto mazeBox = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName("mazeinstructions"));
    ASSERT_TRUE(mazeBox);
    EXPECT_EQ(mazeBox->options.text, "Tilt with the arrow keys or a controller's stick to get the animal to the food :)");
    maze->cleanup();
    maze->group()->removeSelf();

    auto slice = shows::zooslice::newslice([](const std::string&, bool) {});
    driver.step();
    auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName("sliceinstructions"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->options.text, "Slice the food with the mouse! Cut 10 pieces, but don't touch the trash.");
}

}  // namespace
