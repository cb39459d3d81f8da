/*
 * Runs the community wall against a fake backend: loading it page by page, posting canned texts,
 * filtering messages, drawing authors, and leaving for a zoo, the gift picker or the keepers. The
 * Community fixture sets the first reply before it enters the scene, since entering sends the
 * request, and then reads the state of the scene on show. The wall's offset counts the items asked
 * for plus the player's own posts, not the items received, and several tests rest on that. A
 * second fixture swaps in the real zoo screen to follow a visit there and back.
 */
#include "social/community.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/catalogmerge.h"
#include "content/catalogue_fixture.h"
#include "core/servertime.h"
#include "core/start.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "social/commentwall.h"
#include "social_fixture.h"
#include "zoo/zoocage.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace cm = social::community;

// A page of n items, numbered from `from`.
Json page(int n, int from = 1) {
    // The number ties the fields of an item together, so a test can tell the author from the row:
    // page(4, 11) gives "hello 11" by author11 up to "hello 14" by author14.
    Json items = Json::array();
    for (int i = from; i < from + n; ++i)
        items.push_back({{"id", std::to_string(i)},
                         {"fromid", "author" + std::to_string(i)},
                         {"fromimage", "avatar.png"},
                         {"fromname", "Zoo " + std::to_string(i)},
                         {"message", "hello " + std::to_string(i)},
                         {"created", "2025-12-31 10:00:00"}});
    return {{"result", true}, {"commentwall", items}};
}

class Community : public socialtest::SocialTest {
protected:
    void open(const Json& first) {
        backend.replyJson("getcommentwall.php", first);
        enter("community", "getcommentwall.php");
    }
    // Reads through the scene on show without a check, so it may be used only while the community
    // wall is up. A test that looks at the state after leaving must keep its own pointer.
    cm::State& st() { return *cm::shown()->state; }
    // The list is gone while the post dialog is open; this then gives no rows instead of following
    // a null pointer.
    std::vector<ui::rowlist::ListRowPtr> listRows() { return st().list ? st().list->rows : decltype(st().list->rows){}; }
    // Tells the extra row by its button, because a count alone cannot separate ten items and a
    // "more" row from eleven items.
    bool hasMoreRow() {
        for (auto& r : listRows())
            if (inRow(r, "seemoreButton")) return true;
        return false;
    }
    // Posts the canned text at `option` (0 to 2) and waits for the reply.
    void post(int option, std::size_t posts = 1) {
        // posts is the total number of post requests the backend should have seen by then, not the
        // number added by this call. A second post in one test must pass 2.
        ASSERT_TRUE(driver.tapObject(st().addComment));
        ASSERT_TRUE(st().postDialog && driver.isShown(st().postDialog));
        ASSERT_TRUE(driver.tapObject(st().options.at(static_cast<std::size_t>(option))));
        ASSERT_TRUE(driver.tapObject(st().postButton));
        ASSERT_TRUE(settle("addcommentwallitem.php", posts));
    }
};

