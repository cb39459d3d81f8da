// Fling puzzles: the playfield built from a record, the throw, the flight
// watch, stars, the result dialog and what yay, retry and close pay.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "shows/flinggame.h"
#include "shows/showkit.h"
#include "shows_fixture.h"

namespace {

namespace ph = platform::physics;
using showstest::entry;
using showstest::ShowsTest;
using showstest::tr;

TEST_F(ShowsTest, ALayoutWithEveryKindBuilds) {
    shows::ShowRecord r;
    r.coins = 200;
    r.points = 25;
    const char* kinds[] = {"goal",  "block", "hb",   "vb",  "stone",   "shrub",  "mshrub",
                           "mvb",   "mvb2",  "mhb",  "mhb2", "ball",   "item",   "spinner",
                           "spring", "garbage", "balloon", "star", "animal"};
    double x = 40;
    for (const char* k : kinds) {
        r.layout.push_back(entry(x, 200, k));
        x += 22;
        if (std::string(k) == "block") r.layout.push_back(entry(x, 120, "teleporter"));
    }
    r.layout[14].rotation = 30;  // the spring
    shows::setShowList({r});
    startPuzzle(false);
    auto g = game();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->points(), 10) << "at most 10 points";
    EXPECT_EQ(g->coins(), 200);

    // Every kind has its place in the list (the spinner twice) except garbage,
    // balloons and the unknown kind.
    std::vector<std::string> names;
    for (const auto& p : g->pieces()) names.push_back(p.myName);
    const std::vector<std::string> expected = {"goal", "block", "hb",     "vb",      "stone",   "shrub", "mshrub",
                                               "mvb",  "mvb2",  "mhb",    "mhb2",    "ball",    "item",  "spinner",
                                               "spinner", "spring", "star", "animal"};
    EXPECT_EQ(names, expected);
    for (const auto& p : g->pieces()) {
        ASSERT_TRUE(p.object) << p.myName;
        EXPECT_TRUE(ph::bodyOf(p.object.get())) << p.myName;
    }
    ASSERT_TRUE(driver.findByName("garbage"));
    EXPECT_EQ(ph::bodyOf(driver.findByName("garbage").get())->type(), ph::BodyType::Dynamic);
    // The four frame bodies, the 18 pieces, garbage and balloon.
    EXPECT_EQ(ph::bodyCount(), 4u + 18u + 2u);
    EXPECT_EQ(ph::bodyOf(g->animal().get())->type(), ph::BodyType::Kinematic);

    // The movers travel their legs; the spinner's arm turns.
    auto mhb2 = g->pieces()[10].object;
    auto arm = g->pieces()[14].object;
    driver.step(29);
    EXPECT_NEAR(mhb2->x, g->pieces()[10].sx + 300, 0.5) << "1000 ms to the end";
    EXPECT_NEAR(ph::bodyOf(mhb2.get())->position().x, mhb2->x, 0.01) << "the body goes with it";
    driver.step(30);
    EXPECT_NEAR(mhb2->x, g->pieces()[10].sx, 0.5) << "and back";
    EXPECT_GT(std::abs(arm->rotation), 10);
    EXPECT_EQ(ph::collisionListenerCount(), 1u) << "the springs' squash";

    g->close();
    EXPECT_EQ(ph::collisionListenerCount(), 0u) << "springs of a show that ended squash nothing";
    EXPECT_EQ(platform::transitionCount(), 0u);
}

