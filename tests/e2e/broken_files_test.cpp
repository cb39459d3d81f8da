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
    const std::vector<Case> cases = {
        {"not a database", "saved zoo? no, a shopping list\n", "file is not a database"},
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
