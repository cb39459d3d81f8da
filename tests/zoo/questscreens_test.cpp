// The quest column, the task lists with their go and skip buttons, the reward
// and level-up dialogs on the owner's zoo, driven through taps as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/database.h"
#include "core/zooawards.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/levels.h"
#include "core/servertime.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/db.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/scene.h"
#include "quests/questengine.h"
#include "support/dialog_taps.h"
#include "ui/dialog.h"
#include "ui/gamebar.h"
#include "ui/overlay.h"
#include "zoo/questrewards.h"
#include "zoo/questscreens.h"
#include "zoo/zoofurniture.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

using platform::db::asInt;
using TouchPhase = platform::TouchPhase;

// An overlay that only records that it opened.
class StubOverlay : public ui::Overlay {
public:
    StubOverlay(std::string name, platform::Json params) : ui::Overlay(std::move(name)), params(std::move(params)) {}
    // The parameters the opener handed over, kept so that a test can read them back, as GoTargets
    // does for the studio's mode.
    platform::Json params;
};

// The name is captured by value because the registered factory runs long after this call, when the
// reference argument may be gone.
ui::overlays::Factory stubNamed(const std::string& name) {
    return [name](const platform::Json& p) { return std::make_shared<StubOverlay>(name, p); };
}

// One quest with a single step. Every field but the name has a default, so {"one"} gives a quest
// at 0 of 1 that pays 10 coins and 5 points. Status 1 with progress equal to goal, as in {"first",
// 1, 1, 1}, is a finished quest whose reward is still owed, and the reward tests rely on its
// dialog opening when the zoo is built.
struct QuestRow {
    QuestRow(std::string name, int status = 0, int progress = 0, int goal = 1, std::string buttoncode = "go*done",
             long long coins = 10, long long points = 5, std::string story = "")
        : name(std::move(name)), status(status), progress(progress), goal(goal), buttoncode(std::move(buttoncode)),
          coins(coins), points(points), story(std::move(story)) {}
    std::string name;
    int status, progress, goal;
    std::string buttoncode;
    long long coins, points;
    std::string story;
};

// The owner's zoo past the tutorial, with a tree on it and the quests a test adds.
class QuestScreens : public zootest::ZooTest {
protected:
    // The fixture's own setup comes first because the rows below need its database. The quest
    // table is emptied and then read again, so the in-memory quest list starts as empty as the
    // table and icon positions depend on the test's own quests alone.
    void SetUp() override {
        ZooTest::SetUp();
        core::setTutorialOn(0);
        core::playerPoints = 1;
        // No level-up unless a test asks for one.
        core::setLevel(99);
        addRow("tree", 0, 0);
        ASSERT_TRUE(core::db.run("DELETE FROM currentquests"));
        quests::readQuestInfo();
    }
    // Overlay factories are registered globally, so the stubs are dropped here or they would carry
    // over into the next test.
    void TearDown() override {
        ui::overlays::reset();
        ZooTest::TearDown();
    }

