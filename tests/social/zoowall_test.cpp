/*
 * Each test sets the zoo owner, scripts a page of comments and opens the wall overlay on a test
 * host, then removes, flags, posts or visits through its buttons and alerts. The owner set before
 * opening decides whose wall is requested and whether rows can be removed. The wall keeps removed
 * comments among its items and merely stops showing them, so a place on screen and an index into
 * the items can differ. Helpers that read the list need it to be there, which it is not while the
 * gift picker is open.
 */
#include "social/zoowall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/levels.h"
#include "overlay_fixture.h"
#include "social/selectgiftmodule.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace zw = social::zoowall;

// Every field comes from `i`, so item 2 has comment id c2, author p-2 and the text "Hello number
// 2". Without an id the key is left out altogether, not sent empty.
Json item(int i, bool withId = true) {
    const std::string n = std::to_string(i);
    Json j = {{"fromid", "p-" + n}, {"fromimage", "1a2b3"}, {"fromname", "Zoo " + n},
              {"message", "Hello number " + n}, {"created", "2026-1-" + n}};
    if (withId) j["id"] = "c" + n;
    return j;
}
// Numbering starts at 1, so the item at index 0 is c1.
Json page(int n) {
    Json items = Json::array();
    for (int i = 1; i <= n; ++i) items.push_back(item(i));
    return {{"result", true}, {"commentwall", items}};
}

class ZooWall : public socialtest::OverlayTest {
protected:
    std::shared_ptr<zw::ZooWall> open(const std::string& owner, const Json& reply) {
        // The owner must be in place before opening, because the wall takes it for its request.
        // Earlier requests are cleared so that a second open() in a test counts from zero.
        core::setZooOwner(owner);
        backend.replyJson("getcommentwall.php", reply);
        backend.clearRequests();
        wall = std::static_pointer_cast<zw::ZooWall>(openOverlay(zw::kModule, "getcommentwall.php"));
        return wall;
    }
    // The items the list shows, by their index in the wall's items.
    std::vector<long long> shownItems() {
        // Hidden items leave gaps: with item 0 removed from three, this gives 1 and 2.
        std::vector<long long> out;
        for (const auto& r : wall->list()->rows)
            out.push_back(platform::jsonInt(platform::jsonGet(*r->data, "index"), -1));
        return out;
    }
    // `k` is the place on screen; use shownItems() to learn which item is there.
    ui::rowlist::ListRowPtr listRow(std::size_t k) { return wall->list()->rows.at(k); }
    platform::alerts::AlertId lastAlert() { return platform::alerts::activeAlerts().back(); }
    // Buttons count from 1. For a removal, 1 removes and 2 also blocks the author; for a flag, 1
    // is no and 2 is yes.
    void answer(int button) {
        ASSERT_TRUE(platform::alerts::pressAlertButton(lastAlert(), button));
        driver.step();
    }
    void post(const std::string& typed = "") {
        ASSERT_TRUE(driver.tapName("addcommentButton"));
        ASSERT_TRUE(wall->postDialog() && wall->postDialog()->isVisible);
        // Below level 10 there is no text field, so `typed` is ignored and the ticked text goes
        // out.
        if (wall->textField()) wall->textField()->setText(typed);
        const auto before = backend.requestsFor("addcommentwallitem.php").size();
        ASSERT_TRUE(driver.tapName("postButton"));
        ASSERT_TRUE(settle("addcommentwallitem.php", before + 1));
    }

    std::shared_ptr<zw::ZooWall> wall;
};

