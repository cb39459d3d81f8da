// The layout check over the habitat screens and the drawing studio in all ten
// languages: the theme chooser, clean all, the single clean game, the animal
// and item screens, the aquarium with its options menu and the reptile house,
// their animal menu (also with its timers running and a long name) with its
// sell and rename dialogs, the nursery with a baby's dialog, its rename and
// speed-up boxes, its scrub game and both breeding choosers, and the studio
// with its clear question and a saved drawing's list and share menu. Each is
// opened from the zoo screen the way the game opens it and checked as it is
// shown.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/sound.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "habitats/carescreens.h"
#include "habitats/cleanallanimals.h"
#include "habitats/habitats_fixture.h"
#include "habitats/interior.h"
#include "habitats/nursery.h"
#include "platform/clock.h"
#include "studio/inkpatch.h"
#include "support/layoutcheck.h"
#include "ui/dialog.h"
#include "zoo/zoohost.h"
#include "zoo/zoooptions.h"

namespace {

// A name a player may give an animal.
const std::string kLongName = "Maximiliane Schuppenglanz";

// Parameterised by a tuple: element 0 names the screen, element 1 the language. The helpers
// prepare rows and open screens, and the test body combines them.
class HabitatLayout : public habitattest::HabitatTest,
                      public ::testing::WithParamInterface<testsupport::LayoutCase> {
protected:
    // The base fixture is set up first, then the overlays are registered, because the tests open
    // them later by module name. The language is set before any screen is built, so its texts are
    // laid out in that language from the start.
    void SetUp() override {
        HabitatTest::SetUp();
        core::loadMusic();
        core::setTutorialOn(0);
        habitats::registerCareScreens();
        habitats::interior::registerOverlays();
        habitats::nursery::registerOverlays();
        language = std::get<1>(GetParam());
        core::setTranslationKey(language);
    }
    void TearDown() override {
        // The translation key outlives the fixture object, so it goes back to English here;
        // otherwise the next test in the same process would start in this case's language.
        core::setTranslationKey("english");
        HabitatTest::TearDown();
    }

    // An animal of a cage (1 the zoo's map), every care due now.
    long long animalIn(const std::string& name, int cage) {
        // The insert call takes no cage, so the current cage is switched around it and put back to
        // 1 afterwards. An unknown name gives zoo id 0 instead of stopping here.
        core::setZooCage(cage);
        const long long zooid = content::getItemZooId("animal", name).value_or(0);
        const long long id = core::insertZooItem(zooid, name, name + ".png", 0, 1, "Finn", "animal", 1);
        core::setZooCage(1);
        // Move mode is cleared, with -1 for no item, so that the next screen does not open in the
        // middle of a placement.
        core::setMoveOn(false);
        core::setMoveID(-1);
        return id;
    }
    // A baby in the nursery, due in two hours.
    long long baby() {
        const long long id = animalIn("zebra", 2);
        // The field holds the moment the care falls due, not a past one: 7200 seconds ahead of now
        // is two hours left.
        core::updateZooItemLastCollected(id, platform::clock::now() + 7200);
        return id;
    }
    // Sets the current name, id and row for scenes that are opened by name alone. The row is
    // fetched at this moment, so any change to it has to be written before this call.
    void showRow(long long id, const std::string& name) {
        core::setZooItemName(name);
        core::setZooItemID(id);
        core::setAnimalInfo(core::GetZooItemByDBID(id));
    }
    void openNursery() {
        enterZoo();
        // The assertion returns on failure, which is why this helper is void. It ends only the
        // helper, not the test body.
        ASSERT_TRUE(zoo::openNursery(zs()));
        driver.step(8);
    }
    // Callers insert their animals before this, so the residents exist when the overlay is built.
    // The steps afterwards let it come in before anything is tapped.
    void openInterior(const char* module, const platform::Json& params = {}) {
        enterZoo();
        ASSERT_TRUE(zoo::openOverlay(zs(), module, params));
        driver.step(8);
    }

    std::string language;
    // Collects the exceptions a branch allows; they must be added before the final check reads
    // them.
    testsupport::LayoutCheck check;
};

// Each branch only leads up to its screen and leaves it open; the wait and the layout check at the
// end are shared by all of them.
TEST_P(HabitatLayout, Screen) {
    const std::string screen = std::get<0>(GetParam());
    namespace interior = habitats::interior;
    if (screen == "themechooser") {
        const long long desert = addRow("desert", 0, 0);
        enterOwnersZoo();
        ASSERT_TRUE(tapItem(desert));
        driver.step(10);
        ASSERT_TRUE(driver.tapName("habitatCustomizeButton"));
    } else if (screen == "cleanall") {
        addRow("desert", 0, 0);
        const long long zebra = addRow("zebra", 0, 0);
        // A time 10 seconds in the past means the cleaning is already due, so the zebra has
        // something to clean.
        core::updateZooItem(zebra, "lastclean", platform::clock::now() - 10);
        enterOwnersZoo();
        ASSERT_TRUE(zoo::openOverlay(zs(), habitats::cleanallanimals::kModule));
    } else if (screen == "cleananimal") {
        addRow("desert", 0, 0);
        const long long zebra = addRow("zebra", 0, 0);
        core::updateZooItem(zebra, "lastclean", platform::clock::now() - 10);
        showRow(zebra, "zebra");
        core::setCleanMode(1);
        ASSERT_TRUE(platform::scenes::changeScene("cleananimal"));
    } else if (screen == "animalview") {
        showRow(addRow("zebra", 0, 0), "zebra");
        ASSERT_TRUE(platform::scenes::changeScene("animalview"));
    } else if (screen == "itemview") {
        // Done by hand because animalIn inserts only animals and this row is a decoration; the
        // cage and move state are restored in the same way.
        core::setZooCage(2);
        const long long tree = core::insertZooItem(1, "tree", "tree.png", 0, 0, "Oak", "deco");
        core::setMoveOn(false);
        core::setMoveID(-1);
        core::setZooCage(1);
        showRow(tree, "tree");
        ASSERT_TRUE(platform::scenes::changeScene("itemview"));
    } else if (screen == "aquarium") {
        animalIn("fish1", 3);
        animalIn("fish2", 3);
        openInterior(interior::kAquarium);
        // The exception covers only the bubbles against the stage; anything else that leaves the
        // stage is still reported.
        check.allow(testsupport::LayoutRule::OffStage, "bubbles", "stage", "the bubbles drift out of the tank");
    } else if (screen == "aquariummenu" || screen == "selldialog" || screen == "interiorrename") {
        const long long fish = animalIn("fish1", 3);
        openInterior(interior::kAquarium);
        check.allow(testsupport::LayoutRule::OffStage, "bubbles", "stage", "the bubbles drift out of the tank");
        if (screen == "aquariummenu") {
            ASSERT_TRUE(driver.tapName("interioroptions"));
        } else {
            // Residents are named after their row id, so id 7 would be tapped as "resident7". This
            // opens the animal menu, which holds the sell and rename buttons tapped next.
            ASSERT_TRUE(driver.tapName("resident" + std::to_string(fish)));
            ASSERT_TRUE(driver.tapName(screen == "selldialog" ? "animalsell" : "animalrename"));
        }
    } else if (screen == "reptilehouse" || screen == "interioranimalmenu" || screen == "interioranimalmenurested") {
        const long long snake = animalIn("snake1", 4);
        if (screen == "interioranimalmenurested") {
            // Every care done a while ago: the three bars count down with their timer lines;
            // the player has given the snake a long name.
            core::updateZooItemName(snake, kLongName);
            // One reading of the clock serves all three timers. The offsets give times of
            // different length: 50000 seconds is 13 h 53 min 20 s, 10000 is 2 h 46 min 40 s and
            // 250 is 4 min 10 s. They are written before the house opens.
            const long long now = platform::clock::now();
            core::updateZooItem(snake, "lastclean", now + 50000);
            core::updateZooItem(snake, "lastfed", now + 10000);
            core::updateZooItem(snake, "lastcollected", now + 250);
        }
        openInterior(interior::kReptileHouse);
        if (screen != "reptilehouse") {
            ASSERT_TRUE(driver.tapName("resident" + std::to_string(snake)));
        }
    } else if (screen == "nursery" || screen == "babydialog" || screen == "scrub" || screen == "babyrename" ||
               screen == "speedup" || screen == "babynamed") {
        const long long id = baby();
        // Renamed before the nursery opens, so the dialog is built with the long name. This case
        // then stops at the dialog, as babydialog does.
        if (screen == "babynamed") core::updateZooItemName(id, kLongName);
        openNursery();
        if (screen != "nursery") {
            ASSERT_TRUE(driver.tapName("baby" + std::to_string(id)));
        }
        if (screen == "babyrename") {
            ASSERT_TRUE(driver.tapName("babyname"));
        } else if (screen == "speedup") {
            ASSERT_TRUE(driver.tapName("button-rotate.png"));
        }
        if (screen == "scrub") {
            ASSERT_TRUE(driver.tapName("button-clean.png"));
            check.allow(testsupport::LayoutRule::Covered, "cleanDirtBar", "nurserydirt",
                        "the spots fall at random places, the bar's among them");
        }
    } else if (screen == "breeding" || screen == "partners") {
        // Two zebras stand in the zoo for the choosers, unlike the nurseryneedanimals case, where
        // the baby is the only animal added.
        addRow("desert", 0, 0);
        addRow("zebra", 0, 3);
        addRow("zebra", 0, 4);
        openNursery();
        ASSERT_TRUE(driver.tapName("button-mating.png"));
        if (screen == "partners") {
            driver.step(7);
            ASSERT_TRUE(driver.tapName("breed"));
        }
    } else if (screen == "nurseryneedanimals") {
        baby();
        openNursery();
        ASSERT_TRUE(driver.tapName("button-mating.png"));
    } else if (screen == "studio" || screen == "saveddrawings" || screen == "studioclear" || screen == "sharemenu") {
        enterZoo();
        // The cast is unchecked and relies on this module name yielding a Studio. A null result
        // passes through it and is caught by the assertion below.
        auto studio = std::static_pointer_cast<studio::inkpatch::Studio>(
            ui::overlays::open(studio::inkpatch::kModuleName, zs().screenGroup, {{"mode", 0}}));
        ASSERT_TRUE(studio);
        check.allow(testsupport::LayoutRule::AboveModal, "*", "inkpatch page",
                    "the page is the drawing surface, under the studio's frame and tools");
        driver.step();
        if (screen == "studioclear") {
            ASSERT_TRUE(driver.tapName("inkpatch clear"));
        }
        if (screen == "saveddrawings" || screen == "sharemenu") {
            // One drawing saved first, so that the list shows its row and buttons.
            studio->selectColor(14);
            // Read before saving, so it names this drawing even if the current id changes
            // afterwards; the share button is found by it.
            const std::string id = studio::inkpatch::currentDoodleId();
            driver.tap(150, 100);
            ASSERT_TRUE(driver.tapName("inkpatch savetofolder"));
            // A copy of the list, since tapping a button may change the children while the loop
            // runs. The dialog is found by its type, and its first button is pressed to go on.
            const auto shown = studio->root()->children();
            for (const auto& c : shown)
                if (auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(c); box && !box->buttons.empty())
                    ASSERT_TRUE(driver.tapObject(box->buttons[0]));
            ASSERT_TRUE(driver.tapName("inkpatch doodlefolder"));
            if (screen == "sharemenu") {
                driver.step(10);
                ASSERT_TRUE(driver.tapName("Share " + id));
            }
        }
    } else {
        // A screen name listed below without a branch here fails, rather than checking whatever
        // happens to be showing.
        FAIL() << screen;
    }
    driver.step(30);  // transitions in
    // The label joins screen and language, as in "cleanall-english", so a report points to one
    // case.
    testsupport::expectCleanLayout(driver, check, screen + "-" + language);
}

// Every screen is paired with every language: 25 names in ten languages make 250 tests. A new
// screen needs its name here and a branch in the test.
INSTANTIATE_TEST_SUITE_P(Habitats, HabitatLayout,
                         ::testing::Combine(::testing::Values("themechooser", "cleanall", "cleananimal", "animalview",
                                                              "itemview", "nursery", "breeding", "studio", "saveddrawings",
                                                              "reptilehouse", "scrub", "nurseryneedanimals", "aquarium",
                                                              "interioranimalmenu", "interioranimalmenurested",
                                                              "babydialog", "aquariummenu", "selldialog",
                                                              "interiorrename", "babyrename", "speedup", "partners",
                                                              "babynamed", "studioclear", "sharemenu"),
                                            ::testing::ValuesIn(testsupport::kLayoutLanguages)),
                         testsupport::layoutCaseName);

}  // namespace
