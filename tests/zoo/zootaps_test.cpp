/*
 * Checks what a touch on the zoo map does, from the finger going down to the menu or the stored
 * row it changes. Rows are written first and the zoo is built from them; then touches are sent at
 * the middle of an object and lifted some distance away. Short ones count as taps and make the
 * item current or open a menu, longer ones do not. The sidewalk tests follow the menu further, up
 * to storing the piece, reporting the change and moving the walkers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cataloguelookups.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/audio.h"
#include "support/test_backend.h"
#include "zoo/zoocare.h"
#include "zoo/zooscreen.h"
#include "zoo/zootaps.h"
#include "zoo/zoowalkers.h"
#include "zoo_fixture.h"

namespace {

using platform::TouchPhase;
using platform::db::asInt;

// Its addRow takes a category and a grid position and hides the one of the base fixture.
class ZooTaps : public zootest::ZooTest {
protected:
    // A placed row of the owner's zoo.
    long long addRow(const std::string& name, const std::string& category, int gridX, int gridY) {
        // A name the catalogue does not know in this category gets the zoo id 0.
        long long zooid = content::getItemZooId(category, name).value_or(0);
        long long id = core::insertZooItem(zooid, name, name + ".png", 0, 0, "Nick", category);
        EXPECT_GT(id, 0);
        core::updateZooItem(id, "gridX", gridX);
        core::updateZooItem(id, "gridY", gridY);
        // Move mode has to be off with no item chosen, since an item in move mode takes no taps.
        core::setMoveOn(false);
        core::setMoveID(-1);
        return id;
    }

    // The owner's zoo built from its rows, every item taking taps as the
    // furniture gives them.
    void enterOwnersZoo() {
        enterZoo();
        // Objects that already have a listener are passed over, so that one tap is not handled
        // twice.
        for (auto& item : zs().zooAnimals)
            if (item->object && !item->object->hasTouchListeners()) item->object->addTouchListener(zoo::itemTouchListener(zs()));
        ASSERT_TRUE(zs().options.backButton());
    }

    // Items without a database id are skipped. The result is null when no item has this id, so
    // callers check it first.
    zoo::ZooItemPtr itemWithId(long long id) {
        for (auto& item : zs().zooAnimals)
            if (item && item->dbid && *item->dbid == id) return item;
        return nullptr;
    }

    // A touch that goes down at `from` and is lifted dx, dy points away.
    void touchAndLift(platform::Point from, double dx, double dy) {
        // No move is sent in between, so the distance is judged by the two end points alone. The
        // step afterwards lets the screen act on the touch.
        driver.touch(TouchPhase::Began, from.x, from.y);
        driver.touch(TouchPhase::Ended, from.x + dx, from.y + dy);
        driver.step();
    }

    // Called after the zoo is built, so that only requests from the action under test are
    // recorded.
    void capture() { zootest::captureRequests(sent); }

    // The menu object stays after closing, so its existence alone proves nothing: it must also be
    // visible and count as an open part of the screen group.
    bool menuShown() {
        auto& m = *zs().sidewalk;
        return m.root() && testsupport::GameDriver::isShown(m.root()) &&
               zs().screenGroup->isPartOpen(m.root());
    }

    zootest::SentRequests sent{backend};
};

// Only the name and the tutorial decide here. In the tutorial habitats open nothing, while animals
// and buildings still answer.
TEST_F(ZooTaps, WhatATapOpensFollowsTheItemsType) {
    struct Case {
        const char* name;
        int tutorial;
        std::optional<zoo::ItemTap> opens;
    } cases[] = {
        {"zebra", 0, zoo::ItemTap::AnimalDialog},  {"zebra", 1, zoo::ItemTap::AnimalDialog},
        {"desert", 0, zoo::ItemTap::HabitatMenu},  {"multipond", 0, zoo::ItemTap::HabitatMenu},
        {"desert", 1, std::nullopt},               {"multipond", 1, std::nullopt},
        {"icecream", 0, zoo::ItemTap::BuildingMenu}, {"icecream", 1, zoo::ItemTap::BuildingMenu},
        {"tree", 0, zoo::ItemTap::DecorationMenu}, {"atm", 0, zoo::ItemTap::DecorationMenu},
        {"windmill", 0, zoo::ItemTap::DecorationMenu}, {"restroom", 0, zoo::ItemTap::DecorationMenu},
    };
    for (const auto& c : cases) {
        core::setTutorialOn(c.tutorial);
        EXPECT_EQ(zoo::itemTapFor(c.name), c.opens) << c.name << " tutorial " << c.tutorial;
    }
}

// A tap makes the item the current one; one that moved 20 points or more, or
// one in move mode, is no tap and goes on to the map.
TEST_F(ZooTaps, AnItemTapMustEndWithin20PointsOutsideMoveMode) {
    long long desert = addRow("desert", "habitat", 0, 0);
    enterOwnersZoo();
    auto habitat = itemWithId(desert);
    ASSERT_TRUE(habitat);
    auto centre = screenCentre(habitat->object);

    // Each axis is measured on its own: (-19, 19) is about 27 points away and still a tap, while
    // (-20, 5) is shorter and is not, because 20 on one axis is already too much.
    struct Case {
        double dx, dy;
        bool moveMode;
        bool taken;
    } cases[] = {{0, 0, false, true},   {19, 0, false, true},  {0, -19, false, true}, {-19, 19, false, true},
                 {20, 0, false, false}, {0, 20, false, false}, {-20, 5, false, false}, {0, 0, true, false}};
    for (const auto& c : cases) {
        // Clears everything a tap sets, so that what the previous round left behind cannot pass
        // for a result of this one.
        zs().care->animal.reset();
        core::setZooItemID(0);
        core::setZooItemName("");
        core::setAnimalInfo({});
        core::setMoveOn(c.moveMode);
        touchAndLift(centre, c.dx, c.dy);
        core::setMoveOn(false);
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + (c.moveMode ? " in move mode" : ""));
        if (c.taken) {
            // A taken tap records the item in several places: on the screen, in the global id and
            // name, and as a single row of animalInfo. They must all agree on the same item.
            EXPECT_EQ(zs().care->animal, habitat);
            EXPECT_EQ(core::currentZooID, desert);
            EXPECT_EQ(core::currentZooName, "desert");
            ASSERT_EQ(core::animalInfo.size(), 1u);
            EXPECT_EQ(asInt(core::animalInfo.front(), "id"), desert);
            // The habitat menu the tap opened goes, so that the next tap reaches the map.
            ASSERT_TRUE(driver.tapName("habitatMenuClose"));
        } else {
            EXPECT_FALSE(zs().care->animal);
            EXPECT_EQ(core::currentZooID, 0);
            EXPECT_TRUE(core::animalInfo.empty());
        }
    }
}

TEST_F(ZooTaps, ATapOnAnAnimalRemovesItsShowTabAndPlaysItsSound) {
    addRow("desert", "habitat", 0, 0);
    long long zebra = addRow("zebra", "animal", 0, 3);
    enterOwnersZoo();
    auto animal = itemWithId(zebra);
    ASSERT_TRUE(animal);
    // Put up by hand, so the test does not have to wait for the animal to earn one. The tab is
    // linked to the animal because the tap finds it there.
    auto tab = platform::newImage(zs().worldGroup.get(), "tab-show.png");
    tab->x = -300;  // away from the animal
    animal->collectTab = tab;
    animal->collectVisible = 1;
    auto sound = content::getAnimalSound("zebra");
    // Counted before the tap, as the check is on the difference of one.
    int played = platform::audio::playCount(sound);

    touchAndLift(screenCentre(animal->object), 5, 5);
    EXPECT_EQ(zs().care->animal, animal);
    EXPECT_TRUE(tab->isRemoved());
    EXPECT_FALSE(animal->collectTab);
    EXPECT_EQ(animal->collectVisible, 0) << "a new tab may be put up later";
    EXPECT_EQ(platform::audio::playCount(sound), played + 1);
}

TEST_F(ZooTaps, ASidewalkTapMustEndWithin15PointsAndOpensTheMenu) {
    long long piece = addRow("side2", "sidewalk", 2, 2);
    enterOwnersZoo();
    auto tile = zs().sidewalkTiles.at(2, 2);
    ASSERT_TRUE(tile && tile->tile);
    auto centre = screenCentre(tile->tile);

    // The limit itself is already too far: 15 points are no tap, 14 further down are. It is
    // tighter than the 20 points for items.
    for (auto [dx, dy] : {std::pair{15.0, 0.0}, {-15.0, 5.0}, {25.0, 0.0}}) {
        touchAndLift(centre, dx, dy);
        // The menu is made on the first tap that counts, so no root at all means that none of
        // these touches opened it.
        EXPECT_FALSE(zs().sidewalk->root()) << dx << "," << dy << " is no tap";
    }
    core::setMoveOn(true);
    touchAndLift(centre, 0, 0);
    core::setMoveOn(false);
    EXPECT_FALSE(zs().sidewalk->root()) << "not in move mode";

    touchAndLift(centre, 14, 0);
    ASSERT_TRUE(menuShown());
    // The menu remembers the piece it was opened for; this is what its buttons act on.
    EXPECT_EQ(zs().sidewalk->piece(), tile);
    EXPECT_FALSE(zs().options.backButton()->isVisible);
    EXPECT_TRUE(zs().screenGroup->isModal()) << "the map neither pans nor zooms";

    // Close leaves the piece where it is; the owner's back button stays hidden.
    capture();
    ASSERT_TRUE(driver.tapName("sidewalkClose"));
    driver.step();
    EXPECT_FALSE(menuShown());
    EXPECT_FALSE(zs().screenGroup->isModal());
    EXPECT_FALSE(zs().options.backButton()->isVisible);
    // Closing is not a change: the piece keeps its place and its status 1, and no request goes
    // out.
    EXPECT_EQ(zs().sidewalkTiles.at(2, 2), tile);
    EXPECT_EQ(asInt(core::GetZooItemByDBID(piece).front(), "status"), 1);
    EXPECT_TRUE(sent.empty());

    // The menu is made once and shown again.
    auto menu = zs().sidewalk->root();
    // Ten points on both axes still count as a tap. The same root as before shows that the menu is
    // reused.
    touchAndLift(centre, -10, -10);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(zs().sidewalk->root(), menu);
}

TEST_F(ZooTaps, TheSidewalkMenuNamesRemoveInThePlayersLanguage) {
    // Set before the tap, which makes the menu along with its texts.
    core::setTranslationKey("german");
    addRow("side2", "sidewalk", 2, 2);
    enterOwnersZoo();
    auto tile = zs().sidewalkTiles.at(2, 2);
    ASSERT_TRUE(tile && tile->tile);
    touchAndLift(screenCentre(tile->tile), 0, 0);
    ASSERT_TRUE(menuShown());
    EXPECT_TRUE(driver.shownByText("Entfernen"));
    EXPECT_FALSE(driver.shownByText("Remove"));
    // The language is a global, so it is put back for later tests.
    core::setTranslationKey("english");
}

TEST_F(ZooTaps, RemoveTakesThePieceOffTheMapAndIntoStorage) {
    long long piece = addRow("side2", "sidewalk", 2, 2);
    long long other = addRow("side3", "sidewalk", 3, 2);
    enterOwnersZoo();
    auto tile = zs().sidewalkTiles.at(2, 2);
    ASSERT_TRUE(tile);
    // Kept from before the removal, because the tile is gone when the same spot is tapped again at
    // the end.
    auto where = screenCentre(tile->tile);
    touchAndLift(where, 0, 0);
    ASSERT_TRUE(menuShown());
    // A walker on its way to the piece's centre, far from reaching it.
    auto walker = zs().walkers.spawn();
    ASSERT_TRUE(walker);
    auto centre = zoo::tilePoint(2, 2);
    // Stands 20 points left of and 10 above the centre but already counts as on tile 2, 2, so the
    // removal takes the ground from under it.
    walker->x = centre.x - 20;
    walker->y = centre.y - 10;
    walker->gridX = walker->gridY = 2;
    walker->directionX = walker->directionY = 1;

    capture();
    ASSERT_TRUE(driver.tapName("sidewalkRemove"));
    driver.step();

    auto row = core::GetZooItemByDBID(piece);
    ASSERT_EQ(row.size(), 1u);
    // -1 is the status of a stored item: the row stays in the database and only leaves the map.
    EXPECT_EQ(asInt(row.front(), "status"), -1);
    EXPECT_EQ(asInt(core::GetZooItemByDBID(other).front(), "status"), 1);
    ASSERT_EQ(sent.size(), 1u) << "one change, mirrored as the item writers do";
    EXPECT_EQ(sent[0].script, "updatezooitem.php");
    // Gives the value of the first parameter with this name. A missing one yields a text that
    // fails the comparison and shows up in its message.
    auto param = [&](const std::string& name) {
        for (auto& [k, v] : sent[0].params)
            if (k == name) return v;
        return std::string("<none>");
    };
    EXPECT_EQ(param("itemlocalid"), std::to_string(piece));
    EXPECT_EQ(param("field"), "status");
    EXPECT_EQ(param("newval"), "-1");

    // The map, the object and its listener all have to let go of the piece, otherwise a later tap
    // could still open the menu for it.
    EXPECT_FALSE(zs().sidewalkTiles.at(2, 2));
    EXPECT_TRUE(tile->tile->isRemoved());
    EXPECT_FALSE(tile->tile->hasTouchListeners());
    // The tiles are indexed by row first, so the piece at gridX 3, gridY 2 is found at (2, 3).
    EXPECT_TRUE(zs().sidewalkTiles.at(2, 3)) << "its neighbour stays";
    EXPECT_FALSE(menuShown());
    EXPECT_FALSE(zs().screenGroup->isModal());
    // The walkers are seated again: the one on the removed piece stands on the other.
    EXPECT_EQ(walker->gridX, 3);
    EXPECT_EQ(walker->gridY, 2);

    // Where the piece lay, a tap opens no menu now.
    touchAndLift(where, 0, 0);
    EXPECT_FALSE(menuShown());
}

}  // namespace
