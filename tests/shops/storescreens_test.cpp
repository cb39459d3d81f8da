/*
 * Plays the store as a user would, tapping from menu to list to purchase, and checks the database
 * rows, the balances and the map that result. Tests open a list through the fixture, reach a row's
 * controls by a position that starts at 1, tap, and then step the frames the hand-over takes. A
 * purchase closes the list at once but the menu only when the item arrives, so the exact number of
 * steps matters. Balances, level and catalogue are globals that have to be set before a list is
 * opened, since its rows are worked out then.
 */
#include <gtest/gtest.h>

#include "content/cataloguelookups.h"
#include "core/animalnames.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/zooitems.h"
#include "core/servertime.h"
#include "platform/db.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "shops_fixture.h"
#include "support/waitfor.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"

namespace {

using shoptest::findIn;
using shoptest::textOf;

class StoreScreens : public shoptest::StoreTest {};

// Counts the zoo item rows of a name.
int rowsNamed(const std::string& name) {
    int n = 0;
    for (const auto& r : core::GetZooItems(1))
        if (platform::db::asText(r, "zooname") == name) ++n;
    return n;
}

TEST_F(StoreScreens, AnAnimalBoughtInTheStoreStandsOnTheMapChargedOnce) {
    openList("animals");
    ASSERT_EQ(core::playerCoins, 20000);
    EXPECT_TRUE(driver.shownByText("animals") == nullptr) << "the menu's tiles went when the list came";
    // Turns a title into the row's position, counted from 1, which price, status and control take.
    const int zebra = rowTitled(list()->rows().front().title);
    ASSERT_EQ(list()->rows().front().zooname, "zebra");
    EXPECT_EQ(price(zebra), "$1000");
    EXPECT_EQ(status(zebra), "");

    // The zoo may already hold animals, so arrival is judged against this count and not against
    // zero.
    const std::size_t before = zs().zooAnimals.size();
    ASSERT_TRUE(driver.tapObject(control(zebra, "buy")));
    EXPECT_FALSE(list()) << "the list is gone at the tap";
    EXPECT_TRUE(ui::activityindicator::isOpen());
    // A second tap where the button was reaches nothing of the store.
    driver.tap(400, 90);
    driver.step(10);
    EXPECT_EQ(zs().zooAnimals.size(), before) << "nothing arrives before the 11th frame";
    EXPECT_TRUE(menu()) << "the menu waits for the record";
    driver.step();
    EXPECT_FALSE(menu());
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_EQ(zs().screenGroup->openCount(), 0);
    ASSERT_GT(zs().zooAnimals.size(), before);
    // Further frames pass before counting, so a second insert or charge within them would show up
    // as two zebras or as less than 19000 coins.
    driver.step(5);
    EXPECT_EQ(rowsNamed("zebra"), 1);
    EXPECT_EQ(core::playerCoins, 19000) << "charged once, by the zoo screen";
    EXPECT_TRUE(driver.shownByName("grass")) << "the map is back";
    EXPECT_TRUE(ui::gamebar::current());
}

// A bucks price hands over no coins; the nickname follows the row's gender.
TEST_F(StoreScreens, ABucksPricedAnimalIsChargedInBucksAndNamedByItsGender) {
    // Has to happen before the list opens. The bucks price takes the place of the coins price on
    // every zebra.
    for (auto& item : content::zooItemsInfo["animal"]->items)
        if (item->zooname == "zebra") item->zoobucks = 30;
    core::addPoints(100);  // level 2: both zebras
    core::addBucks(100);
    // Empties the starting 20000 coins, so neither purchase can be paid for in coins.
    core::addCoins(-20000);
    // Gives the first match, which is enough while only one zebra exists. After the second
    // purchase the search below goes by gender instead.
    auto nickOf = [](const std::string& name) {
        for (const auto& r : core::GetZooItems(1))
            if (platform::db::asText(r, "zooname") == name) return platform::db::asText(r, "nickname");
        return std::string("<none>");
    };
    // Taking the array by reference keeps its length, which the range loop needs; a table of any
    // other length than 11 would not compile.
    auto among = [](const std::string& nick, const char* const (&names)[11]) {
        for (const char* n : names)
            if (nick == n) return true;
        return false;
    };
    openList("animals");
    ASSERT_EQ(list()->rows()[0].gender, 1);
    ASSERT_EQ(list()->rows()[1].gender, 0);
    EXPECT_EQ(price(1), "30");
    ASSERT_TRUE(driver.tapObject(control(1, "buy")));
    driver.step(16);
    EXPECT_EQ(core::playerBucks, 70);
    EXPECT_EQ(core::playerCoins, 0);
    EXPECT_TRUE(among(nickOf("zebra"), core::maleNames)) << nickOf("zebra");

    reopen("animals");
    ASSERT_TRUE(driver.tapObject(control(2, "buy")));
    driver.step(16);
    EXPECT_EQ(core::playerBucks, 40);
    // Both zebras are in the database now, so the name alone would not tell which nickname belongs
    // to the new one.
    std::string girl;
    for (const auto& r : core::GetZooItems(1))
        if (platform::db::asText(r, "zooname") == "zebra" && platform::db::asInt(r, "gender") == 0)
            girl = platform::db::asText(r, "nickname");
    EXPECT_TRUE(among(girl, core::femaleNames)) << girl;
}

// "getsome" leaves for the dresser (with the list's mode) or the community wall.
TEST_F(StoreScreens, GetSomeLeadsToTheDresserOrTheCommunity) {
    // Blank scenes take the place of the two destinations, so the departure can be followed
    // without building the real ones.
    for (const char* scene : {"selectavatar", "community"})
        platform::scenes::registerScene(scene, [] { return std::make_unique<zootest::BlankScene>(); });
    // An empty avatar and "00000" both lead to the dresser, with mode 4 from the animals and 3
    // from the decorations. An avatar already chosen leads to the community and leaves the mode at
    // 0.
    struct Case {
        const char* tile;
        std::string category;
        std::string avatar;
        const char* scene;
        int mode;
    } cases[] = {{"animals", "animal", "", "selectavatar", 4},
                 {"animals", "animal", "00000", "selectavatar", 4},
                 {"animals", "animal", "12345", "community", 0},
                 {"decorations", "deco", "", "selectavatar", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile + (" " + c.avatar));
        // Rows copy the requirement when the list is built, so the catalogue is changed before
        // openList.
        for (auto& item : content::zooItemsInfo[c.category]->items) item->keepers = 2;
        core::playerAvatar = c.avatar;
        // Clears the mode left by the case before, so the value checked at the end comes from this
        // tap.
        core::setSelectAvatarMode(0);
        openList(c.tile);
        ASSERT_EQ(status(1), core::getTranslationText("needxzookeepers", 2));
        ASSERT_TRUE(driver.tapObject(control(1, "getsome")));
        EXPECT_FALSE(row(1));
        ASSERT_TRUE(driver.stepUntilScene(c.scene));
        EXPECT_EQ(core::selectAvatarMode, c.mode);
        // Either outcome will do: no zoo screen at all, or one that is marked as torn down.
        EXPECT_FALSE(zoo::zooScreen() && !zoo::zooScreen()->tornDown) << "the zoo screen was taken down";
        driver.step(2);
    }
}

TEST_F(StoreScreens, TheStoreMenuShowsFourTilesAndClosesOnce) {
    openList();
    for (const char* tile : {"animals", "decorations", "buildings", "expansion"})
        EXPECT_TRUE(driver.shownByName(tile)) << tile;
    EXPECT_FALSE(driver.shownByName("grass"));
    EXPECT_FALSE(driver.shownByName("tutorialArrow"));

    // Into a list and back: the tiles again.
    ASSERT_TRUE(driver.tapName("decorations"));
    driver.step(6);
    ASSERT_TRUE(list());
    ASSERT_TRUE(driver.tapObject(findIn(list()->root(), "closeButton")));
    EXPECT_FALSE(list());
    EXPECT_TRUE(driver.shownByName("animals"));

    auto close = driver.shownByName("closeButton");
    ASSERT_TRUE(close);
    // The position is worked out before the first tap, because the button is gone by the second.
    // That second tap lands on the same spot and must not close anything again.
    const auto p = screenCentre(close);
    driver.tap(p.x, p.y);
    driver.tap(p.x, p.y);
    driver.step();
    EXPECT_FALSE(menu());
    EXPECT_EQ(zs().screenGroup->openCount(), 0);
    EXPECT_TRUE(driver.shownByName("grass"));
    // Leaving the store must also put the zoo's main loop listener back, which a nonzero handle
    // shows.
    EXPECT_NE(zs().mainLoopListener, 0u);
}

TEST_F(StoreScreens, DelayedListsShowTheirRowsOnTheSixthFrameAndHandOverOnTheFifth) {
    openList();
    ASSERT_TRUE(driver.tapName("decorations"));
    // Stops one frame short of the rows, so the next single step pins their arrival to the sixth
    // frame.
    driver.step(5);
    ASSERT_TRUE(list());
    EXPECT_FALSE(row(1)) << "no rows before the 6th frame";
    EXPECT_TRUE(ui::activityindicator::isOpen());
    driver.step();
    ASSERT_TRUE(row(1));
    EXPECT_FALSE(ui::activityindicator::isOpen());
    const int n = static_cast<int>(list()->rows().size());
    // Three rows fit on a page and the division rounds up: 7 rows give (7 + 2) / 3 = 3 pages.
    EXPECT_EQ(pageLabel(), "1 of " + std::to_string((n + 2) / 3));

    const auto& first = list()->rows().front();
    ASSERT_EQ(first.category, "deco");
    // Name and cost are copied because the tap on buy closes the list, and the reference into its
    // rows must not be used after that.
    const std::string name = first.zooname;
    const long long cost = first.cost;
    ASSERT_TRUE(driver.tapObject(control(1, "buy")));
    // After four frames nothing may be stored; the one step that follows is the fifth, on which
    // the item is handed over.
    driver.step(4);
    EXPECT_EQ(rowsNamed(name), 0);
    driver.step();
    EXPECT_EQ(rowsNamed(name), 1);
    EXPECT_FALSE(menu());
    EXPECT_EQ(core::playerCoins, 20000 - cost);
}

TEST_F(StoreScreens, AnExpansionGrowsTheZooAndASmallerOneIsLocked) {
    core::addPoints(2000);  // past level 4
    openList("expansion");
    ASSERT_EQ(list()->rows().front().title, "9x11");
    EXPECT_EQ(status(1), "");
    ASSERT_TRUE(driver.tapObject(control(1, "buy")));
    driver.step(5);
    EXPECT_FALSE(menu());
    // The globals hold the highest index, so one is added to get the width and height named in the
    // title.
    EXPECT_EQ(core::zooMaxX + 1, 9);
    EXPECT_EQ(core::zooMaxY + 1, 11);
    EXPECT_EQ(core::playerCoins, 10000);

    // The zoo is now exactly 9x11, so the same row no longer makes it larger and shows the lock.
    reopen("expansion");
    EXPECT_EQ(status(1), core::getTranslationText("smallerthancurrentsize", 9, 11));
    EXPECT_TRUE(control(1, "gold-lock"));
    EXPECT_FALSE(control(1, "buy"));
}

TEST_F(StoreScreens, AClubStandBoughtFromTheBuildingsListIsChargedInBucksAndOwned) {
    core::addPoints(200000);
    // Set directly, so the stand's level requirement is met whatever level the points led to.
    core::playerLevel = 100;
    core::addBucks(200);
    openList("buildings");
    const int stand = rowTitled(core::getTranslationText("cleanallbuilding"));
    ASSERT_GT(stand, 0);
    // Controls are looked up on the page being shown, so the list is turned to the stand before
    // its price is read.
    pageTo(stand);
    EXPECT_EQ(price(stand), "125");
    ASSERT_TRUE(driver.tapObject(control(stand, "buy")));
    driver.step(5);
    EXPECT_FALSE(menu());
    EXPECT_FALSE(ui::activityindicator::isOpen());
    // 200 bucks less 125 leaves 75, and the coins stay as they were.
    EXPECT_EQ(core::playerBucks, 75);
    EXPECT_EQ(core::playerCoins, 20000);
    EXPECT_EQ(rowsNamed("cleanallstand"), 1);
    // option7 records ownership of this stand. The list opened next has to pick it up and show the
    // row as owned.
    EXPECT_EQ(platform::db::asInt(core::zeduvideInfo.front(), "option7"), 1);

    // Owned from now on.
    reopen("buildings");
    pageTo(stand);
    EXPECT_EQ(status(stand), core::getTranslationText("alreadyown"));
    EXPECT_FALSE(control(stand, "buy"));
}

// A sidewalk is painted tile by tile: the store only starts the painting.
TEST_F(StoreScreens, ASidewalkBoughtStartsThePainting) {
    core::addPoints(3000);  // past level 6
    openList("decorations");
    // Zero means not found yet, which is why positions start at 1; the loop stops at the first
    // sidewalk.
    int position = 0;
    const auto& rows = list()->rows();
    for (std::size_t i = 0; i < rows.size() && !position; ++i)
        if (rows[i].category == "sidewalk") position = static_cast<int>(i) + 1;
    ASSERT_GT(position, 0);
    // Taken as a copy, since the list and its rows are gone once buy is tapped.
    const std::string name = rows[static_cast<std::size_t>(position - 1)].zooname;
    pageTo(position);
    ASSERT_EQ(status(position), "");
    ASSERT_TRUE(driver.tapObject(control(position, "buy")));
    driver.step(5);
    EXPECT_FALSE(menu());
    EXPECT_TRUE(driver.shownByName("sidewalkDone"));
    EXPECT_EQ(core::buyItemZooName, name);
    EXPECT_EQ(core::buyItemZooCategory, "sidewalk");
    EXPECT_EQ(core::playerCoins, 20000) << "nothing is charged before a tile is painted";
}

TEST_F(StoreScreens, AnEmptyListStillShowsItsPager) {
    // Emptied before the list opens. Rounding up zero rows would give zero pages, so the label
    // shows that the page count never drops below 1.
    content::zooItemsInfo["expansion"]->items.clear();
    openList("expansion");
    EXPECT_EQ(pageLabel(), "1 of 1");
    EXPECT_FALSE(row(1));
    ASSERT_TRUE(driver.tapObject(findIn(list()->root(), "closeButton")));
    EXPECT_TRUE(driver.shownByName("animals"));
}

TEST_F(StoreScreens, ClubRowsBelowLevelTwentyFiveAreForMembersOnly) {
    // With money to spare and the level left low, membership is the reason each club row has to
    // give.
    core::addBucks(1000);
    core::addCoins(5000000);
    openList("buildings");
    int clubRows = 0;
    const auto& rows = list()->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].zeduvide != 1) continue;
        ++clubRows;
        pageTo(static_cast<int>(i) + 1);
        EXPECT_EQ(status(static_cast<int>(i) + 1), core::getTranslationText(shops::kClubMemberKey)) << rows[i].zooname;
    }
    EXPECT_EQ(clubRows, 7);
}

