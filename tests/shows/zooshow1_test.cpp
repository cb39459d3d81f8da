// The tutorial's zoo show: its fixed layout, throw and reward, and the way back.
#include <gtest/gtest.h>

#include <cmath>

#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "shows/zooshow1.h"
#include "shows_fixture.h"

namespace {

namespace ph = platform::physics;
using showstest::ShowsTest;
using showstest::tr;

// The tutorial runs as a scene of its own, so its game comes from zooshow1::currentGame() and is
// kept in g. The inherited throwAnimal, carryAnimalTo and star look the game up through
// zooshows_all::currentPuzzle() instead, which is why this class has its own throw and carry.
class TutorialShowTest : public ShowsTest {
protected:
    // The base set-up must run first: it opens the database and makes the zebra the current animal
    // before the scene is entered. The instructions are closed last, so each test begins with the
    // animal ready to throw.
    void SetUp() override {
        ShowsTest::SetUp();
        ASSERT_TRUE(platform::scenes::changeScene("zooshow1"));
        driver.step();
        g = shows::zooshow1::currentGame();
        ASSERT_TRUE(g);
        dismissInstructions();
    }
    void throwTutorialAnimal() {
        auto p = centreOf(g->animal());
        driver.touch(platform::TouchPhase::Began, p.x, p.y);
        driver.touch(platform::TouchPhase::Moved, p.x + 10, p.y - 10);
        driver.touch(platform::TouchPhase::Ended, p.x + 20, p.y - 20);
        driver.step();
    }
    // Takes playfield coordinates. Zeroing the velocity keeps the throw's speed from moving the
    // animal off the spot, and the step lets the physics world notice what it now touches.
    void carry(double x, double y) {
        auto body = ph::bodyOf(g->animal().get());
        body->setTransform(x, y, 0);
        body->setLinearVelocity(0, 0);
        driver.step();
    }
    std::shared_ptr<shows::FlingGame> g;
};

TEST_F(TutorialShowTest, TheFixedLayoutAndItsThrow) {
    auto animal = g->animal();
    EXPECT_DOUBLE_EQ(animal->x, 220);
    EXPECT_DOUBLE_EQ(animal->y, 290);
    EXPECT_FALSE(driver.findByName("close")) << "the tutorial cannot be left";
    EXPECT_DOUBLE_EQ(driver.findByName("leftbounds")->x, -10);
    EXPECT_DOUBLE_EQ(driver.findByName("ground")->y, 345);
    auto goalBody = ph::bodyOf(driver.findByName("goal").get());
    ASSERT_TRUE(goalBody);
    auto arrow = driver.findByName("arrow");
    driver.step(30);
    EXPECT_LT(arrow->y, 200) << "the arrow bobs up";

    // No move limit, and the throw leaves at 1200 pt/s.
    driver.touch(platform::TouchPhase::Began, 220, 290);
    // Eighty moves of a quarter point add up to 20 points each way, so the last one lands on (240,
    // 270), exactly where the release follows.
    for (int i = 1; i <= 80; ++i) driver.touch(platform::TouchPhase::Moved, 220 + i * 0.25, 290 - i * 0.25);
    EXPECT_TRUE(g->dragging());
    driver.touch(platform::TouchPhase::Ended, 240, 270);
    auto v = ph::bodyOf(animal.get())->linearVelocity();
    EXPECT_NEAR(std::hypot(v.x, v.y), 1200, 0.5);
    // The y axis points down, so an equal pull right and up gives opposite signs: about 848.5 and
    // -848.5, which together make 1200.
    EXPECT_NEAR(v.x, -v.y, 0.5);

    // The first second of flight brings the redo button and hides the arrow for good;
    // the retry puts the animal on (200, 290).
    driver.step();
    platform::clock::advance(1);
    driver.step();
    auto redo = driver.findByName("redo");
    EXPECT_TRUE(redo->isVisible);
    EXPECT_FALSE(arrow->isVisible);
    ASSERT_TRUE(driver.tapObject(redo));
    EXPECT_DOUBLE_EQ(animal->x, 200);
    EXPECT_DOUBLE_EQ(animal->y, 290);
    // A kinematic body ignores gravity, so the animal stays on its start place until it is thrown
    // again.
    EXPECT_EQ(ph::bodyOf(animal.get())->type(), ph::BodyType::Kinematic);
}

TEST_F(TutorialShowTest, TheGoalPaysTheFixedRewardAndGoesBackToTheZoo) {
    const long long coins = core::playerCoins, points = core::playerPoints;
    throwTutorialAnimal();
    carry(150, 50);
    carry(50, 200);
    carry(220, 250);
    EXPECT_EQ(g->stars(), 3);
    carry(220, 45);
    ASSERT_TRUE(g->goalReached());
    auto dialog = g->resultDialog();
    ASSERT_TRUE(dialog && dialog->isVisible);
    EXPECT_TRUE(dialog->findByText(core::getTranslationText("bonuscoins", 30)));
    EXPECT_FALSE(driver.shownByText(tr("retry")));
    // The dialog leaves the animal's start place and the redo button free below it.
    driver.step();
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-tutorial-show-result.png")));
    // The animal's top edge is its centre, 290, less half its height; the dialog's lower edge must
    // lie above that.
    EXPECT_LT(dialog->contentBounds().yMax, 290 - g->animal()->height() / 2);
    EXPECT_EQ(core::currentZooID, animalId);
    ASSERT_TRUE(driver.tapText(tr("yay")));
    // Each star is worth 10 coins on top of 140: three stars give 140 + 30 = 170, and the two in
    // the retry test give 160.
    EXPECT_EQ(core::playerCoins, coins + 170);
    EXPECT_EQ(core::playerPoints, points + 10);
    EXPECT_EQ(lastShow(), 1);
    // Only the callback handed over in startPuzzle fills reports, and the tutorial never goes
    // through it.
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(driver.stepUntilScene("zoocage"));
    EXPECT_EQ(core::currentZooID, animalId);
    EXPECT_EQ(ph::bodyCount(), 0u);
}

TEST_F(TutorialShowTest, ARetryAfterTheGoalStartsTheStarsAgain) {
    const long long coins = core::playerCoins;
    throwTutorialAnimal();
    carry(150, 50);
    carry(50, 200);
    carry(220, 45);
    ASSERT_TRUE(g->goalReached());
    platform::clock::advance(1);
    driver.step();
    ASSERT_TRUE(driver.tapName("redo"));
    EXPECT_EQ(g->stars(), 0);
    EXPECT_TRUE(g->goalReached()) << "the goal stays reached";
    EXPECT_TRUE(g->resultDialog()->isVisible) << "the dialog stays up";
    // Each star must be back at its start x, opaque and unhit, or it could not be collected and
    // counted a second time.
    for (const auto& p : g->pieces()) {
        if (p.myName != "star") continue;
        EXPECT_DOUBLE_EQ(p.object->x, p.sx);
        EXPECT_DOUBLE_EQ(p.object->alpha, 1);
        EXPECT_EQ(p.hit, 0);
    }
    // The newest throw passes the star above the animal and is carried through
    // one more: the yay pays for these two.
    throwTutorialAnimal();
    carry(150, 50);
    EXPECT_EQ(g->stars(), 2);
    ASSERT_TRUE(driver.tapText(tr("yay")));
    EXPECT_EQ(core::playerCoins, coins + 160);
}

}  // namespace
