// The tilt feed: readings at the asked rate over frame time, from the arrow
// keys and the stick, to listeners that may leave while it is sent.
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime.h"
#include "platform/tilt.h"
#include "support/driver.h"

namespace {

namespace tilt = platform::tilt;

struct TiltTest : ::testing::Test {
    testsupport::GameDriver driver;
    std::vector<tilt::TiltEvent> got;
    platform::ListenerId listen() {
        return tilt::addTiltListener([this](const tilt::TiltEvent& e) { got.push_back(e); });
    }
};

TEST_F(TiltTest, ReadingsComeAtTheAskedRateOnlyWhileAsked) {
    listen();
    driver.step(30);
    EXPECT_TRUE(got.empty());
    tilt::setEventRate(50);
    driver.step(30);  // one second of frames
    EXPECT_EQ(got.size(), 50u);
    tilt::setEventRate(0);
    driver.step(30);
    EXPECT_EQ(got.size(), 50u);
}

TEST_F(TiltTest, ArrowsAndStickTipTheDevice) {
    struct Case {
        tilt::Arrow arrow;
        double x, y;
    };
    // Right tips the right edge down: negative y, which the maze turns into a push to the right.
    for (const Case& c : {Case{tilt::Arrow::Right, 0, -0.5}, Case{tilt::Arrow::Left, 0, 0.5},
                          Case{tilt::Arrow::Up, 0.5, 0}, Case{tilt::Arrow::Down, -0.5, 0}}) {
        tilt::setArrowHeld(c.arrow, true);
        const auto r = tilt::currentReading();
        EXPECT_DOUBLE_EQ(r.xGravity, c.x);
        EXPECT_DOUBLE_EQ(r.yGravity, c.y);
        EXPECT_LT(r.zGravity, 0);
        tilt::setArrowHeld(c.arrow, false);
    }
    EXPECT_DOUBLE_EQ(tilt::currentReading().yGravity, 0);
    EXPECT_DOUBLE_EQ(tilt::currentReading().zGravity, -1);
    tilt::setStick(1, 0);
    EXPECT_DOUBLE_EQ(tilt::currentReading().yGravity, -1);
    tilt::setArrowHeld(tilt::Arrow::Right, true);  // no more than full tilt
    EXPECT_DOUBLE_EQ(tilt::currentReading().yGravity, -1);
}

TEST_F(TiltTest, AListenerMayLeaveWhileTheFeedRuns) {
    platform::ListenerId self = 0;
    int calls = 0;
    self = tilt::addTiltListener([&](const tilt::TiltEvent&) {
        ++calls;
        tilt::removeTiltListener(self);
    });
    listen();
    tilt::injectTilt({});
    tilt::injectTilt({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.size(), 2u);
}

}  // namespace
