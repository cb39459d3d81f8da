#include "zoo/zoomove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gamestate.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "support/test_backend.h"
#include "support/quest_seed.h"
#include "zoo/zoopinch.h"
#include "zoo/zoocare.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

using platform::TouchPhase;
using platform::db::asInt;

class ZooMove : public zootest::ZooTest {
protected:
    void TearDown() override {
        quests::zooquests = savedQuests;
        ZooTest::TearDown();
    }

    void capture() { zootest::captureRequests(sent); }

    // Where tile (col, row) of the drawn grid is on the screen.
    platform::Point tile(int col, int row) {
        auto& drawing = zs().tileTable.at(row, col).drawing;
        EXPECT_TRUE(drawing) << col << "," << row << " is not drawn";
        return drawing ? screenCentre(drawing) : platform::Point{};
    }

    void touchTile(TouchPhase phase, int col, int row, int id = 1) {
        auto p = tile(col, row);
        driver.touch(phase, p.x, p.y, id);
    }

    // The move highlight on the map is green (the floating item fits).
    bool highlightFits() {
        auto highlight = std::dynamic_pointer_cast<platform::Group>(driver.shownByName("moveHighlight"));
        EXPECT_TRUE(highlight) << "no move highlight shown";
        return zoo::highlightFits(highlight);
    }

    // The footprint's tiles are all taken and its neighbours given are free.
    bool taken(int col0, int row0, int W, int H) {
        for (int r = row0; r < row0 + H; ++r)
            for (int c = col0; c < col0 + W; ++c)
                if (tileFree(r, c)) return false;
        return true;
    }

    // A 4 x 4 desert at (2, 3) in move mode at the centre of the new 6 x 8 zoo, which is (2, 3).
    zoo::ZooItemPtr desertInMoveMode() {
        long long id = addRow("desert", 2, 3);
        enterZoo();
        auto desert = itemWithId(id);
        EXPECT_TRUE(desert);
        if (!desert) return nullptr;
        zs().move->autoLocate(desert);
        return desert;
    }

    zootest::SentRequests sent{backend};
    std::vector<quests::QuestTemplate> savedQuests = quests::zooquests;
};

TEST_F(ZooMove, AutoLocateFloatsTheItemRedAtTheCentreAndWritesNothing) {
    long long id = addRow("desert", 0, 0);
    enterZoo();
    auto desert = itemWithId(id);
    ASSERT_TRUE(desert);
    ASSERT_TRUE(taken(0, 0, 4, 4));
    capture();
    zs().move->autoLocate(desert);

    EXPECT_TRUE(core::moveOn);
    EXPECT_EQ(core::moveID, id);
    EXPECT_EQ(zs().move->movingItem, desert);
    EXPECT_EQ(desert->gridX, 2);
    EXPECT_EQ(desert->gridY, 3);
    auto p = zoo::getItemPosition(2, 3, 4, 4);
    EXPECT_EQ(desert->x(), p.x);
    EXPECT_EQ(desert->y(), p.y);
    EXPECT_DOUBLE_EQ(desert->object->alpha, 0.8);
    EXPECT_FALSE(highlightFits()) << "red although the centre is free";
    EXPECT_TRUE(tileFree(0, 0));
    EXPECT_FALSE(zootest::listens(desert->object));
    EXPECT_TRUE(zs().tileTable.at(0, 0).isDrawing());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(asInt(core::GetZooItemByDBID(id).at(0), "gridX"), 0);
}

