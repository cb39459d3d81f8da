// The received gifts and the zoo wall on the real zoo screen, opened from its
// options menu and its visitor's buttons.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/start.h"
#include "platform/alerts.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "social/socialscenes.h"
#include "social/zoogifts.h"
#include "social/zoowall.h"
#include "support/test_backend.h"
#include "ui/gamebar.h"
#include "zoo/zoo_fixture.h"

namespace {

// Runs the overlays on the real zoo screen instead of a test host, so opening, hiding the map and
// giving it back are checked together. Scenes and overlays must be registered before a test enters
// the zoo.
class SocialOnTheZooScreen : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        core::registerCoreScenes();
        social::registerScenes();
        social::registerOverlays();
        // The local test backend answers, by script ({"result":true} unless told).
        ASSERT_TRUE(backend.start());
        // The address is known only once the backend has started, and it must be set before the
        // first request goes out.
        platform::settings::set("backendAddress", backend.baseUrl());
    }
    void TearDown() override { backend.stop(); }

    // Every request answered and its reply handled.
    void settle() {
        // Fails the test if requests are still open when the limit of 5000 runs out. The steps
        // after it let the screen act on the replies.
        ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
        driver.step(2);
    }

    void tapOption(const std::string& entry) {
        ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
        // The menu needs some frames to open before its entry can be tapped.
        driver.step(20);
        ASSERT_TRUE(driver.tapName("options " + entry));
        settle();
    }
    // The grass object stands for the whole map, which is hidden while an overlay is open.
    bool mapShown() { return driver.shownByName("grass") != nullptr; }
};

TEST_F(SocialOnTheZooScreen, AGiftAcceptedFromTheOptionsMenuShowsOnTheHudOnceClosed) {
    core::playerCoins = 100;
    backend.reply("getplayergifts.php",
                  R"({"result":true,"received":[{"id":5,"category":"coin","giftid":1,"fromid":9,"zooname":"Tip Town"}]})");
    enterZoo();
    settle();
    tapOption("mygifts");
    ASSERT_TRUE(zs().screenGroup->isOverlayOpen(social::zoogifts::kModule));
    EXPECT_FALSE(mapShown());
    // The unchecked cast relies on the check above that this module is the open one.
    auto gifts = std::static_pointer_cast<social::zoogifts::ReceivedGifts>(zs().screenGroup->topOverlay());
    ASSERT_TRUE(gifts->list());
    ASSERT_TRUE(driver.tapObject(gifts->list()->rows.front()->findByName("acceptButton")));
    settle();
    EXPECT_EQ(backend.requestsFor("acceptgift.php").size(), 1u);
    EXPECT_EQ(core::playerCoins, 125);
    // The "gift accepted" alert.
    ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
    // The alert is answered first, so that the tap on the close button reaches the overlay.
    ASSERT_TRUE(platform::alerts::pressAlertButton(platform::alerts::activeAlerts().back(), 1));
    driver.step();
    ASSERT_TRUE(driver.tapName("closeButton"));
    driver.step(2);
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_TRUE(mapShown());
    // The bar must be there again after closing and show the new balance, 100 + 25.
    ASSERT_TRUE(ui::gamebar::current());
    EXPECT_TRUE(driver.shownByText("125"));
}

TEST_F(SocialOnTheZooScreen, AVisitorsWallVisitLeadsThroughTheReloadScene) {
    backend.reply(
        "getcommentwall.php",
        R"({"result":true,"commentwall":[{"id":"c1","fromid":"p-1","fromname":"Zoo 1","message":"Hi","created":"x"}]})");
    // Set before entering, so the zoo is loaded as a friend's and has the visitor's wall button.
    core::setZooOwner("friend7");
    enterZoo();
    settle();
    ASSERT_TRUE(driver.tapName("visitorWall"));
    settle();
    ASSERT_TRUE(zs().screenGroup->isOverlayOpen(social::zoowall::kModule));
    auto wall = std::static_pointer_cast<social::zoowall::ZooWall>(zs().screenGroup->topOverlay());
    EXPECT_EQ(wall->wallOwner(), "friend7");
    ASSERT_TRUE(wall->list());
    // The player is a visitor here, and only the wall's owner may remove comments.
    EXPECT_FALSE(wall->list()->rows.front()->findByName("removeButton"));
    ASSERT_TRUE(driver.tapObject(wall->list()->rows.front()->findByName("visitButton")));
    EXPECT_EQ(core::visitMode, 3);
    EXPECT_EQ(core::currentZooOwner, "p-1");
    // From the zoo screen a visit passes through this scene instead of going straight to the cage.
    EXPECT_EQ(platform::scenes::currentSceneName(), "loadzoofromzoo");
}

}  // namespace
