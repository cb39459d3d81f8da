// Runs the real binary headless, as a player's machine would start it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/app.h"
#include "platform/files.h"
#include "support/driver.h"

namespace {

// Hands one command line to the shell and returns the exit code. The binary path is quoted here,
// but args goes in as written, so callers must quote their own paths. Both output streams are
// thrown away, which leaves the exit code and the written files as evidence.
int run(const std::string& args) {
    std::string cmd = std::string("\"") + WILDNEST_BINARY + "\" " + args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    // std::system gives a wait status with the exit code packed inside, so it must be unpacked
    // before a comparison with 2 can work. A shell that did not exit normally gives -1, which no
    // test expects.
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
    // The splash picture fills the screen: its sky at the top left, its grass at the bottom right.
    const std::string splash = std::string(WILDNEST_RESOURCE_DIR) + "/Default2.png";
    for (auto [x, y] : {std::pair{10, 10}, {470, 312}}) {
        // The points are in 480 x 320 units and are scaled to the shot: in one of 960 x 640, (470,
        // 312) is read at (940, 624).
        auto c = platform::pngPixel(shot, x * info->width / 480, y * info->height / 320);
        auto want = platform::pngPixel(splash, x, y);
        ASSERT_TRUE(c && want);
        EXPECT_NEAR(c->r, want->r, 12) << x << "," << y;
        EXPECT_NEAR(c->g, want->g, 12) << x << "," << y;
        EXPECT_NEAR(c->b, want->b, 12) << x << "," << y;
        EXPECT_EQ(want->a, 255);
    }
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
    // (104, 4) lies 4 pixels inside the picture, and 4 / 1.25 is 3.2, hence (3, 3) below; (695,
    // 395) gives 595 / 1.25 = 476 and 395 / 1.25 = 316.
    auto left = platform::pngPixel(shot, 104, 4);
    auto right = platform::pngPixel(shot, 695, 395);
    // The splash picture's own pixels there (screen point - (100, 0), / 1.25).
    const std::string splash = std::string(WILDNEST_RESOURCE_DIR) + "/Default2.png";
    auto splashLeft = platform::pngPixel(splash, 3, 3);
    auto splashRight = platform::pngPixel(splash, 476, 316);
    ASSERT_TRUE(bar && left && right && splashLeft && splashRight);
    EXPECT_EQ(bar->g, 0);
    EXPECT_NEAR(left->g, splashLeft->g, 12);
    EXPECT_NEAR(right->g, splashRight->g, 12);
    // If the picture were itself dark here, the bar and the picture could not be told apart.
    EXPECT_GT(left->g, 60);
    EXPECT_GT(right->g, 60);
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
    // Compares the optionals whole: first holds a value by now, so a file that vanished fails as
    // well as one that was rewritten.
    EXPECT_EQ(platform::files::readFile(docs + "/userinfo.txt"), first);
    testsupport::removeTree(dir);
}

TEST(Smoke, CommandLineErrorsAndInfo) {
    // An unknown flag, a missing value, a negative count and a malformed size share exit code 2.
    EXPECT_EQ(run("--no-such-flag"), 2);
    EXPECT_EQ(run("--frames"), 2);
    EXPECT_EQ(run("--frames -3"), 2);
    EXPECT_EQ(run("--window-size 12by7"), 2);
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run("--version"), 0);
}

}  // namespace
