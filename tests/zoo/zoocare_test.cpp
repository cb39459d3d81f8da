#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cataloguelookups.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/textfield.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "ui/progressbar.h"
#include "support/show_double.h"
#include "zoo/animaldialog.h"
#include "zoo/itemmenus.h"
#include "zoo/zoocare.h"
#include "zoo/zooscreen.h"
#include "zoo/zootaps.h"
#include "zoo_fixture.h"
#include "support/quest_seed.h"

namespace {

using platform::TouchPhase;
using platform::db::asInt;
using platform::db::asText;

// Fixture for the care tests. Rows are added first, then the zoo is entered and builds its map
// from them; a row changed later reaches the map object only through the game code under test or
// by hand.
class ZooCare : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        core::loadZooAwards();
        core::loadSoundEffects();
        // Level 25 lies above 20, the last level with the short show wait, so a show costs 3600
        // seconds unless a test lowers the level.
        core::playerLevel = 25;
    }
    static core::DataRow row(long long id) { return zooItemRow(id); }

    // A tap on the animal on the map, as a player opens its dialog (where
    // it is not hidden by another animal of its habitat).
    void tapAnimal(const zoo::ZooItemPtr& animal) {
        // A failing ASSERT leaves this helper but not the test that called it, so the steps after
        // a failed tap still run and may fail as well.
        ASSERT_TRUE(animal);
        ASSERT_TRUE(tapItem(animal));
        ASSERT_TRUE(driver.shownByName("animalDialog"));
    }
    void openDialog(const zoo::ZooItemPtr& animal) { tapAnimal(animal); }
    zoo::AnimalDialog& dialog() { return *zs().animalDialog; }
    // The dialog's mark of that name is set visible: the clean and feed
    // checkmarks ("cleanCheckmark", "feedCheckmark") and the show's lock
    // ("lockedRelease") stand while that care is not due.
    bool dialogMark(const std::string& name) {
        // A mark that is missing and one that is hidden both give false, so an expectation of
        // false does not prove that the mark exists.
        auto mark = findIn(driver.findByName("animalDialog"), name);
        return mark && mark->isVisible;
    }
    // The clean game's dirt spots still shown.
    int dirtLeft() {
        int left = 0;
        // Each comparison adds 1 or 0. A spot counts as gone whether it was removed or merely
        // hidden.
        for (int i = 1; i <= 15; ++i) left += driver.shownByName("dirtspot" + std::to_string(i)) != nullptr;
        return left;
    }

    std::string dialogText(platform::ObjectPtr zoo::AnimalDialogVars::*part) {
        auto o = dialog().widgets().*part;
        return o ? o->text() : "<none>";
    }
    static std::string barText(const platform::ObjectPtr& bar) { return barTextOf(bar); }
    // Declaring barText for objects in this class hides the base's version by name; this forwarder
    // makes both usable.
    std::string barText(const std::string& name) const { return ZooTest::barText(name); }
    static std::string timerText(const platform::ObjectPtr& bar) { return barTimerOf(bar); }

    // The main loop is registered once: it runs exactly once in a frame.
    void expectLoopRunsOnce() {
        ASSERT_TRUE(loopRegistered());
        // A loop registered twice would raise idleFrame by 2. The check itself spends one frame,
        // which matters to a test that counts frames.
        const int before = zs().idleFrame;
        driver.step();
        EXPECT_EQ(zs().idleFrame, before + 1);
    }

    // A zebra in its desert, the zoo entered.
    long long zebraZoo() {
        // The zebra needs a habitat to stand in, so the desert is added with it. Both rows must
        // exist before the zoo is entered, as the build reads them.
        addRow("desert", 0, 0);
        long long zebra = addRow("zebra", 0, 3);
        enterOwnersZoo();
        return zebra;
    }

    // Nothing is recorded until a test calls captureRequests, so requests from the set-up stay out
    // of the exact comparisons.
    zootest::SentRequests sent{backend};
};

// ---- Sale price and energy --------------------------------------------------------

TEST(AnimalSalePrice, ThreeQuartersOfThePricePlusTheShowBonusCappedAtThatBase) {
    // 800 coins give a base of 600. A lastshow of 300 makes 900; 1000 is capped at the base, so
    // the price is 1200. 999 coins give 749.25, cut to 749. The bucks prices fit whole bucks times
    // 100: three quarters of 10 is 7.5, so 700. With 1 buck that would be 0, and the 750 from 1000
    // coins counts.
    struct Case {
        long long cost, bucks, lastshow, price;
    } cases[] = {{800, 0, 0, 600},    {800, 0, 300, 900},   {800, 0, 1000, 1200},
                 {10, 10, 0, 700},    {10, 10, 300, 1000},  {0, 10, 5000, 1400},
                 {999, 0, 0, 749},    {1000, 1, 50, 750 + 50}};
    for (const auto& c : cases)
        EXPECT_EQ(zoo::salePriceFor(c.cost, c.bucks, c.lastshow), c.price)
            << c.cost << " coins, " << c.bucks << " bucks, lastshow " << c.lastshow;
}

TEST_F(ZooCare, SalePriceReadsTheCatalogue) {
    // The zebra's 750 is the number the dialog and sale tests below build on. The sheep's 35 bucks
    // give 26.25, cut to 26, so 2600 before the show bonus.
    EXPECT_EQ(zoo::animalSalePrice("zebra", 0), 750);
    // Sheep cost 10 coins or 35 zoo bucks: the bucks price counts.
    EXPECT_EQ(zoo::animalSalePrice("sheep", 100), 2600 + 100);
    // A name the catalogue lacks still gets a price, three quarters of 2500, instead of failing.
    EXPECT_EQ(zoo::animalSalePrice("no such animal", 0), 1875);
}

TEST_F(ZooCare, OpeningTheDialogCatchesUpTheAnimalsEnergy) {
    // One point comes back for every full ten minutes, up to 7. After 25 minutes 5 becomes 7,
    // after 9 minutes nothing changes, after 70 minutes 6 would become 13 but stops at 7, and
    // after 20 minutes 2 becomes 4.
    struct Case {
        long long energy, minutesAgo, expected;
        bool written;
    } cases[] = {{5, 25, 7, true}, {5, 9, 5, false}, {6, 70, 7, true}, {2, 20, 4, true}};
    long long zebra = zebraZoo();
    const long long now = platform::clock::now();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutesAgo) + " minutes");
        const long long last = now - 60 * c.minutesAgo;
        core::updateZooItem(zebra, "energy", c.energy);
        core::updateZooItem(zebra, "lastenergy", last);
        openDialog(itemWithId(zebra));
        auto r = row(zebra);
        EXPECT_EQ(asInt(r, "energy"), c.expected);
        // A catch-up that adds points sets lastenergy to now, so the 5 minutes left over from 25
        // are dropped. Without a full ten minutes the old time must stay, or opening the dialog
        // often would keep the energy from ever rising.
        EXPECT_EQ(asInt(r, "lastenergy"), c.written ? now : last);
        // The energy is caught up on opening, so the dialog has to be closed before the next case
        // can open it again.
        ASSERT_TRUE(driver.tapName("animalDialogClose"));
    }
}

