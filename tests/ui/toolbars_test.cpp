/*
 * Drives a horizontal and a vertical button bar with simulated touches and checks their layout,
 * selection and scrolling. The shared fixture puts a bar on the stage and fills it with buttons
 * whose callbacks append their number to a list, so a test can tell a tap from a drag by what
 * arrived there. Scrolling tests move the bar by touch, then step frames until it has glided or
 * snapped to rest. Positions are in screen points on a 480 by 320 stage.
 */
#include "ui/toolcolumn.h"
#include "ui/toolstrip.h"

#include "ui_fixture.h"

namespace {

using platform::TouchPhase;

// Either bar on the stage, filled with numbered buttons that report to `got`.
class ToolBarTest : public uitest::UiTest {
protected:
    // Works for both bar types because it needs only insertButton and a place on the stage. The
    // bar goes on the stage before its buttons are added, and the scale is set on each button
    // before insertion, so the layout can take it into account.
    template <class Bar>
    std::shared_ptr<Bar> fill(std::shared_ptr<Bar> bar, int buttons, double w, double h, double scale) {
        platform::stage().insert(bar);
        for (int i = 1; i <= buttons; ++i) {
            auto b = platform::newRect(nullptr, 0, 0, w, h);
            b->xScale = b->yScale = scale;
            // The content handed over is the button's number, counted from 1, so got == {2} means
            // that one tap hit the second button.
            bar->insertButton(b, i, [this](const platform::Json& c) { got.push_back(static_cast<int>(c)); });
        }
        return bar;
    }
    void touch(TouchPhase phase, double x, double y) { driver.touch(phase, x, y); }
    std::vector<int> got;
};

class ToolStripTest : public ToolBarTest {
protected:
    // A strip along the bottom band: y 260 to 320.
    ui::toolstrip::ButtonBarPtr strip(int buttons, double width = 40, double scale = 1) {
        // With these margins an unscaled button starts at x 65, y 267, and each following one
        // starts 45 further right: 65, 110, 155.
        ui::toolstrip::ButtonBarOptions o;
        o.top = 260;
        o.tm = 7;
        o.lm = 65;
        o.sp = 5;
        return fill(ui::toolstrip::create(o), buttons, width, 40, scale);
    }
};

TEST_F(ToolStripTest, ButtonsFollowEachOtherByTheirScaledWidths) {
    auto bar = strip(3, 40, 0.8);  // 32 wide on screen
    ASSERT_EQ(bar->contentMatrix.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // A width of 40 at scale 0.8 shows as 32, and with the spacing of 5 the left edges fall at
        // 65, 102 and 139.
        const double left = 65 + i * (32 + 5);
        EXPECT_DOUBLE_EQ(bar->contentMatrix[i].leftBound, left);
        EXPECT_DOUBLE_EQ(bar->contentMatrix[i].rightBound, left + 32);
        auto b = bar->buttons[i]->contentBounds();
        EXPECT_DOUBLE_EQ(b.xMin, left);
        EXPECT_DOUBLE_EQ(b.yMin, 260 + 7);
    }
    EXPECT_DOUBLE_EQ(bar->bottomMargin, 7 + 260 + 32);
    // The next free position: 65 + 111 = 176, which is also where the backing strip ends.
    EXPECT_DOUBLE_EQ(bar->xPos, 65 + 3 * 37);
    // The invisible backing strip spans the band from x 0 past the last button.
    auto back = bar->scrollBackground->contentBounds();
    EXPECT_DOUBLE_EQ(back.xMin, 0);
    EXPECT_DOUBLE_EQ(back.xMax, 65 + 2 * 37 + 32 + 5);
    EXPECT_DOUBLE_EQ(back.yMin, 260);
    EXPECT_DOUBLE_EQ(back.height(), 62);
    // The first child is drawn at the back, so the backing strip lies behind the buttons and does
    // not cover them.
    EXPECT_EQ(bar->child(0), bar->scrollBackground);
}

TEST_F(ToolStripTest, ATapHandsTheContentToTheLastCallbackAndOutlinesTheButton) {
    // Starts empty so that each button can get its own text and its own callback; the callback's
    // number and the button's text then show separately which one was used.
    auto bar = strip(0);
    std::vector<std::string> calls;
    for (int i = 1; i <= 3; ++i) {
        auto b = platform::newRect(nullptr, 0, 0, 40, 40);
        bar->insertButton(b, "tool" + std::to_string(i),
                          [&calls, i](const platform::Json& c) { calls.push_back(std::to_string(i) + ":" + c.get<std::string>()); });
    }
    // The second button spans x 110 to 150, so this is its centre at 130. The result "3:tool2"
    // pairs that button's content with the callback of the third, since each insertion replaces
    // the callback for the whole bar.
    driver.tap(65 + 45 + 20, 290);  // the second button
    EXPECT_EQ(calls, std::vector<std::string>{"3:tool2"});
    EXPECT_EQ(bar->selectedIndex, 2);
    ASSERT_NE(bar->outline, nullptr);
    EXPECT_TRUE(bar->outline->isVisible);
    EXPECT_EQ(bar->outline->stroke, (platform::Color{255, 255, 0, 255}));
    EXPECT_EQ(bar->outline->strokeWidth, 3);
    auto o = bar->outline->contentBounds();
    auto b = bar->buttons[1]->contentBounds();
    EXPECT_DOUBLE_EQ(o.xMin, b.xMin);
    EXPECT_DOUBLE_EQ(o.yMax, b.yMax);
}

TEST_F(ToolStripTest, TouchesThatAreNoTapOnAButtonCallNothingAndClearTheOutline) {
    struct Case { const char* what; double x0, y0, x1, y1; };
    // The first button covers x 65 to 105 and y 267 to 307. The gap case lands at 107, before the
    // second button at 110; the case at y 310 is under the button but still on the band. The drag
    // stays inside the first button from start to end, so only its distance can rule it out as a
    // tap.
    const Case cases[] = {
        {"gap between buttons", 65 + 42, 290, 65 + 42, 290},
        {"below the buttons", 85, 310, 85, 310},
        {"drag of 10 points", 85, 290, 95, 290},
    };
    for (const auto& c : cases) {
        got.clear();
        auto bar = strip(3);
        // Starting from a selected button makes the later checks meaningful: index 0 and a hidden
        // outline can then only result from the touch under test.
        driver.tap(85, 290);  // select the first button
        ASSERT_EQ(got, std::vector<int>{1});
        got.clear();
        touch(TouchPhase::Began, c.x0, c.y0);
        touch(TouchPhase::Moved, c.x1, c.y1);
        touch(TouchPhase::Ended, c.x1, c.y1);
        EXPECT_TRUE(got.empty()) << c.what;
        EXPECT_EQ(bar->selectedIndex, 0) << c.what;
        EXPECT_FALSE(bar->outline->isVisible) << c.what;
        // Each case builds a new strip in the same place, so the old one must go first or two
        // strips would lie over each other.
        bar->cleanUp();
        bar->removeSelf();
    }
}

TEST_F(ToolStripTest, ACancelledTouchIsNoTap) {
    auto bar = strip(3);
    touch(TouchPhase::Began, 85, 290);
    // The touch begins on the first button and does not move, so the way it ends is the sole
    // reason that it selects nothing.
    touch(TouchPhase::Cancelled, 85, 290);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(bar->selectedIndex, 0);
}

TEST_F(ToolStripTest, AStripThatFitsReturnsToItsRestPosition) {
    auto bar = strip(3);
    // Three buttons need 200 of the 480 points, so there is nothing to scroll to. The strip still
    // gives way while dragged, to either side, and has to be back at exactly 0 after 14 frames.
    driver.drag(200, 290, 260, 290, 3);
    EXPECT_GT(bar->x, 20);
    driver.step(14);
    EXPECT_DOUBLE_EQ(bar->x, 0);
    driver.drag(200, 290, 140, 290, 3);
    EXPECT_LT(bar->x, 0);
    driver.step(14);
    EXPECT_DOUBLE_EQ(bar->x, 0);
    EXPECT_TRUE(got.empty());
}

TEST_F(ToolStripTest, AWideStripGlidesAndStopsAtItsFarEnd) {
    auto bar = strip(20);  // 65 + 20 x 45 = 965 wide
    // The position at which the strip's right end meets the screen's right edge: 480 - 965 = -485.
    // Scrolling moves x from 0 down to this value.
    const double farLimit = 480 - bar->width();
    driver.drag(400, 290, 360, 290, 4);  // 10 points a frame
    const double released = bar->x;
    // Within its limits the strip follows the finger point for point: 40 points left gives -40.
    // The glide starts only after release, so this must be read before the next step.
    EXPECT_DOUBLE_EQ(released, -40);
    driver.step();
    EXPECT_LT(bar->x, released);
    driver.step(60);
    EXPECT_LE(bar->x, 0);
    // The slow glide may end anywhere between the two limits; the tolerance of one point allows
    // for stopping close to the far one.
    EXPECT_GT(bar->x, farLimit - 1);

    driver.drag(400, 290, 40, 290, 3);  // a fast flick past the end
    driver.step(60);
    EXPECT_DOUBLE_EQ(bar->x, farLimit);
    // Beyond the end the strip follows at half speed.
    touch(TouchPhase::Began, 300, 290);
    touch(TouchPhase::Moved, 280, 290);
    EXPECT_DOUBLE_EQ(bar->x, farLimit - 20);
    // The first move began at the limit itself and counted in full, 20 points. This one begins
    // beyond it, so its 20 points count as 10, giving 30 in total.
    touch(TouchPhase::Moved, 260, 290);
    EXPECT_DOUBLE_EQ(bar->x, farLimit - 30);
    touch(TouchPhase::Ended, 260, 290);
    driver.step(14);
    EXPECT_DOUBLE_EQ(bar->x, farLimit);
}

class ToolColumnTest : public ToolBarTest {
protected:
    // A column at the left edge: buttons from x 5.
    ui::toolcolumn::ButtonBarPtr column(int buttons, double scale = 1) {
        ui::toolcolumn::ButtonBarOptions o;
        o.left = 0;
        o.lm = 5;
        o.tm = 5;
        o.sp = 5;
        return fill(ui::toolcolumn::create(o), buttons, 50, 50, scale);
    }
};

TEST_F(ToolColumnTest, ButtonsFollowEachOtherByTheirUnscaledHeights) {
    auto bar = column(3, 0.8);
    for (int i = 0; i < 3; ++i) {
        // The tops lie at 5, 60 and 115. The scale of 0.8 changes neither the spacing nor the
        // bounds, because buttons shrink about their centres inside slots of 50. In a column,
        // leftBound and rightBound hold the upper and lower edge.
        const double top = 5 + i * (50 + 5);
        EXPECT_DOUBLE_EQ(bar->contentMatrix[i].leftBound, top);
        EXPECT_DOUBLE_EQ(bar->contentMatrix[i].rightBound, top + 50);
        EXPECT_DOUBLE_EQ(centre(bar->buttons[i]).y, top + 25);
        EXPECT_DOUBLE_EQ(centre(bar->buttons[i]).x, 5 + 25);
    }
    EXPECT_DOUBLE_EQ(bar->rightMargin, 5 + 0 + 50);
    auto back = bar->scrollBackground->contentBounds();
    EXPECT_DOUBLE_EQ(back.yMin, 0);
    EXPECT_DOUBLE_EQ(back.yMax, 5 + 2 * 55 + 50 + 5);
    EXPECT_DOUBLE_EQ(back.xMin, 0);
    // As wide as the column shows (buttons at 0.8 about their centres end at 30 + 20) plus 2.
    EXPECT_DOUBLE_EQ(back.width(), 30 + 20 + 2);
}

TEST_F(ToolColumnTest, TapsAndDragsAlongTheColumn) {
    auto bar = column(3);
    // The second button spans y 60 to 110, so 85 is its centre.
    driver.tap(30, 5 + 55 + 25);
    EXPECT_EQ(got, std::vector<int>{2});
    EXPECT_EQ(bar->selectedIndex, 2);
    got.clear();
    driver.tap(30, 57);  // the gap between the first two
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(bar->selectedIndex, 0);
    // Unscaled buttons end at x 55 and the backing reaches 2 points further, so x 56 hits the band
    // beside a button.
    driver.tap(56, 30);  // right of the buttons, on the band
    EXPECT_TRUE(got.empty());
    // A drag of 10 points scrolls; the column fits, so it snaps back to its top.
    touch(TouchPhase::Began, 30, 30);
    touch(TouchPhase::Moved, 30, 40);
    touch(TouchPhase::Ended, 30, 40);
    EXPECT_TRUE(got.empty());
    EXPECT_GT(bar->y, 0);
    driver.step(14);
    EXPECT_DOUBLE_EQ(bar->y, 0);
}

TEST_F(ToolColumnTest, ATallColumnStopsAtItsLowerEnd) {
    auto bar = column(10);  // 5 + 10 x 55 high
    // As with the strip but upwards: 320 - 555 = -235. The drag of 280 points in two frames goes
    // past this, and the column must settle exactly on it.
    const double farLimit = 320 - bar->height();
    driver.drag(30, 300, 30, 20, 2);
    driver.step(60);
    EXPECT_DOUBLE_EQ(bar->y, farLimit);
    bar->cleanUp();
    bar->removeSelf();
    // The count covers the whole engine, so zero shows that the bar leaves no frame listener
    // behind after cleanUp.
    EXPECT_EQ(platform::frameListenerCount(), 0u);
}

}  // namespace
