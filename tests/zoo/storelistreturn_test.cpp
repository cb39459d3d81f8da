/*
 * Asks for a return to a store list while a blank scene is showing, and checks that the zoo comes
 * back with the store menu open and that one list open over it. The request is used up by that
 * return: a later visit opens nothing. Empty panels registered under the three module names take
 * the place of the real screens, so only the opening and nesting are tested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene.h"
#include "ui/overlay.h"
#include "zoo/zoohost.h"
#include "zoo/zoooptions.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

// A stand-in for a store screen: an empty overlay of that module name.
class Panel : public ui::Overlay {
public:
    explicit Panel(const std::string& module) : Overlay(module) {}
};

class StoreListReturn : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        for (const char* module : {zoo::overlay::kStore, "itemstoreview", "zoostoreview"})
            ui::overlays::registerOverlay(module,
                                          [module](const platform::Json&) { return std::make_shared<Panel>(module); });
    }
    void TearDown() override {
        ui::overlays::reset();
        ZooTest::TearDown();
    }
};

TEST_F(StoreListReturn, TheZooReopensTheStoreMenuAndTheListOnce) {
    platform::scenes::changeScene("blank");
    driver.step();
    zoo::returnToStoreList("zoostoreview");
    // Eight frames are what enterZoo gives a whole build.
    driver.step(8);
    ASSERT_NE(zoo::zooScreen(), nullptr);
    auto menu = zs().screenGroup->topOverlay();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name(), zoo::overlay::kStore);
    EXPECT_TRUE(menu->asHost()->isOverlayOpen("zoostoreview")) << "the list opens over the store menu";
    EXPECT_FALSE(menu->asHost()->isOverlayOpen("itemstoreview"));

    // Once only: the next visit of the zoo opens nothing.
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step();
    enterZoo();
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
}

}  // namespace
