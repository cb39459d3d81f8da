/*
 * Checks the text form in which a drawing's moves are stored, then the doodles table that keeps
 * it. The DoodleText cases need no fixture: they write moves as text, read text back into moves
 * and compare both directions. The DoodleStore cases run on StudioTest and create the table before
 * each body, so the rows and ids a case sees come from its own calls. Ids are built from the
 * player and the clock's second, so those cases rely on the clock standing still until it is
 * advanced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/database.h"
#include "platform/clock.h"
#include "studio/doodlerecord.h"
#include "studio_fixture.h"

namespace {

using studio::DoodleMove;

TEST(DoodleText, NumbersAndFieldsAreWrittenInTheStoredForm) {
    DoodleMove brush;
    brush.x = 100.0;
    brush.y = 50.0;
    brush.red = 230.0;
    brush.phase = "began";
    brush.shape = platform::newCircle(nullptr, 0, 0, 4);  // never written
    // The fields run x, y, red, green, blue, tool, image, x scale, y scale, rotation, two blanks
    // and the phase. The untouched ones show a move's defaults: tool 1, image 0, scales of 1 and
    // no rotation.
    EXPECT_EQ(studio::movesToText({brush}), "100*50*230*0*0*1*0*1*1*0* * *began*!");

    // Whole doubles lose their decimal point, and 1/3 is cut to fourteen digits, so a number that
    // has been through the text can differ from the original in its last bits.
    struct Case {
        double n;
        const char* text;
    } numbers[] = {{255, "255"}, {1.0 / 3, "0.33333333333333"}, {123.5, "123.5"}, {-12.5, "-12.5"}, {0, "0"}};
    for (const auto& c : numbers) EXPECT_EQ(studio::formatNumber(c.n), c.text);

    DoodleMove stamp;
    stamp.tool = studio::kStampTool;
    stamp.image = std::string("tree-store.png");
    stamp.xScale = stamp.yScale = 1.5;
    stamp.rotation = -30.0;
    DoodleMove noPhase;
    // A move without a phase writes a blank in its place.
    EXPECT_EQ(studio::movesToText({stamp, noPhase}),
              "0*0*0*0*0*0*tree-store.png*1.5*1.5*-30* * * *!0*0*0*0*0*1*0*1*1*0* * * *!");
    EXPECT_EQ(studio::movesToText({}), "");
}

TEST(DoodleText, ReadingAndWritingAgainGivesTheSameText) {
    // Values such as 3.0 and 4.50 must come back unchanged, although formatNumber would write 3
    // and 4.5. A move therefore keeps a field as the text that was read, and numberOf turns it
    // into a number on demand.
    const std::string texts[] = {
        "100*50*230*0*0*1*0*1*1*0* * *began*!101.25*52*230*0*0*1*0*1*1*0* * *moved*!",
        "240*130*12*34*56*0*lion-store.png*0.80000000000001*0.80000000000001*359.5* * *began*!"
        "3.0*4.50*1*2*3*3*lion-store.png*1*1*0* * *began*!",
        "",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(studio::movesToText(studio::textToMoves(text)), text);
    }
    auto moves = studio::textToMoves(texts[1]);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].tool, studio::kStampTool);
    EXPECT_EQ(studio::textOf(moves[0].image), "lion-store.png");
    EXPECT_DOUBLE_EQ(studio::numberOf(moves[1].y), 4.5);
    EXPECT_EQ(moves[1].phase, "began");

    EXPECT_TRUE(studio::textToMoves("100*50*230*0*0*1*0*1*1*0* * *began*").empty()) << "no \"*!\", no moves";
    // A damaged move reads without crashing and draws nothing.
    auto damaged = studio::textToMoves("1*2*!");
    ASSERT_EQ(damaged.size(), 1u);
    // The text stops before the sixth field, the tool. A missing tool reads as kNoTool, not as the
    // brush that a new move starts with.
    EXPECT_EQ(damaged[0].tool, studio::kNoTool);
}

TEST(DoodleText, SplitCutsAtEveryLiteralSeparator) {
    struct Case {
        std::string text, sep;
        std::vector<std::string> parts;
    } cases[] = {
        {"a*!b*!", "*!", {"a", "b", ""}},
        {"a*b", "*", {"a", "b"}},
        {"abc", "*", {"abc"}},
        {"", "*", {""}},
        {"**", "*", {"", "", ""}},
        {"a.b", ".", {"a", "b"}},  // taken literally, not as a pattern
    };
    // A separator at the very end leaves an empty last part, and an empty text gives one empty
    // part, not none.
    for (const auto& c : cases) EXPECT_EQ(studio::Split(c.text, c.sep), c.parts) << c.text;
}

class DoodleStore : public studiotest::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        studio::createDoodlesTable();
    }
    static std::vector<platform::db::Row> rows() { return core::GetData("doodles"); }
};

TEST_F(DoodleStore, SavingAgainUpdatesTheRowAndDeleteRemovesIt) {
    // Values go in as bound parameters: quotes are kept, not interpreted.
    const std::string id = "player1'1767225600", other = "player2";
    EXPECT_TRUE(studio::updateDoodle(id, "first'); DROP TABLE doodles;--"));
    EXPECT_TRUE(studio::updateDoodle(other, ""));
    // This call repeats the first id, so three calls leave two rows, and the updated row keeps its
    // place in front of the other.
    EXPECT_TRUE(studio::updateDoodle(id, "second"));
    auto all = rows();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(platform::db::asText(all[0], "doodleid"), id);
    EXPECT_EQ(platform::db::asText(all[0], "doodleinfo"), "second");
    EXPECT_EQ(platform::db::asInt(all[0], "doodleversion"), 1);
    EXPECT_EQ(platform::db::asText(all[0], "doodlename"), "");
    EXPECT_EQ(platform::db::asText(all[1], "doodleinfo"), "") << "an empty drawing is the empty text";

    studio::deleteDoodle(id);
    all = rows();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(platform::db::asText(all[0], "doodleid"), other);
}

TEST_F(DoodleStore, IdsStartedInTheSameSecondDiffer) {
    const std::string base = "player1" + std::to_string(platform::clock::now());
    const std::string first = studio::newDoodleId();
    EXPECT_EQ(first, base);
    const std::string second = studio::newDoodleId();
    EXPECT_EQ(second, base + "-2");
    // An id stored in an earlier run is not handed out again either.
    studio::resetDoodleIds();
    // With the ids of this run forgotten, the stored row is what makes the plain id count as
    // taken, so the suffix below has to come from looking at the table.
    studio::updateDoodle(base, "x");
    EXPECT_EQ(studio::newDoodleId(), base + "-2");
    // One second later the time part differs, so the plain form is free and the suffix goes.
    platform::clock::advance(1);
    EXPECT_EQ(studio::newDoodleId(), "player1" + std::to_string(platform::clock::now()));
}

}  // namespace
