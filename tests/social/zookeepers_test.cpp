/*
 * The tests script the keeper list, enter the zoo keepers scene and work its row buttons and
 * confirmation boxes, then compare the requests, rows, pager and alerts. All access goes through
 * the state of the scene now shown, so it has to be entered first and looked up again after a
 * scene change. The state's rows hold every invitation and keeper, while the list on screen holds
 * one page of them grouped by category, so the same index can mean different players in the two.
 * The global keeper count is set before entering, because the scene compares its reply with it.
 */
#include "social/zookeepers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "social_fixture.h"
#include "support/dialog_taps.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace zk = social::zookeepers;

// Both ids are built from one number, so `id` "1" gives inviteid inv-1 and playerid p-1. The
// prefix in a request then shows which of the two was sent.
Json invite(const std::string& name, const std::string& id) {
    return {{"zooname", name}, {"avatarid", "1a2b3"}, {"inviteid", "inv-" + id}, {"playerid", "p-" + id}};
}
// The avatar is Json so a test can pass an empty string or null as well as an id.
Json keeper(const std::string& name, const std::string& id, Json avatar = "2b3c4") {
    return {{"zooname", name}, {"avatarid", avatar}, {"playerid", "p-" + id}};
}

class ZooKeepers : public socialtest::SocialTest {
protected:
    void open(const Json& reply) {
        backend.replyJson("getplayerkeepers.php", reply);
        enter("zookeepers1", "getplayerkeepers.php");
    }
    // Needs the scene to be shown. The reference is not to be kept over a scene change, as the
    // next entry has its own state.
    zk::State& st() { return *zk::shown()->state; }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (auto& r : st().rows) out.push_back(r.title);
        return out;
    }
    // This is a copy of the page as it stands now. An answer can rebuild or regroup the list, so
    // call it again rather than keep an old result.
    std::vector<ui::rowlist::ListRowPtr> listRows() { return st().list->rows; }
    std::string pagerText() { return st().pager->label->text(); }
    // Taps a row button, then "yes" in the confirmation.
    void answerYes(const ui::rowlist::ListRowPtr& row, const std::string& button) {
        ASSERT_TRUE(driver.tapObject(inRow(row, button)));
        // Accepting has a box of its own, while denying an invitation and removing a keeper share
        // the other. A box pointer can outlive its box, hence the isRemoved() checks.
        auto box = st().acceptInviteDlg && !st().acceptInviteDlg->isRemoved() ? st().acceptInviteDlg : st().rejectInviteDlg;
        ASSERT_TRUE(box && !box->isRemoved());
        // Button 0 is "yes".
        testsupport::tapDialogButton(driver, box, 0);
    }
};

TEST_F(ZooKeepers, KeepersAreSortedByNameAndTheCountFollowsALongerList) {
    core::numZooKeepers = 1;
    open({{"result", true},
          {"zookeeperinvites", Json::array({invite("zebra fans", "9")})},
          {"zookeepers", Json::array({keeper("banana", "1"), keeper("Apple", "2", ""), keeper("cherry", "3", nullptr)})}});
    EXPECT_EQ(lastQuery("getplayerkeepers.php"), "key=AbCdEfGhIjKlMnOpQrSt&playerid=player1&appversion=" + core::appVersion);
    // Keepers are sorted by name, but invitations stay ahead of them: "zebra fans" comes first
    // although it would sort last.
    EXPECT_EQ(titles(), (std::vector<std::string>{"zebra fans", "Apple", "banana", "cherry"}));
    EXPECT_EQ(st().rows[0].category, tr("pendingrequest"));
    EXPECT_EQ(st().rows[1].category, tr("categoryzk"));
    // An empty avatar (Apple) and a null one (cherry) both fall back to "00000".
    EXPECT_EQ(st().rows[1].image, "00000");
    EXPECT_EQ(st().rows[3].image, "00000");
    EXPECT_EQ(st().rows[2].image, "2b3c4");
    // The count was 1 and the reply lists 3 keepers; the invitation is not counted.
    EXPECT_EQ(core::numZooKeepers, 3);
    // One invitation and three keepers make 4 rows, and at 3 to a page that is 2 pages.
    EXPECT_EQ(pagerText(), "1 of 2");
    EXPECT_EQ(listRows().size(), 3u);
    EXPECT_EQ(st().list->order, (std::vector<std::string>{tr("pendingrequest"), tr("categoryzk")}));
    EXPECT_TRUE(inRow(listRows()[0], "acceptButton"));
    EXPECT_TRUE(inRow(listRows()[1], "giftButton"));
    screenshot("zoo-keepers.png");

    struct Case {
        long long local;
        int listed;
        long long after;
    };
    // The count only follows a longer list: 3 with 5 listed becomes 5, but 7 with 5 listed stays
    // 7.
    for (auto [local, listed, after] : {Case{3, 5, 5}, Case{7, 5, 7}}) {
        // Leaving for another scene first makes the next open() a real entry with a fresh request.
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step(2);
        core::numZooKeepers = local;
        Json keepers = Json::array();
        for (int i = 0; i < listed; ++i) keepers.push_back(keeper("k" + std::to_string(i), std::to_string(i)));
        backend.clearRequests();
        open({{"result", true}, {"zookeepers", keepers}});
        EXPECT_EQ(core::numZooKeepers, after) << local;
    }
}