    // Inserts the row and reloads the quest list, which lets a test add quests before or after the
    // zoo is built. Steps two to five get -1 for state and goal, leaving one step. The bound
    // values follow the column order, where the button code stands between progress and goal. The
    // returned id is read after the reload, so it is right as long as reading the quests inserts
    // nothing.
    long long addQuest(const QuestRow& q) {
        EXPECT_TRUE(core::db.run(
            "INSERT INTO currentquests (deviceid, questimage, questname, queststatus, questfinished, i1, qc1, d1, s1, "
            "bc1, g1, s2, g2, s3, g3, s4, g4, s5, g5, qcoins, qpoints, queststory) VALUES (?, 'trash.png', ?, ?, 0, "
            "'trash.png', 'remove*trash', ?, ?, ?, ?, -1, -1, -1, -1, -1, -1, -1, -1, ?, ?, ?)",
            {core::playerID, q.name, static_cast<long long>(q.status), "Pick up " + q.name,
             static_cast<long long>(q.progress), q.buttoncode, static_cast<long long>(q.goal), q.coins, q.points,
             q.story}));
        quests::readQuestInfo();
        return core::db.lastInsertId();
    }
    // Gathers the icons in child order and passes over other children of the column. The zoo must
    // be entered first, since the column is used without a null check. The list is built anew on
    // each call, so positions shift once a quest goes: after the first is skipped, the second is
    // at 0.
    std::vector<std::shared_ptr<zoo::QuestIcon>> icons() {
        std::vector<std::shared_ptr<zoo::QuestIcon>> out;
        for (auto& child : std::dynamic_pointer_cast<platform::Group>(driver.findByName("questColumn"))->children())
            if (auto icon = std::dynamic_pointer_cast<zoo::QuestIcon>(child)) out.push_back(icon);
        return out;
    }
    // Takes a position in the column, not a quest id; a position past the end throws from at(). A
    // failed ASSERT in here ends this helper but not the test that called it, which is why some
    // tests check the list again.
    void openTasks(std::size_t icon) {
        auto button = icons().at(icon)->findByName("questButton");
        ASSERT_TRUE(driver.tapObject(button));
        driver.step();
        ASSERT_TRUE(taskList());
    }
    // The open task list (none when closed).
    std::shared_ptr<ui::rowlist::List> taskList() {
        return std::dynamic_pointer_cast<ui::rowlist::List>(driver.findByName("questTasks"));
    }
    // True while even one of the three parts is left, so a false result means that the list, its
    // backdrop and its header are all gone.
    bool taskListParts() {
        return driver.findByName("questTasks") || driver.findByName("questBackdrop") || driver.findByName("questHeader");
    }
    // Asks the table and not the quest list in memory, so it tells whether the quest would survive
    // leaving the zoo.
    bool questExists(long long id) {
        return !core::db.query("SELECT id FROM currentquests WHERE id = ?", {id}).empty();
    }
    // Gives null both when nothing has that name and when the object found is not a dialog box.
    ui::dialog::DialogBoxPtr dialogNamed(const std::string& name) {
        return std::dynamic_pointer_cast<ui::dialog::DialogBox>(zs().rootGroup->findByName(name));
    }
    platform::ObjectPtr rewardDialog() { return driver.shownByName("questRewardMenu"); }
    // Serves the reward and the level-up dialog alike, which differ in the button's name. With two
    // reward dialogs open the name is ambiguous, and the test for that case taps the button object
    // instead.
    void tapYay(const char* name = "rewardYay") {
        driver.step(20);  // the dialog has slid in
        ASSERT_TRUE(driver.tapName(name));
        driver.step();
    }
    // Finds the smallest point total that reaches a level by counting up from zero, so the tests
    // hold whatever the thresholds are. The level must be one that getLevel can reach, or the loop
    // does not end.
    static long long pointsForLevel(int level) {
        long long p = 0;
        while (core::getLevel(p) < level) ++p;
        return p;
    }
};

TEST_F(QuestScreens, IconsStackDownTheColumnAndCloseUpAfterOneGoes) {
    for (const char* name : {"one", "two", "three"}) addQuest({name});
    enterZoo();
    auto column = icons();
    ASSERT_EQ(column.size(), 3u);
    for (std::size_t k = 0; k < column.size(); ++k) {
        // Icons stand 75 apart from 50 on: k = 0, 1, 2 gives 50, 125 and 200.
        EXPECT_DOUBLE_EQ(column[k]->y, 75.0 * static_cast<double>(k + 1) - 25) << k;
        EXPECT_DOUBLE_EQ(column[k]->x, 0);
        EXPECT_DOUBLE_EQ(column[k]->xScale, 0.65);
    }
    // The column keeps the order of the quest list, so the second icon carries the second quest's
    // id.
    EXPECT_EQ(column[1]->questIndex, asInt(core::questInfo[1], "id"));

    column[0]->removeSelf();
    zs().questColumn.restackIcons();
    // Removing the icon leaves a gap until restackIcons starts the move. After 8 frames the second
    // icon must be strictly between its old 125 and its new 50, which rules out a jump; after 18
    // in all, both icons must have arrived.
    driver.step(8);
    EXPECT_GT(column[1]->y, 50);
    EXPECT_LT(column[1]->y, 125) << "on its way up";
    driver.step(10);
    EXPECT_DOUBLE_EQ(column[1]->y, 50);
    EXPECT_DOUBLE_EQ(column[2]->y, 125);

    // An icon of a quest that is not listed stands first; id 0 makes none.
    EXPECT_DOUBLE_EQ(zs().questColumn.newIcon(999)->y, 50);
    EXPECT_FALSE(zs().questColumn.newIcon(0));
}

