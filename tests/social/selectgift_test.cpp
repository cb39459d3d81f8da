/*
 * Runs the gift picker, first as an overlay on a test host and then as a scene of its own, from
 * the draw of the gifts to the reply of the backend. The gifts sent today, the points, the bucks
 * and the owner who receives the gift are core globals, so tests set them before opening the
 * picker. An accepted gift changes these values and closes the picker, which is why longer tests
 * open it again. Gifts are addressed by their candidate index, which can differ from their place
 * in the list.
 */
#include "social/selectgift.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/servertime.h"
#include "overlay_fixture.h"
#include "platform/random.h"
#include "social/selectgiftmodule.h"
#include "support/dialog_taps.h"
#include "support/quest_seed.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace sg = social::selectgift;
namespace sgm = social::selectgiftmodule;

class GiftPicker : public socialtest::OverlayTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so that the name and the owner set here are not overwritten
        // by it. The owner becomes the receiver of the gift, and the space in the name shows that
        // the query is encoded.
        OverlayTest::SetUp();
        core::playerName = "Sunny Acres";
        core::setZooOwner("friend-7");
    }

    // Returns null when the overlay did not open, so callers wrap it in ASSERT_TRUE before they
    // use p(). The cast relies on kModule creating a GiftPickerOverlay.
    sg::PickerPtr open() {
        overlay = std::static_pointer_cast<sgm::GiftPickerOverlay>(openOverlay(sgm::kModule, "getzooitemsinfo2.php"));
        return overlay ? overlay->picker() : nullptr;
    }
    sg::Picker& p() { return *overlay->picker(); }

    // The list row of a candidate, scrolled onto the screen.
    ui::rowlist::ListRowPtr rowOf(std::size_t candidate) { return rowOf(p(), candidate); }
    // Rows are grouped into sections, so the row is found by the index in its data and not by its
    // position. A row without an index reads as -1 and matches no candidate. The result is null
    // when no row fits.
    ui::rowlist::ListRowPtr rowOf(sg::Picker& picker, std::size_t candidate) {
        ui::rowlist::ListRowPtr found;
        for (const auto& row : picker.list->rows)
            if (platform::jsonInt(platform::jsonGet(*row->data, "index"), -1) == static_cast<long long>(candidate))
                found = row;
        // Drags the list up by 140 points at a time until the send button shows, six times at
        // most, and lets it come to rest after each drag. A button that is still hidden then makes
        // the tap in tapSend fail.
        for (int i = 0; found && i < 6 && !driver.isShown(found->findByName("sendButton")); ++i) {
            driver.drag(240, 290, 240, 150, 8);
            driver.step(60);
        }
        return found;
    }
    void tapSend(std::size_t candidate) { tapSend(p(), candidate); }
    void tapSend(sg::Picker& picker, std::size_t candidate) {
        auto row = rowOf(picker, candidate);
        ASSERT_TRUE(row);
        ASSERT_TRUE(driver.tapObject(row->findByName("sendButton")));
        driver.step();
    }
    // A hidden label reads as empty, so a test that expects a text also checks that the label is
    // visible.
    std::string remainingLabel() { return p().remaining->isVisible ? p().remaining->text() : ""; }

    // The shared pointer keeps the overlay alive after it closes, so a test can still ask whether
    // it is open.
    std::shared_ptr<sgm::GiftPickerOverlay> overlay;
};

TEST_F(GiftPicker, TheLimitFollowsThePointsAndTheLabelCountsDown) {
    struct Case {
        long long points;
        int limit;
    };
    // The values sit on both sides of a step: 999 points still give 20 gifts while 1000 give 21,
    // and 999999 give 28 while a million gives 30.
    for (auto [points, limit] : {Case{0, 20}, Case{999, 20}, Case{1000, 21}, Case{999999, 28}, Case{1000000, 30}}) {
        SCOPED_TRACE(points);
        // The points are set before opening, because the picker takes its limit from them.
        core::playerPoints = points;
        ASSERT_TRUE(open());
        EXPECT_EQ(p().limit, limit);
        EXPECT_EQ(remainingLabel(), tr("remaininggifts") + ": " + std::to_string(limit));
        EXPECT_FALSE(p().moreGifts->isVisible);
        overlay->close();
    }
    // Each opening must be matched by one closing, or the host would believe that an overlay is
    // still up.
    EXPECT_EQ(host->opens, host->closes);
}

