/*
 * Plays the habitat care screens through simulated touches and counted frames, then checks the
 * stored rows, the player's coins and points and the scene left showing. CareScreens puts the game
 * into a known state and holds the touch helpers; the derived fixtures add openers for one screen
 * each. Those openers write the item's row first, then copy it into the core's current item, and
 * change scene last, since the scene change itself carries no parameters. Due times are set
 * relative to now(), and the exact comparisons rely on the clock standing still until a test moves
 * it. Frame counts are part of what is tested: several checks look one frame before and one frame
 * after a change.
 */
#include "habitats/carescreens.h"

#include <gtest/gtest.h>

#include "content/catalogmerge.h"
#include "content/cleanrules.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "game/wiring.h"
#include "habitats/animalview.h"
#include "habitats/cleanallanimals.h"
#include "habitats/customizehabitat.h"
#include "habitats/itemview.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shops/shops_fixture.h"
#include "support/shots.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "ui/overlay.h"
#include "ui/paginate.h"
#include "ui/progressbar.h"
#include "zoo/zoo_fixture.h"
#include "zoo/zoohost.h"
#include "zoo/zoomove.h"
#include "zoo/zoooptions.h"

namespace {

using platform::TouchPhase;
using platform::db::asInt;
using platform::db::asText;
namespace cr = content::cleanrules;
namespace ch = habitats::customizehabitat;

// Base of the fixtures below. It starts with the tutorial off, so hint boxes appear only in tests
// that switch it on themselves.
class CareScreens : public zootest::ZooTest {
protected:
    // The order matters: the base prepares the zoo first, and the settings row must be inserted
    // before GetData can read it back into settingsInfo. The care screens are registered last, so
    // that openOverlay and changeScene can find them by name.
    void SetUp() override {
        ZooTest::SetUp();
        core::insertFirstSettingsRow();
        core::settingsInfo = core::GetData("settings");
        core::loadSoundEffects();
        core::updateNotification(content::kLastFetchedZooItemsMarker);
        core::setTutorialOn(0);
        core::playerPoints = 500;
        habitats::registerCareScreens();
    }
    // Reverse of SetUp: the game's state is reset while what the base fixture set up still stands.
    void TearDown() override {
        game::resetAll();
        ZooTest::TearDown();
    }

    // The progress text of the shown bar of that name.
    std::string barText(const std::string& name) {
        // A missing bar, a bar of another type and a bar without text all give "<no bar>", so a
        // failed comparison prints a readable value instead of following a null pointer.
        auto bar = std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(driver.shownByName(name));
        return bar && bar->progressText ? bar->progressText->text() : "<no bar>";
    }
    // Wiped spots are left out and the rest come in number order, starting at 1. The result is a
    // snapshot holding shared pointers, so a caller can go on using a spot that its own stroke has
    // just wiped.
    std::vector<platform::ObjectPtr> shownSpots() {
        std::vector<platform::ObjectPtr> out;
        for (int i = 1; i <= cr::kDirtSpots; ++i)
            if (auto spot = driver.shownByName("dirtspot" + std::to_string(i))) out.push_back(spot);
        return out;
    }
    // One finger stroke through the centres of the spots still shown.
    void strokeOverSpots() {
        // The list is taken once, before the finger goes down, so spots wiped on the way are still
        // visited. With nothing shown no touch is sent at all.
        auto spots = shownSpots();
        if (spots.empty()) return;
        // The stroke begins on the first spot, and the loop then moves to that same centre again,
        // so the first spot gets a Moved event like the others.
        auto p = screenCentre(spots.front());
        driver.touch(TouchPhase::Began, p.x, p.y);
        for (auto& spot : spots) {
            p = screenCentre(spot);
            driver.touch(TouchPhase::Moved, p.x, p.y);
        }
        // The finger lifts at the centre of the last spot in the list. The single-animal game
        // depends on this, as it wipes only the spot where a stroke ends.
        driver.touch(TouchPhase::Ended, p.x, p.y);
    }
    // Presses the first button only. The result is false when the box is not shown, has no buttons
    // or the tap fails, so it also serves to prove that a box has gone.
    bool tapBoxButton(const std::string& name) {
        auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName(name));
        return box && !box->buttons.empty() && driver.tapObject(box->buttons.front());
    }
    static long long now() { return platform::clock::now(); }
    // The "change" button of the chooser's row at that place in the list.
    platform::ObjectPtr changeButton(int position) {
        // The position counts through the whole list and not within the page: with three rows a
        // page, row 5 can be found only after turning to the second page.
        auto row = std::dynamic_pointer_cast<platform::Group>(driver.shownByName("themerow" + std::to_string(position)));
        if (row)
            for (auto& c : row->children())
                if (c->name == "change") return c;
        // Reached both when the row is not on the shown page and when the row has no "change"
        // button, as for an empty theme.
        return nullptr;
    }
    // Finds the pager through its label, so it works only from the first page of exactly two;
    // anywhere else it returns false without tapping.
    bool turnPage() {
        auto label = driver.shownByText("1 of 2");
        auto* bar = label ? dynamic_cast<ui::paginate::PagerBar*>(label->parent()) : nullptr;
        return bar && driver.tapObject(bar->rightArrow);
    }
};

