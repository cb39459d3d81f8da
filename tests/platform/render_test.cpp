#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/display.h"
#include "support/driver.h"

using namespace platform;

namespace {

struct RenderTest : ::testing::Test {
    testsupport::GameDriver driver;
};

// Draws one of each kind of object and checks colours where they must be.
TEST_F(RenderTest, ShapesTextsAndTintsLandWhereTheyArePlaced) {
    auto bg = newRect(nullptr, 0, 0, 480, 320);
    bg->setFillColor(255, 255, 255);
    auto red = newRect(nullptr, 20, 20, 100, 60);
    red->setFillColor(255, 0, 0);
    auto rr = newRoundedRect(nullptr, 140, 20, 100, 60, 12);
    rr->setFillColor(140, 140, 140);
    rr->strokeWidth = 3;
    rr->setStrokeColor(180, 180, 180);
    auto c = newCircle(nullptr, 310, 50, 30);
    c->setFillColor(0, 0, 255);
    auto l = newLine(nullptr, 20, 120, 460, 120);
    l->lineWidth = 4;
    l->setColor(0, 128, 0);
    auto g = Group::create(nullptr);
    g->x = 400;
    g->y = 220;
    g->rotation = 45;
    auto rot = newRect(g.get(), -30, -30, 60, 60);
    rot->setFillColor(255, 200, 0);
    auto t = newText(nullptr, "Hello, Wildnest!", 20, 150, kSystemFontBold, 24);
    t->setTextColor(0, 0, 0);
    auto e = newEmbossedText(nullptr, "Embossed", 20, 200, kSystemFont, 20);
    e->setTextColor(30, 30, 200);
    auto half = newRect(nullptr, 20, 260, 100, 40);
    half->setFillColor(0, 0, 0);
    half->alpha = 0.5;
    auto hidden = newRect(nullptr, 200, 260, 40, 40);
    hidden->setFillColor(255, 0, 0);
    hidden->isVisible = false;

    std::string shot = driver.documentsDir() + "/shapes.png";
    ASSERT_TRUE(driver.screenshot(shot));
    if (const char* keep = std::getenv("WILDNEST_KEEP_SHOTS")) driver.screenshot(std::string(keep) + "/shapes.png");
    auto px = [&](int x, int y) { return *pngPixel(shot, x, y); };
    EXPECT_EQ(px(70, 50), (Color{255, 0, 0, 255}));
    EXPECT_EQ(px(190, 50), (Color{140, 140, 140, 255}));
    EXPECT_EQ(px(310, 50), (Color{0, 0, 255, 255}));
    EXPECT_EQ(px(300, 120), (Color{0, 128, 0, 255}));
    EXPECT_EQ(px(400, 220), (Color{255, 200, 0, 255}));
    EXPECT_EQ(px(400, 180), (Color{255, 200, 0, 255}));  // a corner of the turned square points up
    EXPECT_EQ(px(365, 185), (Color{255, 255, 255, 255}));
    auto grey = px(70, 280);
    EXPECT_NEAR(grey.r, 128, 2);
    EXPECT_EQ(px(220, 280), (Color{255, 255, 255, 255}));
}

}  // namespace
