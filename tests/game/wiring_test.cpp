#include <gtest/gtest.h>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/translation.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "social/notifications.h"
#include "support/driver.h"
#include "support/test_backend.h"
#include "ui/activityindicator.h"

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

}  // namespace
