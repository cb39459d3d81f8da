// The tutorial on a new player's empty zoo, from the language chooser to its
// end, driven as the player and the screens that move it on would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/cataloguelookups.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/levels.h"
#include "core/services.h"
#include "core/translation.h"
#include "platform/db.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "support/dialog_taps.h"
#include "ui/dialog.h"
#include "zoo/zoohost.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zootutorial.h"
#include "zoo_fixture.h"

namespace {

class Tutorial : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        // A new player at every start: the tutorial off, at its first step.
        core::setTutorialOn(0);
        core::setTutorialMode(-1);
        core::setTutorialAnimalView(0);
        core::playerPoints = 0;
        core::playerCoins = 20000;
        core::translationKey = "english";
        core::services().storePlayerText = [](const std::string& column, const std::string& value) {
            core::updatePlayerDBText(column, value);
        };
        quests::loadQuests();
        ASSERT_TRUE(core::db.run("DELETE FROM currentquests"));
        ASSERT_GT(quests::addQuest(1), 0);
        // A quest that counts zebras bought and never finishes.
        ASSERT_TRUE(core::db.run(
            "INSERT INTO currentquests (deviceid, questimage, questname, queststatus, qc1, s1, g1) VALUES (?, "
            "'zebra.png', 'zebras', 0, 'buy*zebra', 0, 99)",
            {core::playerID}));
        quests::readQuestInfo();
    }

    static zoo::ItemInfo2 zebra() { return zootest::animalOffer("zebra", 100); }
    long long zebrasCounted() {
        auto rows = core::db.query("SELECT s1 FROM currentquests WHERE questname = 'zebras'");
        return platform::db::asInt(rows.at(0), "s1");
    }
    ui::dialog::DialogBoxPtr stepDialog() {
        return std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.findByName("tutorialDialog"));
    }
    std::string stepText() {
        auto box = stepDialog();
        return box && driver.isShown(box) ? box->options.text.value_or("") : "";
    }
    void closeStep() {
        driver.step(2);
        testsupport::tapDialogButton(driver, stepDialog(), 0);
        driver.step();
        EXPECT_FALSE(driver.findByName("tutorialDialog"));
    }
    platform::ObjectPtr arrow() { return driver.findByName("tutorialArrow"); }
    // The quest column, set visible.
    bool columnVisible() {
        auto column = driver.findByName("questColumn");
        EXPECT_TRUE(column);
        return column && column->isVisible;
    }
    static long long pointsForLevel(int level) {
        long long p = 0;
        while (core::getLevel(p) < level) ++p;
        return p;
    }
};