TEST_F(GiftPicker, OffersFiveDistinctGiftsWithTheBuckGiftFirstOncePerDay) {
    // Only foods and decorations on sale for coins are offered.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Fixed seeds make each draw repeatable. Even seeds ask for the buck gift and odd ones do
        // not, so both kinds are drawn twenty times.
        platform::rnd::seed(seed);
        auto gifts = sg::drawCandidates(seed % 2 == 0);
        ASSERT_EQ(gifts.size(), 5u);
        std::set<std::pair<std::string, long long>> seen;
        for (const auto& g : gifts) {
            // insert() reports false for a pair that is already in the set. The category is part
            // of the key, so equal ids in two categories are not taken for duplicates.
            EXPECT_TRUE(seen.insert({g.giftcategory, g.giftid}).second) << g.title;
            // Only decorations are looked up in the catalogue; for the other gifts being distinct
            // is enough.
            if (g.giftcategory != core::decoCategory) continue;
            auto it = content::zooItemsInfo.find(core::decoCategory);
            ASSERT_NE(it, content::zooItemsInfo.end());
            for (const auto& item : it->second->items) {
                if (item && item->zooid == g.giftid) {
                    EXPECT_TRUE(item->instore != 0 && item->zoobucks == 0) << g.title;
                }
            }
        }
        // Both sides are booleans, so this also fails when a buck gift leads a draw that did not
        // ask for one.
        EXPECT_EQ(gifts.front().giftcategory == core::buckCategory, seed % 2 == 0);
    }

    // A draw with a food among the gifts: the food section comes first.
    unsigned seed = 1;
    auto hasFood = [](const std::vector<sg::GiftCandidate>& gifts) {
        for (const auto& g : gifts)
            if (g.giftcategory == core::foodCategory) return true;
        return false;
    };
    // Looks for the first seed whose draw contains a food. The test draw uses up random numbers,
    // so the seed is set again below; the picker then repeats the same draw when it opens.
    for (platform::rnd::seed(seed); !hasFood(sg::drawCandidates(true)); platform::rnd::seed(++seed)) {
    }
    platform::rnd::seed(seed);
    ASSERT_TRUE(open());
    ASSERT_EQ(p().candidates.size(), 5u);
    EXPECT_EQ(p().candidates.front().title, "1 Zoo Buck");
    EXPECT_EQ(p().candidates.front().category, "Zoo Bucks");
    ASSERT_TRUE(hasFood(p().candidates));
    // The buck gift is candidate 0, yet the food section heads the list, so a candidate's index
    // says nothing about its row.
    ASSERT_GE(p().list->order.size(), 2u);
    EXPECT_EQ(p().list->order.front(), tr("food"));
    screenshot("gift-picker.png");

    // The buck gift goes to the friend as "buck" 1, in the backend's order.
    const long long points = core::playerPoints;
    tapSend(0);
    ASSERT_TRUE(settle("sendgift.php", 1));
    EXPECT_EQ(lastQuery("sendgift.php"), "key=AbCdEfGhIjKlMnOpQrSt&fromid=player1&toid=friend-7&category=buck&giftid=1"
                                         "&fromname=Sunny%20Acres&appversion=" + core::appVersion);
    EXPECT_EQ(core::playerPoints, points + 1);
    EXPECT_EQ(core::sentGiftsToday(), 1);
    // The marker is what keeps the buck gift out of the next draw on the same day.
    EXPECT_TRUE(core::isAlreadyNotified(sg::kBuckGiftMarker));
    EXPECT_FALSE(overlay->isOpen());
    EXPECT_EQ(host->closes, 1);

    // Later openings that day draw five items.
    ASSERT_TRUE(open());
    for (const auto& g : p().candidates) EXPECT_NE(g.giftcategory, core::buckCategory);
}

