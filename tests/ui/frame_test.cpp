#include "ui/frame.h"

#include "ui_fixture.h"

namespace {

class FrameTest : public uitest::UiTest {
protected:
    FrameTest() {
        screen = platform::Group::create(nullptr);
        beneath = platform::newRect(screen.get(), 0, 0, 480, 320);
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
        const int before = platform::device::vibrationCount();
        driver.touch(platform::TouchPhase::Began, c.x, c.y);
        EXPECT_EQ(acts, 0);
        EXPECT_EQ(platform::device::vibrationCount() - before, mode == core::VIBRATION_ON ? 1 : 0);
        driver.touch(platform::TouchPhase::Ended, c.x, c.y);
        EXPECT_EQ(acts, 1);
        EXPECT_EQ(beneathTaps, 0);
        close->removeSelf();
    }
}

TEST_F(FrameTest, OnlyASwallowingBackgroundKeepsTouchesFromWhatLiesBeneath) {
    for (bool swallows : {false, true}) {
        SCOPED_TRACE(swallows);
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
    const auto c = centre(bar);
    driver.tap(c.x, c.y);
    EXPECT_EQ(beneathTaps, 0);
}

}  // namespace