TEST_F(ZooKeepers, AnEmptyListShowsTheNoKeepersRow) {
    // Neither list is in the reply, which must work like two empty ones. The placeholder takes up
    // a row and a page of its own.
    open({{"result", true}});
    EXPECT_EQ(pagerText(), "1 of 1");
    ASSERT_EQ(listRows().size(), 1u);
    EXPECT_EQ(st().list->order, std::vector<std::string>{tr("categoryzk")});
    EXPECT_TRUE(listRows()[0]->findByText(tr("nozkrightnow")));
    EXPECT_FALSE(inRow(listRows()[0], "giftButton"));
}

TEST_F(ZooKeepers, AcceptingCountsOnceAndMovesTheRowToTheKeepers) {
    core::numZooKeepers = 2;
    open({{"result", true},
          {"zookeeperinvites", Json::array({invite("Ann", "1"), invite("Bob", "2")})},
          {"zookeepers", Json::array({keeper("Cat", "3"), keeper("Dan", "4")})}});
    // The delay holds the answer back long enough to tap the row again while it is pending.
    backend.failWith("acceptzookeeperinvite.php", testsupport::Failure::delay(300));
    answerYes(listRows()[0], "acceptButton");
    // While the answer is on its way, the row's buttons wait.
    ASSERT_TRUE(st().rows[0].pending);
    // The tap itself still lands, but it must not open a second confirmation, or one invitation
    // could be accepted twice.
    ASSERT_TRUE(driver.tapObject(inRow(listRows()[0], "acceptButton")));
    EXPECT_FALSE(st().acceptInviteDlg && !st().acceptInviteDlg->isRemoved());
    backend.clearFailure("acceptzookeeperinvite.php");
    ASSERT_TRUE(settle("acceptzookeeperinvite.php", 1));
    EXPECT_EQ(backend.requestsFor("acceptzookeeperinvite.php").size(), 1u);
    EXPECT_EQ(lastQuery("acceptzookeeperinvite.php"), "key=AbCdEfGhIjKlMnOpQrSt&inviteid=inv-1&appversion=" + core::appVersion);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("zookeeperaccepted")));
    dismissAlert();
    EXPECT_EQ(core::numZooKeepers, 3);
    EXPECT_EQ(st().rows[0].title, "Ann");
    EXPECT_EQ(st().rows[0].category, tr("categoryzk"));
    // Categories come in the order in which the rows first show them. Ann is still row 0 and now a
    // keeper, so keepers move ahead of the invitations.
    EXPECT_EQ(st().list->order, (std::vector<std::string>{tr("categoryzk"), tr("pendingrequest")}));
    EXPECT_TRUE(inRow(listRows()[0], "giftButton"));

    // A refused accept leaves the invitation; its alert is titled "ok".
    backend.replyJson("acceptzookeeperinvite.php", {{"result", false}});
    // The rows are Ann, Bob, Cat, Dan, and the page holds the first three. Grouped, they read Ann,
    // Cat, Bob, so Bob is 2 on screen but still 1 in the state's rows.
    answerYes(listRows()[2], "acceptButton");  // Bob, under the invitations
    // Requests were not cleared since Ann's accept, so this is the second.
    ASSERT_TRUE(settle("acceptzookeeperinvite.php", 2));
    EXPECT_TRUE(alertShows(tr("ok"), tr("couldnotacceptrequest")));
    EXPECT_EQ(st().rows[1].category, tr("pendingrequest"));
    EXPECT_EQ(core::numZooKeepers, 3);
}

