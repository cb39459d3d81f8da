/*
 * Checks the text helpers with tables of inputs and exact expected results. Line wrapping is
 * tested twice, first as a plain string from wrap and then as the group of text objects that
 * wrappedText builds from wrapped lines. The splitting and formatting helpers are pure calls, so
 * their cases need no driver and share no state. A new rule is normally added as one more table
 * row, and a failing row prints its input.
 */
#include "core/texthelpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/driver.h"

namespace {

TEST(Wrap, BreaksBeforeWordsThatWouldPassTheWidth) {
    struct Case {
        std::string text;
        int width;
        std::string indent;
        std::optional<std::string> first;
        std::string want;
    };
    // Width counts the indent and includes the limit: "abc def" is 7 long and fits in 7, but with
    // a two-space indent it would be 9, so each word gets its own line. Without a first prefix the
    // first line takes the indent too. A word longer than the width stays whole, and spaces at a
    // break are dropped.
    const std::vector<Case> cases = {
        {"abc def ghi", 7, "", std::nullopt, "abc def\nghi"},
        {"abc def ghi", 7, "   ", "", "abc def\n   ghi"},
        {"abc def ghi", 7, "  ", std::nullopt, "  abc\n  def\n  ghi"},
        {"a verylongword b", 5, "", std::nullopt, "a\nverylongword\nb"},
        {"verylongword", 3, "", std::nullopt, "verylongword"},
        {"a  b\tc", 72, "", std::nullopt, "a  b\tc"},
        {"abc   def", 6, "", std::nullopt, "abc\ndef"},
        {"", 10, "", ">", ">"},
        {"one two three four five", 72, "", std::nullopt, "one two three four five"},
        // Chinese and Japanese break between characters (three bytes each), never before "。" or "！".
        {"用鼠标切开食物。", 9, "", std::nullopt, "用鼠标\n切开食\n物。"},
        {"上手に切れたね！OK", 12, "", std::nullopt, "上手に切\nれたね！\nOK"},
        {"Wildnest の新しい", 12, "", std::nullopt, "Wildnest の\n新しい"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::wrap(c.text, c.width, c.indent, c.first), c.want) << c.text;
}

TEST(WrappedText, OneTextObjectPerLineBelowAnEmptyFirstLine) {
    testsupport::GameDriver driver;
    auto g = core::wrappedText("Feed the lion", 72, 20, "Helvetica", {10, 20, 30, 255});
    ASSERT_EQ(g->numChildren(), 2u);
    EXPECT_EQ(g->parent(), nullptr);
    auto first = std::static_pointer_cast<platform::Text>(g->child(0));
    auto second = std::static_pointer_cast<platform::Text>(g->child(1));
    EXPECT_EQ(first->text(), "");
    EXPECT_DOUBLE_EQ(first->y, 0);
    EXPECT_EQ(second->text(), "Feed the lion");
    // Lines are 1.3 times the font size apart, so at size 20 the line below the empty one sits at
    // 1.3 * 20 = 26.
    EXPECT_DOUBLE_EQ(second->y, 26);
    EXPECT_DOUBLE_EQ(second->x, std::floor(second->width() / 2));
    EXPECT_EQ(second->fill, (platform::Color{10, 20, 30, 255}));
    EXPECT_DOUBLE_EQ(second->size(), 20);

    // Paragraphs are wrapped one by one; continued lines take the indent.
    auto block = core::wrappedText("aaa bbb ccc\nddd", 7, 10, "Helvetica", {255, 255, 255, 255}, " ");
    std::vector<std::string> lines;
    for (auto& c : block->children()) lines.push_back(c->text());
    // With its indent " aaa bbb" is 8 long, over the width of 7, so every word stands alone.
    EXPECT_EQ(lines, (std::vector<std::string>{"", " aaa", " bbb", " ccc", " ddd"}));
    EXPECT_DOUBLE_EQ(block->child(4)->y, 1.3 * 10 * 4);
}

TEST(Explode, CutsAtEveryPlainDelimiter) {
    using V = std::vector<std::string>;
    struct Case {
        std::string delim, text;
        V want;
    };
    // Empty pieces are kept, so n delimiters give n + 1 pieces: "a**b*" has three stars and yields
    // four.
    const std::vector<Case> cases = {
        {"*", "buy*lion", {"buy", "lion"}},
        {"*", "a**b*", {"a", "", "b", ""}},
        {"*", "*a", {"", "a"}},
        {"*", "nodelimiter", {"nodelimiter"}},
        {"*", "", {""}},
        {".", "a.b", {"a", "b"}},
        {"%s", "x%sy", {"x", "y"}},
        {"ab", "1ab2ab", {"1", "2", ""}},
    };
    for (const auto& c : cases) {
        auto got = core::explode(c.delim, c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.want) << c.text;
    }
    EXPECT_FALSE(core::explode("", "abc").has_value());
}

TEST(FormatTime, HoursMinutesSeconds) {
    // 3725 is 3600 + 2 * 60 + 5. Once a larger unit appears the smaller ones stay even at zero,
    // hours do not roll over into days, and negative times count as zero.
    const std::vector<std::pair<double, std::string>> cases = {
        {3725, "1h:2m:5s"}, {125, "2m:5s"},      {0, "0s"},        {60, "1m:0s"},
        {7200, "2h:0m:0s"}, {3605, "1h:0m:5s"},  {59, "59s"},      {59.5, "59.5s"},
        {86399, "23h:59m:59s"}, {360000, "100h:0m:0s"}, {-5, "0s"},
    };
    for (auto& [secs, want] : cases) EXPECT_EQ(core::formatTime(secs), want) << secs;
}

TEST(GetRGB, SplitsTheStoredTint) {
    using V = std::vector<std::string>;
    EXPECT_EQ(core::getRGB("255,255,255,255"), (V{"255", "255", "255", "255"}));
    EXPECT_EQ(core::getRGB("1,2,3,4"), (V{"1", "2", "3", "4"}));
    EXPECT_EQ(core::getRGB("10,200,3,128"), (V{"10", "200", "3", "128"}));
    EXPECT_EQ(core::getRGB("0,0,0,0.5"), (V{"0", "0", "0", "0.5"}));
    // Outside the stored form it still gives four texts.
    EXPECT_EQ(core::getRGB("").size(), 4u);
    EXPECT_EQ(core::getRGB("nonsense").size(), 4u);
}

}  // namespace
