/*
 * Tests the insides of the aquarium and the reptile house: who lives there, their store, the care
 * menu, selling, renaming, and what a visitor to another player's zoo sees. Most tests insert
 * animals into a cage, enter the zoo, open the interior over it and then tap objects found by
 * name. Opening switches the current cage and the sound, and closing must restore cage 1 and the
 * game's music, so both are checked again and again. Outcomes are read from the database rows as
 * well as from the screen. Zoo shows are replaced by a double that a test ends by hand, and a
 * visitor's animals come from a local backend. Prices, store checks and energy are tested by
 * direct calls.
 */
#include "habitats/interior.h"

#include <gtest/gtest.h>

#include "content/animalcare.h"
#include "content/catalogmerge.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "habitats/habitats_fixture.h"
#include "shops/habitatstore.h"
#include "shops/shops_fixture.h"
#include "shops/storerow.h"
#include "support/shots.h"
#include "support/show_double.h"
#include "support/waitfor.h"
#include "ui/gamebar.h"
#include "ui/overlay.h"
#include "zoo/zoo_fixture.h"
#include "zoo/itemmenus.h"
#include "zoo/zoohost.h"
#include "zoo/zoooptions.h"

namespace {

using platform::db::asInt;
using shoptest::findIn;
using shoptest::textOf;
namespace interior = habitats::interior;

// Residents are named after their database id, so a test can find an animal on screen from the id
// its insert returned.
std::string resident(long long id) { return "resident" + std::to_string(id); }

class Interior : public habitattest::HabitatTest {
protected:
    // The base gives the player 20000 coins, so the larger sum has to be set after it. Zoo bucks
    // start at zero, which lets the sale test compare them with the bare price.
    void SetUp() override {
        HabitatTest::SetUp();
        core::loadMusic();
        interior::registerOverlays();
        core::playerCoins = 200000;
        core::playerBucks = 0;
    }
    // The game is reset before the backend stops, and stop() is called for every test, including
    // those that never started it.
    void TearDown() override {
        HabitatTest::TearDown();
        backend.stop();
    }