TEST_F(Community, PagesOfTenAndTheMoreRowAroundAPost) {
    core::playerName = "A&B=C%";
    open(page(10));
    EXPECT_EQ(lastQuery("getcommentwall.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&deviceid=05&offset=0&limit=10&appversion=" + core::appVersion);
    EXPECT_EQ(st().offset, 10);
    // Ten items and the "more" row. A full page of ten is what makes the wall offer another.
    EXPECT_EQ(listRows().size(), 11u);
    EXPECT_TRUE(hasMoreRow());
    ASSERT_TRUE(driver.shownByText("hello 1"));
    EXPECT_TRUE(driver.shownByText(" by Zoo 1 on 2025-12-31 10:00:00"));
    EXPECT_TRUE(driver.shownByName("navbarkeepers.png"));
    screenshot("community-wall.png");

    // The hour shows up in the new row's date as 1:0:0. That date is made on the device and has no
    // leading zeros, unlike those the backend sends.
    platform::clock::advance(3600);
    post(1);
    EXPECT_EQ(lastQuery("addcommentwallitem.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&deviceid=05&fromid=player1&fromname=A%26B%3DC%25&fromimage=avatar.png&message=" +
                  core::percentEncode(tr("visitmyzoo")) + "&appversion=" + core::appVersion);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("done")));
    dismissAlert();
    EXPECT_FALSE(driver.isShown(st().postDialog));
    // The new post pushes the older items down by one on the backend. Without the step from 10 to
    // 11, the next page would begin with "hello 10" again.
    EXPECT_EQ(st().offset, 11);
    ASSERT_EQ(st().rows.size(), 11u);
    EXPECT_EQ(st().rows[0].title, tr("visitmyzoo"));
    EXPECT_EQ(st().rows[0].subtitle, " by A&B=C% on 2026-1-1 1:0:0");
    EXPECT_EQ(st().rows[0].image, "00000") << "a player without an avatar yet";
    EXPECT_EQ(st().rows[1].title, "hello 1");
    // The time of the post is what the five minute limit is measured from.
    EXPECT_EQ(core::playerLastCommunityPost, platform::clock::now());
    EXPECT_EQ(listRows().size(), 12u);
    EXPECT_TRUE(hasMoreRow());

    // See more asks for the page after the eleven loaded; 4 more end the wall.
    backend.replyJson("getcommentwall.php", page(4, 11));
    ui::rowlist::ListRowPtr more;
    for (auto& r : listRows())
        if (inRow(r, "seemoreButton")) more = r;
    // Puts the bottom edge of the list at 320, the bottom of the screen, so that the last row can
    // be touched.
    st().list->y = 320 - st().list->height();  // scrolled to the end
    ASSERT_TRUE(driver.tapObject(inRow(more, "seemoreButton")));
    ASSERT_TRUE(settle("getcommentwall.php", 2));
    EXPECT_EQ(lastQuery("getcommentwall.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&deviceid=05&offset=11&limit=10&appversion=" + core::appVersion);
    EXPECT_EQ(st().rows.size(), 15u);
    EXPECT_EQ(st().rows.back().title, "hello 14");
    // The offset grows by the page size although 4 items came: 11 + 10 = 21. The short page is
    // what removes the "more" row.
    EXPECT_EQ(st().offset, 21);
    EXPECT_FALSE(hasMoreRow());
}

TEST_F(Community, ShortAndEmptyPagesHaveNoMoreRow) {
    struct Case {
        int items;
        std::size_t rowsAfterPost;
    };
    // Both rounds end at offset 11, the page of ten plus one post, whether 7 items or none had
    // arrived.
    for (auto [items, after] : {Case{7, 8}, Case{0, 1}}) {
        SCOPED_TRACE(items);
        open(page(items));
        EXPECT_EQ(listRows().size(), static_cast<std::size_t>(items));
        EXPECT_FALSE(hasMoreRow());
        // The backend keeps its requests across the rounds, so the number to wait for is worked
        // out from those already there.
        post(0, backend.requestsFor("addcommentwallitem.php").size() + 1);
        dismissAlert();
        EXPECT_EQ(listRows().size(), after);
        EXPECT_EQ(st().offset, 11);
        EXPECT_FALSE(hasMoreRow());
        // Moves the last post back by 300 seconds; otherwise the limit would refuse the post in
        // the next round.
        core::playerLastCommunityPost -= 300;
        // Leaves the wall so that the next round enters it afresh and asks for its first page
        // again.
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step(2);
    }
}

TEST_F(Community, OnePostEveryFiveMinutes) {
    open(page(3));
    // One second short of the limit: 299 is refused, and after the clock moves on by 1 the same
    // tap is let through at 300.
    core::playerLastCommunityPost = platform::clock::now() - 299;
    ASSERT_TRUE(driver.tapObject(st().addComment));
    EXPECT_TRUE(alertShows(tr("message"), tr("postcommentlimit")));
    EXPECT_FALSE(st().postDialog);
    EXPECT_TRUE(st().list) << "the list stays";
    dismissAlert();

    platform::clock::advance(1);
    ASSERT_TRUE(driver.tapObject(st().addComment));
    EXPECT_TRUE(platform::alerts::activeAlerts().empty());
    ASSERT_TRUE(st().postDialog);
    EXPECT_TRUE(driver.isShown(st().postDialog));
    EXPECT_FALSE(st().list) << "the dialog takes the list's place";
    screenshot("community-post.png");
    // The tick follows the option touched; the first is chosen each time it opens.
    ASSERT_TRUE(driver.tapObject(st().options[2]));
    EXPECT_EQ(st().chosen, 2);
    EXPECT_DOUBLE_EQ(st().tick->x, st().options[2]->x + 35);
    EXPECT_DOUBLE_EQ(st().tick->y, st().options[2]->y - 10);

    // A refused post keeps the dialog; a second tap waits for the first answer.
    backend.replyJson("addcommentwallitem.php", {{"result", false}});
    ASSERT_TRUE(driver.tapObject(st().postButton));
    ASSERT_TRUE(driver.tapObject(st().postButton));
    ASSERT_TRUE(settle("addcommentwallitem.php", 1));
    EXPECT_EQ(backend.requestsFor("addcommentwallitem.php").size(), 1u);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("couldnotupdate")));
    EXPECT_TRUE(driver.isShown(st().postDialog));
    // A row is added after the backend accepts the post, so a refusal leaves the three loaded ones
    // as they were.
    EXPECT_EQ(st().rows.size(), 3u);
}

