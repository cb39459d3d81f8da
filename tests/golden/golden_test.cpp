// Screenshots at 960 x 640 compared with the pictures kept beside this file:
// a small seeded zoo, and the HUD with a dialog open. WILDNEST_UPDATE_GOLDEN=1
// writes the pictures anew (see tests/golden/README.md).
#include <gtest/gtest.h>

#include "platform/random.h"
#include "support/golden.h"
#include "ui/dialog.h"
#include "zoo/zoo_fixture.h"

namespace {

// Every driver of this binary draws at 960 x 640, the game's default window.
const auto* const kShotSize = ::testing::AddGlobalTestEnvironment([] {
    struct Size : ::testing::Environment {
        void SetUp() override { testsupport::setHeadlessSize(960, 640); }
    };
    return new Size;
}());

using Golden = zootest::ZooTest;

TEST_F(Golden, SmallSeededZoo) {
    core::updatePlayerZooDimensionsDB(9, 9);
    // A fenced desert with two zebras, a shop and a stand, trees, flowers and a
    // bench, and a sidewalk cross between them.
    addSidewalkCross(8);
    addRow("desert", 0, 0);
    addRow("hamburger", 5, 0);
    addRow("cottoncandy", 0, 5);
    addRow("tree", 5, 5);
    addRow("cherrytree", 7, 5);
    addRow("greenevergreen", 8, 7);
    addRow("redbush", 5, 8);
    addRow("ydaisy", 6, 6);
    addRow("zebrabench", 2, 7, -1);
    addRow("zebra", 0, 3);
    addRow("zebra", 0, 3);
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
    ui::dialog::close(box);
}

}  // namespace