// ---- Theme chooser ------------------------------------------------------------

TEST(ThemeWords, CutAtEveryStarWithoutATrailingEntry) {
    // Stars separate words, and an empty word is kept except at the end: "disco**magic" gives
    // three entries with an empty one in the middle, "*disco" gives two, but "disco*" gives one
    // and an empty text none.
    struct Case {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"disco*magic*wizard", {"disco", "magic", "wizard"}},
        {"disco*", {"disco"}},
        {"*disco", {"", "disco"}},
        {"disco**magic", {"disco", "", "magic"}},
        {"solo", {"solo"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ch::themeWords(c.text), c.words) << c.text;
}

// A picture's name is the habitat's name, then the theme, then ".png": "desert" and "disco" give
// "desertdisco.png". The default row comes last and uses the habitat's plain picture,
// "desert.png".
TEST_F(CareScreens, TheDesertOffersItsFourThemesAndTheDefaultLook) {
    const auto rows = ch::themeRows("desert");
    std::vector<std::string> titles, images;
    for (const auto& r : rows) {
        titles.push_back(r.title);
        images.push_back(r.image);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"disco", "magic", "medieval", "wizard", "default"}));
    EXPECT_EQ(images, (std::vector<std::string>{"desertdisco.png", "desertmagic.png", "desertmedieval.png",
                                                "desertwizard.png", "desert.png"}));
    // The size is asserted, not merely expected, because front() on an empty list is undefined.
    ASSERT_EQ(ch::themeRows("habitat").size(), 1u) << "a habitat without themes has the default row only";
    EXPECT_EQ(ch::themeRows("habitat").front().theme, "default");
}

// Follows one choice from the loader to the map and counts frames at both ends: the rows appear on
// the 6th frame after opening, and the new theme is stored on the 5th frame after the tap.
TEST_F(CareScreens, ChangeOnADesertRowRethemesTheHabitatInItsSlotOnTheFifthFrame) {
    const long long desert = addRow("desert", 0, 0);
    enterOwnersZoo();
    const auto habitat = itemWithId(desert);
    ASSERT_TRUE(habitat);
    // The item's index is remembered to show later that the list still holds the same item at the
    // same place. If the item were not found, the index would equal the list's size and at() below
    // would throw.
    const auto slot = std::find(zs().zooAnimals.begin(), zs().zooAnimals.end(), habitat) - zs().zooAnimals.begin();
    const auto oldObject = habitat->object;
    ASSERT_TRUE(zoo::openOverlay(zs(), ch::kModule, platform::Json{{"zooname", "desert"}, {"dbid", desert}}));

    // Five frames leave the loader open and the rows absent; the single step after them is the
    // sixth.
    driver.step(5);
    EXPECT_FALSE(driver.shownByText("disco")) << "the rows wait for the loader's 6th frame";
    EXPECT_TRUE(ui::activityindicator::isOpen());
    driver.step();
    EXPECT_FALSE(ui::activityindicator::isOpen());
    // Five rows at three a page make two pages: these three come first, and wizard and default
    // wait on the second.
    for (const char* t : {"disco", "magic", "medieval"}) EXPECT_TRUE(driver.shownByText(t)) << t;
    EXPECT_FALSE(driver.shownByText("wizard")) << "three rows a page";
    driver.step(3);
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("theme-chooser.png")));

    // The second row's "change": magic.
    ASSERT_TRUE(driver.tapObject(changeButton(2)));
    EXPECT_FALSE(driver.shownByText("magic")) << "the chooser leaves at once";
    // Four frames pass without a write and the next one stores the theme, which pins the delay to
    // exactly five.
    driver.step(4);
    EXPECT_EQ(asText(zooItemRow(desert), "theme"), "") << "not yet";
    driver.step();
    EXPECT_EQ(asText(zooItemRow(desert), "theme"), "magic");
    ASSERT_EQ(zs().zooAnimals.at(static_cast<std::size_t>(slot)), habitat);
    // Only the drawn object is replaced. The item itself stays the same shared object, so whatever
    // holds the item goes on seeing the current one.
    EXPECT_NE(habitat->object, oldObject);
    EXPECT_EQ(habitat->theme, "magic");
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_TRUE(zs().mainGroup->isVisible) << "the map is back";
}

