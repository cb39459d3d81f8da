// The real game prints its debug lines when --debug or the debugOn setting asks
// for them, and nothing otherwise.
#include "game_process.h"

namespace {

class DebugOutputTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::makeTempDir("wildnest-e2e-debug"); }
    void TearDown() override { testsupport::removeTree(dir); }

    // A start on a new documents folder, with no settings file but the one given.
    e2e::Output start(const std::vector<std::string>& args, const std::string& settings = "") {
        const std::string file = dir + "/settings.json";
        if (!settings.empty()) platform::files::writeFile(file, settings);
        return e2e::runCapturing(dir + "/docs" + std::to_string(++runs), 40, args, {"WILDNEST_SETTINGS=" + file});
    }

    std::string dir;
    int runs = 0;
};

// The zoo screen's debug line of the map size, printed at every start with debug on.
constexpr const char* kStartLine = "zooMaxX, zooMaxY = ";

TEST_F(DebugOutputTest, TheFlagOrTheSettingTurnsDebugOn) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string settings;
        bool printed;
    };
    const std::vector<Case> cases = {
        {"neither", {}, "", false},
        {"setting false", {}, R"({"debugOn": false})", false},
        {"--debug", {"--debug"}, "", true},
        {"--debug over a setting of false", {"--debug"}, R"({"debugOn": false})", true},
        {"setting true", {}, R"({"debugOn": true})", true},
    };
    for (const Case& c : cases) {
        auto run = start(c.args, c.settings);
        ASSERT_TRUE(run.end.exited && run.end.status == 0) << c.name << ": " << e2e::describe(run.end);
        if (c.printed) {
            EXPECT_NE(run.out.find(kStartLine), std::string::npos) << c.name << ":\n" << run.out;
        } else {
            EXPECT_EQ(run.out, "") << c.name;
        }
        EXPECT_EQ(run.err, "") << c.name;
        platform::files::removeFile(dir + "/settings.json");
    }
}

}  // namespace
