// The layout check over the shows' dialogs in all ten languages: the fling
// puzzle's instructions and result, the tutorial show's, the tilt maze's
// instructions and the slicing game's instructions and end panel. Each is
// opened the way the show opens it and checked as it is shown.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/translation.h"
#include "shows/world2.h"
#include "shows/zooshow1.h"
#include "shows/zooslice.h"
#include "shows_fixture.h"
#include "support/layoutcheck.h"
#include "ui/dialog.h"

namespace {

namespace w2 = shows::world2;
namespace zs = shows::zooslice;
using showstest::ShowsTest;
using showstest::tr;

// Runs one test per pair of screen and language. SetUp switches the game to the pair's language,
// Dialog then brings the named screen up by playing as far as it needs, lets it settle and hands
// it to the shared layout check. The result screens need a won game first, so winPuzzle and
// sliceAll move physics bodies straight to where they must be instead of relying on aim. The
// language is global state, which TearDown puts back to English.
class ShowLayout : public ShowsTest,
                   public ::testing::WithParamInterface<testsupport::LayoutCase> {
protected:
    void SetUp() override {
        ShowsTest::SetUp();
        language = std::get<1>(GetParam());
        core::setTranslationKey(language);
        core::selectedFoodItem = "watermelons";
        core::selectedFoodTimeValue = 14400;
        using testsupport::LayoutRule;
        check.allow(LayoutRule::OffStage, "playfield", "stage", "the playfield's walls stand just outside the screen");
        check.allow(LayoutRule::OffStage, "fruitlayer", "stage", "the pieces fly up from below the screen and back");
    }
    // The text of the shown instruction dialog of that name.
    std::string instructionText(const std::string& name) {
        // The cast gives null both when nothing of that name is shown and when it is not a
        // DialogBox. Either way, or with no text set, the caller gets a marker such as "<no
        // mazeinstructions>", so the comparison fails readably instead of crashing.
        auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName(name));
        return box && box->options.text ? *box->options.text : "<no " + name + ">";
    }
    void TearDown() override {
        // Set only by the mazeinstructions case; the other screens leave it null.
        if (maze) {
            maze->cleanup();
            maze->group()->removeSelf();
        }
        core::setTranslationKey("english");
    }

    // A fling puzzle through the dispatcher, carried through `stars` stars onto the goal.
    void winPuzzle(int stars) {
        startPuzzle();
        throwAnimal(40, -40);
        driver.step();
        // Only three places are listed, so `stars` must not exceed 3. With 2 the animal visits
        // (180, 80) and (300, 160) and skips (420, 200).
        const double at[][2] = {{180, 80}, {300, 160}, {420, 200}};
        for (int i = 0; i < stars; ++i) carryAnimalTo(at[i][0], at[i][1]);
        carryAnimalTo(360, 80);
        // A failed ASSERT leaves only this helper; Dialog still goes on to the layout check.
        ASSERT_TRUE(game()->goalReached());
    }
    // Slices the ten pieces of food as they come.
    void sliceAll() {
        for (int i = 0; i < 10; ++i) {
            zs::launch(false);
            // Starts null in every round, so the wait below ends only once a piece is found among
            // the layer's children.
            platform::ObjectPtr food;
            ASSERT_TRUE(driver.stepUntil([&] {
                for (const auto& o : zs::current()->fruitLayer->children())
                    if (o->name == "slicefood") food = o;
                return food != nullptr;
            }));
            auto body = platform::physics::bodyOf(food.get());
            // Parks the flying piece at rest on the screen, so the tap does not have to chase it;
            // the step comes before the tap so that the picture follows its body.
            body->setTransform(360, 160, 0);
            body->setLinearVelocity(0, 0);
            driver.step();
            ASSERT_TRUE(driver.tapObject(food));
        }
        ASSERT_TRUE(driver.stepUntil([] { return zs::current()->finished; }, 40));
    }

    std::string language;
    std::shared_ptr<w2::Maze> maze;
    platform::GroupPtr slice;
    testsupport::LayoutCheck check;
};

TEST_P(ShowLayout, Dialog) {
    const std::string screen = std::get<0>(GetParam());
    if (screen == "flinginstructions") {
        startPuzzle(false);
    } else if (screen == "flingresult") {
        winPuzzle(2);
    } else if (screen == "flingresultallstars") {
        winPuzzle(3);
    } else if (screen == "tutorialshow") {
        ASSERT_TRUE(platform::scenes::changeScene("zooshow1"));
    } else if (screen == "mazeinstructions") {
        maze = w2::Maze::start(1, [](const std::string&, long long) {});
        // The maze's group is put on the stage by hand, since it is started directly and not
        // through the dispatcher.
        platform::stage().insert(maze->group());
        driver.step();
        EXPECT_EQ(instructionText("mazeinstructions"), tr("instructionsmaze"));
    } else if (screen == "sliceinstructions" || screen == "sliceend") {
        slice = zs::newslice([](const std::string&, bool) {});
        driver.step();
        // Checked for sliceend too, because the instructions come up before play and their OK must
        // be tapped first.
        EXPECT_EQ(instructionText("sliceinstructions"), tr("instructionsslice"));
        if (screen == "sliceend") {
            ASSERT_TRUE(driver.tapText(tr("ok")));
            driver.step();
            sliceAll();
        }
    } else {
        // A screen name without a branch fails here instead of passing with nothing opened.
        FAIL() << screen;
    }
    driver.step(30);  // transitions in
    testsupport::expectCleanLayout(driver, check, screen + "-" + language);
}

// Combine puts the screen first and the language second, the order in which Dialog and SetUp read
// the tuple. A new screen needs its name here and a branch in Dialog.
INSTANTIATE_TEST_SUITE_P(Shows, ShowLayout,
                         ::testing::Combine(::testing::Values("flingresult", "flingresultallstars", "sliceend",
                                                              "flinginstructions", "tutorialshow", "mazeinstructions",
                                                              "sliceinstructions"),
                                            ::testing::ValuesIn(testsupport::kLayoutLanguages)),
                         testsupport::layoutCaseName);

}  // namespace