TEST_F(CareScreens, TheDefaultRowHandsOverAnEmptyThemeAndCloseChangesNothing) {
    const long long desert = addRow("desert", 0, 0);
    // A theme is stored beforehand so that both halves can fail visibly: closing must leave
    // "wizard" in the row, and choosing the default must clear it.
    core::updateZooItemTheme(desert, "wizard");
    enterOwnersZoo();
    ASSERT_TRUE(itemWithId(desert));

    // Closed: nothing is stored and a second close does nothing more.
    ASSERT_TRUE(zoo::openOverlay(zs(), ch::kModule, platform::Json{{"zooname", "desert"}, {"dbid", desert}}));
    driver.step(6);
    ASSERT_TRUE(driver.tapName("closeButton"));
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_EQ(zs().screenGroup->openCount(), 0);
    // A choice takes five frames to be stored, so six frames after closing would bring any late
    // write to light.
    driver.step(6);
    EXPECT_EQ(asText(zooItemRow(desert), "theme"), "wizard");

    ASSERT_TRUE(zoo::openOverlay(zs(), ch::kModule, platform::Json{{"zooname", "desert"}, {"dbid", desert}}));
    driver.step(6);
    ASSERT_TRUE(turnPage());
    EXPECT_TRUE(driver.shownByText("wizard"));
    ASSERT_TRUE(driver.shownByText("default"));
    // Row 5 is the default, after disco, magic, medieval and wizard, and is reachable only because
    // the page has been turned.
    ASSERT_TRUE(driver.tapObject(changeButton(5)));
    EXPECT_FALSE(driver.tapObject(changeButton(5))) << "gone with the chooser";
    driver.step(5);
    // The default look is stored as an empty theme and not as the word "default" that the row
    // shows.
    EXPECT_EQ(asText(zooItemRow(desert), "theme"), "");
    EXPECT_EQ(itemWithId(desert)->theme, "");
}

TEST_F(CareScreens, AnEmptyThemeGetsNoChangeAndAMissingPictureShowsTheDefaultItem) {
    // Changes the catalogue's own row before the chooser is opened. "disco**nosuch" is cut into
    // disco, an empty word and nosuch, which become rows 1, 2 and 3.
    for (auto& row : content::zooItemsInfo.at(core::habitatCategory)->items)
        if (row->zooname == "desert") row->themes = "disco**nosuch";
    const long long desert = addRow("desert", 0, 0);
    enterOwnersZoo();
    ASSERT_TRUE(zoo::openOverlay(zs(), ch::kModule, platform::Json{{"zooname", "desert"}, {"dbid", desert}}));
    driver.step(10);
    // Gives the picture file of a row, or a bracketed word telling whether the row or only its
    // picture is missing.
    auto pictureOf = [&](int position) -> std::string {
        auto row = std::dynamic_pointer_cast<platform::Group>(driver.shownByName("themerow" + std::to_string(position)));
        if (!row) return "<no row>";
        for (auto& c : row->children())
            if (auto image = std::dynamic_pointer_cast<platform::Image>(c); image && c->name == "rowpicture")
                return image->file();
        return "<no picture>";
    };
    EXPECT_TRUE(changeButton(1));
    // The empty word keeps its place in the list, so nosuch is still row 3, but its row gets no
    // button.
    EXPECT_FALSE(changeButton(2)) << "an empty theme cannot be chosen";
    EXPECT_TRUE(changeButton(3));
    EXPECT_EQ(pictureOf(1), "desertdisco.png");
    // No picture is found for the unknown theme, so the row falls back to the general one; the
    // theme can still be chosen.
    EXPECT_EQ(pictureOf(3), "defaultitem.png");
}