// Dragged by tile (3, 4), the 4 x 4 footprint centres there: origin (1, 2).
// The drop writes the position and the grid position, and carries the
// habitat's animal along at its offset.
TEST_F(ZooMove, ADragFromTheFootprintSnapsAndDropsWhereItFits) {
    long long id = addRow("desert", 2, 3);
    enterZoo();
    auto desert = itemWithId(id);
    ASSERT_TRUE(desert);
    auto zebra = placeAnimal("zebra", 0);
    zs().move->autoLocate(desert);
    EXPECT_DOUBLE_EQ(zebra->object->alpha, 0.3);
    capture();

    const double mapX = zs().mainGroup->x;
    touchTile(TouchPhase::Began, 3, 4);
    const double difX = zebra->x() - desert->x(), difY = zebra->y() - desert->y();
    EXPECT_EQ(desert->gridX, 1);
    EXPECT_EQ(desert->gridY, 2);
    EXPECT_TRUE(highlightFits());
    auto p = tile(3, 4);
    driver.touch(TouchPhase::Moved, p.x + 5, p.y + 3);
    EXPECT_EQ(zs().mainGroup->x, mapX) << "the map holds still under a drag";
    driver.touch(TouchPhase::Ended, p.x + 5, p.y + 3);

    EXPECT_FALSE(core::moveOn);
    EXPECT_EQ(core::moveID, -1);
    EXPECT_EQ(desert->gridX, 1);
    EXPECT_EQ(desert->gridY, 2);
    auto at = zoo::getItemPosition(1, 2, 4, 4);
    EXPECT_EQ(desert->x(), at.x);
    EXPECT_EQ(zootest::sortedScriptsOf(sent),
              zootest::sorted({"updatezooitemposition.php", "updatezooitemgridposition.php"}));
    auto row = core::GetZooItemByDBID(id).at(0);
    EXPECT_EQ(asInt(row, "gridX"), 1);
    EXPECT_EQ(asInt(row, "gridY"), 2);
    EXPECT_EQ(asInt(row, "x"), static_cast<long long>(at.x));
    EXPECT_TRUE(taken(1, 2, 4, 4));
    EXPECT_TRUE(tileFree(6, 1));
    EXPECT_DOUBLE_EQ(zebra->x() - desert->x(), difX);
    EXPECT_DOUBLE_EQ(zebra->y() - desert->y(), difY);
    EXPECT_DOUBLE_EQ(zebra->object->alpha, 1);
    EXPECT_DOUBLE_EQ(desert->object->alpha, 1);
    EXPECT_FALSE(driver.findByName("moveHighlight"));
    EXPECT_FALSE(zs().tileTable.at(0, 0).isDrawing());
    EXPECT_TRUE(zootest::listens(desert->object));
    EXPECT_FALSE(zs().pinch.isFocus);
}

// Let go one tile outside the zoo, the item stays there red in move mode with
// nothing written; a tap on a tile where it fits then moves and drops it, and
// the reward held back at the build shows.
TEST_F(ZooMove, AnIllegalReleaseStaysAndALaterTapDrops) {
    auto desert = desertInMoveMode();
    ASSERT_TRUE(desert);
    capture();
    touchTile(TouchPhase::Began, 3, 4);
    touchTile(TouchPhase::Moved, 5, 4);
    touchTile(TouchPhase::Ended, 5, 4);
    EXPECT_TRUE(core::moveOn);
    EXPECT_EQ(desert->gridX, 3);
    EXPECT_EQ(desert->gridY, 2);
    EXPECT_FALSE(highlightFits());
    EXPECT_FALSE(zs().move->tapOverMoveItem);
    EXPECT_TRUE(sent.empty());

    // A touch that moved 20 points is no tap.
    auto p = tile(2, 2);
    driver.touch(TouchPhase::Began, p.x, p.y);
    driver.touch(TouchPhase::Ended, p.x + 20, p.y);
    EXPECT_TRUE(core::moveOn);

    // A finished quest's reward waits for the drop.
    zs().questRewards.keep({50, 0, "quest", 0});
    ASSERT_FALSE(driver.findByName("questRewardMenu"));
    driver.tap(p.x, p.y);
    EXPECT_FALSE(core::moveOn);
    EXPECT_EQ(desert->gridX, 0);
    EXPECT_EQ(desert->gridY, 0);
    EXPECT_EQ(zootest::sortedScriptsOf(sent),
              zootest::sorted({"updatezooitemposition.php", "updatezooitemgridposition.php"}));
    EXPECT_TRUE(taken(0, 0, 4, 4));
    EXPECT_TRUE(driver.findByName("questRewardMenu"));
    EXPECT_TRUE(driver.shownByName("questRewardMenu"));
}

TEST_F(ZooMove, ATapWhereItDoesNotFitOnlyMovesItThere) {
    addRow("tree", 0, 0);
    auto desert = desertInMoveMode();
    ASSERT_TRUE(desert);
    capture();
    auto p = tile(2, 2);  // origin (0, 0): the tree's tile
    driver.tap(p.x, p.y);
    EXPECT_TRUE(core::moveOn);
    EXPECT_EQ(desert->gridX, 0);
    EXPECT_EQ(desert->gridY, 0);
    EXPECT_FALSE(highlightFits());
    EXPECT_TRUE(sent.empty());
}