TEST_F(ShowsTest, PlayfieldSizesPlaceTheFrameAndTheRedoButton) {
    struct Case {
        int sw, sh;
        double groundY, rightX, playfieldY, balloonMs;
    };
    for (const Case& c : {Case{1, 1, 345, 490, 0, 3000}, Case{2, 2, 665, 970, -320, 6000}}) {
        SCOPED_TRACE(c.sw);
        shows::ShowRecord r = showstest::simpleRecord();
        r.screenswidth = c.sw;
        r.screensheight = c.sh;
        r.layout.back() = entry(60, 320.0 * c.sh - 40, "animal", "currentZooName");
        r.layout.push_back(entry(300, 320.0 * c.sh - 60, "balloon"));
        shows::setShowList({r});
        startPuzzle(false);
        auto g = game();
        EXPECT_DOUBLE_EQ(g->playfield()->y, c.playfieldY);
        EXPECT_DOUBLE_EQ(driver.findByName("ground")->y, c.groundY);
        EXPECT_DOUBLE_EQ(driver.findByName("rightbounds")->x, c.rightX);
        EXPECT_DOUBLE_EQ(driver.findByName("leftbounds")->x, -30);
        // The redo button waits on the animal's start place on screen.
        auto redo = driver.findByName("redo");
        EXPECT_FALSE(redo->isVisible);
        EXPECT_DOUBLE_EQ(redo->x, 60);
        EXPECT_DOUBLE_EQ(redo->y, 280);
        // The balloon's first climb takes 3000 ms per screen of height.
        platform::ObjectPtr balloon;
        for (auto& o : g->playfield()->children())
            if (o->name.empty()) balloon = o;
        ASSERT_TRUE(balloon);
        const double top = -320.0 * (c.sh - 1);
        const int frames = static_cast<int>(std::lround(c.balloonMs / platform::kFrameMs));
        driver.step(frames - 3);
        EXPECT_GT(balloon->y, top + 1);
        driver.step(2);
        EXPECT_NEAR(balloon->y, 320.0 * c.sh - 60, 12) << "back at its start for the next climb";
        g->close();
    }
}

TEST_F(ShowsTest, ThePressAndTheDragAimTheThrow) {
    startPuzzle();
    auto g = game();
    auto animal = g->animal();
    ASSERT_TRUE(animal);
    auto body = ph::bodyOf(animal.get());

    // A press released without moving: up and to the right at 45°, 800 pt/s.
    driver.touch(platform::TouchPhase::Began, 60, 280);
    EXPECT_TRUE(g->dragging());
    driver.touch(platform::TouchPhase::Ended, 60, 280);
    EXPECT_TRUE(g->inFlight());
    EXPECT_EQ(body->type(), ph::BodyType::Dynamic);
    auto v = body->linearVelocity();
    EXPECT_NEAR(v.x, 800 / std::sqrt(2.0), 0.5);
    EXPECT_NEAR(v.y, -800 / std::sqrt(2.0), 0.5);
    EXPECT_NEAR(body->angularVelocity(), 1450, 0.5);

    // A long drag: 64 moves follow the finger, the 65th throws from the touch's
    // start towards that point, at the same speed however far the finger went.
    g->retry();
    driver.touch(platform::TouchPhase::Began, 60, 280);
    for (int i = 1; i <= 64; ++i) driver.touch(platform::TouchPhase::Moved, 60 + i, 280);
    EXPECT_TRUE(g->dragging());
    EXPECT_DOUBLE_EQ(animal->x, 124);
    driver.touch(platform::TouchPhase::Moved, 60 + 65, 280 - 65);
    EXPECT_FALSE(g->dragging());
    EXPECT_TRUE(g->inFlight());
    v = body->linearVelocity();
    EXPECT_NEAR(v.x, 800 / std::sqrt(2.0), 0.5);
    EXPECT_NEAR(v.y, -800 / std::sqrt(2.0), 0.5);
    driver.touch(platform::TouchPhase::Ended, 300, 100);
    EXPECT_NEAR(body->linearVelocity().x, v.x, 40) << "the release after the throw does nothing";

    // A press away from the animal does nothing.
    g->retry();
    driver.touch(platform::TouchPhase::Began, 300, 100);
    EXPECT_FALSE(g->dragging());
    driver.touch(platform::TouchPhase::Ended, 300, 100);
    EXPECT_FALSE(g->inFlight());
}

