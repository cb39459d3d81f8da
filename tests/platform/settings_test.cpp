/*
 * Pins down how a setting is resolved: an override set in code wins, then the environment, then
 * the JSON file, then the caller's default. The fixture points the settings at a file in a fresh
 * temporary folder and clears the variables the tests use. Environment changes show at the next
 * read, whereas a changed file needs `reload`, which `writeSettings` calls. The remaining tests
 * cover name conversion, type conversion, unusable files and the default path.
 */
#include "game/wiring.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scoped_env.h"

namespace fs = std::filesystem;
namespace settings = platform::settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::freshTempDir("settings_test");
        file = (dir / "settings.json").string();
        env.set("WILDNEST_SETTINGS", file);
        // Values inherited from the shell that runs the tests would beat the file and the
        // defaults, so they are removed first.
        for (const char* n : {"WILDNEST_FOO_BAR", "WILDNEST_BACKEND", "WILDNEST_BACKEND_ADDRESS", "WILDNEST_GAMEKEY",
                              "WILDNEST_FLAG", "WILDNEST_COUNT"}) {
            env.unset(n);
        }
        // Runs after the path variable is set, so that the settings start over with this test's
        // file and no overrides.
        settings::reset();
    }
    void TearDown() override {
        fs::remove_all(dir);
        game::resetAll();
    }
    void writeSettings(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before `reload` reads it.
        std::ofstream(file) << text;
        settings::reload();
    }
    testsupport::EnvGuard env;
    fs::path dir;
    std::string file;
};

TEST(SettingsNames, EnvironmentNameIsUpperSnakeCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"fooBar", "WILDNEST_FOO_BAR"},
        {"gamekey", "WILDNEST_GAMEKEY"},
        {"backendAddress", "WILDNEST_BACKEND_ADDRESS"},
        {"isIPhone", "WILDNEST_IS_IPHONE"},
        {"hasInAppPurchases", "WILDNEST_HAS_IN_APP_PURCHASES"},
        {"level2Name", "WILDNEST_LEVEL2_NAME"},
        {"store.url", "WILDNEST_STORE_URL"},
    };
    for (auto [key, name] : cases) EXPECT_EQ(settings::envName(key), name) << key;
}

TEST_F(SettingsTest, EnvironmentBeatsFileBeatsDefault) {
    EXPECT_EQ(settings::getString("fooBar", "default"), "default");

    writeSettings(R"({"fooBar": "from file"})");
    EXPECT_EQ(settings::getString("fooBar", "default"), "from file");

    env.set("WILDNEST_FOO_BAR", "from env");
    EXPECT_EQ(settings::getString("fooBar", "default"), "from env");

    settings::set("fooBar", "override");
    EXPECT_EQ(settings::getString("fooBar", "default"), "override");
    // Removing the override uncovers the environment value again; `unset` leaves the variable
    // itself alone.
    settings::unset("fooBar");
    EXPECT_EQ(settings::getString("fooBar", "default"), "from env");

    // With the variable still set, the read after `reset` would return "from env" and never reach
    // the file.
    env.unset("WILDNEST_FOO_BAR");
    settings::set("fooBar", "override");
    settings::reset();
    EXPECT_EQ(settings::getString("fooBar", "default"), "from file") << "reset drops overrides";

    // An empty environment value is a value (an empty backend address means offline).
    env.set("WILDNEST_FOO_BAR", "");
    EXPECT_EQ(settings::getString("fooBar", "default"), "");
}