// ---- The animal dialog ------------------------------------------------------------

TEST_F(ZooCare, TextsInEveryLanguageKeepTheirNumber) {
    // These texts carry the mark /x/ where a number belongs. A translation without it would leave
    // the player a sentence lacking its value, such as a sale offer with no price.
    const char* withNumber[] = {"sellforprice", "percentdirty", "dialogpercentclean", "percenthungry",
                                "dialogpercentful", "feedintime", "percentenergy", "zooshowintime",
                                "dialogpercenttired"};
    const char* plain[] = {"ready", "dialogage", "dialoggender", "gendermale", "genderfemale", "dialoghappiness",
                           "clean", "dialogfeed", "zooshow", "dialogenergy", "sellanimal", "name"};
    for (const char* language : core::kLanguageKeys) {
        for (const char* key : withNumber)
            EXPECT_NE(core::translation[language][key].find("/x/"), std::string::npos) << language << " " << key;
        for (const char* key : plain) EXPECT_FALSE(core::translation[language][key].empty()) << language << " " << key;
    }
}

TEST_F(ZooCare, ATapOnAnAnimalOpensItsDialogFilledForIt) {
    addRow("desert", 0, 0);
    long long zebra = addRow("zebra", 0, 3);
    // A monkey born five days ago: grown up, whatever its stored size says.
    addRow("hgrass", 8, 0);
    long long old = addRow("monkey", 8, 3);
    core::updateZooItem(old, "born", platform::clock::now() - 5 * 86400);
    // Gender 1 reads as Male in the dialog; the zebra keeps what its row was given and reads
    // Female.
    core::updateZooItem(old, "gender", 1);
    core::updateZooItemName(old, "Grandpa");
    enterOwnersZoo();

    tapAnimal(itemWithId(zebra));
    auto& d = dialog().widgets();
    EXPECT_EQ(textNamed("animalDescription"), "Nick");
    EXPECT_EQ(dialogText(&zoo::AnimalDialogVars::ageStatus), "Age: Baby");
    EXPECT_EQ(dialogText(&zoo::AnimalDialogVars::genderStatus), "Gender: Female");
    EXPECT_EQ(dialogText(&zoo::AnimalDialogVars::happinessStatus), "Happiness: +5");
    EXPECT_EQ(textNamed("inventoryTitle"), "Sell for 750");
    // The number is kept beside the text. It must agree with the offer the player reads, which is
    // animalSalePrice for a zebra without shows.
    EXPECT_EQ(d.inventoryCost, 750);
    // Bought a moment ago: every care is due.
    EXPECT_FALSE(dialogMark("cleanCheckmark"));
    EXPECT_FALSE(dialogMark("feedCheckmark"));
    EXPECT_FALSE(dialogMark("lockedRelease"));
    EXPECT_EQ(barText(d.cleanBar), "100% Dirty");
    EXPECT_EQ(barText(d.foodBar), "100% Hungry");
    EXPECT_TRUE(dialog().barsOn);
    driver.step();
    EXPECT_TRUE(driver.screenshot(::testing::TempDir() + "animaldialog.png"));

    // Closing it and opening the other zebra refills the one dialog.
    auto root = driver.findByName("animalDialog");
    auto picture = driver.findByName("animalimage");
    ASSERT_TRUE(driver.tapName("animalDialogClose"));
    EXPECT_FALSE(driver.shownByName("animalDialog"));
    EXPECT_FALSE(dialog().barsOn);
    // An id of -1 means that no animal is being cared for.
    EXPECT_EQ(core::currentZooID, -1);
    openDialog(itemWithId(old));
    EXPECT_EQ(driver.shownByName("animalDialog"), root);
    EXPECT_TRUE(picture->isRemoved());
    EXPECT_NE(driver.findByName("animalimage"), picture);
    EXPECT_EQ(textNamed("animalDescription"), "Grandpa");
    EXPECT_EQ(dialogText(&zoo::AnimalDialogVars::ageStatus), "Age: Adult");
    EXPECT_EQ(dialogText(&zoo::AnimalDialogVars::genderStatus), "Gender: Male");
}

TEST_F(ZooCare, TheLoopRefreshesTheBarsEvery20Frames) {
    long long zebra = zebraZoo();
    const long long now = platform::clock::now();
    // Despite their names, lastclean, lastfed and lastcollected hold the time when the care is
    // next due. The bar shows the time left as a share of the length: 900 of 1800 is 50% clean,
    // 3600 of 14400 is 25% full, 150 of 300 is 50% tired.
    core::updateZooItem(zebra, "lastclean", now + 900);
    core::updateZooItem(zebra, "cleanlength", 1800);
    core::updateZooItem(zebra, "lastfed", now + 3600);
    core::updateZooItem(zebra, "feedlength", 14400);
    core::updateZooItem(zebra, "lastcollected", now + 150);
    core::playerLevel = 20;  // the show bar's span is 300 s
    // The rows were changed behind a running screen. Leaving and entering builds the map again
    // from the new values.
    zs().tearDown();
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step(2);
    enterOwnersZoo();
    tapAnimal(itemWithId(zebra));
    auto& d = dialog().widgets();
    EXPECT_TRUE(dialogMark("cleanCheckmark"));
    EXPECT_TRUE(dialogMark("lockedRelease"));

    driver.step();  // the loop's first frame after the opening refreshes
    EXPECT_EQ(barText(d.cleanBar), "50% Clean");
    EXPECT_EQ(timerText(d.cleanBar), "Clean in 15m:0s");
    EXPECT_EQ(barText(d.foodBar), "25% Full");
    EXPECT_EQ(timerText(d.foodBar), "Hungry in 1h:0m:0s");
    EXPECT_EQ(barText(d.showBar), "50% Tired");
    EXPECT_EQ(timerText(d.showBar), "Show in 2m:30s") << barText(d.showBar);

    // Time passes: nothing changes until the next refresh, 20 frames on.
    platform::clock::advance(900);
    driver.step(19);
    EXPECT_EQ(barText(d.cleanBar), "50% Clean");
    driver.step();
    EXPECT_EQ(barText(d.cleanBar), "0% Clean");
    EXPECT_FALSE(dialogMark("cleanCheckmark"));
    EXPECT_FALSE(dialogMark("lockedRelease")) << "the show came due too";
    EXPECT_TRUE(dialogMark("feedCheckmark"));
}

