#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/gamestate.h"
#include "platform/app.h"
#include "zoo/zooscreen.h"
#include "zoo/zoowalkers.h"
#include "zoo_fixture.h"

namespace {

using zoo::Walker;
using zoo::WalkerPtr;

class ZooWalkers : public zootest::ZooTest {
protected:
    void TearDown() override {
        core::buyItemPending = false;
        core::buyItemZooCategory.clear();
        ZooTest::TearDown();
    }

    // Sidewalk rows at (column, row).
    void addSidewalks(const std::vector<std::pair<int, int>>& tiles) {
        for (auto [col, row] : tiles) addRow("side2", col, row);
    }

    std::vector<WalkerPtr> walkers() {
        std::vector<WalkerPtr> out;
        for (auto& o : zs().walkers.list()) out.push_back(std::dynamic_pointer_cast<Walker>(o));
        return out;
    }

    // A walker standing exactly on the centre of tile (col, row) with that heading.
    static void putAt(Walker& w, int col, int row, int hx, int hy) {
        auto p = zoo::tilePoint(col, row);
        w.x = p.x;
        w.y = p.y;
        w.gridX = col;
        w.gridY = row;
        w.directionX = hx;
        w.directionY = hy;
    }

    static void expectOnTile(const Walker& w, int col, int row) {
        EXPECT_EQ(w.gridX, col);
        EXPECT_EQ(w.gridY, row);
        auto p = zoo::tilePoint(col, row);
        EXPECT_DOUBLE_EQ(w.x, p.x);
        EXPECT_DOUBLE_EQ(w.y, p.y);
    }
};

TEST_F(ZooWalkers, FirstWalkerOnFrame300ThenAStepEveryThirdFrame) {
    // Row 2 is the first row with sidewalk; the piece in row 4 is not a start.
    addSidewalks({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {2, 4}});
    enterZoo();
    auto& s = zs();
    s.walkers.frame = 0;
    for (int frame = 1; frame < 300; ++frame) zs().walkers.frameStep();
    EXPECT_TRUE(s.walkers.list().empty());

    zs().walkers.frameStep();
    ASSERT_EQ(s.walkers.list().size(), 1u);
    auto w = walkers().front();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->parent(), s.worldGroup.get());
    EXPECT_TRUE(s.walkers.onSidewalks);
    EXPECT_FALSE(zootest::listens(w));
    // It starts on the last free piece of row 2 and takes its first step at
    // once: at the row's end it turns back on the spot.
    auto start = zoo::tilePoint(4, 2);
    EXPECT_EQ(w->gridX, 4);
    EXPECT_EQ(w->gridY, 2);
    EXPECT_EQ(w->directionX, -1);
    EXPECT_EQ(w->directionY, -1);
    EXPECT_DOUBLE_EQ(w->x, start.x + 1 - 2);
    EXPECT_DOUBLE_EQ(w->y, start.y + 0.5 - 1);

    // Along decreasing columns: one point left and half a point up every third frame.
    const double x0 = w->x, y0 = w->y;
    for (int frame = 1; frame <= 30; ++frame) {
        zs().walkers.frameStep();
        const int steps = frame / 3;
        ASSERT_DOUBLE_EQ(w->x, x0 - steps) << "frame " << frame;
        ASSERT_DOUBLE_EQ(w->y, y0 - 0.5 * steps) << "frame " << frame;
    }
    EXPECT_EQ(w->gridX, 3) << "heading for the next piece";

    // While sidewalk pieces are being bought nothing moves, nobody comes and
    // the counter waits; other purchases do not stop them.
    core::buyItemPending = true;
    core::buyItemZooCategory = "sidewalk";
    const int counter = s.walkers.frame;
    const double x1 = w->x;
    for (int frame = 0; frame < 600; ++frame) zs().walkers.frameStep();
    EXPECT_EQ(s.walkers.list().size(), 1u);
    EXPECT_DOUBLE_EQ(w->x, x1);
    EXPECT_EQ(s.walkers.frame, counter);
    core::buyItemZooCategory = "deco";
    for (int frame = counter + 1; frame < 300; ++frame) zs().walkers.frameStep();
    EXPECT_EQ(s.walkers.list().size(), 1u);
    zs().walkers.frameStep();
    EXPECT_EQ(s.walkers.list().size(), 2u) << "the counter went on where it stopped";
    EXPECT_DOUBLE_EQ(w->x, x1 - (300 - counter) / 3);
}

