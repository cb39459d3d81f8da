/*
 * Feeds touches, wheel notches and mouse drags to the zoo screen and checks the position and scale
 * the map ends up with. Gesture state lives in the screen's pinch object and carries over from one
 * touch to the next, so fingers put down in one step stay down until they are lifted. Most
 * expected numbers follow from the starting map at (310, 650) with scale 1. Open dialogs must
 * block the gestures, and ending or cleaning a gesture must clear its state.
 */
#include "zoo/zoopinch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/app.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

using platform::TouchPhase;

class ZooPinch : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        enterZoo();
    }
    platform::Group& map() { return *zs().mainGroup; }
    // Writes the map directly without going through the gesture handler, so a case can start from
    // known values.
    void setMap(double x, double y, double scale) {
        map().x = x;
        map().y = y;
        map().xScale = map().yScale = scale;
    }
    // Two fingers 100 points apart about (240, 160), spread symmetrically
    // to `apart` points, both left down.
    void pinchTo(double apart) {
        driver.touch(TouchPhase::Began, 190, 160, 1);
        driver.touch(TouchPhase::Began, 290, 160, 2);
        // The fingers move one after the other, so the handler sees a distance in between: for 50
        // apart it gets 75 first, then 50.
        driver.touch(TouchPhase::Moved, 240 - apart / 2, 160, 1);
        driver.touch(TouchPhase::Moved, 240 + apart / 2, 160, 2);
    }
    void lift(int id, double x = 240, double y = 160) { driver.touch(TouchPhase::Ended, x, y, id); }
};

// The table fits xMin = 480 - 1920 * scale and xMax = 1920 * scale, with 320 and 1280 in place of
// 480 and 1920 for y. At 0.5 that gives -480 and 960.
TEST_F(ZooPinch, PanBoundsFollowTheScale) {
    struct Case {
        double scale, xMin, xMax, yMin, yMax;
    } cases[] = {{0.25, 0, 480, 0, 320}, {0.5, -480, 960, -320, 640}, {0.75, -960, 1440, -640, 960},
                 {1, -1440, 1920, -960, 1280}};
    for (const auto& c : cases) {
        auto b = zoo::panBounds(c.scale);
        EXPECT_EQ(b.xMin, c.xMin) << c.scale;
        EXPECT_EQ(b.xMax, c.xMax) << c.scale;
        EXPECT_EQ(b.yMin, c.yMin) << c.scale;
        EXPECT_EQ(b.yMax, c.yMax) << c.scale;
    }
}

TEST_F(ZooPinch, AOneFingerDragFollowsTheFingerWithinTheBounds) {
    EXPECT_EQ(map().x, 310);
    EXPECT_EQ(map().y, 650);
    driver.drag(100, 160, 130, 150);
    EXPECT_EQ(map().x, 340);
    EXPECT_EQ(map().y, 640);
    // One drag offers 440 by 280 points, so eight are more than enough to reach the upper bounds.
    // The way back spans 3360 by 2240 points and needs eight, so twelve leave a margin.
    for (int k = 0; k < 8; ++k) driver.drag(20, 20, 460, 300);
    EXPECT_EQ(map().x, 1920);
    EXPECT_EQ(map().y, 1280);
    for (int k = 0; k < 12; ++k) driver.drag(460, 300, 20, 20);
    EXPECT_EQ(map().x, -1440);
    EXPECT_EQ(map().y, -960);
    EXPECT_FALSE(zs().pinch.isFocus) << "the lifted finger is forgotten";
}

TEST_F(ZooPinch, APinchScalesByTenthsWithinTheLimits) {
    // Finger 1 stays at 190 while finger 2 goes from 100 points away to `apart`.
    struct Case {
        double apart;
        double scale;
    } cases[] = {{50, 0.5}, {149, 1.4}, {120, 1.2}, {160, 1}, {12, 1}, {20, 0.2}};
    // The scale is the distance over the starting 100, cut down to tenths: 149 gives 1.4, not 1.5.
    // Results of 1.6 and 0.1 are refused and leave 1, while 0.2 is still accepted.
    for (const auto& c : cases) {
        setMap(310, 650, 1);
        driver.touch(TouchPhase::Began, 190, 160, 1);
        driver.touch(TouchPhase::Began, 290, 160, 2);
        driver.touch(TouchPhase::Moved, 190 + c.apart, 160, 2);
        EXPECT_NEAR(map().xScale, c.scale, 1e-9) << c.apart << " apart";
        EXPECT_NEAR(map().yScale, c.scale, 1e-9) << c.apart << " apart";
        lift(2);
        lift(1);
    }
    // A step past the limit keeps the last accepted scale.
    setMap(310, 650, 1);
    driver.touch(TouchPhase::Began, 190, 160, 1);
    driver.touch(TouchPhase::Began, 290, 160, 2);
    // A distance of 140 is accepted as 1.4. The next one, 170, would give 1.7 and is refused
    // without falling back to the starting scale.
    driver.touch(TouchPhase::Moved, 330, 160, 2);
    driver.touch(TouchPhase::Moved, 360, 160, 2);
    EXPECT_NEAR(map().xScale, 1.4, 1e-9);
    EXPECT_NEAR(zs().zoomScale, 1.4, 1e-9);
}

