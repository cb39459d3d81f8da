#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/gamestate.h"
#include "core/start.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"
#include "ui/overlay.h"
#include "zoo/zoohost.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

using testsupport::GameDriver;

// A small overlay: a panel with a title and a close button, a frame listener,
// a repeating timer and a running transition, all belonging to its root.
// Covered by another overlay it hides its panel; uncovered it shows it again.
class Panel : public ui::Overlay {
public:
    explicit Panel(std::string title) : Overlay("testpanel"), title_(std::move(title)) {}
    int frames = 0;
    int ticks = 0;
    platform::GroupPtr panel;

protected:
    void build() override {
        panel = platform::Group::create(root().get());
        panel->name = title_ + " panel";
        platform::newRect(panel.get(), 120, 80, 240, 160)->setFillColor(240, 230, 200);
        platform::newText(panel.get(), title_, 150, 100, platform::kSystemFontBold, 18);
        auto close = platform::newRect(panel.get(), 200, 190, 80, 30);
        close->name = title_ + " close";
        close->addTouchListener([this](platform::TouchEvent& e) {
            if (e.phase == platform::TouchPhase::Ended) this->close();
            return true;
        });
        onFrame([this](const platform::FrameEvent&) { ++frames; });
        after(100, [this] { ++ticks; }, 0);
        platform::TweenParams fade;
        fade.time = 5000;
        fade.alpha = 0.5;
        platform::transitionTo(panel, fade);
    }
    void covered() override { panel->isVisible = false; }
    void uncovered() override { panel->isVisible = true; }

private:
    std::string title_;
};

// A store menu over its lists: a list's purchase goes on to the store's own host.
class StoreMenu : public Panel {
public:
    StoreMenu() : Panel("Store") {}

protected:
    ui::HostPtr makeHost() override { return std::make_shared<zoo::PurchaseForwarder>(*this); }
};

struct Counts {
    std::size_t listeners, timers, transitions;
    bool operator==(const Counts&) const = default;
};
Counts running() { return {platform::frameListenerCount(), platform::timerCount(), platform::transitionCount()}; }

class ZooHost : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        ui::overlays::registerOverlay("testpanel", [](const platform::Json& params) {
            return std::make_shared<Panel>(params.value("title", std::string("Panel")));
        });
    }
    void TearDown() override {
        ui::overlays::reset();
        ZooTest::TearDown();
    }

    std::shared_ptr<Panel> openPanel(const ui::HostPtr& host, const std::string& title) {
        return std::static_pointer_cast<Panel>(ui::overlays::open("testpanel", host, {{"title", title}}));
    }
    ui::HostPtr host() { return zs().screenGroup; }
    bool mapShown() { return driver.shownByName("grass") != nullptr; }
};

TEST_F(ZooHost, OpeningAndClosingAnOverlayLeavesNothingBehind) {
    enterZoo();
    const Counts before = running();
    ASSERT_TRUE(mapShown());
    ASSERT_TRUE(ui::gamebar::current());
    EXPECT_FALSE(ui::overlays::open("nosuchscreen", host())) << "an unknown module opens nothing";
    EXPECT_TRUE(mapShown());

    auto panel = openPanel(host(), "Storage");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(driver.shownByText("Storage"));
    EXPECT_FALSE(mapShown()) << "the map is hidden";
    EXPECT_FALSE(ui::gamebar::current()) << "the HUD bar is closed";
    EXPECT_EQ(zs().mainLoopListener, 0u) << "the main loop is stopped";
    EXPECT_EQ(zs().rootGroup->children().back(), zs().screenGroup) << "the host is in front";
    EXPECT_TRUE(zs().screenGroup->isModal());
    // The loop went, the overlay's listener, timer and transition came.
    EXPECT_EQ(running(), (Counts{before.listeners, before.timers + 1, before.transitions + 1}));
    driver.step(10);
    EXPECT_EQ(panel->frames, 10);
    EXPECT_EQ(panel->ticks, 3);

    ASSERT_TRUE(driver.tapName("Storage close"));
    EXPECT_FALSE(driver.shownByText("Storage"));
    EXPECT_TRUE(mapShown());
    EXPECT_TRUE(ui::gamebar::current()) << "the owner's HUD bar is back";
    EXPECT_NE(zs().mainLoopListener, 0u);
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_FALSE(zs().screenGroup->isModal());
    EXPECT_EQ(running(), before);
    driver.step(10);
    EXPECT_EQ(panel->frames, 10) << "nothing of the overlay runs any more";
    EXPECT_EQ(panel->ticks, 3);
}

