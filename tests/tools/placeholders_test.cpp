// The placeholder generator as the build runs it: the same lists and catalogue
// give the same bytes, a run redraws only what changed, and a mistake fails the
// run before anything is written.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/app.h"
#include "support/driver.h"

namespace fs = std::filesystem;

namespace {

// A status of -1 means the generator gave no exit code: popen failed, or the child ended other
// than by a normal exit. The output holds standard output and standard error together, as run
// merges them.
struct Outcome {
    int status = -1;
    std::string output;
};

class Placeholders : public ::testing::Test {
protected:
    // Only the two input folders are made here. The output folders are left to the generator.
    void SetUp() override {
        root = testsupport::makeTempDir("wildnest-placeholders");
        fs::create_directories(root / "lists");
        fs::create_directories(root / "catalogue");
    }
    void TearDown() override { testsupport::removeTree(root); }

    // The path is relative to root, and an existing file is replaced whole, which lets a test
    // change one list between two runs. Binary mode keeps the bytes as given. The folder must
    // exist already, since a failed open is not reported.
    void write(const fs::path& file, const std::string& text) {
        std::ofstream f(root / file, std::ios::binary);
        f << text;
    }
    // Takes a full path, unlike write. A file that cannot be opened reads as an empty string.
    static std::string read(const fs::path& file) {
        std::ifstream f(file, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Runs the generator on the lists and catalogue into `out` (under the test's folder).
    Outcome run(const std::string& out) {
        // The arguments are the lists, the output folder and the catalogue, in that order. The
        // quotes keep a path with blanks in one piece for the shell, and 2>&1 brings the error
        // messages into the pipe, where the tests look for them.
        const std::string command = std::string("'") + WILDNEST_PLACEHOLDERS + "' '" + (root / "lists").string() + "' '" +
                                    (root / out).string() + "' '" + (root / "catalogue").string() + "' 2>&1";
        Outcome r;
        FILE* p = popen(command.c_str(), "r");
        if (!p) return r;
        // A line longer than 511 characters arrives in several pieces, which the appending joins
        // again.
        std::array<char, 512> buf{};
        while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
        // The pipe is read to its end before pclose waits for the child. The wait status is not
        // the exit code itself, so it is unpacked below.
        const int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    // Maps each file name to its bytes, so comparing two maps compares names and contents at once.
    // Names that start with a dot are left out. The folder must exist, or the iterator throws.
    std::map<std::string, std::string> files(const std::string& out) {
        std::map<std::string, std::string> all;
        for (const auto& de : fs::directory_iterator(root / out))
            if (de.path().filename().string()[0] != '.') all[de.path().filename().string()] = read(de.path());
        return all;
    }

    // Rewrites both catalogue files, but only the habitat's width varies. The tests use this to
    // change one input of the sandpit pictures while the zebra's row stays the same.
    void catalogue(int xtiles) {
        write("catalogue/habitat.json",
              R"({"rows": [{"zooname": "sandpit", "zooimg": "sandpit.png", "category": "habitat", "xtiles": ")" +
                  std::to_string(xtiles) + R"(", "ytiles": "4", "themes": "disco"}]})");
        write("catalogue/animal.json",
              R"({"rows": [{"zooname": "zebra", "zooimg": "zebra.png", "category": "animal", "xtiles": "1", "ytiles": "1", "habitat": "sandpit"}]})");
    }

