/*
 * Each test scripts a reply on the backend, opens the received-gifts overlay on a test host, taps
 * row buttons and then checks the requests sent, the balances, the rows and the alerts. The
 * overlay is kept in the fixture, and the row helpers read it from there, so it has to be opened
 * before any of them is called. Gifts are addressed by their place in the scripted reply, not by
 * where they stand on screen. Coins, bucks, cage and zoo owner are global in core, so tests set
 * the values they count from.
 */
#include "social/zoogifts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zooitems.h"
#include "overlay_fixture.h"
#include "social/selectgiftmodule.h"
#include "support/quest_seed.h"
#include "ui/gamebar.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace zg = social::zoogifts;

// `id` names this one waiting gift, while `giftid` says what it is or, for bucks, how many.
// `fromid` is Json because the tests send it both as a number (9) and as a string ("25").
Json gift(long long id, const std::string& category, long long giftid, Json fromid, const std::string& zooname) {
    return {{"id", id}, {"category", category}, {"giftid", giftid}, {"fromid", std::move(fromid)}, {"zooname", zooname}};
}

class ReceivedGifts : public socialtest::OverlayTest {
protected:
    // The reply must be scripted before the overlay opens, because opening is what sends the
    // request. The cast is unchecked and holds only because kModule is the module opened.
    std::shared_ptr<zg::ReceivedGifts> open(const Json& received) {
        backend.replyJson("getplayergifts.php", {{"result", true}, {"received", received}});
        gifts = std::static_pointer_cast<zg::ReceivedGifts>(openOverlay(zg::kModule, "getplayergifts.php"));
        return gifts;
    }
    const zg::ReceivedGiftRow& row(std::size_t i) { return gifts->rows().at(i); }
    // The list row showing gift i.
    ui::rowlist::ListRowPtr listRow(std::size_t i) {
        // Rows are matched by the index they carry in their data, so a test need not know the
        // order on screen. A row without an index reads as -1, which no gift index used here
        // equals.
        for (const auto& r : gifts->list()->rows)
            if (platform::jsonInt(platform::jsonGet(*r->data, "index"), -1) == static_cast<long long>(i)) return r;
        return nullptr;
    }
    // False means the row is missing, the button was never built, or it is there but hidden. Tests
    // that care which one look the button up themselves.
    bool hasButton(std::size_t i, const std::string& name) {
        auto r = listRow(i);
        return r && r->findByName(name) && r->findByName(name)->isVisible;
    }
    // Accepts gift i with this reply and dismisses the alert that follows.
    void accept(std::size_t i, const std::string& reply) {
        // The alert is still up when this returns, so callers can check its text before they call
        // dismissAlert(). A failed ASSERT in here leaves only this helper, not the test that
        // called it.
        backend.reply("acceptgift.php", reply);
        // Counted before the tap, so the wait is for one request more than earlier accepts in the
        // same test have sent. Waiting for a fixed 1 would already be met on the second gift.
        const auto before = backend.requestsFor("acceptgift.php").size();
        ASSERT_TRUE(driver.tapObject(listRow(i)->findByName("acceptButton")));
        ASSERT_TRUE(settle("acceptgift.php", before + 1));
    }

    std::shared_ptr<zg::ReceivedGifts> gifts;
};

