/*
 * Checks how build flags and text settings are resolved from built-in defaults, a JSON settings
 * file and environment variables, and what debug printing and the debug log write. The fixture
 * points the settings at a file in a temporary folder, and its first load runs before that file is
 * written. The loaded flags are globals in core, so the tests call core::loadBuildSettings again
 * after each change to the file, a variable or a setting, and only then look at the values.
 */
#include "core/buildsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/wiring.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/scoped_env.h"

namespace fs = std::filesystem;
namespace settings = platform::settings;

namespace {

// Unset before each test, because a variable left over from the developer's shell would beat both
// the defaults and the file. A setting that gains a new variable needs it listed here, or the
// results depend on the machine.
const char* const kFlagEnv[] = {
    "WILDNEST_IS_IPHONE",  "WILDNEST_IS_NOOK",  "WILDNEST_IS_KINDLE",    "WILDNEST_IS_MEEP",
    "WILDNEST_HAS_IN_APP_PURCHASES", "WILDNEST_DEBUG_ON", "WILDNEST_IS_SIMULATOR", "WILDNEST_BACKEND",
    "WILDNEST_BACKEND_ADDRESS", "WILDNEST_GAMEKEY", "WILDNEST_PACKAGE_IDENTIFIER", "WILDNEST_SUPPORT_EMAIL",
    "WILDNEST_STORE_SANDBOX",
};

class BuildSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::freshTempDir("buildsettings_test");
        settingsFile = (dir / "settings.json").string();
        env.set("WILDNEST_SETTINGS", settingsFile);
        for (const char* n : kFlagEnv) env.unset(n);
        settings::reset();
        platform::files::setDocumentsDir((dir / "docs").string());
        core::loadBuildSettings();
    }
    void TearDown() override {
        game::resetAll();
        fs::remove_all(dir);
    }
    // Replaces the whole settings file, so keys from an earlier call do not carry over. Reloading
    // the settings comes before loading the build settings, which then pick up the new text.
    void load(const std::string& json) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before reload reads it. A named stream could still hold the text in its buffer.
        std::ofstream(settingsFile) << json;
        settings::reload();
        core::loadBuildSettings();
    }
    testsupport::EnvGuard env;
    fs::path dir;
    std::string settingsFile;
};

TEST_F(BuildSettingsTest, DefaultsAreTheAndroidMarketBuild) {
    EXPECT_FALSE(core::isIPhone);
    EXPECT_FALSE(core::isNook);
    EXPECT_FALSE(core::isKindle);
    EXPECT_FALSE(core::isMeep);
    EXPECT_TRUE(core::hasInAppPurchases);
    EXPECT_FALSE(core::debugOn);
    EXPECT_FALSE(core::isSimulator);
    EXPECT_EQ(core::getMainSceneCageID(), 1);
    EXPECT_TRUE(core::isOutdoorMainSceneOn());

    EXPECT_EQ(core::backendAddress(), "");
    EXPECT_EQ(core::gamekey(), "");
    EXPECT_EQ(core::packageIdentifier(), "com.wildnest.zoo");
    EXPECT_EQ(core::supportEmail(), "");
    EXPECT_FALSE(core::storeSandbox());
}

TEST_F(BuildSettingsTest, FlagsComeFromTheFileAndTheEnvironment) {
    // Each value here differs from its default, so a pass cannot come from the defaults alone. The
    // string "yes" must count as true, and isIPhone, absent from the file, stays false.
    load(R"({"isKindle": true, "hasInAppPurchases": false, "debugOn": "yes",
             "packageIdentifier": "org.example.zoo", "storeSandbox": true})");
    EXPECT_TRUE(core::isKindle);
    EXPECT_FALSE(core::hasInAppPurchases);
    EXPECT_TRUE(core::debugOn);
    EXPECT_FALSE(core::isIPhone);
    EXPECT_EQ(core::packageIdentifier(), "org.example.zoo");
    EXPECT_TRUE(core::storeSandbox());
    EXPECT_EQ(core::getMainSceneCageID(), 1) << "no setting moves the main scene";

    // The file still says isKindle is true, so "off" has to both parse as false and win over it.
    // "1" is the matching spelling for true.
    env.set("WILDNEST_IS_IPHONE", "1");
    env.set("WILDNEST_IS_KINDLE", "off");
    env.set("WILDNEST_BACKEND", "http://127.0.0.1:8123");
    env.set("WILDNEST_SUPPORT_EMAIL", "help@example.org");
    core::loadBuildSettings();
    EXPECT_TRUE(core::isIPhone);
    EXPECT_FALSE(core::isKindle) << "the environment beats the file";
    EXPECT_EQ(core::backendAddress(), "http://127.0.0.1:8123");
    EXPECT_EQ(core::supportEmail(), "help@example.org");

    // A value set in memory is picked up too. WILDNEST_IS_MEEP is unset in SetUp, so no variable
    // hides it.
    settings::set("isMeep", true);
    core::loadBuildSettings();
    EXPECT_TRUE(core::isMeep);
}

TEST_F(BuildSettingsTest, PrintDebugWritesOnlyWhenDebugIsOn) {
    core::debugOn = false;
    testing::internal::CaptureStdout();
    core::printDebug("hidden");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    core::debugOn = true;
    testing::internal::CaptureStdout();
    core::printDebug("first");
    core::printDebug("second");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "first\nsecond\n");
    core::debugOn = false;
}

TEST_F(BuildSettingsTest, DebugLogAppendsDatedLines) {
    platform::clock::setTimeZone("UTC");
    // This is 12:00:00 UTC on 1 July 2024. Advancing 61 seconds moves both the minute and the
    // second, giving 12:01:01 on the second line. The day is padded to two columns, hence the
    // double space before the 1.
    platform::clock::setFixed(1719835200);
    testing::internal::CaptureStdout();
    core::debuglog::write("one");
    platform::clock::advance(61);
    core::debuglog::write("two");
    // A successful write leaves stdout empty; the next test shows that a failed open is reported
    // there.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    auto text = platform::files::readFile(platform::files::pathFor("debug.log", platform::BaseDir::Documents));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "Mon Jul  1 12:00:00 2024: one\nMon Jul  1 12:01:01 2024: two\n");
}

TEST_F(BuildSettingsTest, DebugLogOnAnUnwritableFolderWritesNothing) {
    // A folder below a plain file cannot exist, whoever runs the test.
    std::ofstream(dir / "plain") << "x";
    platform::files::setDocumentsDir((dir / "plain/docs").string());

    testing::internal::CaptureStdout();
    core::debuglog::write("lost");
    const std::string out = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test: 0
    // on a match, npos otherwise.
    EXPECT_EQ(out.rfind("Reason open failed: ", 0), 0u) << out;
    EXPECT_NE(out.find("Not a directory"), std::string::npos) << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_FALSE(fs::exists(dir / "plain/docs/debug.log"));
}

}  // namespace
