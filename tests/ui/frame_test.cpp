/*
 * Drives the close button, background, title bar and board fitting of ui::frame with simulated
 * touches and checks what reaches the screen behind them. The fixture lays a touch-counting
 * rectangle into the screen group first, so a widget made later lies in front of it and
 * beneathTaps tells whether a touch got through. The board test makes its own group for each case
 * and compares positions in stage coordinates, where the limits of the stage apply.
 */
#include "ui/frame.h"

#include "platform/pixels.h"
#include "ui_fixture.h"

namespace {

class FrameTest : public uitest::UiTest {
protected:
    FrameTest() {
        screen = platform::Group::create(nullptr);
        beneath = platform::newRect(screen.get(), 0, 0, 480, 320);
        // Counts only the Ended phase, so a tap, which has a press and a release, adds one and not
        // two.
        beneath->addTouchListener([this](platform::TouchEvent& e) {
            if (e.phase == platform::TouchPhase::Ended) ++beneathTaps;
            return true;
        });
    }
    platform::GroupPtr screen;
    std::shared_ptr<platform::Rect> beneath;
    int beneathTaps = 0;
};

TEST_F(FrameTest, TheCloseActsOnceOnTheTouchsEndAndVibratesOnThePressOnlyWhileVibrationIsOn) {
    for (int mode : {core::VIBRATION_ON, core::VIBRATION_OFF}) {
        SCOPED_TRACE(mode);
        core::vibrationMode = mode;
        int acts = 0;
        auto close = ui::frame::closeButton(screen.get(), ui::frame::barEnd(), [&] { ++acts; });
        const auto c = centre(close);
        // The vibration count runs on from one mode to the next, so only the difference from here
        // on belongs to this press.
        const int before = platform::device::vibrationCount();
        driver.touch(platform::TouchPhase::Began, c.x, c.y);
        EXPECT_EQ(acts, 0);
        EXPECT_EQ(platform::device::vibrationCount() - before, mode == core::VIBRATION_ON ? 1 : 0);
        driver.touch(platform::TouchPhase::Ended, c.x, c.y);
        EXPECT_EQ(acts, 1);
        EXPECT_EQ(beneathTaps, 0);
        // The button's action refers to acts, which ends with this pass, so the button has to go
        // first. It would also lie under the next mode's button.
        close->removeSelf();
    }
}

TEST_F(FrameTest, OnlyASwallowingBackgroundKeepsTouchesFromWhatLiesBeneath) {
    for (bool swallows : {false, true}) {
        SCOPED_TRACE(swallows);
        // The pass without swallowing leaves a count of 1, which would spoil the next pass's
        // expected 0.
        beneathTaps = 0;
        auto bg = ui::frame::background(screen.get(), {.swallowsTouches = swallows});
        driver.tap(240, 160);
        EXPECT_EQ(beneathTaps, swallows ? 0 : 1);
        bg->removeSelf();
    }
}

TEST_F(FrameTest, ATitleBarTakesTheTouchesOnIt) {
    auto bar = ui::frame::titleBar(screen.get(), "navBar.png");
    EXPECT_EQ(bar->name, "navBar.png");
    // The rectangle covers all of 480 by 320, so a tap at the bar's centre would be counted there
    // if the bar let it through.
    const auto c = centre(bar);
    driver.tap(c.x, c.y);
    EXPECT_EQ(beneathTaps, 0);
}

}  // namespace

// The dialog board has transparent sides; what must stay on the stage is its drawn part.
TEST_F(FrameTest, ABoardScaledPastTheStageShrinksEachWayAboutItsPlaceAndNoBoardGrows) {
    struct Case {
        const char* what;
        double groupScale, groupX, groupY;
        platform::RefPoint ref;
        double x, y, xScale, yScale;
        bool narrower, shorter;
    };
    // In the third case the group's scale counts too: 1.25 * 0.85 = 1.0625 of the picture's height
    // is too tall, while a width of 0.85 fits and must stay.
    const Case cases[] = {
        {"centred at 250, 1.25", 1, 0, 0, platform::RefPoint::Center, 250, 160, 1.25, 1.25, true, true},
        {"from (25, 10), 1.15", 1, 25, 10, platform::RefPoint::TopLeft, 0, 0, 1.15, 1.15, true, true},
        {"in a group at 0.85, 1.25 high", 0.85, 75, 50, platform::RefPoint::TopLeft, 0, 0, 1, 1.25, false, true},
        {"at 1, inside", 1, 25, 0, platform::RefPoint::Center, 220, 140, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto group = platform::Group::create(screen.get());
        group->xScale = group->yScale = c.groupScale;
        group->x = c.groupX;
        group->y = c.groupY;
        auto board = platform::newImage(group.get(), "dialog.png");
        ASSERT_TRUE(board->loaded());
        board->setReferencePoint(c.ref);
        board->x = c.x;
        board->y = c.y;
        board->xScale = c.xScale;
        board->yScale = c.yScale;
        // Taken before the call, as the place on the stage that the board must keep while it
        // shrinks.
        const auto anchor = group->localToContent(board->x, board->y);
        ui::frame::keepOnStage(*board);

        EXPECT_EQ(board->xScale < c.xScale, c.narrower);
        EXPECT_EQ(board->yScale < c.yScale, c.shorter);
        // Together with the checks above, a case marked false must keep its scale exactly: neither
        // less nor more.
        EXPECT_LE(board->xScale, c.xScale);
        EXPECT_LE(board->yScale, c.yScale);
        const auto at = group->localToContent(board->x, board->y);
        EXPECT_NEAR(at.x, anchor.x, 1e-9);
        EXPECT_NEAR(at.y, anchor.y, 1e-9);
        const auto d = platform::drawnLocalBounds(*board);
        // Two opposite corners are enough, because the board is scaled and moved but not turned.
        for (auto [lx, ly] : {std::pair{d.xMin, d.yMin}, std::pair{d.xMax, d.yMax}}) {
            const auto p = board->localToContent(lx, ly);
            EXPECT_GE(p.x, -1e-6);
            EXPECT_LE(p.x, platform::kScreenWidth + 1e-6);
            EXPECT_GE(p.y, -1e-6);
            EXPECT_LE(p.y, platform::kScreenHeight + 1e-6);
        }
        // The transparent sides may pass the stage: the drawn part is narrower than the picture.
        EXPECT_LT(d.width(), board->localBounds().width());
        group->removeSelf();
    }
}
