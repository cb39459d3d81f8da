/*
 * Tests what stands on the zoo screen beside the animals: trash, the tutorial arrow and the quest
 * column with its rewards. Each test first writes its state through core (items, tutorial and move
 * flags, last cleaning), then calls enterZoo and inspects the screen through zs() and the driver.
 * The order matters because the expectations are about what entering makes of that state. The
 * quest tests extend the same fixture with stored quests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/database.h"
#include "core/dailycounters.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "ui/dialog.h"
#include "ui/gamebar.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

class ZooFurniture : public zootest::ZooTest {
protected:
    // A placed tree; trees take one tile each, so rows 0 to 7 of columns 0 to 5 hold 48.
    long long addTree(int k) {
        // The tile follows from k: column k % 6, row k / 6, so k = 19 stands in column 1 of row 3.
        // A reused k would put two trees on one tile.
        long long id = core::insertZooItem(1, "tree", "tree.png", 0, 0, "", "deco");
        core::updateZooItem(id, "gridX", k % 6);
        core::updateZooItem(id, "gridY", k / 6);
        // Every call ends with move mode off and no item on the move, so a test that wants a move
        // must set both after its last addTree.
        core::setMoveOn(false);
        core::setMoveID(-1);
        return id;
    }
    void addTrees(int n) {
        // Counts on from the shared counter, so repeated calls fill the next free tiles instead of
        // starting again at k = 0.
        for (int k = 0; k < n; ++k) addTree(trees++);
    }
    // The owner's last trash clean-up, `seconds` before now.
    static void cleanedAgo(long long seconds) {
        // The clock is set back only while the cleaning time is stored, then fixed at the old
        // present. It stays frozen there, so the age the screen sees is exactly `seconds`.
        const long long now = platform::clock::now();
        core::getLastCleaned(core::currentZooOwner);
        platform::clock::setFixed(now - seconds);
        core::updateLastCleaned(core::currentZooOwner);
        platform::clock::setFixed(now);
    }
    void leaveZoo() {
        zs().tearDown();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step();
    }
    int trees = 0;
};

TEST_F(ZooFurniture, StartTrashAndItemHandlersOfTheOwner) {
    struct Case {
        // Trees added on top of those from earlier cases, so the order of the table counts: the
        // totals run 3, 3, 3, 3, 20, and 21 with the moved tree.
        int addRows;
        long long cleanedAgo;
        int tutorialMode;
        bool moveOn;
        std::size_t pieces;
    } cases[] = {
        {3, 600, 1, false, 3},   // 3 rows, cleaned 10 minutes ago
        {0, 120, 1, false, 0},   // cleaned 2 minutes ago
        {0, 120, 7, false, 3},   // the tutorial's trash step lays it anyway
        {0, 301, 1, false, 3},
        {17, 600, 1, false, 8},  // 20 rows: at most 8 pieces
        {0, 600, 1, true, 0},    // in move mode (one more tree on the move): no trash and no handlers
    };
    for (const auto& c : cases) {
        // Built before addTrees runs, hence the sum: for the fifth case 3 + 17 gives 20.
        SCOPED_TRACE(testing::Message() << trees + c.addRows << " rows, cleaned " << c.cleanedAgo << " s ago");
        addTrees(c.addRows);
        cleanedAgo(c.cleanedAgo);
        core::setTutorialMode(c.tutorialMode);
        // Move mode carries a placed item.
        const long long moving = c.moveOn ? addTree(trees++) : -1;
        // Must follow addTree, which switches move mode off again.
        core::setMoveOn(c.moveOn);
        core::setMoveID(moving);
        enterZoo();
        auto& s = zs();
        ASSERT_EQ(s.trash.pieces().size(), c.pieces);
        for (auto& piece : s.trash.pieces()) {
            auto image = std::dynamic_pointer_cast<platform::Image>(piece);
            ASSERT_TRUE(image);
            EXPECT_TRUE(image->file() == "trash.png" || image->file() == "trash2.png") << image->file();
            EXPECT_EQ(piece->parent(), s.trashLayer.get());
            EXPECT_TRUE(piece->hasTouchListeners());
            // Over the owner's own zoo of 6 by 8 tiles.
            EXPECT_GE(piece->x, 0);
            EXPECT_LE(piece->x, core::zooMaxX * 22);
            EXPECT_GE(piece->y, -500);
            EXPECT_LE(piece->y, core::zooMaxY * 22 - 500);
            // The cast drops any fraction, so equality holds only for whole numbers.
            EXPECT_EQ(piece->x, static_cast<long long>(piece->x)) << "whole points";
        }
        // The moved tree counts too, since it also took a number from the counter.
        ASSERT_EQ(s.zooAnimals.size(), static_cast<std::size_t>(trees));
        driver.step(2);  // the items' sprites are made
        for (auto& item : s.zooAnimals) {
            ASSERT_TRUE(item->object->hasSprite());
            EXPECT_EQ(zootest::listens(item->object), !c.moveOn);
        }
        // The next case needs a fresh entry, as trash and touch handlers are checked against the
        // state at entering.
        leaveZoo();
    }
    // The last case leaves move mode on.
    core::setMoveOn(false);
}

TEST_F(ZooFurniture, BothTrashPicturesAreUsed) {
    addTrees(20);
    cleanedAgo(3600);
    enterZoo();
    std::set<std::string> files;
    for (auto& piece : zs().trash.pieces()) files.insert(std::static_pointer_cast<platform::Image>(piece)->file());
    // The set folds the pieces' names together, so this fails if either picture is missing or a
    // third one appears.
    EXPECT_EQ(files, (std::set<std::string>{"trash.png", "trash2.png"}));
}

// A new player at the tutorial's first step: no items, no points, mode 0.
TEST_F(ZooFurniture, ANewPlayersArrowBouncesAndTheTutorialStarts) {
    // Starts at 0 so that the later check for 1 proves that entering the zoo switched the tutorial
    // on.
    core::setTutorialOn(0);
    core::setTutorialMode(0);
    core::playerPoints = 0;
    enterZoo(7);
    auto arrow = driver.shownByName("tutorialArrow");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(std::static_pointer_cast<platform::Image>(arrow)->file(), "downarrow.png");
    EXPECT_EQ(arrow->parent(), zs().rootGroup.get());
    EXPECT_DOUBLE_EQ(arrow->x, 435);
    EXPECT_DOUBLE_EQ(arrow->y, 175);
    EXPECT_EQ(core::tutorialOn, 1);
    EXPECT_FALSE(zs().questColumn.group()->isVisible) << "no quests during the tutorial";

    EXPECT_EQ(core::tutorialMode, 1);
    auto dialog = std::dynamic_pointer_cast<ui::dialog::DialogBox>(zs().tutorial.dialog());
    ASSERT_TRUE(dialog && driver.isShown(dialog));
    EXPECT_EQ(dialog->options.text, core::getTranslationText("tutorialintro"));

    // Down to 250 in a second, back up in the next, and on again.
    double low = 1e9, high = -1e9;
    // Thirty frames make one second. Frame 15 is halfway down, (175 + 250) / 2 = 212.5; frame 60
    // is back at the top, and frame 90 ends the second way down, which shows that the bounce
    // repeats.
    for (int frame = 1; frame <= 90; ++frame) {
        driver.step();
        low = std::min(low, arrow->y);
        high = std::max(high, arrow->y);
        if (frame == 15) {
            EXPECT_NEAR(arrow->y, 212.5, 2);
        }
        if (frame == 30) {
            EXPECT_NEAR(arrow->y, 250, 2);
        }
        if (frame == 60) {
            EXPECT_NEAR(arrow->y, 175, 2);
        }
    }
    EXPECT_NEAR(arrow->y, 250, 2);
    // The extremes cover every frame, so an overshoot between the sampled frames is caught as
    // well.
    EXPECT_GE(low, 175);
    EXPECT_LE(high, 250);
    EXPECT_DOUBLE_EQ(arrow->x, 435);

    // Leaving the screen ends the bounce with the arrow.
    leaveZoo();
    // Extra frames give a bounce that restarts itself the chance to show up in the count.
    driver.step(3);
    EXPECT_EQ(platform::transitionCount(), 0u);
}

TEST_F(ZooFurniture, AZooWithItemsOutsideTheTutorialHasNoArrow) {
    // The one tree is what differs from the new player's state above; tutorial flag, mode and
    // points are the same.
    addTrees(1);
    core::setTutorialOn(0);
    core::setTutorialMode(0);
    core::playerPoints = 0;
    enterZoo();
    EXPECT_FALSE(driver.findByName("tutorialArrow"));
    EXPECT_EQ(core::tutorialOn, 0);
    EXPECT_TRUE(zs().questColumn.group()->isVisible);
    EXPECT_TRUE(ui::gamebar::current()) << "the owner's HUD bar";
    EXPECT_FALSE(zs().visitTools.afterRatingZoo) << "no rating for the own zoo";
    EXPECT_FALSE(zs().options.backButton()->isVisible) << "the back button is a visitor's";
}

// Quests 1 to 3 of the table: the first open, the other two finished.
class QuestColumn : public ZooFurniture {
protected:
    void SetUp() override {
        ZooFurniture::SetUp();
        core::setTutorialOn(0);
        // With an item in the zoo the tutorial does not start, which would hide the quest column.
        addTrees(1);
        quests::loadQuests();
        for (int index : {1, 2, 3}) ids.push_back(quests::addQuest(index));
        // A fatal failure in SetUp keeps the test body from running, so the indexing below is
        // never reached with too few ids.
        ASSERT_EQ(ids.size(), 3u);
        for (auto id : ids) ASSERT_GT(id, 0);
        quests::updateCurrentQuest(ids[1], "queststatus", 1);
        quests::updateCurrentQuest(ids[2], "queststatus", 1);
        quests::readQuestInfo();
        // Taken after readQuestInfo has run; the move test compares the kept reward with this row.
        first = core::questInfo.at(1);
    }
    std::size_t finishedRows() {
        std::size_t n = 0;
        // Reads the stored table, not the screen, and each comparison adds 0 or 1. A result of 2
        // means that neither finished quest has lost its row.
        for (auto& row : core::GetData("currentquests")) n += platform::db::asInt(row, "queststatus") == 1;
        return n;
    }
    std::vector<long long> ids;
    core::DataRow first;
};

TEST_F(QuestColumn, OpenQuestsGetIconsAndOneRewardShowsWithoutLosingItsRow) {
    enterZoo();
    auto& s = zs();
    ASSERT_TRUE(s.questColumn.group());
    EXPECT_EQ(s.questColumn.group()->parent(), s.rootGroup.get());
    ASSERT_EQ(s.questColumn.group()->numChildren(), 1u) << "only the open quest has an icon";
    EXPECT_TRUE(s.questRewards.pending());
    EXPECT_TRUE(s.questRewards.dialogOpen());
    // The reward is paid from its dialog, so both finished rows are kept.
    EXPECT_EQ(finishedRows(), 2u);
}

TEST_F(QuestColumn, InMoveModeTheRewardWaitsForTheMoveToEnd) {
    // Entered to move one of its items, as the item screen's Move does.
    const long long tree = addTree(trees++);
    // Set after addTree, which would clear both values.
    core::setMoveOn(true);
    core::setMoveID(tree);
    enterZoo();
    ASSERT_TRUE(core::moveOn);
    auto& s = zs();
    EXPECT_FALSE(s.questRewards.dialogOpen());
    EXPECT_TRUE(s.questRewards.pending());
    EXPECT_EQ(s.questRewards.kept().coins, platform::db::asInt(first, "qcoins"));
    EXPECT_EQ(s.questRewards.kept().points, platform::db::asInt(first, "qpoints"));
    EXPECT_EQ(s.questRewards.kept().name, platform::db::asText(first, "questname"));
    // Without this, two empty names would pass the comparison above.
    EXPECT_FALSE(s.questRewards.kept().name.empty());
    EXPECT_EQ(finishedRows(), 2u);
    core::setMoveOn(false);
}

}  // namespace