// Runs three step states through the same list and checks after each close that the zoo is back as
// it was.
TEST_F(QuestScreens, TheTaskListShowsStoryStepsAndRewardAndCloses) {
    struct Case {
        QuestRow row;
        bool goButton, checkmark;
    };
    // The step's button follows from progress and button code: 0 of 3 with a code shows go, 3 of 3
    // shows the checkmark in its place, and 0 of 1 with an empty code shows neither. The "done"
    // quest keeps status 0, so its list can be opened without a reward dialog in the way.
    const std::vector<Case> cases = {
        {{"open", 0, 0, 3, "go*done", 25, 7, "A long story"}, true, false},
        {{"done", 0, 3, 3, "go*done"}, false, true},
        {{"nowhere", 0, 0, 1, ""}, false, false},
    };
    for (const auto& c : cases) addQuest(c.row);
    enterZoo();
    // Counted with the zoo running and no list open. Each close must return to this number, so a
    // listener left behind by a list shows up at once.
    const auto loops = platform::frameListenerCount();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].row.name);
        openTasks(k);
        auto list = taskList();
        ASSERT_TRUE(list);
        EXPECT_FALSE(loopRegistered()) << "the zoo stands still";
        ASSERT_EQ(list->rows.size(), 3u) << "story, step, reward";
        EXPECT_EQ(driver.findByName("questTitle")->text(), cases[k].row.name);
        auto story = list->rows[0];
        EXPECT_EQ((*story->data)["itemstatus"], -3);
        // A quest without a story gets the stock greeting, so the first row is there in all three
        // cases.
        EXPECT_EQ((*story->data)["itemdescription"],
                  cases[k].row.story.empty() ? "Hi...let's do another quest :)" : cases[k].row.story);
        auto step = list->rows[1];
        // The progress label reads progress over goal: "0/3", "3/3" and "0/1" for the three cases.
        EXPECT_EQ(step->findByText(std::to_string(cases[k].row.progress) + "/" + std::to_string(cases[k].row.goal)) !=
                      nullptr,
                  true);
        EXPECT_EQ(step->findByName("goButton") != nullptr, cases[k].goButton);
        EXPECT_EQ(step->findByName("stepDone") != nullptr, cases[k].checkmark);
        auto reward = list->rows[2];
        EXPECT_TRUE(reward->findByText("+" + std::to_string(cases[k].row.coins)));
        // Skip belongs to the reward row, so it is offered even when the step is done or has no go
        // button.
        EXPECT_TRUE(reward->findByName("skipButton"));

        ASSERT_TRUE(driver.tapName("questClose"));
        EXPECT_FALSE(taskListParts());
        EXPECT_TRUE(loopRegistered());
        EXPECT_EQ(platform::frameListenerCount(), loops);
    }

    // A touch that moves 15 points opens nothing.
    auto p = screenCentre(icons()[0]->findByName("questButton"));
    driver.touch(TouchPhase::Began, p.x, p.y);
    driver.touch(TouchPhase::Ended, p.x + 15, p.y);
    EXPECT_FALSE(driver.findByName("questBackdrop"));
}

// Checks that a picture gets written, not what it looks like; nothing compares its contents.
TEST_F(QuestScreens, ScreenshotOfATaskList) {
    addQuest({"Clean up", 0, 1, 3, "go*done", 40, 12, "The zoo is a mess, help the keepers pick up the trash!"});
    enterZoo();
    openTasks(0);
    driver.step(5);
    const std::string path = testsupport::makeTempDir("quest-screens") + "/quest-tasks.png";
    ASSERT_TRUE(driver.screenshot(path));
    EXPECT_TRUE(platform::files::exists(path));
}

