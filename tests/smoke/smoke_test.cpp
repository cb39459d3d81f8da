// Runs the real binary headless, as a player's machine would start it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/app.h"
#include "platform/files.h"
#include "support/driver.h"

namespace {

int run(const std::string& args) {
    std::string cmd = std::string("\"") + WILDNEST_BINARY + "\" " + args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Smoke, HeadlessRunShowsTheSplash) {
    std::string dir = testsupport::makeTempDir();
    std::string shot = dir + "/out.png";
    ASSERT_EQ(run("--headless --frames 15 --data-dir \"" + dir + "/docs\" --screenshot \"" + shot + "\""), 0);
    auto info = platform::pngInfo(shot);
    ASSERT_TRUE(info);
    EXPECT_GE(info->width, 480);
    EXPECT_GE(info->height, 320);
    // The splash is mostly its green; sample away from the title in the middle.
    auto c = platform::pngPixel(shot, 10, 10);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->r, 46, 12);
    EXPECT_NEAR(c->g, 139, 12);
    EXPECT_NEAR(c->b, 87, 12);
    testsupport::removeTree(dir);
}

TEST(Smoke, WiderOutputIsLetterboxed) {
    std::string dir = testsupport::makeTempDir();
    std::string shot = dir + "/wide.png";
    // 800 x 400 holds the 480 x 320 screen at 1.25: 600 x 400 in the middle, black bars beside it.
    ASSERT_EQ(run("--headless --frames 12 --window-size 800x400 --data-dir \"" + dir + "/docs\" --screenshot \"" +
                  shot + "\""),
              0);
    auto info = platform::pngInfo(shot);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 800);
    EXPECT_EQ(info->height, 400);
    auto bar = platform::pngPixel(shot, 50, 200);
    auto left = platform::pngPixel(shot, 104, 4);
    auto right = platform::pngPixel(shot, 695, 395);
    ASSERT_TRUE(bar && left && right);
    EXPECT_EQ(bar->g, 0);
    EXPECT_NEAR(left->g, 139, 12);
    EXPECT_NEAR(right->g, 139, 12);
    testsupport::removeTree(dir);
}

TEST(Smoke, TwoRunsShareOnePlayer) {
    std::string dir = testsupport::makeTempDir();
    std::string docs = dir + "/docs";
    ASSERT_EQ(run("--headless --frames 60 --data-dir \"" + docs + "\""), 0);
    auto first = platform::files::readFile(docs + "/userinfo.txt");
    ASSERT_TRUE(first);
    EXPECT_TRUE(platform::files::exists(docs + "/data.db"));
    ASSERT_EQ(run("--headless --frames 60 --data-dir \"" + docs + "\""), 0);
    EXPECT_EQ(platform::files::readFile(docs + "/userinfo.txt"), first);
    testsupport::removeTree(dir);
}

TEST(Smoke, CommandLineErrorsAndInfo) {
    EXPECT_EQ(run("--no-such-flag"), 2);
    EXPECT_EQ(run("--frames"), 2);
    EXPECT_EQ(run("--frames -3"), 2);
    EXPECT_EQ(run("--window-size 12by7"), 2);
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run("--version"), 0);
}

}  // namespace