// ---- Clean-all game -------------------------------------------------------------

TEST_F(CareScreens, CleanAllWipesItsSpotsByStrokesAndPaysEachDueAnimalSevenFramesAfterOk) {
    addRow("desert", 0, 0);
    // lastclean holds the second at which the next clean falls due, not the time of the last one.
    // The first zebra has been due for ten seconds and the second is not due for another 1000, so
    // only the first may pay.
    const long long dirty = addRow("zebra", 0, 0);
    const long long clean = addRow("zebra", 0, 0);
    core::updateZooItem(dirty, "lastclean", now() - 10);
    core::updateZooItem(clean, "lastclean", now() + 1000);
    enterOwnersZoo();
    const long long coins = core::playerCoins, points = core::playerPoints;
    // Play counts are running totals, so the test keeps the count from before the game and
    // compares the difference.
    const int rings = platform::audio::playCount(core::coinSound);
    ASSERT_TRUE(zoo::openOverlay(zs(), habitats::cleanallanimals::kModule));
    ASSERT_TRUE(driver.shownByName("cleanallbg"));
    EXPECT_EQ(barText("cleanbar"), "0% Clean");
    EXPECT_FALSE(zs().mainGroup->isVisible);
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("clean-all.png")));

    // One stroke wipes every spot it crosses; overlapping ones may need another.
    strokeOverSpots();
    // With 15 spots this asks for fewer than 13 left, so one stroke must have wiped at least
    // three. In the single-animal game the same stroke wipes just one.
    EXPECT_LT(shownSpots().size(), static_cast<std::size_t>(cr::kDirtSpots - 2));
    // Repeats the stroke for spots that an overlapping one shielded; the limit of ten passes keeps
    // a spot that cannot be wiped from hanging the test.
    for (int pass = 0; pass < 10 && !shownSpots().empty(); ++pass) strokeOverSpots();
    ASSERT_TRUE(shownSpots().empty());
    EXPECT_EQ(barText("cleanbar"), "100% Clean");
    EXPECT_EQ(platform::audio::playCount(core::coinSound) - rings, 3) << "the 5th, 10th and 15th spot";
    EXPECT_EQ(core::playerCoins, coins) << "wiping pays nothing";
    ASSERT_TRUE(driver.shownByName("cleanalldialog"));

    ASSERT_TRUE(tapBoxButton("cleanalldialog"));
    EXPECT_TRUE(ui::activityindicator::isOpen());
    // Six frames after OK nothing has been paid and the game is still open; the seventh pays,
    // stores the clean and closes it.
    driver.step(6);
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_TRUE(zs().screenGroup->hasOpenOverlay());
    driver.step();
    // The reward is counted for each due animal, so one dirty zebra brings kCleanAllCoins once.
    EXPECT_EQ(core::playerCoins, coins + cr::kCleanAllCoins);
    EXPECT_EQ(core::playerPoints, points + cr::kCleanPoints);
    EXPECT_GT(asInt(zooItemRow(dirty), "lastclean"), now()) << "clean again";
    // The animal that was not due keeps its old time to the second, so its countdown is not
    // restarted.
    EXPECT_EQ(asInt(zooItemRow(clean), "lastclean"), now() + 1000);
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_TRUE(zs().mainGroup->isVisible);
}