TEST_F(QuestScreens, GoTargets) {
    // Stubs take the place of these two overlays, so the test sees where go leads without running
    // a store or studio. The nursery is not stubbed here, because its cage change is part of what
    // is checked.
    ui::overlays::registerOverlay("zoostoremain", stubNamed("zoostoremain"));
    ui::overlays::registerOverlay("inkpatch", stubNamed("inkpatch"));
    platform::scenes::registerScene("selectavatar", [] { return std::make_unique<zootest::BlankScene>(); });
    const long long store = addQuest({"store", 0, 0, 1, "go*zoostoremain"});
    addQuest({"draw", 0, 0, 1, "go*inkpatch"});
    enterZoo();

    // The store menu opens on the host, the list gone and the loop left to the host.
    openTasks(0);
    ASSERT_TRUE(driver.tapName("goButton"));
    EXPECT_FALSE(taskList());
    ASSERT_TRUE(zs().screenGroup->isOverlayOpen("zoostoremain"));
    // Closing the list would normally restart the zoo's loop. Here an overlay has taken over, so
    // the loop must stay stopped until that overlay closes.
    EXPECT_FALSE(loopRegistered());
    zs().screenGroup->openOverlays().back()->close();
    EXPECT_TRUE(loopRegistered());
    // Following go must not use up the quest.
    EXPECT_TRUE(questExists(store));

    // The drawing studio in its quest mode.
    openTasks(1);
    ASSERT_TRUE(driver.tapName("goButton"));
    ASSERT_TRUE(zs().screenGroup->isOverlayOpen("inkpatch"));
    auto studio = std::dynamic_pointer_cast<StubOverlay>(zs().screenGroup->openOverlays().back());
    EXPECT_EQ(studio->params["mode"], 1);
    studio->close();

    // The nursery opens in its own cage; closing it brings the map back in the zoo's cage.
    ASSERT_TRUE(core::db.run("UPDATE currentquests SET bc1 = 'go*nursery' WHERE id = ?", {store}));
    // The list is built from the quests in memory, so changing the table alone would leave the old
    // target on the button. The same row is redirected twice, which keeps it at position 0.
    quests::readQuestInfo();
    openTasks(0);
    ASSERT_TRUE(driver.tapName("goButton"));
    EXPECT_FALSE(taskList());
    ASSERT_TRUE(zs().screenGroup->isOverlayOpen("nursery"));
    // The current cage is shared state: 2 while the nursery is open, and it has to be 1 again
    // afterwards or the map would come back in the wrong cage.
    EXPECT_EQ(core::currentZooCage, 2);
    driver.step(8);
    ASSERT_TRUE(driver.tapName("nurseryclose"));
    EXPECT_TRUE(loopRegistered());
    EXPECT_EQ(core::currentZooCage, 1);

    // A player without an avatar going to the community is sent to the dresser.
    ASSERT_TRUE(core::db.run("UPDATE currentquests SET bc1 = 'go*community' WHERE id = ?", {store}));
    quests::readQuestInfo();
    // "00000" is the value for a player with no avatar. It has to be set before the tap, since
    // that is when the way to the community is chosen.
    core::playerAvatar = "00000";
    openTasks(0);
    ASSERT_TRUE(driver.tapName("goButton"));
    EXPECT_TRUE(driver.stepUntilScene("selectavatar"));
}

TEST_F(QuestScreens, ThePhotoGoSavesAPhotoAndPaysAFinishedPhotoQuestAtOnce) {
    // Inserted by hand because addQuest fixes the step's condition to remove*trash, while this
    // quest needs photo*all. It starts unfinished at 0 of 1, so the reward below can come only
    // from the photo just taken.
    ASSERT_TRUE(core::db.run(
        "INSERT INTO currentquests (deviceid, questimage, questname, queststatus, i1, qc1, d1, s1, bc1, g1, s2, g2, "
        "s3, g3, s4, g4, s5, g5, qcoins, qpoints) VALUES (?, 'q.png', 'photo', 0, 'q.png', 'photo*all', 'Take a "
        "photo', 0, 'go*photo', 1, -1, -1, -1, -1, -1, -1, -1, -1, 30, 4)",
        {core::playerID}));
    quests::readQuestInfo();
    // Sends the photo to a folder under the test's documents directory and away from the user's
    // own pictures. The variable applies to the whole process, so it is removed again right after
    // the tap.
    const std::string album = driver.documentsDir() + "/album";
    ::setenv("XDG_PICTURES_DIR", album.c_str(), 1);
    enterZoo();
    openTasks(0);
    ASSERT_TRUE(driver.tapName("goButton"));
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_FALSE(taskList());
    EXPECT_TRUE(loopRegistered()) << "the map runs on";
    EXPECT_TRUE(rewardDialog()) << "the finished photo quest's reward";
    bool saved = false;
    // rfind with position 0 can match only at the start, so this tests for the "zoophoto-" prefix.
    // Iterating a folder that does not exist throws, which fails the test too.
    for (const auto& entry : std::filesystem::directory_iterator(album))
        saved = saved || entry.path().filename().string().rfind("zoophoto-", 0) == 0;
    EXPECT_TRUE(saved) << "the photo lands in the album";
}