TEST_F(StoreScreens, ComingBackFromTheCoinsMenuRebuildsThePageAgainstNewBalances) {
    // A stub takes the place of the offers, so the test can raise the balance while it is open and
    // then close it by name.
    ui::overlays::registerOverlay("promotetool", [](const platform::Json&) {
        return std::make_shared<shoptest::Stub>("promotetool");
    });
    // Leaves 500 of the 20000 coins, less than the zebra's 1000.
    core::addCoins(-19500);
    openList("animals");
    ASSERT_EQ(status(1), core::getTranslationText("needmorecoins"));
    // With three rows to a page, row 4 is on the second page, which makes the return to page 1
    // visible.
    pageTo(4);
    ASSERT_TRUE(driver.tapObject(control(list()->firstShown(), "getfreecoins")));
    EXPECT_FALSE(row(1)) << "the list is torn down under the offers";
    EXPECT_TRUE(list()->busy());
    // 500 + 5000 = 5500 covers the zebra. The buy button can appear only if the rows are worked
    // out again on return.
    core::addCoins(5000);
    ASSERT_TRUE(driver.tapName("promotetool close"));
    EXPECT_EQ(list()->firstShown(), 1) << "back on page 1";
    EXPECT_FALSE(list()->busy());
    EXPECT_EQ(status(1), "");
    EXPECT_TRUE(control(1, "buy"));
}