TEST_F(ZooWalkers, TheZooWidthSetsTheCap) {
    const std::pair<int, int> caps[] = {{5, 5}, {15, 5}, {16, 6}, {18, 6}, {19, 7}, {54, 18}};
    for (auto [maxX, cap] : caps) {
        core::zooMaxX = maxX;
        EXPECT_EQ(zoo::walkerCap(), cap) << "zooMaxX " << maxX;
    }
    // Filled for real, one attempt every 300 frames, on the free tiles of a
    // zoo without sidewalk.
    for (auto [maxX, cap] : {std::pair{5, 5}, std::pair{54, 18}}) {
        SCOPED_TRACE(maxX);
        core::updatePlayerZooDimensionsDB(maxX + 1, maxX + 1);
        enterZoo();
        for (int frame = 0; frame < 300 * (cap + 3); ++frame) zs().walkers.frameStep();
        EXPECT_EQ(static_cast<int>(zs().walkers.list().size()), cap);
        EXPECT_FALSE(zs().walkers.onSidewalks);
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step(2);
    }
}

TEST_F(ZooWalkers, AtATileCentreAWalkerTakesAnOpenWayOrTurnsBack) {
    enterZoo();  // no sidewalk: every free tile is walkable
    auto& occupancy = zs().tilesNoItem;
    auto w = zs().walkers.spawn();
    ASSERT_TRUE(w);
    ASSERT_FALSE(zs().walkers.onSidewalks);
    const int col = 3, row = 3;
    const std::pair<int, int> neighbours[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // column, row offsets
    const std::pair<int, int> headings[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // The tile a heading leads to next.
    auto ahead = [](int hx, int hy) { return hx == hy ? std::pair{hx, 0} : std::pair{0, hy}; };

    for (auto [hx, hy] : headings) {
        auto behind = ahead(-hx, -hy);
        for (auto open : neighbours) {
            SCOPED_TRACE(testing::Message() << "heading " << hx << "," << hy << " open " << open.first << ","
                                            << open.second);
            for (auto n : neighbours) occupancy.take(row + n.second, col + n.first);
            occupancy.release(row + open.second, col + open.first);
            putAt(*w, col, row, hx, hy);
            zs().walkers.step(*w);
            if (open == behind) {
                // A dead end: the walker turns on the spot and decides again at
                // this tile on its next step.
                EXPECT_EQ(w->gridX, col);
                EXPECT_EQ(w->gridY, row);
                EXPECT_EQ(std::pair(w->directionX, w->directionY), std::pair(-hx, -hy));
                zs().walkers.step(*w);
            }
            EXPECT_EQ(w->gridX, col + open.first);
            EXPECT_EQ(w->gridY, row + open.second);
            EXPECT_EQ(ahead(w->directionX, w->directionY), open) << "heading for the tile it chose";
            // Its new line leads through the new tile's centre, which lies ahead.
            auto target = zoo::tilePoint(w->gridX, w->gridY);
            const double dx = w->directionX, dy = 0.5 * w->directionY;
            const double vx = target.x - w->x, vy = target.y - w->y;
            EXPECT_LE(std::abs(vx * dy - vy * dx) / std::hypot(dx, dy), 0.5) << "off the line";
            EXPECT_GT(vx * dx + vy * dy, 0) << "the centre lies ahead";
            occupancy.clear();
        }
    }

    // Where three ways are open, each is taken about as often.
    std::map<std::pair<int, int>, int> picked;
    for (int i = 0; i < 300; ++i) {
        putAt(*w, col, row, 1, 1);
        zs().walkers.step(*w);
        ++picked[{w->gridX, w->gridY}];
    }
    EXPECT_EQ(picked.size(), 3u);
    for (auto& [tile, n] : picked) EXPECT_GT(n, 60) << tile.first << "," << tile.second;

    // The zoo's edge closes the way as a taken tile does.
    putAt(*w, core::zooMaxX, 0, 1, 1);
    zs().walkers.step(*w);
    EXPECT_EQ(w->gridX, core::zooMaxX);
    EXPECT_EQ(w->gridY, 1) << "neither past the last column nor above row 0";
}

TEST_F(ZooWalkers, WalkableTilesOnSidewalksAndUnderTheEntrance) {
    core::updatePlayerZooDimensionsDB(20, 20);
    addRow("prize15days", 10, 10);
    addSidewalks({{9, 10}, {11, 11}, {14, 11}, {5, 5}});
    enterZoo();
    placeItem("tree", 5, 5);
    ASSERT_TRUE(zs().walkers.entranceFound);
    struct Case {
        const char* what;
        int col, row;
        bool onSidewalks, walkable;
    } cases[] = {
        {"a free piece", 9, 10, true, true},
        {"a piece under the entrance", 11, 11, true, true},
        {"a piece under an item", 5, 5, true, false},
        {"the entrance without a piece", 12, 12, true, false},
        {"a free tile without a piece", 8, 10, true, false},
        {"any free tile", 8, 10, false, true},
        {"a free tile with a piece", 14, 11, false, true},
        {"the entrance", 11, 11, false, false},
        {"under an item", 5, 5, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zs().walkers.isWalkableTile(c.onSidewalks, c.row, c.col), c.walkable) << c.what;
}

TEST_F(ZooWalkers, WhereANewWalkerStarts) {
    core::updatePlayerZooDimensionsDB(20, 20);
    struct Case {
        const char* what;
        bool entrance;
        std::vector<std::pair<int, int>> sidewalks;  // column, row
        std::vector<std::pair<int, int>> trees;
        bool spawned;
        int col, row;
        bool onSidewalks;
    } cases[] = {
        {"beside the entrance", true, {{9, 10}, {3, 2}}, {}, true, 9, 10, true},
        {"the entrance without a piece in reach", true, {{3, 2}}, {}, true, 0, 0, false},
        {"the last free piece of the first row with one", false, {{1, 3}, {4, 3}, {6, 3}, {2, 5}}, {{6, 3}},
         true, 4, 3, true},
        {"the first free tile, row 0 first", false, {{6, 3}}, {{0, 0}, {1, 0}, {6, 3}}, true, 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::db.run("DELETE FROM zooitems");
        if (c.entrance) addRow("prize15days", 10, 10);
        addSidewalks(c.sidewalks);
        for (auto [col, row] : c.trees) addRow("tree", col, row);
        enterZoo();
        auto w = zs().walkers.spawn();
        ASSERT_EQ(static_cast<bool>(w), c.spawned);
        if (w) {
            expectOnTile(*w, c.col, c.row);
            EXPECT_EQ(std::pair(w->directionX, w->directionY), std::pair(1, 1));
        }
        EXPECT_EQ(zs().walkers.onSidewalks, c.onSidewalks);
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step(2);
    }
}

TEST_F(ZooWalkers, NoWalkerWhereNoTileIsFree) {
    core::updatePlayerZooDimensionsDB(2, 2);
    enterZoo();
    auto w = zs().walkers.spawn();
    ASSERT_TRUE(w);
    placeItem("tree", 0, 0);
    placeItem("tree", 1, 0);
    placeItem("tree", 0, 1);
    placeItem("tree", 1, 1);
    EXPECT_FALSE(zs().walkers.spawn());
    // Re-seating finds no place either: the walkers leave.
    zs().walkers.reallocate();
    EXPECT_TRUE(zs().walkers.list().empty());
    EXPECT_TRUE(w->isRemoved());
}

TEST_F(ZooWalkers, RemovingASidewalkPieceThroughItsMenuReseatsTheWalkersOnIt) {
    core::updatePlayerZooDimensionsDB(20, 20);
    addRow("prize15days", 3, 3);
    addSidewalks({{0, 9}, {1, 9}, {2, 9}, {7, 7}});
    enterZoo();
    ASSERT_EQ(zs().walkers.startX, 7);
    ASSERT_EQ(zs().walkers.startY, 7);
    zs().mainGroup->y -= 150;  // the piece in front of the entrance in view
    auto piece = zs().sidewalkTiles.at(7, 7);
    ASSERT_TRUE(piece);
    auto where = screenCentre(piece->tile);
    driver.tap(where.x, where.y);
    driver.step();
    ASSERT_TRUE(driver.shownByName("sidewalkRemove"));

    // Two walkers beside the entrance, one sent along to another piece.
    auto gone = zs().walkers.spawn();
    auto stays = zs().walkers.spawn();
    ASSERT_TRUE(gone && stays);
    expectOnTile(*gone, 7, 7);
    putAt(*stays, 1, 9, -1, -1);
    gone->directionX = 1, gone->directionY = -1;

    ASSERT_TRUE(driver.tapName("sidewalkRemove"));
    ASSERT_FALSE(zs().sidewalkTiles.at(7, 7));
    // The last free piece in row order takes the walker whose piece went.
    expectOnTile(*gone, 2, 9);
    EXPECT_EQ(std::pair(gone->directionX, gone->directionY), std::pair(1, -1)) << "the heading is kept";
    expectOnTile(*stays, 1, 9);
    EXPECT_TRUE(zs().walkers.onSidewalks);
    EXPECT_EQ(zs().walkers.list().size(), 2u);

    // A new walker no longer starts where the entrance's piece lay.
    auto next = zs().walkers.spawn();
    ASSERT_TRUE(next);
    expectOnTile(*next, 0, 0);
    EXPECT_FALSE(zs().walkers.onSidewalks);
}

TEST_F(ZooWalkers, AnItemOverAWalkersTileSendsItToTheTarget) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sidewalks;
        int col, row;  // where the walker stands and the item goes
        int toCol, toRow;
    } cases[] = {
        {"on sidewalk: to the last free piece", {{1, 1}, {2, 1}, {3, 1}, {1, 4}, {2, 4}}, 2, 4, 1, 4},
        {"without sidewalk: to the first free tile", {}, 3, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::db.run("DELETE FROM zooitems");
        addSidewalks(c.sidewalks);
        enterZoo();
        auto moved = zs().walkers.spawn();
        auto other = zs().walkers.spawn();
        ASSERT_TRUE(moved && other);
        putAt(*moved, c.col, c.row, -1, 1);
        putAt(*other, 1, 1, 1, 1);
        placeItem("tree", c.col, c.row);
        zs().walkers.reallocate();
        expectOnTile(*moved, c.toCol, c.toRow);
        EXPECT_EQ(std::pair(moved->directionX, moved->directionY), std::pair(-1, 1));
        expectOnTile(*other, 1, 1);
        EXPECT_EQ(zs().walkers.onSidewalks, !c.sidewalks.empty());
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step(2);
    }
}

TEST_F(ZooWalkers, LeftAloneTheyStrollOnlyAlongTheSidewalks) {
    core::updatePlayerZooDimensionsDB(8, 8);
    // A ring of sidewalk round a tree, with one spur.
    std::vector<std::pair<int, int>> ring;
    for (int i = 1; i <= 5; ++i) {
        ring.push_back({i, 1});
        ring.push_back({i, 5});
        if (i > 1 && i < 5) {
            ring.push_back({1, i});
            ring.push_back({5, i});
        }
    }
    ring.push_back({6, 3});
    addSidewalks(ring);
    addRow("tree", 3, 3);
    enterZoo();
    auto& s = zs();
    std::set<std::pair<int, int>> visited;
    for (int frame = 0; frame < 6000; ++frame) {
        zs().walkers.frameStep();
        for (auto& w : walkers()) {
            ASSERT_TRUE(zs().walkers.isWalkableTile(true, w->gridY, w->gridX)) << "frame " << frame;
            visited.insert({w->gridX, w->gridY});
        }
    }
    EXPECT_EQ(s.walkers.list().size(), 5u);
    EXPECT_GT(visited.size(), 10u) << "they get round the ring";

    // The ring in the middle of the screen.
    s.mainGroup->xScale = s.mainGroup->yScale = 1.3;
    s.mainGroup->x = 240;
    s.mainGroup->y = 160 + 1.3 * (516 - 0.75 * zoo::tilePoint(3, 3).y);
    const std::string path = testsupport::makeTempDir() + "/walkers.png";
    ASSERT_TRUE(driver.screenshot(path));
    if (const char* keep = std::getenv("WILDNEST_KEEP_SHOTS")) driver.screenshot(std::string(keep) + "/walkers.png");
    // Every walker is drawn in front of the sidewalk under it.
    for (auto& w : walkers()) {
        auto body = w->findByName("avatarbody");
        ASSERT_TRUE(body);
        EXPECT_TRUE(testsupport::GameDriver::isShown(body));
    }
}

}  // namespace