TEST_F(ShowsTest, TheFlightWatchPutsTheAnimalBack) {
    startPuzzle();
    auto g = game();
    auto animal = g->animal();
    auto body = ph::bodyOf(animal.get());
    auto backOnStart = [&] {
        return !g->inFlight() && body->type() == ph::BodyType::Kinematic && animal->x == 60 && animal->y == 280;
    };

    // Eight still frames: a throw straight down onto the ground comes to rest.
    driver.touch(platform::TouchPhase::Began, 60, 280);
    driver.touch(platform::TouchPhase::Moved, 60.00001, 300);
    driver.touch(platform::TouchPhase::Ended, 60, 300);
    ASSERT_TRUE(g->inFlight());
    EXPECT_TRUE(driver.stepUntil(backOnStart, 200));
    EXPECT_FALSE(driver.findByName("redo")->isVisible);
    EXPECT_EQ(g->stillFrames(), 0);

    // Leaving the frame: carried past the right wall.
    throwAnimal(40, -40);
    driver.step(2);
    body->setTransform(500, 100, 0);
    driver.step(2);
    EXPECT_TRUE(backOnStart());

    // Ten seconds of flight: the redo button shows, the animal flies on, and
    // the watch waits for the player's retry.
    throwAnimal(40, -40);
    driver.step(2);
    platform::clock::advance(10);
    driver.step();
    EXPECT_TRUE(g->flightOver());
    EXPECT_TRUE(g->inFlight());
    auto redo = driver.findByName("redo");
    EXPECT_TRUE(redo->isVisible);
    driver.step(60);
    EXPECT_FALSE(backOnStart()) << "no automatic retry while waiting";
    // A press on the animal is refused meanwhile; the redo button puts it back.
    ASSERT_TRUE(driver.tapObject(redo));
    EXPECT_TRUE(backOnStart());
    EXPECT_FALSE(redo->isVisible);

    // The next throw is watched like the first.
    throwAnimal(0, 20);
    EXPECT_TRUE(driver.stepUntil(backOnStart, 200));
}

TEST_F(ShowsTest, StarsAndTheGoalOpenTheResultAndYayPays) {
    addZooShowQuest();
    const long long coins = core::playerCoins, points = core::playerPoints;
    startPuzzle();
    auto g = game();
    throwAnimal(40, -40);
    driver.step();
    // Through two stars, then onto the goal.
    carryAnimalTo(180, 80);
    carryAnimalTo(300, 160);
    EXPECT_EQ(g->stars(), 2);
    carryAnimalTo(180, 80);
    EXPECT_EQ(g->stars(), 2) << "a star counts once";
    carryAnimalTo(360, 80);
    ASSERT_TRUE(g->goalReached());
    auto dialog = g->resultDialog();
    ASSERT_TRUE(dialog && dialog->isVisible);
    EXPECT_FALSE(driver.shownByName("close")) << "no close button while the result shows";
    EXPECT_TRUE(driver.shownByText(tr("retry")));
    EXPECT_TRUE(dialog->findByText(core::getTranslationText("bonuscoins", 20) + ", " +
                                   core::getTranslationText("saleprice", 10)));
    EXPECT_FALSE(driver.findByName("goal")->isVisible);

    // A retry keeps the two stars and shows the goal and the close button again.
    ASSERT_TRUE(driver.tapText(tr("retry")));
    EXPECT_FALSE(dialog->isVisible);
    EXPECT_FALSE(g->goalReached());
    EXPECT_TRUE(driver.findByName("goal")->isVisible);
    EXPECT_TRUE(driver.shownByName("close"));
    EXPECT_EQ(g->stars(), 2);

    // The third star this time: all three hide "retry" and put yay in the middle.
    throwAnimal(40, -40);
    driver.step();
    carryAnimalTo(420, 200);
    carryAnimalTo(360, 80);
    ASSERT_TRUE(dialog->isVisible);
    EXPECT_FALSE(driver.shownByText(tr("retry")));
    EXPECT_DOUBLE_EQ(driver.findByName("yay")->x, shows::kResultMiddleButtonX) << "yay in the middle";

    ASSERT_TRUE(driver.tapText(tr("yay")));
    EXPECT_EQ(core::playerCoins, coins + 150 + 30);
    EXPECT_EQ(core::playerPoints, points + 10);
    EXPECT_EQ(lastShow(), 15);
    EXPECT_EQ(reports, std::vector<std::string>{"zooshow:true"});
    EXPECT_EQ(platform::db::asInt(core::questInfo.front(), "s1"), 1) << "do*zooshow counted";
    driver.step(2);
    EXPECT_FALSE(driver.findByName("playfield"));
    EXPECT_FALSE(driver.findByName("flingresult"));
    EXPECT_EQ(ph::bodyCount(), 0u);
}

