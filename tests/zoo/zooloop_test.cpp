/*
 * These tests step the zoo's main loop one frame at a time and check what each of its passes does:
 * trash, quest top-up, income and care tabs, idle walks and the pinch safety. The fixture seeds a
 * small zoo, enters it and reads the loop's own frame counter, so checks can sit on the exact
 * frame before and after a pass. Several tests first set a counter, a due time or a core flag
 * directly, then step and compare. The others cover what holds the loop back: an empty zoo, a
 * pause, move mode and the tutorial.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/gamestate.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "support/dialog_taps.h"
#include "ui/dialog.h"
#include "zoo/isogrid.h"
#include "zoo/zooloop.h"
#include "zoo/zootutorial.h"
#include "zoo_fixture.h"

namespace {

class ZooLoop : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        // The backend is not asked anything that matters here: it answers
        // nothing within a test.
        zootest::useBackend(backend);
        backend.failWith("*", testsupport::Failure::delay(120000));
    }

    // A habitat with three zebras and a tree beside it.
    void enterSeededZoo() {
        // The desert goes in first, so it is zooAnimals[0], which the tab test relies on. The
        // zebras share its grid position and so stand in it; one desert, three zebras and a tree
        // make the five items checked below.
        addRow("desert", 0, 3);
        for (int k = 0; k < 3; ++k) addRow("zebra", 0, 3);
        addRow("tree", 5, 5);
        enterZoo();
        ASSERT_EQ(zs().numZooItems, 5);
    }

    // Frames the loop has counted so far in this visit (it reaches its idle
    // step on every frame of a seeded zoo out of move mode).
    int countedFrames() { return zs().idleFrame; }
    // Steps until the loop has counted `n` frames.
    void stepToCounted(int n) {
        // The counter only runs forward, so a target already passed is an error. A failed ASSERT
        // leaves just this helper; the calling test goes on.
        ASSERT_LE(countedFrames(), n);
        driver.step(n - countedFrames());
        ASSERT_EQ(countedFrames(), n);
    }

    bool anyMoving() {
        for (auto& a : animals())
            if (a->isMoving) return true;
        return false;
    }

    // Counts what the loop laid. pieces() also holds what the build laid at entry, so tests
    // compare that one against its size at the start.
    int loopTrash() { return zs().trash.loopCount(); }

    // Builds a new list on each call but keeps the order of zooAnimals, so animals()[1] is the
    // same animal every time. Empty entries are skipped.
    std::vector<zoo::ZooItemPtr> animals() {
        std::vector<zoo::ZooItemPtr> out;
        for (auto& item : zs().zooAnimals)
            if (item && item->isAnimal) out.push_back(item);
        return out;
    }

    // The point lies in the part of its habitat's diamond where animals stand
    // (what randomPointInHabitat draws from, with a point of slack).
    bool insideHabitat(const zoo::ZooItem& animal) {
        // An animal's habitat is an index into zooAnimals, and the tile table is addressed row
        // first, so gridY comes before gridX.
        const auto& h = zs().zooAnimals.at(static_cast<std::size_t>(*animal.habitat));
        auto origin = zs().tileTable.at(h->gridY, h->gridX);
        double dy = animal.y() - origin.y, dx = std::abs(animal.x() - origin.x);
        if (dy < 10 || dy > 122) return false;
        // The diamond is 132 high and widens by 2 to each side per point down to its middle at 66,
        // then narrows again. At dy = 100 the half width is 2 * 32 = 64, so dx may be up to 65.
        double half = dy <= 66 ? 2 * dy : 2 * (132 - dy);
        return dx <= half + 1;
    }
};

TEST_F(ZooLoop, TrashEvery701FramesOnlyWithoutAPendingPurchaseAndNeverAboveTen) {
    enterSeededZoo();
    const std::size_t lying = zs().trash.pieces().size();  // laid by the build at entry

    // A pending purchase holds the counter still.
    core::buyItemPending = true;
    const int held = zs().trash.frameCounter;
    ASSERT_LT(held, 700);
    driver.step(800);
    EXPECT_EQ(zs().trash.frameCounter, held);
    EXPECT_EQ(loopTrash(), 0);
    core::buyItemPending = false;

    // The counted frame at which the trash counter would have stood at 0. Frames spent on the
    // pending purchase are left out, so the distance to the first piece comes to 701 whatever
    // `held` was.
    const int start = countedFrames() - held;
    driver.step(700 - held);
    EXPECT_EQ(loopTrash(), 0) << "nothing on the 700th frame";
    driver.step();
    EXPECT_EQ(loopTrash(), 1) << "the first piece on the 701st frame";
    ASSERT_EQ(zs().trash.pieces().size(), lying + 1);
    auto piece = zs().trash.pieces().back();
    EXPECT_EQ(piece->parent(), zs().trashLayer.get());
    EXPECT_TRUE(piece->hasTouchListeners());
    EXPECT_GE(piece->x, 0);
    EXPECT_LE(piece->x, core::zooMaxX * 22);
    EXPECT_GE(piece->y, -500);
    EXPECT_LE(piece->y, core::zooMaxY * 22 - 500);
    EXPECT_EQ(countedFrames() - start, 701);

    // With ten loop pieces about, a tick passes without one; a piece picked
    // up lets the next tick lay one.
    for (int k = 1; k < 9; ++k) zs().trash.layFromLoop();
    // One piece laid by the tick plus eight laid by hand, one short of the limit.
    ASSERT_EQ(loopTrash(), 9);
    driver.step(701);
    EXPECT_EQ(loopTrash(), 10);
    driver.step(701);
    EXPECT_EQ(loopTrash(), 10);
    EXPECT_EQ(zs().trash.pieces().size(), lying + 10);
    // Picked up where it lies.
    platform::TouchEvent e;
    // The piece saved earlier is one the loop laid, so picking it up must lower the loop's count.
    e.target = piece;
    e.x = e.xStart = piece->x;
    e.y = e.yStart = piece->y;
    e.phase = platform::TouchPhase::Began;
    zs().trash.pickUp(e);
    e.phase = platform::TouchPhase::Ended;
    EXPECT_TRUE(zs().trash.pickUp(e));
    EXPECT_EQ(loopTrash(), 9);
    driver.step(701);
    EXPECT_EQ(loopTrash(), 10);
    // The list still holds the piece picked up: eleven have been laid by the loop although only
    // ten count as lying about.
    EXPECT_EQ(zs().trash.pieces().size(), lying + 11);
}

TEST_F(ZooLoop, AnEmptyZooDoesNothingButThePinchSafety) {
    enterZoo();
    auto& s = zs();
    ASSERT_EQ(s.numZooItems, 0);
    s.pinch.applying = true;
    driver.step(800);
    // These are untouched counters. Had the quest column counted along, 1 + 800 frames would have
    // wrapped at 31 to 26, and 800 frames would also have been enough for a piece of trash.
    EXPECT_EQ(s.questColumn.frame, 1);
    EXPECT_EQ(s.trash.frameCounter, 0);
    EXPECT_EQ(s.idleFrame, 0);
    EXPECT_EQ(s.loopCounters.notification, 1);
    EXPECT_TRUE(s.trash.pieces().empty());
    EXPECT_FALSE(s.pinch.applying) << "a pinch held too long is still ended";
}

TEST_F(ZooLoop, APinchHeldFor51FramesIsEnded) {
    enterSeededZoo();
    auto& s = zs();
    s.pinch.safetyFrame = 10;  // left over from an earlier pinch: it carries over
    s.pinch.applying = true;
    // From 10, forty frames reach 50, which is still allowed; the next makes 51, ends the pinch
    // and sets the counter back to 0.
    driver.step(40);
    EXPECT_TRUE(s.pinch.applying);
    EXPECT_EQ(s.pinch.safetyFrame, 50);
    driver.step();
    EXPECT_FALSE(s.pinch.applying);
    EXPECT_EQ(s.pinch.safetyFrame, 0);
}

TEST_F(ZooLoop, QuestTopUpOnThe30thFrameAndEvery31After) {
    quests::loadQuests();
    enterSeededZoo();
    auto& s = zs();
    // Quests are emptied in memory and in the table, so the sizes below count only what the top-up
    // adds.
    core::questInfo.clear();
    core::db.run("DELETE FROM currentquests");
    // Replay the top-up's own cadence from a fresh count.
    s.questColumn.frame = 1;
    driver.step(29);
    EXPECT_TRUE(core::questInfo.empty());
    driver.step();
    ASSERT_EQ(core::questInfo.size(), 1u) << "the first top-up on the 30th frame";
    EXPECT_EQ(s.questColumn.group()->numChildren(), 1u);
    driver.step(30);
    EXPECT_EQ(core::questInfo.size(), 1u);
    driver.step();
    ASSERT_EQ(core::questInfo.size(), 2u) << "the next 31 frames later";
    EXPECT_EQ(s.questColumn.group()->numChildren(), 2u);
    driver.step(31 * 3);
    EXPECT_EQ(core::questInfo.size(), 2u) << "two open quests: nothing";
    driver.step(20);  // the icons have moved into their column
    EXPECT_DOUBLE_EQ(s.questColumn.group()->children()[0]->y, 50);
    EXPECT_DOUBLE_EQ(s.questColumn.group()->children()[1]->y, 125);

    // One finished: the first top-up drops the finished row, the next one adds.
    const long long finished = platform::db::asInt(core::questInfo[0], "id");
    quests::updateCurrentQuest(finished, "queststatus", 1);
    // The update goes to the stored row; reading again brings questInfo in line before the next
    // pass looks at it.
    quests::readQuestInfo();
    s.questColumn.frame = 1;
    driver.step(30);
    ASSERT_EQ(core::questInfo.size(), 1u);
    EXPECT_NE(platform::db::asInt(core::questInfo[0], "id"), finished);
    driver.step(31);
    int open = 0;
    // Counts open rows instead of taking the size, as a finished row may be in the list too. A row
    // without a status reads as -1 and is not open.
    for (auto& row : core::questInfo) open += platform::db::asInt(row, "queststatus", -1) == 0 ? 1 : 0;
    EXPECT_EQ(open, 2) << "a new quest beside the open one (the finished row waits for its reward)";
}

TEST_F(ZooLoop, AQuestIndexThatAddsNothingTwiceAdvancesByOne) {
    enterSeededZoo();  // no quest table: every addQuest adds nothing
    auto& s = zs();
    core::questInfo.clear();
    const int index = core::playerQuestIndex;
    const auto icons = s.questColumn.group()->numChildren();
    s.questColumn.frame = 1;
    driver.step(30);
    EXPECT_TRUE(core::questInfo.empty());
    // The moved index proves that the pass ran; an empty questInfo alone would also fit a pass
    // that never came.
    EXPECT_NE(core::playerQuestIndex, index);
    EXPECT_EQ(s.questColumn.group()->numChildren(), icons);
}

TEST_F(ZooLoop, TabPassEvery301FramesMarksDueIncomeAndTheFirstDueCare) {
    for (int tutorial : {0, 1}) {
        SCOPED_TRACE(tutorial);
        // The second round enters the zoo again. Rows left from the first would double the five
        // items, and the old screen has to be torn down before the scene changes.
        core::db.run("DELETE FROM zooitems");
        if (zoo::zooScreen()) {
            zs().tearDown();
            ASSERT_TRUE(platform::scenes::changeScene("blank"));
            driver.step();
        }
        enterSeededZoo();
        core::setTutorialOn(tutorial);
        auto& s = zs();
        auto habitat = s.zooAnimals[0];
        ASSERT_EQ(habitat->zooname, "desert");
        habitat->lastcollected = 0;  // due long ago
        for (auto& a : animals()) {
            a->lastclean = 0;  // dirty
            a->lastfed = 0;    // hungry as well: clean comes first
        }
        // A time ahead of now, so the care it is set for is not due. Each of the three animals is
        // left with a different first thing to ask for.
        const long long soon = platform::clock::now() + 1000;
        animals()[1]->lastclean = soon;  // only hungry
        animals()[2]->lastclean = animals()[2]->lastfed = soon;
        animals()[2]->lastcollected = 0;  // only a zoo show due
        stepToCounted(300);
        EXPECT_FALSE(habitat->collectTab);
        driver.step();
        ASSERT_TRUE(habitat->collectTab) << "the tab pass on the 301st frame";
        EXPECT_EQ(habitat->collectVisible, 1);
        EXPECT_TRUE(habitat->collectTab->isVisible);
        EXPECT_EQ(habitat->collectTab->file(), "tab-collect.png");
        EXPECT_EQ(habitat->collectTab->parent(), habitat->object.get());
        EXPECT_TRUE(habitat->collectTab->hasTouchListeners());
        auto a = animals();
        if (tutorial) {
            // With the tutorial on, the pass still marks the habitat but no animal, so the
            // remaining checks belong to the other round.
            for (auto& animal : a) EXPECT_FALSE(animal->cleanTab || animal->feedTab || animal->collectTab);
            continue;
        }
        ASSERT_TRUE(a[0]->cleanTab);
        EXPECT_FALSE(a[0]->feedTab);
        EXPECT_FALSE(a[0]->cleanTab->isVisible) << "animal tabs stay hidden";
        ASSERT_TRUE(a[1]->feedTab);
        EXPECT_EQ(a[1]->feedTab->file(), "tab-eat.png");
        ASSERT_TRUE(a[2]->collectTab);
        EXPECT_EQ(a[2]->collectTab->file(), "tab-show.png");
        // A marked item gets no second tab on the next pass.
        auto tab = habitat->collectTab;
        // The same pointer shows the tab was not replaced, the same child count that nothing was
        // added beside it.
        const auto children = habitat->object->numChildren();
        driver.step(301);
        EXPECT_EQ(habitat->collectTab, tab);
        int tabs = 0;
        for (auto& child : habitat->object->children()) tabs += child == tab ? 1 : 0;
        EXPECT_EQ(tabs, 1);
        EXPECT_EQ(habitat->object->numChildren(), children);
    }
}

TEST_F(ZooLoop, ThreeThousandFramesLeaveEveryAnimalStandingOrWalkingInItsHabitat) {
    enterSeededZoo();
    auto& s = zs();
    int started = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        driver.step();
        for (auto& a : animals()) {
            // Adds one per walking animal per frame, so this is no count of walks; it only has to
            // end above zero.
            if (a->isMoving && a->ref && s.trackedTransitions.count(a->ref)) ++started;
            ASSERT_TRUE(insideHabitat(*a)) << "frame " << frame;
        }
    }
    EXPECT_GT(started, 0) << "the animals moved at all";
    for (auto& a : animals()) {
        if (a->isMoving == 0) continue;
        EXPECT_TRUE(s.trackedTransitions.count(a->ref)) << "a moving animal has its running transition";
    }
    // At most one running transition per animal: a finished or replaced walk must not stay
    // tracked.
    EXPECT_LE(s.trackedTransitions.size(), animals().size());
    EXPECT_EQ(s.tileLayer->numChildren(), 0u);
}

TEST_F(ZooLoop, AWalkThatEndsWhileThePauseHoldsStillLeavesTheAnimalStanding) {
    enterSeededZoo();
    auto& s = zs();
    ASSERT_TRUE(driver.stepUntil([&] { return anyMoving(); }, 400));
    s.loopPaused = 1;  // an options-menu entry opened an overlay
    // With the loop paused, the end of the transition itself has to clear isMoving, ref and the
    // tracked entry.
    driver.step(100);  // longer than any idle move
    for (auto& a : animals()) {
        EXPECT_EQ(a->isMoving, 0);
        EXPECT_EQ(a->ref, 0u);
    }
    EXPECT_TRUE(s.trackedTransitions.empty());
    const int idle = s.idleFrame;
    driver.step(10);
    EXPECT_EQ(s.idleFrame, idle) << "the paused loop counts nothing";

    // Resumed, the idle pass draws them again.
    s.loopPaused = 0;
    ASSERT_TRUE(driver.stepUntil([&] { return anyMoving(); }, 400));
}

TEST_F(ZooLoop, MoveModeStopsTheLoopAfterTheQuestTopUp) {
    enterSeededZoo();
    auto& s = zs();
    core::setMoveOn(true);
    const int idle = s.idleFrame, tycoon = s.loopCounters.tycoon, notification = s.loopCounters.notification;
    const int trash = s.trash.frameCounter, quest = s.questColumn.frame;
    driver.step(5);
    EXPECT_EQ(s.idleFrame, idle);
    EXPECT_EQ(s.loopCounters.tycoon, tycoon);
    EXPECT_EQ(s.loopCounters.notification, notification);
    // Trash and quest column come before the move mode check in the loop, so they count on while
    // the idle, tycoon and notification counters stand still. The quest counter may wrap
    // meanwhile: 29 + 5 gives 3.
    EXPECT_EQ(s.trash.frameCounter, trash + 5);
    EXPECT_EQ(s.questColumn.frame, (quest + 5) % 31);
    core::setMoveOn(false);
}

TEST_F(ZooLoop, TheTutorialDialogsOkClosesItAndClearsItsFlag) {
    enterSeededZoo();
    auto& s = zs();
    core::setTutorialOn(1);
    s.tutorial.render(0);
    auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(s.tutorial.dialog());
    ASSERT_TRUE(box);
    EXPECT_TRUE(s.screenGroup->isPartOpen(box));
    // Shown by hand, so that finding it hidden afterwards is the work of the OK button.
    s.options.backButton()->isVisible = true;
    driver.step(2);
    testsupport::tapDialogButton(driver, box, 0);
    EXPECT_FALSE(s.tutorial.dialog());
    EXPECT_FALSE(s.screenGroup->isPartOpen(box));
    EXPECT_FALSE(s.screenGroup->isModal());
    EXPECT_FALSE(s.options.backButton()->isVisible) << "the owner has no back button";
    driver.step(30);
    EXPECT_FALSE(testsupport::GameDriver::isShown(box));
}

// The collect tab sits in its item's group: a mirrored item mirrors it, once.
TEST_F(ZooLoop, AMirroredItemsTabIsMirroredOnceWithIt) {
    const long long id = addRow("desert", 0, 3, -1);
    enterZoo();
    auto habitat = itemWithId(id);
    ASSERT_TRUE(habitat);
    ASSERT_DOUBLE_EQ(habitat->object->xScale, -1);
    habitat->lastcollected = 0;
    // The pass comes every 301 counted frames, so this many steps contain one wherever the counter
    // stood after entry.
    driver.step(301);
    ASSERT_TRUE(habitat->collectTab);
    // The group's -1 times the tab's own 1. A tab mirrored as well would give 1 and be drawn the
    // right way round on a mirrored item.
    EXPECT_DOUBLE_EQ(habitat->collectTab->xScale * habitat->object->xScale, -1) << "drawn mirrored, as its item";
}

}  // namespace
