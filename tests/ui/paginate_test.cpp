/*
 * Checks the pager that splits a list into pages of three and reports each page as its first and
 * last record number, counted from 1 and both included. ui::paginate makes a top and a bottom bar
 * that turn together, ui::paginate2 a single bar that the caller places. recorder() collects the
 * reported ranges, and the tests tap arrows or call update, then compare the ranges with the label
 * and the arrows shown.
 */
#include "ui/paginate.h"
#include "ui/paginate2.h"

#include "ui_fixture.h"

namespace {

using Range = std::pair<int, int>;

class PaginateTest : public uitest::UiTest {
protected:
    PaginateTest() {
        screen = platform::Group::create(nullptr);
        // Fills the screen behind the bars and is the one child that must remain after cleanUp.
        background = platform::newRect(screen.get(), 0, 0, 480, 320);
    }
    ui::paginate::OnPage recorder() {
        return [this](int first, int last) { ranges.emplace_back(first, last); };
    }
    void tapArrow(const std::shared_ptr<platform::Image>& arrow) {
        // Read anew for each tap, because the right arrow's place depends on the width of the
        // label.
        auto c = centre(arrow);
        driver.tap(c.x, c.y);
    }
    platform::GroupPtr screen;
    std::shared_ptr<platform::Rect> background;
    std::vector<Range> ranges;
};

TEST_F(PaginateTest, FirstPageForSeveralCounts) {
    struct Case { int n; const char* label; bool left, right; Range range; };
    // An empty list still has one page, reported as 1 to 0, so a loop from first to last does
    // nothing. Four records need a second page, seven a third.
    const Case cases[] = {
        {0, "1 of 1", false, false, {1, 0}},
        {3, "1 of 1", false, false, {1, 3}},
        {4, "1 of 2", false, true, {1, 3}},
        {7, "1 of 3", false, true, {1, 3}},
    };
    for (const auto& c : cases) {
        ranges.clear();
        auto top = ui::paginate::create(c.n, recorder(), screen);
        // The top bar holds the bottom one only weakly, so it must be locked, and tested, before
        // use.
        auto bottom = top->bottomBar.lock();
        ASSERT_NE(bottom, nullptr);
        for (ui::paginate::PagerBar* bar : {static_cast<ui::paginate::PagerBar*>(top.get()), bottom.get()}) {
            EXPECT_EQ(bar->label->text(), c.label) << c.n;
            EXPECT_EQ(bar->leftArrow->isVisible, c.left) << c.n;
            EXPECT_EQ(bar->rightArrow->isVisible, c.right) << c.n;
        }
        // Exactly one report for the two bars: creation reports the first page once, not once for
        // each bar.
        EXPECT_EQ(ranges, std::vector<Range>{c.range}) << c.n;
        top->cleanUp();
    }
}

TEST_F(PaginateTest, BarsAreCentredAtTheTopAndBottom) {
    auto top = ui::paginate::create(7, recorder(), screen);
    auto bottom = top->bottomBar.lock();
    // The top bar in front of everything, the bottom one just in front of the background.
    EXPECT_EQ(screen->child(screen->numChildren() - 1), top);
    EXPECT_EQ(screen->child(0), background);
    EXPECT_EQ(screen->child(1), bottom);
    EXPECT_DOUBLE_EQ(top->x, (480 - top->width()) / 2);
    EXPECT_DOUBLE_EQ(top->y, 0);
    // The bottom bar ends 10 above the lower edge of the 320 high screen.
    EXPECT_DOUBLE_EQ(bottom->y, 320 - bottom->height() - 10);
    // Arrows at half scale around the label, all centred at y 25 of the bar.
    const double leftWidth = top->leftArrow->width();
    EXPECT_EQ(top->leftArrow->xScale, 0.5);
    EXPECT_DOUBLE_EQ(top->label->contentBounds().xMin - top->x, 0.3 * leftWidth);
    EXPECT_DOUBLE_EQ(top->rightArrow->x,
                     0.3 * leftWidth + top->label->width() + 0.3 * top->rightArrow->width());
    EXPECT_DOUBLE_EQ(centre(top->label).y, 25);
    EXPECT_DOUBLE_EQ(centre(top->rightArrow).y, 25);

    top->cleanUp();
    // Only the background is left, so cleaning up the top bar has taken the bottom one along.
    EXPECT_EQ(screen->numChildren(), 1u);
}

TEST_F(PaginateTest, TurningPagesWithTheArrows) {
    auto top = ui::paginate::create(7, recorder(), screen);
    auto bottom = top->bottomBar.lock();
    tapArrow(top->rightArrow);
    tapArrow(top->rightArrow);
    // The last page is cut at the count: page 3 would run from 7 to 9, but there are 7 records.
    EXPECT_EQ(ranges, (std::vector<Range>{{1, 3}, {4, 6}, {7, 7}}));
    EXPECT_EQ(top->label->text(), "3 of 3");
    EXPECT_TRUE(top->leftArrow->isVisible);
    EXPECT_FALSE(top->rightArrow->isVisible);

    // The bottom bar's left arrow turns both bars.
    tapArrow(bottom->leftArrow);
    EXPECT_EQ(ranges.back(), (Range{4, 6}));
    EXPECT_EQ(top->label->text(), "2 of 3");
    EXPECT_EQ(bottom->label->text(), "2 of 3");
    EXPECT_TRUE(top->rightArrow->isVisible);
    tapArrow(bottom->leftArrow);
    EXPECT_EQ(ranges.back(), (Range{1, 3}));
    EXPECT_FALSE(top->leftArrow->isVisible);
    EXPECT_FALSE(bottom->leftArrow->isVisible);
    // One report from creation and four from the taps; a turn seen by both bars is reported once.
    EXPECT_EQ(ranges.size(), 5u);
}

TEST_F(PaginateTest, UpdatePullsThePageBackAndReports) {
    auto top = ui::paginate::create(7, recorder(), screen);
    tapArrow(top->rightArrow);
    tapArrow(top->rightArrow);
    ranges.clear();
    // Four records leave two pages, so page 3 falls back to 2. That page starts at (2 - 1) * 3 + 1
    // = 4 and is cut at 4.
    top->update(4);
    EXPECT_EQ(top->label->text(), "2 of 2");
    EXPECT_TRUE(top->leftArrow->isVisible);
    EXPECT_FALSE(top->rightArrow->isVisible);
    EXPECT_EQ(ranges, (std::vector<Range>{{4, 4}}));

    top->update(0);
    EXPECT_EQ(top->label->text(), "1 of 1");
    EXPECT_FALSE(top->leftArrow->isVisible);
    EXPECT_EQ(ranges.back(), (Range{1, 0}));

    top->update(10);  // page 1 of 4 stays: only the right arrow
    EXPECT_EQ(top->label->text(), "1 of 4");
    EXPECT_TRUE(top->rightArrow->isVisible);
}

TEST_F(PaginateTest, ArrowsVibrateOnTouchDownWhenVibrationIsOn) {
    auto top = ui::paginate::create(7, recorder(), screen);
    core::setVibrationMode(core::VIBRATION_ON);
    tapArrow(top->rightArrow);
    // The tap has a press and a release, but only one of them may vibrate.
    EXPECT_EQ(platform::device::vibrationCount(), 1);
    core::setVibrationMode(core::VIBRATION_OFF);
    tapArrow(top->rightArrow);
    EXPECT_EQ(platform::device::vibrationCount(), 1);
    // Creation and both taps reported, so the second tap turned the page although it did not
    // vibrate.
    EXPECT_EQ(ranges.size(), 3u);
}

TEST_F(PaginateTest, SingleBarOfPaginate2) {
    auto bar = ui::paginate2::create(5, recorder());
    EXPECT_EQ(bar->parent(), nullptr);
    EXPECT_EQ(bar->x, 150);
    EXPECT_EQ(ranges, (std::vector<Range>{{1, 3}}));
    // The new bar has no parent and a preset x only; the caller inserts it and sets y before it
    // can be tapped in its place.
    screen->insert(bar);
    bar->y = 270;
    tapArrow(bar->rightArrow);
    EXPECT_EQ(ranges.back(), (Range{4, 5}));
    EXPECT_EQ(bar->label->text(), "2 of 2");
    // Two records fit on one page, so the bar goes back from page 2 and hides both arrows.
    bar->update(2);
    EXPECT_EQ(bar->label->text(), "1 of 1");
    EXPECT_EQ(ranges.back(), (Range{1, 2}));
    EXPECT_FALSE(bar->leftArrow->isVisible);
    EXPECT_FALSE(bar->rightArrow->isVisible);
}

}  // namespace