    // An animal of the cage, as bought: every care due now.
    long long animal(const std::string& name, int cage, int gender = 1) {
        // The insert has no cage argument: it takes the current cage, which is therefore set just
        // before it and put back to the zoo's own cage 1 after it.
        core::setZooCage(cage);
        // A name the catalogue does not know gives the item id 0 instead of ending the helper.
        const long long zooid = content::getItemZooId("animal", name).value_or(0);
        const long long id = core::insertZooItem(zooid, name, name + ".png", 0, gender, "Finn", "animal", 1);
        core::setZooCage(1);
        // A bought item may be left waiting to be placed on the map; clearing the flag keeps the
        // zoo from opening in move mode.
        core::setMoveOn(false);
        return id;
    }
    // The zoo entered, then the interior opened from it and past its loader.
    void openInterior(const char* module, const platform::Json& params = {}) {
        // The zoo must be entered first, as the interior is an overlay on its screen. The tutorial
        // is switched off after that, and the eight frames let the loader finish.
        enterZoo();
        core::setTutorialOn(0);
        ASSERT_TRUE(zoo::openOverlay(zs(), module, params));
        driver.step(8);
    }
    void openReptileHouse() { openInterior(interior::kHabitatScene, platform::Json{{"zooname", "reptilehouse"}}); }
    bool interiorOpen() { return zs().screenGroup->hasOpenOverlay(); }
    // Taps an animal and waits for its menu.
    void openMenuOf(long long id) {
        // Both steps are assertions, so a resident that is hidden or covered is reported here and
        // not as a missing button later.
        ASSERT_TRUE(driver.tapName(resident(id)));
        ASSERT_TRUE(driver.shownByName("animalmenu"));
    }
    // The options menu's store tile.
    void openStore() {
        // The store is reached through the options menu, which is given 30 frames before its tile
        // is tapped.
        ASSERT_TRUE(driver.tapName("interioroptions"));
        driver.step(30);
        ASSERT_TRUE(driver.tapName("interiormenu-zoostore.png"));
        driver.step();
    }
    // Unlike shownByName, this lookup also finds hidden objects; the callers wait for the first
    // row to be shown before they use it.
    platform::ObjectPtr storeRow(int position) { return driver.findByName("storerow" + std::to_string(position)); }
    // The backend has to run before its address can be stored in the settings, and a visitor's
    // overlay must be opened after both.
    void startBackend() {
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
    }
};

// ---- Entering and leaving -------------------------------------------------------------

TEST_F(Interior, TheAquariumShowsItsFishWanderingWithBubblesAndTheTankSound) {
    // One animal for each kind of cage: the two fish are in cage 3, the snake in 4 and the zebra
    // in 1, so showing a wrong cage would put an extra resident on screen.
    const long long a = animal("fish1", 3), b = animal("fish2", 3, 0);
    const long long snake = animal("snake1", 4);
    const long long zebra = animal("zebra", 1);
    openInterior(interior::kAquarium);
    EXPECT_EQ(core::currentZooCage, 3);
    ASSERT_TRUE(driver.shownByName(resident(a)));
    ASSERT_TRUE(driver.shownByName(resident(b)));
    EXPECT_FALSE(driver.findByName(resident(snake)));
    EXPECT_FALSE(driver.findByName(resident(zebra)));
    EXPECT_TRUE(driver.shownByName("interiorbg"));
    EXPECT_TRUE(driver.shownByName("interiorclose"));
    EXPECT_TRUE(ui::gamebar::current());
    ASSERT_TRUE(platform::audio::streamPlaying());
    const auto tank = platform::audio::currentStream();
    // A playing stream alone would prove nothing, as the game's own music would pass too.
    EXPECT_NE(tank, core::bgMusic);

    // The starting places are kept for comparison after the animals have had time to swim.
    const double ax = driver.findByName(resident(a))->x, bx = driver.findByName(resident(b))->x;
    bool bubble = false;
    // Waits at most 400 frames for any of the four bubbles and stops at the first, as it is not
    // fixed which one rises or when.
    for (int i = 0; i < 400 && !bubble; ++i) {
        driver.step();
        for (int k = 1; k <= 4; ++k) bubble = bubble || driver.shownByName("bubble" + std::to_string(k));
    }
    EXPECT_TRUE(bubble);
    driver.step(400);
    // One fish that has moved is enough, because the other may be resting or may have come back to
    // where it began.
    EXPECT_TRUE(driver.findByName(resident(a))->x != ax || driver.findByName(resident(b))->x != bx)
        << "nobody walked in 800 frames";
    driver.screenshot(testsupport::shotPath("aquarium.png"));

    ASSERT_TRUE(driver.tapName("interiorclose"));
    driver.step();
    EXPECT_FALSE(interiorOpen());
    EXPECT_EQ(core::currentZooCage, 1);
    EXPECT_EQ(platform::audio::currentStream(), core::bgMusic) << "the game's music is back";
    // A movement left running would go on changing an animal that is no longer on screen, so
    // closing has to cancel them all.
    EXPECT_EQ(platform::transitionCount(), 0u) << "every running move was cancelled";
}

TEST_F(Interior, TheReptileHouseShowsCageFourInSilence) {
    const long long snake = animal("snake1", 4), fish = animal("fish1", 3);
    openReptileHouse();
    EXPECT_EQ(core::currentZooCage, 4);
    EXPECT_TRUE(driver.shownByName(resident(snake)));
    EXPECT_FALSE(driver.findByName(resident(fish)));
    EXPECT_FALSE(driver.findByName("bubbles"));
    EXPECT_FALSE(platform::audio::streamPlaying()) << "the music stops inside";
    driver.step(60);
    driver.screenshot(testsupport::shotPath("reptilehouse.png"));
    ASSERT_TRUE(driver.tapName("interiorclose"));
    EXPECT_EQ(core::currentZooCage, 1);
    EXPECT_EQ(platform::audio::currentStream(), core::bgMusic);
}

TEST_F(Interior, TheHabitatMenusGoButtonLeadsInAndTheCloseButtonBack) {
    const long long snake = animal("snake1", 4);
    const long long house = addRow("reptilehouse", 0, 0);
    addRow("tree", 19, 19);
    enterOwnersZoo();
    auto item = itemWithId(house);
    ASSERT_TRUE(item);
    // The menu is opened directly and not by tapping the house, so the test itself must set the
    // current item that the menu works on.
    core::setZooItemName(item->zooname);
    core::setZooItemID(house);
    core::setAnimalInfo(core::GetZooItemByDBID(house));
    zs().menus->showHabitat(item);
    ASSERT_TRUE(driver.tapName("habitatEnterButton"));
    driver.step(8);
    EXPECT_TRUE(interiorOpen());
    EXPECT_TRUE(driver.shownByName(resident(snake)));
    // The map is only hidden while the interior is open, and the same object is shown again after
    // closing.
    EXPECT_FALSE(driver.isShown(item->object)) << "the zoo hides under the interior";
    ASSERT_TRUE(driver.tapName("interiorclose"));
    driver.step();
    EXPECT_FALSE(interiorOpen());
    EXPECT_TRUE(driver.isShown(item->object));
    EXPECT_EQ(core::currentZooCage, 1);
}

// The animal hospital has no cage of its own, so the current cage becomes 0, where no animal
// lives. It can still be closed, which brings back cage 1.
TEST_F(Interior, AHabitatWithoutAnInsideShowsAnEmptyCage) {
    animal("zebra", 1);
    openInterior(interior::kHabitatScene, platform::Json{{"zooname", "animalhospital"}});
    EXPECT_EQ(core::currentZooCage, 0);
    EXPECT_FALSE(driver.findByName("resident1"));
    ASSERT_TRUE(driver.tapName("interiorclose"));
    EXPECT_EQ(core::currentZooCage, 1);
    EXPECT_FALSE(interiorOpen());
}

// ---- The stores -----------------------------------------------------------------------

TEST(HabitatStoreChecks, TheFirstUnmetRequirementDecides) {
    cataloguetest::buildCatalogue();
    core::resetZooItems();
    // Registers five animals of one species, which is the number at which the store calls the
    // habitat full.
    core::getAnimalTypeCount(std::vector<std::string>(5, "snake1"));
    auto row = [](const std::string& name, long long cost, long long bucks, int level) {
        shops::StoreRow r;
        r.zooname = name;
        r.cost = cost;
        r.zoobucksrequired = bucks;
        r.levelrequired = level;
        return r;
    };
    // The price is checked first, then the species count, then the level. So five snakes with 10
    // coins against 19500 ask for coins, not for room. A price in zoo bucks leaves the coins out:
    // 100 bucks buy the iguana with no coins at all. Having exactly the price or exactly the level
    // is enough.
    struct Case {
        const char* what;
        shops::StoreRow row;
        long long coins, bucks;
        int level;
        shops::Control control;
        std::string text;
    } cases[] = {
        {"bucks short, coins plenty", row("chameleon", 109500, 125, 0), 1000000, 100, 5, shops::Control::GetFreeBucks,
         core::getTranslationText("needmorezoobucks", 125)},
        {"coins short", row("gecko", 129500, 0, 0), 100, 0, 5, shops::Control::GetFreeCoins, "COINS"},
        {"five of the species", row("snake1", 19500, 0, 0), 100000, 0, 5, shops::Control::Lock,
         "habitat is already full"},
        {"five, but the price fails first", row("snake1", 19500, 0, 0), 10, 0, 5, shops::Control::GetFreeCoins,
         "COINS"},
        {"level", row("gecko", 129500, 0, 12), 1000000, 0, 11, shops::Control::Lock, "Need level 12"},
        {"a bucks price ignores the coins", row("iguana", 129500, 100, 0), 0, 100, 5, shops::Control::Buy, ""},
        {"everything met", row("gecko", 129500, 0, 12), 129500, 0, 12, shops::Control::Buy, ""},
    };
    for (const auto& c : cases) {
        shops::Player p;
        p.coins = c.coins;
        p.bucks = c.bucks;
        p.level = c.level;
        p.keepers = 0;
        const auto s = shops::habitatAnimalStatus(c.row, p, "COINS");
        EXPECT_EQ(s.control, c.control) << c.what;
        EXPECT_EQ(s.text, c.text) << c.what;
    }
}

// Five fish of the first species fill its place, so that row is locked while the second species
// can still be bought. The test then follows the purchase into the row, the tank and a second
// visit.
TEST_F(Interior, TheStoreSellsTheCagesAnimalsAndABoughtOneAppearsWithEveryCareDue) {
    for (int i = 0; i < 5; ++i) animal("fish1", 3);
    openInterior(interior::kAquarium);
    const long long coins = core::playerCoins;
    openStore();
    ASSERT_TRUE(driver.stepUntilNameShown("storerow1"));
    EXPECT_EQ(textOf(findIn(storeRow(1), "rowstatus")), "habitat is already full");
    EXPECT_TRUE(findIn(storeRow(1), "gold-lock"));
    EXPECT_FALSE(driver.shownByName("interiorbg")) << "the interior hides under its store";
    driver.screenshot(testsupport::shotPath("aquariumstore.png"));

    // Row 3 is the male of the second fish.
    ASSERT_TRUE(driver.tapObject(findIn(storeRow(3), "buy")));
    driver.step();
    EXPECT_FALSE(driver.findByName("storerow1"));
    EXPECT_TRUE(driver.shownByName("interiorbg"));
    // The price of the second fish is taken once, against the sum from before the store was
    // opened.
    EXPECT_EQ(core::playerCoins, coins - 2500);
    // The count is asserted before back() is used; the last of the six rows is the newly bought
    // fish.
    auto rows = core::GetZooItems(3);
    ASSERT_EQ(rows.size(), 6u);
    const long long id = asInt(rows.back(), "id");
    EXPECT_EQ(platform::db::asText(rows.back(), "zooname"), "fish2");
    EXPECT_EQ(asInt(rows.back(), "cageid"), 3);
    EXPECT_EQ(core::currentZooCage, 3);
    EXPECT_FALSE(core::moveOn) << "the zoo map is not left in move mode";
    ASSERT_TRUE(driver.shownByName(resident(id))) << "shown at once";
    // Care tabs come up some time after the animal appears, so the fish gets 300 frames. The tab
    // also shows that a new animal's care is due at once.
    driver.step(300);
    EXPECT_TRUE(driver.shownByName("caretab" + std::to_string(id))) << "its clean is due";

    // Leaving and entering again shows it from its row.
    ASSERT_TRUE(driver.tapName("interiorclose"));
    // Opened again without entering the zoo anew, so the fish must now come from the database and
    // not from what the store handed over.
    ASSERT_TRUE(zoo::openOverlay(zs(), interior::kAquarium));
    driver.step(8);
    EXPECT_TRUE(driver.shownByName(resident(id)));
}

TEST_F(Interior, TheReptileStoreListsCageFourWithItsFixedCoinsText) {
    // 20000 coins cover the snake's 19500 but not the animal in row 3, so one list shows both a
    // "buy" and a "getfreecoins" button.
    core::playerCoins = 20000;
    openReptileHouse();
    openStore();
    ASSERT_TRUE(driver.stepUntilNameShown("storerow1"));
    // snake1 (19500) first, in catalogue order, then the lizard the player cannot afford.
    EXPECT_TRUE(findIn(storeRow(1), "buy"));
    EXPECT_EQ(textOf(findIn(storeRow(3), "rowstatus")), "Need more coins");
    EXPECT_TRUE(findIn(storeRow(3), "getfreecoins"));
    ASSERT_TRUE(driver.tapName("closeButton"));
    driver.step();
    EXPECT_TRUE(driver.shownByName("interiorbg"));
    EXPECT_TRUE(interiorOpen());
    EXPECT_TRUE(ui::gamebar::current()) << "a new HUD bar";
}

// ---- Care -----------------------------------------------------------------------------

TEST(InteriorSalePrice, BucksWinAndTheShowBonusIsCappedAtTheBase) {
    // An animal sells for three quarters of its price, cut to a whole number: 125 bucks give
    // 93.75, so 93, and 19500 coins give 14625. A coin price adds the show earnings, here 14625 +
    // 500 = 15125, but no more than the base again, so 2 × 14625 = 29250 is the ceiling. An
    // unknown animal counts as costing 2500, which gives 1875.
    cataloguetest::buildCatalogue();
    struct Case {
        const char* name;
        long long lastshow;
        bool bonus;
        long long coins, bucks;
    } cases[] = {
        {"chameleon", 0, true, 0, 93},          // 125 zoo bucks
        {"chameleon", 5000, true, 0, 93},       // no show bonus on bucks
        {"snake1", 0, true, 14625, 0},          // 19500 coins
        {"snake1", 500, true, 15125, 0},
        {"snake1", 1000000, true, 29250, 0},    // the bonus stops at the base
        {"snake1", 500, false, 14625, 0},       // the reptile house's own screen
        {"nosuchanimal", 0, true, 1875, 0},     // 2500 when unknown
    };
    for (const auto& c : cases) {
        const auto p = interior::salePrice(c.name, c.lastshow, c.bonus);
        EXPECT_EQ(p.coins, c.coins) << c.name << " " << c.lastshow;
        EXPECT_EQ(p.bucks, c.bucks) << c.name << " " << c.lastshow;
    }
}

// A period is 600 seconds. After 1199 seconds one is whole, so 3 becomes 4 and lastenergy jumps to
// now, losing the other 599. After 599 seconds neither value changes. 100000 seconds hold 166
// periods, but the energy ends at 7.
TEST_F(Interior, EnergyIsRegainedInWholePeriodsUpToSeven) {
    const long long id = animal("fish1", 3);
    const long long now = platform::clock::now();
    struct Case {
        long long energy, since, expected, lastenergy;
    } cases[] = {
        {3, 19 * 60 + 59, 4, now},  // one period; the 9:59 beyond it are lost
        {3, 599, 3, now - 599},     // no whole period: nothing written
        {6, 100000, 7, now},
    };
    for (const auto& c : cases) {
        // catchUpAnimalEnergy takes no arguments and works on the current animal, so the changed
        // row has to be read back into the core's info before each call.
        core::updateZooItem(id, "energy", c.energy);
        core::updateZooItem(id, "lastenergy", now - c.since);
        core::setZooItemID(id);
        core::setAnimalInfo(core::GetZooItemByDBID(id));
        content::animalcare::catchUpAnimalEnergy();
        const auto row = zooItemRow(id);
        EXPECT_EQ(asInt(row, "energy"), c.expected) << c.since;
        EXPECT_EQ(asInt(row, "lastenergy"), c.lastenergy) << c.since;
    }
}

TEST_F(Interior, AFinishedCleanPaysFifteenCoinsAndThreePoints) {
    const long long id = animal("fish1", 3);
    openInterior(interior::kAquarium);
    openMenuOf(id);
    driver.step(20);
    driver.screenshot(testsupport::shotPath("interioranimalmenu.png"));
    const long long coins = core::playerCoins, points = core::playerPoints;
    // The sound count is a running total, so the three rings of the game are measured from here.
    const int sounds = platform::audio::playCount(core::coinSound);
    ASSERT_TRUE(driver.tapName("animalmenu-button-clean.png"));
    driver.step(15);
    EXPECT_FALSE(driver.shownByName("animalmenu"));
    // Spots may overlap: a tap scrubs the one in front.
    for (int k = 0; k < 40; ++k)
        if (auto spot = driver.shownByName("dirtspot")) driver.tapObject(spot);
    // Read after the last spot: the loop makes up to 40 attempts, and those that find no spot do
    // nothing, so a second payment would show here.
    EXPECT_EQ(core::playerCoins, coins + 15);
    EXPECT_EQ(core::playerPoints, points + 3);
    EXPECT_EQ(platform::audio::playCount(core::coinSound), sounds + 3);
    // The clean is stored as the second when the next one is due, 56600 seconds from now. The lock
    // on the menu's button follows from it.
    EXPECT_EQ(asInt(zooItemRow(id), "lastclean"), platform::clock::now() + 56600);
    EXPECT_TRUE(driver.shownByName("animalmenu"));
    EXPECT_TRUE(driver.shownByName("lock-Clean"));
    // The finished game leaves by sliding away, so it may still be found just after the last spot.
    // After 30 frames it must be gone altogether, not just hidden.
    driver.step(30);
    EXPECT_FALSE(driver.findByName("cleanGroup")) << "the game has slid away";
    EXPECT_FALSE(driver.tapName("dirtspot"));
}

TEST_F(Interior, ANewAnimalIsDueEverythingAndIsFedFromTheFoodPanel) {
    const long long id = animal("fish1", 3);
    openInterior(interior::kAquarium);
    openMenuOf(id);
    // Looks the bar up anew on each call, hidden or not, so the text belongs to the bar that
    // exists at that moment.
    auto bar = [&](const std::string& care) {
        return std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(driver.findByName("bar-" + care));
    };
    EXPECT_EQ(bar("Clean")->progressText->text(), "100% Dirty");
    EXPECT_EQ(bar("Feed")->progressText->text(), "100% Hungry");
    EXPECT_EQ(bar("Zoo Show")->progressText->text(), "100% energy");
    // No lock may be shown, since a new animal is due its clean and its feed and has the energy
    // for a show.
    for (const char* lock : {"lock-Clean", "lock-Feed", "lock-Zoo Show"}) EXPECT_FALSE(driver.shownByName(lock)) << lock;

    // Oranges: 25 coins, fed for four hours.
    const long long coins = core::playerCoins;
    ASSERT_TRUE(driver.tapName("animalmenu-button-food.png"));
    driver.step(8);
    EXPECT_FALSE(driver.shownByName("animalmenu"));
    ASSERT_TRUE(driver.tapObject(findIn(driver.shownByName("foodrow1"), "buy")));
    driver.step();
    EXPECT_EQ(core::playerCoins, coins - 25);
    // Feeding writes the second at which the animal will be hungry again, four hours or 14400
    // seconds ahead.
    EXPECT_EQ(asInt(zooItemRow(id), "lastfed"), platform::clock::now() + 14400);
    EXPECT_TRUE(driver.shownByName("animalmenu"));
    EXPECT_TRUE(driver.shownByName("lock-Feed"));
    EXPECT_EQ(bar("Feed")->progressText->text(), "100% Full");
    // Stepping frames does not move the clock, so after 40 frames the bar is still full and the
    // countdown still shows the whole 14400 seconds. The frames give the bar time to be refreshed
    // from the row.
    driver.step(40);
    EXPECT_EQ(bar("Feed")->progressText->text(), "100% Full") << "measured against the span read at opening";
    EXPECT_EQ(bar("Feed")->timerText->text(), "Feed in " + core::formatTime(14400));
}

TEST_F(Interior, AfterAZooShowTheButtonIsLockedForFiveMinutes) {
    const long long id = animal("fish1", 3);
    testsupport::ShowDouble showEnds;
    // Installed before the button is tapped, so the show starts in the double, which counts it and
    // keeps what is needed to end it.
    showEnds.install();
    openInterior(interior::kAquarium);
    openMenuOf(id);
    EXPECT_FALSE(driver.shownByName("lock-Zoo Show"));
    ASSERT_TRUE(driver.tapName("animalmenu-button-train.png"));
    ASSERT_EQ(showEnds.starts(), 1);
    // Ends the show as a finished one. That is what writes the cool-down; ending it with false, as
    // another test does, leaves the animal unchanged.
    showEnds("zooshow", true);
    EXPECT_TRUE(driver.shownByName("lock-Zoo Show"));
    EXPECT_EQ(asInt(zooItemRow(id), "lastcollected"), platform::clock::now() + 300);
    auto bar = std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(driver.findByName("bar-Zoo Show"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->progressText->text(), "100% tired");
    // The result of the tap is ignored on purpose: what counts is that the number of started shows
    // stays at 1.
    driver.tapName("animalmenu-button-train.png");
    EXPECT_EQ(showEnds.starts(), 1) << "locked";

    // 299 seconds keep the lock and one more opens it, so the cool-down ends at exactly 300.
    // Frames are stepped after each change of the clock because the open menu notices the time
    // only while frames run.
    platform::clock::advance(299);
    driver.step(40);
    EXPECT_TRUE(driver.shownByName("lock-Zoo Show"));
    platform::clock::advance(1);
    driver.step(40);
    EXPECT_FALSE(driver.shownByName("lock-Zoo Show"));
    EXPECT_EQ(bar->timerText->text(), "ready");
    driver.tapName("animalmenu-button-train.png");
    EXPECT_EQ(showEnds.starts(), 2);
}

// The price of 125 zoo bucks makes three quarters 93.75, paid as 93. The sale deletes the row and
// leaves the coins alone.
TEST_F(Interior, SellingTheChameleonPaysNinetyThreeZooBucks) {
    const long long id = animal("chameleon", 4);
    openReptileHouse();
    openMenuOf(id);
    EXPECT_EQ(textOf(driver.findByName("animalsalelabel")), core::getTranslationText("sellforbucks", 93));
    const long long coins = core::playerCoins;
    ASSERT_TRUE(driver.tapName("animalsell"));
    ASSERT_TRUE(driver.tapName("sellyes"));
    EXPECT_EQ(core::playerBucks, 93);
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_TRUE(core::GetZooItemByDBID(id).empty());
    EXPECT_FALSE(driver.shownByName(resident(id))) << "hidden at once";
}

TEST_F(Interior, TheReptileHousesOwnScreenPaysNoShowBonusAndAsksInPlainWords) {
    const long long id = animal("snake1", 4);
    // Earnings of 500 would raise the price to 15125 in the other interiors, so the label's 14625
    // shows that this screen leaves them out.
    core::updateZooItem(id, "lastshow", 500);
    openInterior(interior::kReptileHouse);
    EXPECT_EQ(core::currentZooCage, 4);
    openMenuOf(id);
    EXPECT_EQ(textOf(driver.findByName("animalsalelabel")), core::getTranslationText("sellforprice", 14625));
    ASSERT_TRUE(driver.tapName("animalsell"));
    EXPECT_TRUE(driver.shownByText("Do you want to sell this animal?"));
    ASSERT_TRUE(driver.tapName("sellno"));
    // Answering No must leave the row in place, and the animal can be opened again straight
    // afterwards.
    EXPECT_FALSE(core::GetZooItemByDBID(id).empty());
    // Its rename dialog has a No button, which keeps the name.
    openMenuOf(id);
    ASSERT_TRUE(driver.tapName("animalrename"));
    auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.findByName("renamedialog"));
    // Exactly two buttons are required, as the second one, No, is pressed by its index.
    ASSERT_TRUE(box && box->buttons.size() == 2);
    ASSERT_TRUE(driver.tapObject(box->buttons[1]));
    EXPECT_FALSE(driver.findByName("renamedialog"));
    EXPECT_EQ(platform::db::asText(zooItemRow(id), "nickname"), "Finn");
}

TEST_F(Interior, RenamingStoresTheTypedNameEvenAnEmptyOne) {
    const long long id = animal("fish1", 3);
    openInterior(interior::kAquarium);
    // The second round replaces "Bubbles" with an empty name, so it shows that an empty text is
    // stored and not taken as a cancelled rename.
    for (const std::string name : {"Bubbles", ""}) {
        openMenuOf(id);
        ASSERT_TRUE(driver.tapName("animalrename"));
        auto field = std::dynamic_pointer_cast<platform::TextField>(driver.findByName("renamefield"));
        ASSERT_TRUE(field);
        field->setText(name);
        auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.findByName("renamedialog"));
        ASSERT_TRUE(box && !box->buttons.empty());
        ASSERT_TRUE(driver.tapObject(box->buttons[0]));
        EXPECT_EQ(platform::db::asText(zooItemRow(id), "nickname"), name);
        // The label in the menu must change together with the row, without the menu being opened
        // again.
        EXPECT_EQ(textOf(driver.findByName("animalnickname")), name);
        EXPECT_FALSE(driver.findByName("renamedialog"));
        // The menu is closed so that the next round can reach the animal with a tap.
        ASSERT_TRUE(driver.tapName("animalmenuclose"));
    }
}