// ---- The clean game ---------------------------------------------------------------

TEST_F(ZooCare, ScrubbingAllSpotsPaysOnceAndSetsTheCleanTime) {
    long long zebra = zebraZoo();
    auto animal = itemWithId(zebra);
    tapAnimal(animal);
    // Coins, points and sound plays are remembered here because the game's pay is checked as a
    // difference from what the player had.
    const long long coins = core::playerCoins, points = core::playerPoints;
    const int sounds = platform::audio::playCount(core::coinSound);
    const long long now = platform::clock::now();

    ASSERT_TRUE(driver.tapName("button-clean.png"));
    ASSERT_TRUE(driver.findByName("cleanGroup"));
    EXPECT_FALSE(loopRegistered()) << "the loop rests while the game runs";
    // The game needs these frames to slide in; its spots are counted and stroked once they are at
    // rest.
    driver.step(8);  // slid in
    ASSERT_EQ(dirtLeft(), 15);
    EXPECT_FALSE(driver.findByName("dirtspot16"));
    EXPECT_TRUE(driver.findByName("cleanImage"));
    driver.step();
    EXPECT_TRUE(driver.screenshot(::testing::TempDir() + "cleangame.png"));

    // One stroke of the finger over every spot.
    auto first = screenCentre(driver.findByName("dirtspot1"));
    // The finger goes down in the corner and reaches the spots by moving alone, as in one long
    // stroke.
    driver.touch(TouchPhase::Began, 5, 5);
    // Spots may lie over each other, so a move to one spot's centre can wipe its neighbour
    // instead. Passes are repeated until none is left; even one spot a pass would be enough with
    // 15 passes.
    for (int pass = 0; pass < 15 && dirtLeft() > 0; ++pass)
        for (int i = 1; i <= 15; ++i)
            if (auto spot = driver.shownByName("dirtspot" + std::to_string(i))) {
                auto p = screenCentre(spot);
                driver.touch(TouchPhase::Moved, p.x, p.y);
            }
    driver.touch(TouchPhase::Ended, first.x, first.y);

    EXPECT_EQ(dirtLeft(), 0);
    // Each of the 15 spots is worth a coin, while points and coin sounds come to 3 each for the
    // whole game.
    EXPECT_EQ(core::playerCoins, coins + 15);
    EXPECT_EQ(core::playerPoints, points + 3);
    EXPECT_EQ(platform::audio::playCount(core::coinSound), sounds + 3);
    EXPECT_EQ(barText("cleanDirtBar"), "100% Clean");
    // The zebra's catalogue clean time is 1800 s: row and map object agree.
    auto r = row(zebra);
    EXPECT_EQ(asInt(r, "lastclean"), now + 1800);
    EXPECT_EQ(asInt(r, "cleanlength"), 1800);
    // The field is optional, so it must be checked before it is dereferenced below.
    ASSERT_TRUE(animal->lastclean);
    EXPECT_EQ(*animal->lastclean, now + 1800);
    EXPECT_TRUE(dialogMark("cleanCheckmark"));

    // The game slides away and is gone; the loop runs again, once.
    driver.step(8);
    EXPECT_FALSE(driver.findByName("cleanGroup"));
    EXPECT_FALSE(driver.findByName("dirtspot1"));
    expectLoopRunsOnce();
    // A locked clean button starts nothing.
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    EXPECT_FALSE(driver.findByName("cleanGroup"));
}

TEST_F(ZooCare, AVisitorsCleanGamePaysButWritesNoCleanTime) {
    long long zebra = zebraZoo();
    auto animal = itemWithId(zebra);
    const long long before = asInt(row(zebra), "lastclean");
    // The owner changes after the zoo was built from the player's own rows, which turns the
    // running screen into a visit without needing the server's reply.
    core::setZooOwner("someone else");
    const long long coins = core::playerCoins;
    tapAnimal(animal);
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    driver.step(8);  // slid in
    for (int i = 1; i <= 15; ++i) {
        auto spot = driver.findByName("dirtspot" + std::to_string(i));
        ASSERT_TRUE(spot) << i;
        platform::TouchEvent e;
        // The events go straight to each spot instead of through screen positions, so overlapping
        // spots cannot take each other's touch. A lifted finger wipes a spot just as a moving one
        // does.
        e.phase = TouchPhase::Ended;
        e.target = spot;
        spot->dispatchTouch(e);
    }
    EXPECT_EQ(core::playerCoins, coins + 15);
    EXPECT_EQ(asInt(row(zebra), "lastclean"), before);
    // A visit's game also ends the care: no animal stays current, and the loop is back at once,
    // without waiting for the game to slide away.
    EXPECT_EQ(core::currentZooID, -1);
    EXPECT_TRUE(loopRegistered());
}

// The screen's teardown takes what care has open over the map with it; an
// activity that answers afterwards reaches nothing.
TEST_F(ZooCare, TeardownRemovesTheCleanGameAndALateAnswerChangesNothing) {
    long long zebra = zebraZoo();
    tapAnimal(itemWithId(zebra));
    const long long before = asInt(row(zebra), "lastclean");
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    // Two of the frames needed for the slide leave its transition running when the teardown comes.
    driver.step(2);  // sliding in
    auto game = driver.findByName("cleanGroup");
    ASSERT_TRUE(game && driver.findByName("dirtspot1"));
    // The callback is taken while the game is open and kept past the teardown, like an activity
    // that finishes late.
    auto lateAnswer = zs().care->endCallback();

    zs().tearDown();
    EXPECT_TRUE(game->isRemoved());
    EXPECT_FALSE(driver.findByName("cleanGroup"));
    EXPECT_FALSE(driver.findByName("dirtspot1"));
    EXPECT_EQ(platform::transitionCount(), 0u) << "the slide went with the game";

    // This reports a finished game, which in a living zoo would write the clean time and register
    // the loop. The screen object still exists, as the scene has not changed, so its state can be
    // checked.
    lateAnswer("clean", true);
    EXPECT_FALSE(loopRegistered()) << "the main loop stays forgotten";
    EXPECT_EQ(asInt(row(zebra), "lastclean"), before);
}

