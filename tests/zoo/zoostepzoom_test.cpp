/*
 * Walks the map through the zoom levels 0, 0.5, 1 and 1.5 with the two buttons, and checks scale,
 * position and which buttons are shown after each tap. The buttons serve a screen without pinch
 * zoom, so the last test makes sure they stay hidden when it is on.
 */
#include "zoo/zoostepzoom.h"

#include <gtest/gtest.h>

#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

class StepZoom : public zootest::ZooTest {
protected:
    // The screen built with pinch zoom switched off before its map is made.
    void enterWithButtons() {
        // The flag has to change between the two calls, because the map is made in the frames that
        // follow.
        enterZoo(6);
        zs().pinch.zoomOn = false;
        driver.step(2);
    }
    // Taps the button shown and lets the 400 ms zoom run out.
    void tapShown(const char* name) {
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next
        // check.
        ASSERT_TRUE(driver.tapName(name)) << name << " is not shown";
        driver.step(15);
    }
    // The scales must match exactly; the positions come from divisions and may differ by rounding.
    void expectMap(double scale, double x, double y) {
        EXPECT_DOUBLE_EQ(zs().mainGroup->xScale, scale);
        EXPECT_DOUBLE_EQ(zs().mainGroup->yScale, scale);
        EXPECT_NEAR(zs().mainGroup->x, x, 1e-9);
        EXPECT_NEAR(zs().mainGroup->y, y, 1e-9);
    }
};

TEST_F(StepZoom, TheVisibleButtonWalksTheMapThroughTheFourLevels) {
    enterWithButtons();
    EXPECT_TRUE(driver.shownByName("zoomInButton"));
    EXPECT_FALSE(driver.shownByName("zoomOutButton"));

    tapShown("zoomInButton");  // 1 -> 1.5, from (310, 650)
    EXPECT_DOUBLE_EQ(zs().zoomScale, 1.5);
    // Gives about (319.17, 840.83).
    expectMap(1.5, 310 * 4.25 / 3 - 120, 650 * 4.25 / 3 - 80);
    EXPECT_FALSE(driver.shownByName("zoomInButton"));
    EXPECT_TRUE(driver.shownByName("zoomOutButton"));

    const double x15 = zs().mainGroup->x, y15 = zs().mainGroup->y;
    tapShown("zoomOutButton");  // 1.5 -> 1
    // The way back undoes the first step and lands on (310, 650) again, well below the caps of
    // 1440 and 960.
    expectMap(1, std::min(3 * 480.0, (x15 + 120) / 4.25 * 3), std::min(3 * 320.0, (y15 + 80) / 4.25 * 3));
    const double x1 = zs().mainGroup->x, y1 = zs().mainGroup->y;
    tapShown("zoomOutButton");  // 1 -> 0.5
    // From (310, 650) this is 430 * 1.75 / 3 and 730 * 1.75 / 3, about (250.83, 425.83), again
    // below the caps.
    expectMap(0.5, std::min(1.5 * 480, (x1 + 120) * 1.75 / 3), std::min(1.5 * 320, (y1 + 80) * 1.75 / 3));
    tapShown("zoomOutButton");  // 0.5 -> 0
    EXPECT_DOUBLE_EQ(zs().zoomScale, 0);
    expectMap(0.125, 240, 160);
    EXPECT_TRUE(driver.shownByName("zoomInButton"));
    EXPECT_FALSE(driver.shownByName("zoomOutButton"));

    tapShown("zoomInButton");  // 0 -> 0.5, centred
    expectMap(0.5, 240, 160);
    tapShown("zoomInButton");  // 0.5 -> 1
    expectMap(1, 240 * 3 / 1.75 - 120, 160 * 3 / 1.75 - 80);
    EXPECT_TRUE(driver.shownByName("zoomInButton"));
}

TEST_F(StepZoom, WithPinchZoomOnTheButtonsNeverShow) {
    enterZoo();
    ASSERT_TRUE(driver.findByName("zoomInButton"));
    EXPECT_FALSE(driver.shownByName("zoomInButton"));
    EXPECT_FALSE(driver.shownByName("zoomOutButton"));
    // Opening and closing a part of the screen must not bring the buttons back.
    zs().screenGroup->open();
    zs().screenGroup->close();
    EXPECT_FALSE(driver.shownByName("zoomInButton"));
    EXPECT_FALSE(driver.shownByName("zoomOutButton"));
}

}  // namespace