TEST_F(Community, TheZooWallFormPostsToTheOwnersWall) {
    core::playerName = "A&B=C%";
    std::string reply;
    // The callback writes to reply by reference, so reply must outlive the request; settle waits
    // for that. The text handed over is the raw body, and judging it is left to the caller.
    social::commentwall::addZooWallItem("owner 9", "Nice zoo & more", [&](const std::string& text) { reply = text; });
    ASSERT_TRUE(settle("addcommentwallitem.php", 1));
    EXPECT_EQ(lastQuery("addcommentwallitem.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&deviceid=owner%209&fromid=player1&message=Nice%20zoo%20%26%20more&fromname=A%26B%3DC%25"
              "&appversion=" + core::appVersion);
    EXPECT_EQ(reply, R"({"result":true})");
}

TEST_F(Community, TheFilterCatchesBlockedWordsInAnyCase) {
    struct Case {
        const char* text;
        bool moderated;
    };
    // A blocked word counts inside a longer one too, as in "middlesex" and "Cocktail", and the
    // whole message is replaced, not just the word. Empty text passes through as it is.
    for (auto [text, moderated] : {Case{"Come visit my zoo!", false}, Case{"SHIT happens", true},
                                   Case{"middlesex zoo", true}, Case{"Cocktail party", true}, Case{"", false}}) {
        EXPECT_EQ(social::commentwall::filterText(text), moderated ? tr("messagemoderated") : std::string(text)) << text;
    }
}

TEST_F(Community, AuthorsAreDrawnFromTheAvatarTheBackendSends) {
    // An avatarid that is filled in wins (a). Without one, fromimage is used if it names a real
    // avatar (b). An empty or missing value, or the placeholder avatar.png, ends at "00000" (c, d,
    // e).
    Json items = Json::array({
        {{"fromid", "a"}, {"fromimage", "avatar.png"}, {"avatarid", "1a2b3"}, {"message", "m1"}},
        {{"fromid", "b"}, {"fromimage", "2b3c4"}, {"message", "m2"}},
        {{"fromid", "c"}, {"fromimage", ""}, {"message", "m3"}},
        {{"fromid", "d"}, {"fromimage", "avatar.png"}, {"avatarid", ""}, {"message", "m4"}},
        {{"fromid", "e"}, {"message", "m5"}},
    });
    open({{"result", true}, {"commentwall", items}});
    std::vector<std::string> images;
    for (auto& r : st().rows) images.push_back(r.image);
    EXPECT_EQ(images, (std::vector<std::string>{"1a2b3", "2b3c4", "00000", "00000", "00000"}));
}

TEST_F(Community, RowButtonsVisitInviteAndGift) {
    open(page(3));
    auto rows = listRows();
    ASSERT_EQ(rows.size(), 3u);

    // A refused request: the message shown, only that row's add button stays hidden.
    backend.replyJson("invitezookeeper.php", {{"result", false}, {"message", "Already asked"}});
    ASSERT_TRUE(driver.tapObject(inRow(rows[1], "addButton")));
    // The button goes at the tap, before the answer, which keeps a second tap from sending another
    // request.
    EXPECT_FALSE(inRow(rows[1], "addButton")->isVisible);
    ASSERT_TRUE(settle("invitezookeeper.php", 1));
    EXPECT_EQ(lastQuery("invitezookeeper.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&playerfrom=player1&playerto=author2&appversion=" + core::appVersion);
    EXPECT_TRUE(alertShows(tr("wildnest"), "Already asked"));
    dismissAlert();
    EXPECT_FALSE(inRow(rows[1], "addButton")->isVisible);
    EXPECT_FALSE(rows[1]->ignoreListItemHandler);

    // A sent one rebuilds the list: every add button shows again.
    backend.replyJson("invitezookeeper.php", {{"result", true}});
    ASSERT_TRUE(driver.tapObject(inRow(rows[0], "addButton")));
    ASSERT_TRUE(settle("invitezookeeper.php", 2));
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("zkrequestsent")));
    dismissAlert();
    // The rebuilt list has new row objects, and the pointers taken earlier would still show the
    // old ones.
    rows = listRows();
    for (auto& r : rows) EXPECT_TRUE(inRow(r, "addButton")->isVisible);

    // The count runs on through the whole process, so the test compares it with the value just
    // before the tap.
    const int vibrations = platform::device::vibrationCount();
    ASSERT_TRUE(driver.tapObject(inRow(rows[2], "visitButton")));
    EXPECT_EQ(platform::device::vibrationCount(), vibrations + 1);
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_EQ(core::currentZooOwner, "author3");
    EXPECT_EQ(core::visitMode, 1);

    // The gift goes to the row's author through the gift picker (a stand-in here).
    platform::scenes::registerScene("selectgift", [] { return std::make_unique<socialtest::BlankScene>(); });
    // The visit left author3 as the owner. Resetting it makes sure that the gift button is what
    // sets author2 below.
    core::setZooOwner(core::playerID);
    open(page(2));
    ASSERT_TRUE(driver.tapObject(inRow(listRows()[1], "giftButton")));
    EXPECT_EQ(platform::scenes::currentSceneName(), "selectgift");
    EXPECT_EQ(core::currentZooOwner, "author2");
    EXPECT_EQ(core::giftMode, 1);
}