TEST_F(ShowsTest, AWinWithoutStarsPaysTheRecordOnly) {
    shows::setShowList({showstest::simpleRecord(170, 25)});
    const long long coins = core::playerCoins, points = core::playerPoints;
    startPuzzle();
    throwAnimal(40, -40);
    driver.step();
    carryAnimalTo(360, 80);
    EXPECT_TRUE(game()->resultDialog()->findByText(core::getTranslationText("zooshowdone", 170LL)) ||
                driver.findByName("flingresult"));
    ASSERT_TRUE(driver.tapText(tr("yay")));
    EXPECT_EQ(core::playerCoins, coins + 170);
    EXPECT_EQ(core::playerPoints, points + 10);
    EXPECT_EQ(lastShow(), 0);
}

TEST_F(ShowsTest, CloseEndsOnceAndPaysNothing) {
    const long long coins = core::playerCoins;
    auto group = startPuzzle();
    auto close = driver.findByName("close");
    ASSERT_TRUE(driver.tapObject(close));
    driver.tap(close->x, close->y);
    driver.step();
    EXPECT_EQ(reports, std::vector<std::string>{"zooshow:false"});
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_EQ(lastShow(), 0);
    EXPECT_TRUE(group->isRemoved());
    EXPECT_EQ(ph::bodyCount(), 0u);
    EXPECT_EQ(platform::transitionCount(), 0u);
}

TEST_F(ShowsTest, AStarTouchedByAMovingPieceCounts) {
    shows::ShowRecord r = showstest::simpleRecord();
    r.layout.push_back(entry(60, 80, "garbage"));
    r.layout.push_back(entry(420, 80, "star", "starshow.png"));
    shows::setShowList({r});
    startPuzzle();
    // The garbage rolls to the right along its row, through the star at (180, 80).
    EXPECT_TRUE(driver.stepUntil([&] { return game()->stars() >= 1; }, 120));
    EXPECT_FALSE(game()->inFlight());
}

