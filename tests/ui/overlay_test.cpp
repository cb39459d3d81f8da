/*
 * Checks how an overlay and its host work together: openOn tells the host and puts the overlay's
 * root into the host's group, and close takes it out and tells the host again. Around this stand
 * model subscriptions that end with the root, waits counted in frames, and results handed back to
 * a host of a given type. Hosts and overlays here note their calls as strings, so comparing the
 * whole list proves order, number and absence at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "platform/runtime.h"
#include "ui/activityindicator.h"
#include "ui/overlay.h"
#include "ui_fixture.h"

namespace {

// A host on a plain group that notes the protocol calls it gets, with the
// number of overlays in its group at that moment.
class NotingHost : public ui::Host {
public:
    NotingHost() : group(platform::Group::create(nullptr)) {}
    platform::GroupPtr hostGroup() override { return group; }
    // The count of children dates the call: 0 means that the root is not in the group yet.
    void open() override { calls.push_back("open " + std::to_string(group->numChildren())); }
    void close() override { calls.push_back("close " + std::to_string(group->numChildren())); }
    // Not part of ui::Host, so only a caller that knows the concrete type can reach it, as the
    // callback of handBackTo does.
    void deliver(const std::string& what) { calls.push_back("result " + what); }
    platform::GroupPtr group;
    std::vector<std::string> calls;
};

class Plain : public ui::Overlay {
public:
    Plain() : Overlay("plain") {}
};

class OverlayFramework : public uitest::UiTest {};

TEST_F(OverlayFramework, ProtocolCallsReachTheHostOnceEach) {
    auto host = std::make_shared<NotingHost>();
    auto overlay = std::make_shared<Plain>();
    overlay->openOn(host);
    // The second openOn, like the second close below, must not reach the host; the list of exactly
    // two calls shows that.
    overlay->openOn(host);
    EXPECT_EQ(overlay->root()->parent(), host->group.get());
    EXPECT_EQ(overlay->root()->name, "plain");
    overlay->close();
    overlay->close();
    EXPECT_EQ(host->calls, (std::vector<std::string>{"open 0", "close 0"}))
        << "the host opens before the root goes in, and closes after it left";
    overlay->openOn(host);
    EXPECT_FALSE(overlay->isOpen()) << "an overlay opens once";
}

// An open overlay hears the model's changes through its root; once closed it
// hears nothing and leaves no subscription behind.
TEST_F(OverlayFramework, AModelSubscriptionEndsWithTheOverlay) {
    class Listening : public ui::Overlay {
    public:
        Listening() : Overlay("listening") {}
        std::vector<long long> heard;

    protected:
        void build() override {
            // The handler keeps a bare pointer to the overlay, so a subscription outliving it
            // would write into a dead object. build has run by the time openOn returns, as the
            // event sent right after is heard.
            onChange<core::events::CurrencyChanged>([this](const core::events::CurrencyChanged& e) { heard.push_back(e.coins); });
        }
    };
    auto host = std::make_shared<NotingHost>();
    auto overlay = std::make_shared<Listening>();
    // Compared with the count at the end, so subscriptions held elsewhere do not matter.
    const auto before = core::events::subscriptionCount();
    overlay->openOn(host);
    core::events::emit(core::events::CurrencyChanged{5, 0});
    overlay->close();
    core::events::emit(core::events::CurrencyChanged{6, 0});
    EXPECT_EQ(overlay->heard, (std::vector<long long>{5}));
    EXPECT_EQ(core::events::subscriptionCount(), before);
}

TEST_F(OverlayFramework, StagedWaitActsOnceOnItsFrame) {
    for (int frames : {1, 11}) {
        SCOPED_TRACE(frames);
        auto owner = platform::Group::create(nullptr);
        int acted = 0;
        ui::waitFrames(owner, frames, [&] { ++acted; });
        // Stops one frame short: no step at all for a wait of 1, ten for a wait of 11. The single
        // step after it is the one that must act.
        driver.step(frames - 1);
        EXPECT_EQ(acted, 0);
        driver.step();
        EXPECT_EQ(acted, 1);
        driver.step(5);
        EXPECT_EQ(acted, 1);

        // The same wait whose owner goes first never acts.
        ui::waitFrames(owner, frames, [&] { ++acted; });
        // Removed while the wait still runs. Stepping one frame past its due time leaves acted at
        // the 1 from the first wait.
        owner->removeSelf();
        driver.step(frames + 1);
        EXPECT_EQ(acted, 1);
        EXPECT_EQ(ui::waitFrames(owner, frames, [&] { ++acted; }), 0u) << "a removed owner takes no wait";
    }
}

TEST_F(OverlayFramework, HandedBackResultsReachOnlyTheirHost) {
    struct Case {
        const char* what;
        bool hostGoes;
        std::vector<std::string> calls;
    } cases[] = {
        {"the result arrives after the wait", false, {"open 0", "result bought"}},
        {"a host gone before the wait ended hears nothing", true, {"open 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = std::make_shared<NotingHost>();
        auto overlay = std::make_shared<Plain>();
        overlay->openOn(host);
        // Handing back ends the overlay at once, while the result comes later. It does not call
        // the host's close, which is why no "close" entry stands in the expected lists.
        overlay->handBackTo<NotingHost>([](NotingHost& h) { h.deliver("bought"); }, 3, true);
        EXPECT_TRUE(overlay->root()->isRemoved());
        EXPECT_FALSE(host->hasOpenOverlay());
        EXPECT_TRUE(ui::activityindicator::isOpen());
        // The host object itself is still held by the test, so it is the removal of its group that
        // stops the result.
        if (c.hostGoes) host->group->removeSelf();
        driver.step(5);
        EXPECT_EQ(host->calls, c.calls);
        // Closed by hand, or the next case's isOpen check could pass on this indicator.
        ui::activityindicator::close();
    }

    // A result for another kind of host is not delivered.
    auto host = std::make_shared<NotingHost>();
    auto overlay = std::make_shared<Plain>();
    overlay->openOn(host);
    // The host is a NotingHost, so the cast to Plain finds nothing and the callback must stay
    // unused.
    overlay->handBackTo<Plain>([](Plain&) { FAIL() << "not a host of that kind"; });
    EXPECT_EQ(host->calls, (std::vector<std::string>{"open 0"}));
}

// An overlay hosting others (a store over its lists) counts them like the
// zoo host: its own widgets come back only when the last one has ended.
TEST_F(OverlayFramework, AnOverlayAsHostIsUncoveredByTheLastClose) {
    class Counting : public ui::Overlay {
    public:
        Counting() : Overlay("store") {}
        std::vector<std::string> calls;

    protected:
        // Called when the first overlay opens on the store; uncovered answers it when the last one
        // closes.
        void covered() override { calls.push_back("covered"); }
        void uncovered() override { calls.push_back("uncovered"); }
    };
    auto host = std::make_shared<NotingHost>();
    auto store = std::make_shared<Counting>();
    store->openOn(host);
    auto first = std::make_shared<Plain>();
    auto second = std::make_shared<Plain>();
    first->openOn(store->asHost());
    second->openOn(store->asHost());
    first->close();
    // Two overlays were opened and one closed, yet there is a single entry: the second opening
    // does not cover again, and the first closing leaves one overlay open.
    EXPECT_EQ(store->calls, (std::vector<std::string>{"covered"}));
    second->close();
    EXPECT_EQ(store->calls, (std::vector<std::string>{"covered", "uncovered"}));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"open 0"})) << "the store's own host is not touched";
}

}  // namespace