// ---- Feeding ----------------------------------------------------------------------

// The food panel, the slicing game and the zoo show as stand-ins that remember
// how to end them.
struct StandIns {
    // Each callback ends its activity when called: the text names the activity, the flag tells
    // whether it was completed. A test has to open the activity first, as the callback is empty
    // until then.
    zoo::ActivityCallback food, slice;
    testsupport::ShowDouble show;
    bool feedAll = false;
    int panels = 0, slices = 0;
    void install() {
        // careActivities() is shared by the whole game and the functions keep a pointer to this
        // object, so it must stay in place for as long as they can be called.
        auto& a = zoo::careActivities();
        a.newFoodStore = [this](zoo::ActivityCallback cb, bool all) {
            ++panels;
            food = std::move(cb);
            feedAll = all;
            // The caller is given an empty group without a parent, enough to stand for the panel
            // while nothing of it is drawn.
            return platform::Group::create(nullptr);
        };
        a.newSlice = [this](zoo::ActivityCallback cb) {
            ++slices;
            slice = std::move(cb);
            return platform::Group::create(nullptr);
        };
        show.install();
    }
};

// A zebra in its desert with the activities' stand-ins installed.
class CareActivity : public ZooCare {
protected:
    void SetUp() override {
        ZooCare::SetUp();
        stand.install();
        zebra = zebraZoo();
        animal = itemWithId(zebra);
    }
    StandIns stand;
    long long zebra = 0;
    zoo::ZooItemPtr animal;
    // Fixed when the fixture is constructed, before SetUp runs. The due times below are compared
    // with it exactly, as now plus the length.
    const long long now = platform::clock::now();
};

TEST_F(CareActivity, FeedingThroughTheFoodPanel) {

    // Closed without a choice: nothing changes, the loop and the bars resume.
    tapAnimal(animal);
    ASSERT_TRUE(driver.tapName("button-food.png"));
    ASSERT_EQ(stand.panels, 1);
    EXPECT_FALSE(stand.feedAll);
    EXPECT_FALSE(loopRegistered());
    // Kept to show that closing the panel writes nothing, as the flag false in the next call says
    // no food was chosen.
    const long long fed = asInt(row(zebra), "lastfed");
    stand.food("feed", false);
    EXPECT_EQ(asInt(row(zebra), "lastfed"), fed);
    EXPECT_EQ(core::getZooAwardStatus("feeding"), 0);
    EXPECT_TRUE(dialog().barsOn);
    expectLoopRunsOnce();

    // A food without the slicing game: fed for its time at once.
    ASSERT_TRUE(driver.tapName("button-food.png"));
    core::selectedFoodItem = "chicken";
    core::selectedFoodTimeValue = 28800;
    core::updateZooItemRGBValue(zebra, "200,255,255,255");
    stand.food("feed", true);
    EXPECT_EQ(stand.slices, 0);
    EXPECT_EQ(asInt(row(zebra), "lastfed"), now + 28800);
    EXPECT_EQ(asInt(row(zebra), "feedlength"), 28800);
    ASSERT_TRUE(animal->lastfed);
    // Feeding must reach both copies: the row, from which the next visit is built, and the map
    // object, which the running screen uses. The tint is copied to the map object as well.
    EXPECT_EQ(*animal->lastfed, now + 28800);
    EXPECT_EQ(animal->maskrgb, "200,255,255,255");
    EXPECT_EQ(core::getZooAwardStatus("feeding"), 1);
    expectLoopRunsOnce();

    // Oranges have the slicing game: the map hides and nothing counts until it ends.
    // Hungry again: the dialog opened anew shows the food as due.
    core::updateZooItem(zebra, "lastfed", now - 1);
    ASSERT_TRUE(driver.tapName("animalDialogClose"));
    tapAnimal(animal);
    ASSERT_TRUE(driver.tapName("button-food.png"));
    core::selectedFoodItem = "oranges";
    stand.food("feed", true);
    ASSERT_EQ(stand.slices, 1);
    EXPECT_FALSE(zs().mainGroup->isVisible);
    EXPECT_TRUE(zs().care->minigameenabled);
    EXPECT_EQ(core::getZooAwardStatus("feeding"), 1);
    EXPECT_FALSE(loopRegistered());
    // Written between the two callbacks because the end of the slicing reads it: 14400 + 600 gives
    // the 15000 seconds expected below, in place of the panel's 28800.
    core::resetAnimalFoodTimeValue(14400 + 600);  // what the game writes
    stand.slice("zooslice", true);
    EXPECT_TRUE(zs().mainGroup->isVisible);
    EXPECT_FALSE(zs().care->minigameenabled);
    EXPECT_EQ(*animal->lastfed, now + 15000);
    // The award counts finished feedings, so it stayed at 1 while the slicing ran and rises with
    // its end.
    EXPECT_EQ(core::getZooAwardStatus("feeding"), 2);
    expectLoopRunsOnce();
}

TEST_F(CareActivity, FeedingFromTheHabitatMenuRecoloursItsSlotAndClearsTheMark) {
    core::updateZooItem(zebra, "lastfed", now - 1);
    // The zoo is already built, so the row and the map object are both made hungry by hand.
    animal->lastfed = now - 1;
    // An animal's habitat field is an index into zooAnimals, not a database id.
    auto habitat = zs().zooAnimals.at(static_cast<std::size_t>(*animal->habitat));
    ASSERT_TRUE(tapItem(habitat));
    driver.step();
    ASSERT_TRUE(driver.shownByName("habitatMenu"));
    ASSERT_EQ(textNamed("habitatAnimal1Title"), "Nick");
    ASSERT_TRUE(driver.shownByName("habitatAnimal1Food"));
    ASSERT_TRUE(driver.tapName("habitatAnimal1Button"));
    ASSERT_TRUE(driver.tapName("button-food.png"));
    core::selectedFoodItem = "chicken";
    core::selectedFoodTimeValue = 28800;
    core::updateZooItemRGBValue(zebra, "200,255,255,255");
    stand.food("feed", true);
    auto picture = std::dynamic_pointer_cast<content::zooanimal::ZooAnimal>(driver.findByName("habitatAnimal1Image"));
    ASSERT_TRUE(picture);
    // The menu must still point to the picture it shows. Had feeding exchanged one without the
    // other, the new colour would land on an image nobody sees.
    EXPECT_EQ(picture, std::dynamic_pointer_cast<content::zooanimal::ZooAnimal>(zs().menus->habitatAnimalSelected));
    ASSERT_TRUE(picture->hasSprite());
    // The row's text "200,255,255,255" arrives as the fill of the picture's first child, which is
    // why hasSprite is asserted first.
    EXPECT_EQ(picture->child(0)->fill, (platform::Color{200, 255, 255, 255}));
    auto mark = driver.findByName("habitatAnimal1Food");
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->isVisible) << "the menu beneath follows the feeding";
}