// Starts the game directly with a callback of its own, which records the state of the screen at
// the moment it is called. Checking after the frames have run could not tell which came first, the
// payment or the closing.
TEST_F(CareScreens, TheCleanAllCallbackRunsBeforeTheGameLeavesAndTheLoaderCloses) {
    enterOwnersZoo();
    struct Seen {
        long long coins = 0, points = 0;
        bool overlayOpen = false, loading = false;
        int calls = 0;
    };
    // The callback holds its own share of the record, so the record lives as long as the callback
    // does, whenever the game lets go of it.
    auto seen = std::make_shared<Seen>();
    auto* s = &zs();
    habitats::cleanallanimals::newGame(zs().screenGroup, [seen, s](long long coins, long long points) {
        seen->coins = coins;
        seen->points = points;
        seen->overlayOpen = s->screenGroup->hasOpenOverlay();
        seen->loading = ui::activityindicator::isOpen();
        ++seen->calls;
    });
    for (int pass = 0; pass < 12 && !shownSpots().empty(); ++pass) strokeOverSpots();
    ASSERT_TRUE(tapBoxButton("cleanalldialog"));
    EXPECT_FALSE(tapBoxButton("cleanalldialog")) << "OK counts once";
    // Ten frames go past the seventh, on which the payment falls, so a second call would be
    // counted as well.
    driver.step(10);
    EXPECT_EQ(seen->calls, 1);
    EXPECT_EQ(seen->coins, 15);
    EXPECT_EQ(seen->points, 3);
    EXPECT_TRUE(seen->overlayOpen);
    EXPECT_TRUE(seen->loading);
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
}

// ---- Single-animal clean game ---------------------------------------------------

class SingleClean : public CareScreens {
protected:
    // The due time is written before the row is read into the current animal's info, so the scene
    // starts from an animal that needs cleaning. The name, id, info and clean mode must all be set
    // before the scene change.
    void enterClean() {
        addRow("desert", 0, 0);
        zebra = addRow("zebra", 0, 0);
        core::updateZooItem(zebra, "lastclean", now() - 10);
        core::setZooItemName("zebra");
        core::setZooItemID(zebra);
        core::setAnimalInfo(core::GetZooItemByDBID(zebra));
        core::setCleanMode(1);
        ASSERT_TRUE(platform::scenes::changeScene("cleananimal"));
        driver.step();
    }
    long long zebra = 0;
};

// The percentage is cut and not rounded: one spot of 15 is 6.67, shown as 6%. Leaving must also
// put cleanMode back to 0 and leave the clean due.
TEST_F(SingleClean, AStrokeWipesOnlyTheSpotItEndsOnAndLeavingEarlyPaysNothing) {
    enterClean();
    const long long coins = core::playerCoins;
    EXPECT_EQ(barText("cleanbar"), "0% Clean");
    strokeOverSpots();
    EXPECT_EQ(shownSpots().size(), static_cast<std::size_t>(cr::kDirtSpots - 1));
    EXPECT_EQ(barText("cleanbar"), "6% Clean");
    ASSERT_TRUE(driver.tapName("cleanclose"));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_EQ(core::cleanMode, 0);
    EXPECT_EQ(core::playerCoins, coins) << "an unfinished clean pays nothing";
    EXPECT_LT(asInt(zooItemRow(zebra), "lastclean"), now()) << "still due";
}

TEST_F(SingleClean, TheFifteenthTapPaysTheCleanOnceAndGoesBackToTheZoo) {
    enterClean();
    const long long coins = core::playerCoins;
    // Ends when the scene changes, which the last wiped spot causes. The limit of 40 leaves room
    // for taps that land on another, overlapping spot.
    for (int k = 0; k < 40 && platform::scenes::currentSceneName() == "cleananimal"; ++k) {
        auto spots = shownSpots();
        if (spots.empty()) break;
        ASSERT_TRUE(driver.tapObject(spots.back()));
        // Checked after every tap: the coins stay as they were while the game runs and rise by 15
        // in one go with the return to the zoo, so nothing is paid spot by spot or twice.
        EXPECT_EQ(core::playerCoins, platform::scenes::currentSceneName() == "zoocage" ? coins + 15 : coins);
    }
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_EQ(core::playerCoins, coins + cr::kDirtSpots);
    EXPECT_GT(asInt(zooItemRow(zebra), "lastclean"), now());
    EXPECT_EQ(core::cleanMode, 0);
}