TEST_F(Community, AFirstPageThatFailsSaysSoAndGoesBack) {
    using testsupport::Failure;
    struct Case {
        const char* what;
        Failure failure;
    };
    for (auto [what, failure] : {Case{"not JSON", Failure::notJson()}, Case{"result false", Failure::resultFalse()},
                                 Case{"no answer", Failure::drop()}}) {
        SCOPED_TRACE(what);
        backend.failWith("getcommentwall.php", failure);
        ASSERT_TRUE(platform::scenes::changeScene("community"));
        // Waits for the alert and not for an answered request, since one of the cases gets no
        // answer at all.
        ASSERT_TRUE(testsupport::waitFor(driver, [] { return !platform::alerts::activeAlerts().empty(); }));
        EXPECT_TRUE(alertShows(tr("wildnest"), tr("communitywallclosed")));
        EXPECT_EQ(platform::scenes::currentSceneName(), "community");
        dismissAlert();
        // The wall stays on screen behind the alert; dismissing the alert is what changes the
        // scene.
        EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
        driver.step(2);
    }
}

TEST_F(Community, ClosingTwiceLeavesOnce) {
    open(page(1));
    // Kept here because leaving is read after the scene has changed.
    auto state = cm::shown()->state;
    ASSERT_TRUE(driver.tapObject(state->keepersClose));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_TRUE(*state->leaving);
    // This tap goes by position, as the wall's own button can no longer be looked up on the new
    // scene. It must not cause a second change of scene.
    driver.tap(455, 23);
    driver.step(2);
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
}

TEST_F(Community, TheKeepersButtonLeavesForTheKeepers) {
    open(page(1));
    // This reply is for the scene the button leads to, which asks for the keepers.
    backend.replyJson("getplayerkeepers.php", {{"result", true}});
    ASSERT_TRUE(driver.tapObject(st().myKeepers));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zookeepers1");
}

}  // namespace

namespace {

// The whole road: the community wall, a visit to an author's zoo on the real
// zoo screen, and its back button home to the wall.
class CommunityVisit : public socialtest::SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        cataloguetest::buildCatalogue();
        core::registerCoreScenes();
        zoo::registerScenes();
        core::updateNotification(content::kLastFetchedZooItemsMarker);  // the catalogue is fresh today
    }
    void TearDown() override {
        // The zoo screen goes first, while what the base fixture provides still stands. It is null
        // when a test stopped before reaching the zoo.
        if (auto* s = zoo::zooScreen()) s->tearDown();
        SocialTest::TearDown();
    }
};

TEST_F(CommunityVisit, AVisitComesBackToTheWall) {
    // This one reply serves both loads of the wall, before the visit and after it.
    backend.replyJson("getcommentwall.php", page(2));
    backend.replyJson("getzooitems.php", {{"result", true},
                                          {"zooitems", Json::array()},
                                          {"playerinfo", {{"avatarid", "1a2b3"}, {"zooname", "Zoo 2"}}}});
    enter("community", "getcommentwall.php");
    ASSERT_TRUE(driver.tapObject(cm::shown()->state->list->rows.at(1)->findByName("visitButton")));
    ASSERT_TRUE(testsupport::waitFor(driver, [this] { return driver.shownByName("backButton") != nullptr; }));
    EXPECT_EQ(backend.requestsFor("getzooitems.php").at(0).param("playerid"), "author2");

    ASSERT_TRUE(driver.tapName("backButton"));
    ASSERT_TRUE(driver.stepUntilScene("community"));
    // Going back must also undo the visit: with author2 left as owner or the mode left at 1, later
    // scenes would still treat the player as a guest.
    EXPECT_EQ(core::currentZooOwner, core::playerID);
    EXPECT_EQ(core::visitMode, 0);
    // The wall is not kept during the visit; coming back asks the backend again, hence the second
    // request.
    ASSERT_TRUE(settle("getcommentwall.php", 2));
    EXPECT_TRUE(driver.shownByText("hello 2"));
}

}  // namespace