class FeedAll : public ZooCare {
protected:
    // Three hungry zebras (one of them already tinted dark red), a fed one
    // and the feed-all stand.
    void SetUp() override {
        ZooCare::SetUp();
        addRow("desert", 0, 0);
        for (int k = 0; k < 4; ++k) zebras.push_back(addRow("zebra", 0, 3));
        feedStand = addRow("feedallstand", 8, 0);
        const long long now = platform::clock::now();
        // A due time in the future makes this zebra the fed one, so three of the four are hungry
        // and a round costs 3 times 75, or 225 coins.
        core::updateZooItem(zebras[3], "lastfed", now + 600);
        core::updateZooItemRGBValue(zebras[1], "30,200,200,255");
        enterOwnersZoo();
        stand.install();
        core::selectedFoodItem = "bananas";
        core::selectedFoodTimeValue = 21600;
        core::selectedFoodCost = 75;
        // Added to each animal's tint channel by channel and kept within 0 to 255: red 255 becomes
        // 205, and red 30 becomes 0 rather than -20.
        core::selectedFoodRGB = std::array<int, 4>{-50, 0, 0, 0};
    }

    // The feed-all stand's road: its menu's feed all, the panel, a food
    // chosen, the dialog's OK and the wait under the loading dialog.
    void feedAllThroughThePanel() {
        openFoodPanelOfTheStand();
        ASSERT_TRUE(stand.feedAll);
        stand.food("feedall", true);
        auto ok = driver.findByName("feedalldialog");
        // The dialog does not appear when there is nothing to feed with, so its absence is no
        // failure here; the caller checks the outcome.
        if (!ok) return;
        ASSERT_TRUE(driver.tapText("OK"));
        // The feeding is done after a wait under the loading dialog, so coins and rows are read
        // after these frames.
        driver.step(7);
    }

    void openFoodPanelOfTheStand() {
        // Cleared so that a true left from an earlier round cannot pass for this one.
        stand.feedAll = false;
        ASSERT_TRUE(tapItem(feedStand));
        driver.step();
        ASSERT_TRUE(driver.tapName("buildingFeedAllButton"));
    }

    StandIns stand;
    std::vector<long long> zebras;
    long long feedStand = 0;
};

TEST_F(FeedAll, FeedsEveryHungryAnimalAndChargesOnce) {
    core::playerCoins = 300;
    const long long now = platform::clock::now();
    // A quest counting zebras fed sees one event per animal.
    const long long quest = testsupport::addCountingQuest({"feed*zebra"});
    ASSERT_GT(quest, 0);
    // Started after the rows and the quest exist, although the count below also looks at script
    // and field, so other requests do not disturb it.
    zootest::captureRequests(sent);
    feedAllThroughThePanel();

    EXPECT_EQ(core::playerCoins, 300 - 225);
    EXPECT_EQ(core::getZooAwardStatus("feeding"), 3);
    ASSERT_FALSE(core::questInfo.empty());
    EXPECT_EQ(asInt(core::questInfo.front(), "id"), quest);
    EXPECT_EQ(asInt(core::questInfo.front(), "s1"), 3);
    // The second zebra began at "30,200,200,255", so its red stops at 0 and its other channels
    // stay.
    const char* tints[] = {"205,255,255,255", "0,200,200,255", "205,255,255,255"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        auto r = row(zebras[k]);
        EXPECT_EQ(asInt(r, "lastfed"), now + 21600);
        EXPECT_EQ(asText(r, "maskrgb"), tints[k]);
        EXPECT_EQ(itemWithId(zebras[k])->maskrgb, tints[k]);
    }
    EXPECT_EQ(asInt(row(zebras[3]), "lastfed"), now + 600) << "the fed zebra is left alone";
    int tintRequests = 0;
    for (auto& s : sent) tintRequests += s.script == "updatezooitemtext.php" && s.param("field") == "maskrgb";
    EXPECT_EQ(tintRequests, 3);
    EXPECT_FALSE(dialog().barsOn) << "no animal dialog was open";
    expectLoopRunsOnce();
    // As many frames again as the wait took: a job still running would have charged a second time
    // by now.
    driver.step(7);
    EXPECT_EQ(core::playerCoins, 300 - 225) << "charged once";
}

// A stored food feeds one animal per unit in storage and is used up.
TEST_F(FeedAll, AStoredFoodFeedsAsManyAsThereAreUnitsAndIsUsedUp) {
    core::playerCoins = 300;
    const long long now = platform::clock::now();
    std::vector<long long> apples;
    // Every unit of a stored food is a row of its own, so two apples rows are two portions and are
    // removed one by one.
    for (int k = 0; k < 2; ++k) apples.push_back(core::insertZooItem(0, "apples", "apples.png", 0, 0, "", "food", -1));
    const long long tomato = core::insertZooItem(0, "tomatoes", "tomatoes.png", 0, 0, "", "food", -1);
    // Stored, not being placed.
    core::setMoveOn(false);
    core::setMoveID(-1);
    core::selectedFoodItem = "apples";
    core::selectedFoodTimeValue = 28800;
    core::selectedFoodCost = 0;
    core::selectedFoodRGB = std::array<int, 4>{0, 0, 0, 0};
    feedAllThroughThePanel();

    int fed = 0;
    // Counts how many were fed without saying which, since the stored food does not reach all
    // three.
    for (int k = 0; k < 3; ++k) fed += asInt(row(zebras[k]), "lastfed") == now + 28800;
    EXPECT_EQ(fed, 2);
    for (long long id : apples) EXPECT_TRUE(core::GetZooItemByDBID(id).empty());
    EXPECT_FALSE(core::GetZooItemByDBID(tomato).empty()) << "another stored food is left alone";
    EXPECT_EQ(core::playerCoins, 300);
    EXPECT_EQ(core::getZooAwardStatus("feeding"), 2);

    // No unit left: nothing more is fed.
    feedAllThroughThePanel();
    fed = 0;
    for (int k = 0; k < 3; ++k) fed += asInt(row(zebras[k]), "lastfed") == now + 28800;
    EXPECT_EQ(fed, 2);
}

