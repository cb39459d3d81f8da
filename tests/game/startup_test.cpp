// The game from its first launch: the load on the eleventh frame, the first-run
// rows, and what a later launch keeps and grants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/database.h"
#include "core/gamestate.h"
#include "core/levels.h"
#include "core/start.h"
#include "core/translation.h"
#include "core/zooawards.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "support/driver.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"

namespace {

using platform::db::asInt;
using platform::db::asText;

// Runs whole launches of the game on a test driver and compares the values held in memory with the
// rows in data.db. Several tests follow one path: a first launch makes the rows, the test alters
// them as an earlier run could have left them, and a relaunch loads them again. The relaunch is
// needed because a direct write to the database does not touch the core values. The test of a file
// that cannot be opened has its own driver and spoils the file before its first launch.
struct StartupTest : ::testing::Test {
    testsupport::GameDriver driver;
    // Declared after the driver and therefore initialised after it, so it reads the clock the
    // driver has set up.
    long long t0 = platform::clock::now();

    // Reads the stored row, not the core values, so a test can tell whether a change reached the
    // database. Without a row it returns an empty one, because front() on an empty result is
    // undefined.
    platform::db::Row player() {
        auto rows = core::GetData("player");
        return rows.empty() ? platform::db::Row{} : rows.front();
    }
    // Writes player columns between launches, as an older run would have left them.
    void setPlayer(const std::string& column, long long value) {
        // The column name is joined into the text because a placeholder can stand only for a
        // value. There is no WHERE clause: the table holds a single player. The core values stay
        // as they were until the next relaunch.
        ASSERT_TRUE(core::db.run("UPDATE player SET " + column + " = ?", {value}));
    }
};

TEST_F(StartupTest, TheCoreLoadsOnTheEleventhFrame) {
    driver.startGame();
    ASSERT_NE(driver.findByName("splash"), nullptr);
    // Both sides of the boundary are checked: after ten frames the database is still closed, and
    // one more step opens it.
    driver.step(10);
    EXPECT_FALSE(core::db.isOpen());
    driver.step();
    EXPECT_TRUE(core::db.isOpen());
    EXPECT_TRUE(platform::physics::isStarted());
    EXPECT_TRUE(platform::device::statusBarHidden());
    EXPECT_FALSE(platform::device::idleTimerEnabled());
    // The splash stays at the bottom of the display.
    EXPECT_EQ(platform::stage().child(0), driver.findByName("splash"));
}

TEST_F(StartupTest, FirstRunMakesTheNewPlayersRows) {
    driver.launch();
    EXPECT_TRUE(platform::files::exists(driver.documentsDir() + "/data.db"));
    EXPECT_TRUE(platform::files::exists(driver.documentsDir() + "/userinfo.txt"));
    EXPECT_EQ(core::playerID.size(), 32u);

    auto p = player();
    EXPECT_EQ(asText(p, "deviceid", ""), core::playerID);
    EXPECT_EQ(asText(p, "playername", ""), "Zoo Player");
    EXPECT_EQ(asInt(p, "coins", -1), 20000);
    EXPECT_EQ(asInt(p, "zoobucks", -1), 0);
    EXPECT_EQ(asInt(p, "points", -1), 0);
    EXPECT_EQ(asInt(p, "energy", -1), 7);
    EXPECT_EQ(asInt(p, "zoodimx", -1), 5);
    EXPECT_EQ(asInt(p, "zoodimy", -1), 7);
    EXPECT_EQ(asInt(p, "questindex", -1), 1);
    // Five minutes before the start, reckoned from the fixture's clock reading.
    EXPECT_EQ(asInt(p, "lastcommunitypost", -1), t0 - 300);
    EXPECT_EQ(asText(p, "lastbackup", ""), "0000-00-00");
    EXPECT_EQ(asText(p, "translationkey", ""), "english");
    EXPECT_EQ(core::playerCoins, 20000);
    EXPECT_EQ(core::playerLevel, 1);
    EXPECT_EQ(core::playerEnergy, 7);
    EXPECT_EQ(core::zooMaxX, 5);
    EXPECT_EQ(core::zooMaxY, 7);
    EXPECT_EQ(core::translationKey, "english");
    EXPECT_EQ(core::vibrationMode, core::VIBRATION_ON);
    EXPECT_EQ(core::soundMode, core::SOUND_ON);
    EXPECT_EQ(core::musicMode, core::MUSIC_ON);

    EXPECT_EQ(core::GetData("awards").size(), 1u);
    ASSERT_EQ(core::GetData("settings").size(), 1u);
    EXPECT_EQ(core::GetData("zeduvide").size(), 1u);
    auto quests = core::GetData("currentquests");
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_EQ(core::questInfo.size(), 1u);
    auto awards = core::GetData("zooawards");
    // Has to be an ASSERT: the loop uses one index for both lists, and a longer table would run
    // past the end of the names.
    ASSERT_EQ(awards.size(), core::zooAwardNames.size());
    for (std::size_t i = 0; i < awards.size(); ++i) {
        EXPECT_EQ(asText(awards[i], "awardname", ""), core::zooAwardNames[i]);
        EXPECT_EQ(asInt(awards[i], "status", -1), 0);
    }
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
}

TEST_F(StartupTest, ALaterLaunchKeepsThePlayerAndAddsNoRows) {
    driver.launch();
    std::string id = core::playerID;
    core::addCoins(-500);
    driver.relaunch();
    EXPECT_EQ(core::playerID, id);
    // The first run's 20000 less the 500 taken above, so the spending outlived the relaunch and no
    // second starting sum was given.
    EXPECT_EQ(core::playerCoins, 19500);
    EXPECT_EQ(core::GetData("player").size(), 1u);
    EXPECT_EQ(core::GetData("settings").size(), 1u);
    EXPECT_EQ(core::GetData("currentquests").size(), 1u);  // a quest exists: none added
    EXPECT_EQ(core::GetData("zooawards").size(), core::zooAwardNames.size());
}

TEST_F(StartupTest, EnergyEarnedWhileAway) {
    driver.launch();
    // One point comes per 600 seconds, up to 7. In the first row 1800 / 600 gives 3, so 3 becomes
    // 6 and a full 600 seconds remain. In the second, 599 seconds earn nothing and leave 1 to
    // wait. In the third, a time 1000 seconds ahead makes the wait 600 + 1000. lastEnergyNow tells
    // whether the stored time moves to the present.
    struct Case { long long energy, secondsAgo, expectEnergy, nextIn; bool lastEnergyNow; } cases[] = {
        {3, 1800, 6, 600, true},    // three points earned
        {3, 599, 3, 1, false},      // not a whole point yet
        {3, -1000, 3, 1600, false}, // the clock was set back: nothing
        {9, 600, 7, 600, true},     // above the cap: lowered by any catch-up
        {7, 1200, 7, 600, true},    // full: lastenergy still moves on
    };
    // The cases share one database, and each sets both columns again, so none depends on the
    // result of the one before.
    for (auto& c : cases) {
        setPlayer("energy", c.energy);
        // Counts on the clock standing still over the relaunches: a single second more would turn
        // the 599 case into 600 and earn a point.
        setPlayer("lastenergy", t0 - c.secondsAgo);
        driver.relaunch();
        long long now = platform::clock::now();
        EXPECT_EQ(core::playerEnergy, c.expectEnergy) << c.secondsAgo;
        EXPECT_EQ(asInt(player(), "energy", -1), c.expectEnergy) << c.secondsAgo;
        EXPECT_EQ(core::playerNextEnergyRefresh, now + c.nextIn) << c.secondsAgo;
        // Compares two truth values: where nothing was earned, the stored time must stay as
        // written, or the seconds already waited would be lost.
        EXPECT_EQ(asInt(player(), "lastenergy", -1) == now, c.lastEnergyNow) << c.secondsAgo;
    }
}

TEST_F(StartupTest, RepairsAtStart) {
    driver.launch();
    setPlayer("coins", -40);
    setPlayer("questindex", 100000);
    driver.relaunch();
    // A negative balance is replaced by a fixed 25000, which is neither zero nor the 20000 of a
    // new player.
    EXPECT_EQ(core::playerCoins, 25000);
    EXPECT_EQ(asInt(player(), "coins", -1), 25000);
    // An index far too high may land on any of the five values from 201 to 205, so only the range
    // is checked, and below that the stored value matches the one in memory.
    EXPECT_GE(core::playerQuestIndex, 201);
    EXPECT_LE(core::playerQuestIndex, 205);
    EXPECT_EQ(asInt(player(), "questindex", -1), core::playerQuestIndex);
}

TEST_F(StartupTest, StoredLanguageBecomesCurrent) {
    driver.launch();
    // Written directly because setPlayer takes numbers only.
    ASSERT_TRUE(core::db.run("UPDATE player SET translationkey = ?", {std::string("german")}));
    driver.relaunch();
    EXPECT_EQ(core::translationKey, "german");
    EXPECT_EQ(core::getTranslationText("ok"), core::translation["german"]["ok"]);
}

}  // namespace

