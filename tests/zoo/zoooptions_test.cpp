/*
 * Enters the zoo through simulated taps and checks what the options menu's entries open and what
 * state the zoo is left in. The fixture registers simple panels and blank scenes under the names
 * the entries use, so a tap has something to open. A test normally calls enterZoo() first and
 * openMenu() after it, because the menu is reached through the button on the running screen.
 * Opening an overlay hides the map, closes the HUD bar and stops the main loop, and closing it
 * must undo all of that. Overlay registrations and the core values set here are global, so a test
 * that depends on one sets it before entering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/gamestate.h"
#include "core/start.h"
#include "core/zooitems.h"
#include "platform/net.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/webpage.h"
#include "support/dialog_taps.h"
#include "support/waitfor.h"
#include "ui/dialog.h"
#include "ui/gamebar.h"
#include "ui/overlay.h"
#include "zoo/zoofurniture.h"
#include "zoo/zoohost.h"
#include "zoo/zoooptions.h"
#include "zoo/zooscreen.h"
#include "zoo/zootutorial.h"
#include "zoo_fixture.h"

namespace {

using testsupport::GameDriver;

// A screen registered under the module name of a menu entry: a panel with its
// module's name as title and a close button.
class Screen : public ui::Overlay {
public:
    // The module name becomes the overlay's name, from which build() derives both the visible text
    // and the name of the close button.
    explicit Screen(const std::string& module) : Overlay(module) {}

protected:
    // The tests find the panel by these two strings. For a module called "m" they are the text
    // "screen m" and the object name "m close", so changing either format breaks the lookups
    // below.
    void build() override {
        platform::newRect(root().get(), 120, 80, 240, 160)->setFillColor(240, 230, 200);
        platform::newText(root().get(), "screen " + name(), 150, 100, platform::kSystemFontBold, 18);
        auto close = platform::newRect(root().get(), 200, 190, 80, 30);
        close->name = name() + " close";
        // Closing waits for the Ended phase, so a press alone leaves the panel open, while true is
        // returned for every phase.
        close->addTouchListener([this](platform::TouchEvent& e) {
            if (e.phase == platform::TouchPhase::Ended) this->close();
            return true;
        });
    }
};

// Supplies the registrations and the shared checks for the owner's menu and for the visitor's
// buttons.
class OptionsMenu : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        // Besides the modules of the owner's menu entries, this registers the gift picker, which
        // only the visitor's gifts button opens.
        for (const char* module : {zoo::overlay::kClub, zoo::overlay::kAwards, zoo::overlay::kGifts,
                                   zoo::overlay::kWall, zoo::overlay::kNursery, zoo::overlay::kNews,
                                   zoo::overlay::kStorage, zoo::overlay::kStore, zoo::overlay::kCoins,
                                   zoo::overlay::kGiftPicker})
            registerScreen(module);
        for (const char* scene : {"selectavatar", "community", "settings", "findfriend"})
            platform::scenes::registerScene(scene, [] { return std::make_unique<zootest::BlankScene>(); });
    }
    // The overlay registry outlives a fixture, so it is emptied here to keep these panels from
    // reaching later tests.
    void TearDown() override {
        ui::overlays::reset();
        ZooTest::TearDown();
    }
    // The factory runs long after this call has returned, so it captures its own copy of the
    // string instead of the reference. Each opening makes a fresh Screen.
    static void registerScreen(const std::string& module) {
        ui::overlays::registerOverlay(module,
                                      [module](const platform::Json&) { return std::make_shared<Screen>(module); });
    }

    // Taps the options button and waits for the pop-in to end.
    void openMenu() {
        // A failed ASSERT in a helper returns from the helper only. The calling test goes on and
        // may then report further failures that follow from this one.
        ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
        driver.step(20);
        ASSERT_TRUE(driver.isShown(zs().options.menu()));
        // Twenty frames must be enough for the pop-in to finish. A scale other than exactly 1
        // means it is still running, and taps on entries could miss.
        ASSERT_DOUBLE_EQ(zs().options.menu()->xScale, 1);
    }
    // The object named "grass" stands for the whole map, so the map counts as hidden when that
    // object is not shown.
    bool mapShown() { return driver.shownByName("grass") != nullptr; }
    // The map, HUD bar and loop are back and nothing is over them.
    void expectMapBack() {
        EXPECT_TRUE(mapShown());
        EXPECT_TRUE(ui::gamebar::current());
        // A listener id of 0 means the loop is not registered. The pause count is checked
        // separately, because a registered loop can still be held by an unmatched pause.
        EXPECT_NE(zs().mainLoopListener, 0u);
        EXPECT_EQ(zs().loopPaused, 0);
        EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
        EXPECT_FALSE(driver.isShown(zs().options.menu())) << "the menu stays closed";
    }
};

// Follows the owner's menu from before its first opening, through closing it, to a second opening
// that must reuse the same object.
TEST_F(OptionsMenu, TheOwnersButtonsAndTheOpenMenu) {
    enterZoo();
    auto& s = zs();
    EXPECT_TRUE(driver.isShown(s.options.optionsButton()));
    EXPECT_FALSE(driver.isShown(s.options.backButton()));
    EXPECT_FALSE(s.options.menu()) << "not built before it is first opened";
    EXPECT_FALSE(driver.findByName("optionsMenu"));
    ASSERT_TRUE(s.options.bonusButton());
    EXPECT_FALSE(driver.isShown(s.options.bonusButton())) << "the daily-bonus button is never shown";
    EXPECT_FALSE(driver.findByName("visitorGifts"));

    openMenu();
    for (const char* label : {"Lumi Club", "My Awards", "My Gifts", "My Wall", "Social", "Nursery", "Zoo News",
                              "Storage", "Store", "Coins", "Settings", "Help"})
        EXPECT_TRUE(driver.shownByText(label)) << label;
    EXPECT_TRUE(driver.isShown(s.options.closeButton()));
    // The last child of a group is drawn in front, so being last in the root group puts the menu
    // over everything else there.
    EXPECT_EQ(s.rootGroup->children().back(), s.options.menu()) << "in front of the map and the HUD bar";
    ASSERT_TRUE(driver.screenshot(testing::TempDir() + "zoo_options_menu.png"));

    // Taps on the menu stop there: the map's trash under it stays.
    const auto trash = s.trash.pieces().size();
    // The point lies on the menu with no entry expected to react. An unchanged trash count shows
    // that the touch did not fall through to the map.
    driver.tap(240, 300);
    EXPECT_EQ(s.trash.pieces().size(), trash);
    EXPECT_TRUE(driver.isShown(s.options.menu()));

    ASSERT_TRUE(driver.tapObject(s.options.closeButton()));
    EXPECT_FALSE(driver.isShown(s.options.menu()));
    EXPECT_FALSE(driver.isShown(s.options.backButton()));
    EXPECT_TRUE(mapShown());

    // Opened again, it is the same menu.
    const auto built = s.options.menu();
    openMenu();
    // Compares pointers, so a menu rebuilt with identical contents would fail here.
    EXPECT_EQ(s.options.menu(), built);
    EXPECT_TRUE(driver.isShown(built));
}

// Each overlay entry opens its screen over the host and its close brings the
// map back with the menu closed.
TEST_F(OptionsMenu, EachOverlayEntryOpensOverTheHostAndItsCloseRestoresTheMap) {
    // The cases share one zoo, so each turn also depends on the previous close having restored the
    // screen completely.
    enterZoo();
    struct Case {
        const char* entry;
        const char* module;
    } cases[] = {{"options Lumi Club", zoo::overlay::kClub}, {"options myawards", zoo::overlay::kAwards},
                 {"options mygifts", zoo::overlay::kGifts},  {"options mywall", zoo::overlay::kWall},
                 {"options nursery", zoo::overlay::kNursery}, {"options zoonews", zoo::overlay::kNews},
                 {"options storage", zoo::overlay::kStorage}, {"options store", zoo::overlay::kStore},
                 {"options coins", zoo::overlay::kCoins}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        openMenu();
        ASSERT_TRUE(driver.tapName(c.entry));
        // Converting one side to std::string compares the characters. Two const char pointers
        // would be compared by address.
        const bool nursery = c.module == std::string(zoo::overlay::kNursery);
        // The nursery opens on its own cage, and goes back to the zoo's when it ends.
        EXPECT_EQ(core::currentZooCage, nursery ? 2 : 1);
        // Screen has no code for cages, so the test does the nursery's part of switching back.
        // This comes before the close, so that the map returns with cage 1 current.
        if (nursery) core::setZooCage(1);
        EXPECT_TRUE(zs().screenGroup->isOverlayOpen(c.module));
        EXPECT_TRUE(driver.shownByText(std::string("screen ") + c.module));
        EXPECT_FALSE(mapShown()) << "the map is hidden";
        EXPECT_FALSE(driver.isShown(zs().options.menu()));
        EXPECT_FALSE(driver.isShown(zs().options.optionsButton()));
        EXPECT_FALSE(ui::gamebar::current()) << "the HUD bar is closed";
        EXPECT_EQ(zs().mainLoopListener, 0u) << "the loop is off";

        // The name matches the one Screen::build() gives its close button, so this goes through
        // the panel's own touch listener.
        ASSERT_TRUE(driver.tapName(std::string(c.module) + " close"));
        expectMapBack();
        EXPECT_TRUE(driver.isShown(zs().options.optionsButton()));
        EXPECT_EQ(core::currentZooCage, 1);
    }
}

// Two quick taps must not open two overlays or pause the loop twice, since a single close would
// then leave the zoo paused.
TEST_F(OptionsMenu, ADoubleTapOnTheCoinsEntryOpensOneMenu) {
    enterZoo();
    openMenu();
    auto coins = driver.shownByName("options coins");
    ASSERT_TRUE(coins);
    // The centre is worked out before the first tap, because that tap hides the menu and a second
    // lookup by name would no longer find the entry. Raw coordinates let the second tap land on
    // the same spot.
    auto b = coins->contentBounds();
    const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    driver.tap(x, y);
    driver.tap(x, y);
    // The list, the open count and the pause count are checked separately, since they could drift
    // apart: one listed overlay with a count of 2 would survive its close.
    EXPECT_EQ(zs().screenGroup->openOverlays().size(), 1u);
    EXPECT_EQ(zs().screenGroup->openCount(), 1);
    EXPECT_EQ(zs().loopPaused, 1);
    ASSERT_TRUE(driver.tapName(std::string(zoo::overlay::kCoins) + " close"));
    expectMapBack();
}

// Screens of later versions: an entry whose module is not there opens nothing
// and leaves the zoo running in its own cage.
TEST_F(OptionsMenu, AnEntryWithoutItsScreenLeavesTheZooRunning) {
    // Undoes the registrations made in SetUp(), so the entries tapped below name modules that the
    // registry does not know.
    ui::overlays::reset();
    enterZoo();
    for (const char* entry : {"options Lumi Club", "options coins", "options nursery", "options store"}) {
        SCOPED_TRACE(entry);
        openMenu();
        ASSERT_TRUE(driver.tapName(entry));
        EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
        EXPECT_EQ(zs().loopPaused, 0) << "the main loop is not left paused";
        // The nursery entry is the telling case: with its module present it switches to cage 2,
        // and without it the cage must stay 1.
        EXPECT_EQ(core::currentZooCage, 1);
        // Nothing has replaced the menu, so it is still up and has to be closed by hand before the
        // next turn can tap the options button.
        EXPECT_TRUE(driver.isShown(zs().options.menu()));
        ASSERT_TRUE(driver.tapObject(zs().options.closeButton()));
    }
}

// The store's limit per species reads the animals counted at the tap.
TEST_F(OptionsMenu, TheStoreEntryCountsTheAnimalsOnTheMap) {
    enterZoo();
    auto habitat = placeItem("hsavanna", 2, 2);
    // Two zebras are placed before the menu is opened, so the counter must read 2 once the store
    // entry has been tapped.
    placeAnimal("zebra", 0);
    placeAnimal("zebra", 0);
    openMenu();
    ASSERT_TRUE(driver.tapName("options store"));
    EXPECT_EQ(core::getAnimalTypeCounter("zebra"), 2);
    EXPECT_TRUE(zs().screenGroup->isOverlayOpen(zoo::overlay::kStore));
}

// The social entry chooses its scene by avatar: an empty one or "00000" leads to avatar selection,
// while "a12" leads to the community. The settings entry goes to its own scene.
TEST_F(OptionsMenu, SceneEntriesTearTheScreenDown) {
    struct Case {
        const char* entry;
        std::string avatar;
        const char* scene;
    } cases[] = {{"options social", "", "selectavatar"},
                 {"options social", "00000", "selectavatar"},
                 {"options social", "a12", "community"},
                 {"options settings", "a12", "settings"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " with avatar '" + c.avatar + "'");
        core::playerAvatar = c.avatar;
        // The 5 is a marker. Going to avatar selection must set the mode to 0, and the other
        // routes must leave the 5 untouched, which shows that they do not write to it.
        core::setSelectAvatarMode(5);
        enterZoo();
        openMenu();
        ASSERT_TRUE(driver.tapName(c.entry));
        // Checked straight after the tap, before any frame is stepped for the scene change, so the
        // teardown has to happen in the tap itself.
        EXPECT_TRUE(zs().tornDown);
        EXPECT_TRUE(driver.stepUntilScene(c.scene));
        EXPECT_EQ(core::selectAvatarMode, std::string(c.scene) == "selectavatar" ? 0 : 5);
        // Leaves the target scene before the next turn, which enters a new zoo with its own avatar
        // value.
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step(2);
    }
}

TEST_F(OptionsMenu, HelpOpensTheWebPopupOverTheScreen) {
    // Empties the record of opened pages, so that the count of one below covers this test alone.
    platform::webpage::reset();
    enterZoo();
    openMenu();
    ASSERT_TRUE(driver.tapName("options help"));
    // The game's own help page, offered to the system browser.
    ASSERT_TRUE(driver.stepUntilNameShown("webopenbutton", 60));
    // The popup hangs directly in the root group and is not an overlay of the screen group, which
    // is why hasOpenOverlay() is still false at the end.
    EXPECT_EQ(driver.findByName("webpanel")->parent(), zs().rootGroup.get());
    ASSERT_TRUE(driver.tapName("webopenbutton"));
    ASSERT_EQ(platform::webpage::openedPages().size(), 1u);
    const std::string page = platform::webpage::openedPages()[0];
    EXPECT_EQ(page.substr(0, 7), "file://");
    // The suffix "/help.html" is ten characters long. Only the two ends of the address are
    // compared, since the directory between them depends on the machine.
    EXPECT_EQ(page.substr(page.size() - 10), "/help.html");
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
}

TEST_F(OptionsMenu, InTheTutorialOpeningTheMenuAdvancesIt) {
    // The mode is set before entering, so that the screen starts up with the tutorial already
    // running.
    core::setTutorialMode(1);
    enterZoo();
    // The intro step: its arrow bounces at the options button; its dialog is closed.
    zs().tutorial.render(0);
    ASSERT_EQ(core::tutorialMode, 1);
    auto& arrow = zs().tutorial.arrow();
    ASSERT_TRUE(driver.shownByName("tutorialArrow"));
    driver.step(2);
    // Taps the dialog's first button. The cast is needed because the helper takes a DialogBox,
    // while the tutorial hands out a more general pointer.
    testsupport::tapDialogButton(driver, std::dynamic_pointer_cast<ui::dialog::DialogBox>(zs().tutorial.dialog()), 0);
    driver.step(30);
    openMenu();
    EXPECT_EQ(core::tutorialMode, 2);
    // The arrow moves over the store entry, above the menu, and bounces there.
    EXPECT_FALSE(arrow.ends);
    EXPECT_DOUBLE_EQ(arrow.image->x, 160);
    EXPECT_EQ(zs().rootGroup->children().back(), arrow.image);
    // The extremes start far outside the screen, so the first frame replaces both. Seventy frames
    // have to cover a full swing between 150 and 200, and the tolerance of 2 allows for frames
    // that do not land exactly on a turning point.
    double low = 1e9, high = -1e9;
    for (int frame = 0; frame < 70; ++frame) {
        driver.step();
        low = std::min(low, arrow.image->y);
        high = std::max(high, arrow.image->y);
    }
    EXPECT_NEAR(low, 150, 2);
    EXPECT_NEAR(high, 200, 2);
    EXPECT_DOUBLE_EQ(arrow.image->x, 160);
    ASSERT_TRUE(driver.tapObject(zs().options.closeButton()));
    EXPECT_EQ(core::tutorialMode, 2) << "also when the menu is closed again";
}

// A visitor has no menu but a gifts and a wall button; a release 15 points or
// more from the press opens nothing.
TEST_F(OptionsMenu, TheVisitorsGiftsAndWallButtons) {
    // The backend and its default reply must be in place before the zoo is entered, since entering
    // a friend's zoo sends requests.
    zootest::useBackend(backend);
    backend.setDefaultReply(R"({"result":false})");
    core::setZooOwner("friend7");
    enterZoo();
    driver.step(5);
    // Waits until no request is in flight, so that a late reply cannot change the screen during
    // the checks.
    ASSERT_TRUE(testsupport::waitFor(driver, [] { return platform::net::activeCount() == 0; }));
    EXPECT_FALSE(driver.isShown(zs().options.optionsButton()));
    EXPECT_TRUE(driver.isShown(zs().options.backButton()));
    struct Case {
        const char* button;
        const char* module;
    } cases[] = {{"visitorGifts", zoo::overlay::kGiftPicker}, {"visitorWall", zoo::overlay::kWall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto button = driver.shownByName(c.button);
        ASSERT_TRUE(button);
        auto b = button->contentBounds();
        const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        driver.touch(platform::TouchPhase::Began, x, y);
        // Moves exactly 15 points, the smallest distance that must be refused. A limit that
        // accepted 15 itself would open the overlay here.
        driver.touch(platform::TouchPhase::Ended, x, y - 15);
        EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());

        ASSERT_TRUE(driver.tapObject(button));
        EXPECT_TRUE(zs().screenGroup->isOverlayOpen(c.module));
        EXPECT_FALSE(mapShown());
        EXPECT_FALSE(driver.isShown(zs().options.backButton()));
        ASSERT_TRUE(driver.tapName(std::string(c.module) + " close"));
        EXPECT_TRUE(mapShown());
        EXPECT_TRUE(driver.isShown(zs().options.backButton())) << "shown again for the visitor";
        // Closing has to restore the visitor's set of buttons, so the owner's options button must
        // not appear along with the back button.
        EXPECT_FALSE(driver.isShown(zs().options.optionsButton()));
    }
}

}  // namespace
