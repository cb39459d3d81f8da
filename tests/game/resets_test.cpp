// Whatever one test changes, the next one starts from the start values: the
// two tests below each launch the game, change the settings, the clock, the
// time zone and the game state, and first check that nothing is left from the
// other, in whichever order they run (the shuffled run tries both).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/purchases.h"
#include "core/servertime.h"
#include "core/services.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "game/wiring.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/net.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "social/ratingbar.h"
#include "support/driver.h"
#include "ui/activityindicator.h"

namespace {

// Shows that process-wide game and engine state returns to its start values between runs in one
// process. The two FreshStart tests share a check that runs before the launch and a set of changes
// that comes last, so each examines what the other left. A probe registered among the resets
// records whether the database was still open when its turn came. The last test takes named
// snapshots with startState before and after two launches, with playABit in the first run, and
// compares them entry by entry. A value left over is noticed only if one of these checks reads it.
constexpr long long kDriverTime = testsupport::DriverOptions{}.fixedTime;

// GoogleTest builds a new fixture, and with it a new driver, for each test, while the core and
// platform values read here are global and outlive both.
struct FreshStart : ::testing::Test {
    testsupport::GameDriver driver;

    // Must run before the launch: the player id is still empty, the database closed and no scene
    // open, and launching changes all three.
    static void expectStartValues() {
        EXPECT_FALSE(platform::settings::lookup("resetProbe")) << "a settings override was left";
        EXPECT_EQ(platform::clock::now(), kDriverTime);
        // Reads the hour of the fixed driver time, so a zone with another offset that stays set,
        // such as Asia/Tokyo from changeEverything, shows as an hour other than 0.
        EXPECT_EQ(platform::clock::localTime(kDriverTime).hour, 0) << "the time zone was left";
        EXPECT_FALSE(core::isKindle);
        EXPECT_FALSE(core::db.isOpen());
        EXPECT_EQ(platform::scenes::currentSceneName(), "");
        EXPECT_TRUE(core::translation.empty());

        EXPECT_EQ(core::playerID, "");
        EXPECT_EQ(core::playerCoins, 0);
        EXPECT_EQ(core::playerName, "Zoo Player");
        // Both times are reckoned from the driver's clock. Worked out while the clock still stood
        // 3600 seconds ahead, this one would come to kDriverTime + 3300 instead of kDriverTime -
        // 300.
        EXPECT_EQ(core::playerLastCommunityPost, kDriverTime - 300);
        EXPECT_EQ(core::playerNextEnergyRefresh, kDriverTime + 600);
        EXPECT_EQ(core::visitMode, 0);
        EXPECT_FALSE(core::buyItemPending);
        EXPECT_EQ(core::buyItemZooName, "");
        EXPECT_TRUE(core::settingsInfo.empty());
        EXPECT_TRUE(core::isZooOwner());
    }

