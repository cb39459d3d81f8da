/*
 * Checks a progress bar made of a full bar, a fill in front of it, a text and, if asked for, a
 * timer text. Free functions change it: the percentage scales and shifts the fill, while texts are
 * moved or set smaller to fit. Several tests send a series of values to one bar, because some
 * effects stay and others must be undone.
 */
#include "ui/progressbar.h"

#include "ui_fixture.h"

namespace {

using ui::progressbar::ProgressBarPtr;

class ProgressBarTest : public uitest::UiTest {};

TEST_F(ProgressBarTest, StartsWithFullFillOnePointRightOfCentreAndEmptyText) {
    auto bar = ui::progressbar::create();
    // The full bar, the fill and the text; a timer text would be a fourth child.
    ASSERT_EQ(bar->numChildren(), 3u);
    EXPECT_EQ(bar->child(0)->name, "fullbar");
    EXPECT_EQ(bar->child(1)->name, "fillbar");
    EXPECT_EQ(bar->fillbar->xScale, 1);
    auto fill = bar->fillbar->contentBounds();
    EXPECT_DOUBLE_EQ((fill.xMin + fill.xMax) / 2, 1);
    EXPECT_EQ(bar->progressText->text(), "");
    EXPECT_EQ(bar->timerText, nullptr);
}

TEST_F(ProgressBarTest, FillEdgeStepsWithThePercentage) {
    // Zero and below keep a sliver of 0.0001 percent.
    struct Case { double percent, scale, leftEdge; };
    // The left edge jumps at 25, 50 and 75 percent: 24.9 still has it at -45, 25 at -50. Values
    // over 100 count as 100.
    const Case cases[] = {
        {0, 0.000001, -45}, {-20, 0.000001, -45}, {24.9, 0.249, -45}, {25, 0.25, -50},
        {49.9, 0.499, -50}, {50, 0.5, -53}, {75, 0.75, -56}, {100, 1, -56}, {150, 1, -56},
    };
    auto bar = ui::progressbar::create();
    for (const auto& c : cases) {
        ui::progressbar::setPercentage(bar, c.percent);
        // The tolerance must be far below the sliver of 0.000001, or a scale of plain zero would
        // pass too.
        EXPECT_NEAR(bar->fillbar->xScale, c.scale, 1e-12) << c.percent;
        // The fill's left edge on screen (the bar sits at the origin).
        EXPECT_NEAR(bar->fillbar->contentBounds().xMin, c.leftEdge, 1e-9) << c.percent;
    }
}

TEST_F(ProgressBarTest, LongTextWithoutPercentMovesRightAndStaysThere) {
    // The order of the texts matters, since the text does not move back: those that must stay at 0
    // come first.
    auto bar = ui::progressbar::create();
    ui::progressbar::setText(bar, "123456789");  // 9 bytes: stays centred
    EXPECT_EQ(bar->progressText->x, 0);
    ui::progressbar::setText(bar, "100% clean and shiny");  // holds a percent sign: never moves
    EXPECT_EQ(bar->progressText->x, 0);
    ui::progressbar::setText(bar, "12345/1234");  // 10 bytes
    EXPECT_EQ(bar->progressText->x, 25);
    ui::progressbar::setText(bar, "12345/12345");  // 11 bytes: 10 + floor(16.5)
    EXPECT_EQ(bar->progressText->x, 26);
    ui::progressbar::setText(bar, "5/7");  // shorter later: left where it was
    EXPECT_EQ(bar->progressText->x, 26);
    EXPECT_EQ(bar->progressText->text(), "5/7");
}

TEST_F(ProgressBarTest, ALongTextShrinksToEndInsideTheBarAndAShortOneKeepsItsSize) {
    auto bar = ui::progressbar::create();
    const auto barBox = bar->fullbar->contentBounds();
    ASSERT_GT(barBox.width(), 60);
    ui::progressbar::setText(bar, "250000/251560");
    // 13 bytes give 10 + floor(19.5) = 29. The shift comes first, so the text has to shrink for
    // its right end to stay inside the bar.
    EXPECT_EQ(bar->progressText->x, 29) << "moved right as before";
    EXPECT_LT(bar->progressText->size(), 14);
    EXPECT_GE(bar->progressText->size(), 8);
    EXPECT_LE(bar->progressText->contentBounds().xMax, barBox.xMax);
    ui::progressbar::setText(bar, "13/109");
    // Unlike the place, the size is restored, so a short text after a long one is as large as on a
    // new bar.
    EXPECT_EQ(bar->progressText->size(), 14);
}

TEST_F(ProgressBarTest, TimerTextOnlyWithTimerOnAndSettersIgnoreNoBar) {
    auto plain = ui::progressbar::create();
    // Without timerOn there is no timer text to set, and the call must not add one.
    ui::progressbar::setTimerText(plain, "1m:0s");
    EXPECT_EQ(plain->numChildren(), 3u);

    ui::progressbar::ProgressBarOptions options;
    options.timerOn = true;
    options.timerTextColor = {0, 0, 0, 255};
    auto timed = ui::progressbar::create(options);
    ASSERT_NE(timed->timerText, nullptr);
    ui::progressbar::setTimerText(timed, "1m:0s");
    EXPECT_EQ(timed->timerText->text(), "1m:0s");
    // A long timer line is set smaller to stay within the bar's width, a short one keeps its size.
    const double size = timed->timerText->size();
    // Letters outside ASCII take more than one byte, so the check is on the drawn width and not on
    // the length of the string.
    ui::progressbar::setTimerText(timed, "Готов через 12h:30m:15s");
    EXPECT_LT(timed->timerText->size(), size);
    EXPECT_LE(timed->timerText->contentWidth(), timed->fullbar->contentWidth());
    ui::progressbar::setTimerText(timed, "1m:0s");
    EXPECT_EQ(timed->timerText->size(), size);
    EXPECT_EQ(timed->timerText->y, 25);
    EXPECT_EQ(timed->timerText->fill, (platform::Color{0, 0, 0, 255}));

    // An empty pointer stands for no bar. There is nothing to compare afterwards: the test passes
    // if the three calls return.
    ProgressBarPtr none;
    ui::progressbar::setPercentage(none, 50);
    ui::progressbar::setText(none, "x");
    ui::progressbar::setTimerText(none, "x");
}

}  // namespace
