#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/services.h"
#include "core/translation.h"
#include "game/wiring.h"
#include "habitats/carekit.h"
#include "habitats/nursery.h"
#include "platform/net.h"
#include "platform/runtime.h"
#include "platform/s3.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "shops/zooinventory.h"
#include "shops/zoostoremain.h"
#include "social/notifications.h"
#include "social/selectavatarscene.h"
#include "studio/inkpatch.h"
#include "support/driver.h"
#include "support/service_doubles.h"
#include "support/test_backend.h"
#include "ui/activityindicator.h"
#include "ui/overlay.h"
#include "zoo/zoocare.h"
#include "zoo/socialservices.h"

namespace {

// The backend client reaches the real loading dialog and the real new-version notice.
TEST(Wiring, BackendClientUsesTheLoadingDialogAndTheNotice) {
    testsupport::GameDriver driver;
    testsupport::TestBackend backend;
    backend.start();
    platform::settings::set("backendAddress", backend.baseUrl());
    core::loadBuildSettings();
    core::buildTranslationTables();
    ASSERT_TRUE(core::openDatabase());
    core::createTables();
    backend.reply("getserverdate.php", R"({"result":true,"appversion":"173"})");

    bool replied = false;
    core::callToBackend("getserverdate.php", "", [&](const std::string&) { replied = true; });
    EXPECT_TRUE(ui::activityindicator::isOpen());
    ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
    driver.step();
    EXPECT_TRUE(replied);
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_NE(social::notifications::shown(social::notifications::Kind::AppVersion), nullptr);
    backend.stop();
}

// The start refuses to load with a seam missing: it names each missing one and
// ends the run with status 1 before anything is loaded.
TEST(Wiring, StartFailsLoudlyWhenASeamIsMissing) {
    testsupport::GameDriver driver;
    game::installServices();
    ASSERT_TRUE(game::servicesInstalled());
    core::services().createNotifications.uninstall();
    core::services().addQuest.uninstall();
    zoo::socialServices().setRating.uninstall();
    zoo::socialServices().notifyDailyBonus.uninstall();
    social::selectavatar::storeReturn().uninstall();

    testing::internal::CaptureStderr();
    game::startCore();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("createNotifications is not installed"), std::string::npos) << err;
    EXPECT_NE(err.find("addQuest is not installed"), std::string::npos) << err;
    EXPECT_NE(err.find("setRating is not installed"), std::string::npos) << "the zoo screen's seams count too";
    EXPECT_NE(err.find("notifyDailyBonus is not installed"), std::string::npos) << err;
    EXPECT_NE(err.find("storeReturn is not installed"), std::string::npos) << "the dresser's way back counts too";
    EXPECT_EQ(err.find("showLoadingDialog"), std::string::npos) << "only the missing ones are named";
    EXPECT_TRUE(platform::exitRequested());
    EXPECT_EQ(platform::exitStatus(), 1);
    EXPECT_FALSE(std::filesystem::exists(driver.documentsDir() + "/data.db")) << "nothing was loaded";
    EXPECT_NE(platform::scenes::currentSceneName(), "zoocage");
}

// Every hook a library offers to the ones above it counts in the start check,
// the engine layer's own included; each missing one is named.
TEST(Wiring, TheStartCheckNamesEveryMissingHook) {
    testsupport::GameDriver driver;
    game::installServices();
    ASSERT_TRUE(game::servicesInstalled());
    EXPECT_TRUE(game::missingSeams().empty());
    EXPECT_TRUE(game::unregisteredOverlays().empty());

    zoo::careActivities().newFoodStore.uninstall();
    shops::zooinventory::zooCallbacks().use.uninstall();
    habitats::carekit::guideDrawer().uninstall();
    habitats::nursery::tutorialStep().uninstall();
    studio::inkpatch::postPhoto().uninstall();
    platform::s3::logger().uninstall();
    core::services().restartZoo.uninstall();
    core::services().storePlayerText.uninstall();
    EXPECT_EQ(game::missingSeams(), (std::vector<std::string>{"restartZoo", "storePlayerText", "newFoodStore",
                                                              "storageUse", "guideDrawer", "nurseryTutorialStep",
                                                              "postPhoto", "s3Logger"}));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game::servicesInstalled());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the service s3Logger is not installed"), std::string::npos) << err;
    EXPECT_NE(err.find("the service newFoodStore is not installed"), std::string::npos) << err;
}

// An overlay name the game opens that no module registered stops the start
// like a missing seam: nothing is loaded and the run ends with status 1.
TEST(Wiring, StartFailsLoudlyForAnUnregisteredOverlayName) {
    testsupport::GameDriver driver;
    game::installServices();
    ui::overlays::reset();
    shops::registerOverlays();  // the store menu and its lists only
    const auto missing = game::unregisteredOverlays();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "zooinventory"), missing.end());
    EXPECT_NE(std::find(missing.begin(), missing.end(), "nursery"), missing.end());
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "zoostoremain"), missing.end()) << "registered: not named";
    EXPECT_TRUE(game::missingSeams().empty()) << "the seams are all there";

    testing::internal::CaptureStderr();
    game::startCore();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the overlay zooinventory is opened but not registered"), std::string::npos) << err;
    EXPECT_EQ(err.find("overlay zoostoremain"), std::string::npos) << err;
    EXPECT_TRUE(platform::exitRequested());
    EXPECT_EQ(platform::exitStatus(), 1);
    EXPECT_FALSE(std::filesystem::exists(driver.documentsDir() + "/data.db")) << "nothing was loaded";
}

// The named test doubles stand in for every seam, so a test on them never aborts.
TEST(Wiring, TheTestDoublesCoverEverySeam) {
    testsupport::GameDriver driver;
    core::resetServices();
    zoo::resetSocialServices();
    testsupport::installNullServices();
    testsupport::installNullSocialServices();
    EXPECT_TRUE(game::servicesInstalled());
}

// A seam called before anybody installed it names itself and stops the game.
TEST(WiringDeathTest, CallingAMissingSeamNamesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    core::resetServices();
    EXPECT_DEATH(core::services().readQuestInfo(), "the service readQuestInfo is not installed");
}

}  // namespace