TEST_F(GiftPicker, OnlyAnAcceptedGiftCountsAndOneGoesOutAtATime) {
    // A quest that counts sent gifts. Its value s1 must stay 0 through the failures and become 1
    // with the first accepted gift.
    const long long quest = testsupport::addCountingQuest({"send*gift"});
    ASSERT_GT(quest, 0);
    ASSERT_TRUE(open());
    const std::string full = tr("remaininggifts") + ": 20";

    // A dropped reply (also on a kept-alive connection that the server gives up
    // as the gift goes out), an undecodable one and a refusal count nothing and
    // keep the picker; the one tap reaches the backend once.
    for (auto failure : {testsupport::Failure::drop(), testsupport::Failure::dropOnce(),
                         testsupport::Failure::notJson(), testsupport::Failure::resultFalse()}) {
        // An ordinary call is completed first, so that a kept-alive connection can be there for
        // the gift to go out on.
        core::callToBackend("getserverdate.php", "", {}, false);
        ASSERT_TRUE(settle("getserverdate.php", 1));
        backend.failWith("sendgift.php", failure);
        // Clears the call above and the round before, so that each round counts its requests from
        // zero.
        backend.clearRequests();
        // Candidate 0 is the buck gift at the first opening of a day, which gives the marker check
        // below its meaning.
        tapSend(0);
        ASSERT_TRUE(settle("sendgift.php", 1));
        EXPECT_EQ(backend.requestsFor("sendgift.php").size(), 1u);
        EXPECT_EQ(core::sentGiftsToday(), 0);
        EXPECT_EQ(remainingLabel(), full);
        EXPECT_FALSE(core::isAlreadyNotified(sg::kBuckGiftMarker));
        EXPECT_TRUE(overlay->isOpen());
        // The flag must be down again after a failure, or the tap of the next round would be
        // ignored.
        EXPECT_FALSE(p().sending);
    }
    EXPECT_EQ(core::playerPoints, 0);
    EXPECT_EQ(platform::db::asInt(core::questInfo.front(), "s1"), 0);

    // While one send is out, a second tap sends nothing.
    backend.failWith("sendgift.php", testsupport::Failure::delay(1500));
    backend.clearRequests();
    tapSend(1);
    // A different gift is tapped, so the block must cover the whole picker and not just the button
    // already used.
    tapSend(2);
    ASSERT_TRUE(settle("sendgift.php", 1));
    EXPECT_EQ(backend.requestsFor("sendgift.php").size(), 1u);
    EXPECT_EQ(core::sentGiftsToday(), 1);
    EXPECT_EQ(platform::db::asInt(core::questInfo.front(), "s1"), 1);
}

TEST_F(GiftPicker, AFullDayOffersMoreGiftsForFiveBucks) {
    // With no points the limit is 20, so one gift is left. Sending it fills the day and closes the
    // picker, and the next opening shows the offer in place of the label.
    core::UpdSentGifts(19);
    ASSERT_TRUE(open());
    tapSend(1);
    ASSERT_TRUE(settle("sendgift.php", 1));
    EXPECT_EQ(core::sentGiftsToday(), 20);

    ASSERT_TRUE(open());
    EXPECT_FALSE(p().remaining->isVisible);
    EXPECT_TRUE(driver.isShown(p().moreGifts));
    backend.clearRequests();
    // The full day is noticed on the device: the tap brings an alert and no request goes out.
    tapSend(1);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("nomoregifts")));
    dismissAlert();
    EXPECT_TRUE(backend.requestsFor("sendgift.php").empty());

    // 4 bucks: the offer leads to the coins menu and changes nothing.
    core::playerBucks = 4;
    ASSERT_TRUE(driver.tapObject(p().moreGifts));
    // Button 0 accepts the offer. With too few bucks a second dialog takes the first one's place
    // in p().dialog, and its button 0 opens the coins menu.
    testsupport::tapDialogButton(driver, p().dialog, 0);
    ASSERT_TRUE(p().dialog);
    EXPECT_EQ(p().dialog->options.text,
              "You need to have some zoo bucks to get some more gifts. Do you want to get some :)");
    testsupport::tapDialogButton(driver, p().dialog, 0);
    driver.step();
    EXPECT_TRUE(driver.shownByName("coinsmenudouble"));
    EXPECT_FALSE(driver.isShown(p().body));
    EXPECT_EQ(core::playerBucks, 4);
    EXPECT_EQ(core::sentGiftsToday(), 20);
    ASSERT_TRUE(p().coinsHost->topOverlay());
    // The picker hides its body while the coins menu is up and must show it again once the menu
    // closes, without having closed itself.
    p().coinsHost->topOverlay()->close();
    EXPECT_TRUE(driver.isShown(p().body));
    EXPECT_TRUE(overlay->isOpen());

    // 5 bucks: "yes" buys ten more gifts.
    core::playerBucks = 5;
    ASSERT_TRUE(driver.tapObject(p().moreGifts));
    testsupport::tapDialogButton(driver, p().dialog, 0);
    EXPECT_EQ(core::playerBucks, 0);
    // The ten extra gifts are booked by lowering the count of sent ones from 20 to 10. The limit
    // stays at 20, so 20 - 10 = 10 remain.
    EXPECT_EQ(core::sentGiftsToday(), 10);
    EXPECT_EQ(remainingLabel(), tr("remaininggifts") + ": 10");
    EXPECT_FALSE(p().moreGifts->isVisible);
}