TEST_F(SingleClean, TheBarSpeaksThePlayersLanguage) {
    // The destructor puts English back even when an assertion leaves the test early, so later
    // tests do not inherit the language.
    struct English {
        ~English() { core::setTranslationKey("english"); }
    } back;
    core::setTranslationKey("german");
    enterClean();
    EXPECT_EQ(barText("cleanbar"), "0% sauber");
    strokeOverSpots();
    EXPECT_EQ(barText("cleanbar"), "6% sauber");
}

// ---- Item screen ------------------------------------------------------------------

class ItemScreen : public CareScreens {
protected:
    // A tree in the nursery's cage, shown on the item screen as the nursery does.
    void openTree() {
        // The new row takes the current cage, so cage 2 is set for the insert and cage 1 put back
        // afterwards. Tests can then tell that leaving the screen moved the tree from 2 to 1.
        core::setZooCage(2);
        tree = core::insertZooItem(1, "tree", "tree.png", 0, 0, "Oak", "deco");
        // Cleared so that a zoo entered later does not start with an item in hand unless the Move
        // button asked for it.
        core::setMoveOn(false);
        core::setMoveID(-1);
        core::setZooCage(1);
        core::setZooItemName("tree");
        core::setZooItemID(tree);
        core::setAnimalInfo(core::GetZooItemByDBID(tree));
        ASSERT_TRUE(platform::scenes::changeScene("itemview"));
        driver.step();
    }
    long long tree = 0;
};

// Move works across two scenes: the button records the item's id and the move flag, changes to the
// zoo, and the zoo takes up the item with that id. The drop stores the new place and ends move
// mode.
TEST_F(ItemScreen, MoveTakesTheItemUpOnTheMapAndTheDropStoresItsPlace) {
    openTree();
    ASSERT_TRUE(driver.shownByText("Oak"));
    driver.step();
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("item-screen.png")));
    // On this screen the button of this name means Move; on the animal screen the same name starts
    // a show.
    ASSERT_TRUE(driver.tapName("button-train.png"));
    ASSERT_EQ(platform::scenes::currentSceneName(), "zoocage");
    driver.step(8);
    auto item = itemWithId(tree);
    ASSERT_TRUE(item);
    EXPECT_EQ(zs().move->movingItem, item);
    EXPECT_TRUE(core::moveOn);
    EXPECT_EQ(core::moveID, tree);
    EXPECT_EQ(asInt(zooItemRow(tree), "cageid"), 1) << "the tree has come to the zoo map";

    // Dropped on a free tile through the grid's own touches.
    auto& drawing = zs().tileTable.at(5, 3).drawing;
    ASSERT_TRUE(drawing);
    auto p = screenCentre(drawing);
    // Down and up at one point, with no move between, is what the grid takes as a drop.
    driver.touch(TouchPhase::Began, p.x, p.y);
    driver.touch(TouchPhase::Ended, p.x, p.y);
    EXPECT_FALSE(core::moveOn);
    // The stored place is compared with the item's own grid position, so the row and the item on
    // the map must agree after the drop.
    EXPECT_EQ(asInt(zooItemRow(tree), "gridX"), item->gridX);
    EXPECT_EQ(asInt(zooItemRow(tree), "gridY"), item->gridY);
    EXPECT_TRUE(zootest::listens(item->object)) << "the map's items take taps again";
}

TEST_F(ItemScreen, TheMoveButtonSpeaksThePlayersLanguage) {
    struct English {
        ~English() { core::setTranslationKey("english"); }
    } back;
    core::setTranslationKey("russian");
    openTree();
    EXPECT_TRUE(driver.shownByText("Переместить"));
    EXPECT_FALSE(driver.shownByText("Move"));
}

// The row is kept when an item is stored: status becomes -1, and the cage changes from the
// nursery's 2 to 1.
TEST_F(ItemScreen, SendToInventoryStoresTheItemAndTheHintShowsOnceARun) {
    core::setTutorialOn(1);
    core::tutorialAnimalView = 0;
    openTree();
    EXPECT_TRUE(driver.shownByName("hintbox"));
    ASSERT_TRUE(tapBoxButton("hintbox"));
    EXPECT_FALSE(driver.shownByName("hintbox"));
    ASSERT_TRUE(driver.tapName("zooinventory.png"));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_EQ(asInt(zooItemRow(tree), "status"), -1);
    EXPECT_EQ(asInt(zooItemRow(tree), "cageid"), 1);

    // The tutorial is switched on again but tutorialAnimalView is not reset, so what the first
    // visit left behind is enough to keep the hint away.
    core::setTutorialOn(1);
    ASSERT_TRUE(platform::scenes::changeScene("itemview"));
    driver.step();
    EXPECT_FALSE(driver.shownByName("hintbox")) << "once a run";
}