TEST_F(QuestScreens, TheFirstSkipOfADayIsFreeALaterOneCostsOneBuck) {
    const long long first = addQuest({"first"});
    const long long second = addQuest({"second"});
    // A single buck makes both rules visible: it must still be there after the free skip and be
    // gone after the paid one.
    core::playerBucks = 1;
    enterZoo();
    const int index = core::playerQuestIndex;

    openTasks(0);
    ASSERT_TRUE(driver.tapName("skipButton"));
    EXPECT_FALSE(questExists(first));
    EXPECT_FALSE(taskList()) << "no question asked";
    EXPECT_FALSE(dialogNamed("skipMenu"));
    // The second quest has moved up, which is why the next openTasks takes position 0 again.
    EXPECT_EQ(icons().size(), 1u);
    EXPECT_NE(core::playerQuestIndex, index) << "the quest index moved on";
    EXPECT_EQ(core::playerBucks, 1);
    EXPECT_TRUE(loopRegistered());

    // The second skip asks; no keeps everything.
    openTasks(0);
    ASSERT_TRUE(driver.tapName("skipButton"));
    auto ask = dialogNamed("skipMenu");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->options.text,
              core::getTranslationText("skiponequest") + "...do you want to use 1 zoo buck to skip this quest?");
    // Button 1 is no and button 0 is yes, here and in the offer of bucks in the next test.
    testsupport::tapDialogButton(driver, ask, 1);
    EXPECT_TRUE(ask->isRemoved());
    EXPECT_TRUE(questExists(second));
    // After a no the list is still open, so skip can be tapped again below without reopening it.
    EXPECT_TRUE(taskList());

    // Yes takes exactly the one buck.
    ASSERT_TRUE(driver.tapName("skipButton"));
    testsupport::tapDialogButton(driver, dialogNamed("skipMenu"), 0);
    EXPECT_EQ(core::playerBucks, 0);
    EXPECT_FALSE(questExists(second));
    EXPECT_TRUE(icons().empty());
    EXPECT_FALSE(taskList());
}

TEST_F(QuestScreens, APaidSkipWithoutBucksOffersSomeAndChargesNothing) {
    // Marks the day's free skip as used, so the very first tap already asks for a buck.
    core::updateNotification("skipquest");
    const long long id = addQuest({"kept"});
    core::playerBucks = 0;
    ui::overlays::registerOverlay("coinstoremain", stubNamed("coinstoremain"));
    enterZoo();
    openTasks(0);
    // The first round turns the offer down and the second accepts it. The list is opened once,
    // before the loop, so the second round also proves that refusing leaves it usable.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(driver.tapName("skipButton"));
        testsupport::tapDialogButton(driver, dialogNamed("skipMenu"), 0);
        auto offer = dialogNamed("skipMenuZooBucks");
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->options.text,
                  "You need to have some zoo bucks to skip the quest. Do you want to get some :)");
        EXPECT_TRUE(questExists(id));
        EXPECT_EQ(core::playerBucks, 0);
        EXPECT_TRUE(taskList()) << "the list stays open";
        // No first, then yes: the coins menu.
        testsupport::tapDialogButton(driver, offer, attempt == 0 ? 1 : 0);
        EXPECT_TRUE(offer->isRemoved());
    }
    EXPECT_TRUE(zs().screenGroup->isOverlayOpen("coinstoremain"));
}

TEST_F(QuestScreens, YayPaysTheRewardOnceAndTheNextFollows) {
    const long long first = addQuest({"first", 1, 1, 1, "go*done", 40, 7});
    const long long second = addQuest({"second", 1, 1, 1, "go*done", 15, 3});
    enterZoo();
    // Both quests are owed a reward at entry, but the first one's dialog comes alone; the second
    // opens when the first is answered.
    ASSERT_TRUE(rewardDialog());
    EXPECT_TRUE(driver.shownByName("questRewardMenu"));
    // The amount, wrapped beside the guide: "+40 " on its first line.
    EXPECT_TRUE(driver.findByText("+40 "));
    // Taken with the dialog already open, so the later sums also show that opening it pays
    // nothing.
    const long long coins = core::playerCoins, points = core::playerPoints;

    tapYay();
    EXPECT_EQ(core::playerCoins, coins + 40);
    EXPECT_EQ(core::playerPoints, points + 7);
    EXPECT_FALSE(questExists(first));
    // The second quest's dialog followed at once.
    EXPECT_TRUE(driver.findByText("+15 "));
    tapYay();
    // 40 from the first quest and 15 from the second.
    EXPECT_EQ(core::playerCoins, coins + 55);
    EXPECT_FALSE(questExists(second));
    EXPECT_FALSE(rewardDialog());
    EXPECT_FALSE(driver.findByName("questRewardMenu"));

    // A dialog of a row gone already pays nothing.
    zs().questRewards.show(40, 7, "gone", first);
    // The payment depends on the quest's row still being there. This dialog names the first quest,
    // whose row went with its payment, so yay closes it and the coins stay at 55 above the start.
    tapYay();
    EXPECT_EQ(core::playerCoins, coins + 55);
    EXPECT_FALSE(rewardDialog());
}