// The food for every hungry animal is paid whatever the balance: with too few
// coins all are fed all the same, no message stops it, and the coins fall below zero.
TEST_F(FeedAll, FeedsEveryHungryAnimalWhenTheCoinsDoNotCoverThem) {
    core::playerCoins = 200;
    const long long now = platform::clock::now();
    feedAllThroughThePanel();
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);
    // 200 minus 225 leaves -25; the balance is not held at zero.
    EXPECT_EQ(core::playerCoins, 200 - 225);
    EXPECT_EQ(core::getZooAwardStatus("feeding"), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(asInt(row(zebras[k]), "lastfed"), now + 21600) << k;
    expectLoopRunsOnce();
}

TEST_F(FeedAll, AnAnimalNoLongerOnTheMapIsNeitherFedNorCharged) {
    core::playerCoins = 300;
    const long long fed = asInt(row(zebras[2]), "lastfed");
    // The row still says hungry, so a count taken from the rows alone would feed and charge for
    // this zebra. With two left on the map the cost is 150.
    itemWithId(zebras[2])->object->isVisible = false;  // stored in this visit: its row stays
    feedAllThroughThePanel();
    EXPECT_EQ(core::playerCoins, 300 - 150);
    EXPECT_EQ(asInt(row(zebras[2]), "lastfed"), fed);
}

TEST_F(FeedAll, ThroughTheSlicingGameTheJobShowsTheMapAgain) {
    core::playerCoins = 1000;
    core::selectedFoodItem = "watermelons";
    // The shared helper is not used here: it looks for the dialog right after the panel's
    // callback, while with this food the slicing game comes in between.
    openFoodPanelOfTheStand();
    stand.food("feedall", true);
    ASSERT_EQ(stand.slices, 1);
    EXPECT_FALSE(zs().mainGroup->isVisible);
    // The end of the slicing leads to the same dialog and wait as a plain food. The map is checked
    // after that wait, when the whole job is over.
    stand.slice("zooslice", true);
    ASSERT_TRUE(driver.tapText("OK"));
    driver.step(7);
    EXPECT_EQ(core::playerCoins, 1000 - 225);
    EXPECT_TRUE(zs().mainGroup->isVisible);
    EXPECT_FALSE(zs().care->minigameenabled);
    expectLoopRunsOnce();
}

// ---- Zoo show ---------------------------------------------------------------------

TEST_F(CareActivity, AZooShowUsesUpItsWaitAndAFinishedOneRaisesThePrice) {
    tapAnimal(animal);
    ASSERT_TRUE(driver.tapName("button-train.png"));
    ASSERT_EQ(stand.show.starts(), 1);
    // The wait is written when the show starts, not when it ends, so breaking a show off does not
    // bring it back.
    EXPECT_EQ(asInt(row(zebra), "lastcollected"), now + 3600);
    EXPECT_EQ(*animal->lastcollected, now + 3600);
    EXPECT_TRUE(dialogMark("lockedRelease"));
    EXPECT_FALSE(zs().mainGroup->isVisible);
    EXPECT_FALSE(dialog().barsOn);

    // The show pays and raises lastshow itself, then calls back.
    core::setAnimalInfoValue("lastshow", 300);
    stand.show("zooshow", true);
    EXPECT_EQ(textNamed("inventoryTitle"), "Sell for 1050");
    EXPECT_EQ(dialog().widgets().inventoryCost, 1050);
    EXPECT_EQ(core::getZooAwardStatus("zooshows"), 1);
    EXPECT_TRUE(zs().mainGroup->isVisible);
    EXPECT_TRUE(dialog().barsOn);
    expectLoopRunsOnce();
    // Locked for the whole wait.
    ASSERT_TRUE(driver.tapName("button-train.png"));
    EXPECT_EQ(stand.show.starts(), 1);
}

// The dialog shows through while an activity slides in: its launchers start
// no second activity until the first has called back.
TEST_F(CareActivity, NoSecondActivityStartsWhileOneRuns) {
    tapAnimal(animal);
    ASSERT_TRUE(driver.tapName("button-train.png"));
    ASSERT_EQ(stand.show.starts(), 1);
    // The taps reach the buttons, so tapName succeeds; what holds them back is the show that has
    // not called back yet.
    ASSERT_TRUE(driver.tapName("button-food.png"));
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    EXPECT_EQ(stand.panels, 0);
    EXPECT_FALSE(driver.findByName("cleanGroup"));

    // An unfinished show frees the launchers just as a finished one does.
    stand.show("zooshow", false);
    ASSERT_TRUE(driver.tapName("button-food.png"));
    EXPECT_EQ(stand.panels, 1) << "once the show has ended";
    // The food panel is now the running activity and blocks the clean game in the same way.
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    EXPECT_FALSE(driver.findByName("cleanGroup"));
    stand.food("feed", false);
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    EXPECT_TRUE(driver.findByName("cleanGroup"));
}

TEST_F(CareActivity, TheShowWaitFollowsThePlayersLevelAndAnUnfinishedShowKeepsIt) {
    for (auto [level, wait] : {std::pair{20, 300LL}, {21, 3600LL}}) {
        SCOPED_TRACE(level);
        core::playerLevel = level;
        // Due again by one second. Without this the wait written by the first pass would lock the
        // button in the second.
        core::updateZooItem(zebra, "lastcollected", now - 1);
        tapAnimal(itemWithId(zebra));
        ASSERT_TRUE(driver.tapName("button-train.png"));
        EXPECT_EQ(asInt(row(zebra), "lastcollected"), now + wait);
        stand.show("zooshow", false);
        EXPECT_TRUE(dialogMark("lockedRelease"));
        EXPECT_EQ(core::getZooAwardStatus("zooshows"), 0);
        ASSERT_TRUE(driver.tapName("animalDialogClose"));
    }
    // The dialog's showCooldown is 300 although the last show waited 3600: the wait written at a
    // start follows core::playerLevel at that moment, not this field.
    EXPECT_EQ(dialog().showCooldown, 300);
}