TEST_F(ShowsTest, TheAnimalsPictureAndTheBackgroundFollowTheAnimal) {
    // The zebra's training picture is built in; a fish swims in the aquarium;
    // an animal without a picture plays with the default one, tinted like it.
    struct Case {
        const char* name;
        const char* tint;
        const char* background;
        const char* picture;
        platform::Color fill;
    };
    const Case cases[] = {
        {"zebra", "255,255,255,255", "zoobg.png", "zebra-training.png", {255, 255, 255, 255}},
        {"clown-fish-orange", "255,255,255,255", "aquariumbg.png", "clown-fish-orange-training.png",
         {255, 255, 255, 255}},
        {"nosuchbeast", "10,20,30,200", "zoobg.png", "defaultitem.png", {10, 20, 30, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseAnimal(c.name, c.tint);
        startPuzzle();
        auto bg = std::dynamic_pointer_cast<platform::Image>(driver.findByName("flingbackground"));
        ASSERT_TRUE(bg);
        EXPECT_NE(bg->file().find(c.background), std::string::npos);
        auto animal = std::dynamic_pointer_cast<platform::Image>(game()->animal());
        ASSERT_TRUE(animal);
        EXPECT_NE(animal->file().find(c.picture), std::string::npos) << animal->file();
        EXPECT_EQ(animal->fill, c.fill);
        game()->close();
    }
}

TEST_F(ShowsTest, AFlingShowSetsItsOwnWorld) {
    // Another game left its gravity and iterations behind.
    ph::setGravity(0, 10);
    ph::setPositionIterations(16);
    startPuzzle();
    EXPECT_NEAR(ph::gravity().y, 19.6, 1e-5);
    EXPECT_EQ(ph::positionIterations(), shows::kFlingPositionIterations);
}

TEST_F(ShowsTest, TheCameraFollowsTheAnimalInALargeField) {
    shows::ShowRecord r = showstest::simpleRecord();
    r.screenswidth = 2;
    r.screensheight = 2;
    r.layout = {entry(900, 60, "goal", "orange.png"), entry(60, 600, "animal", "currentZooName")};
    shows::setShowList({r});
    startPuzzle();
    auto g = game();
    throwAnimal(40, -40);
    struct Case {
        double x, y, cameraX, cameraY;
    };
    // Held mid-screen across, its centre on the top edge while above the lower
    // screen, and never past the field's ends.
    for (const Case& c : {Case{100, 600, 0, -320}, Case{700, 400, -460, -320}, Case{900, 100, -480, -100}}) {
        carryAnimalTo(c.x, c.y);
        // (the animal has fallen a little in the frame since it was put there)
        EXPECT_NEAR(g->playfield()->x, c.cameraX, 1) << c.x;
        EXPECT_NEAR(g->playfield()->y, c.cameraY, 1) << c.y;
    }
    // A retry puts the camera back on the lower left screen.
    g->retry();
    EXPECT_DOUBLE_EQ(g->playfield()->x, 0);
    EXPECT_DOUBLE_EQ(g->playfield()->y, -320);
}

TEST_F(ShowsTest, BarsBounceAtMostOnceInTenFrames) {
    shows::ShowRecord r = showstest::simpleRecord();
    r.layout.push_back(entry(360, 280, "mvb2", "vbar.png"));
    shows::setShowList({r});
    startPuzzle();
    throwAnimal(0, -40);  // straight up, clear of the bar
    driver.step();
    const int before = platform::audio::playCount(core::bounceSound);
    auto hitBarAndLeave = [&] {
        carryAnimalTo(180, 200);
        carryAnimalTo(240, 120);
    };
    hitBarAndLeave();
    EXPECT_EQ(platform::audio::playCount(core::bounceSound), before + 1);
    hitBarAndLeave();
    EXPECT_EQ(platform::audio::playCount(core::bounceSound), before + 1) << "within the pause";
    driver.step(8);
    hitBarAndLeave();
    EXPECT_EQ(platform::audio::playCount(core::bounceSound), before + 2);
    // The second kind of moving bar makes no sound.
    carryAnimalTo(440, 60);
    driver.step(12);
    auto bar = driver.findByName("mvb2");
    carryAnimalTo(bar->x, bar->y);
    EXPECT_EQ(platform::audio::playCount(core::bounceSound), before + 2);
}

TEST_F(ShowsTest, ScreenshotsOfAThrowAndItsResult) {
    // The built-in list's wide field, with its moving bar, garbage and block.
    shows::resetShowList();
    ASSERT_GE(shows::showList().size(), 6u);
    shows::setShowList({shows::showList()[5]});
    startPuzzle();
    auto g = game();
    throwAnimal(40, -40);
    driver.step(20);
    ASSERT_TRUE(g->inFlight());
    const std::string flight = testsupport::shotPath("wildnest-fling-flight.png");
    ASSERT_TRUE(driver.screenshot(flight));
    // The animal is on screen where the camera keeps it, off its start place.
    auto a = centreOf(g->animal());
    EXPECT_TRUE(a.x > 0 && a.x < 480 && a.y > 0 && a.y < 320);
    EXPECT_GT(g->animal()->x, 100);

    carryAnimalTo(540, 160);
    carryAnimalTo(840, 80);
    ASSERT_TRUE(g->goalReached());
    driver.step();
    const std::string result = testsupport::shotPath("wildnest-fling-result.png");
    ASSERT_TRUE(driver.screenshot(result));
    // The dialog's picture fills the middle of the screen.
    auto px = platform::pngPixel(result, 240, 290);
    ASSERT_TRUE(px);
    EXPECT_EQ(std::tuple(px->r, px->g, px->b), std::tuple(74, 130, 176));
}

}  // namespace