// The move flag is on but the id belongs to no item of the zoo. Entering must then drop move mode,
// or the map's items would go on ignoring taps.
TEST_F(ItemScreen, AMoveNamingNothingLeavesTheZooOutOfMoveMode) {
    const long long tree = addRow("tree", 1, 1);
    core::setMoveOn(true);
    core::setMoveID(tree + 100);
    enterZoo();
    EXPECT_FALSE(core::moveOn);
    EXPECT_FALSE(zs().move->movingItem);
    ASSERT_TRUE(itemWithId(tree));
    EXPECT_TRUE(zootest::listens(itemWithId(tree)->object));
}

// ---- Animal screen ----------------------------------------------------------------

class AnimalScreen : public CareScreens {
protected:
    // Needs zebra to be set first. It reads the row anew on each call, so a test that changes the
    // row must call it again before the screen can show the change.
    void openZebra() {
        core::setZooItemName("zebra");
        core::setZooItemID(zebra);
        core::setAnimalInfo(core::GetZooItemByDBID(zebra));
        ASSERT_TRUE(platform::scenes::changeScene("animalview"));
    }
    long long zebra = 0;
};

// The refresh interval is a hundredth of the span plus one: 3600 gives 36 + 1, 14400 gives 144 + 1
// and 300 gives 3 + 1. The added one keeps short spans from giving zero.
TEST(AnimalViewRules, RefreshSpansAndAges) {
    EXPECT_EQ(habitats::animalview::refreshEvery(3600), 37);
    EXPECT_EQ(habitats::animalview::refreshEvery(14400), 145);
    EXPECT_EQ(habitats::animalview::refreshEvery(300), 4);
    // The age word comes from the language tables.
    core::buildTranslationTables();
    struct Case {
        long long size;
        const char* age;
    } cases[] = {{1, "Baby"}, {2, "Baby"}, {3, "Young"}, {4, "Adult"}};
    for (const auto& c : cases) EXPECT_EQ(habitats::animalview::ageOf(c.size), c.age) << c.size;
}

TEST_F(AnimalScreen, ADueCleanIsOfferedAndACleanAnimalCountsDownToItsDueSecond) {
    zebra = addRow("zebra", 0, 0);
    core::updateZooItem(zebra, "lastclean", now() - 5);
    openZebra();
    EXPECT_EQ(barText("cleanbar"), "100% Dirty");
    EXPECT_FALSE(driver.shownByName("checkmark"));
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    EXPECT_EQ(platform::scenes::currentSceneName(), "cleananimal");

    // Two seconds short of due, so the screen opens in its locked state and the test can carry it
    // over the boundary.
    core::updateZooItem(zebra, "lastclean", now() + 2);
    core::updateZooItem(zebra, "cleanlength", 3600);
    openZebra();
    driver.step(2);
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("animal-screen.png")));
    EXPECT_TRUE(driver.shownByName("checkmark"));
    auto bar = std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(driver.shownByName("cleanbar"));
    ASSERT_TRUE(bar && bar->timerText);
    // Looks only at the start of the text, as the remaining time follows it.
    EXPECT_EQ(bar->timerText->text().rfind("Clean in ", 0), 0u) << bar->timerText->text();
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    EXPECT_EQ(platform::scenes::currentSceneName(), "animalview") << "Clean is off while the animal is clean";
    // Moves the clock exactly to the due second: the animal counts as due when the times are
    // equal, not one second later.
    platform::clock::setFixed(now() + 2);
    driver.step();
    EXPECT_FALSE(driver.shownByName("checkmark"));
    // The bar that was open during the countdown ends at "0% Clean"; a screen opened when the
    // clean was already due says "100% Dirty" instead.
    EXPECT_EQ(barText("cleanbar"), "0% Clean");
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    EXPECT_EQ(platform::scenes::currentSceneName(), "cleananimal");
}

