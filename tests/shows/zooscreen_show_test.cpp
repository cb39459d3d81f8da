// An animal's zoo show started from the zoo screen, played with the mouse and
// closed: the map comes back, nothing is paid.
#include <gtest/gtest.h>

#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/zooawards.h"
#include "platform/physics.h"
#include "shows/zooshows_all.h"
#include "zoo/zoo_fixture.h"
#include "zoo/zooscreen.h"
#include "zoo/zootaps.h"

namespace {

class ZooScreenShow : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        core::loadZooAwards();
        core::loadSoundEffects();
        core::playerLevel = 25;
        core::isNook = true;  // every show a fling puzzle
    }
};

TEST_F(ZooScreenShow, TheShowButtonPlaysAFlingPuzzleOverTheMap) {
    addRow("desert", 0, 0);
    const long long zebra = addRow("zebra", 0, 3);
    enterZoo();
    zoo::ZooItemPtr animal;
    for (auto& item : zs().zooAnimals) {
        if (item->object && !item->object->hasTouchListeners()) item->object->addTouchListener(zoo::itemTouchListener(zs()));
        if (item->dbid && *item->dbid == zebra) animal = item;
    }
    ASSERT_TRUE(animal);
    auto p = screenCentre(animal->object);
    driver.tap(p.x, p.y);
    ASSERT_TRUE(driver.tapName("button-train.png"));
    ASSERT_TRUE(driver.stepUntilNameShown("flinginstructions"));
    driver.step(10);  // the slide in from below
    ASSERT_TRUE(driver.tapText(core::getTranslationText("ok")));
    driver.step();

    // Thrown with the mouse: a press on the animal, a drag, the release.
    auto game = shows::zooshows_all::currentPuzzle();
    ASSERT_TRUE(game && game->animal());
    auto b = game->animal()->contentBounds();
    const double ax = (b.xMin + b.xMax) / 2, ay = (b.yMin + b.yMax) / 2;
    driver.drag(ax, ay, ax + 30, ay - 30, 5);
    EXPECT_TRUE(game->inFlight());
    driver.step(5);
    EXPECT_FALSE(zs().mainGroup->isVisible) << "the map waits under the show";

    const long long coins = core::playerCoins;
    ASSERT_TRUE(driver.tapName("close"));
    driver.step(2);
    EXPECT_TRUE(zs().mainGroup->isVisible);
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_FALSE(driver.findByName("playfield"));
    EXPECT_EQ(platform::physics::bodyCount(), 0u);
}

}  // namespace
