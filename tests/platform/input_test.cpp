/*
 * Sends simulated touches to small display trees and checks which listeners run, in which order
 * and with what data. A touch goes to the objects under its point from front to back until a
 * listener returns true, and what nobody takes reaches the runtime listeners. Setting the focus
 * bypasses the search for the rest of that touch. Most listeners write to a shared log, which is
 * cleared between steps so that each comparison covers one step only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/runtime.h"
#include "support/driver.h"

using namespace platform;

namespace {

struct InputTest : ::testing::Test {
    testsupport::GameDriver driver;
    std::vector<std::string> log;

    // Returning false from a listener passes the touch on to what lies below. The name is captured
    // by value, as the listener outlives this call.
    TouchListener record(const std::string& who, bool handled) {
        return [this, who, handled](TouchEvent& e) {
            log.push_back(who + ":" + phaseName(e.phase));
            return handled;
        };
    }
};

TEST_F(InputTest, FrontObjectFirstAndFalseGoesOnBelow) {
    // The rectangles span 0 to 100 and 50 to 150 on both axes, so 75 lies in both and 10 only in
    // the back one. The one created later is in front.
    auto back = newRect(nullptr, 0, 0, 100, 100);
    auto front = newRect(nullptr, 50, 50, 100, 100);
    back->addTouchListener(record("back", true));
    front->addTouchListener(record("front", false));
    driver.tap(75, 75);  // both lie under the point: front declines, back takes it
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "front:ended", "back:ended"}));
    log.clear();
    driver.tap(10, 10);  // only the back one
    EXPECT_EQ(log, (std::vector<std::string>{"back:began", "back:ended"}));
    log.clear();
    driver.tap(300, 300);  // nothing there
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, ChildrenBeforeTheirGroupAndHiddenObjectsAreSkipped) {
    auto g = Group::create(nullptr);
    auto child = newRect(g.get(), 0, 0, 50, 50);
    g->addTouchListener(record("group", true));
    // The child declines, so the same phase goes on to its group, which comes directly after it in
    // the log.
    child->addTouchListener(record("child", false));
    driver.tap(10, 10);
    EXPECT_EQ(log.front(), "child:began");
    EXPECT_EQ(log[1], "group:began");
    log.clear();
    // The child is the group's only content. Once it is hidden, the group covers no point either
    // and its own listener stays silent.
    child->isVisible = false;
    driver.tap(10, 10);  // the group has no visible content there
    EXPECT_TRUE(log.empty());
    child->isVisible = true;
    child->alpha = 0;
    child->isHitTestable = true;  // transparent but still takes touches
    driver.tap(10, 10);
    EXPECT_FALSE(log.empty());
}

TEST_F(InputTest, HitTestFollowsNestedMirroredTransforms) {
    auto outer = Group::create(nullptr);
    outer->x = 200;
    outer->y = 100;
    outer->xScale = -2;  // mirrored and doubled
    auto r = newRect(outer.get(), 0, 0, 20, 10);  // local 0..20 x 0..10 -> screen 160..200 x 100..110
    r->addTouchListener(record("r", true));
    // Undoing the transform gives local x (170 - 200) / -2 = 15 and local y 5, inside 20 x 10. The
    // two entries are began and ended.
    driver.tap(170, 105);
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    // Here local x is (210 - 200) / -2 = -5, left of the rectangle.
    driver.tap(210, 105);  // where it would be without the mirror
    EXPECT_TRUE(log.empty());
    outer->rotation = 90;  // local +x now points down the screen (mirrored: up)
    // With the rotation a local point lands at x = 200 - local y and y = 100 - 2 * local x, so
    // 195,70 is local 15,5.
    auto hits = hitTest(195, 70);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), r);
}

TEST_F(InputTest, FocusCapturesEveryPhaseOfOneTouch) {
    auto button = newRect(nullptr, 0, 0, 50, 50);
    auto other = newRect(nullptr, 100, 0, 50, 50);
    other->addTouchListener(record("other", true));
    button->addTouchListener([&](TouchEvent& e) {
        log.push_back(std::string("button:") + phaseName(e.phase) + "@" + std::to_string(int(e.x)) + "," +
                      std::to_string(int(e.xStart)));
        // The focus is tied to this touch's id. Without it the move to 120 would go to the other
        // rectangle, which spans 100 to 150.
        if (e.phase == TouchPhase::Began) setFocus(e.target, e.id);
        return true;
    });
    driver.touch(TouchPhase::Began, 10, 10);
    driver.touch(TouchPhase::Moved, 120, 10);  // over the other rect, but focused on the button
    // The logged start stays 10 in all three phases, although the finger has moved to 120.
    driver.touch(TouchPhase::Ended, 120, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"button:began@10,10", "button:moved@120,10", "button:ended@120,10"}));
    // Focus ends with the touch.
    log.clear();
    driver.tap(120, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"other:began", "other:ended"}));
}

TEST_F(InputTest, MultiTouchIdsAreKeptApart) {
    auto left = newRect(nullptr, 0, 0, 100, 100);
    auto right = newRect(nullptr, 200, 0, 100, 100);
    std::vector<int> ids;
    left->addTouchListener([&](TouchEvent& e) {
        ids.push_back(e.id);
        if (e.phase == TouchPhase::Began) setFocus(e.target, e.id);
        return true;
    });
    right->addTouchListener([&](TouchEvent& e) {
        // The right rectangle logs the negated id, so one list shows both the finger and the
        // receiver. A -1 would mean that finger 1 had leaked to the right.
        ids.push_back(-e.id);
        return true;
    });
    driver.touch(TouchPhase::Began, 10, 10, 1);
    // The right listener sets no focus; finger 2 reaches it by position alone, while finger 1 is
    // held by the left one.
    driver.touch(TouchPhase::Began, 210, 10, 2);
    driver.touch(TouchPhase::Moved, 220, 10, 1);  // finger 1 stays with the left rect
    driver.touch(TouchPhase::Ended, 215, 10, 2);
    driver.touch(TouchPhase::Ended, 230, 10, 1);
    EXPECT_EQ(ids, (std::vector<int>{1, -2, 1, -2, 1}));
}

TEST_F(InputTest, ListenerRemovedDuringDispatchAndUnhandledTouches) {
    auto r = newRect(nullptr, 0, 0, 50, 50);
    // Declared before the first listener, which captures it by reference, and filled in when the
    // second is added. The first touch comes after that.
    ListenerId second = 0;
    r->addTouchListener([&](TouchEvent&) {
        log.push_back("first");
        // The second listener is next in line for this same touch, so the dispatch has to notice
        // the removal while it is under way. The ended phase runs this line again with an id that
        // is already gone.
        r->removeTouchListener(second);
        return false;
    });
    second = r->addTouchListener(record("second", true));
    int runtimeSeen = 0;
    ListenerId rt = addRuntimeTouchListener([&](TouchEvent&) {
        ++runtimeSeen;
        return true;
    });
    driver.touch(TouchPhase::Began, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(runtimeSeen, 1);  // nobody on the display took it
    // A listener that removes its object mid-touch leaves nothing dangling.
    r->addTouchListener([&](TouchEvent&) {
        // The test's own pointer keeps the object alive past its removal, so isRemoved can still
        // be asked afterwards.
        r->removeSelf();
        return true;
    });
    driver.touch(TouchPhase::Ended, 10, 10);
    EXPECT_TRUE(r->isRemoved());
    // The listener refers to a local counter, so it must be gone before this function returns.
    removeRuntimeTouchListener(rt);
}

}  // namespace
