/*
 * Checks how a button picks its background from its label or style, and how touches turn into
 * press and release calls. The touch tests place a button in a shared group and send touches
 * through the driver at stage coordinates. Recording handlers append to one list for both kinds of
 * call, so the list shows their order as well as their number.
 */
#include "core/button.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render_internal.h"
#include "platform/runtime.h"
#include "support/driver.h"

using platform::TouchEvent;
using platform::TouchPhase;

namespace {


TEST(NewButton, ImageFollowsLabelBytesAndStyle) {
    testsupport::GameDriver driver;
    struct Case {
        std::string label;
        std::optional<int> style;
        std::string image;
    };
    // Without a style the byte count decides: "ninebytes" has 9 and gets the first image,
    // "tenbytes!!" has 10 and gets the second. A given style overrides length, so the 4-byte
    // "Name" gets the third image.
    const std::vector<Case> cases = {
        {"Play", std::nullopt, "button-custom-bg1.png"},
        {"ninebytes", std::nullopt, "button-custom-bg1.png"},
        {"tenbytes!!", std::nullopt, "button-custom-bg2.png"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", std::nullopt, "button-custom-bg2.png"},  // 5 letters, 10 bytes
        {"Name", 1, "button-custom-bg3.png"},
        {"a label far longer than ten", 2, "button-custom-bg4.png"},
    };
    for (const auto& c : cases) {
        auto b = core::newButton(c.label, {}, {}, c.style);
        EXPECT_EQ(b->imageFile(), c.image) << c.label;
        // Fatal, because the next line dereferences the background.
        ASSERT_TRUE(b->background()) << c.label;
        EXPECT_TRUE(b->background()->loaded()) << c.image;  // the art ships with the resources
        EXPECT_EQ(b->parent(), nullptr);
        EXPECT_EQ(b->label()->text(), c.label);
        EXPECT_TRUE(b->label()->embossed);
        EXPECT_EQ(b->label()->fill, (platform::Color{0, 0, 0, 255}));
    }
    // The wide background is wider than the short one.
    EXPECT_GT(core::newButton("tenbytes!!")->width(), core::newButton("Play")->width());
    // Another style has no image: just the label.
    auto bare = core::newButton("x", {}, {}, 3);
    EXPECT_EQ(bare->imageFile(), "");
    EXPECT_FALSE(bare->background());
    // The one child is the label; no empty background object is added.
    EXPECT_EQ(bare->numChildren(), 1u);
}

class ButtonTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        holder = platform::Group::create();
        holder->name = "holder";
    }
    // The group is never moved, so this position matches the point the tests touch, 200,150.
    core::ButtonPtr place(core::ButtonPtr b) {
        holder->insert(b);
        b->x = 200;
        b->y = 150;
        return b;
    }
    // Builds a handler that logs its tag and the touch phase, such as "press:" followed by the
    // phase name, and returns the given result to its caller. It captures the fixture by pointer,
    // so it must not run after the test ends.
    core::ButtonHandler recorder(const std::string& tag, bool result = true) {
        return [this, tag, result](TouchEvent& ev) {
            calls.push_back(tag + ":" + platform::phaseName(ev.phase));
            targets.push_back(ev.target);
            return result;
        };
    }
    // Declared first, so it is built before the group and destroyed after the group and the
    // recorded targets have been let go.
    testsupport::GameDriver driver;
    platform::GroupPtr holder;
    std::vector<std::string> calls;
    std::vector<platform::ObjectPtr> targets;
};

TEST_F(ButtonTouchTest, PressOnTouchDownReleaseOnTouchUpWithTheButtonAsTarget) {
    // The release handler is the first argument and the press handler the second, the reverse of
    // the order in which they run.
    auto b = place(core::newButton("Play", recorder("release"), recorder("press")));
    driver.tap(200, 150);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::string("press:") + platform::phaseName(TouchPhase::Began));
    EXPECT_EQ(calls[1], std::string("release:") + platform::phaseName(TouchPhase::Ended));
    for (auto& t : targets) {
        // The target is the button itself, not the label or background inside it that was touched.
        EXPECT_EQ(t, b);
        EXPECT_EQ(t->parent(), holder.get());
    }
}

TEST_F(ButtonTouchTest, ReleaseOnlyWhenTheTouchEndsOnTheButton) {
    place(core::newButton("Play", recorder("release"), recorder("press")));
    // Began on the button, ended off it: the button keeps the touch, but no release.
    driver.drag(200, 150, 20, 20);
    EXPECT_EQ(calls.size(), 1u);
    // Began off it, ended on it: nothing.
    calls.clear();
    driver.drag(20, 20, 200, 150);
    EXPECT_TRUE(calls.empty());
    // A cancelled touch calls neither release nor anything further.
    driver.touch(TouchPhase::Began, 200, 150);
    driver.touch(TouchPhase::Cancelled, 200, 150);
    // The list was empty after the drag from outside, so the one entry is the press from Began.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTouchTest, OneHandlerOrNone) {
    place(core::newButton("Release", recorder("release")));
    driver.tap(200, 150);
    EXPECT_EQ(calls, (std::vector<std::string>{std::string("release:") + platform::phaseName(TouchPhase::Ended)}));

    // The old button sits at the same point as the next one, so it has to go before the next tap.
    holder->child(0)->removeSelf();
    calls.clear();
    place(core::newButton("Press", {}, recorder("press")));
    driver.tap(200, 150);
    EXPECT_EQ(calls, (std::vector<std::string>{std::string("press:") + platform::phaseName(TouchPhase::Began)}));

    // With neither, the touch goes on to what lies below.
    holder->child(0)->removeSelf();
    int below = 0;
    auto under = platform::newRect(nullptr, 0, 0, 480, 320);
    // Puts the rectangle behind the group, so it gets only touches that the button lets through.
    under->toBack();
    under->addTouchListener([&](TouchEvent&) { return ++below, true; });
    place(core::newButton("Nothing"));
    driver.tap(200, 150);
    // A tap is a Began and an Ended, and both must pass through the button without handlers.
    EXPECT_EQ(below, 2);
}

TEST_F(ButtonTouchTest, RemovedButtonIgnoresLateTouches) {
    auto b = place(core::newButton("Play", recorder("release"), recorder("press")));
    driver.touch(TouchPhase::Began, 200, 150);
    // The local pointer still holds the button, so the missing release comes from its removal from
    // the group, not from its destruction. The single call counted below is the press.
    b->removeSelf();
    driver.touch(TouchPhase::Ended, 200, 150);
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
