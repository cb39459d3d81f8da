/*
 * Checks what lies on the zoo map: the collect and clean tabs over items, the diamond tiles, the
 * back-to-front drawing order and the text map of taken tiles. A case enters the zoo first, places
 * items through the fixture, then taps through the driver or hands the zoo function a touch event
 * built by hand. Tab cases compare the item in memory with the coins, the quest or the stored row,
 * since one tap has to change them together. Depth cases sort the world group and read its
 * children, where the first child is drawn at the back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <tuple>

#include "content/cataloguelookups.h"
#include "core/database.h"
#include "core/zooitems.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "ui/gamebar.h"
#include "zoo/itemmenus.h"
#include "zoo/maptabs.h"
#include "zoo/zoocare.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

// Gives the tab cases both sides of a collect: a tab hanging on the placed item, and a database
// row whose stored time can be read back.
class MapTabs : public zootest::ZooTest {
protected:
    // A collect tab over the item, as the main loop's tab pass puts it there.
    std::shared_ptr<platform::Image> addCollectTab(const zoo::ZooItemPtr& item) {
        // The tab is a child of the item's picture, so its position is an offset from the item and
        // moves with it. With an item 200 high and a tab 40 high, y is -200 - 10 = -210.
        auto tab = platform::newImage(item->object.get(), "tab-collect.png");
        tab->x = -0.5 * item->object->width();
        tab->y = -item->object->height() - 0.25 * tab->height();
        tab->addTouchListener(zoo::collectTabListener(zs()));
        // The pointer and the flag are set as a pair because a collect has to clear both, which
        // the first case checks.
        item->collectTab = tab;
        item->collectVisible = 1;
        return tab;
    }

    // Stores the row and returns its id, which the caller passes to placeItem so that the item on
    // the map and the row are the same one. Move mode is put off so that it cannot be on when the
    // case taps.
    long long insertHabitat(const std::string& name) {
        long long id = core::insertZooItem(1, name, name + ".png", std::nullopt, 0, name, "habitat");
        core::setMoveOn(false);
        return id;
    }

    long long storedLastCollected(long long id) {
        auto rows = core::GetZooItemByDBID(id);
        // A missing row gives -1, which can never equal a time in the future, so a lost row fails
        // the comparison instead of passing unnoticed.
        return rows.empty() ? -1 : platform::db::asInt(rows[0], "lastcollected");
    }
};

TEST_F(MapTabs, CollectTabPaysTheIncomeOnceAndSetsTheNextCollection) {
    enterZoo();
    long long id = insertHabitat("desert");
    auto desert = placeItem("desert", 0, 0, 1, id);
    auto tab = addCollectTab(desert);
    const long long coins = core::playerCoins;
    // Read once before the tap. The exact comparisons with now + 300 hold only while the clock
    // still shows this value when the tap is handled.
    const long long now = platform::clock::now();
    const int vibrations = platform::device::vibrationCount();
    // The fly-up starts above the habitat as it stood with its tab.
    const double flyX = desert->x() - 0.75 * desert->object->width();
    const double startY = desert->y() - desert->object->height();

    // The point is kept because the last step taps it again, when the tab is gone and has no
    // centre to ask for.
    auto p = screenCentre(tab);
    driver.tap(p.x, p.y);

    EXPECT_EQ(platform::device::vibrationCount(), vibrations + 1);
    EXPECT_EQ(core::playerCoins, coins + content::getTycoonPayout("desert"));
    // Pins the catalogue's payout, since the "+10" text and the last coin check below use the
    // plain number.
    EXPECT_EQ(content::getTycoonPayout("desert"), 10);
    EXPECT_EQ(ui::gamebar::current()->coinsText->text(), std::to_string(core::playerCoins));
    ASSERT_TRUE(desert->lastcollected);
    // Despite its name, the field holds the time when the next collection is due, here 300 seconds
    // ahead. The menu case below relies on the same meaning when it sets the field a second into
    // the past.
    EXPECT_EQ(*desert->lastcollected, now + 300);
    EXPECT_EQ(storedLastCollected(id), now + 300);
    EXPECT_EQ(desert->collectVisible, 0);
    EXPECT_FALSE(desert->collectTab);
    // The item has dropped its pointer by now; the local one keeps the object alive so that it can
    // still be asked.
    EXPECT_TRUE(tab->isRemoved());

    // The coins fly up 100 from above the habitat and fade out.
    auto& fly = zs().credits.scrollingCoinsGroup;
    EXPECT_TRUE(fly->isVisible);
    EXPECT_EQ(zs().credits.scrollingCoinsText->text(), "+10");
    EXPECT_DOUBLE_EQ(fly->x, flyX);
    EXPECT_DOUBLE_EQ(fly->y, startY);
    driver.step(121);
    EXPECT_NEAR(fly->y, startY - 100, 1e-6);
    EXPECT_NEAR(fly->alpha, 0, 1e-6);

    // A second tap where the tab was pays nothing.
    driver.tap(p.x, p.y);
    EXPECT_EQ(core::playerCoins, coins + 10);
}

TEST_F(MapTabs, CollectTabIgnoresAPanAndLocksTheOpenBuildingMenu) {
    enterZoo();
    long long id = insertHabitat("multipond");
    auto pond = placeItem("multipond", 0, 0, 1, id);
    auto tab = addCollectTab(pond);
    const long long coins = core::playerCoins;

    platform::TouchEvent pan;
    pan.phase = platform::TouchPhase::Ended;
    pan.xStart = 100;
    // The finger moves from 100 to 120, and 20 is already refused. The tap further down moves from
    // 100 to 119 and is taken, so the two events mark both sides of the limit, once along x and
    // once along y.
    pan.x = 120;  // 20 points is a pan
    pan.target = tab;
    EXPECT_FALSE(zoo::collectTabTouch(zs(), pan));
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_TRUE(tab->isVisible);
    // A refused touch must leave the tab usable, or a pan that began on it would cost the player
    // the income.
    EXPECT_TRUE(tab->hasTouchListeners());

    // The quest event names the item; a quest waiting for it counts one step.
    core::db.run(
        "INSERT INTO currentquests (deviceid, questimage, questname, queststatus, qc1, s1, g1, s2, g2, s3, g3, s4, g4, "
        "s5, g5) VALUES ('player1', 'q.png', 'q', 0, 'collect*multipond', 0, 2, -1, -1, -1, -1, -1, -1, -1, -1)");
    // A building's menu open, its collect due: unlocked.
    auto stand = placeItem("icecream", 10, 0, 1, addRow("icecream", 10, 0));
    stand->lastcollected = platform::clock::now() - 1;
    ASSERT_TRUE(tapItem(stand));
    driver.step();
    ASSERT_TRUE(driver.shownByName("buildingMenu"));
    // findByName finds the lock even while it is hidden, whereas shownByName, used after the
    // collect, also needs it to be visible.
    auto lock = driver.findByName("lockedRelease");
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->isVisible);

    platform::TouchEvent tap;
    tap.phase = platform::TouchPhase::Ended;
    tap.xStart = tap.x = 100;
    tap.yStart = 100;
    tap.y = 119;
    tap.target = tab;
    EXPECT_TRUE(zoo::collectTabTouch(zs(), tap));
    EXPECT_EQ(core::playerCoins, coins + 100);
    // The pond was collected, yet the lock appears in the menu of the ice cream stand: the collect
    // acts on whichever building menu is open.
    EXPECT_TRUE(driver.shownByName("lockedRelease"));
    auto quest = core::db.query("SELECT s1 FROM currentquests");
    ASSERT_EQ(quest.size(), 1u);
    // The quest starts at 0 with a goal of 2, so one collect leaves it open at 1 and the count can
    // still be read from its row.
    EXPECT_EQ(platform::db::asInt(quest[0], "s1"), 1);
}

TEST_F(MapTabs, VisitorsCleanTabStartsOneCleanGame) {
    enterZoo();
    placeItem("desert", 0, 0);
    auto zebra = placeAnimal("zebra", 0);
    auto tab = platform::newImage(zebra->object.get(), "tab-clean.png");
    tab->addTouchListener(zoo::socialCleanTabListener(zs()));
    zebra->cleanTab = tab;
    zebra->cleanVisible = 1;
    // The tab is now held in two places, by the animal and by the visit tools. Starting the game
    // has to clear both, or one of them would keep a tab that is no longer on the map.
    zs().visitTools.socialCleanTab = tab;

    platform::TouchEvent tap;
    tap.phase = platform::TouchPhase::Ended;
    tap.target = tab;
    EXPECT_TRUE(zoo::socialCleanTabTouch(zs(), tap));
    EXPECT_TRUE(zs().care->minigameenabled);
    EXPECT_EQ(zs().care->animal, zebra);
    EXPECT_EQ(core::currentZooName, "zebra");
    EXPECT_FALSE(zebra->cleanTab);
    EXPECT_FALSE(zs().visitTools.socialCleanTab);
    EXPECT_EQ(zebra->cleanVisible, 0);
    EXPECT_TRUE(tab->isRemoved());

    EXPECT_TRUE(driver.findByName("cleanGroup")) << "the clean game runs";

    // A second tap while the game runs does nothing.
    zs().care->animal.reset();
    // The animal was cleared just before this, so a second start would give itself away by setting
    // it again. The touch still counts as handled, hence true.
    EXPECT_TRUE(zoo::socialCleanTabTouch(zs(), tap));
    EXPECT_FALSE(zs().care->animal);
    int games = 0;
    // Walks the whole tree, because a search by name would find one game and say nothing of a
    // second. It is a std::function so that the lambda can call itself.
    std::function<void(const platform::ObjectPtr&)> count = [&](const platform::ObjectPtr& o) {
        games += o->name == "cleanGroup";
        if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
            for (auto& child : g->children()) count(child);
    };
    count(zs().rootGroup);
    EXPECT_EQ(games, 1) << "one clean game";
}

TEST_F(MapTabs, IsoTilesPlainAndPictured) {
    enterZoo();
    auto parent = zs().sidewalkLayer;
    struct Case {
        zoo::TileColour colour;
        platform::Color fill;
        double alpha;
    } cases[] = {
        {{.g = 255, .b = 255, .a = 200}, {0, 255, 255, 255}, 200 / 255.0},
        {{125, 185, 102, 1}, {125, 185, 102, 255}, 1 / 255.0},
    };
    // The colour is split in two: red, green and blue go into the fill at full opacity, and the
    // last part, a byte, becomes the object's alpha. So 200 gives about 0.78, and 1 gives about
    // 0.004, not fully opaque.
    for (const auto& c : cases) {
        // The grid arguments come row first: 1, 3 means yGrid 1 and xGrid 3.
        auto tile = zoo::newIsoTile(88, 44, 64, c.colour, parent, 1, 3);
        EXPECT_EQ(tile->parent(), parent.get());
        EXPECT_DOUBLE_EQ(tile->x, 88);
        // The face is turned by 45 degrees and the tile around it is then squashed to half height.
        // A square of 64 becomes a diamond about 90.5 wide and 45.25 high.
        EXPECT_DOUBLE_EQ(tile->yScale, 0.5);
        EXPECT_EQ(tile->xGrid, 3);
        EXPECT_EQ(tile->yGrid, 1);
        auto square = std::dynamic_pointer_cast<platform::Rect>(tile->face);
        ASSERT_TRUE(square);
        EXPECT_EQ(square->fill, c.fill);
        EXPECT_DOUBLE_EQ(square->alpha, c.alpha);
        EXPECT_DOUBLE_EQ(square->rotation, 45);
        EXPECT_DOUBLE_EQ(square->w, 64);
        EXPECT_EQ(zoo::isoTileOf(square), tile);
    }
    // Without a parent the tile is still made, just attached to nothing.
    EXPECT_FALSE(zoo::newIsoTile(0, 0, 64, {}, nullptr, 0, 0)->parent());

    // A built-in picture is there at once.
    auto side = zoo::newIsoTile(44, 22, 64, {}, parent, 0, 1, "side2");
    auto picture = std::dynamic_pointer_cast<platform::Image>(side->face);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->file(), "side2.png");
    EXPECT_DOUBLE_EQ(picture->rotation, 45);
    // Drawn as the tile's square whatever the picture's own size (88 x 44).
    EXPECT_DOUBLE_EQ(picture->w, 64);
    EXPECT_DOUBLE_EQ(picture->h, 64);
    EXPECT_EQ(side->parent(), parent.get());

    // A picture that cannot be had falls back to the default item; a tile
    // removed before the answer stays removed.
    auto kept = zoo::newIsoTile(0, 0, 64, {}, parent, 2, 2, "nosuchtile");
    auto dropped = zoo::newIsoTile(0, 0, 64, {}, parent, 2, 2, "nosuchtile");
    dropped->removeSelf();
    // The face stays null until the answer for the unknown name arrives, so the driver steps until
    // the kept tile has one.
    ASSERT_TRUE(driver.stepUntil([&] { return kept->face != nullptr; }));
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Image>(kept->face)->file(), "defaultitem.png");
    EXPECT_EQ(kept->parent(), parent.get());
    EXPECT_FALSE(dropped->parent());
    EXPECT_FALSE(dropped->face);
}

// Back-to-front order of the items after a sort, as (gridX, gridY).
std::vector<std::pair<int, int>> drawOrder(zoo::ZooScreen& s) {
    std::vector<std::pair<int, int>> order;
    // The world group also holds layers, for which itemOf gives null. Animals are left out because
    // they are drawn in front of the items and have a case of their own.
    for (auto& c : s.worldGroup->children())
        if (auto item = s.itemOf(c.get()); item && !item->isAnimal) order.emplace_back(item->gridX, item->gridY);
    return order;
}

struct DepthCase {
    const char* what;
    std::vector<std::tuple<std::string, int, int, double>> items;  // name, gridX, gridY, rotation
    // Items are told apart by grid position alone, so no two in a case may share a tile.
    std::vector<std::pair<int, int>> backToFront;
};

class DepthOrder : public zootest::ZooTest {};

TEST_F(DepthOrder, FootprintsBehindOthersAreDrawnFirst) {
    // Rows decide first: the tree at (5, 1) goes behind the one at (0, 2) although it is further
    // right. Where rows overlap, the item on the left goes behind. The bench at (4, 1) shows both:
    // mirrored, it ends above the desert's row 2 and is drawn first; unmirrored, it is drawn after
    // the desert.
    const DepthCase cases[] = {
        {"three trees on two rows",
         {{"tree", 5, 1, 1}, {"tree", 0, 2, 1}, {"tree", 3, 1, 1}},
         {{3, 1}, {5, 1}, {0, 2}}},
        {"a building right of another, a row higher",
         {{"hamburger", 4, 0, 1}, {"pizza", 0, 2, 1}},
         {{0, 2}, {4, 0}}},
        {"a bench right of a habitat, its top a row higher",
         {{"zebrabench", 4, 1, 1}, {"desert", 0, 2, 1}},
         {{0, 2}, {4, 1}}},
        {"mirrored, the bench lies wholly above the habitat's rows and right of it",
         {{"zebrabench", 4, 1, -1}, {"desert", 0, 2, 1}},
         {{4, 1}, {0, 2}}},
        {"a tree below a habitat's bottom rows",
         {{"tree", 1, 4, 1}, {"desert", 0, 0, 1}},
         {{0, 0}, {1, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        enterZoo();
        for (auto& [name, x, y, rot] : c.items) placeItem(name, x, y, rot);
        zoo::depthSort::zooitems(zs(), zs().worldGroup);
        EXPECT_EQ(drawOrder(zs()), c.backToFront);
        // The screen is closed and left before the next case enters the zoo, so that items of this
        // case cannot turn up in the next order.
        zs().tearDown();
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step();
    }
}

TEST_F(DepthOrder, AnimalsAndTheTopLayerStayInFrontAndTiesKeepTheirOrder) {
    enterZoo();
    auto& s = zs();
    auto desert = placeItem("desert", 2, 2);
    auto zebra = placeAnimal("zebra", 0);
    auto first = placeItem("tree", 0, 0);
    auto second = placeItem("tree", 0, 0);  // same tile: a tie
    auto front = placeItem("tree", 6, 6);
    // Sorting again must change nothing; a sort that swapped ties would flip the two trees from
    // one round to the next.
    for (int round = 0; round < 3; ++round) {
        zoo::depthSort::zooitems(zs(), s.worldGroup);
        const auto& kids = s.worldGroup->children();
        // Four items, the zebra, the top layer and the sidewalk layer make seven.
        ASSERT_GE(kids.size(), 7u);
        EXPECT_EQ(kids[kids.size() - 1], s.topLayer);
        EXPECT_EQ(kids[kids.size() - 2], zebra->object);
        EXPECT_LT(s.worldGroup->indexOf(first->object.get()), s.worldGroup->indexOf(second->object.get()));
        EXPECT_LT(s.worldGroup->indexOf(desert->object.get()), s.worldGroup->indexOf(front->object.get()));
        // The layers and fly-ups stay behind every item.
        EXPECT_LT(s.worldGroup->indexOf(s.sidewalkLayer.get()), s.worldGroup->indexOf(first->object.get()));
    }
    // Not a group, or none: nothing happens.
    zoo::depthSort::zooitems(zs(), s.credits.scrollingCoinsIcon);
    zoo::depthSort::zooitems(zs(), nullptr);
    zoo::depthSort::trash(zs(), nullptr);
}

TEST_F(DepthOrder, LowerTrashIsDrawnInFront) {
    enterZoo();
    auto& s = zs();
    auto low = platform::newImage(s.trashLayer.get(), "defaultitem.png");
    auto high = platform::newImage(s.trashLayer.get(), "defaultitem.png");
    // Top edges at 120 and 80.
    low->y = 120 + low->height() / 2;
    // The pictures are placed by their centres, so adding half the height puts the top edge at the
    // given number. The lower one was created first and would stay at the back without the sort.
    high->y = 80 + high->height() / 2;
    zoo::depthSort::trash(zs(), s.trashLayer);
    EXPECT_EQ(s.trashLayer->children().front(), high);
    EXPECT_EQ(s.trashLayer->children().back(), low);
    EXPECT_EQ(s.worldGroup->children().back(), s.topLayer);
}

TEST_F(DepthOrder, ScreenshotNearBuildingCoversTheFarOne) {
    enterZoo();
    // The hamburger stand lies to the right of the pizza place, one row higher,
    // so it is nearer the viewer where the two pictures overlap.
    auto hamburger = placeItem("hamburger", 4, 0);
    auto pizza = placeItem("pizza", 0, 2);
    placeItem("tree", 2, 6);
    zoo::depthSort::zooitems(zs(), zs().worldGroup);
    zs().mainGroup->x = 150;  // panned so that both buildings are on screen
    driver.step();
    auto dir = testsupport::makeTempDir("zoo-depth");
    auto path = dir + "/depth.png";
    // A point where the hamburger stand's roof lies over the pizza place's wall,
    // seen with both, with the hamburger stand alone and with the pizza place alone.
    const double wx = hamburger->x() - 317, wy = hamburger->y() - 107;
    // Steps once before each picture so that a change of visibility is drawn, then turns the world
    // point into a screen point to read its pixel. Each shot overwrites the file, so the one with
    // both buildings has to come last to be the one kept below.
    auto shot = [&] {
        driver.step();
        EXPECT_TRUE(driver.screenshot(path));
        auto p = zs().worldGroup->localToContent(wx, wy);
        return platform::pngPixel(path, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    pizza->object->isVisible = false;
    auto hamburgerAlone = shot();
    pizza->object->isVisible = true;
    hamburger->object->isVisible = false;
    auto pizzaAlone = shot();
    hamburger->object->isVisible = true;
    auto both = shot();
    ASSERT_TRUE(hamburgerAlone && pizzaAlone && both);
    // If both buildings had the same colour here, the next comparison would prove nothing.
    EXPECT_NE(*hamburgerAlone, *pizzaAlone);
    EXPECT_EQ(*both, *hamburgerAlone);
    // The copy has to be made before the folder is removed.
    if (const char* keep = std::getenv("WILDNEST_KEEP_SCREENSHOTS")) {
        std::filesystem::copy_file(path, std::string(keep) + "/zoo-depth.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    testsupport::removeTree(dir);
}

TEST_F(MapTabs, OccupancyLinesForOwnerAndVisitor) {
    enterZoo();
    placeItem("restroom", 1, 2);  // 2x2
    auto lines = zoo::tileOccupancyLines(zs());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "zooMaxX, zooMaxY = 5, 7");
    EXPECT_EQ(lines[1], "000000");
    EXPECT_EQ(lines[3], "0XX000");
    EXPECT_EQ(lines[4], "0XX000");
    core::setZooOwner("someoneelse");
    lines = zoo::tileOccupancyLines(zs());
    // In another owner's zoo the map is 55 by 55 and has no heading, so row 2 is lines[2] itself.
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_EQ(lines[2].size(), 55u);
    EXPECT_EQ(lines[2].substr(0, 4), "0XX0");
}

}  // namespace