TEST_F(ZooPinch, ThePointBetweenTheFingersStaysUnderThem) {
    // The scale becomes 0.5, so x = 240 + 70 * 0.5 = 275 and y = 160 + 490 * 0.5 = 405.
    pinchTo(50);
    // (240 - x) / scale stays -70, (160 - y) / scale stays -490.
    EXPECT_EQ(map().x, 275);
    EXPECT_EQ(map().y, 405);
    EXPECT_TRUE(zs().pinch.applying);
    EXPECT_EQ(platform::focusOf(1), zs().mainGroup) << "the map takes the fingers from the second on";
    EXPECT_EQ(platform::focusOf(2), zs().mainGroup);

    // The finger left pans on from where it is, without a jump.
    lift(2, 265, 160);
    EXPECT_EQ(map().x, 275);
    // Finger 1 was left at (215, 160), so this move adds 10 to both coordinates. Measuring from
    // the old midpoint would make the map jump.
    driver.touch(TouchPhase::Moved, 225, 170, 1);
    EXPECT_EQ(map().x, 285);
    EXPECT_EQ(map().y, 415);
    EXPECT_DOUBLE_EQ(map().xScale, 0.5);
    lift(1, 225, 170);
    EXPECT_FALSE(zs().pinch.applying);
    EXPECT_FALSE(platform::focusOf(1));
}

TEST_F(ZooPinch, AnOpenDialogKeepsTheMapStill) {
    auto dialog = platform::Group::create(zs().rootGroup.get());
    // A bare group is enough, because it is being registered as an open part that blocks the map,
    // whatever it contains.
    zs().screenGroup->openPart(dialog);
    driver.drag(100, 160, 200, 200);
    pinchTo(50);
    lift(2);
    lift(1);
    EXPECT_EQ(map().x, 310);
    EXPECT_EQ(map().y, 650);
    EXPECT_DOUBLE_EQ(map().xScale, 1);
    // The part is closed first, so that only the reward dialog can be what holds the map in the
    // second half.
    zs().screenGroup->closePart(dialog);

    // A reward dialog on screen holds the map still until its yay.
    zs().questRewards.show(10, 5, "quest", 0);
    driver.drag(100, 160, 200, 200);
    EXPECT_EQ(map().x, 310);
    driver.step(20);
    ASSERT_TRUE(driver.tapName("rewardYay"));
    driver.drag(100, 160, 200, 200);
    EXPECT_EQ(map().x, 410);
}

TEST_F(ZooPinch, CleaningAndEndingAGestureResetTheSafetyCount) {
    pinchTo(80);
    zs().pinch.safetyFrame = 30;
    // Both fingers are still down, so the cleaning has to drop the focus and the stored touches
    // without waiting for them to be lifted.
    zoo::cleanPinchZoom(zs());
    EXPECT_FALSE(zs().pinch.applying);
    EXPECT_FALSE(zs().pinch.isFocus);
    EXPECT_TRUE(zs().pinch.previousTouches.empty());
    EXPECT_EQ(zs().pinch.safetyFrame, 0);
    EXPECT_FALSE(platform::focusOf(1));
    lift(1);
    lift(2);

    pinchTo(80);
    zs().pinch.safetyFrame = 30;
    lift(1);
    lift(2);
    EXPECT_EQ(zs().pinch.safetyFrame, 0) << "short pinches do not add up";
}

// The desktop's wheel and modifier drag reach the same handler through the
// engine's input path.
TEST_F(ZooPinch, WheelNotchesZoomAboutThePointerAndStopAtTheLimits) {
    // One notch multiplies the scale by 1.1. The point under the pointer starts at 200 - 310 =
    // -110 and 100 - 650 = -550 in map units.
    platform::injectWheel(200, 100, 1);
    EXPECT_DOUBLE_EQ(map().xScale, 1.1);
    // The map point under the pointer stays there.
    EXPECT_NEAR((200 - map().x) / map().xScale, -110, 0.5);
    EXPECT_NEAR((100 - map().y) / map().yScale, -550, 0.5);
    EXPECT_FALSE(zs().pinch.isFocus);

    // Unchecked, eleven notches in total would reach about 2.85, so the scale has to stop at the
    // limit.
    platform::injectWheel(200, 100, 10);
    EXPECT_GT(map().xScale, 1.4);
    EXPECT_LE(map().xScale, zoo::kPinchMaxScale);

    platform::injectWheel(240, 160, -60);
    EXPECT_GT(map().xScale, zoo::kPinchMinScale);
    EXPECT_LE(map().xScale * 0.9, zoo::kPinchMinScale) << "one more notch would pass the limit";
}

TEST_F(ZooPinch, AModifierDragPinchesAboutThePressPointAndAPlainDragPans) {
    // The second finger mirrors the pointer about the press point, so 50 points away means 100
    // apart and 75 means 150. The ratio 150 / 100 gives the scale of 1.5.
    platform::injectMouseDown(240, 160, true);
    platform::injectMouseMove(290, 160);  // fingers 100 apart
    platform::injectMouseMove(315, 160);  // 150 apart
    EXPECT_DOUBLE_EQ(map().xScale, 1.5);
    platform::injectMouseUp(315, 160);
    EXPECT_FALSE(zs().pinch.isFocus);
    EXPECT_NEAR((240 - map().x) / map().xScale, -70, 0.5);

    const double x = map().x, y = map().y;
    platform::injectMouseDown(100, 100);
    platform::injectMouseMove(120, 90);
    platform::injectMouseUp(120, 90);
    // A pan moves the map by the pointer's own distance, with no division by the scale of 1.5.
    EXPECT_EQ(map().x, x + 20);
    EXPECT_EQ(map().y, y - 10);
    EXPECT_DOUBLE_EQ(map().xScale, 1.5);
}

}  // namespace