TEST_F(ZooCare, WithoutTheShowsTheButtonDoesNothing) {
    zoo::resetCareActivities();  // the game installs its food panel and shows; none here
    testsupport::ShowDouble::uninstall();
    long long zebra = zebraZoo();
    // Remembered because a start writes the wait at once. With no show installed the row must keep
    // its time, or the player would pay for nothing.
    const long long due = asInt(row(zebra), "lastcollected");
    tapAnimal(itemWithId(zebra));
    ASSERT_TRUE(driver.tapName("button-train.png"));
    EXPECT_EQ(asInt(row(zebra), "lastcollected"), due) << "no wait used up";
    EXPECT_FALSE(dialogMark("lockedRelease"));
    EXPECT_TRUE(zs().mainGroup->isVisible);
    ASSERT_TRUE(driver.tapName("button-food.png"));
    EXPECT_TRUE(zs().mainGroup->isVisible);
    EXPECT_TRUE(loopRegistered());
}

TEST_F(ZooCare, TheTutorialsShowIsItsOwnScene) {
    // A blank scene stands under the tutorial show's name, so the change of scene has somewhere to
    // go and can be waited for.
    platform::scenes::registerScene("zooshow1", [] { return std::make_unique<zootest::BlankScene>(); });
    long long zebra = zebraZoo();
    tapAnimal(itemWithId(zebra));
    core::tutorialOn = 1;
    ASSERT_TRUE(driver.tapName("button-train.png"));
    EXPECT_TRUE(driver.stepUntilScene("zooshow1"));
    EXPECT_EQ(asInt(row(zebra), "lastcollected"), platform::clock::now() + 3600);
}

// ---- Sale -------------------------------------------------------------------------

TEST_F(ZooCare, SellingTheOnlyAnimalOfAnOrdinaryHabitatTakesTheHabitatAlong) {
    long long desert = addRow("desert", 0, 0);
    long long zebra = addRow("zebra", 0, 3);
    enterOwnersZoo();
    // Animal and habitat are looked up before the sale, because their rows are gone afterwards
    // while these pointers stay valid.
    auto animal = itemWithId(zebra);
    auto habitat = itemWithId(desert);
    ASSERT_TRUE(animal && habitat && animal->habitat);
    const long long coins = core::playerCoins;
    zootest::captureRequests(sent);

    tapAnimal(animal);
    ASSERT_TRUE(driver.tapName("button-sellanimal.png"));
    EXPECT_FALSE(dialog().isShown());
    auto yes = driver.shownByName("sellyes");
    ASSERT_TRUE(yes);
    // The first yes pays and hides the question, so the second tap finds nothing to hit. Showing
    // the dialog again by force lets a further yes arrive, and the coins still rise by 750 once.
    EXPECT_TRUE(driver.tapObject(yes));
    EXPECT_FALSE(driver.tapObject(yes)) << "the confirmation is gone";
    // Even a second yes that reaches the button pays nothing more.
    driver.findByName("sellDialog")->isVisible = true;
    EXPECT_TRUE(driver.tapObject(yes));
    EXPECT_EQ(core::playerCoins, coins + 750);

    EXPECT_FALSE(animal->object->isVisible);
    EXPECT_FALSE(habitat->object->isVisible);
    EXPECT_TRUE(core::GetZooItemByDBID(zebra).empty());
    EXPECT_TRUE(core::GetZooItemByDBID(desert).empty());
    // The desert stood at 0, 0, so its tiles are the w by h block from there. Each must be free
    // again, or nothing could be built on the spot.
    auto [w, h] = content::getItemTileDimensions("desert");
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h; ++r) EXPECT_TRUE(tileFree(r, c)) << c << "," << r;
    // After its last animal is sold the habitat's entry for the species is -1.
    EXPECT_EQ(zs().habitatSpecies["desert"]["zebra"], -1);
    ASSERT_EQ(zootest::scriptsOf(sent), std::vector<std::string>{"removezooitem.php"});
    EXPECT_EQ(sent[0].param("itemlocalid"), std::to_string(zebra));
    // One request removes both: the animal goes as the first id and its habitat as the second, so
    // the server does not need a call for each.
    EXPECT_EQ(sent[0].param("itemlocalid2"), std::to_string(desert));
    EXPECT_FALSE(zs().care->animal);
    EXPECT_EQ(core::currentZooID, -1);
}

TEST_F(ZooCare, SellingOneOfTwoKeepsTheHabitatAndNoKeepsEverything) {
    long long desert = addRow("desert", 0, 0);
    long long first = addRow("zebra", 0, 3);
    long long second = addRow("zebra", 0, 3);
    enterOwnersZoo();
    const long long coins = core::playerCoins;

    openDialog(itemWithId(first));
    ASSERT_TRUE(driver.tapName("button-sellanimal.png"));
    ASSERT_TRUE(driver.tapName("sellno"));
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_FALSE(core::GetZooItemByDBID(first).empty());
    EXPECT_FALSE(dialog().isShown()) << "the animal dialog does not come back";
    EXPECT_FALSE(zs().care->animal);

    // Recording starts after the answer no, so the single request counted below belongs to the
    // sale.
    zootest::captureRequests(sent);
    openDialog(itemWithId(first));
    ASSERT_TRUE(driver.tapName("button-sellanimal.png"));
    ASSERT_TRUE(driver.tapName("sellyes"));
    EXPECT_EQ(core::playerCoins, coins + 750);
    EXPECT_TRUE(core::GetZooItemByDBID(first).empty());
    EXPECT_FALSE(core::GetZooItemByDBID(second).empty());
    EXPECT_FALSE(core::GetZooItemByDBID(desert).empty());
    EXPECT_TRUE(itemWithId(desert)->object->isVisible);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("itemlocalid2"), "<none>");
}

TEST_F(ZooCare, SellingTheOnlyAnimalOfAMultihabitatKeepsIt) {
    long long pond = addRow("multipond", 0, 4);
    long long frog = addRow("frog", 0, 4);
    enterOwnersZoo();
    auto animal = itemWithId(frog);
    ASSERT_TRUE(animal && animal->habitat);
    // Makes sure the frog really stands in the pond; otherwise the pond would survive the sale for
    // the wrong reason.
    ASSERT_EQ(zs().zooAnimals.at(static_cast<std::size_t>(*animal->habitat)), itemWithId(pond));
    zootest::captureRequests(sent);
    openDialog(animal);
    ASSERT_TRUE(driver.tapName("button-sellanimal.png"));
    ASSERT_TRUE(driver.tapName("sellyes"));
    EXPECT_TRUE(core::GetZooItemByDBID(frog).empty());
    EXPECT_FALSE(core::GetZooItemByDBID(pond).empty());
    EXPECT_TRUE(itemWithId(pond)->object->isVisible);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("itemlocalid2"), "<none>");
}