TEST_F(AnimalScreen, EnergyEarnedWhileAwayComesAtOpeningAndThenEveryTenMinutes) {
    zebra = addRow("zebra", 0, 0);
    core::updateZooItem(zebra, "energy", 2);
    // 1900 seconds hold three whole periods of 600, so the energy goes from 2 to 5 at opening.
    core::updateZooItem(zebra, "lastenergy", now() - 1900);
    openZebra();
    EXPECT_EQ(asInt(zooItemRow(zebra), "energy"), 5);
    const int rings = platform::audio::playCount(core::coinSound);
    platform::clock::setFixed(now() + 601);
    driver.step();
    EXPECT_EQ(asInt(zooItemRow(zebra), "energy"), 6);
    EXPECT_EQ(platform::audio::playCount(core::coinSound), rings + 1);
    // Two more periods would bring 6 to 8, but the energy stops at 7.
    platform::clock::setFixed(now() + 601);
    driver.step();
    platform::clock::setFixed(now() + 601);
    driver.step();
    EXPECT_EQ(asInt(zooItemRow(zebra), "energy"), 7) << "never above 7";
}

TEST_F(AnimalScreen, EachTutorialStepMovesTheTutorialOnAndShowsItsHint) {
    zebra = addRow("zebra", 0, 0);
    // Each case gives the mode before opening, the mode after it, the view flag and whether the
    // arrow shows. Modes 2 to 5 move on by one; 5 also sets the flag and has no arrow; 7 stays as
    // it is and shows nothing.
    struct Case {
        int mode, next, view;
        bool arrow;
    } cases[] = {{2, 3, 0, true}, {3, 4, 0, true}, {4, 5, 0, true}, {5, 6, 1, false}, {7, 7, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        core::setTutorialOn(1);
        // Reset for each case, because the case with mode 5 leaves the flag at 1 and the next one
        // expects 0.
        core::setTutorialAnimalView(0);
        core::setTutorialMode(c.mode);
        openZebra();
        EXPECT_EQ(core::tutorialMode, c.next);
        EXPECT_EQ(core::tutorialAnimalView, c.view);
        EXPECT_EQ(static_cast<bool>(driver.shownByName("hintbox")), c.mode != 7);
        EXPECT_EQ(static_cast<bool>(driver.shownByName("tutorialArrow")), c.arrow);
        // Leaves the screen between cases so that the next one enters it afresh and its hint is
        // looked for among new objects.
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step();
    }
}

TEST_F(AnimalScreen, AShowWithinItsCoolDownIsLockedUntilItEnds) {
    zebra = addRow("zebra", 0, 0);
    // lastcollected holds the end of the cool-down. With 100 seconds left the bar reads 33%, which
    // fits a span of 300.
    core::updateZooItemLastCollected(zebra, now() + 100);
    openZebra();
    driver.step();
    EXPECT_TRUE(driver.shownByName("gold-lock"));
    EXPECT_EQ(barText("showbar"), "33% tired");
    ASSERT_TRUE(driver.tapName("button-train.png"));
    EXPECT_EQ(platform::scenes::currentSceneName(), "animalview") << "locked";
    platform::clock::setFixed(now() + 100);
    driver.step();
    EXPECT_FALSE(driver.shownByName("gold-lock"));
    // At the very second the cool-down ends the button works again, and pressing it starts the
    // next cool-down from now.
    ASSERT_TRUE(driver.tapName("button-train.png"));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_EQ(asInt(zooItemRow(zebra), "lastcollected"), now() + habitats::animalview::kShowSpan);
}

TEST_F(AnimalScreen, SendToInventoryStoresTheAnimalAndCloseGoesBackToTheZoo) {
    zebra = addRow("zebra", 0, 0);
    openZebra();
    ASSERT_TRUE(driver.tapName("zooinventory.png"));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_EQ(asInt(zooItemRow(zebra), "status"), -1);

    // The stored zebra's row still exists, so its screen can be opened a second time to try the
    // close button.
    driver.step(2);
    openZebra();
    ASSERT_TRUE(driver.tapName("viewclose"));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
}

}  // namespace
