#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/app.h"
#include "platform/runtime.h"
#include "zoo/isogrid.h"
#include "zoo/maptabs.h"
#include "zoo/zoomove.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

using zoo::getHighlightPosition;
using zoo::getItemPosition;

struct PositionCase {
    const char* what;
    int gridX, gridY, w, h;
    double rotation;
    double itemX, itemY, highlightX, highlightY;
};

TEST(IsoGrid, ItemAndHighlightPositionsOfTheCatalogueSizes) {
    const PositionCase cases[] = {
        {"1x1 decoration at the top tile", 0, 0, 1, 1, 1, 44, 22, 0, 0},
        {"4x4 habitat", 10, 5, 4, 4, 1, 396, 484, 220, 330},
        {"4x4 habitat mirrored", 10, 5, 4, 4, -1, 88, 484, 220, 330},
        {"3x4 ice-cream stand", 0, 0, 3, 4, 1, 66, 143, 0, 0},
        {"3x4 ice-cream stand mirrored", 0, 0, 3, 4, -1, -88, 154, 0, 0},
        {"2x2 building", 2, 1, 2, 2, 1, 132, 132, 44, 66},
        {"2x2 building mirrored", 2, 1, 2, 2, -1, -44, 132, 44, 66},
        {"1x2 bench", 3, 3, 1, 2, 1, 22, 165, 0, 132},
        {"1x2 bench mirrored", 3, 3, 1, 2, -1, -22, 176, 0, 132},
        {"3x3 decoration mirrored", 1, 0, 3, 3, -1, 88, 132, 44, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = getItemPosition(c.gridX, c.gridY, c.w, c.h, c.rotation);
        EXPECT_DOUBLE_EQ(item.x, c.itemX);
        EXPECT_DOUBLE_EQ(item.y, c.itemY);
        auto hl = getHighlightPosition(c.gridX, c.gridY, c.w, c.h, c.rotation);
        EXPECT_DOUBLE_EQ(hl.x, c.highlightX);
        EXPECT_DOUBLE_EQ(hl.y, c.highlightY);
        // The highlight stands on the footprint's origin tile for every catalogue size.
        auto origin = zoo::tilePoint(c.gridX, c.gridY);
        EXPECT_DOUBLE_EQ(hl.x, origin.x);
        EXPECT_DOUBLE_EQ(hl.y, origin.y);
    }
}

// Any footprint, catalogue size or not: the object's place plus its picture's
// offset (turned over with a mirrored object) is the corner of the footprint's
// bounds that the picture's bottom right belongs on.
TEST(IsoGrid, PicturesOfEverySizeStandOnTheirFootprintsCorner) {
    for (int w = 1; w <= 5; ++w)
        for (int h = 1; h <= 5; ++h)
            for (double rotation : {1.0, -1.0}) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (rotation < 0 ? " mirrored" : ""));
                const int gridX = 7, gridY = 3;
                auto fp = zoo::footprintOf(w, h, rotation);
                auto at = getItemPosition(gridX, gridY, w, h, rotation);
                auto offset = zoo::getItemArtOffset(w, h, rotation);
                // The right corner is the right tip of the first row's last tile, the left
                // one the left tip of the last row's first tile; the bottom is the last tile's.
                const double x = rotation < 0 ? zoo::tilePoint(gridX, gridY + fp.H - 1).x - zoo::tileStep
                                              : zoo::tilePoint(gridX + fp.W - 1, gridY).x + zoo::tileStep;
                const double y = zoo::tilePoint(gridX + fp.W - 1, gridY + fp.H - 1).y + zoo::tileStep / 2;
                EXPECT_DOUBLE_EQ(at.x + rotation * offset.x, x);
                EXPECT_DOUBLE_EQ(at.y + offset.y, y);
            }
}

class Occupancy : public ::testing::Test {
protected:
    Occupancy() { screen.tilesNoItem.clear(); }
    testsupport::GameDriver driver;
    zoo::ZooScreen screen;  // the live screen of these tests
};