namespace {

TEST_F(StartupTest, ReloadSceneOpensTheZooAfresh) {
    driver.launch();
    ASSERT_EQ(platform::scenes::currentSceneName(), "zoocage");
    ASSERT_TRUE(platform::scenes::changeScene("loadzoofromzoo"));
    // The reload scene stays for five frames, and the sixth brings the zoo back.
    driver.step(5);
    EXPECT_EQ(platform::scenes::currentSceneName(), "loadzoofromzoo");
    driver.step();
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    // The unused "loading" scene is an empty screen.
    ASSERT_TRUE(platform::scenes::changeScene("loading"));
    driver.step();
    // The view holds one child, the scene's own group, and that group is empty.
    EXPECT_EQ(platform::scenes::view()->numChildren(), 1u);
    EXPECT_EQ(platform::scenes::view()->child(0)->isGroup(), true);
    EXPECT_EQ(static_cast<platform::Group&>(*platform::scenes::view()->child(0)).numChildren(), 0u);
}

}  // namespace

namespace {

TEST_F(StartupTest, ALevelReachedBeforeARestartIsAnnouncedAfterIt) {
    driver.launch();
    EXPECT_EQ(asInt(player(), "announcedlevel", -1), 1);
    long long points = 0;
    while (core::getLevel(points) < 5) ++points;
    // Points earned while no level check ran (the tutorial), then the game ends.
    core::addPoints(points);
    // The loop above found the smallest total that reaches level 5, and a new player starts from 0
    // points, so the points now stand for level 5 while the stored announced level is still 1.
    driver.relaunch();
    EXPECT_EQ(core::playerLevel, 1) << "still to be announced";
    ASSERT_TRUE(driver.stepUntilScene("zoocage"));
    // The scene's name alone is not enough: checkNewLevel needs the zoo screen object, which is
    // asserted after these frames.
    driver.step(10);
    ASSERT_TRUE(zoo::zooScreen());
    auto& screen = *zoo::zooScreen();
    // The first call goes from 1 to 5 in one step and returns true; the second finds no gap and
    // returns false.
    EXPECT_TRUE(zoo::checkNewLevel(screen)) << "one dialog for the gap";
    EXPECT_EQ(core::playerLevel, 5);
    EXPECT_FALSE(zoo::checkNewLevel(screen));

    driver.relaunch();
    EXPECT_EQ(core::playerLevel, 5) << "announced once";
    // A stored level above the points' (a zoo started over) gives way to the points'.
    setPlayer("announcedlevel", 30);
    driver.relaunch();
    // The start takes the lower of the two levels: 1 against 5 gave 1 earlier, and 30 against 5
    // gives 5 here, which is also written back to the row.
    EXPECT_EQ(core::playerLevel, 5);
    EXPECT_EQ(asInt(player(), "announcedlevel", -1), 5);
}

}  // namespace