TEST_F(Interior, TappingAnotherAnimalDuringARenameEndsItWithBothNamesKept) {
    const long long first = animal("fish1", 3), second = animal("fish2", 3, 0);
    openInterior(interior::kAquarium);
    openMenuOf(first);
    ASSERT_TRUE(driver.tapName("animalrename"));
    auto field = std::dynamic_pointer_cast<platform::TextField>(driver.findByName("renamefield"));
    ASSERT_TRUE(field);
    field->setText("Bubbles");
    // The other fish swims by in the corner that neither the dialog nor the
    // menu covers, where a tap reaches it.
    auto other = driver.findByName(resident(second));
    ASSERT_TRUE(other);
    // The fish's running move would carry it off again, so it is cancelled before the fish is put
    // in its place.
    platform::cancelTransitionsOf(other.get());
    other->x = 10;
    other->y = 300;
    // The point lies a little up and left of where the fish was put, still on its picture.
    driver.tap(5, 285);
    // The current animal has changed in the middle of a rename, so a dialog left open could store
    // the typed name under the wrong fish. Both rows are therefore checked below.
    EXPECT_EQ(core::currentZooID, second);
    // Its menu has its close button, and no rename lies hidden behind it.
    EXPECT_FALSE(driver.findByName("renamedialog"));
    EXPECT_TRUE(driver.shownByName("animalmenuclose"));
    EXPECT_EQ(platform::db::asText(zooItemRow(first), "nickname"), "Finn");
    EXPECT_EQ(platform::db::asText(zooItemRow(second), "nickname"), "Finn");
}

