// The real game on a data.db it cannot open: it says so, ends with status 1
// and leaves the file exactly as it was, never starting a new player over it.
#include <unistd.h>

#include <filesystem>

#include "game_process.h"

namespace {

class BrokenDataDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::makeTempDir("wildnest-e2e-broken");
        // A whole data.db of a first run, to break in different ways.
        auto first = e2e::runFrames(dir + "/good", 30);
        ASSERT_TRUE(first.exited && first.status == 0) << e2e::describe(first);
        good = platform::files::readFile(dir + "/good/data.db").value_or("");
        ASSERT_GT(good.size(), 8192u);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        testsupport::removeTree(dir);
    }

    std::string dir, good;
};

TEST_F(BrokenDataDbTest, TheGameSaysWhyAndLeavesTheFileAsItWas) {
    struct Case {
        const char* name;
        std::string bytes;  // the file's content; nothing: data.db is a folder
        const char* reason;
    };
    std::string malformed = good;
    // The second page's b-tree header: an unknown page type and nonsense cell counts.
    malformed.replace(4096, 16, std::string(16, '\x55'));
    std::string foreign;  // another program's SQLite database
    {
        const std::string path = dir + "/foreign.db";
        platform::db::Database other;
        ASSERT_TRUE(other.open(path));
        ASSERT_TRUE(other.exec("PRAGMA journal_mode=DELETE; CREATE TABLE contacts (name TEXT); "
                               "INSERT INTO contacts VALUES ('Ada');"));
        other.close();
        foreign = *platform::files::readFile(path);
    }
    const std::vector<Case> cases = {
        {"not a database", "saved zoo? no, a shopping list\n", "file is not a database"},
        {"another program's", foreign, "another program's database"},
        {"malformed", malformed, "malformed"},
        {"cut short", good.substr(0, 5000), "malformed"},
        {"a folder", "", "it is a folder"},
    };
    for (const Case& c : cases) {
        const std::string docs = dir + "/" + c.name;
        const std::string file = docs + "/data.db";
        ASSERT_TRUE(platform::files::makeDirs(docs)) << c.name;
        if (c.bytes.empty()) {
            ASSERT_TRUE(platform::files::makeDirs(file)) << c.name;
        } else {
            ASSERT_TRUE(platform::files::writeFile(file, c.bytes)) << c.name;
        }
        auto run = e2e::runCapturing(docs, 40);
        EXPECT_TRUE(run.end.exited && run.end.status == 1) << c.name << ": " << e2e::describe(run.end);
        EXPECT_NE(run.err.find("wildnest: the saved zoo cannot be opened: " + file + ": "), std::string::npos)
            << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
        if (!c.bytes.empty()) {
            EXPECT_TRUE(platform::files::readFile(file) == c.bytes) << c.name << ": the file changed";
        } else {
            EXPECT_TRUE(std::filesystem::is_empty(file)) << c.name << ": something was written in the folder";
        }
        // No new player: the player's id file is not made, no journal is left.
        EXPECT_FALSE(platform::files::exists(docs + "/userinfo.txt")) << c.name;
        EXPECT_FALSE(platform::files::exists(file + "-wal")) << c.name;
        EXPECT_FALSE(platform::files::exists(file + "-journal")) << c.name;
    }
}

TEST_F(BrokenDataDbTest, AReadOnlyFolderIsReportedAndLeftAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    const std::string docs = dir + "/readonly";
    ASSERT_TRUE(platform::files::makeDirs(docs));
    ASSERT_TRUE(platform::files::writeFile(docs + "/data.db", good));
    std::filesystem::permissions(docs, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto run = e2e::runCapturing(docs, 40);
    EXPECT_TRUE(run.end.exited && run.end.status == 1) << e2e::describe(run.end);
    EXPECT_NE(run.err.find("wildnest: the saved zoo cannot be opened: " + docs + "/data.db: "), std::string::npos)
        << run.err;
    EXPECT_TRUE(platform::files::readFile(docs + "/data.db") == good) << "the file changed";
}

}  // namespace

namespace {

// A settings file that does not parse, or holds a known key of the wrong type:
// stderr points at the place and says what was expected, and the game plays on.
TEST(BrokenSettingsTest, TheWarningPointsAtThePlaceAndTheGameGoesOn) {
    const std::string dir = testsupport::makeTempDir("wildnest-e2e-settings");
    const std::string file = dir + "/settings.json";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"a missing comma",
         "{\n  \"debugOn\": true\n  \"isKindle\": false\n}\n",
         {"wildnest: " + file + ": parse error at line 3, column 12: syntax error while parsing object - "
                                "unexpected string literal; expected '}'; the defaults are used\n"}},
        {"wrong types",
         "{\n  \"debugOn\": \"sometimes\",\n  \"hasInAppPurchases\": {\"a\": 1}\n}\n",
         {"wildnest: " + file + ": line 2, column 3: \"debugOn\" is a text, expected true or false; ignored\n",
          "wildnest: " + file + ": line 3, column 3: \"hasInAppPurchases\" is an object, expected true or false; "
                                "ignored\n"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::files::writeFile(file, c.text));
        const std::string docs = dir + "/" + c.name;
        auto run = e2e::runCapturing(docs, 40, {}, {"WILDNEST_SETTINGS=" + file});
        EXPECT_TRUE(run.end.exited && run.end.status == 0) << c.name << ": " << e2e::describe(run.end);
        for (const std::string& w : c.warnings) {
            EXPECT_NE(run.err.find(w), std::string::npos) << c.name << ": " << run.err;
        }
        // The defaults: debug stays off, and the zoo starts.
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_TRUE(platform::files::exists(docs + "/data.db")) << c.name;
    }
    testsupport::removeTree(dir);
}

}  // namespace