TEST_F(ZooWall, ShowsTheFifteenNewestAndOnlyTheOwnerRemoves) {
    open(core::playerID, page(18));
    EXPECT_EQ(lastQuery("getcommentwall.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&deviceid=player1&offset=0&limit=15&appversion=" + core::appVersion);
    // The reply holds 18 comments although 15 were asked for; the wall must cut the rest itself.
    ASSERT_EQ(wall->items().size(), 15u);
    ASSERT_EQ(wall->list()->rows.size(), 15u);
    EXPECT_TRUE(listRow(0)->findByText(" by Zoo 1 on 2026-1-1"));
    for (const auto& r : wall->list()->rows) {
        EXPECT_TRUE(r->findByName("removeButton"));
        EXPECT_TRUE(r->findByName("flagButton"));
    }
    screenshot("zoo-wall.png");
    wall->close();

    open("p-3", page(4));
    // `deviceid` is the owner of the wall, here p-3, not the player looking at it.
    EXPECT_EQ(backend.requestsFor("getcommentwall.php").back().param("deviceid"), "p-3");
    for (const auto& r : wall->list()->rows) {
        EXPECT_FALSE(r->findByName("removeButton"));
        EXPECT_TRUE(r->findByName("flagButton"));
    }
}

TEST_F(ZooWall, TheOwnerRemovesWithAndWithoutBlocking) {
    open(core::playerID, page(2));
    struct Case {
        int button;
        const char* block;
    };
    // Each pass removes the top row. The first takes c1, which moves c2 to the top for the second,
    // so the last request names c2 with block=1.
    for (auto [button, block] : {Case{1, "0"}, Case{2, "1"}}) {
        SCOPED_TRACE(block);
        ASSERT_TRUE(driver.tapObject(listRow(0)->findByName("removeButton")));
        EXPECT_TRUE(alertShows(tr("wildnest"), "Do you want to block this player?"));
        backend.clearRequests();
        answer(button);
        ASSERT_TRUE(settle("removecomment.php", 1));
        EXPECT_TRUE(alertShows(tr("wildnest"), tr("removedcomment")));
        dismissAlert();
    }
    EXPECT_EQ(lastQuery("removecomment.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&commentid=c2&fromid=p-2&toid=player1&block=1&appversion=" + core::appVersion);
    ASSERT_EQ(wall->list()->rows.size(), 1u);
    // With every item removed, the list shows one placeholder row instead of none.
    EXPECT_TRUE(listRow(0)->findByText("No Comments :)"));

    // A refusal keeps the item.
    wall->close();
    open(core::playerID, page(1));
    backend.failWith("removecomment.php", testsupport::Failure::resultFalse());
    ASSERT_TRUE(driver.tapObject(listRow(0)->findByName("removeButton")));
    answer(1);
    ASSERT_TRUE(settle("removecomment.php", 1));
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("couldnotsendrequest")));
    // The refused comment is still item 0 and still shown.
    EXPECT_EQ(shownItems(), (std::vector<long long>{0}));
}

TEST_F(ZooWall, AnyoneFlagsAfterSayingYes) {
    core::playerName = "Sunny Acres";
    open("p-9", page(1));
    ASSERT_TRUE(driver.tapObject(listRow(0)->findByName("flagButton")));
    EXPECT_TRUE(alertShows(tr("wildnest"), "Do you want to flag this comment?"));
    answer(1);
    // Gives a request sent by mistake time to arrive before the log is checked.
    driver.step(5);
    EXPECT_TRUE(backend.requestsFor("flagplayer.php").empty());

    ASSERT_TRUE(driver.tapObject(listRow(0)->findByName("flagButton")));
    answer(2);
    ASSERT_TRUE(settle("flagplayer.php", 1));
    // `flagid` and `flagname` are the comment's author, `fromid` and `fromname` the player who
    // flags it. The text is sent along, percent-encoded.
    EXPECT_EQ(lastQuery("flagplayer.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&flagcomment=Hello%20number%201&flagid=p-1&flagname=Zoo%201&fromid=player1"
              "&fromname=Sunny%20Acres&commentid=c1&appversion=" +
                  core::appVersion);
    EXPECT_TRUE(alertShows(tr("wildnest"), "Comment has been flagged"));
}

TEST_F(ZooWall, PostsAreCannedBelowLevelTenAndTypedFromIt) {
    core::playerName = "Sunny Acres";
    core::playerPoints = 0;
    ASSERT_LT(core::getLevel(core::playerPoints), 10);
    open(core::playerID, page(2));
    // Remove the second item first: it stays hidden after the post below.
    ASSERT_TRUE(driver.tapObject(listRow(1)->findByName("removeButton")));
    answer(1);
    ASSERT_TRUE(settle("removecomment.php", 1));
    dismissAlert();

    post();
    EXPECT_FALSE(wall->textField());
    EXPECT_TRUE(wall->postDialog()->findByName("postlock"));
    EXPECT_EQ(lastQuery("addcommentwallitem.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&deviceid=player1&fromid=player1&message=" +
                  core::backendParams({{"m", tr("sendmegift")}}).substr(2) + "&fromname=Sunny%20Acres&appversion=" +
                  core::appVersion);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("done") + " :)"));
    dismissAlert();
    EXPECT_FALSE(wall->postDialog()->isVisible);
    // The post goes in at the front, giving new, c1, c2. The removed mark has to move with c2 from
    // index 1 to 2, or c1 would vanish and c2 come back.
    ASSERT_EQ(wall->items().size(), 3u);
    EXPECT_EQ(wall->items()[0].item.message, tr("sendmegift"));
    EXPECT_EQ(wall->items()[1].item.id, "c1");
    EXPECT_TRUE(wall->items()[2].removed);
    EXPECT_EQ(shownItems(), (std::vector<long long>{0, 1}));
    // The new item has no comment id yet: nothing to remove or flag it by.
    EXPECT_FALSE(listRow(0)->findByName("removeButton"));
    EXPECT_FALSE(listRow(0)->findByName("flagButton"));

    // The dialog opens again with the tick on the first option.
    ASSERT_TRUE(driver.tapName("addcommentButton"));
    EXPECT_EQ(wall->chosenOption(), 0);
    wall->close();

    // From level 10 a typed text goes out instead of the ticked one; an empty field sends the ticked text.
    long long points = 0;
    while (core::getLevel(points) < 10) points += 100;
    // `points` is the first multiple of 100 that reaches level 10, so the test does not depend on
    // the exact level table.
    core::playerPoints = points;
    open("p-4", page(1));
    // The ampersand would split the query if it were not encoded, so the whole text arriving
    // proves that it was.
    post("Lovely lions & tigers");
    EXPECT_EQ(backend.requestsFor("addcommentwallitem.php").back().param("message"), "Lovely lions & tigers");
    EXPECT_EQ(backend.requestsFor("addcommentwallitem.php").back().param("deviceid"), "p-4");
    dismissAlert();
    post("");
    EXPECT_EQ(backend.requestsFor("addcommentwallitem.php").back().param("message"), tr("sendmegift"));
}