TEST_F(Tutorial, ANewZooRunsFromTheLanguageChooserToTheEnd) {
    enterZoo();
    EXPECT_EQ(core::tutorialOn, 1);
    ASSERT_TRUE(driver.shownByName("languageChooser")) << "only the chooser at first";
    EXPECT_FALSE(driver.findByName("tutorialDialog"));
    EXPECT_FALSE(columnVisible());
    auto mark = driver.findByName("languageCheckmark");
    auto english = driver.findByName("language-english");
    EXPECT_DOUBLE_EQ(mark->x, english->x + 35) << "on the current language";

    ASSERT_TRUE(driver.screenshot(testsupport::makeTempDir("tutorial") + "/language-chooser.png"));
    ASSERT_TRUE(driver.tapName("language-german"));
    EXPECT_DOUBLE_EQ(mark->x, driver.findByName("language-german")->x + 35);
    ASSERT_TRUE(driver.tapName("languageOk"));
    driver.step();
    EXPECT_EQ(core::translationKey, "german");
    EXPECT_EQ(platform::db::asText(core::GetData("player").front(), "translationkey"), "german");
    EXPECT_FALSE(driver.findByName("languageChooser"));
    EXPECT_EQ(core::tutorialMode, 1);
    EXPECT_EQ(stepText(), core::getTranslationText("tutorialintro"));
    EXPECT_EQ(core::getTranslationText("tutorialintro").substr(0, 10), "Willkommen");
    EXPECT_DOUBLE_EQ(arrow()->x, 435);

    // The options button: the store step.
    closeStep();
    ASSERT_TRUE(driver.tapName("optionsButton"));
    EXPECT_EQ(core::tutorialMode, 2);

    // The first animal, bought: no quest counts it; the arrow points at it on the map.
    zs().screenGroup->buyZooItem(zebra());
    EXPECT_EQ(core::tutorialMode, 3);
    EXPECT_EQ(zebrasCounted(), 0);
    EXPECT_EQ(arrow()->parent(), zs().worldGroup.get());
    EXPECT_EQ(stepText(), core::getTranslationText("tutorialtapanimal"));

    // Its dialog, the clean game and the feed button move the steps on.
    const char* const keys[] = {"tutorialclean", "tutorialfeed", "tutorialzooshow", "tutorialclosedialog"};
    for (int mode = 3; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        zs().tutorial.render(core::tutorialMode);
        EXPECT_EQ(core::tutorialMode, mode + 1);
        EXPECT_EQ(stepText(), core::getTranslationText(keys[mode - 3]));
        EXPECT_EQ(arrow()->parent(), zs().rootGroup.get());
    }
    EXPECT_EQ(core::tutorialAnimalView, 1);
    EXPECT_DOUBLE_EQ(arrow()->rotation, 180);

    // The tutorial's activities earn points, but no level-up shows meanwhile.
    core::addPoints(pointsForLevel(2));
    EXPECT_FALSE(zoo::checkNewLevel(zs()));

    // Closing the animal's dialog: the quests.
    zs().tutorial.render(8);
    EXPECT_EQ(core::tutorialMode, 9);
    EXPECT_EQ(stepText(), core::getTranslationText("tutorialquests"));
    EXPECT_TRUE(driver.shownByName("questColumn"));
    EXPECT_DOUBLE_EQ(arrow()->x, 99);
    EXPECT_DOUBLE_EQ(arrow()->rotation, 90);
    auto piece = zs().trash.pieces().back();
    EXPECT_EQ(piece->parent(), zs().worldGroup.get()) << "the tutorial's own piece of trash";
    EXPECT_TRUE(piece->hasTouchListeners());
    double right = 0;
    for (int frame = 0; frame < 40; ++frame) {
        driver.step();
        right = std::max(right, arrow()->x);
    }
    EXPECT_NEAR(right, 149, 1) << "bouncing sideways";

    const std::string shot = testsupport::makeTempDir("tutorial") + "/tutorial-quests.png";
    ASSERT_TRUE(driver.screenshot(shot));

    // Its dialog closed, the tutorial is over: level-ups and purchases count again.
    closeStep();
    EXPECT_EQ(core::tutorialOn, 0);
    EXPECT_TRUE(zoo::checkNewLevel(zs())) << "the level reached in the tutorial";
    zs().screenGroup->buyZooItem(zebra());
    EXPECT_EQ(zebrasCounted(), 1);
}

TEST_F(Tutorial, AQuestTapWhileTheArrowIsShownEndsItAndOpensTheList) {
    // Back from the tutorial's zoo show, the animal's dialog is closed.
    core::setTutorialOn(1);
    core::setTutorialMode(7);
    addRow("tree", 0, 0);
    enterZoo();
    EXPECT_FALSE(driver.findByName("tutorialDialog")) << "nothing shows in this step";
    EXPECT_FALSE(columnVisible());
    zs().tutorial.render(8);
    ASSERT_TRUE(arrow());
    auto icon = driver.findByName("questIcon");
    ASSERT_TRUE(icon);
    driver.step(2);
    testsupport::tapDialogButton(driver, stepDialog(), 0);
    EXPECT_EQ(core::tutorialOn, 0) << "the last step's dialog ends the tutorial";

    // The arrow still points at the column: a tap on a quest removes it and opens the list.
    ASSERT_TRUE(driver.tapObject(std::static_pointer_cast<platform::Group>(icon)->findByName("questButton")));
    EXPECT_FALSE(arrow());
    EXPECT_TRUE(driver.findByName("questTasks"));
    EXPECT_EQ(core::tutorialOn, 0);
}

TEST_F(Tutorial, ALaterBuildShowsTheLastStepAndEndsTheTutorial) {
    core::setTutorialOn(1);
    core::setTutorialMode(9);
    addRow("tree", 0, 0);
    enterZoo();
    EXPECT_EQ(core::tutorialMode, 10);
    EXPECT_EQ(stepText(), core::getTranslationText("tutorialbuildzoo2"));
    EXPECT_EQ(core::tutorialOn, 0);
}

TEST_F(Tutorial, AZooWithItemsAndNoTutorialRunningShowsNone) {
    addRow("tree", 0, 0);
    enterZoo();
    EXPECT_EQ(core::tutorialOn, 0);
    EXPECT_FALSE(driver.findByName("languageChooser"));
    // The next animal bought while the player still has no points starts it again.
    zs().screenGroup->buyZooItem(zebra());
    EXPECT_EQ(core::tutorialOn, 1);
    EXPECT_TRUE(driver.findByName("languageChooser"));
}

}  // namespace