    fs::path root;
};

TEST_F(Placeholders, SameInputsGiveTheSameBytesAndOnlyChangesAreRedrawn) {
    catalogue(4);
    write("lists/a.txt",
          "# a habitat, its themed picture, an animal, its store card and a sound\n"
          "image sandpit.png 352 204\n"
          "image sandpitdisco.png 352 204\n"
          "sheet zebra.png 125 125 6 columns=3\n"
          "image zebra-store.png 100 100 shape=round\n"
          "sound beep.wav 100 440\n");
    Outcome first = run("out1");
    ASSERT_EQ(first.status, 0) << first.output;
    // The list has five entries after its comment line: three images, a sheet and a sound.
    EXPECT_NE(first.output.find("5 written, 0 up to date"), std::string::npos) << first.output;
    const auto made = files("out1");
    ASSERT_EQ(made.size(), 5u);
    // Another folder gets the same bytes.
    ASSERT_EQ(run("out2").status, 0);
    EXPECT_EQ(files("out2"), made);
    // Nothing changed: nothing is written.
    Outcome again = run("out1");
    EXPECT_NE(again.output.find("0 written, 5 up to date"), std::string::npos) << again.output;
    // A footprint the catalogue changes redraws the habitat's pictures only.
    catalogue(3);
    Outcome changed = run("out1");
    // The two written are sandpit.png and its disco picture. The zebra sheet, the store card and
    // the sound are the three that stay.
    EXPECT_NE(changed.output.find("2 written, 3 up to date"), std::string::npos) << changed.output;
    const auto redrawn = files("out1");
    EXPECT_NE(redrawn.at("sandpit.png"), made.at("sandpit.png"));
    EXPECT_NE(redrawn.at("sandpitdisco.png"), made.at("sandpitdisco.png"));
    EXPECT_EQ(redrawn.at("zebra.png"), made.at("zebra.png"));
    // A line taken out takes its file with it.
    write("lists/a.txt", "image sandpit.png 352 204\nimage sandpitdisco.png 352 204\nsheet zebra.png 125 125 6 columns=3\n");
    Outcome removed = run("out1");
    // The new list keeps three of the five entries, so the store card and the sound go.
    EXPECT_NE(removed.output.find("2 removed"), std::string::npos) << removed.output;
    EXPECT_FALSE(fs::exists(root / "out1" / "beep.wav"));
    EXPECT_FALSE(fs::exists(root / "out1" / "zebra-store.png"));
}

TEST_F(Placeholders, MistakesFailTheRunWithTheirPlaceBeforeAnythingIsWritten) {
    // Each case starts with a correct line and has its mistake on the second. A generator that
    // drew while it was still reading would leave fine.png behind.
    const struct {
        const char* lines;
        const char* where;
    } cases[] = {
        {"image fine.png 10 10\nimage x.png 10\n", "bad.txt:2: too few values"},
        {"image fine.png 10 10\nimage ../x.png 10 10\n", "bad.txt:2: file must be a relative path"},
        {"image fine.png 10 10\nimage x.png 10 10 tiles=0x2\n", "bad.txt:2: tiles must be"},
        {"image fine.png 10 10\nimage x.png 10 10 draw=\n", "bad.txt:2: draw needs a value"},
        {"image fine.png 10 10\nimage x.png 10 10 inset=1,2,3\n", "bad.txt:2: inset must be"},
        {"image fine.png 10 10\nimage x.png 10 10 inset=5,0,5,0\n", "bad.txt:2: inset must be"},
        {"image fine.png 10 10\nsheet x.png 10 10 2 label=a\n", "bad.txt:2: unknown option 'label'"},
        {"image fine.png 10 10\nimage fine.png 20 20\n", "bad.txt:2: fine.png is already listed at bad.txt:1"},
    };
    for (const auto& c : cases) {
        // Each pass overwrites the same list, so a mistake from one case cannot make the next one
        // fail.
        write("lists/bad.txt", c.lines);
        Outcome r = run("out");
        // Exactly 1 is expected, which tells a reported mistake from a command the shell could not
        // find (127) or an abnormal end (-1).
        EXPECT_EQ(r.status, 1) << c.lines;
        EXPECT_NE(r.output.find(c.where), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(root / "out" / "fine.png")) << c.lines;
    }
    // The list is correct from here on, so the failure can only come from the catalogue.
    write("lists/bad.txt", "image fine.png 10 10\n");
    write("catalogue/deco.json", "{ not json");
    Outcome r = run("out");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("catalogue deco.json: not JSON"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(root / "out" / "fine.png"));
}

// An inset keeps clear margins round the drawing: the picture keeps its size.
TEST_F(Placeholders, AnInsetLeavesClearMargins) {
    // The first inset value is the left margin and the third the right one: on a width of 40 the
    // drawing spans x 10 to 34. Points 4 and 36 are then clear, 12 and 32 drawn. With the two
    // swapped it would span 6 to 30, and the check at 32 would fail.
    write("lists/ui.txt", "image board.png 40 20 shape=round color=74,130,176 inset=10,0,6,0\n");
    ASSERT_EQ(run("out").status, 0);
    const std::string file = (root / "out" / "board.png").string();
    struct Case {
        int x, y;
        bool clear;
    } cases[] = {{4, 10, true}, {36, 10, true}, {12, 10, false}, {32, 10, false}};
    for (const auto& c : cases) {
        auto px = platform::pngPixel(file, c.x, c.y);
        ASSERT_TRUE(px) << c.x;
        // Clear means an alpha of exactly 0; a faint edge pixel would count as drawn.
        EXPECT_EQ(px->a == 0, c.clear) << "at x " << c.x;
    }
}

}  // namespace
