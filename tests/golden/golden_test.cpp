// Screenshots at 960 x 640 compared with the pictures kept beside this file:
// a small seeded zoo, and the HUD with a dialog open. WILDNEST_UPDATE_GOLDEN=1
// writes the pictures anew (see tests/golden/README.md).
#include <gtest/gtest.h>

#include <tuple>

#include "core/translation.h"
#include "game/wiring.h"
#include "platform/pngcompare.h"
#include "platform/random.h"
#include "platform/render_internal.h"
#include "support/golden.h"
#include "ui/dialog.h"
#include "zoo/zoooptions.h"
#include "zoo/zooscreen.h"
#include "zoo/zoo_fixture.h"

namespace {

// Every driver of this binary draws at 960 x 640, the game's default window.
const auto* const kShotSize = ::testing::AddGlobalTestEnvironment([] {
    struct Size : ::testing::Environment {
        void SetUp() override { testsupport::setHeadlessSize(960, 640); }
    };
    return new Size;
}());

// The frame as composed (kept copies of the pictures blended onto the frame
// directly) against the same frame drawn wholly by the renderer: they differ by
// the blending's rounding, and by the renderer stretching a picture whole where
// the frame scales it once, which moves an edge by under a pixel.
class Golden : public zootest::ZooTest {
protected:
    void expectComposedMatchesRenderer(const std::string& name) {
        const std::string composed = driver.documentsDir() + "/" + name + "-composed.png";
        const std::string plain = driver.documentsDir() + "/" + name + "-renderer.png";
        ASSERT_TRUE(driver.screenshot(composed));
        platform::setFastDrawingEnabled(false);
        ASSERT_TRUE(driver.screenshot(plain));
        platform::setFastDrawingEnabled(true);
        auto rounding = platform::comparePngs(composed, plain, 4);
        auto edges = platform::comparePngs(composed, plain, 100);
        ASSERT_TRUE(rounding && edges && rounding->sameSize);
        EXPECT_LE(rounding->share(), 0.001) << rounding->differing << " pixels past the rounding";
        EXPECT_LE(edges->share(), 0.0005) << edges->differing << " pixels differ by more than an edge's shift";
    }
};

TEST_F(Golden, SmallSeededZoo) {
    seedSmallZoo();
    platform::rnd::seed(48);  // the visitors' looks and ways
    enterZoo();
    driver.step(3);
    ASSERT_EQ(zs().zooAnimals.size(), 11u) << "9 placed items and 2 animals";
    // Visitors on the sidewalks, as a player sees them a minute in: one comes
    // every 300 frames and walks on.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(zs().walkers.spawn()) << i;
        driver.step(90);
    }
    // The whole zoo in view.
    zs().mainGroup->xScale = zs().mainGroup->yScale = 0.8;
    zs().mainGroup->x = 240;
    zs().mainGroup->y = 50 + 516 * 0.8;
    testsupport::expectMatchesGolden("zoo.png");
    expectComposedMatchesRenderer("zoo");
}

TEST_F(Golden, HudWithADialog) {
    enterZoo();
    ui::dialog::DialogOptions o;
    o.text = "Welcome to your zoo! Tap an animal to feed it.";
    o.background = "dialog.png";
    o.tutorialImage = true;
    o.buttons.push_back({"button-no.png", "", nullptr, "", std::nullopt});
    o.buttons.push_back({"button-yes.png", "", nullptr, "", std::nullopt});
    auto box = ui::dialog::create(o);
    driver.step(2);
    testsupport::expectMatchesGolden("hud-dialog.png");
    expectComposedMatchesRenderer("hud-dialog");
    ui::dialog::close(box);
}

// The dialogs over the zoo whose texts are fitted beside the guide or into
// their boxes, in English and in Russian (among the longest): <screen>-<language>.png.
class GoldenDialog : public zootest::ZooTest,
                     public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        game::installServices();
        core::setTutorialOn(0);
        core::setTranslationKey(std::get<1>(GetParam()));
    }
    void openHabitatMenu() { ASSERT_TRUE(openDesertMenuWithTwoZebras()); }
};

TEST_P(GoldenDialog, MatchesItsPicture) {
    const auto& [screen, language] = GetParam();
    if (screen == "habitatmenu") {
        openHabitatMenu();
    } else if (screen == "animaldialog") {
        openHabitatMenu();
        ASSERT_TRUE(driver.tapName("habitatAnimal1Button"));
    } else if (screen == "questreward") {
        enterZoo();
        zs().questRewards.show(3000, 150, "reward", 0);
    } else if (screen == "nurserywelcome") {
        core::playerPoints = 99;
        enterZoo();
        ASSERT_TRUE(zoo::openNursery(zs()));
    }
    // Past the slides in, before the reward's stars burst.
    driver.step(20);
    testsupport::expectMatchesGolden(screen + "-" + language + ".png");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, GoldenDialog,
                         ::testing::Combine(::testing::Values("nurserywelcome", "questreward", "animaldialog",
                                                              "habitatmenu"),
                                            ::testing::Values("english", "russian")),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

}  // namespace