TEST_F(Occupancy, FootprintsFollowTheirRotation) {
    // A 1x2 bench: unmirrored rows 3 and 4 of column 3; mirrored row 3, columns 3 and 4.
    zoo::markItemTiles(screen, 3, 3, 1, 2, 1);
    auto& t = screen.tilesNoItem;
    EXPECT_FALSE(t.isFree(3, 3));
    EXPECT_FALSE(t.isFree(4, 3));
    EXPECT_TRUE(t.isFree(3, 4));
    zoo::releaseItemTiles(screen, 3, 3, 1, 2, 1);
    zoo::markItemTiles(screen, 3, 3, 1, 2, -1);
    EXPECT_FALSE(t.isFree(3, 3));
    EXPECT_FALSE(t.isFree(3, 4));
    EXPECT_TRUE(t.isFree(4, 3));

    // A 4x4 habitat at the top takes exactly rows 0..3 and columns 0..3.
    zoo::releaseItemTiles(screen, 3, 3, 1, 2, -1);
    zoo::markItemTiles(screen, 0, 0, 4, 4, 1);
    int taken = 0;
    for (int row = zoo::kTableFirst; row <= zoo::kTableLast; ++row)
        for (int col = zoo::kTableFirst; col <= zoo::kTableLast; ++col)
            if (!t.isFree(row, col)) {
                ++taken;
                EXPECT_TRUE(row >= 0 && row <= 3 && col >= 0 && col <= 3) << row << "," << col;
            }
    EXPECT_EQ(taken, 16);
}

TEST_F(Occupancy, ReleaseFreesOnlyTheReleasedItemsTiles) {
    zoo::markItemTiles(screen, 0, 0, 2, 2, 1);  // rows 0-1, cols 0-1
    zoo::markItemTiles(screen, 1, 1, 2, 2, 1);  // rows 1-2, cols 1-2: shares (1, 1)
    zoo::releaseItemTiles(screen, 1, 1, 2, 2, 1);
    auto& t = screen.tilesNoItem;
    EXPECT_FALSE(t.isFree(1, 1)) << "the first item still stands on the shared tile";
    EXPECT_FALSE(t.isFree(0, 0));
    EXPECT_TRUE(t.isFree(2, 2));
    EXPECT_TRUE(t.isFree(1, 2));
    // Releasing a free tile again does not make it owe a later footprint.
    zoo::releaseItemTiles(screen, 1, 1, 2, 2, 1);
    zoo::markItemTiles(screen, 2, 2, 1, 1, 1);
    EXPECT_FALSE(t.isFree(2, 2));
}

TEST_F(Occupancy, FootprintAndSidewalkTests) {
    EXPECT_FALSE(zoo::isFootprintTaken(screen, 0, 0, 4, 4));
    zoo::markItemTiles(screen, 3, 2, 1, 1, 1);
    // One taken tile anywhere in the rectangle makes it taken.
    EXPECT_TRUE(zoo::isFootprintTaken(screen, 0, 0, 4, 4));
    EXPECT_FALSE(zoo::isFootprintTaken(screen, 0, 0, 3, 4));
    // Cells outside the table have no value and count as free.
    EXPECT_FALSE(zoo::isFootprintTaken(screen, 70, 70, 2, 2));

    EXPECT_FALSE(zoo::overlapSidewalks(screen, 5, 5, 1, 1));
    auto piece = std::make_shared<zoo::SidewalkPiece>();
    screen.sidewalkTiles.at(5, 6) = piece;  // row 5, column 6
    EXPECT_TRUE(zoo::overlapSidewalks(screen, 6, 5, 1, 1));
    EXPECT_FALSE(zoo::overlapSidewalks(screen, 5, 6, 1, 1));
    EXPECT_FALSE(zoo::overlapSidewalks(screen, -1, -1, 1, 1));
    EXPECT_FALSE(zoo::overlapSidewalks(screen, 54, 60, 1, 1));
    // Sidewalk takes no tiles.
    EXPECT_TRUE(screen.tilesNoItem.isFree(5, 6));
}