TEST_F(ZooKeepers, DenyingRecountsThePagesAndRemovingKeepsTheRow) {
    core::numZooKeepers = 3;
    open({{"result", true},
          {"zookeeperinvites", Json::array({invite("Ann", "1")})},
          {"zookeepers", Json::array({keeper("Cat", "3"), keeper("Dan", "4"), keeper("Eve", "5")})}});
    EXPECT_EQ(pagerText(), "1 of 2");
    // The same button denies an invitation and removes a keeper; the row's category decides which
    // request goes out.
    answerYes(listRows()[0], "dialogremoveButton");
    ASSERT_TRUE(settle("rejectzookeeperinvite.php", 1));
    EXPECT_EQ(lastQuery("rejectzookeeperinvite.php"), "key=AbCdEfGhIjKlMnOpQrSt&inviteid=inv-1&appversion=" + core::appVersion);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("zookeeperrejected")));
    dismissAlert();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Cat", "Dan", "Eve"}));
    // The pages are worked out again from the rows left: 4 rows needed 2, 3 rows need 1.
    EXPECT_EQ(pagerText(), "1 of 1") << "no empty page is left";
    EXPECT_EQ(listRows().size(), 3u);

    answerYes(listRows()[1], "dialogremoveButton");  // Dan
    ASSERT_TRUE(settle("removezookeeper.php", 1));
    // The keeper goes out as `player1` and the local player as `player2`; the local player's id in
    // these tests happens to be "player1" too.
    EXPECT_EQ(lastQuery("removezookeeper.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&player1=p-4&player2=player1&appversion=" + core::appVersion);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("zkremoved")));
    dismissAlert();
    // The earlier denial left the count at 3, so only the removal lowers it.
    EXPECT_EQ(core::numZooKeepers, 2);
    EXPECT_EQ(st().rows[1].category, tr("justremoved"));
    ASSERT_EQ(listRows().size(), 3u);
    // Dan keeps index 1 in the state's rows, but his new category is shown after the keepers: Cat,
    // Eve, Dan.
    EXPECT_FALSE(inRow(listRows()[2], "giftButton")) << "a removed keeper has no buttons";

    // Denying the only row left shows the no-keepers row.
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step(2);
    open({{"result", true}, {"zookeeperinvites", Json::array({invite("Ann", "1")})}});
    answerYes(listRows()[0], "dialogremoveButton");
    // The second denial of this test; Ann's first one is still in the request log.
    ASSERT_TRUE(settle("rejectzookeeperinvite.php", 2));
    dismissAlert();
    ASSERT_EQ(listRows().size(), 1u);
    EXPECT_TRUE(listRows()[0]->findByText(tr("nozkrightnow")));
}

TEST_F(ZooKeepers, VisitsAndTheWaysOut) {
    open({{"result", true}, {"zookeepers", Json::array({keeper("Cat", "3")})}});
    // Starts from a value other than 0, so the check below proves that the visit resets it.
    core::visitMode = 2;
    ASSERT_TRUE(driver.tapObject(inRow(listRows()[0], "visitButton")));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_EQ(core::currentZooOwner, "p-3");
    EXPECT_EQ(core::visitMode, 0);

    // The visit left the owner at p-3, so it is put back before the scene is entered again.
    core::setZooOwner(core::playerID);
    driver.step(2);
    open({{"result", true}, {"zookeepers", Json::array({keeper("Cat", "3")})}});
    ASSERT_TRUE(driver.tapObject(st().findFriends));
    EXPECT_EQ(platform::scenes::currentSceneName(), "findfriend");
}

TEST_F(ZooKeepers, AFailedListSaysSoAndClosingGoesBackOnce) {
    using testsupport::Failure;
    for (auto failure : {Failure::notJson(), Failure::resultFalse(), Failure::drop()}) {
        backend.failWith("getplayerkeepers.php", failure);
        // Entered directly, because open() would script a good reply. The wait is for the alert,
        // which all three failures must end in.
        ASSERT_TRUE(platform::scenes::changeScene("zookeepers1"));
        ASSERT_TRUE(testsupport::waitFor(driver, [] { return !platform::alerts::activeAlerts().empty(); }));
        EXPECT_TRUE(alertShows(tr("wildnest"), tr("couldnotgrabdata")));
        dismissAlert();
        EXPECT_EQ(platform::scenes::currentSceneName(), "community");
        driver.step(2);
    }
    backend.clearFailure("getplayerkeepers.php");
    open({{"result", true}});
    // Kept here because the flag is read after the scene has been left, when shown() can no longer
    // be relied on for it.
    auto state = zk::shown()->state;
    ASSERT_TRUE(driver.tapObject(state->closeButton));
    EXPECT_EQ(platform::scenes::currentSceneName(), "community");
    EXPECT_TRUE(*state->leaving);
}

}  // namespace

namespace {

// A list reply whose `result` only looks like true (1, "true") is a failure
// like `result` false: the player reads that the data could not be had.
TEST_F(ZooKeepers, AResultThatOnlyLooksTrueIsAFailedList) {
    for (Json result : {Json(1), Json("true")}) {
        SCOPED_TRACE(result.dump());
        // The reply does list a keeper, so the failure can come only from `result`, not from an
        // empty list.
        backend.replyJson("getplayerkeepers.php", {{"result", result}, {"zookeepers", Json::array({keeper("Cat", "3")})}});
        ASSERT_TRUE(platform::scenes::changeScene("zookeepers1"));
        ASSERT_TRUE(testsupport::waitFor(driver, [] { return !platform::alerts::activeAlerts().empty(); }));
        EXPECT_TRUE(alertShows(tr("wildnest"), tr("couldnotgrabdata")));
        dismissAlert();
        EXPECT_EQ(platform::scenes::currentSceneName(), "community");
        driver.step(2);
    }
}

}  // namespace