// During a drag another finger changes nothing, and a cancelled touch ends the
// drag without a drop; a drag beginning off the footprint pans the map.
TEST_F(ZooMove, OnlyTheDraggingFingerCountsAndACancelDropsNothing) {
    auto desert = desertInMoveMode();
    ASSERT_TRUE(desert);
    capture();
    const double mapX = zs().mainGroup->x;
    touchTile(TouchPhase::Began, 3, 4, 1);
    touchTile(TouchPhase::Moved, 3, 5, 1);
    EXPECT_EQ(desert->gridY, 3);
    touchTile(TouchPhase::Began, 2, 1, 2);
    touchTile(TouchPhase::Moved, 2, 0, 2);
    touchTile(TouchPhase::Ended, 2, 0, 2);
    EXPECT_EQ(desert->gridX, 1);
    EXPECT_EQ(desert->gridY, 3);
    EXPECT_TRUE(zs().move->tapOverMoveItem);
    EXPECT_EQ(zs().mainGroup->x, mapX);
    EXPECT_DOUBLE_EQ(zs().mainGroup->xScale, 1);

    touchTile(TouchPhase::Cancelled, 3, 5, 1);
    EXPECT_FALSE(zs().move->tapOverMoveItem);
    EXPECT_TRUE(core::moveOn);
    EXPECT_TRUE(sent.empty());

    auto p = tile(0, 1);
    driver.drag(p.x, p.y, p.x + 30, p.y);
    EXPECT_EQ(zs().mainGroup->x, mapX + 30);
    EXPECT_EQ(desert->gridX, 1);
    EXPECT_TRUE(core::moveOn);
}

// The wheel's two fingers zoom the map over the moving item or the painted
// grid: they neither drag, drop nor paint.
TEST_F(ZooMove, TheWheelZoomsWithoutDraggingTheItem) {
    auto desert = desertInMoveMode();
    ASSERT_TRUE(desert);
    capture();
    auto p = tile(3, 4);
    platform::injectWheel(p.x, p.y, 1);
    EXPECT_NEAR(zs().mainGroup->xScale, 1.1, 1e-9);
    EXPECT_TRUE(core::moveOn);
    EXPECT_EQ(desert->gridX, 2);
    EXPECT_EQ(desert->gridY, 3);
    EXPECT_FALSE(zs().move->tapOverMoveItem);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ZooMove, TheWheelOverAnItemIsNoTap) {
    long long id = addRow("desert", 2, 3);
    enterZoo();
    auto desert = itemWithId(id);
    ASSERT_TRUE(desert);
    if (!zootest::listens(desert->object)) desert->object->addTouchListener(zoo::itemTouchListener(zs()));
    auto c = screenCentre(desert->object);
    platform::injectWheel(c.x, c.y, 1);
    EXPECT_NEAR(zs().mainGroup->xScale, 1.1, 1e-9);
    EXPECT_FALSE(driver.shownByName("habitatMenu"));
    driver.tap(c.x, c.y);
    EXPECT_TRUE(driver.shownByName("habitatMenu")) << "a real tap still reaches it";
}

// A mirrored 3 x 4 stand covers 4 columns by 3 rows, in the hit test, the
// snap and the tiles it takes.
TEST_F(ZooMove, AMirroredItemMovesOnItsSwappedFootprint) {
    long long id = addRow("icecream", 0, 0, -1);
    enterZoo();
    auto stand = itemWithId(id);
    ASSERT_TRUE(stand);
    ASSERT_EQ(stand->xScale(), -1);
    ASSERT_TRUE(taken(0, 0, 4, 3));
    zs().move->autoLocate(stand);
    EXPECT_TRUE(tileFree(0, 3)) << "its own tiles are freed";
    EXPECT_TRUE(tileFree(2, 0));
    // Origin (2, 3): a touch on (5, 5) is on the footprint, (2, 6) is not.
    touchTile(TouchPhase::Began, 5, 5);
    EXPECT_TRUE(zs().move->tapOverMoveItem);
    EXPECT_EQ(stand->gridX, 3);
    EXPECT_EQ(stand->gridY, 4);
    touchTile(TouchPhase::Moved, 3, 2);
    touchTile(TouchPhase::Ended, 3, 2);
    EXPECT_FALSE(core::moveOn);
    EXPECT_EQ(stand->gridX, 1);
    EXPECT_EQ(stand->gridY, 1);
    EXPECT_TRUE(taken(1, 1, 4, 3));
    EXPECT_TRUE(tileFree(4, 1));
    EXPECT_TRUE(tileFree(1, 5));
}

// ---- Sidewalk painting ----

