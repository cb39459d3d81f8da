/*
 * Checks what happens to a running screen when the scene changes. A small screen counts its
 * frames, timer calls and dismantling in its state, and the fixture registers it under two scene
 * names. The test enters the first scene, lets it run, moves to the second and then reads the
 * first screen's counters through a pointer it kept.
 */
#include "ui/screen.h"

#include "ui_fixture.h"

namespace {

struct CountingState : ui::ScreenState {
    int frames = 0, timers = 0, dismantled = 0;
    bool goneAtDismantle = false;
};

class CountingScreen : public ui::StateScreen<CountingState> {
protected:
    void build() override {
        // The callbacks hold the state weakly, so registering them does not keep it alive; once it
        // is destroyed, lock() yields null and they do nothing.
        std::weak_ptr<CountingState> weak = state;
        onFrame([weak](const platform::FrameEvent&) {
            if (auto s = weak.lock()) ++s->frames;
        });
        after(
            50,
            [weak] {
                if (auto s = weak.lock()) ++s->timers;
            },
            0);
        platform::newRect(root().get(), 0, 0, 10, 10)->name = "countingrect";
    }
    void dismantle() override {
        ++state->dismantled;
        // Records the flag as it stands during dismantling, which later shows that the state is
        // marked gone only afterwards.
        state->goneAtDismantle = state->gone;
    }
};

class ScreenTest : public uitest::UiTest {
protected:
    ScreenTest() {
        platform::scenes::registerScene("counting", [this] {
            auto screen = std::make_unique<CountingScreen>();
            // Shared ownership keeps the counters readable after the screen itself has been
            // destroyed.
            last = screen->state;
            return screen;
        });
        platform::scenes::registerScene("other", [] { return std::make_unique<CountingScreen>(); });
    }
    std::shared_ptr<CountingState> last;
};

TEST_F(ScreenTest, LeavingTheScreenEndsWhatItRunsAndMarksItGoneAfterItsDismantle) {
    ASSERT_TRUE(platform::scenes::changeScene("counting"));
    driver.step(20);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->root && driver.shownByName("countingrect"));
    EXPECT_GT(last->frames, 0);
    EXPECT_GT(last->timers, 0);
    EXPECT_FALSE(last->gone);

    ASSERT_TRUE(platform::scenes::changeScene("other"));
    // One step completes the change before the baseline is read; growth in the next 20 steps would
    // then come from a listener or timer left running.
    driver.step();
    const int frames = last->frames, timers = last->timers;
    driver.step(20);
    EXPECT_EQ(last->frames, frames) << "the frame listener ends with the root";
    EXPECT_EQ(last->timers, timers) << "so does the repeating timer";
    EXPECT_EQ(last->dismantled, 1);
    EXPECT_FALSE(last->goneAtDismantle);
    EXPECT_TRUE(last->gone);
}

}  // namespace