TEST_F(Interior, AnAbandonedTabStaysHiddenAndGetsNoSuccessor) {
    const long long id = animal("fish1", 3);
    // With clean and feed put off by 100000 seconds, the show is the only care left that can raise
    // a tab.
    const long long later = platform::clock::now() + 100000;
    core::updateZooItem(id, "lastclean", later);
    core::updateZooItem(id, "lastfed", later);
    testsupport::ShowDouble showEnds;
    showEnds.install();
    openInterior(interior::kAquarium);
    driver.step(300);
    const std::string tab = "caretab" + std::to_string(id);
    ASSERT_TRUE(driver.shownByName(tab)) << "the show tab";
    ASSERT_TRUE(driver.tapName(tab));
    // The double is true while a show waits to be ended, so the tab has gone straight to the show
    // without stopping at the menu.
    ASSERT_TRUE(showEnds) << "the tab starts the show at once";
    // Ends the show unfinished: nothing is written, so the show button stays open.
    showEnds("zooshow", false);
    EXPECT_TRUE(driver.shownByName("animalmenu")) << "the menu comes back";
    EXPECT_FALSE(driver.shownByName("lock-Zoo Show")) << "nothing changed on the animal";
    ASSERT_TRUE(driver.tapName("animalmenuclose"));
    // Twice the frames in which the first tab appeared, so a successor would have had time to
    // come.
    driver.step(600);
    EXPECT_FALSE(driver.shownByName(tab));
    // The tab still exists under its name, which marks the animal as already having one although
    // nothing is shown.
    EXPECT_TRUE(driver.findByName(tab)) << "hidden, not replaced";
}

