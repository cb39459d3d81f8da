#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "support/driver.h"

using namespace platform;

namespace {

struct RuntimeTest : ::testing::Test {
    testsupport::GameDriver driver;
};

TEST_F(RuntimeTest, FrameListenersComeAndGoDuringDispatch) {
    std::vector<std::string> calls;
    ListenerId b = 0, c = 0;
    ListenerId a = addFrameListener([&](const FrameEvent& ev) {
        calls.push_back("a" + std::to_string(ev.frame));
        if (ev.frame == 1) {
            removeFrameListener(b);  // removed before its turn: not called this frame
            c = addFrameListener([&](const FrameEvent& e) { calls.push_back("c" + std::to_string(e.frame)); });
        }
    });
    b = addFrameListener([&](const FrameEvent& ev) { calls.push_back("b" + std::to_string(ev.frame)); });
    driver.step();
    driver.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "c2"}));
    // A listener that removes itself while running.
    calls.clear();
    ListenerId self = 0;
    self = addFrameListener([&](const FrameEvent&) {
        calls.push_back("self");
        removeFrameListener(self);
    });
    driver.step(3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "self"), 1);
    removeFrameListener(a);
    removeFrameListener(c);
    EXPECT_EQ(frameListenerCount(), 0u);
}

TEST_F(RuntimeTest, TimersCountWholeFrames) {
    // 30 frames a second: 100 ms is 3 frames, 0 ms is the next frame, 1000 ms is 30.
    struct Case { double ms; int frame; } cases[] = {{0, 1}, {33, 1}, {34, 2}, {100, 3}, {1000, 30}, {3000, 90}};
    for (auto& c : cases) {
        long long start = frameCount();
        long long firedAt = -1;
        performWithDelay(c.ms, [&] { firedAt = frameCount() - start; });
        driver.step(100);
        EXPECT_EQ(firedAt, c.frame) << c.ms;
    }
}

TEST_F(RuntimeTest, RepeatingTimersAndCancel) {
    std::vector<int> counts;
    ListenerId id = performWithDelay(100, [&](const TimerEvent& e) { counts.push_back(e.count); }, 3);
    driver.step(20);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(timerCount(), 0u);

    int forever = 0;
    id = performWithDelay(
        kFrameMs, [&](const TimerEvent& e) {
            ++forever;
            if (e.count == 5) cancelTimer(e.id);  // cancel from inside
        },
        0);
    driver.step(20);
    EXPECT_EQ(forever, 5);

    int paused = 0;
    id = performWithDelay(100, [&] { ++paused; });
    pauseTimer(id);
    driver.step(10);
    EXPECT_EQ(paused, 0);
    resumeTimer(id);
    driver.step(3);
    EXPECT_EQ(paused, 1);
}

TEST_F(RuntimeTest, TransitionsReachTheirEndValuesOnTime) {
    auto r = newRect(nullptr, 0, 0, 10, 10);
    r->x = 0;
    int done = 0;
    long long doneFrame = 0;
    TweenParams p;
    p.time = 500;  // 15 frames
    p.x = 150;
    p.alpha = 0.5;
    p.easing = Easing::OutQuad;
    p.onComplete = [&](const ObjectPtr& o) {
        ++done;
        doneFrame = frameCount();
        EXPECT_EQ(o, r);
    };
    transitionTo(r, p);
    driver.step(14);
    EXPECT_EQ(done, 0);
    EXPECT_GT(r->x, 140);  // out-quad is nearly there
    EXPECT_LT(r->x, 150);
    driver.step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(doneFrame, 15);
    EXPECT_DOUBLE_EQ(r->x, 150);
    EXPECT_DOUBLE_EQ(r->alpha, 0.5);

    // A delay holds the start; "from" jumps to the start values at once.
    TweenParams q;
    q.time = 100;
    q.delay = 100;
    q.y = 300;
    double y0 = r->y;
    transitionTo(r, q);
    driver.step(3);
    EXPECT_DOUBLE_EQ(r->y, y0);
    driver.step(3);
    EXPECT_DOUBLE_EQ(r->y, 300);

    TweenParams f;
    f.time = 100;
    f.xScale = 3;
    transitionFrom(r, f);
    EXPECT_DOUBLE_EQ(r->xScale, 3);
    driver.step(3);
    EXPECT_DOUBLE_EQ(r->xScale, 1);
}

TEST_F(RuntimeTest, CancelledTransitionStopsWhereItIs) {
    auto r = newRect(nullptr, 0, 0, 10, 10);
    r->x = 0;
    bool completed = false;
    TweenParams p;
    p.time = 300;
    p.x = 90;
    p.onComplete = [&](const ObjectPtr&) { completed = true; };
    ListenerId id = transitionTo(r, p);
    driver.step(3);
    double mid = r->x;
    cancelTransition(id);
    driver.step(10);
    EXPECT_DOUBLE_EQ(r->x, mid);
    EXPECT_FALSE(completed);
}

TEST_F(RuntimeTest, EasingCurvesStartAndEndInPlace) {
    for (Easing e : {Easing::Linear, Easing::InQuad, Easing::OutQuad, Easing::InOutQuad, Easing::InExpo,
                     Easing::OutExpo, Easing::InOutExpo, Easing::OutBack, Easing::OutBounce}) {
        EXPECT_NEAR(ease(e, 0), 0, 1e-3);
        EXPECT_NEAR(ease(e, 1), 1, 1e-9);
    }
    EXPECT_DOUBLE_EQ(ease(Easing::InQuad, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(ease(Easing::OutQuad, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(ease(Easing::InOutQuad, 0.25), 0.125);
}

TEST_F(RuntimeTest, SystemEventsReachListeners) {
    std::vector<SystemEventType> seen;
    ListenerId id = addSystemListener([&](SystemEventType t) { seen.push_back(t); });
    dispatchSystemEvent(SystemEventType::ApplicationSuspend);
    dispatchSystemEvent(SystemEventType::ApplicationResume);
    removeSystemListener(id);
    dispatchSystemEvent(SystemEventType::ApplicationExit);
    EXPECT_EQ(seen, (std::vector<SystemEventType>{SystemEventType::ApplicationSuspend,
                                                  SystemEventType::ApplicationResume}));
}

}  // namespace

namespace {

// A termination signal ends the run as closing the window does: with status 0,
// or with the failure status the game set while it showed a failure.
TEST_F(RuntimeTest, ATerminationEndsWithTheCloseStatus) {
    for (int status : {0, 1}) {
        SCOPED_TRACE(status);
        resetRuntime();
        if (status) setCloseStatus(status);
        std::raise(SIGTERM);
        appFrame();
        ASSERT_TRUE(exitRequested());
        EXPECT_EQ(exitStatus(), status);
    }
    resetRuntime();
    EXPECT_EQ(closeStatus(), 0);
}

}  // namespace
