/*
 * Opens the habitat, building and decoration menus by tapping items on a 20 x 20 map, works their
 * buttons by name, and checks what the menus show and what the buttons change. A typical test
 * writes database rows with addRow, lets enterOwnersZoo build the map from them, opens a menu with
 * openMenuOf and then taps through the driver. Results are read in three places that must agree:
 * the stored row, the item object on the map and the tile table. The order matters: times written
 * to rows take effect when set before the zoo is entered, while later changes go to the item
 * itself. Coins, quests and the tutorial flag are globals, so tests set them just before the step
 * they measure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/cataloguelookups.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "ui/overlay.h"
#include "ui/progressbar.h"
#include "zoo/animaldialog.h"
#include "zoo/itemmenus.h"
#include "zoo/zoomove.h"
#include "zoo/zoocare.h"
#include "zoo/zooscreen.h"
#include "zoo/zoooptions.h"
#include "zoo/zooscreen.h"
#include "zoo/zootaps.h"
#include "zoo/zoowalkers.h"
#include "zoo_fixture.h"
#include "support/quest_seed.h"

namespace {

using platform::db::asInt;
// The three menus, by the names of their groups.
constexpr const char* kHabitatMenu = "habitatMenu";
constexpr const char* kBuildingMenu = "buildingMenu";
constexpr const char* kItemMenu = "itemMenu";

// Adds to the base zoo fixture a roomy map, a way to open whichever menu an item has, and short
// checks for the two senses of a menu being open: its group is drawn, or its part still holds the
// map.
class ItemMenus : public zootest::ZooTest {
protected:
    // Columns and rows run from 0 to 19 after this. Tests rely on that edge: a tree stands on 19,
    // 19, and a stand three columns wide at column 17 just fits.
    void SetUp() override {
        ZooTest::SetUp();
        core::loadZooAwards();
        core::loadSoundEffects();
        core::playerLevel = 25;
        core::updatePlayerZooDimensionsDB(20, 20);
    }
    // Reads the stored row anew at each call, and gives an empty one once the item is removed.
    // Comparing it with the item on the map catches a change that reached only one of the two.
    static core::DataRow row(long long id) { return zooItemRow(id); }

    // The quest templates are one list for the whole process, so the copy kept by the fixture goes
    // back before the base class tears down. Templates left there by a test would otherwise be
    // seen by the next one.
    void TearDown() override {
        quests::zooquests = savedQuests;
        ZooTest::TearDown();
    }

    // A tap on the item on the map opens its menu.
    void openMenuOf(const zoo::ZooItemPtr& item) {
        // A failed ASSERT returns from this helper and not from the test that called it, so the
        // test goes on and its later checks may fail as a consequence. The first failure reported
        // is the one to read.
        ASSERT_TRUE(item && item->dbid);
        const char* menu = nullptr;
        // The menu to expect follows from the item's catalogue name. The name must have a tap
        // action, because the result is dereferenced straight away.
        switch (*zoo::itemTapFor(item->zooname)) {
            case zoo::ItemTap::HabitatMenu: menu = kHabitatMenu; break;
            case zoo::ItemTap::BuildingMenu: menu = kBuildingMenu; break;
            case zoo::ItemTap::DecorationMenu: menu = kItemMenu; break;
            default: FAIL() << "not a menu item";
        }
        ASSERT_TRUE(tapItem(item));
        // The tap is followed by one frame before the menu is looked for.
        driver.step();
        ASSERT_TRUE(shown(menu)) << item->zooname;
    }

    // Asks whether the named object can be seen now. This can differ from dialogOn for the same
    // name: while the removal question is up, the habitat menu is not shown, yet its part is still
    // open.
    bool shown(const std::string& name) { return driver.shownByName(name) != nullptr; }
    // The menu is open on the host's stack of parts (the map holds still).
    bool dialogOn(const char* menu) { return partOpen(menu); }

    // A quest counting one event, made current.
    long long questCounting(const std::string& event) { return testsupport::addCountingQuest({event, 50}); }
    // Reads the count of the first quest in the list. With no quest it gives -1, so a missing
    // quest is not mistaken for one that has counted nothing.
    static int questCount() { return core::questInfo.empty() ? -1 : static_cast<int>(asInt(core::questInfo.front(), "s1")); }

    // The object of that name is set visible (its menu may be hidden behind a dialog).
    bool visible(const std::string& name) {
        // Looks at the object's own flag, where shown asks the driver for an object that is on
        // view. A name that is not found counts as not visible.
        auto o = driver.findByName(name);
        return o && o->isVisible;
    }

    // Tests that look at requests hand this to captureRequests after entering the zoo, so their
    // counts concern what the menus do and not the entry.
    zootest::SentRequests sent{backend};
    // Copied when the fixture is constructed, which is before SetUp and the test body run, so it
    // holds the list as it was before this test touched it.
    std::vector<quests::QuestTemplate> savedQuests = quests::zooquests;
};

// ---- Habitat menu --------------------------------------------------------------------

TEST_F(ItemMenus, ATapOnAHabitatOpensItsMenuWithItsAnimalsAndDueCare) {
    // The zebras' tile 0, 3 lies inside the desert's 4 x 4 footprint, which covers columns and
    // rows 0 to 3, and they are listed as that habitat's animals.
    long long desert = addRow("desert", 0, 0);
    long long zebra = addRow("zebra", 0, 3);
    long long sold = addRow("zebra", 0, 3);
    long long fed = addRow("zebra", 0, 3);
    const long long now = platform::clock::now();
    // Despite their names, these fields hold the moment the care falls due, not when it was last
    // given. With now + 600 nothing is due for ten minutes; with now - 1 the care is due already.
    core::updateZooItem(fed, "lastfed", now + 600);
    core::updateZooItem(fed, "lastclean", now + 600);
    core::updateZooItem(fed, "lastcollected", now + 600);
    core::updateZooItemName(zebra, "Stripes");
    core::updateZooItemName(sold, "Gone");
    core::updateZooItemName(fed, "Sunny");
    for (const char* due : {"lastfed", "lastclean", "lastcollected"}) core::updateZooItem(zebra, due, now - 1);
    enterOwnersZoo();
    // Only the drawn object is hidden and the row stays, so the menu has to leave this zebra out
    // by its visibility. The slots close up: the third zebra takes slot 2 and slot 3 stays empty.
    itemWithId(sold)->object->isVisible = false;  // sold earlier in this visit
    ASSERT_TRUE(tapItem(desert));
    driver.step();

    ASSERT_TRUE(dialogOn(kHabitatMenu));
    EXPECT_TRUE(shown("habitatMenu"));
    EXPECT_EQ(textNamed("habitatAnimal1Title"), "Stripes");
    EXPECT_EQ(textNamed("habitatAnimal2Title"), "Sunny") << "the sold zebra is not listed";
    EXPECT_FALSE(driver.shownByText("Gone"));
    EXPECT_TRUE(shown("habitatAnimal2Group"));
    EXPECT_FALSE(shown("habitatAnimal3Group"));
    EXPECT_TRUE(driver.shownByText("Stripes"));
    // The first zebra has every care due, the third none.
    EXPECT_TRUE(shown("habitatAnimal1Food") && shown("habitatAnimal1Clean") && shown("habitatAnimal1ZooShow"));
    EXPECT_FALSE(shown("habitatAnimal2Food") || shown("habitatAnimal2Clean") || shown("habitatAnimal2ZooShow"));
    EXPECT_FALSE(shown("habitatRemoveButton")) << "a habitat with animals is never removed";

    // A slot opens the animal's dialog over the menu; a refresh after care
    // follows the animal's times.
    ASSERT_TRUE(driver.tapName("habitatAnimal1Button"));
    EXPECT_TRUE(shown("animalDialog"));
    EXPECT_EQ(textNamed("animalDescription"), "Stripes");
    // The animal's dialog makes the animal the current item in place of the habitat, and the menu
    // remembers which slot picture it was opened from.
    EXPECT_EQ(core::currentZooID, zebra);
    EXPECT_EQ(zs().menus->habitatAnimalSelected, driver.findByName("habitatAnimal1Image"));
    EXPECT_TRUE(dialogOn(kHabitatMenu));
    // Only the item on the map changes, not its row, so the refresh must read the item. Feeding
    // moves a minute into the future and its sign goes, while cleaning is still due and keeps its
    // sign.
    itemWithId(zebra)->lastfed = now + 60;
    zs().menus->recalibrateHabitat();
    EXPECT_FALSE(visible("habitatAnimal1Food"));
    EXPECT_TRUE(visible("habitatAnimal1Clean"));
}

TEST_F(ItemMenus, HabitatControlsFollowTheHabitat) {
    // The desert appears twice to show that one animal takes the remove button away. The multipond
    // has no remove button even when empty, and of these habitats only the reptile house can be
    // turned.
    struct Case {
        const char* name;
        int animals;
        bool go, remove, rotate, customize;
    } cases[] = {
        {"isoaquarium", 0, true, false, false, false},  {"doodlehouse", 0, true, false, false, false},
        {"animalhospital", 0, true, false, false, false}, {"reptilehouse", 0, true, false, true, false},
        {"desert", 0, false, true, false, true},          {"multipond", 0, false, false, false, true},
        {"desert", 1, false, false, false, true},         {"multipond", 2, false, false, false, true},
    };
    addRow("tree", 19, 19);  // a zoo with something in it: no tutorial
    enterOwnersZoo();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.animals));
        // The zoo is already entered, so adding the row is not enough: placeItem puts the habitat
        // on the map under the row's id.
        auto habitat = placeItem(c.name, 0, 0, 1, addRow(c.name, 0, 0));
        // The habitat just placed has the last entry in zooAnimals, so its index must be taken
        // here, before anything else is placed. The animals join the habitat through this index.
        const int index = static_cast<int>(zs().zooAnimals.size()) - 1;
        for (int k = 0; k < c.animals; ++k) placeAnimal("zebra", index, addRow("zebra", 0, 0));
        openMenuOf(habitat);
        EXPECT_TRUE(shown("habitatMoveButton"));
        EXPECT_TRUE(shown("releaseButton"));
        EXPECT_EQ(shown("habitatEnterButton"), c.go);
        EXPECT_EQ(shown("habitatRemoveButton"), c.remove);
        EXPECT_EQ(shown("habitatRotateButton"), c.rotate);
        EXPECT_EQ(shown("habitatCustomizeButton"), c.customize);
        ASSERT_TRUE(driver.tapName("habitatMenuClose"));
        EXPECT_FALSE(dialogOn(kHabitatMenu));
        // Every case builds on tile 0, 0. The tiles are given back and the old habitat is hidden,
        // or the next one would stand on taken ground with the old one still there to be tapped.
        zoo::releaseItemTiles(zs(), 0, 0, 4, 4, 1);
        habitat->object->isVisible = false;
    }
}

TEST_F(ItemMenus, AHabitatOfMoreThanEightAnimalsShowsItsFirstEight) {
    long long desert = addRow("desert", 0, 0);
    std::vector<long long> zebras;
    for (int k = 0; k < 10; ++k) {
        zebras.push_back(addRow("zebra", 0, 3));
        core::updateZooItemName(zebras.back(), "Zebra " + std::to_string(k));
    }
    enterOwnersZoo();
    openMenuOf(itemWithId(desert));
    // Slots are numbered from 1 and the names from 0, so slot 8 shows "Zebra 7". The first animal
    // left out is "Zebra 8", which is the name checked below.
    for (int k = 0; k < zoo::kHabitatMenuSlots; ++k)
        EXPECT_EQ(textNamed("habitatAnimal" + std::to_string(k + 1) + "Title"), "Zebra " + std::to_string(k)) << k;
    EXPECT_TRUE(shown("habitatAnimal8Group"));
    EXPECT_FALSE(driver.shownByText("Zebra 8"));
}

TEST_F(ItemMenus, AVisitorsMenuOffersOnlyGoOnTheAquariumAndTheReptileHouse) {
    long long aquarium = addRow("isoaquarium", 0, 0);
    enterOwnersZoo();
    auto habitat = itemWithId(aquarium);
    // The owner changes only after the map is built and the habitat found, so the same map is used
    // and just the menu is a visitor's.
    core::setZooOwner("someoneelse");
    openMenuOf(habitat);
    EXPECT_TRUE(shown("habitatEnterButton"));
    EXPECT_TRUE(shown("habitatMenuClose"));
    EXPECT_FALSE(shown("backButton"));
    // These are looked up with findByName, which would also find a hidden object: for a visitor
    // the owner's controls do not exist at all.
    for (const char* owners : {"habitatMoveButton", "releaseButton", "habitatAnimal1Group"})
        EXPECT_FALSE(driver.findByName(owners)) << owners;
    // go opens the screen of the habitat by its module name and closes the menu.
    std::vector<std::string> opened;
    // The factory notes that it was asked and returns null, so the call can be checked without a
    // real screen. The test then also covers what happens when no screen comes up.
    ui::overlays::registerOverlay("aquarium", [&](const platform::Json&) {
        opened.push_back("aquarium");
        return nullptr;
    });
    ASSERT_TRUE(driver.tapName("habitatEnterButton"));
    driver.step();
    EXPECT_EQ(opened, std::vector<std::string>{"aquarium"});
    EXPECT_FALSE(dialogOn(kHabitatMenu));
    EXPECT_TRUE(shown("backButton")) << "with no screen opened the visitor keeps the way back";
}

TEST_F(ItemMenus, GoAndCustomizeOpenTheirScreensByModuleName) {
    struct Case {
        const char* habitat;
        const char* control;
        const char* module;
        bool named;  // the screen is told the habitat's name
    } cases[] = {{"isoaquarium", "habitatEnterButton", "aquarium", false},
                 {"doodlehouse", "habitatEnterButton", "inkpatch", false},
                 {"reptilehouse", "habitatEnterButton", "habitatscene", true},
                 {"animalhospital", "habitatEnterButton", "habitatscene", true},
                 {"desert", "habitatCustomizeButton", "customizehabitat", true}};
    // Keeps the module name with the parameters it was given, in the order of the calls. The four
    // factories below share it by reference, while each keeps its own copy of the module name
    // because the loop variable is gone when they run.
    std::vector<std::pair<std::string, platform::Json>> opened;
    for (const char* module : {"aquarium", "inkpatch", "habitatscene", "customizehabitat"})
        ui::overlays::registerOverlay(module, [&opened, module](const platform::Json& params) {
            opened.emplace_back(module, params);
            return nullptr;
        });
    addRow("tree", 19, 19);
    enterOwnersZoo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.habitat);
        opened.clear();
        const long long id = addRow(c.habitat, 0, 0);
        auto habitat = placeItem(c.habitat, 0, 0, 1, id);
        openMenuOf(habitat);
        ASSERT_TRUE(driver.tapName(c.control));
        driver.step();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, c.module);
        const auto& params = opened[0].second;
        // Both sides are booleans, so a name passed where none is expected fails just as a missing
        // one does. The tests before the comparison keep it from indexing parameters that are no
        // object or have no such key.
        EXPECT_EQ(params.is_object() && params.contains("zooname") && params["zooname"] == c.habitat, c.named);
        if (std::string(c.module) == "customizehabitat") {
            // Of the cases here, customizing is the one checked for a row id: the screen is told
            // which habitat it changes, not just its kind.
            EXPECT_EQ(params["dbid"], id);
        }
        EXPECT_FALSE(dialogOn(kHabitatMenu));
        EXPECT_FALSE(shown("habitatMenu"));
        zoo::releaseItemTiles(zs(), 0, 0, 4, 4, 1);
        habitat->object->isVisible = false;
    }
}

TEST_F(ItemMenus, RemovingAnEmptyHabitatAsksFirst) {
    long long first = addRow("desert", 0, 0);
    long long second = addRow("sand", 6, 0);
    enterOwnersZoo();
    zootest::captureRequests(sent);

    openMenuOf(itemWithId(first));
    ASSERT_TRUE(driver.tapName("habitatRemoveButton"));
    EXPECT_TRUE(shown("habitatRemoveDialog"));
    EXPECT_FALSE(shown("habitatMenu"));
    EXPECT_TRUE(dialogOn(kHabitatMenu)) << "the map stays still while the question is shown";
    // Answering no must end the whole menu, not return to it, and leave both the row and the drawn
    // habitat as they were.
    ASSERT_TRUE(driver.tapName("removehabitatno"));
    EXPECT_FALSE(dialogOn(kHabitatMenu));
    EXPECT_FALSE(row(first).empty());
    EXPECT_TRUE(itemWithId(first)->object->isVisible);

    // The first habitat is asked about a second time after the refusal, which shows that a no
    // leaves nothing behind that would block or double a later yes.
    for (long long id : {first, second}) {
        SCOPED_TRACE(id);
        openMenuOf(itemWithId(id));
        ASSERT_TRUE(driver.tapName("habitatRemoveButton"));
        ASSERT_TRUE(driver.tapName("removehabitatyes"));
        EXPECT_TRUE(row(id).empty());
        EXPECT_FALSE(itemWithId(id)->object->isVisible);
        EXPECT_FALSE(dialogOn(kHabitatMenu));
        EXPECT_FALSE(shown("habitatRemoveDialog"));
    }
    // tileFree takes the row first and the column second. The second habitat was added at gridX 6,
    // gridY 0, so its corner tile is 0, 6 here.
    EXPECT_TRUE(tileFree(0, 0));
    EXPECT_TRUE(tileFree(0, 6));
    int removals = 0;
    // Each comparison adds 1 or 0, so this counts the removal requests among all that were sent. A
    // refused removal that still sent one would make it 3.
    for (auto& s : sent) removals += s.script == "removezooitem.php";
    EXPECT_EQ(removals, 2) << "each habitat removed once";
}

// ---- Overlays over the map -----------------------------------------------------------

// A screen opened over the map (the options button stays on while a menu is
// open, so one can be opened from it).
class BlankOverlay : public ui::Overlay {
public:
    BlankOverlay() : Overlay("blank") {}
};

TEST_F(ItemMenus, AnOverlayOpenedOverTheMapClosesTheOpenMenu) {
    // Filled by the factory at each opening, so the test can close the very overlay that was put
    // up. The lambda holds it by reference, and it must live as long as the factory may be called.
    std::shared_ptr<BlankOverlay> overlay;
    ui::overlays::registerOverlay("blank", [&overlay](const platform::Json&) {
        overlay = std::make_shared<BlankOverlay>();
        return overlay;
    });
    const long long habitat = addRow("desert", 0, 0), building = addRow("icecream", 6, 0), tree = addRow("tree", 10, 10);
    enterOwnersZoo();
    // In the second case the group to look for and the open part differ: the removal question is
    // drawn, but the part that holds the map is still the habitat menu.
    struct Case {
        long long id;
        const char* control;  // tapped in the menu first
        const char* shows;
        const char* dialog;
    } cases[] = {{habitat, nullptr, "habitatMenu", kHabitatMenu},
                 {habitat, "habitatRemoveButton", "habitatRemoveDialog", kHabitatMenu},
                 {building, nullptr, "buildingMenu", kBuildingMenu},
                 {tree, nullptr, "itemMenu", kItemMenu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        openMenuOf(itemWithId(c.id));
        if (c.control) {
            ASSERT_TRUE(driver.tapName(c.control));
        }
        ASSERT_TRUE(shown(c.shows));
        // The overlay is opened through the zoo's own openOverlay rather than by a tap, so the
        // result does not depend on a button being free of the menu's panel.
        ASSERT_TRUE(zoo::openOverlay(zs(), "blank"));
        driver.step();
        // Nothing of the menu is left to take a tap around the overlay.
        EXPECT_FALSE(shown(c.shows));
        EXPECT_FALSE(dialogOn(c.dialog));
        // The menu is checked again after the overlay is gone, because one that was merely hidden
        // underneath would come back here and hold the map.
        overlay->close();
        driver.step();
        EXPECT_FALSE(shown(c.shows));
        EXPECT_FALSE(zs().screenGroup->isModal()) << "the map pans again";
        EXPECT_FALSE(row(c.id).empty()) << "the removal was not answered";
    }
}

// No animal lives here: nothing on the map moves of its own meanwhile.
TEST_F(ItemMenus, EachMenuOpenedAndClosedLeavesNothingRunning) {
    const long long habitat = addRow("desert", 0, 0), building = addRow("icecream", 6, 0), tree = addRow("tree", 10, 10);
    enterOwnersZoo();
    struct Case {
        long long id;
        std::vector<const char*> taps;  // in the open menu
        const char* menu;
    } cases[] = {{habitat, {"habitatMenuClose"}, "habitatMenu"},
                 {habitat, {"habitatRemoveButton", "removehabitatno"}, "habitatRemoveDialog"},
                 {building, {"buildingMenuClose"}, "buildingMenu"},
                 {tree, {"itemMenuClose"}, "itemMenu"}};
    // Lets the work started by entering the zoo run out, so that it is not counted in the first
    // baseline and then missed at the end.
    driver.step(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        // The baseline is taken anew for each case, before its menu opens. The counts must match
        // exactly afterwards: a listener, timer or transition left running fails, and so does one
        // of the map's own that the menu took away.
        const auto listeners = platform::frameListenerCount(), timers = platform::timerCount();
        const auto transitions = platform::transitionCount();
        openMenuOf(itemWithId(c.id));
        for (const char* name : c.taps) ASSERT_TRUE(driver.tapName(name)) << name;
        driver.step(30);
        EXPECT_FALSE(shown(c.menu));
        EXPECT_FALSE(zs().screenGroup->isModal());
        EXPECT_EQ(platform::frameListenerCount(), listeners);
        EXPECT_EQ(platform::timerCount(), timers);
        EXPECT_EQ(platform::transitionCount(), transitions);
    }
}

TEST_F(ItemMenus, AMoveStartedWhileTheOptionsMenuIsOpenClosesIt) {
    const long long tree = addRow("tree", 10, 10);
    enterOwnersZoo();
    bringIntoView(itemWithId(tree));  // the map holds still under the options menu
    ASSERT_TRUE(driver.tapName("optionsButton"));
    ASSERT_TRUE(shown("optionsMenu"));
    // The options menu leaves the screen's edges free: an item there opens its
    // menu in front of it.
    openMenuOf(itemWithId(tree));
    ASSERT_TRUE(driver.tapName("itemMoveButton"));
    ASSERT_TRUE(core::moveOn);
    EXPECT_FALSE(shown("optionsMenu")) << "its close and its button are hidden while moving";
}

TEST_F(ItemMenus, AMoveFromOneMenuClosesAnotherLeftOpen) {
    const long long habitat = addRow("desert", 0, 0), tree = addRow("tree", 0, 7);
    enterOwnersZoo();
    // Items beside a menu's panel still take taps: a second menu opens over
    // the first (the tree brought to the screen's left edge, tapped there).
    bringIntoView(itemWithId(tree), 5, 200);
    openMenuOf(itemWithId(habitat));
    // Only the height comes from the tree. The tap goes to x 8, in the strip beside the open
    // habitat menu, where the tree can still take it.
    const auto atTree = testsupport::GameDriver::centreOnScreen(itemWithId(tree)->object);
    driver.tap(8, atTree.y);
    driver.step();
    ASSERT_TRUE(shown(kItemMenu));
    ASSERT_TRUE(shown("habitatMenu"));
    ASSERT_TRUE(driver.tapName("itemMoveButton"));
    ASSERT_TRUE(core::moveOn);
    EXPECT_FALSE(shown("habitatMenu"));
    EXPECT_FALSE(dialogOn(kHabitatMenu));
    // Lifting the tree frees the tree's own tiles. The habitat's menu was open too, and closing it
    // must not lift or free the habitat.
    EXPECT_FALSE(tileFree(0, 0)) << "the habitat keeps its tiles";
}

// ---- Collect Coins and its bar --------------------------------------------------------

TEST_F(ItemMenus, CollectCoinsPaysOnceAndLocksUntilTheNextDueTime) {
    long long desert = addRow("desert", 0, 0);
    long long reptiles = addRow("reptilehouse", 6, 0);
    enterOwnersZoo();
    // The quest counts an event made of the action and the item's name, so collecting from the
    // reptile house would not raise it.
    ASSERT_GT(questCounting("collect*desert"), 0);
    const long long now = platform::clock::now();
    itemWithId(desert)->lastcollected = now - 1;
    itemWithId(reptiles)->lastcollected = now + 100;
    core::playerCoins = 1000;

    openMenuOf(itemWithId(desert));
    EXPECT_FALSE(shown("lockedRelease"));
    ASSERT_TRUE(driver.tapName("releaseButton"));
    EXPECT_EQ(core::playerCoins, 1000 + content::getTycoonPayout("desert"));
    // The next due time counts from the moment of collecting, not from the old due time. That was
    // now - 1, so counting from it would come out one second short.
    const long long next = now + content::getTycoonCollectDuration("desert");
    EXPECT_EQ(asInt(row(desert), "lastcollected"), next);
    EXPECT_EQ(itemWithId(desert)->lastcollected, next);
    EXPECT_EQ(questCount(), 1);
    EXPECT_TRUE(shown("lockedRelease"));
    EXPECT_TRUE(dialogOn(kHabitatMenu)) << "the menu stays open";
    // The locked button can still be tapped, so the rule against paying twice must hold in its
    // action and not just in what is drawn over it.
    ASSERT_TRUE(driver.tapName("releaseButton"));
    EXPECT_EQ(core::playerCoins, 1000 + content::getTycoonPayout("desert")) << "a second tap pays nothing";

    ASSERT_TRUE(driver.tapName("habitatMenuClose"));
    openMenuOf(itemWithId(reptiles));
    EXPECT_TRUE(shown("lockedRelease")) << "not due: locked, whatever the last menu was";
}

TEST_F(ItemMenus, TheBarFillsWhileTheMenuIsOpenAndTheLockOpensWhenDue) {
    long long icecream = addRow("icecream", 0, 0);  // collects every 7200 s
    enterOwnersZoo();
    auto stand = itemWithId(icecream);
    const long long now = platform::clock::now();
    // With 3600 of the 7200 seconds still to go, (7200 - 3600) / 7200 gives the 50% expected on
    // the bar.
    stand->lastcollected = now + 3600;
    openMenuOf(stand);
    ASSERT_TRUE(shown("lockedRelease"));
    ASSERT_TRUE(shown("collectBar"));
    driver.step(2);
    EXPECT_EQ(barText("collectBar"), "50% Ready");
    EXPECT_EQ(barTimer("collectBar"), "Coins in " + core::formatTime(3600));

    // At the due second the item gets its tab; a second later the lock opens.
    stand->lastcollected = platform::clock::now();
    driver.step();
    EXPECT_EQ(barTimer("collectBar"), "Ready");
    // The tab and the lock differ at the due second itself: the tab appears when the time is
    // reached, while the lock waits until it has passed. That is why the time is moved back one
    // more second below.
    EXPECT_EQ(stand->collectVisible, 1);
    ASSERT_TRUE(stand->collectTab);
    EXPECT_TRUE(shown("lockedRelease"));
    stand->lastcollected = platform::clock::now() - 1;
    // At the bar's next refresh (every 72 frames for this span).
    EXPECT_TRUE(driver.stepUntil([&] { return barText("collectBar") == "100% Ready"; }, 80));
    EXPECT_FALSE(shown("lockedRelease"));
    // Collecting takes the tab away.
    ASSERT_TRUE(driver.tapName("releaseButton"));
    // The tab object and the collectVisible flag have to change together, so both are checked when
    // the tab comes and when it goes.
    EXPECT_FALSE(stand->collectTab);
    EXPECT_EQ(stand->collectVisible, 0);
}

// ---- Rotation and Move ------------------------------------------------------------------

TEST_F(ItemMenus, RotateMirrorsInPlaceOrIsRefusedWhereTheTurnDoesNotFit) {
    // icecream: 3 columns by 4 rows, turned 4 by 3.
    long long free = addRow("icecream", 0, 0);
    // Plain, the stand covers columns 17 to 19, the last of the map. Turned, it would need four
    // columns from 17, and column 20 does not exist.
    long long atEdge = addRow("icecream", 17, 10);  // turned it would reach column 20
    long long blocked = addRow("icecream", 0, 10);
    addRow("tree", 3, 10);                          // where the turned footprint's fourth column goes
    enterOwnersZoo();
    zootest::captureRequests(sent);

    openMenuOf(itemWithId(free));
    ASSERT_TRUE(driver.tapName("buildingRotateButton"));
    auto item = itemWithId(free);
    EXPECT_EQ(item->xScale(), -1);
    EXPECT_EQ(asInt(row(free), "rotation"), -1);
    // Row first, column second: the turned stand covers columns 0 to 3 and rows 0 to 2. It gains
    // row 0, column 3 and gives up row 3, column 0.
    EXPECT_FALSE(tileFree(0, 3)) << "the turned footprint is taken";
    EXPECT_TRUE(tileFree(3, 0)) << "the old fourth row is free";
    // The position is asked for with the plain size, 3 by 4. The turn is passed as the -1 at the
    // end, and swapping the sizes here as well would turn them twice.
    auto p = zoo::getItemPosition(0, 0, 3, 4, -1);
    EXPECT_EQ(item->x(), p.x);
    EXPECT_EQ(item->y(), p.y);
    EXPECT_FALSE(dialogOn(kBuildingMenu));
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);

    for (long long id : {atEdge, blocked}) {
        SCOPED_TRACE(id);
        // Alerts and requests are cleared for each refusal, so exactly one alert and no request
        // can be expected whatever the case before left.
        platform::alerts::resetAlerts();
        sent.clear();
        openMenuOf(itemWithId(id));
        ASSERT_TRUE(driver.tapName("buildingRotateButton"));
        EXPECT_EQ(itemWithId(id)->xScale(), 1);
        EXPECT_EQ(asInt(row(id), "rotation"), 1);
        ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
        EXPECT_TRUE(driver.findByText(core::getTranslationText("couldnotrotate")));
        EXPECT_TRUE(sent.empty());
        // This is the far corner of the plain 3 x 4 footprint. For the stand at 17, 10 it is row
        // 13, column 19, a tile that would come free if the turn had let go of the old tiles
        // before being refused.
        const int gx = itemWithId(id)->gridX, gy = itemWithId(id)->gridY;
        EXPECT_FALSE(tileFree(gy + 3, gx + 2)) << "the old footprint stays taken";
        // The player puts the alert away.
        ASSERT_TRUE(driver.tapText("OK"));
    }
    EXPECT_FALSE(tileFree(10, 3)) << "the tree keeps its tile";
}

TEST_F(ItemMenus, MoveFromTheMenuFloatsTheHabitatAndTheDropReseatsTheWalkers) {
    long long desert = addRow("desert", 0, 0);
    enterOwnersZoo();
    auto habitat = itemWithId(desert);
    auto walker = zs().walkers.spawn();
    ASSERT_TRUE(walker);
    // The walker is set on a tile that will lie under the habitat once it is dropped.
    walker->gridX = 10;
    walker->gridY = 10;
    openMenuOf(habitat);
    ASSERT_TRUE(driver.tapName("habitatMoveButton"));
    EXPECT_TRUE(core::moveOn);
    EXPECT_EQ(core::moveID, desert);
    EXPECT_EQ(zs().move->movingItem, habitat);
    EXPECT_FALSE(dialogOn(kHabitatMenu));
    EXPECT_TRUE(tileFree(0, 0)) << "its tiles are free while it floats";
    // While it floats the habitat takes no touches, so it cannot catch the tap meant for the grid
    // tile that drops it.
    EXPECT_FALSE(zootest::listens(habitat->object));
    ASSERT_TRUE(zs().tileTable.at(11, 11).isDrawing());

    // A tap on tile (11, 11) drops the 4 x 4 habitat with its origin at (9, 9).
    platform::Point at = screenCentre(zs().tileTable.at(11, 11).drawing);
    driver.tap(at.x, at.y);
    driver.step();
    EXPECT_FALSE(core::moveOn);
    EXPECT_EQ(asInt(row(desert), "gridX"), 9);
    // The tapped tile is the middle of the footprint: 11 - 4 / 2 = 9. The habitat therefore covers
    // 9 to 12 both ways, which includes the walker's tile 10, 10.
    EXPECT_FALSE(tileFree(10, 10));
    // The walker may keep its column or its row, as long as it is not on the same tile any more.
    EXPECT_FALSE(walker->gridX == 10 && walker->gridY == 10) << "the walker left the habitat's tiles";
}

// ---- Decoration menu -------------------------------------------------------------------

TEST_F(ItemMenus, DecorationMenuShowsItsPictureAndStoresUnlessAnAwardPrize) {
    long long tree = addRow("tree", 2, 2);
    long long prize = addRow("prize2500trash", 6, 6);
    enterOwnersZoo();
    openMenuOf(itemWithId(prize));
    EXPECT_TRUE(shown("itemMoveButton"));
    EXPECT_TRUE(shown("itemRotateButton"));
    EXPECT_FALSE(shown("itemInventoryButton"));
    ASSERT_TRUE(driver.tapName("itemMenuClose"));
    EXPECT_FALSE(dialogOn(kItemMenu));

    openMenuOf(itemWithId(tree));
    ASSERT_TRUE(dialogOn(kItemMenu));
    // The picture may arrive some frames after the menu, so up to 30 are allowed. A timeout is not
    // reported here; the null check on the picture below catches it.
    driver.stepUntil([&] { return shown("itemImage"); }, 30);
    auto picture = std::dynamic_pointer_cast<platform::Image>(driver.shownByName("itemImage"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->file() == "tree-store.png" || picture->file() == "defaultitem.png") << picture->file();
    ASSERT_TRUE(driver.tapName("itemInventoryButton"));
    // Storing keeps the row and marks it with status -1, unlike a removal, after which the row is
    // empty. On the map the effect is the same: the tree is hidden and its tile is free.
    EXPECT_EQ(asInt(row(tree), "status"), -1);
    EXPECT_FALSE(itemWithId(tree)->object->isVisible);
    EXPECT_TRUE(tileFree(2, 2));
    EXPECT_EQ(core::currentZooID, -1);
    EXPECT_FALSE(dialogOn(kItemMenu));
}

// ---- Building menu and the stands ---------------------------------------------------------

TEST_F(ItemMenus, BuildingControlsFollowTheBuilding) {
    // A null stand means a building with none of the three action buttons. For the others exactly
    // the named one may show, so a stand offering another stand's action fails.
    struct Case {
        const char* name;
        bool storage;
        const char* stand;
    } cases[] = {{"icecream", true, nullptr},
                 {"prize15days", false, nullptr},
                 {"cleanallstand", true, "buildingCleanAllButton"},
                 {"feedallstand", true, "buildingFeedAllButton"},
                 {"collectallstand", true, "buildingCollectAllButton"}};
    addRow("tree", 19, 19);  // a zoo with something in it: no tutorial
    enterOwnersZoo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto building = placeItem(c.name, 0, 0, 1, addRow(c.name, 0, 0));
        openMenuOf(building);
        EXPECT_EQ(shown("buildingInventoryButton"), c.storage);
        EXPECT_TRUE(shown("buildingMoveButton"));
        EXPECT_TRUE(shown("buildingRotateButton"));
        EXPECT_TRUE(shown("releaseButton"));
        for (const char* action : {"buildingCleanAllButton", "buildingFeedAllButton", "buildingCollectAllButton"})
            EXPECT_EQ(shown(action), c.stand && std::string(c.stand) == action) << action;
        ASSERT_TRUE(driver.tapName("buildingMenuClose"));
        // The release covers 4 x 4 tiles whatever the building's size, for example more than the 3
        // x 4 of the icecream stand, so one call serves every case.
        zoo::releaseItemTiles(zs(), 0, 0, 4, 4, 1);
        building->object->isVisible = false;
    }
}

TEST_F(ItemMenus, CleanAllPaysForEveryDirtyAnimalShown) {
    addRow("desert", 0, 0);
    std::vector<long long> zebras;
    for (int k = 0; k < 5; ++k) zebras.push_back(addRow("zebra", 0, 3));
    const long long now = platform::clock::now();
    // All five start dirty. The fourth is then made clean and the fifth hidden and removed, which
    // leaves three that count.
    for (long long id : zebras) core::updateZooItem(id, "lastclean", now - 10);
    core::updateZooItem(zebras[3], "lastclean", now + 600);  // clean
    enterOwnersZoo();
    // The fifth was sold before: its row went and it is hidden.
    itemWithId(zebras[4])->object->isVisible = false;
    core::removeZooItem(zebras[4]);
    ASSERT_GT(questCounting("clean*zebra"), 0);
    core::playerCoins = 100;
    core::playerPoints = 0;

    // Called directly, with no menu or cleaning screen. Three animals bring 3 x 15 = 45 coins,
    // from 100 to 145, and 3 x 3 = 9 points, and the quest counts once for each.
    zs().screenGroup->cleanAllFinished(15, 3);
    EXPECT_EQ(core::playerCoins, 145);
    EXPECT_EQ(core::playerPoints, 9);
    EXPECT_EQ(questCount(), 3);
    const long long next = now + content::getCleanTime("zebra");
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(asInt(row(zebras[k]), "lastclean"), next) << k;
        EXPECT_EQ(itemWithId(zebras[k])->lastclean, next) << k;
    }
    // The clean zebra keeps its own time: pushing it on to the next due time would give care that
    // was neither needed nor paid.
    EXPECT_EQ(asInt(row(zebras[3]), "lastclean"), now + 600);

    core::tutorialOn = 1;
    // The zebra is made dirty again in the row and on the map alike, so that the tutorial flag is
    // the one thing left that can stop the payment.
    core::updateZooItem(zebras[0], "lastclean", 0);
    itemWithId(zebras[0])->lastclean = 0;
    zs().screenGroup->cleanAllFinished(15, 3);
    EXPECT_EQ(core::playerCoins, 145) << "the tutorial cleans nothing";
    // The flag is global, so it is put back for the code that runs after this.
    core::tutorialOn = 0;
}

TEST_F(ItemMenus, CleanAndFeedAllCloseTheMenuAndOpenTheirScreens) {
    long long cleanStand = addRow("cleanallstand", 0, 0);
    enterOwnersZoo();
    int opened = 0;
    // The factory counts the request and returns null. The menu must be closed even though no
    // screen came up.
    ui::overlays::registerOverlay("cleanallanimals", [&](const platform::Json&) {
        ++opened;
        return nullptr;
    });
    openMenuOf(itemWithId(cleanStand));
    ASSERT_TRUE(driver.tapName("buildingCleanAllButton"));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(dialogOn(kBuildingMenu));
}

TEST_F(ItemMenus, CollectAllPaysEveryDueIncomeOnce) {
    long long first = addRow("isoaquarium", 0, 0);
    long long second = addRow("reptilehouse", 5, 0);
    long long notDue = addRow("icecream", 10, 0);
    long long removed = addRow("doodlehouse", 0, 5);
    long long stand = addRow("collectallstand", 10, 10);
    enterOwnersZoo();
    const long long now = platform::clock::now();
    // The zoo is already entered, so the times are set on the items. Two of the incomes will pay,
    // two are not yet due, and the due one that was removed must not pay.
    for (long long id : {first, second, removed}) itemWithId(id)->lastcollected = now - 10;
    itemWithId(notDue)->lastcollected = now + 50;
    itemWithId(stand)->lastcollected = now + 50;
    itemWithId(removed)->object->isVisible = false;  // removed earlier in this visit
    core::removeZooItem(removed);
    // The loop's pass over the incomes gives the due ones their tabs.
    ASSERT_TRUE(driver.stepUntil([&] { return itemWithId(first)->collectTab != nullptr; }, 400));
    // Set to zero after the wait, just before collecting, so the total below is exactly what the
    // stand paid.
    core::playerCoins = 0;

    openMenuOf(itemWithId(stand));
    ASSERT_TRUE(driver.tapName("buildingCollectAllButton"));
    // The second tap comes before the first dialog is answered. A single OK must then be enough,
    // since a second dialog could lead to a second payment.
    ASSERT_TRUE(driver.tapName("buildingCollectAllButton")) << "the menu stays open under the dialog";
    ASSERT_TRUE(driver.tapText("OK"));
    EXPECT_FALSE(driver.shownByText("OK")) << "one dialog for both taps";
    driver.step(7);
    // The coins are looked at seven frames after the answer. The sum is that of the aquarium and
    // the reptile house, whose next due times are each 14400 seconds, four hours, after now.
    EXPECT_EQ(core::playerCoins, 200);
    EXPECT_EQ(asInt(row(first), "lastcollected"), now + 14400);
    EXPECT_EQ(asInt(row(second), "lastcollected"), now + 14400);
    EXPECT_EQ(itemWithId(notDue)->lastcollected, now + 50);
    EXPECT_FALSE(itemWithId(first)->collectTab);
    EXPECT_EQ(itemWithId(first)->collectVisible, 0);
    EXPECT_FALSE(dialogOn(kBuildingMenu));
    EXPECT_FALSE(shown("buildingMenu"));
    // Ten more frames give a late second payment the chance to show itself.
    driver.step(10);
    EXPECT_EQ(core::playerCoins, 200) << "paid once";

    // With nothing due the stand still asks and still closes its menu, but the coins stay the
    // same.
    openMenuOf(itemWithId(stand));
    ASSERT_TRUE(driver.tapName("buildingCollectAllButton"));
    ASSERT_TRUE(driver.tapText("OK"));
    driver.step(7);
    EXPECT_EQ(core::playerCoins, 200) << "nothing is due any more";
    EXPECT_FALSE(dialogOn(kBuildingMenu));
}

// ---- Screens -------------------------------------------------------------------------

TEST_F(ItemMenus, ScreenshotsOfTheThreeMenus) {
    long long desert = addRow("desert", 0, 0);
    long long hungry = addRow("zebra", 0, 3);
    long long dirty = addRow("zebra", 0, 3);
    const long long now = platform::clock::now();
    core::updateZooItem(hungry, "lastfed", now - 1);
    for (const char* due : {"lastclean", "lastcollected"}) core::updateZooItem(dirty, due, now - 1);
    long long stand = addRow("collectallstand", 6, 0);
    long long tree = addRow("tree", 6, 6);
    enterOwnersZoo();
    // Set on the map item well into the future, so the building menu is pictured with its income
    // not yet due.
    itemWithId(stand)->lastcollected = platform::clock::now() + 9000;
    const std::string dir = testsupport::makeTempDir("itemmenus");
    struct Shot {
        long long id;
        const char* file;
    } shots[] = {{desert, "habitatmenu.png"}, {stand, "buildingmenu.png"}, {tree, "decorationmenu.png"}};
    for (const auto& shot : shots) {
        openMenuOf(itemWithId(shot.id));
        driver.step(3);
        // This checks that each picture can be taken, not what is on it: nothing is compared with
        // a stored image.
        EXPECT_TRUE(driver.screenshot(dir + "/" + shot.file));
        // Tries all three close buttons and taps the one that is shown, so the table needs no
        // close name. The menu must be gone before the next item is tapped.
        for (const char* close : {"habitatMenuClose", "buildingMenuClose", "itemMenuClose"})
            if (driver.shownByName(close)) driver.tapName(close);
    }
    // The pictures are deleted with their directory unless the variable is set. Its presence is
    // what counts, so even an empty value keeps them for looking at.
    if (!std::getenv("WILDNEST_KEEP_SHOTS")) testsupport::removeTree(dir);
}

}  // namespace