TEST_F(SettingsTest, AliasesForBackendAndGameKey) {
    writeSettings(R"({"backendAddress": "https://file.example", "gamekey": "FileKey"})");
    // The regular name for this key is WILDNEST_BACKEND_ADDRESS; this shorter one is accepted as
    // well and also beats the file.
    env.set("WILDNEST_BACKEND", "http://127.0.0.1:8080");
    env.set("WILDNEST_GAMEKEY", "EnvKey");
    EXPECT_EQ(settings::getString("backendAddress"), "http://127.0.0.1:8080");
    EXPECT_EQ(settings::getString("gamekey"), "EnvKey");

    // The regular name wins over the short alias when both are set.
    env.set("WILDNEST_BACKEND_ADDRESS", "http://127.0.0.1:9090");
    EXPECT_EQ(settings::getString("backendAddress"), "http://127.0.0.1:9090");
}

TEST_F(SettingsTest, BoolsAndInts) {
    const std::pair<const char*, bool> truthy[] = {
        {"true", true}, {"TRUE", true}, {"1", true}, {"yes", true}, {"On", true},
        {"false", false}, {"0", false}, {"no", false}, {"OFF", false}, {" yes ", true},
    };
    for (auto [text, want] : truthy) {
        env.set("WILDNEST_FLAG", text);
        // The default is the opposite of the expected result, so text that is not recognised fails
        // the check instead of matching by luck. Case and surrounding spaces do not matter.
        EXPECT_EQ(settings::getBool("flag", !want), want) << text;
    }

    // A value that is not a bool is passed over: the file, then the default.
    writeSettings(R"({"flag": true, "count": 42, "ratio": 2.5, "text": "12.0", "bad": "x", "list": [1]})");
    env.set("WILDNEST_FLAG", "maybe");
    EXPECT_TRUE(settings::getBool("flag", false));
    env.unset("WILDNEST_FLAG");
    EXPECT_FALSE(settings::getBool("bad", false));
    EXPECT_TRUE(settings::getBool("missing", true));

    EXPECT_EQ(settings::getInt("count", -1), 42);
    // Text holding a whole number converts, so "12.0" gives 12, while 2.5 has a fraction and falls
    // back to the default rather than being rounded.
    EXPECT_EQ(settings::getInt("text", -1), 12);
    EXPECT_EQ(settings::getInt("ratio", -1), -1);
    EXPECT_EQ(settings::getInt("bad", -1), -1);
    EXPECT_EQ(settings::getInt("list", -1), -1);
    env.set("WILDNEST_COUNT", "-7");
    EXPECT_EQ(settings::getInt("count", -1), -7);
    env.unset("WILDNEST_COUNT");

    // Typed file values read back as text too.
    EXPECT_EQ(settings::getString("flag"), "true");
    EXPECT_EQ(settings::getString("count"), "42");
    EXPECT_EQ(settings::getString("ratio"), "2.5");
    // A list has no text form, so the lookup reports no value at all.
    EXPECT_FALSE(settings::lookup("list").has_value());

    settings::set("flag", false);
    EXPECT_FALSE(settings::getBool("flag", true));
}

TEST_F(SettingsTest, MissingOrBrokenFileMeansDefaults) {
    // The list and the quoted text are valid JSON but not objects, so they hold no keys. A null
    // value counts as missing.
    for (const char* text : {"", "{not json", "[1, 2]", "\"text\"", "{\"fooBar\": null}"}) {
        writeSettings(text);
        EXPECT_EQ(settings::getString("fooBar", "default"), "default") << text;
    }
    fs::remove(file);
    settings::reload();
    EXPECT_EQ(settings::getString("fooBar", "default"), "default");

    writeSettings(R"({"fooBar": "back"})");
    EXPECT_EQ(settings::getString("fooBar", "default"), "back") << "reload reads the file again";
}

TEST_F(SettingsTest, DefaultFilePath) {
    EXPECT_EQ(settings::filePath(), file);
    env.unset("WILDNEST_SETTINGS");
    env.set("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(settings::filePath(), "/cfg/wildnest/settings.json");
    // Without XDG_CONFIG_HOME the path is built from HOME with ".config" added. Both are read at
    // the call, so no reload is needed.
    env.unset("XDG_CONFIG_HOME");
    env.set("HOME", "/home/player");
    EXPECT_EQ(settings::filePath(), "/home/player/.config/wildnest/settings.json");
}

}  // namespace