TEST_F(ZooCare, AnotherAnimalsDialogEndsTheQuestionLeftOpenForTheFirst) {
    addRow("desert", 0, 0);
    const long long first = addRow("zebra", 0, 3), second = addRow("zebra", 0, 3);
    enterOwnersZoo();
    const long long coins = core::playerCoins;
    // Both questions hang on the first animal's dialog. If one stayed open, its OK or yes could
    // act on the wrong animal once the second is current.
    struct Case {
        const char* control;
        const char* question;
    } cases[] = {{"animalNameButton", "renameDialog"}, {"button-sellanimal.png", "sellDialog"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        openDialog(itemWithId(first));
        ASSERT_TRUE(driver.tapName(c.control));
        ASSERT_TRUE(driver.shownByName(c.question));
        // The question covers the map: the tap reaches the dispatcher as
        // for an animal beside it.
        ASSERT_TRUE(dispatchTap(itemWithId(second)));
        ASSERT_TRUE(driver.shownByName("animalDialog"));
        // Nothing of the first animal's question is left behind the dialog,
        // and the dialog can be closed.
        EXPECT_FALSE(driver.shownByName(c.question));
        ASSERT_TRUE(driver.tapName("animalDialogClose"));
        EXPECT_FALSE(dialog().isShown());
    }
    // After both rounds neither question has had any effect: no zebra sold, no coins paid, no name
    // changed.
    EXPECT_FALSE(core::GetZooItemByDBID(first).empty());
    EXPECT_FALSE(core::GetZooItemByDBID(second).empty());
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_EQ(asText(row(first), "nickname"), "Nick");
}

// ---- Leaving nothing behind --------------------------------------------------------

struct Running {
    std::size_t listeners, timers, transitions;
    // Compares member by member, so one check covers listeners, timers and transitions together.
    bool operator==(const Running&) const = default;
};
Running running() { return {platform::frameListenerCount(), platform::timerCount(), platform::transitionCount()}; }

TEST_F(ZooCare, TheDialogAndItsQuestionsOpenedAndClosedByTapLeaveNothingRunning) {
    auto animal = itemWithId(zebraZoo());
    // Held still: an idle walk of its own would run beside the dialog.
    animal->isMoving = 1;
    struct Case {
        const char* name;
        std::vector<const char*> taps;  // after the tap on the animal
    } cases[] = {{"dialog", {"animalDialogClose"}},
                 {"sale question", {"button-sellanimal.png", "sellno"}},
                 {"rename", {"animalNameButton", "renameClose", "animalDialogClose"}}};
    // Lets whatever the entry started come to an end, so that it does not count in the first
    // case's starting figures.
    driver.step(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Running before = running();
        tapAnimal(animal);
        for (const char* name : c.taps) ASSERT_TRUE(driver.tapName(name)) << name;
        // Slides and waits started by the closing get time to finish; counted at once they would
        // look like something left running.
        driver.step(30);
        EXPECT_FALSE(dialog().isShown());
        EXPECT_FALSE(driver.shownByName("sellyes"));
        EXPECT_FALSE(driver.shownByName("renameDialog"));
        EXPECT_FALSE(zs().screenGroup->isModal());
        EXPECT_EQ(running(), before);
    }
}

// ---- Rename -----------------------------------------------------------------------

TEST_F(ZooCare, RenamingThroughTheTextField) {
    long long zebra = zebraZoo();
    tapAnimal(itemWithId(zebra));
    zootest::captureRequests(sent);
    ASSERT_TRUE(driver.tapName("animalNameButton"));
    EXPECT_FALSE(dialog().widgets().close->isVisible) << "no closing while renaming";
    auto field = std::dynamic_pointer_cast<platform::TextField>(driver.shownByName("renameField"));
    ASSERT_TRUE(field);
    driver.step();
    EXPECT_TRUE(driver.screenshot(::testing::TempDir() + "rename.png"));

    ASSERT_TRUE(driver.tapObject(field));
    EXPECT_TRUE(field->hasFocus());
    // The name holds characters with a meaning in SQL or in a request, namely the quote, the
    // ampersand and the percent sign, and two-byte UTF-8 letters. It has to come out unchanged in
    // both. The t may follow the escape directly because it is not a hex digit.
    const std::string name = "Zed & Co's 100% \xC3\xA9t\xC3\xA9";
    platform::injectTextInput(name);
    // Return ends the typing but does not confirm, so the row keeps its old name until OK.
    platform::injectReturn();
    EXPECT_FALSE(platform::textInputActive()) << "Enter puts the keyboard away";
    EXPECT_EQ(asText(row(zebra), "nickname"), "Nick") << "stored on OK only";

    ASSERT_TRUE(driver.tapText("OK"));
    EXPECT_EQ(asText(row(zebra), "nickname"), name);
    EXPECT_EQ(itemWithId(zebra)->nickname, name);
    EXPECT_EQ(textNamed("animalDescription"), name);
    // The field goes with the question; each opening makes another one, which is why it is looked
    // up anew below.
    EXPECT_TRUE(field->isRemoved());
    EXPECT_TRUE(dialog().widgets().close->isVisible);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("field"), "nickname");
    EXPECT_EQ(sent[0].param("newval"), name);

    // The close button keeps the name.
    ASSERT_TRUE(driver.tapName("animalNameButton"));
    auto other = std::dynamic_pointer_cast<platform::TextField>(driver.shownByName("renameField"));
    ASSERT_TRUE(other);
    ASSERT_TRUE(driver.tapObject(other));
    platform::injectTextInput("Other");
    // Closed without Return or OK: the typed text is dropped, and the request count stays at 1.
    ASSERT_TRUE(driver.tapName("renameClose"));
    EXPECT_EQ(asText(row(zebra), "nickname"), name);
    EXPECT_FALSE(driver.shownByName("renameDialog"));
    EXPECT_EQ(sent.size(), 1u);

    // OK on an empty field stores the empty name, as an interior does.
    ASSERT_TRUE(driver.tapName("animalNameButton"));
    // Nothing is typed here. The field starts empty rather than holding the present name, so OK
    // alone clears it.
    ASSERT_TRUE(driver.tapText("OK"));
    EXPECT_EQ(asText(row(zebra), "nickname"), "");
    EXPECT_EQ(itemWithId(zebra)->nickname, "");
    EXPECT_EQ(dialogText(&zoo::AnimalDialogVars::animalDescription), "");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].param("newval"), "");
}

}  // namespace