    // The settings go in before the launch so that the started game sees them, as the isKindle
    // assertion confirms; the game state is changed after it, on top of the loaded values. A
    // failed ASSERT leaves only this helper, so callers make it their last step.
    void changeEverything(const std::string& who) {
        platform::settings::set("resetProbe", who);
        platform::settings::set("isKindle", true);
        platform::clock::setTimeZone("Asia/Tokyo");
        driver.launch();
        ASSERT_TRUE(core::db.isOpen());
        ASSERT_EQ(platform::scenes::currentSceneName(), "zoocage");
        ASSERT_TRUE(core::isKindle);
        ASSERT_FALSE(core::settingsInfo.empty());
        // One hour on: if the clock kept this, the next expectStartValues would no longer read
        // kDriverTime.
        platform::clock::advance(3600);
        core::addCoins(500);
        core::setPlayerName(who);
        core::setVisitMode(2);
        core::setZooOwner("someone-else");
        core::setBuyItemInfo(7, "zebra", "zebra.png", 100, 1, who, "animal", 0, 0);
        // A few frames run with the changed values in place, so whatever they set going has to be
        // undone as well.
        driver.step(5);
    }
};

TEST_F(FreshStart, OneTestChangesEverything) {
    expectStartValues();
    changeEverything("first");
}

TEST_F(FreshStart, SoDoesTheNextOne) {
    expectStartValues();
    changeEverything("second");
}

// data.db closes before any module forgets the state it mirrors.
TEST_F(FreshStart, TheDatabaseClosesFirst) {
    driver.launch();
    ASSERT_TRUE(core::db.isOpen());
    // Static, so that the lambda below can write it without a capture.
    static bool openDuringCoreReset;
    // Starts as true so that a probe that is never called fails the test just as an open database
    // does.
    openDuringCoreReset = true;
    platform::registerReset(platform::ResetOrder::Core, "probe.database", [] { openDuringCoreReset = core::db.isOpen(); });
    game::resetAll();
    // The same name is registered again with an empty function, now that the probe has given its
    // answer.
    platform::registerReset(platform::ResetOrder::Core, "probe.database", {});
    EXPECT_FALSE(openDuringCoreReset);
}

// What a start leaves, by name: the game state's key fields, the records of the
// modules a reset puts back, and what the engine holds for them.
std::map<std::string, std::string> startState() {
    std::map<std::string, std::string> s;
    auto put = [&](const std::string& name, const auto& value) {
        // The branch is chosen at compile time because std::to_string has no overload for strings.
        // Flags go through to_string too and come out as 0 or 1.
        if constexpr (std::is_convertible_v<decltype(value), std::string>)
            s[name] = value;
        else
            s[name] = std::to_string(value);
    };
    put("scene", platform::scenes::currentSceneName());
    put("db.open", core::db.isOpen());
    // A new player's id carries secure random bytes: each start makes another.
    put("player.id.made", !core::playerID.empty());
    put("player.coins", core::playerCoins);
    put("player.bucks", core::playerBucks);
    put("player.points", core::playerPoints);
    put("player.energy", core::playerEnergy);
    put("player.name", core::playerName);
    // Stored as a comparison, not as the owner's id, because the id differs from one start to the
    // next.
    put("zoo.ownPlayer", core::currentZooOwner == core::playerID);
    put("zoo.cage", core::currentZooCage);
    put("visitMode", core::visitMode);
    put("tutorialOn", core::tutorialOn);
    put("settings.rows", core::settingsInfo.size());
    put("quest.rows", core::questInfo.size());
    put("buyItemPending", core::buyItemPending);
    const auto& c = core::dailyCounters;
    // Only the first entry spells out std::pair; the list takes its type from that one, so the
    // others can be plain braces. The pointers let the loop read the counters in place.
    for (const auto& [name, count] : {std::pair{"gifts", &c.gifts}, {"tips", &c.tips}, {"wages", &c.wages},
                                      {"tickets", &c.tickets}}) {
        put(std::string("counter.") + name, count->count);
        put(std::string("counter.") + name + ".day", count->day);
    }
    put("sound.effects", std::to_string(c.coinSound) + "," + std::to_string(c.guiSound) + "," +
                             std::to_string(c.bounceSound) + "," + std::to_string(c.animal1Sound) + "," +
                             std::to_string(c.animal2Sound) + "," + std::to_string(c.tankSound));
    put("music.tracks", std::to_string(core::bgMusic) + "," + std::to_string(core::bgMusic2) + "," +
                            std::to_string(core::bgMusic3));
    put("music.channel", core::bgMusicChannel);
    put("music.systemListener", core::soundState.systemListener != 0);
    put("purchases.products", core::arrayOfProductIdentifiers.size());
    // Pointers are reduced to whether they are set, since an object's address may differ between
    // two equal starts.
    put("purchases.statusDialog", core::transactionStatusDlg != nullptr);
    put("purchases.commentDialog", core::newCommentDlg != nullptr);
    put("servertime.year", core::currentServerDate.year);
    put("servertime.localYear", core::currentLocalDate.year);
    put("translation.key", core::translationKey);
    put("translation.tables", core::translation.size());
    put("translation.fetching", core::translationState.fetch.active);
    put("translation.fetched", core::translationState.fetch.fetched.size());
    put("items.food", content::foodItems.size());
    put("items.coins", content::coinItems.size());
    put("items.bucks", content::buckItems.size());
    put("items.awards", content::awardsInfo.size());
    put("items.categories", content::itemsInfo.categoryLists.size());
    put("items.zooLists", content::zooItemsInfo.size());
    put("zooitems.animalKinds", core::animalTypeCounter.size());
    put("zooitems.cleanup", std::to_string(core::cageCleanup[0]) + "," + std::to_string(core::cageCleanup[1]));
    put("loadingDialog", ui::activityindicator::isOpen());
    put("ratingbar", social::ratingbar::parts().bar != nullptr);
    put("ratingbar.dialog", social::ratingbar::isRatingDialogOn());
    put("stage.children", platform::stage().numChildren());
    put("timers", platform::timerCount());
    put("requests", platform::net::activeCount());
    // Drawing a number moves the generator on, so taking a snapshot is itself a step in the
    // sequence. Two runs agree here only if they take their snapshots at the same points; an extra
    // startState call in one of them would shift its later draws.
    put("random", platform::rnd::integer(1, 1000000000));
    return s;
}

// Plays a bit: money, counters, the server time, the language, the loading
// dialog, a purchase status, a rating bar, the music, the catalogue and the
// zoo's counts change.
void playABit(testsupport::GameDriver& driver) {
    core::addCoins(500);
    core::UpdSentGifts(2);
    core::UpdWages(30);
    core::setCurrentDateTime("2026-12-27", "10:00:00");
    core::setTranslationKey("german");
    core::services().showLoadingDialog();
    core::arrayOfProductIdentifiers.push_back("extra.pack");
    core::showTransactionStatusDialog("probe");
    social::ratingbar::create(platform::Group::create(nullptr), {}, {});
    core::loadMusic();
    core::playMusic(core::bgMusic);
    core::registerSystemListener();
    // Changes the last of the six numbers joined in the sound.effects entry.
    core::tankSound = 9;
    content::foodItems.clear();
    core::animalTypeCounter["zebra"] = 2;
    core::setCageValue(2, 1);
    // Five draws whose results are dropped: they only move the generator away from where the start
    // left it.
    for (int i = 0; i < 5; ++i) platform::rnd::integer(1, 6);
    driver.step(5);
}

// A start, some play, the one reset, and a second start: nothing of the play
// is left before the second start, and it is the first one again.
TEST(TwoFreshStarts, LeaveEqualState) {
    // Declared outside the blocks because each block ends its driver's life, and the first driver
    // must be gone before the second is built.
    std::map<std::string, std::string> firstBefore, first, secondBefore, second;
    {
        testsupport::GameDriver driver;
        firstBefore = startState();
        driver.launch();
        first = startState();
        playABit(driver);
        ASSERT_NE(startState(), first) << "the play changed nothing the comparison sees";
    }
    {
        testsupport::GameDriver driver;
        // Taken before the launch, so it shows what was put back between the runs and not what
        // loading would overwrite anyway.
        secondBefore = startState();
        driver.launch();
        second = startState();
    }
    // Looking up a name that is absent from the second map yields an empty string, which differs
    // from any value that is not empty itself.
    for (const auto& [name, value] : firstBefore) EXPECT_EQ(secondBefore[name], value) << "before the start: " << name;
    for (const auto& [name, value] : first) EXPECT_EQ(second[name], value) << "after the start: " << name;
    // The loop above walks the first map only; the sizes bring out a name that exists just in the
    // second.
    EXPECT_EQ(second.size(), first.size());
}

}  // namespace
