#include <gtest/gtest.h>

#include "platform/display.h"
#include "ui/pinchzoom.h"
#include "ui_fixture.h"

namespace {

platform::TouchEvent finger(int id, double x, double y) {
    platform::TouchEvent e;
    e.id = id;
    e.x = x;
    e.y = y;
    return e;
}

class PinchZoomTest : public uitest::UiTest {};

TEST_F(PinchZoomTest, FingersMoveScaleAndTurnTheObjectAboutTheirCentre) {
    auto box = platform::newRect(nullptr, 90, 90, 20, 20);  // centred at (100, 100)
    ui::PinchZoom pinch;
    pinch.update(*box, {finger(1, 100, 100)});
    EXPECT_DOUBLE_EQ(box->x, 100) << "the first call only starts the gesture";
    pinch.update(*box, {finger(1, 110, 95)});
    EXPECT_DOUBLE_EQ(box->x, 110);
    EXPECT_DOUBLE_EQ(box->y, 95);

    // A second finger starts afresh; then the pair spreads to twice its distance and turns a quarter.
    pinch.update(*box, {finger(1, 110, 95), finger(2, 130, 95)});
    EXPECT_DOUBLE_EQ(box->x, 110);
    pinch.update(*box, {finger(1, 120, 75), finger(2, 120, 115)});
    EXPECT_NEAR(box->xScale, 2, 1e-9);
    EXPECT_NEAR(box->yScale, 2, 1e-9);
    EXPECT_NEAR(box->rotation, 90, 1e-9);
    // The object stood 10 left of the centre (120, 95): now 20 above it.
    EXPECT_NEAR(box->x, 120, 1e-9);
    EXPECT_NEAR(box->y, 75, 1e-9);

    // An empty list ends the gesture: the next finger starts a new one.
    pinch.update(*box, {});
    pinch.update(*box, {finger(2, 0, 0)});
    EXPECT_NEAR(box->x, 120, 1e-9);
    EXPECT_NEAR(box->xScale, 2, 1e-9);
}

}  // namespace