TEST_F(ReceivedGifts, RowsShowWhatEachGiftIsAndLockWhatCannotBePictured) {
    // Set before opening because the list request carries the cage, seen below as cageid=3.
    core::setZooCage(3);
    open(Json::array({gift(11, "coin", 1, 9, "Tip Town"), gift(12, "buck", 3, "25", "Wildnest"),
                      gift(13, "coin", 2, 9, "Tip Town"), gift(14, "deco", 987654, 7, "Lakeside")}));
    EXPECT_EQ(lastQuery("getplayergifts.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&playerid=player1&zooid=1&cageid=3&appversion=" + core::appVersion);
    EXPECT_EQ(host->opens, 1);

    EXPECT_EQ(row(0).title, tr("zootip"));
    EXPECT_EQ(row(0).subtitle, tr("25coinsforgoodzoo"));
    EXPECT_EQ(row(0).image, "tip.png");
    EXPECT_EQ(row(1).title, "Bonus Zoo Bucks");
    // For bucks the giftid is the amount: giftid 3 gives the text for 3 bonus bucks.
    EXPECT_EQ(row(1).subtitle, core::getTranslationText("bonusbucks", 3));
    EXPECT_EQ(row(1).image, "zoobucks.png");
    // The row keeps the reply's `id` (12) here, not its `giftid` (3); this is the number that
    // accepting sends back.
    EXPECT_EQ(row(1).giftremoteid, 12);
    // Gift 2 is a coin gift with giftid 2 and gift 3 a decoration with giftid 987654. Both must
    // fall back to the locked row, which cannot be accepted.
    for (std::size_t locked : {2u, 3u}) {
        SCOPED_TRACE(locked);
        EXPECT_EQ(row(locked).title, tr("lockedsurprise"));
        EXPECT_EQ(row(locked).subtitle, tr("unlocktomorrow"));
        EXPECT_EQ(row(locked).image, "star.png");
        EXPECT_FALSE(hasButton(locked, "acceptButton"));
    }
    EXPECT_TRUE(hasButton(0, "acceptButton"));
    EXPECT_TRUE(listRow(0)->findByText(tr("fromplayername") + " Tip Town"));
    screenshot("received-gifts.png");
}

TEST_F(ReceivedGifts, NoWaitingGiftsShowOneRowWithoutButtons) {
    // An empty `received` and a reply without that key must end in the same single placeholder
    // row.
    for (const Json& reply : {Json{{"result", true}, {"received", Json::array()}}, Json{{"result", true}}}) {
        backend.replyJson("getplayergifts.php", reply);
        backend.clearRequests();
        gifts = std::static_pointer_cast<zg::ReceivedGifts>(openOverlay(zg::kModule, "getplayergifts.php"));
        ASSERT_EQ(gifts->rows().size(), 1u);
        EXPECT_EQ(row(0).title, tr("nogiftstoaccept"));
        EXPECT_EQ(row(0).image, "starshow.png");
        // Looked up directly rather than through hasButton(), so a button that was built but
        // hidden would fail too.
        EXPECT_FALSE(listRow(0)->findByName("acceptButton"));
        gifts->close();
    }
}

TEST_F(ReceivedGifts, AcceptingCreditsEachKindOnce) {
    // The quest counts tip events in its `s1` field, which is how the test sees whether accepting
    // a gift raised one.
    const long long quest = testsupport::addCountingQuest({"receive*tip"});
    ASSERT_GT(quest, 0);
    core::playerCoins = 100;
    core::playerBucks = 1;
    core::setZooCage(1);
    auto hud = ui::gamebar::create(host->group);
    open(Json::array({gift(21, "coin", 1, 9, "Tip Town"), gift(22, "buck", 3, 25, "Wildnest"),
                      gift(23, "deco", 1, 7, "Lakeside"), gift(24, "food", 1, 7, "Lakeside")}));

    accept(0, R"({"result":true})");
    // The parameter is called giftid but carries the gift's own id, 21, not the reply's giftid of
    // 1.
    EXPECT_EQ(backend.requestsFor("acceptgift.php").back().param("giftid"), "21");
    // A coin gift with giftid 1 is worth 25: 100 + 25 = 125. The HUD text must follow at once,
    // without being rebuilt.
    EXPECT_EQ(core::playerCoins, 125);
    EXPECT_EQ(hud->coinsText->text(), "125");
    EXPECT_EQ(platform::db::asInt(core::questInfo.front(), "s1"), 1);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("giftaccepted")));
    dismissAlert();
    // The gift stays at index 0 and only its category changes, so later indexes in this test still
    // point at the same gifts.
    EXPECT_EQ(row(0).category, tr("justaccepted"));
    EXPECT_TRUE(listRow(0)->findByText(core::getTranslationText("sendthankyou", "Tip Town")));

    // Bucks from the house account: no event, no thanks, no buttons.
    accept(1, R"({"result":true})");
    dismissAlert();
    // 1 buck to start with plus the 3 of the gift.
    EXPECT_EQ(core::playerBucks, 4);
    EXPECT_EQ(hud->bucksText->text(), "4");
    EXPECT_EQ(platform::db::asInt(core::questInfo.front(), "s1"), 1);
    EXPECT_TRUE(listRow(1)->findByName("thankstext"));
    // The text object exists but is empty, unlike the buttons below, which may be hidden or
    // absent.
    EXPECT_EQ(listRow(1)->findByName("thankstext")->text(), "");
    EXPECT_FALSE(hasButton(1, "sendButton"));
    EXPECT_FALSE(hasButton(1, "visitButton"));

    // A decoration goes into storage of the cage shown, not onto the map.
    const auto stored = core::GetZooItems(1, -1).size();
    accept(2, R"({"result":true})");
    dismissAlert();
    // Compared with the count taken before accepting, so items already in the cage do not matter.
    // The new item is expected last, which is why back() is read.
    auto rows = core::GetZooItems(1, -1);
    ASSERT_EQ(rows.size(), stored + 1);
    EXPECT_EQ(platform::db::asInt(rows.back(), "zooid"), 1);
    EXPECT_EQ(platform::db::asText(rows.back(), "itemcategory"), "deco");
    // Set, this would mean the item is being placed on the map.
    EXPECT_FALSE(core::moveOn);
    EXPECT_EQ(core::playerCoins, 125);
    // rfind with position 0 can match only at the very start, so this checks that the text begins
    // with the storage message, whatever follows it.
    EXPECT_EQ(listRow(2)->findByName("thankstext")->text().rfind(tr("addedtostorage") + "...", 0), 0u);
    EXPECT_TRUE(hasButton(2, "sendButton"));
    EXPECT_TRUE(hasButton(2, "visitButton"));
    EXPECT_EQ(hud->coinsText->text(), "125");
    EXPECT_EQ(hud->bucksText->text(), "4");
    screenshot("received-gifts-accepted.png");
}