class GridDrawing : public zootest::ZooTest {};

TEST_F(GridDrawing, MoveModeGridCoversTheZooAndTakesTaps) {
    enterZoo();
    auto& s = zs();
    placeItem("desert", 0, 0);
    ASSERT_EQ(s.tileLayer->numChildren(), 0u) << "no grid outside move mode";

    zoo::showGridTiles(zs(), true);
    const int across = core::zooMaxX + 1, down = core::zooMaxY + 1;
    ASSERT_EQ(s.tileLayer->numChildren(), static_cast<std::size_t>(across * down));
    for (int row = 0; row < down; ++row) {
        for (int col = 0; col < across; ++col) {
            const auto& rec = s.tileTable.at(row, col);
            ASSERT_TRUE(rec.isDrawing());
            EXPECT_EQ(rec.drawing->xGrid, col);
            EXPECT_EQ(rec.drawing->yGrid, row);
            EXPECT_DOUBLE_EQ(rec.drawing->x, rec.x);
            EXPECT_DOUBLE_EQ(rec.drawing->y, rec.y);
            auto square = std::dynamic_pointer_cast<platform::Rect>(rec.drawing->face);
            ASSERT_TRUE(square);
            EXPECT_EQ(square->fill, (platform::Color{125, 185, 102, 255}));
            bool free = row > 3 || col > 3;
            EXPECT_EQ(square->strokeWidth, free ? 3 : 0) << row << "," << col;
        }
    }
    EXPECT_FALSE(s.tileTable.at(0, core::zooMaxX + 1).isDrawing());

    // A tap on a tile reaches the move-mode handler with the tile it hit.
    zoo::IsoTilePtr tapped;
    s.move->getGridPositionFN = [&](platform::TouchEvent& e) {
        if (e.phase == platform::TouchPhase::Ended) tapped = zoo::isoTileOf(e.target);
        return true;
    };
    auto target = s.tileTable.at(5, 4).drawing;
    auto p = screenCentre(target);
    driver.tap(p.x, p.y);
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->xGrid, 4);
    EXPECT_EQ(tapped->yGrid, 5);

    // Shown twice, the grid is still one drawing per tile.
    zoo::showGridTiles(zs(), true);
    EXPECT_EQ(s.tileLayer->numChildren(), static_cast<std::size_t>(across * down));

    zoo::showGridTiles(zs(), false);
    EXPECT_EQ(s.tileLayer->numChildren(), 0u);
    EXPECT_TRUE(target->isRemoved());
    const auto& plain = s.tileTable.at(5, 4);
    EXPECT_FALSE(plain.isDrawing());
    EXPECT_DOUBLE_EQ(plain.x, -44);
    EXPECT_DOUBLE_EQ(plain.y, 198);
    EXPECT_EQ(plain.xGrid, 4);
    EXPECT_EQ(plain.yGrid, 5);
}

TEST_F(GridDrawing, ScreenshotOfTheMoveModeGrid) {
    enterZoo();
    placeItem("desert", 1, 2);
    zoo::showGridTiles(zs(), true);
    auto path = testsupport::makeTempDir("zoo-grid") + "/grid.png";
    ASSERT_TRUE(driver.screenshot(path));
    // A free tile shows the grid green with its white outline around it.
    auto free = zs().worldGroup->localToContent(zoo::tilePoint(0, 0).x, zoo::tilePoint(0, 0).y);
    auto pixel = platform::pngPixel(path, static_cast<int>(free.x), static_cast<int>(free.y));
    ASSERT_TRUE(pixel);
    EXPECT_EQ(pixel->g, 185);
    if (const char* keep = std::getenv("WILDNEST_KEEP_SCREENSHOTS")) {
        std::filesystem::copy_file(path, std::string(keep) + "/zoo-grid.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    testsupport::removeTree(path.substr(0, path.rfind('/')));
}

}  // namespace