// Parts over the map hold it still while any is open: each closes itself, and
// one whose object has been removed (a teardown, a dialog removed by hand) has
// closed without being told; a part opened twice needs one close.
TEST_F(ZooHost, PartsOverTheMapAreModalUntilClosedOrRemoved) {
    enterZoo();
    auto& h = *zs().screenGroup;
    auto menu = platform::Group::create(zs().rootGroup.get());
    auto question = platform::Group::create(zs().rootGroup.get());
    h.openPart(menu);
    h.openPart(menu);
    h.openPart(question);
    EXPECT_TRUE(h.isPartOpen(menu));
    EXPECT_TRUE(h.isModal());
    h.closePart(menu);
    EXPECT_FALSE(h.isPartOpen(menu));
    EXPECT_TRUE(h.isModal()) << "the question is still open";
    question->removeSelf();
    EXPECT_FALSE(h.isPartOpen(question));
    EXPECT_FALSE(h.isModal());
    h.closePart(nullptr);
    h.openPart(nullptr);
    EXPECT_FALSE(h.isModal()) << "no object, no part";
}

TEST_F(ZooHost, StackedOverlaysCloseInOrder) {
    enterZoo();
    const Counts before = running();
    auto store = openPanel(host(), "Store");
    auto list = openPanel(store->asHost(), "List");
    ASSERT_TRUE(store && list);
    EXPECT_TRUE(driver.shownByText("List"));
    EXPECT_FALSE(driver.shownByText("Store")) << "the store made room for its list";
    EXPECT_EQ(zs().screenGroup->openOverlays().size(), 1u);
    EXPECT_EQ(store->asHost()->topOverlay(), list);

    ASSERT_TRUE(driver.tapName("List close"));
    EXPECT_FALSE(driver.shownByText("List"));
    EXPECT_TRUE(driver.shownByText("Store")) << "back on the store";
    EXPECT_FALSE(mapShown()) << "the map waits for the store";
    EXPECT_EQ(zs().mainLoopListener, 0u);

    ASSERT_TRUE(driver.tapName("Store close"));
    EXPECT_TRUE(mapShown());
    EXPECT_EQ(running(), before);
}

// The host counts its overlays: with two opened on it one after the other
// (the gift picker opening the coins menu), the map, HUD bar and loop come
// back only when both have gone, in either order.
TEST_F(ZooHost, TwoOverlaysOnTheZooHostRestoreOnlyAfterBoth) {
    enterZoo();
    const Counts before = running();
    for (bool newestFirst : {false, true}) {
        SCOPED_TRACE(newestFirst ? "newest closes first" : "oldest closes first");
        auto gifts = openPanel(host(), "Gifts");
        auto coins = openPanel(host(), "Coins");
        EXPECT_EQ(zs().screenGroup->openOverlays(), (std::vector<ui::OverlayPtr>{gifts, coins}));
        EXPECT_EQ(zs().screenGroup->openCount(), 2);

        (newestFirst ? coins : gifts)->close();
        EXPECT_FALSE(mapShown()) << "the other overlay still covers the map";
        EXPECT_EQ(zs().mainLoopListener, 0u);
        EXPECT_FALSE(ui::gamebar::current());
        EXPECT_TRUE(zs().screenGroup->isModal());

        (newestFirst ? gifts : coins)->close();
        EXPECT_TRUE(mapShown());
        EXPECT_TRUE(ui::gamebar::current());
        EXPECT_FALSE(zs().screenGroup->isModal());
        EXPECT_EQ(running(), before) << "the main loop is registered once";
    }
    // A stray close with nothing open still brings everything back, once.
    host()->close();
    EXPECT_EQ(zs().screenGroup->openCount(), 0);
    EXPECT_EQ(running(), before);
}

// One overlay closing while another hands a result back later: the result
// is the last to end, so it brings the map back.
TEST_F(ZooHost, AResultAfterAnotherOverlayClosedRestoresTheMap) {
    enterZoo();
    const Counts before = running();
    auto picker = openPanel(host(), "Picker");
    auto coins = openPanel(host(), "Coins");
    coins->handBackTo<zoo::ZooHost>([](zoo::ZooHost& h) { h.buyZooItem({}); }, 11, true);
    picker->close();
    EXPECT_FALSE(mapShown()) << "the result is still on its way";
    ASSERT_TRUE(driver.stepUntilNameShown("grass", 11));
    EXPECT_EQ(running(), before);
}

// A store list hands its purchase back 11 frames after the tap, with the
// loading dialog up meanwhile; the host's result closes both.
TEST_F(ZooHost, AResultHandedBackAfterElevenFrames) {
    enterZoo();
    const Counts before = running();
    auto list = openPanel(host(), "Animals");
    zoo::ItemInfo2 bought;
    bought.category = "animal";
    list->handBackTo<zoo::ZooHost>([bought](zoo::ZooHost& h) { h.buyZooItem(bought); }, 11, true);

    EXPECT_FALSE(driver.shownByText("Animals")) << "the list is gone at once";
    EXPECT_TRUE(ui::activityindicator::isOpen());
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    driver.step(10);
    EXPECT_FALSE(mapShown());
    EXPECT_TRUE(ui::activityindicator::isOpen());
    EXPECT_TRUE(driver.stepUntilNameShown("grass", 1)) << "the 11th frame";
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_TRUE(ui::gamebar::current());
    EXPECT_EQ(running(), before);
}