namespace {

// A data.db that cannot be opened stops the load: one alert, with the reason and
// the file's path, whose one button ends the game; nothing of a new player starts.
TEST(UnopenedZooTest, TheAlertNamesTheFileAndItsButtonEndsTheGame) {
    testsupport::GameDriver driver;
    const std::string file = driver.documentsDir() + "/data.db";
    // Must be there before the launch, which opens the file. Plain text lacks the header SQLite
    // expects, hence the reason quoted in the alert below.
    ASSERT_TRUE(platform::files::writeFile(file, "not a database\n"));
    driver.launch();
    EXPECT_FALSE(core::db.isOpen());
    EXPECT_EQ(platform::scenes::currentSceneName(), "");
    // An ASSERT, because front() on the next line needs at least one alert.
    ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
    const auto id = platform::alerts::activeAlerts().front();
    ASSERT_NE(driver.findByText("Your saved zoo cannot be opened"), nullptr);
    EXPECT_NE(driver.findByText("The file " + file +
                                " could not be opened (file is not a database). It has been left exactly as it was."),
              nullptr);
    ASSERT_NE(driver.findByText("Quit"), nullptr);
    // Buttons are numbered from 1, so the absence of a second one shows that Quit is the only
    // choice.
    EXPECT_EQ(platform::alerts::alertGroup(id)->findByName("alertbutton2"), nullptr);
    EXPECT_TRUE(platform::alerts::pressAlertButton(id, 1));
    EXPECT_TRUE(platform::exitRequested());
    EXPECT_EQ(platform::exitStatus(), 1);
    // The content is compared after the exit request, so neither the failed opening nor the button
    // may have rewritten the player's file.
    EXPECT_EQ(platform::files::readFile(file), std::optional<std::string>("not a database\n"));
    EXPECT_FALSE(platform::files::exists(driver.documentsDir() + "/userinfo.txt"));
}

}  // namespace
