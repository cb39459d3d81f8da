/*
 * Opens and closes the loading box through the module's free functions and checks what is left on
 * the stage. The module holds one current box and its zebra, so the tests reach both through box()
 * and zebra() and keep older pointers to compare with. Creating while a box is open changes
 * nothing, one close ends it however often it was created, and a later create builds new objects.
 */
#include "ui/activityindicator.h"

#include "core/translation.h"
#include "ui_fixture.h"

namespace {

class ActivityIndicatorTest : public uitest::UiTest {
protected:
    // Finds boxes by their translated text on the whole stage rather than by asking the module, so
    // a box the module had lost track of would still be counted.
    int loadingBoxesOnStage() const {
        std::vector<platform::ObjectPtr> found;
        platform::stage().findAll([](const platform::DisplayObject& o) { return o.text() == core::getTranslationText("loading"); }, found);
        return static_cast<int>(found.size());
    }
};

TEST_F(ActivityIndicatorTest, OpensOneBoxAndTheFirstCloseEndsIt) {
    ui::activityindicator::create();
    auto zebra = ui::activityindicator::zebra();
    ui::activityindicator::create();
    EXPECT_EQ(loadingBoxesOnStage(), 1);
    EXPECT_EQ(ui::activityindicator::zebra(), zebra);
    // Two creates came before, yet one close is enough: calls are not counted.
    ui::activityindicator::close();
    EXPECT_EQ(loadingBoxesOnStage(), 0);
    EXPECT_FALSE(ui::activityindicator::isOpen());
    ui::activityindicator::close();  // none open: nothing happens
    EXPECT_EQ(loadingBoxesOnStage(), 0);
}

TEST_F(ActivityIndicatorTest, ReopeningShowsAFreshBoxWithANewZebraAboveTheText) {
    ui::activityindicator::create();
    auto first = ui::activityindicator::box();
    auto firstZebra = ui::activityindicator::zebra();
    ASSERT_NE(firstZebra, nullptr);
    EXPECT_EQ(firstZebra->sequence(), "walk");
    EXPECT_TRUE(firstZebra->isPlaying());
    // Three frames in 100 ms leave about 33 ms for each.
    driver.step(2);  // the walk (frames 1 to 3 in 100 ms) has moved on
    EXPECT_GT(firstZebra->currentFrame(), 1);
    ui::activityindicator::close();
    EXPECT_EQ(ui::activityindicator::zebra(), nullptr);
    ui::activityindicator::create();
    auto second = ui::activityindicator::box();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isRemoved());
    auto zebra = ui::activityindicator::zebra();
    ASSERT_NE(zebra, nullptr);
    EXPECT_NE(zebra, firstZebra);
    EXPECT_EQ(zebra->sequence(), "walk");
    // No frame has run since the box was created, so the walk is still at its start.
    EXPECT_EQ(zebra->currentFrame(), 1);
    EXPECT_EQ(zebra->set().sequence("eat")->start, 4);
    EXPECT_EQ(zebra->set().sequence("default")->loops, 1);

    // The box: "dialog.png", black text, content top margin 35, the zebra centred above the text.
    ASSERT_NE(second->background, nullptr);
    EXPECT_EQ(std::static_pointer_cast<platform::Image>(second->background)->file(), "dialog.png");
    EXPECT_TRUE(second->buttons.empty());
    auto z = zebra->contentBounds();
    auto text = second->textBlock->contentBounds();
    // The 3 is the dialog's gap, a sixth of its text size of 18.
    EXPECT_NEAR(z.yMin, *second->options.topMargin + 35 + 3, 1e-9);
    EXPECT_NEAR((z.xMin + z.xMax) / 2, 240, 1e-9);
    EXPECT_LT(z.yMax, text.yMin);
    EXPECT_EQ(second->textBlock->child(0)->fill, (platform::Color{0, 0, 0, 255}));
}

TEST_F(ActivityIndicatorTest, ABoxRemovedWithTheStageCountsAsClosed) {
    ui::activityindicator::create();
    // Takes the box off the stage without close(), so the module is not told. The next create must
    // notice this and not treat the box as still open.
    ui::activityindicator::box()->removeSelf();
    ui::activityindicator::create();
    EXPECT_EQ(loadingBoxesOnStage(), 1);
}

}  // namespace