TEST_F(ZooHost, AListsPurchaseTravelsThroughTheStoreMenu) {
    enterZoo();
    const Counts before = running();
    auto store = std::make_shared<StoreMenu>();
    store->openOn(host());
    auto list = openPanel(store->asHost(), "Animals");
    zoo::ItemInfo2 bought;
    bought.category = "animal";
    list->handBackTo<zoo::PurchaseHost>([bought](zoo::PurchaseHost& h) { h.buyZooItem(bought); }, 11, true);
    EXPECT_FALSE(driver.shownByText("Animals"));
    EXPECT_TRUE(store->isOpen()) << "the store waits for its list's purchase";

    ASSERT_TRUE(driver.stepUntilNameShown("grass", 11));
    EXPECT_FALSE(driver.shownByText("Store"));
    EXPECT_FALSE(store->isOpen());
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_FALSE(ui::activityindicator::isOpen());
    EXPECT_EQ(running(), before);
}

TEST_F(ZooHost, TeardownWithOpenOverlaysLeavesNothingRunning) {
    const Counts before = running();
    enterZoo();
    auto store = openPanel(host(), "Store");
    auto list = openPanel(store->asHost(), "List");
    auto other = openPanel(host(), "Other");
    other->handBackTo<zoo::ZooHost>([](zoo::ZooHost& h) { h.buyZeduVideOption({}); }, 11);
    driver.step(2);

    // An overlay that switches scene itself has the host tear the screen down first.
    zs().screenGroup->cleanup();
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step(20);
    EXPECT_EQ(zoo::zooScreen(), nullptr);
    EXPECT_EQ(running(), before);
    EXPECT_FALSE(GameDriver::isShown(list->root()));
    const int frames = list->frames + store->frames;
    driver.step(5);
    EXPECT_EQ(list->frames + store->frames, frames);
}

// The buttons beside the loading dialog still lead off the zoo screen (the
// options menu's settings) while a purchase is being handed over.
TEST_F(ZooHost, LeavingTheZooDuringAHandOverClosesItsLoadingDialog) {
    enterZoo();
    auto list = openPanel(host(), "Animals");
    zoo::ItemInfo2 bought;
    bought.category = "animal";
    list->handBackTo<zoo::ZooHost>([bought](zoo::ZooHost& h) { h.buyZooItem(bought); }, 11, true);
    driver.step(2);
    ASSERT_TRUE(ui::activityindicator::isOpen());
    zs().screenGroup->cleanup();
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step(20);
    EXPECT_FALSE(ui::activityindicator::isOpen()) << "nothing is left to close it";
}

// The gifts list's visit: the zoo screen goes and comes back, fresh, for the
// other zoo, through the reload scene.
TEST_F(ZooHost, VisitingAnotherZooGoesThroughTheReloadScene) {
    core::registerCoreScenes();
    enterZoo();
    auto gifts = openPanel(host(), "Gifts");
    core::setZooOwner("friend7");
    zs().screenGroup->visitOtherZoo();
    EXPECT_EQ(core::visitMode, 3);
    EXPECT_EQ(platform::scenes::currentSceneName(), "loadzoofromzoo");
    ASSERT_TRUE(driver.stepUntilScene("zoocage", 20));
    driver.step(8);
    ASSERT_TRUE(zoo::zooScreen());
    EXPECT_FALSE(zs().tornDown) << "a new visit of the screen";
    ASSERT_TRUE(zs().screenGroup);
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_FALSE(GameDriver::isShown(gifts->root()));

    // The visit's back button leads home through the reload scene.
    ASSERT_TRUE(driver.stepUntil([this] { return GameDriver::isShown(zs().options.backButton()); }, 60));
    ASSERT_TRUE(driver.tapObject(zs().options.backButton()));
    EXPECT_EQ(core::visitMode, 0);
    EXPECT_EQ(core::currentZooOwner, core::playerID);
    EXPECT_EQ(platform::scenes::currentSceneName(), "loadzoofromzoo");
    ASSERT_TRUE(driver.stepUntilScene("zoocage", 20));
    driver.step(8);
    EXPECT_TRUE(ui::gamebar::current()) << "the own zoo, with its HUD bar";
    EXPECT_TRUE(GameDriver::isShown(zs().options.optionsButton()));
    EXPECT_FALSE(GameDriver::isShown(zs().options.backButton()));
}

}  // namespace
