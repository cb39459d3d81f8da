// Where the map items' pictures and touch areas stand against their footprints,
// for every footprint size of the catalogue, mirrored or not, after a turn from
// the item's menu and after a move.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/cataloguelookups.h"
#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "zoo/isogrid.h"
#include "zoo/zoomove.h"
#include "zoo/zooscreen.h"
#include "zoo/zootaps.h"
#include "support/waitfor.h"
#include "zoo_fixture.h"

namespace {

using platform::db::asInt;

// One item of each footprint size, plain and mirrored, spaced so that each
// still fits turned and moved one row down.
struct Placed {
    const char* name;
    int gridX, gridY, rotation;
};
const Placed kItems[] = {
    {"atm", 0, 0, 1},             {"atm", 3, 0, -1},              // 1 x 1
    {"zebrabench", 6, 0, 1},      {"zebrabench", 9, 0, -1},       // 1 x 2, mirrored 2 x 1
    {"cottoncandy", 12, 0, 1},    {"cottoncandy", 16, 0, -1},     // 2 x 2
    {"prize2500trash", 0, 4, 1},  {"prize2500trash", 5, 4, -1},   // 3 x 3
    {"icecream", 9, 4, 1},        {"icecream", 14, 4, -1},        // 3 x 4, mirrored 4 x 3
    {"hamburger", 0, 10, 1},      {"hamburger", 5, 10, -1},       // 4 x 4 building
    {"reptilehouse", 10, 10, 1},  {"reptilehouse", 15, 10, -1},   // 4 x 4 habitat, the one that turns
};

class ItemFootprints : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        core::playerLevel = 25;
        core::updatePlayerZooDimensionsDB(20, 20);
        platform::rnd::seed(5);
        for (const auto& p : kItems) ids.push_back(addRow(p.name, p.gridX, p.gridY, p.rotation));
        enterOwnersZoo();
        // Trash lies at random over the map; the taps here aim at items and tiles.
        zs().trashLayer->isVisible = false;
    }

    // The picture of the item's object (its sheet sprite).
    static platform::ObjectPtr pictureOf(const platform::ObjectPtr& o) {
        if (std::dynamic_pointer_cast<platform::Sprite>(o)) return o;
        if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
            for (auto& child : g->children())
                if (auto found = pictureOf(child)) return found;
        return nullptr;
    }

    platform::Point onScreen(double worldX, double worldY) { return zs().worldGroup->localToContent(worldX, worldY); }

    // The screen point the picture's bottom-right corner belongs on: the lower
    // right corner of the footprint's bounds, or for a mirrored (turned over)
    // item the lower left one. Each comes from the tile that makes that side.
    platform::Point footprintCorner(const zoo::ZooItem& item) {
        auto [w, h] = content::getItemTileDimensions(item.zooname);
        const bool mirrored = item.xScale() < 0;
        const int W = mirrored ? h : w, H = mirrored ? w : h;
        const double halfW = zoo::tileStep, halfH = zoo::tileStep / 2;
        const auto bottom = zoo::tilePoint(item.gridX + W - 1, item.gridY + H - 1);
        const double x = mirrored ? zoo::tilePoint(item.gridX, item.gridY + H - 1).x - halfW
                                  : zoo::tilePoint(item.gridX + W - 1, item.gridY).x + halfW;
        return onScreen(x, bottom.y + halfH);
    }

    // The corner of the picture that the map anchors: its bottom right,
    // which a mirrored item shows on the left.
    static platform::Point pictureCorner(const zoo::ZooItem& item, const platform::ObjectPtr& part) {
        auto b = part->contentBounds();
        return {item.xScale() < 0 ? b.xMin : b.xMax, b.yMax};
    }

    void expectStandsOnFootprint(const zoo::ZooItemPtr& item, const std::string& when) {
        SCOPED_TRACE(item->zooname + " at " + std::to_string(item->gridX) + "," + std::to_string(item->gridY) +
                     (item->xScale() < 0 ? " mirrored " : " ") + when);
        auto picture = pictureOf(item->object);
        ASSERT_TRUE(picture);
        const auto want = footprintCorner(*item);
        const auto got = pictureCorner(*item, picture);
        EXPECT_NEAR(got.x, want.x, 0.01);
        EXPECT_NEAR(got.y, want.y, 0.01);
        // A habitat's touch area, its footprint's diamond, stands there too.
        if (auto touch = findIn(item->object, "footprint")) {
            const auto at = pictureCorner(*item, touch);
            EXPECT_NEAR(at.x, want.x, 0.01);
            EXPECT_NEAR(at.y, want.y, 0.01);
        }
        // The object itself keeps the place the map gives its footprint.
        auto [w, h] = content::getItemTileDimensions(item->zooname);
        const auto p = zoo::getItemPosition(item->gridX, item->gridY, w, h, item->xScale());
        EXPECT_DOUBLE_EQ(item->x(), p.x);
        EXPECT_DOUBLE_EQ(item->y(), p.y);
    }

    // A screen point on the item's drawn body, a little above the middle of
    // its footprint or a quarter of the way to one of its sides, where the
    // item is the first to take a touch.
    std::optional<platform::Point> bodyPoint(const zoo::ZooItemPtr& item) {
        auto [w, h] = content::getItemTileDimensions(item->zooname);
        auto fp = zoo::footprintOf(w, h, item->xScale());
        for (double du : {0.0, 0.25, -0.25})
            for (double dv : {0.0, 0.25, -0.25}) {
                // Tile centres are whole coordinates: the footprint spans half a tile more each way.
                const double u = item->gridX - 0.5 + fp.W * (0.5 + du), v = item->gridY - 0.5 + fp.H * (0.5 + dv);
                const auto world = zoo::tilePoint(u, v);
                const auto at = onScreen(world.x, world.y - 8);
                if (at.x < 0 || at.x > 480 || at.y < 40 || at.y > 320) continue;
                for (auto& hit : platform::hitTest(at.x, at.y))
                    if (hit->hasTouchListeners()) {
                        if (testsupport::GameDriver::isInside(hit.get(), item->object.get())) return at;
                        break;
                    }
            }
        return std::nullopt;
    }

    static std::string menuOf(const zoo::ZooItem& item) {
        switch (*zoo::itemTapFor(item.zooname)) {
            case zoo::ItemTap::HabitatMenu: return "habitat";
            case zoo::ItemTap::BuildingMenu: return "building";
            default: return "item";
        }
    }

    // A tap on the item's body opens its menu.
    void openMenuByItsBody(const zoo::ZooItemPtr& item) {
        bringIntoView(item);
        auto at = bodyPoint(item);
        ASSERT_TRUE(at) << item->zooname << ": no point of its body takes a tap";
        driver.tap(at->x, at->y);
        driver.step();
        const std::string menu = menuOf(*item) == "item" ? "itemMenu" : menuOf(*item) + "Menu";
        ASSERT_TRUE(partOpen(menu)) << item->zooname << " was not selected by a tap on its body";
    }

    std::vector<long long> ids;
};