TEST_F(GiftPicker, TheSceneGoesBackByGiftModeWithTheOwnerReset) {
    // Empty scenes take the place of the two targets, so the test needs only their names.
    platform::scenes::registerScene("community", [] { return std::make_unique<socialtest::BlankScene>(); });
    platform::scenes::registerScene("zookeepers1", [] { return std::make_unique<socialtest::BlankScene>(); });
    struct Case {
        int mode;
        bool send;
        const char* back;
    };
    // One case leaves by sending and the other by closing, and each must reset the owner and the
    // gift mode.
    for (auto [mode, send, back] : {Case{2, true, "zookeepers1"}, Case{1, false, "community"}}) {
        SCOPED_TRACE(mode);
        core::setZooOwner("friend-7");
        core::setGiftMode(mode);
        ASSERT_TRUE(platform::scenes::changeScene(sg::kSceneName));
        // The scene has no list at first, so the wait covers both the scene and its list before
        // the picker is touched.
        ASSERT_TRUE(testsupport::waitFor(driver, [] { return sg::shown() && sg::shown()->picker->list; }));
        if (send) {
            tapSend(*sg::shown()->picker, 0);
            ASSERT_TRUE(settle("sendgift.php", 1));
            // The gift must still go to the friend: the owner may be reset to the player only
            // after the request has been made.
            EXPECT_EQ(backend.requestsFor("sendgift.php").back().param("toid"), "friend-7");
        } else {
            ASSERT_TRUE(driver.tapName("closeButton"));
        }
        ASSERT_TRUE(driver.stepUntilScene(back));
        EXPECT_EQ(core::currentZooOwner, core::playerID);
        EXPECT_EQ(core::giftMode, 0);
    }
}

TEST_F(GiftPicker, TheSceneHostsTheCoinsMenuOverThePicker) {
    // A full day brings up the offer, and 4 bucks are one short of its price, so two confirmed
    // dialogs lead to the coins menu.
    core::UpdSentGifts(20);
    core::playerBucks = 4;
    core::setGiftMode(1);
    ASSERT_TRUE(platform::scenes::changeScene(sg::kSceneName));
    ASSERT_TRUE(testsupport::waitFor(driver, [] { return sg::shown() && sg::shown()->picker->list; }));
    // The reference stays valid to the end because the scene never changes: the coins menu opens
    // over it.
    auto& picker = *sg::shown()->picker;
    ASSERT_TRUE(driver.tapObject(picker.moreGifts));
    testsupport::tapDialogButton(driver, picker.dialog, 0);
    testsupport::tapDialogButton(driver, picker.dialog, 0);
    driver.step();
    ASSERT_TRUE(picker.coinsHost->isOverlayOpen("coinstoremain"));
    EXPECT_TRUE(driver.shownByName("coinsmenudouble"));
    EXPECT_FALSE(driver.isShown(picker.body));
    picker.coinsHost->topOverlay()->close();
    EXPECT_TRUE(driver.isShown(picker.body));
    EXPECT_EQ(platform::scenes::currentSceneName(), sg::kSceneName);
}

}  // namespace
