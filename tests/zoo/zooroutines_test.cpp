/*
 * Checks the helper routines around the zoo screen: the level check, random points in a habitat,
 * the nursery, the quest lookups and the closing of the quest windows. The tests set the global
 * game state directly and then call a routine or tap a button. The level check, the random points
 * and the quest windows need an entered zoo; the nursery and the lookups work on stored rows and
 * globals alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/gamestate.h"
#include "core/levels.h"
#include "core/zooitems.h"
#include "platform/device.h"
#include "platform/runtime.h"
#include "ui/dialog.h"
#include "ui/rowlist.h"
#include "zoo/questscreens.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

class ZooRoutines : public zootest::ZooTest {};

// A jump over several levels must be settled by one call: with 700 points the first check goes
// straight to getLevel(700), and the second has nothing left to report. In the tutorial the level
// stays at 1 even with enough points.
TEST_F(ZooRoutines, LevelCheckShowsOneDialogForTheLevelReached) {
    enterZoo();
    struct Case {
        const char* what;
        long long points;
        int tutorial;
        bool newLevel;
        int levelAfter;
    } cases[] = {
        {"12 points stay at level 1", 12, 0, false, 1},
        {"13 points reach level 2", 13, 0, true, 2},
        {"a jump over several levels", 700, 0, true, core::getLevel(700)},
        {"no dialog in the tutorial", 13, 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rounds share these globals, so the level raised by one case is put back to 1 before
        // the next.
        core::playerPoints = c.points;
        core::setLevel(1);
        core::setTutorialOn(c.tutorial);
        EXPECT_EQ(zoo::checkNewLevel(zs()), c.newLevel);
        EXPECT_EQ(core::playerLevel, c.levelAfter);
        // Checked again, nothing new.
        EXPECT_FALSE(zoo::checkNewLevel(zs()));
        EXPECT_EQ(core::playerLevel, c.levelAfter);
    }
}

TEST_F(ZooRoutines, RandomPointsStayInsideTheHabitatDiamond) {
    enterZoo();
    placeItem("desert", 10, 5);
    // The table is indexed by row first, so the item placed at 10, 5 is found at (5, 10).
    const auto origin = zs().tileTable.at(5, 10);
    double minDy = 1e9, maxDy = -1e9, widest = 0;
    for (int i = 0; i < 3000; ++i) {
        auto p = zoo::randomPointInHabitat(zs(), 0);
        double dx = p.x - origin.x, dy = p.y - origin.y;
        ASSERT_GE(dy, 11);
        ASSERT_LE(dy, 121);
        // The diamond is widest halfway down: at dy 66 a point may lie 132 to either side, at dy
        // 11 or 121 only 22.
        ASSERT_LE(std::abs(dx), 2 * std::min(dy, 132 - dy)) << dx << "," << dy;
        ASSERT_EQ(dx, std::floor(dx));
        minDy = std::min(minDy, dy);
        maxDy = std::max(maxDy, dy);
        widest = std::max(widest, std::abs(dx));
    }
    // 3000 draws are meant to be enough for both ends to turn up, so this shows that the range is
    // used in full and not merely respected. The width check does the same for the sides, where
    // 132 is the limit.
    EXPECT_EQ(minDy, 11);
    EXPECT_EQ(maxDy, 121);
    EXPECT_GT(widest, 110);
    // An index that names no object gives the origin of the world.
    auto none = zoo::randomPointInHabitat(zs(), 7);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST_F(ZooRoutines, NurseryCountsOnlyPlacedAnimals) {
    long long placed = core::insertZooItem(90, "zebra", "zebra.png", std::nullopt, 0, "A", "animal");
    // The last argument is the status: -1 puts this zebra into storage, while the one above is
    // placed.
    long long stored = core::insertZooItem(90, "zebra", "zebra.png", std::nullopt, 1, "B", "animal", -1);
    core::insertZooItem(1, "desert", "desert.png", std::nullopt, 0, "D", "habitat");
    ASSERT_GT(placed, 0);
    ASSERT_GT(stored, 0);
    zoo::prepareNursery();
    EXPECT_EQ(core::breedStatus, 0);
    EXPECT_EQ(core::currentZooCage, 2);

    // Set to another value first, to show that the second call chooses cage 2 again. Once the
    // stored zebra is placed as well, two of them count and breedStatus becomes 1.
    core::setZooCage(1);
    core::updateZooItemStatus(stored, 1);
    zoo::prepareNursery();
    EXPECT_EQ(core::breedStatus, 1);
    EXPECT_EQ(core::currentZooCage, 2);
}

// The second quest has no image and no name, so the default picture is tested both for a missing
// field and for an unknown id. Positions count from 1, which makes quest 7 the second. An unknown
// id gives an empty optional, which cannot be mistaken for position or status 0.
TEST_F(ZooRoutines, QuestLookups) {
    core::questInfo = {
        {{"id", 5LL}, {"questimage", std::string("monkey-store.png")}, {"questname", std::string("Monkeys")},
         {"queststatus", 0LL}},
        {{"id", 7LL}, {"queststatus", 1LL}},
    };
    EXPECT_EQ(zoo::getQuestImage(5), "monkey-store.png");
    EXPECT_EQ(zoo::getQuestImage(7), "gifts.png");
    EXPECT_EQ(zoo::getQuestImage(99), "gifts.png");
    EXPECT_EQ(zoo::getQuestName(5), "Monkeys");
    EXPECT_EQ(zoo::getQuestName(99), "");
    EXPECT_EQ(zoo::getQuestPosition(7), 2);
    EXPECT_EQ(zoo::getQuestPosition(99), std::nullopt);
    EXPECT_EQ(zoo::getQuestStatus(7), 1);
    EXPECT_EQ(zoo::getQuestStatus(99), std::nullopt);
}

TEST_F(ZooRoutines, ClosingTheQuestListRemovesItAndRestartsTheLoop) {
    // Past the tutorial, on a zoo with something on it.
    core::setTutorialOn(0);
    addRow("tree", 0, 0);
    core::questInfo = {{{"id", 5LL}, {"questname", std::string("Monkeys")}, {"queststatus", 0LL}}};
    enterZoo();
    auto& s = zs();
    s.questColumn.addIcon(5);
    ASSERT_TRUE(s.options.backButton());
    // Made visible by hand, so that hiding it on close is a real change.
    s.options.backButton()->isVisible = true;
    // Counted while the main loop is registered; closing the list has to bring back exactly this
    // number.
    const auto listeners = platform::frameListenerCount();
    ASSERT_TRUE(driver.tapName("questButton"));
    auto list = std::dynamic_pointer_cast<ui::rowlist::List>(driver.findByName("questTasks"));
    auto background = driver.findByName("questBackdrop");
    ASSERT_TRUE(list && background);
    EXPECT_EQ(s.mainLoopListener, 0u) << "the list stops the loop";
    const int vibrations = platform::device::vibrationCount();

    // The point is taken while the button still exists. The touch going down only vibrates, and
    // lifting the finger closes the list.
    const auto close = screenCentre(driver.findByName("questClose"));
    driver.touch(platform::TouchPhase::Began, close.x, close.y);
    EXPECT_EQ(platform::device::vibrationCount(), vibrations + 1);
    EXPECT_FALSE(list->isRemoved());
    driver.touch(platform::TouchPhase::Ended, close.x, close.y);
    // The pointers held here keep the objects alive after they leave the screen, so they can still
    // be asked whether they were removed.
    EXPECT_TRUE(list->isRemoved());
    EXPECT_TRUE(list->rows.empty());
    EXPECT_TRUE(background->isRemoved());
    EXPECT_FALSE(driver.findByName("questTasks") || driver.findByName("questBackdrop") ||
                 driver.findByName("questHeader"));
    EXPECT_FALSE(s.options.backButton()->isVisible) << "hidden for the owner";
    EXPECT_NE(s.mainLoopListener, 0u);
    EXPECT_EQ(platform::frameListenerCount(), listeners);
    // Opened and closed again, the loop is still registered once.
    ASSERT_TRUE(driver.tapName("questButton"));
    ASSERT_TRUE(driver.tapName("questClose"));
    EXPECT_EQ(platform::frameListenerCount(), listeners);
}

TEST_F(ZooRoutines, ClosingTheFinishedQuestDialogShowsAVisitorTheBackButton) {
    enterZoo();
    auto& s = zs();
    ui::dialog::DialogOptions o;
    o.text = "finished";
    auto box = ui::dialog::create(o);
    // The column takes over the dialog for closing, while box keeps it reachable for the check
    // afterwards.
    s.questColumn.holdDoneDialog(box);
    ASSERT_TRUE(s.options.backButton());
    s.options.backButton()->isVisible = false;
    // With another owner the player is a visitor, and closing must show the back button that stays
    // hidden in the player's own zoo.
    core::setZooOwner("someoneelse");
    s.questColumn.closeDoneDialog();
    EXPECT_TRUE(box->isRemoved());
    EXPECT_FALSE(s.questColumn.doneDialog());
    EXPECT_TRUE(s.options.backButton()->isVisible);

    platform::TouchEvent e;
    for (auto phase : {platform::TouchPhase::Began, platform::TouchPhase::Moved, platform::TouchPhase::Ended}) {
        e.phase = phase;
        EXPECT_TRUE(zoo::swallowTouch(e));
    }
}

}  // namespace