TEST_F(QuestScreens, TwoOpenRewardDialogsPayTheirOwnAndARaisedLevelOpensTheLevelUp) {
    // Starts at level 1 with no points, and the quest pays exactly the points where level 2
    // begins, so its yay must raise the level by one.
    core::playerPoints = 0;
    core::setLevel(1);
    addQuest({"big", 1, 1, 1, "go*done", 40, pointsForLevel(2)});
    enterZoo();
    ASSERT_TRUE(rewardDialog());
    // A second quest finishes while the first dialog is open: its dialog opens over it.
    addQuest({"next", 1, 1, 1, "go*done", 15, 0});
    EXPECT_TRUE(zs().questRewards.showNext());
    // Neither quest is paid yet and both rows still exist, so the false result comes from
    // remembering which dialogs were opened, not from the table.
    EXPECT_FALSE(zs().questRewards.showNext()) << "each quest's dialog opens once";
    const long long coins = core::playerCoins;

    // The upper dialog pays its own reward.
    driver.step(20);
    // Later children are drawn on top, so back() is the upper dialog. It must be called again
    // after each yay, because a closed dialog drops out of the children.
    auto dialogs = [&] {
        std::vector<platform::GroupPtr> out;
        for (auto& child : zs().rootGroup->children())
            if (child->name == "questRewardMenu") out.push_back(std::static_pointer_cast<platform::Group>(child));
        return out;
    };
    ASSERT_EQ(dialogs().size(), 2u);
    // Both dialogs have a button of this name, so the button is looked up inside the one that is
    // meant.
    ASSERT_TRUE(driver.tapObject(dialogs().back()->findByName("rewardYay")));
    EXPECT_EQ(core::playerCoins, coins + 15);
    ASSERT_EQ(dialogs().size(), 1u);

    // The first one raises the level: the level-up dialog opens.
    ASSERT_TRUE(driver.tapObject(dialogs().back()->findByName("rewardYay")));
    EXPECT_EQ(core::playerCoins, coins + 55);
    EXPECT_EQ(core::playerLevel, 2);
    ASSERT_TRUE(driver.shownByName("newLevelDialog"));
    // The level-up dialog replaces the last reward dialog; none may be left under it.
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(QuestScreens, ScreenshotOfARewardDialog) {
    addQuest({"Tidy zoo", 1, 1, 1, "go*done", 40, 7});
    enterZoo();
    driver.step(40);  // slid in, the stars have burst
    ASSERT_TRUE(rewardDialog());
    ASSERT_TRUE(driver.screenshot(testsupport::makeTempDir("quest-screens") + "/quest-reward.png"));
}

// The quest's row is the record of what is owed: it stays until yay, so a reward left open
// survives a rebuild, and it goes with the payment, so a third build has nothing to show.
TEST_F(QuestScreens, ARewardLeftUnansweredShowsAgainAtTheNextBuildAndIsPaidOnce) {
    const long long id = addQuest({"left", 1, 1, 1, "go*done", 40, 7});
    enterZoo();
    ASSERT_TRUE(rewardDialog());
    const long long coins = core::playerCoins;
    // The player leaves the screen with the dialog open.
    zs().tearDown();
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step(2);
    // Leaving with the dialog open neither pays nor drops the reward. A level-up dialog behaves
    // the other way and is paid as the screen goes.
    EXPECT_TRUE(questExists(id));
    EXPECT_EQ(core::playerCoins, coins);

    enterZoo();
    ASSERT_TRUE(rewardDialog());
    tapYay();
    EXPECT_EQ(core::playerCoins, coins + 40);
    EXPECT_FALSE(questExists(id));
    zs().tearDown();
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step(2);
    enterZoo();
    EXPECT_FALSE(rewardDialog());
    EXPECT_EQ(core::playerCoins, coins + 40);
}

TEST_F(QuestScreens, TheHostsCloseShowsARewardFinishedInAnOverlayOnlyOnce) {
    enterZoo();
    // Added after the zoo was built, so the build could not have shown it. Closing the host stands
    // for the return from an overlay in which the quest was finished.
    addQuest({"inside", 1, 1, 1, "go*done", 40, 7});
    zs().screenGroup->close();
    zs().screenGroup->close();
    int dialogs = 0;
    // Adds 1 for each child whose name matches.
    for (auto& child : zs().rootGroup->children()) dialogs += child->name == "questRewardMenu";
    EXPECT_EQ(dialogs, 1);
}

TEST_F(QuestScreens, LevelUpDialogs) {
    struct Case {
        int level;
        std::vector<std::string> images;  // empty: the free gifts
    };
    // The images are listed in slot order. Level 2 unlocks two items, so its third slot holds
    // blank.png; levels 35 and 50 unlock none and give three gifts.
    const std::vector<Case> cases = {
        {5, {"panda-store.png", "hdstand-store.png", "redbush-store.png"}},
        {2, {"tiger-store.png", "monkey-store.png", "blank.png"}},
        {35, {}},
        {50, {}},
    };
    enterZoo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Counted before the dialog opens, because the gifts are stored when it is shown and not
        // at yay.
        const auto stored = core::GetZooItems(1, -1).size();
        const long long coins = core::playerCoins;
        zs().questRewards.showNewLevel(c.level);
        auto dialog = std::dynamic_pointer_cast<platform::Group>(driver.shownByName("newLevelDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(zs().screenGroup->isPartOpen(dialog));
        auto title = dialog->findByName("rewardUnlockTitle");
        if (c.images.empty()) {
            EXPECT_EQ(title->text(), core::getTranslationText("freegiftswon"));
            auto rows = core::GetZooItems(1, -1);
            ASSERT_EQ(rows.size(), stored + 3) << "in storage before yay";
            // The new rows come after those already stored, so the three gifts are the ones from
            // index stored on.
            for (std::size_t k = stored; k < rows.size(); ++k) {
                EXPECT_EQ(platform::db::asText(rows[k], "itemcategory"), "deco");
                EXPECT_EQ(asInt(rows[k], "cageid"), 1);
            }
        } else {
            EXPECT_EQ(title->text(), core::getTranslationText("itemsunlocked"));
            for (int k = 0; k < 3; ++k) {
                auto image = std::dynamic_pointer_cast<platform::Image>(
                    dialog->findByName("rewardUnlock" + std::to_string(k + 1)));
                ASSERT_TRUE(image);
                EXPECT_EQ(image->file(), c.images[static_cast<std::size_t>(k)]);
            }
            // An unlock makes items available but puts nothing into storage.
            EXPECT_EQ(core::GetZooItems(1, -1).size(), stored);
        }
        EXPECT_EQ(core::playerCoins, coins) << "the coins come with yay";
        tapYay("levelUpYay");
        EXPECT_EQ(core::playerCoins, coins + 1000);
        EXPECT_TRUE(dialog->isRemoved());
        // The host must be free again, or the next level's dialog would open over a blocked
        // screen.
        EXPECT_FALSE(zs().screenGroup->isModal());
    }
}

TEST_F(QuestScreens, PointsThatJumpLevelsGiveOneDialogAndOnePayment) {
    // Points and level agree at 3 before the zoo is built, so nothing is due at entry. The points
    // added later land exactly on the start of level 5, passing level 4 on the way.
    core::playerPoints = pointsForLevel(3);
    core::setLevel(3);
    enterZoo();
    core::addPoints(pointsForLevel(5) - core::playerPoints);
    const long long coins = core::playerCoins;
    EXPECT_TRUE(zoo::checkNewLevel(zs()));
    EXPECT_FALSE(zoo::checkNewLevel(zs())) << "announced once";
    EXPECT_EQ(core::playerLevel, 5);
    // The announced level is written to the player's row as well, not just held in memory.
    EXPECT_EQ(asInt(core::GetData("player").front(), "announcedlevel"), 5);
    int dialogs = 0;
    for (auto& child : zs().rootGroup->children()) dialogs += child->name == "newLevelDialog";
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(findIn(driver.shownByName("newLevelDialog"), "rewardUnlock1"));
    tapYay("levelUpYay");
    // Two levels were gained, but a single dialog pays a single 1000.
    EXPECT_EQ(core::playerCoins, coins + 1000);

    // A dialog open when the screen goes is paid as it goes.
    zs().questRewards.showNewLevel(6);
    zs().tearDown();
    // The second 1000 is paid by the teardown itself, with no yay tapped.
    EXPECT_EQ(core::playerCoins, coins + 2000);
}

TEST_F(QuestScreens, PickingUpTrashOnTheOwnersZoo) {
    const long long quest = addQuest({"trash", 0, 0, 1, "go*done", 20, 2});
    // Loaded first so that the award count read below can be compared after the pick-up.
    core::loadZooAwards();
    enterZoo();
    zs().trash.lay(2);  // pieces the loop did not lay
    auto piece = zs().trash.pieces().back();
    const long long coins = core::playerCoins;
    const long long awards = core::getZooAwardStatus("trash");

    // A touch that drags 20 points picks nothing up.
    auto p = screenCentre(piece);
    // The centre is kept in p and used again further down, when the piece is already flying off.
    driver.touch(TouchPhase::Began, p.x, p.y);
    driver.touch(TouchPhase::Ended, p.x, p.y + 20);
    EXPECT_EQ(core::playerCoins, coins);

    ASSERT_TRUE(driver.tapObject(piece));
    EXPECT_EQ(core::playerCoins, coins + 1);
    EXPECT_EQ(core::getZooAwardStatus("trash"), awards + 1);
    // Exact equality needs a clock that does not move between the tap and this check.
    EXPECT_EQ(core::getLastCleaned(core::playerID), platform::clock::now());
    EXPECT_EQ(zs().trash.loopCount(), 0);
    EXPECT_TRUE(rewardDialog()) << "remove*trash finished the quest";
    EXPECT_TRUE(questExists(quest)) << "until its yay";
    // The piece flies off and cannot be picked up again on its way.
    driver.touch(TouchPhase::Began, p.x, p.y);
    driver.touch(TouchPhase::Ended, p.x, p.y);
    EXPECT_EQ(core::playerCoins, coins + 1);
    // Long enough for the flight to end: the piece must then be hidden, and its transition must
    // have left the tracked ones. Those hold weak references, so each is locked before it is
    // compared.
    driver.step(62);
    EXPECT_FALSE(piece->isVisible);
    EXPECT_TRUE(zs().trackedTransitions.empty() ||
                std::none_of(zs().trackedTransitions.begin(), zs().trackedTransitions.end(),
                             [&](auto& t) { return t.second.lock() == piece; }));
}

TEST_F(QuestScreens, ScreenshotOfALevelUp) {
    enterZoo();
    zs().questRewards.showNewLevel(5);
    driver.step(20);
    ASSERT_TRUE(driver.screenshot(testsupport::makeTempDir("quest-screens") + "/level-up.png"));
}

TEST_F(QuestScreens, OpeningAndClosingEachQuestPartLeavesNothingRunning) {
    addQuest({"open"});
    enterZoo();
    // Lets whatever starts with the zoo settle, so that it does not disturb the counts taken
    // below.
    driver.step(30);
    struct Case {
        const char* part;
        std::function<void()> open;
        const char* close;
    };
    // Each case pairs a way to open a part with the name of the button that closes it. The lambdas
    // return void, which ASSERT_TRUE needs inside a function. The reward uses id 0, so no quest
    // row is involved.
    const Case cases[] = {
        {"task list", [&] { ASSERT_TRUE(driver.tapName("questButton")); }, "questClose"},
        {"reward", [&] { zs().questRewards.show(10, 5, "quest", 0); }, "rewardYay"},
        {"level-up", [&] { zs().questRewards.showNewLevel(2); }, "levelUpYay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        // Counted afresh for each case, so a leftover is blamed on the part that caused it.
        const auto listeners = platform::frameListenerCount();
        const auto timers = platform::timerCount();
        const auto transitions = platform::transitionCount();
        const auto children = zs().rootGroup->numChildren();
        c.open();
        driver.step(20);  // slid in, the stars have burst
        ASSERT_TRUE(driver.tapName(c.close));
        driver.step();
        EXPECT_EQ(platform::frameListenerCount(), listeners);
        // Checked one frame after the close, since timers must stop with the dialog. Transitions
        // are compared 40 frames later, because stars already in flight may finish fading first.
        EXPECT_EQ(platform::timerCount(), timers) << "the bursts end with their dialog";
        driver.step(40);  // the last stars have faded
        EXPECT_EQ(platform::transitionCount(), transitions);
        EXPECT_LE(zs().rootGroup->numChildren(), children) << "the part's objects went";
    }
}

}  // namespace
