/*
 * Drives the zoo screen through its life: the staged build, a visitor's build, the reopened
 * dialog, the teardown and a second visit. The fixture's enterZoo(n) opens the screen and runs n
 * frames; driver.step() then goes on from there, zs() gives the screen's state and driver tells
 * what is shown. Counts of frame listeners and timers are taken before entry and compared after
 * teardown to find anything still running. A second visit within one test needs tearDown, then a
 * change to the blank scene and a step, before enterZoo is called again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/catalogmerge.h"
#include "core/servertime.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "platform/runtime.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"
#include "zoo/animaldialog.h"
#include "zoo/itemmenus.h"
#include "zoo/maptabs.h"
#include "zoo/zoocage.h"
#include "zoo/zoocare.h"
#include "zoo/zooroutines.h"
#include "zoo_fixture.h"

namespace {

class ZooCage : public zootest::ZooTest {};

// The names come in child order, so comparing the vectors pins the order of the layers as well as
// their presence.
std::vector<std::string> childNames(const platform::GroupPtr& g) {
    std::vector<std::string> names;
    for (auto& c : g->children()) names.push_back(c->name);
    return names;
}

// Sets an animal on a tracked three-second idle walk, as the main loop does.
void startIdleWalk(const zoo::ZooItemPtr& animal) {
    platform::TweenParams walk;
    walk.time = 3000;
    walk.x = animal->x() + 50;
    animal->isMoving = 1;
    animal->ref = platform::transitionTo(animal->object, walk);
    // Tracking needs the id that transitionTo returns, so it comes last. Without this entry
    // cancelTrackedTransitions would have no record of the walk.
    zoo::zooScreen()->trackTransition(animal->ref, animal->object);
}

TEST_F(ZooCage, StagedBuildFrameByFrame) {
    // Taken before entry, since other listeners may already be registered; the count at frame 8 is
    // compared with this one, not with a fixed number.
    const auto listenersBefore = platform::frameListenerCount();
    enterZoo(5);
    auto& s = zs();
    EXPECT_EQ(s.rootGroup->numChildren(), 0u) << "frames 1 to 5 make nothing";
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_FALSE(driver.shownByName("grass")) << "the zoo is not built yet";

    driver.step();  // frame 6
    EXPECT_TRUE(ui::activityindicator::isOpen());
    EXPECT_FALSE(s.mainGroup);

    driver.step();  // frame 7
    ASSERT_TRUE(s.mainGroup);
    EXPECT_EQ(childNames(s.mainGroup), (std::vector<std::string>{"backgroundLayer", "worldGroup", "trashLayer"}));
    EXPECT_EQ(childNames(s.worldGroup), (std::vector<std::string>{"scrollingCoinsGroup", "scrollingPointsGroup",
                                                                   "tileLayer", "sidewalkLayer", "topLayer"}));
    EXPECT_DOUBLE_EQ(s.mainGroup->x, 310);
    EXPECT_DOUBLE_EQ(s.mainGroup->y, 650);
    EXPECT_DOUBLE_EQ(s.worldGroup->y, -516);
    EXPECT_DOUBLE_EQ(s.worldGroup->xScale, 0.75);
    EXPECT_DOUBLE_EQ(s.worldGroup->yScale, 0.75);
    EXPECT_FALSE(s.credits.scrollingCoinsGroup->isVisible);
    auto grass = std::dynamic_pointer_cast<platform::Rect>(s.backgroundLayer->findByName("grass"));
    ASSERT_TRUE(grass);
    EXPECT_EQ(grass->fill, (platform::Color{108, 170, 95, 255}));
    EXPECT_DOUBLE_EQ(grass->w, 3840);
    // The 75 by 75 tile table holds world points, every tile free, nothing drawn.
    EXPECT_DOUBLE_EQ(s.tileTable.at(-10, -10).y, -440);
    // The indices run from -10 to 64, which makes 75 a side. Here they are 64 and -10: -10 minus
    // 64 is -74, times 44 gives an x of -3256.
    EXPECT_DOUBLE_EQ(s.tileTable.at(64, -10).x, -74 * 44);
    EXPECT_EQ(s.tileTable.at(64, 64).xGrid, 64);
    EXPECT_TRUE(s.tilesNoItem.isFree(-10, 64));
    EXPECT_EQ(s.tileLayer->numChildren(), 0u);
    EXPECT_TRUE(s.screenGroup);
    EXPECT_EQ(s.screenGroup->parent(), s.rootGroup.get());
    EXPECT_TRUE(driver.shownByName("grass"));
    EXPECT_TRUE(s.credits.flyingCoin) << "the zoo was built from its rows";
    EXPECT_TRUE(ui::gamebar::current()) << "the owner's HUD bar";
    EXPECT_NE(s.mainLoopListener, 0u);
    EXPECT_TRUE(ui::activityindicator::isOpen());

    driver.step();  // frame 8
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_TRUE(s.sidewalkLayer->isVisible);
    ASSERT_EQ(s.questRewards.stars().size(), 14u);
    // Seven pictures are used twice: k = 0 and k = 7 both give star-1.png, k = 6 and k = 13 both
    // give star-7.png. The stars start transparent and hang on rootGroup, not on the map's groups.
    for (std::size_t k = 0; k < 14; ++k) {
        EXPECT_EQ(s.questRewards.stars()[k]->file(), "star-" + std::to_string(k % 7 + 1) + ".png");
        EXPECT_DOUBLE_EQ(s.questRewards.stars()[k]->alpha, 0);
        EXPECT_EQ(s.questRewards.stars()[k]->parent(), s.rootGroup.get());
    }
    // A listener id of 0 means not registered: the builder removed itself in frame 8, its last.
    EXPECT_EQ(s.builderListener, 0u);
    // Only the main loop stays registered.
    EXPECT_EQ(platform::frameListenerCount(), listenersBefore + 1);

    // Remembered to show that one more frame adds nothing. A builder still registered would count
    // buildFrame on to 9.
    const auto children = s.rootGroup->numChildren();
    driver.step();  // frame 9: the builder has gone
    EXPECT_EQ(s.buildFrame, 8);
    EXPECT_EQ(s.rootGroup->numChildren(), children);
    EXPECT_EQ(s.questRewards.stars().size(), 14u);
}

TEST_F(ZooCage, VisitorBuildWaitsForTheVisitedRows) {
    // The owner is set before entry because the build takes another road for a visit: it asks the
    // server for the rows instead of building from the stored ones.
    core::setZooOwner("someoneelse");
    core::updateNotification(content::kLastFetchedZooItemsMarker);  // the catalogue is fresh today
    zootest::SentRequests sent{backend};
    zootest::captureRequests(sent);
    // The held reply keeps the screen between its request and its rows, the state checked below;
    // an answer could let the build go on.
    sent.holdReplies("getzooitems.php");
    enterZoo(6);
    EXPECT_TRUE(sent.empty());
    driver.step();  // frame 7
    ASSERT_EQ(zootest::scriptsOf(sent), std::vector<std::string>{"getzooitems.php"}) << "sent at once in frame 7";
    EXPECT_EQ(sent[0].params, (testsupport::Params{{"playerid", "someoneelse"}, {"zooid", "1"}, {"cageid", "1"}}));
    EXPECT_FALSE(zs().credits.flyingCoin) << "no rows yet, no build";
    EXPECT_FALSE(ui::gamebar::current());
    // A positive id is set while the rows are still awaited, so the frames that follow run with an
    // animal to reopen, and the visit must ignore it.
    core::setZooItemID(5);
    driver.step(2);
    EXPECT_FALSE(driver.shownByName("animalDialog")) << "a visit reopens no dialog";
    EXPECT_TRUE(ui::activityindicator::isOpen()) << "the visitor's request closes it";
}

// The build reopens the dialog of the animal cared for when the screen was left.
TEST_F(ZooCage, ReopensTheAnimalDialogOfCurrentZooID) {
    long long zebra = core::insertZooItem(90, "zebra", "zebra.png", std::nullopt, 1, "Stripes", "animal");
    long long tree = core::insertZooItem(7, "tree", "tree.png");
    ASSERT_GT(zebra, 0);
    core::setMoveOn(false);

    // One id names an animal and opens its dialog. The others stand for no item (0 and -1), a row
    // that is not an animal (the tree) and an id without a row (9999).
    struct Case {
        long long id;
        bool opens;
    } cases[] = {{zebra, true}, {0, false}, {-1, false}, {tree, false}, {9999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        core::setZooItemID(c.id);
        // The name and the animal info live in core and outlast the screen. Left alone, the
        // zebra's values from the first case would still be there when the later cases expect them
        // empty.
        core::setZooItemName("");
        core::setAnimalInfo({});
        enterZoo();
        if (c.opens) {
            // The zebra stands in the habitat the build made for it, and is the animal cared for.
            ASSERT_TRUE(driver.shownByName("animalDialog"));
            EXPECT_EQ(textNamed("animalDescription"), "Stripes");
            ASSERT_TRUE(itemWithId(zebra));
            EXPECT_TRUE(testsupport::GameDriver::isShown(itemWithId(zebra)->object));
            EXPECT_EQ(core::currentZooName, "zebra");
            ASSERT_EQ(core::animalInfo.size(), 1u);
            EXPECT_EQ(platform::db::asInt(core::animalInfo[0], "id"), zebra);
        } else {
            EXPECT_FALSE(driver.shownByName("animalDialog"));
            EXPECT_EQ(core::currentZooName, "");
            EXPECT_TRUE(core::animalInfo.empty());
        }
        // The next case needs a newly built screen, because the dialog is reopened by the build
        // and not by a running zoo.
        zs().tearDown();
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step();
    }
}

TEST_F(ZooCage, TeardownLeavesNothingRunning) {
    const auto listeners = platform::frameListenerCount();
    const auto timers = platform::timerCount();
    enterZoo();
    auto& s = zs();
    auto desert = placeItem("desert", 0, 0, 1, 1);
    auto zebra = placeAnimal("zebra", 0, 2);
    // An idle walk, a collect fly-up and an open menu.
    startIdleWalk(zebra);
    // The collect tab is made by hand and then touched through collectTabTouch directly, so the
    // test does not have to wait for the item to become ready to collect.
    auto tab = platform::newImage(desert->object.get(), "tab-collect.png");
    tab->addTouchListener(zoo::collectTabListener(zs()));
    desert->collectTab = tab;
    platform::TouchEvent tap;
    tap.phase = platform::TouchPhase::Ended;
    tap.target = tab;
    zoo::collectTabTouch(zs(), tap);
    s.menus->buildingMenuVars.top = platform::Group::create(s.rootGroup.get());
    zs().addEnterFrame();
    // The walk and the fly-up make two transitions. Without this check the zero expected after the
    // teardown could come from nothing having been started.
    ASSERT_GE(platform::transitionCount(), 2u);

    zs().tearDown();
    EXPECT_EQ(platform::transitionCount(), 0u);
    EXPECT_TRUE(s.trackedTransitions.empty());
    EXPECT_EQ(platform::frameListenerCount(), listeners);
    EXPECT_FALSE(ui::gamebar::current());
    EXPECT_EQ(s.loopPaused, 1);
    EXPECT_TRUE(s.zooAnimals.empty());
    EXPECT_FALSE(s.zooItemRows);
    EXPECT_FALSE(s.mainGroup);
    EXPECT_FALSE(s.menus->buildingMenuVars.top);
    // The test's own shared pointers keep both items alive after zooAnimals is emptied, which is
    // why their cleared objects can still be looked at.
    EXPECT_TRUE(zebra->object == nullptr && desert->object == nullptr);
    // Nothing registers the main loop again.
    zs().addEnterFrame();
    EXPECT_EQ(platform::frameListenerCount(), listeners);

    // Up to here the torn-down screen still exists and s may be read. The scene change destroys
    // it, so from now on s must not be used; zooScreen() is null.
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step(2);
    EXPECT_EQ(zoo::zooScreen(), nullptr);
    EXPECT_EQ(platform::frameListenerCount(), listeners);
    EXPECT_EQ(platform::timerCount(), timers);
    EXPECT_EQ(platform::transitionCount(), 0u);
}

TEST_F(ZooCage, TeardownToleratesAScreenNeverBuilt) {
    // Three frames are well before frame 7, where mainGroup is made, so the teardown meets groups
    // that are still null.
    enterZoo(3);
    zs().tearDown();
    // Ten more frames would take a builder that was still registered past frame 8 and build the
    // whole map.
    driver.step(10);
    EXPECT_EQ(zs().buildFrame, 3) << "the builder went with the teardown";
    EXPECT_FALSE(zs().mainGroup);
}

TEST_F(ZooCage, EveryVisitStartsFresh) {
    enterZoo();
    placeItem("desert", 0, 0, 1, 1);
    // State is left dirty on purpose: trash laid, a modal part open, the zoom changed and tiles
    // taken. Each of them is checked for its starting value on the second visit.
    for (int k = 0; k < 5; ++k) zs().trash.layFromLoop();
    ASSERT_EQ(zs().trash.loopCount(), 5);
    zs().screenGroup->openPart(platform::Group::create(zs().rootGroup.get()));
    zs().zoomScale = 1.5;
    zs().tearDown();
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step(2);

    enterZoo();
    auto& s = zs();
    EXPECT_TRUE(s.zooAnimals.empty());
    EXPECT_EQ(s.trash.loopCount(), 0);
    EXPECT_FALSE(s.screenGroup->isModal());
    EXPECT_DOUBLE_EQ(s.zoomScale, 1);
    EXPECT_TRUE(tileFree(0, 0));
    EXPECT_EQ(s.loopPaused, 0);
    EXPECT_FALSE(s.mainLoopForgotten);
}

TEST_F(ZooCage, LevelAtEntryDecidesTheShowCooldown) {
    // The levels stand on both sides of the step: up to 20 a show costs a wait of 300 seconds,
    // from 21 on an hour.
    const std::pair<int, long long> cases[] = {{1, 300}, {20, 300}, {21, 3600}};
    for (auto [level, cooldown] : cases) {
        core::setLevel(level);
        // No scene is entered here, so the cooldown and the energy time checked below are those
        // the constructor sets.
        zoo::ZooScreen s;
        EXPECT_EQ(s.animalDialog->showCooldown, cooldown) << "level " << level;
        EXPECT_EQ(s.nextEnergyTime, platform::clock::now() + 600);
    }
}

TEST_F(ZooCage, MoveModeCancelsIdleMovesAndTheAnimalsStandAgain) {
    enterZoo();
    placeItem("desert", 0, 0, 1, 1);
    auto zebra = placeAnimal("zebra", 0, 2);
    startIdleWalk(zebra);
    // Read before any frame has moved the zebra. Ten frames of a walk still running would change
    // x.
    const double x = zebra->x();

    zs().cancelTrackedTransitions();
    driver.step(10);
    EXPECT_DOUBLE_EQ(zebra->x(), x);
    // Both fields must be cleared together with the transition, or the animal would still count as
    // walking although nothing moves it.
    EXPECT_EQ(zebra->isMoving, 0);
    EXPECT_EQ(zebra->ref, 0u);
    EXPECT_TRUE(zs().trackedTransitions.empty());
}

}  // namespace

namespace {

// The game's own start-up opens the zoo screen with its grass, layers and HUD.
TEST(ZooCageStart, OpensAfterStartUp) {
    testsupport::GameDriver driver;
    // The scenes must be registered before the launch, which opens the zoo by its scene name. No
    // fixture is used, so the start-up runs as in the game.
    zoo::registerScenes();
    driver.launch();
    ASSERT_EQ(platform::scenes::currentSceneName(), "zoocage");
    driver.step(8);
    auto* s = zoo::zooScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->buildFrame, 8);
    EXPECT_TRUE(driver.findByName("grass"));
    EXPECT_TRUE(s->worldGroup && s->worldGroup->isOnStage());
    EXPECT_TRUE(ui::gamebar::current());
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_NE(s->mainLoopListener, 0u);
    // The picture is saved only when the environment variable names a folder; otherwise this check
    // leaves no file.
    if (const char* keep = std::getenv("WILDNEST_KEEP_SCREENSHOTS")) driver.screenshot(std::string(keep) + "/zoo-start.png");
}

}  // namespace