TEST_F(StoreScreens, AButtonWhoseScreenIsMissingLeavesTheListWorking) {
    // The reset drops every overlay and registerOverlays then puts back the store's own, so the
    // order matters. The tap asks for an overlay that is not registered, and the list must neither
    // stay busy nor lose its rows.
    ui::overlays::reset();  // the store's overlays only: no offers list
    shops::registerOverlays();
    core::addCoins(-19500);
    openList("animals");
    ASSERT_TRUE(driver.tapObject(control(1, "getfreecoins")));
    EXPECT_FALSE(list()->busy());
    EXPECT_TRUE(row(1));
}

TEST_F(StoreScreens, TheTutorialStoreContactsNoBackendAndPointsAtTheAnimals) {
    testsupport::TestBackend backend;
    ASSERT_TRUE(backend.start());
    platform::settings::set("backendAddress", backend.baseUrl());
    // An old marker makes a refresh due. Without it, the check for zero requests would pass even
    // if the tutorial did not hold the fetch back.
    core::updateNotification(content::kLastFetchedZooItemsMarker, "2000-1-1");
    enterZoo();
    core::setTutorialOn(1);
    core::setTutorialMode(2);
    ASSERT_TRUE(zoo::openStore(zs()));
    EXPECT_TRUE(driver.shownByName("animals")) << "built at once";
    EXPECT_TRUE(driver.shownByName("tutorialArrow"));
    ASSERT_TRUE(driver.tapName("animals"));
    EXPECT_TRUE(driver.shownByName("tutorialArrow")) << "the animal list's own arrow";
    ASSERT_TRUE(driver.tapObject(findIn(list()->root(), "closeButton")));
    EXPECT_TRUE(driver.shownByName("tutorialArrow"));
    // Gives a late request time to reach the backend before the requests are counted.
    driver.step(30);
    EXPECT_TRUE(backend.requestsFor("getzooitemsinfo2.php").empty());
    // The address is dropped before the backend stops, so later tests are not pointed at a server
    // that is gone.
    platform::settings::reset();
    backend.stop();
}