TEST_F(ReceivedGifts, OnlyResultTrueCreditsAndATapSendsOneRequest) {
    core::playerCoins = 100;
    open(Json::array({gift(31, "coin", 1, 9, "Tip Town")}));
    // Only the JSON value true counts as success. The number 1, the string "false" and a missing
    // `result` must all be refused without a credit.
    for (const char* reply : {R"({"result":0})", R"({"result":"false"})", R"({})", R"({"result":1})"}) {
        SCOPED_TRACE(reply);
        accept(0, reply);
        EXPECT_TRUE(alertShows(tr("wildnest"), tr("couldnotgetgift")));
        dismissAlert();
        EXPECT_EQ(core::playerCoins, 100);
        EXPECT_EQ(row(0).category, tr("receivedgifts"));
        // The button stays hidden until the list is built again.
        EXPECT_FALSE(hasButton(0, "acceptButton"));
        // Opening and closing the host side has the effect of another overlay coming and going:
        // the list is built again from the rows. The gift was not accepted, so its button returns
        // for the next pass.
        gifts->asHost()->open();
        gifts->asHost()->close();
        ASSERT_TRUE(hasButton(0, "acceptButton"));
    }

    // No answer at all: told once, nothing credited, the row as it was.
    backend.failWith("acceptgift.php", testsupport::Failure::drop());
    // The reply text plays no part here, since the failure set above drops the request.
    accept(0, "");
    EXPECT_EQ(platform::alerts::activeAlertCount(), 1u);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("couldnotgetgift")));
    dismissAlert();
    EXPECT_EQ(core::playerCoins, 100);
    EXPECT_EQ(row(0).category, tr("receivedgifts"));
    EXPECT_FALSE(row(0).accepting);
    gifts->asHost()->open();
    gifts->asHost()->close();
    ASSERT_TRUE(hasButton(0, "acceptButton"));
    backend.clearFailure("acceptgift.php");

    // Two quick taps: one request.
    backend.reply("acceptgift.php", R"({"result":true})");
    // The delay keeps the first request unanswered while the second tap arrives.
    backend.failWith("acceptgift.php", testsupport::Failure::delay(1500));
    backend.clearRequests();
    auto button = listRow(0)->findByName("acceptButton");
    ASSERT_TRUE(driver.tapObject(button));
    // The result is not checked, because the button may already be out of reach; only the number
    // of requests matters.
    driver.tapObject(button);
    ASSERT_TRUE(settle("acceptgift.php", 1));
    EXPECT_EQ(backend.requestsFor("acceptgift.php").size(), 1u);
    EXPECT_EQ(core::playerCoins, 125);
}