TEST_F(ZooWall, AFailedFirstPageClosesTheWall) {
    for (auto failure : {testsupport::Failure::notJson(), testsupport::Failure::resultFalse(),
                         testsupport::Failure::drop()}) {
        backend.failWith("getcommentwall.php", failure);
        backend.clearRequests();
        core::setZooOwner("p-1");
        // Opened without open(), which would script a good reply. Unlike a refused removal, a
        // failed first page leaves nothing to show, so the wall must close and give the screen
        // back.
        auto overlay = ui::overlays::open(zw::kModule, host);
        ASSERT_TRUE(settle("getcommentwall.php", 1));
        EXPECT_TRUE(alertShows(tr("wildnest"), tr("communitywallclosed")));
        dismissAlert();
        EXPECT_FALSE(overlay->isOpen());
        EXPECT_EQ(host->opens, host->closes);
    }
}

TEST_F(ZooWall, TheGiftPickerOpensOverTheWallAndGivesItBack) {
    open("p-5", page(2));
    ASSERT_TRUE(driver.tapObject(listRow(1)->findByName("giftButton")));
    driver.step();
    ASSERT_TRUE(wall->asHost()->isOverlayOpen(social::selectgiftmodule::kModule));
    // The picker sends to the current zoo owner, so this is the author of the tapped row while it
    // is open.
    EXPECT_EQ(core::currentZooOwner, "p-2");
    EXPECT_FALSE(wall->list());
    ASSERT_TRUE(testsupport::waitFor(driver, [&] { return driver.shownByName("giftlist") != nullptr; }));
    screenshot("zoo-wall-gift.png");
    ASSERT_TRUE(driver.tapName("closeButton"));
    driver.step();
    EXPECT_FALSE(wall->asHost()->hasOpenOverlay());
    // Back to the wall's owner, not to the player: later requests from this wall still concern
    // p-5.
    EXPECT_EQ(core::currentZooOwner, "p-5");
    ASSERT_TRUE(wall->list());
    EXPECT_EQ(wall->list()->rows.size(), 2u);
    // Closing the picker must not close the wall beneath it.
    EXPECT_EQ(host->closes, 0);

    // A visit from a row leaves through the host for the author's zoo.
    ASSERT_TRUE(driver.tapObject(listRow(0)->findByName("visitButton")));
    driver.step();
    // The visit goes to the author, p-1, although the wall belongs to p-5.
    EXPECT_EQ(host->visits, 1);
    EXPECT_EQ(host->visitedOwner, "p-1");
    EXPECT_FALSE(wall->isOpen());
}

}  // namespace