class SidewalkPainting : public ZooMove {
protected:
    void startPainting(long long coins, long long cost = 10) {
        enterZoo();
        core::playerCoins = coins;
        core::setBuyItemInfo(content::getItemZooId("sidewalk", "side2").value_or(0), "side2", "side2.png", cost, 0,
                             "", "sidewalk", 1, 0);
        quest = testsupport::addCountingQuest({"buy*side2", 10, "a.png", "go*done", "100", "10"});
        ASSERT_GT(quest, 0);
        zs().move->startSidewalkPainting();
        capture();
    }

    long long questCount() {
        for (const auto& row : core::questInfo)
            if (asInt(row, "id") == quest) return asInt(row, "s1");
        return -1;
    }

    std::vector<core::DataRow> sidewalkRows() {
        std::vector<core::DataRow> out;
        for (auto& row : core::GetZooItems(core::currentZooCage))
            if (platform::db::asText(row, "zooname") == "side2") out.push_back(row);
        return out;
    }

    long long quest = 0;
};

TEST_F(SidewalkPainting, EachReleasePaintsATileAndDoneBuysThemAll) {
    startPainting(1000);
    EXPECT_FALSE(loopRegistered()) << "the main loop stands still";
    ASSERT_TRUE(driver.shownByName("sidewalkDone"));
    EXPECT_TRUE(zs().tileTable.at(0, 0).isDrawing());

    const std::pair<int, int> tiles[] = {{0, 0}, {1, 1}, {2, 1}};
    for (auto [col, row] : tiles) {
        auto p = tile(col, row);
        driver.tap(p.x, p.y);
    }
    auto again = tile(1, 1);
    driver.tap(again.x, again.y);  // already painted
    EXPECT_EQ(zs().move->paintedSidewalks.size(), 3u);
    EXPECT_TRUE(sent.empty()) << "nothing is bought before Done";
    EXPECT_EQ(core::playerCoins, 1000);

    ASSERT_TRUE(driver.tapName("sidewalkDone"));
    auto rows = sidewalkRows();
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(asInt(rows[k], "gridX"), tiles[k].first);
        EXPECT_EQ(asInt(rows[k], "gridY"), tiles[k].second);
        auto piece = zs().sidewalkTiles.at(tiles[k].second, tiles[k].first);
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->dbid, asInt(rows[k], "id"));
        EXPECT_TRUE(piece->tile->hasTouchListeners());
    }
    EXPECT_EQ(core::playerCoins, 970);
    EXPECT_EQ(questCount(), 3);
    EXPECT_EQ(std::ranges::count(zootest::scriptsOf(sent), "addzooitem.php"), 3);
    EXPECT_FALSE(core::buyItemPending);
    EXPECT_FALSE(driver.findByName("sidewalkDone"));
    EXPECT_FALSE(zs().tileTable.at(0, 0).isDrawing());
    EXPECT_TRUE(loopRegistered());
}

TEST_F(SidewalkPainting, TheWheelPaintsNothing) {
    startPainting(1000);
    auto p = tile(1, 1);
    platform::injectWheel(p.x, p.y, -2);
    EXPECT_LT(zs().mainGroup->xScale, 1);
    EXPECT_TRUE(zs().move->paintedSidewalks.empty());
}

TEST_F(SidewalkPainting, DoneWithNothingPaintedBuysNothing) {
    startPainting(1000);
    auto outside = tile(0, 0);
    driver.tap(outside.x - 88 * 0.75, outside.y);  // off the grid
    ASSERT_TRUE(driver.tapName("sidewalkDone"));
    EXPECT_TRUE(sidewalkRows().empty());
    EXPECT_EQ(core::playerCoins, 1000);
    EXPECT_EQ(questCount(), 0);
    EXPECT_TRUE(sent.empty());
}

// Every painted tile is charged at Done without a look at the balance: painting
// past what the coins cover goes on, no message stops it, and the coins end below zero.
TEST_F(SidewalkPainting, PaintingPastTheCoinsChargesEveryTileAtDone) {
    startPainting(25);
    for (int col = 0; col < 3; ++col) {
        auto p = tile(col, 0);
        driver.tap(p.x, p.y);
    }
    EXPECT_EQ(zs().move->paintedSidewalks.size(), 3u);
    EXPECT_TRUE(zs().sidewalkTiles.at(0, 2));
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);
    ASSERT_TRUE(driver.tapName("sidewalkDone"));
    EXPECT_EQ(sidewalkRows().size(), 3u);
    EXPECT_EQ(core::playerCoins, 25 - 30);
}

}  // namespace