TEST_F(ReceivedGifts, ThanksAndVisitsGoToTheSender) {
    open(Json::array({gift(41, "food", 1, 7, "Lakeside")}));
    accept(0, R"({"result":true})");
    dismissAlert();

    // The thank-you picker opens over the list, and its end brings the list back.
    ASSERT_TRUE(driver.tapObject(listRow(0)->findByName("sendButton")));
    driver.step();
    ASSERT_TRUE(gifts->asHost()->isOverlayOpen(social::selectgiftmodule::kModule));
    // The picker sends to the current zoo owner, so that is switched to the sender, "7", while it
    // is open and must be back on the player afterwards.
    EXPECT_EQ(core::currentZooOwner, "7");
    // The list is taken down while the picker covers it, so row pointers from before must not be
    // used again.
    EXPECT_FALSE(gifts->list());
    ASSERT_TRUE(testsupport::waitFor(driver, [&] { return driver.shownByName("giftlist") != nullptr; }));
    ASSERT_TRUE(driver.tapName("closeButton"));
    driver.step();
    EXPECT_FALSE(gifts->asHost()->hasOpenOverlay());
    EXPECT_EQ(core::currentZooOwner, core::playerID);
    ASSERT_TRUE(gifts->list());
    // The accepted state lives in the rows, not in the list on screen, so it survives the rebuild.
    EXPECT_EQ(row(0).category, tr("justaccepted"));
    EXPECT_TRUE(hasButton(0, "visitButton"));

    ASSERT_TRUE(driver.tapObject(listRow(0)->findByName("visitButton")));
    driver.step();
    EXPECT_EQ(host->visits, 1);
    EXPECT_EQ(host->visitedOwner, "7");
    // A visit leaves through the host's visit call alone. A close as well would give back the zoo
    // screen that is being left.
    EXPECT_EQ(host->closes, 0);
    EXPECT_FALSE(gifts->isOpen());
}

TEST_F(ReceivedGifts, AClosedOrFailingServiceGivesTheZooScreenBack) {
    struct Case {
        testsupport::Failure failure;
        const char* message;
    };
    // An unreadable answer and a dropped one both read as closed service; a readable refusal has
    // its own message.
    for (const auto& c : {Case{testsupport::Failure::notJson(), "giftclosed"},
                          Case{testsupport::Failure::resultFalse(), "couldnotupdate"},
                          Case{testsupport::Failure::drop(), "giftclosed"}}) {
        SCOPED_TRACE(c.message);
        backend.failWith("getplayergifts.php", c.failure);
        backend.clearRequests();
        // Opened without open(), which would script a good reply.
        auto overlay = ui::overlays::open(zg::kModule, host);
        ASSERT_TRUE(settle("getplayergifts.php", 1));
        EXPECT_EQ(platform::alerts::activeAlertCount(), 1u);
        EXPECT_TRUE(alertShows(tr("wildnest"), tr(c.message)));
        dismissAlert();
        EXPECT_FALSE(overlay->isOpen());
        // The counts add up over the three passes, so they are compared with each other instead of
        // with 1.
        EXPECT_EQ(host->opens, host->closes);
    }
}

}  // namespace