TEST_F(ItemFootprints, PicturesStandOnTheirFootprintsAsBuiltTurnedAndMoved) {
    for (long long id : ids) expectStandsOnFootprint(itemWithId(id), "as built");

    // Each is turned from its menu, opened by a tap on its body.
    for (long long id : ids) {
        auto item = itemWithId(id);
        const double before = item->xScale();
        openMenuByItsBody(item);
        ASSERT_TRUE(driver.tapName(menuOf(*item) + "RotateButton")) << item->zooname;
        driver.step();
        ASSERT_EQ(item->xScale(), -before) << item->zooname << " was not turned";
        EXPECT_EQ(asInt(zooItemRow(id), "rotation"), static_cast<long long>(-before));
        expectStandsOnFootprint(item, "turned");
    }

    // Each is moved one row down: the Move button floats it where it stands,
    // and a tap on a grid tile drops it with that tile as its snap point.
    for (long long id : ids) {
        auto item = itemWithId(id);
        openMenuByItsBody(item);
        ASSERT_TRUE(driver.tapName(menuOf(*item) + "MoveButton")) << item->zooname;
        driver.step();
        ASSERT_TRUE(core::moveOn);
        auto [w, h] = content::getItemTileDimensions(item->zooname);
        auto fp = zoo::footprintOf(w, h, item->xScale());
        const int gx = item->gridX, gy = item->gridY + 1;
        auto& tile = zs().tileTable.at(gy + fp.H / 2, gx + fp.W / 2).drawing;
        ASSERT_TRUE(tile);
        const auto at = screenCentre(tile);
        driver.tap(at.x, at.y);
        driver.step();
        ASSERT_FALSE(core::moveOn) << item->zooname << " was not dropped";
        ASSERT_EQ(item->gridX, gx);
        ASSERT_EQ(item->gridY, gy);
        EXPECT_EQ(asInt(zooItemRow(id), "gridY"), gy);
        expectStandsOnFootprint(item, "moved");
    }
}

// The collect tab stands over the picture, which lies off the object's place on
// a 3 x 4 footprint, plain or turned over.
TEST_F(ItemFootprints, TheCollectTabStandsOverThePicture) {
    const long long now = platform::clock::now();
    std::vector<zoo::ZooItemPtr> shops;
    for (long long id : ids)
        if (auto item = itemWithId(id); item->zooname == "icecream") {
            item->lastcollected = now - 1;
            shops.push_back(item);
        }
    ASSERT_EQ(shops.size(), 2u);
    ASSERT_TRUE(testsupport::waitFor(driver, [&] { return shops[0]->collectTab && shops[1]->collectTab; }));
    for (const auto& item : shops) {
        SCOPED_TRACE(item->xScale() < 0 ? "mirrored" : "plain");
        const auto picture = pictureOf(item->object)->contentBounds();
        const auto tab = item->collectTab->contentBounds();
        const double middle = (tab.xMin + tab.xMax) / 2;
        EXPECT_GT(middle, picture.xMin + picture.width() / 4);
        EXPECT_LT(middle, picture.xMax - picture.width() / 4);
        EXPECT_LT(tab.yMax, picture.yMin + picture.height() / 2) << "above the picture's middle";
    }
}

}  // namespace
