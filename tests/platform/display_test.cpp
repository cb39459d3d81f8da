/*
 * Tests the display tree: placement, transforms, grouping, removal, text and images. An object's x
 * and y place its reference point in its parent, while local coordinates count from its centre.
 * Objects made with a null parent go on the stage. Each test runs on its own GameDriver, which
 * steps frames, finds objects and takes screenshots, so timers, listeners and transitions only
 * need a few steps to prove they are gone.
 */
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/runtime.h"
#include "support/driver.h"

using namespace platform;

namespace {

// The driver is a member, so it exists before the test body makes its first object and outlives
// the body's local pointers.
struct DisplayTest : ::testing::Test {
    testsupport::GameDriver driver;
};

// Rotations go through sine and cosine, so the results are compared with a small tolerance.
void expectNear(Point p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
}

TEST_F(DisplayTest, ReferencePointsPlaceTheNamedPoint) {
    // The centre follows from corner and size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    auto r = newRect(nullptr, 10, 20, 100, 50);
    // Made by its top-left corner, placed by its centre.
    EXPECT_DOUBLE_EQ(r->x, 60);
    EXPECT_DOUBLE_EQ(r->y, 45);
    struct Case { RefPoint rp; double x, y; } cases[] = {
        {RefPoint::TopLeft, 10, 20},    {RefPoint::TopCenter, 60, 20},     {RefPoint::TopRight, 110, 20},
        {RefPoint::CenterLeft, 10, 45}, {RefPoint::Center, 60, 45},        {RefPoint::CenterRight, 110, 45},
        {RefPoint::BottomLeft, 10, 70}, {RefPoint::BottomCenter, 60, 70},  {RefPoint::BottomRight, 110, 70},
    };
    for (auto& c : cases) {
        // Changing the reference point rewrites x and y to where that point already lies, which is
        // why the bounds stay put.
        r->setReferencePoint(c.rp);
        EXPECT_NEAR(r->x, c.x, 1e-9) << static_cast<int>(c.rp);
        EXPECT_NEAR(r->y, c.y, 1e-9) << static_cast<int>(c.rp);
        Bounds b = r->contentBounds();
        EXPECT_NEAR(b.xMin, 10, 1e-9);  // the object does not move
        EXPECT_NEAR(b.yMin, 20, 1e-9);
    }
    // Moving the top-centre to (240, 0) hangs the rect from the top edge of the screen.
    r->setReferencePoint(RefPoint::TopCenter);
    // x now means the middle of the top edge, so the left edge lies at 240 - 100 / 2 = 190.
    r->x = 240;
    r->y = 0;
    Bounds b = r->contentBounds();
    EXPECT_NEAR(b.xMin, 190, 1e-9);
    EXPECT_NEAR(b.yMin, 0, 1e-9);
}

TEST_F(DisplayTest, ScaleAndRotationTurnAroundTheReferencePoint) {
    auto r = newRect(nullptr, 0, 0, 20, 10);
    r->setReferencePoint(RefPoint::TopLeft);
    r->xScale = 2;
    // Local (10, 5) is the bottom-right corner, 20 right of and 10 below the reference point.
    // Doubling x about the top-left gives (40, 10).
    expectNear(r->localToContent(10, 5), 40, 10);  // right-bottom corner of the 40 x 10 rect
    r->xScale = 1;
    r->rotation = 90;  // clockwise: the right edge now points down
    // The top-right corner lies 20 to the right of the reference point; a quarter turn clockwise
    // puts it 20 below, at (0, 20).
    expectNear(r->localToContent(10, -5), 0, 20);
}

TEST_F(DisplayTest, NestedAndMirroredTransformsRoundTrip) {
    auto outer = Group::create(nullptr);
    outer->x = 100;
    outer->y = 50;
    outer->rotation = 30;
    outer->xScale = -1;  // mirrored
    auto inner = Group::create(outer.get());
    inner->x = 10;
    inner->yScale = 2;
    auto img = newRect(inner.get(), 0, 0, 30, 30);
    Point p = img->localToContent(5, 7);
    auto back = img->contentToLocal(p.x, p.y);
    // The inverse is an optional, so it is checked before it is dereferenced.
    ASSERT_TRUE(back);
    expectNear(*back, 5, 7);
    // The mirror flips the x axis: a point to the right of the centre lands to the left.
    outer->rotation = 0;
    EXPECT_LT(img->localToContent(5, 0).x, img->localToContent(0, 0).x);
}

TEST_F(DisplayTest, GroupsKeepOrderAndBounds) {
    auto g = Group::create(nullptr);
    auto a = newRect(g.get(), 0, 0, 10, 10);
    auto b = newRect(g.get(), 20, 0, 10, 10);
    auto c = newRect(nullptr, 40, 40, 10, 10);
    // The order goes from c, a, b to c, b, a after toFront() and to b, c, a after toBack(); index
    // 0 is the back.
    g->insert(0, c);  // reparented from the stage
    EXPECT_EQ(g->numChildren(), 3u);
    EXPECT_EQ(g->child(0), c);
    EXPECT_EQ(c->parent(), g.get());
    a->toFront();
    EXPECT_EQ(g->child(2), a);
    b->toBack();
    EXPECT_EQ(g->child(0), b);
    // The group's box is the union of its children. It reaches 50 because c kept its place from 40
    // to 50.
    Bounds lb = g->localBounds();
    EXPECT_DOUBLE_EQ(lb.xMin, 0);
    EXPECT_DOUBLE_EQ(lb.xMax, 50);
    EXPECT_DOUBLE_EQ(lb.yMax, 50);
    EXPECT_DOUBLE_EQ(g->width(), 50);
}

TEST_F(DisplayTest, RemovalDetachesAndCancelsWhatTheObjectOwns) {
    auto g = Group::create(nullptr);
    auto r = newRect(g.get(), 0, 0, 10, 10);
    int timerCalls = 0, frameCalls = 0, completions = 0;
    // The last argument names the owner: removing r has to cancel the timer, and likewise the
    // frame listener below.
    performWithDelay(100, [&] { ++timerCalls; }, 1, r);
    addFrameListener([&](const FrameEvent&) { ++frameCalls; }, r);
    TweenParams p;
    p.time = 100;
    p.x = 300;
    p.onComplete = [&](const ObjectPtr&) { ++completions; };
    transitionTo(r, p);
    r->addTouchListener([](TouchEvent&) { return true; });

    g->removeSelf();  // removing the parent removes the child as well
    EXPECT_TRUE(r->isRemoved());
    EXPECT_FALSE(r->hasTouchListeners());
    driver.step(10);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(frameCalls, 0);
    EXPECT_EQ(completions, 0);
    // The transition must be dropped, not just kept from reporting its completion.
    EXPECT_EQ(transitionCount(), 0u);
    // A late call on the removed object is harmless, and it stays out of the tree.
    r->x = 5;
    r->removeSelf();
    // The removed group still lists r as its child, and the second removeSelf() does not change
    // that.
    EXPECT_EQ(g->numChildren(), 1u);
    stage().insert(r);
    EXPECT_EQ(stage().indexOf(r.get()), -1);
    auto late = newRect(nullptr, 0, 0, 5, 5);
    // A removed group takes no new children, so the object stays where it was, on the stage.
    g->insert(late);
    EXPECT_EQ(late->parent(), &stage());
}

TEST_F(DisplayTest, FindsObjectsByNameAndText) {
    auto g = Group::create(nullptr);
    auto t = newText(g.get(), "Hello zoo", 10, 10, kSystemFont, 14);
    auto r = newRect(g.get(), 0, 0, 5, 5);
    r->name = "marker";
    EXPECT_EQ(driver.findByText("Hello zoo"), t);
    EXPECT_EQ(driver.findByName("marker"), r);
    EXPECT_EQ(driver.findByName("nothing"), nullptr);
}

TEST_F(DisplayTest, TextMeasuresAndWraps) {
    // Exact widths depend on the font, so the checks compare sizes loosely.
    TextSize one = measureText(kSystemFont, 18, "Zoo");
    TextSize two = measureText(kSystemFont, 18, "Zoo Zoo");
    EXPECT_GT(one.width, 10);
    EXPECT_GT(two.width, one.width * 1.8);
    EXPECT_GT(measureText(kSystemFontBold, 18, "Zoo").width, one.width * 0.99);
    auto t = newText(nullptr, "one two three four five six", 0, 0, kSystemFont, 14, 60);
    EXPECT_GT(t->lines().size(), 2u);
    // With a wrap width of 60, width() reports that width and not the longest line.
    EXPECT_DOUBLE_EQ(t->width(), 60);
    // Changing the text keeps the reference point in place.
    auto u = newText(nullptr, "short", 0, 0, kSystemFont, 14);
    // With the left edge as reference, longer text grows to the right; growing about the centre
    // would shift xMin.
    u->setReferencePoint(RefPoint::TopLeft);
    u->x = 100;
    u->setText("a much longer line of text");
    EXPECT_NEAR(u->contentBounds().xMin, 100, 1e-6);
}

TEST_F(DisplayTest, MissingImageIsAPlaceholder) {
    auto im = newImage(nullptr, "no-such-picture.png", 5, 5);
    EXPECT_FALSE(im->loaded());
    // Creation still returns an object, with a width of 40 standing in for the unknown picture
    // size.
    EXPECT_DOUBLE_EQ(im->width(), 40);
    driver.step();  // drawing it must not fail
    EXPECT_TRUE(driver.screenshot(driver.documentsDir() + "/missing.png"));
}

}  // namespace