TEST_F(StoreScreens, TheCatalogueIsFetchedOnceADayAndAFailedFetchStillOpensTheMenu) {
    testsupport::TestBackend backend;
    ASSERT_TRUE(backend.start());
    platform::settings::set("backendAddress", backend.baseUrl());
    platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
    // The one request is answered with an error. The attempt still counts for the day, as the
    // second opening builds the menu at once and sends nothing more.
    backend.failWith("getzooitemsinfo2.php", testsupport::Failure::status500());
    core::updateNotification(content::kLastFetchedZooItemsMarker, "2000-1-1");
    enterZoo();
    core::setTutorialOn(0);  // past the tutorial
    ASSERT_TRUE(zoo::openStore(zs()));
    EXPECT_FALSE(driver.shownByName("animals")) << "the menu waits for the refresh";
    // The reply comes over a real connection, so the test waits for the tiles and not for a fixed
    // number of frames.
    ASSERT_TRUE(testsupport::waitFor(driver, [this] { return driver.shownByName("animals") != nullptr; }));
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_EQ(backend.requestsFor("getzooitemsinfo2.php").size(), 1u);

    ASSERT_TRUE(driver.tapName("closeButton"));
    ASSERT_TRUE(zoo::openStore(zs()));
    EXPECT_TRUE(driver.shownByName("animals")) << "already fetched today: built at once";
    driver.step(30);
    EXPECT_EQ(backend.requestsFor("getzooitemsinfo2.php").size(), 1u);
    platform::settings::reset();
    platform::net::reset();
    backend.stop();
}

}  // namespace