// ---- A visitor ------------------------------------------------------------------------

TEST_F(Interior, AVisitorWatchesTheHabitatTheBackendSends) {
    startBackend();
    // Every number comes as text, as the backend sends it.
    nlohmann::json row = {{"id", "41"},        {"zooid", "60"},  {"zooname", "fish1"}, {"nickname", "Nemo"},
                          {"cageid", "3"},     {"lastfed", "0"}, {"lastclean", "0"},   {"lastcollected", "0"},
                          {"x", "10"},         {"y", "20"},      {"gender", "1"},      {"status", "1"}};
    // The reply has to be prepared before the overlay is opened, as opening it sends the request.
    backend.replyJson("getzooitems.php", {{"result", true}, {"zooitems", nlohmann::json::array({row})}});
    enterZoo();
    // Another owner's name is what makes the player a visitor. It is set after the player's own
    // zoo has been entered and before the interior opens.
    core::setZooOwner("friend7");
    ASSERT_TRUE(zoo::openOverlay(zs(), interior::kAquarium));
    // The reply takes its own time, so the test steps frames until the animal is there instead of
    // counting them.
    ASSERT_TRUE(testsupport::waitFor(driver, [&] { return driver.shownByName(resident(41)) != nullptr; }));
    const auto sent = backend.requestsFor("getzooitems.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("playerid"), "friend7");
    EXPECT_EQ(sent[0].param("zooid"), "1");
    EXPECT_EQ(sent[0].param("cageid"), "3");
    EXPECT_FALSE(driver.shownByName("interioroptions"));
    // A resident of the player's own zoo opens its menu when tapped; for a visitor the animal must
    // not listen at all.
    EXPECT_FALSE(zootest::listens(driver.findByName(resident(41)))) << "a visitor's taps do nothing";
    EXPECT_TRUE(ui::gamebar::current());
    // The animal's care times are all 0 and so long past due. For the player's own fish 300 frames
    // bring up a tab; here none may come in 600.
    driver.step(600);
    EXPECT_FALSE(driver.findByName("caretab41"));
    ASSERT_TRUE(driver.tapName("interiorclose"));
    EXPECT_FALSE(interiorOpen());
    EXPECT_EQ(core::currentZooCage, 1);
}

// The newest alert's title and message, as shown.
std::pair<bool, bool> newestAlertShows(const std::string& title, const std::string& message) {
    // The last active id is the newest alert. Without an alert both values are false, so a
    // comparison fails cleanly instead of following a null group.
    const auto ids = platform::alerts::activeAlerts();
    auto g = ids.empty() ? nullptr : platform::alerts::alertGroup(ids.back());
    return {g && g->findByText(title), g && g->findByText(message)};
}

TEST_F(Interior, TheFoodTileAndAnUnshownHabitatSpeakThePlayersLanguage) {
    struct English {
        ~English() { core::setTranslationKey("english"); }
    } back;
    core::setTranslationKey("german");
    // Earlier alerts are cleared so that the count of one can only mean the alert raised here.
    platform::alerts::resetAlerts();
    openInterior(interior::kAquarium);
    ASSERT_TRUE(driver.tapName("interioroptions"));
    driver.step(30);
    ASSERT_TRUE(driver.tapName("interiormenu-button-food.png"));
    driver.step();
    ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
    EXPECT_EQ(newestAlertShows("Nachricht", "Kommt bald :)"), std::make_pair(true, true));
    EXPECT_TRUE(driver.shownByName("interiorclose")) << "the options menu has gone";
    // The alert and the interior are both closed before the second part, which opens another
    // interior as a visitor.
    ASSERT_TRUE(platform::alerts::pressAlertButton(platform::alerts::activeAlerts().back(), 1));
    ASSERT_TRUE(driver.tapName("interiorclose"));

    core::setTranslationKey("russian");
    startBackend();
    core::setZooOwner("friend7");
    // Makes the request fail, so that the message for a habitat that cannot be shown appears, this
    // time in Russian.
    backend.failWith("getzooitems.php", testsupport::Failure::notJson());
    platform::alerts::resetAlerts();
    ASSERT_TRUE(zoo::openOverlay(zs(), interior::kReptileHouse));
    ASSERT_TRUE(testsupport::waitFor(driver, [&] { return platform::alerts::activeAlertCount() == 1; }));
    EXPECT_EQ(newestAlertShows("Сообщение", "Аквариум закрыт на уборку... загляните чуть позже :)"),
              std::make_pair(true, true));
}

TEST_F(Interior, TheReptileHousesSellPromptSpeaksThePlayersLanguage) {
    struct English {
        ~English() { core::setTranslationKey("english"); }
    } back;
    core::setTranslationKey("german");
    const long long id = animal("snake1", 4);
    openInterior(interior::kReptileHouse);
    openMenuOf(id);
    ASSERT_TRUE(driver.tapName("animalsell"));
    // The expected text is taken from the language table, and the English sentence is checked to
    // be absent, so a prompt fixed in English would fail.
    EXPECT_TRUE(driver.shownByText(core::getTranslationText("sellanimal")));
    EXPECT_FALSE(driver.shownByText("Do you want to sell this animal?"));
}

TEST_F(Interior, AVisitorIsTakenBackWhenTheHabitatCannotBeShown) {
    startBackend();
    enterZoo();
    core::setZooOwner("friend7");
    // Both kinds of failure must end alike: a reply that is not JSON and a connection that is
    // dropped. Each round ends back in the zoo, which is where the next one starts.
    for (auto failure : {testsupport::Failure::notJson(), testsupport::Failure::drop()}) {
        backend.failWith("getzooitems.php", failure);
        // Cleared in each round, so that exactly one alert is expected every time and not a
        // growing number.
        platform::alerts::resetAlerts();
        ASSERT_TRUE(zoo::openOverlay(zs(), interior::kAquarium));
        driver.step(8);
        EXPECT_TRUE(driver.shownByName("interiorclose")) << "the way back is there while the reply is awaited";
        EXPECT_FALSE(driver.shownByName("interioroptions"));
        // The interior closes by itself once the request has failed; no button is pressed here.
        ASSERT_TRUE(testsupport::waitFor(driver, [&] { return !interiorOpen(); }));
        EXPECT_EQ(platform::alerts::activeAlertCount(), 1u);
        // Leaving after a failure has to restore the same things as the close button: cage 1 and
        // the game's music.
        EXPECT_EQ(core::currentZooCage, 1);
        EXPECT_EQ(platform::audio::currentStream(), core::bgMusic);
    }
}

}  // namespace
