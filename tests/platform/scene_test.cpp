#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/scene.h"
#include "support/driver.h"

using namespace platform;

namespace {

std::vector<std::string> events;

class NamedScene : public Scene {
public:
    explicit NamedScene(std::string n) : name_(std::move(n)) { events.push_back("new " + name_); }
    ~NamedScene() override { events.push_back("gone " + name_); }
    GroupPtr create() override {
        // The group starts without a parent; the named rectangle inside it is what tests look up
        // to tell whether this scene's content still exists.
        auto g = Group::create(nullptr);
        auto r = newRect(g.get(), 0, 0, 10, 10);
        r->name = name_ + "-content";
        return g;
    }
    void clean() override { events.push_back("clean " + name_); }

private:
    std::string name_;
};

struct SceneTest : ::testing::Test {
    testsupport::GameDriver driver;
    void SetUp() override {
        // The driver member is constructed before SetUp runs, so anything logged up to then is
        // dropped here.
        events.clear();
        for (const char* n : {"alpha", "beta"})
            scenes::registerScene(n, [n] { return std::make_unique<NamedScene>(n); });
    }
};

TEST_F(SceneTest, ImmediateSwitchBuildsNowAndDropsTheOldSceneNextTick) {
    EXPECT_TRUE(scenes::changeScene("alpha"));
    EXPECT_EQ(scenes::currentSceneName(), "alpha");
    ASSERT_NE(driver.findByName("alpha-content"), nullptr);
    EXPECT_TRUE(scenes::changeScene("beta"));
    // Built inside the call; the old objects are still there until the next frame.
    EXPECT_NE(driver.findByName("beta-content"), nullptr);
    EXPECT_NE(driver.findByName("alpha-content"), nullptr);
    driver.step();
    EXPECT_EQ(driver.findByName("alpha-content"), nullptr);
    // The new scene is constructed before the old one is cleaned, and cleaning comes before
    // destruction.
    EXPECT_EQ(events, (std::vector<std::string>{"new alpha", "new beta", "clean alpha", "gone alpha"}));
}

TEST_F(SceneTest, SwitchToTheShownSceneOrUnknownIsIgnored) {
    scenes::changeScene("alpha");
    driver.step();
    EXPECT_FALSE(scenes::changeScene("alpha"));
    EXPECT_FALSE(scenes::changeScene("nosuch"));
    // Neither refused call constructed a scene, as the log would otherwise hold a second "new"
    // entry.
    EXPECT_EQ(events, (std::vector<std::string>{"new alpha"}));
}

TEST_F(SceneTest, SlideTakesTwoHundredMsAndIgnoresSwitchesMeanwhile) {
    scenes::changeScene("alpha");
    driver.step();
    EXPECT_TRUE(scenes::changeScene("beta", "moveFromRight"));
    auto beta = driver.findByName("beta-content");
    ASSERT_NE(beta, nullptr);
    EXPECT_GT(beta->contentBounds().xMin, 400);  // starts off to the right
    EXPECT_FALSE(scenes::changeScene("alpha"));  // under way
    // Five frames of a thirtieth of a second make about 167 ms, so the slide is still running.
    driver.step(5);
    EXPECT_TRUE(scenes::isSwitching());
    driver.step();  // 6 frames = 200 ms
    EXPECT_FALSE(scenes::isSwitching());
    EXPECT_NEAR(beta->contentBounds().xMin, 0, 1e-9);
    EXPECT_EQ(driver.findByName("alpha-content"), nullptr);
    // An unknown effect switches at once.
    EXPECT_TRUE(scenes::changeScene("alpha", "zoomOutIn"));
    EXPECT_FALSE(scenes::isSwitching());
}

TEST_F(SceneTest, FrameListenersOfALeftSceneAreNotRemoved) {
    scenes::changeScene("alpha");
    int calls = 0;
    ListenerId id = addFrameListener([&](const FrameEvent&) { ++calls; });
    scenes::changeScene("beta");
    driver.step(3);
    EXPECT_EQ(calls, 3);  // each scene removes its own
    // The listener holds a reference to the local `calls`, so it must go before the test body
    // ends.
    removeFrameListener(id);
}

}  // namespace
