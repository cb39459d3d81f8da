// Whatever one test changes, the next one starts from the start values: the
// two tests below each launch the game, change the settings, the clock, the
// time zone and the game state, and first check that nothing is left from the
// other, in whichever order they run (the shuffled run tries both).
#include <gtest/gtest.h>

#include <string>

#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "game/wiring.h"
#include "platform/clock.h"
#include "platform/resets.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "support/driver.h"

namespace {

constexpr long long kDriverTime = testsupport::DriverOptions{}.fixedTime;

struct FreshStart : ::testing::Test {
    testsupport::GameDriver driver;

    static void expectStartValues() {
        EXPECT_FALSE(platform::settings::lookup("resetProbe")) << "a settings override was left";
        EXPECT_EQ(platform::clock::now(), kDriverTime);
        EXPECT_EQ(platform::clock::localTime(kDriverTime).hour, 0) << "the time zone was left";
        EXPECT_FALSE(core::isKindle);
        EXPECT_FALSE(core::db.isOpen());
        EXPECT_EQ(platform::scenes::currentSceneName(), "");
        EXPECT_TRUE(core::translation.empty());

        EXPECT_EQ(core::playerID, "");
        EXPECT_EQ(core::playerCoins, 0);
        EXPECT_EQ(core::playerName, "Zoo Player");
        EXPECT_EQ(core::playerLastCommunityPost, kDriverTime - 300);
        EXPECT_EQ(core::playerNextEnergyRefresh, kDriverTime + 600);
        EXPECT_EQ(core::visitMode, 0);
        EXPECT_FALSE(core::buyItemPending);
        EXPECT_EQ(core::buyItemZooName, "");
        EXPECT_TRUE(core::settingsInfo.empty());
        EXPECT_TRUE(core::isZooOwner());
    }

    void changeEverything(const std::string& who) {
        platform::settings::set("resetProbe", who);
        platform::settings::set("isKindle", true);
        platform::clock::setTimeZone("Asia/Tokyo");
        driver.launch();
        ASSERT_TRUE(core::db.isOpen());
        ASSERT_EQ(platform::scenes::currentSceneName(), "zoocage");
        ASSERT_TRUE(core::isKindle);
        ASSERT_FALSE(core::settingsInfo.empty());
        platform::clock::advance(3600);
        core::addCoins(500);
        core::setPlayerName(who);
        core::setVisitMode(2);
        core::setZooOwner("someone-else");
        core::setBuyItemInfo(7, "zebra", "zebra.png", 100, 1, who, "animal", 0, 0);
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
    static bool openDuringCoreReset;
    openDuringCoreReset = true;
    platform::registerReset(platform::ResetOrder::Core, "probe.database", [] { openDuringCoreReset = core::db.isOpen(); });
    game::resetAll();
    platform::registerReset(platform::ResetOrder::Core, "probe.database", {});
    EXPECT_FALSE(openDuringCoreReset);
}

}  // namespace
