#include "core/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/database.h"
#include "core/gamestate.h"
#include "core/zooitems.h"
#include "corestate_fixture.h"

using corestate::CoreStateTest;
namespace ev = core::events;

namespace {

class EventsTest : public CoreStateTest {
protected:
    void SetUp() override {
        CoreStateTest::SetUp();
        core::loadPlayerID();
        core::insertFirstPlayerRows();
        core::loadZooAwards();
        core::playerCoins = 100;
    }
    std::vector<std::string> heard;
};

}  // namespace

// Each counter setter announces once, with the values as they are after the
// change, and the player row already holds them when the handler runs.
TEST_F(EventsTest, SettersAnnounceTheNewValuesAfterTheRowIsWritten) {
    ev::subscribe<ev::CurrencyChanged>([&](const ev::CurrencyChanged& e) {
        heard.push_back("currency " + std::to_string(e.coins) + "/" + std::to_string(e.bucks) + " row " +
                        std::to_string(platform::db::asInt(playerRow(), "coins")) + "/" +
                        std::to_string(platform::db::asInt(playerRow(), "zoobucks")));
    });
    ev::subscribe<ev::PointsChanged>([&](const ev::PointsChanged& e) {
        heard.push_back("points " + std::to_string(e.points) + " level " + std::to_string(e.level));
    });
    ev::subscribe<ev::SavedChanged>([&](const ev::SavedChanged& e) { heard.push_back("saved " + std::to_string(e.saved)); });
    ev::subscribe<ev::StoredItemsChanged>([&](const ev::StoredItemsChanged& e) {
        heard.push_back(std::string("stored ") + (e.stored ? "in" : "out"));
    });

    core::addCoins(-40);
    core::addBucks(3);
    core::addPoints(13);
    core::setLevel(2);
    core::updatePlayerSaved(1);
    const long long id = core::insertZooItem(1, "bench", "bench.png", 10);  // the price is a coins change too
    core::updateZooItemStatus(id, -1);
    core::updateZooItemStatus(id, 1);
    core::setPlayerName("Quiet");  // no counter: nothing announced
    EXPECT_EQ(heard, (std::vector<std::string>{"currency 60/0 row 60/0", "currency 60/3 row 60/3",
                                               "points 13 level 0", "points 13 level 2", "saved 1",
                                               "currency 50/3 row 50/3", "stored in", "stored out"}));
}

// A subscription with an owner ends when the owner leaves the display tree
// (also with a parent removed); one without lasts until unsubscribed. A
// handler that ends a subscription during delivery stops it at once.
TEST_F(EventsTest, OwnedSubscriptionsEndWithTheirOwner) {
    auto screen = platform::Group::create(nullptr);
    auto root = platform::Group::create(screen.get());
    int owned = 0, free = 0, late = 0;
    ev::subscribe<ev::CurrencyChanged>([&](const ev::CurrencyChanged&) { ++owned; }, root);
    const auto id = ev::subscribe<ev::CurrencyChanged>([&](const ev::CurrencyChanged&) { ++free; });
    EXPECT_EQ(ev::subscriptionCount(), 2u);
    core::addCoins(1);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(free, 1);

    screen->removeSelf();
    EXPECT_EQ(ev::subscriptionCount(), 1u) << "the removed root's subscription has ended";
    core::addCoins(1);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(free, 2);

    // Delivery: the first handler ends the second and adds a third, which
    // hears only the next change.
    ev::Subscription second = 0;
    ev::subscribe<ev::CurrencyChanged>([&](const ev::CurrencyChanged&) {
        ev::unsubscribe(second);
        ev::subscribe<ev::CurrencyChanged>([&](const ev::CurrencyChanged&) { ++late; });
    });
    second = ev::subscribe<ev::CurrencyChanged>([&](const ev::CurrencyChanged&) { ADD_FAILURE() << "ended"; });
    ev::unsubscribe(id);
    core::addCoins(1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(free, 2);
    core::addPoints(1);  // another event type: nobody
    EXPECT_EQ(late, 0);
}
