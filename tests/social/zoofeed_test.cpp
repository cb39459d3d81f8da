/*
 * Opens the news hub as an overlay in a counting host and goes from it to the zoo feed or the news
 * page. The hub's button sends the feed request. A good reply puts the feed in place of the hub's
 * content and sets zf::current(), while a refused, unreadable or lost one leaves the hub up under
 * an alert. The host's counts tell whether the overlay itself was opened or closed, which moving
 * between hub and feed must not do.
 */
#include "social/zoofeed.h"

#include <gtest/gtest.h>

#include <string>

#include "social/zoonewsmain.h"
#include "social_fixture.h"
#include "ui/overlay.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace zf = social::zoofeed;


// A null image leaves feedimage out of the item, while an empty string sends it empty, so both
// ways of having no picture can be tried. message is Json so that a number can be passed too.
Json item(Json image, Json message) {
    Json j = {{"message", message}, {"linkid", 12}, {"feedtype", "gift"}};
    if (!image.is_null()) j["feedimage"] = image;
    return j;
}

class NewsHub : public socialtest::SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        auto stage = platform::scenes::view();
        host = std::make_shared<socialtest::CountingHost>(platform::Group::create(stage.get()));
        hub = ui::overlays::open(social::zoonewsmain::kModule, host);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(host->opens, 1);
        driver.step();
    }
    // sent is the number of feed requests since the test began, this one included, so a repeated
    // call has to raise it to wait for its own reply.
    void openFeed(std::size_t sent) {
        ASSERT_TRUE(driver.tapName("button-feed.png"));
        ASSERT_TRUE(settle("getzoofeed.php", sent));
    }
    std::shared_ptr<socialtest::CountingHost> host;
    ui::OverlayPtr hub;
};

TEST_F(NewsHub, TheFeedShowsEachRowsPictureOrAvatar) {
    backend.replyJson("getzoofeed.php",
                      {{"result", true},
                       {"zoofeed", Json::array({item("lion.png", "Ann sent you a lion"), item("01241", "Bea visited"),
                                                item("", "Cat rated your zoo"), item(nullptr, 42)})}});
    openFeed(1);
    EXPECT_EQ(lastQuery("getzoofeed.php"), "key=AbCdEfGhIjKlMnOpQrSt&feedid=player1&appversion=" + core::appVersion);
    auto feed = zf::current();
    ASSERT_NE(feed, nullptr);
    ASSERT_NE(feed->list, nullptr);
    ASSERT_EQ(feed->list->rows.size(), 4u);
    EXPECT_EQ(feed->list->c.size(), 1u) << "one header";
    EXPECT_EQ(driver.findByName("newshub"), nullptr) << "the hub's content is down under the feed";
    struct Case {
        const char* picture;  // the image's file, or nullptr for an avatar
        const char* avatar;
        const char* message;
    };
    // A file name gives a picture, an id such as 01241 an avatar, and an empty or absent feedimage
    // the avatar 00000. The number 42 comes out as text.
    const Case cases[] = {{"lion.png", nullptr, "Ann sent you a lion"},
                          {nullptr, "01241", "Bea visited"},
                          {nullptr, "00000", "Cat rated your zoo"},
                          {nullptr, "00000", "42"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& row = feed->list->rows[i];
        EXPECT_EQ(platform::jsonGet(*row->data, "index"), Json(static_cast<int>(i) + 1));
        EXPECT_EQ(platform::jsonString(platform::jsonGet(*row->data, "category")), tr("zoofeed"));
        EXPECT_TRUE(row->findByText(cases[i].message));
        auto picture = std::dynamic_pointer_cast<platform::Image>(inRow(row, "feedpicture"));
        if (cases[i].picture) {
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->file(), cases[i].picture);
        } else {
            EXPECT_EQ(picture, nullptr);
            EXPECT_EQ(platform::jsonString(platform::jsonGet(*row->data, "image")), cases[i].avatar);
            auto hat = std::dynamic_pointer_cast<platform::Image>(inRow(row, "avatarhat"));
            ASSERT_NE(hat, nullptr);
            // The hat's number is the second character of the avatar id: 01241 gives hat1-s.png
            // and 00000 gives hat0-s.png.
            EXPECT_EQ(hat->file(), std::string("hat") + cases[i].avatar[1] + "-s.png");
        }
    }
    screenshot("zoofeed.png");

    // Closing the feed brings the hub back; closing the hub then returns to the zoo.
    ASSERT_TRUE(driver.tapObject(feed->closeButton));
    EXPECT_EQ(zf::current(), nullptr);
    // The local pointer still holds the closed feed, so its root can be asked after current() has
    // gone null.
    EXPECT_TRUE(feed->root->isRemoved());
    EXPECT_TRUE(driver.findByName("button-feed.png"));
    EXPECT_TRUE(driver.findByName("button-wildnestnews.png"));
    EXPECT_EQ(host->closes, 0);
    // With the feed gone, this name finds the hub's own close button, and only now is the host
    // told to close.
    ASSERT_TRUE(driver.tapName("closeButton"));
    EXPECT_EQ(host->closes, 1);
    EXPECT_FALSE(hub->isOpen());
}

TEST_F(NewsHub, AnEmptyFeedOpensWithNoRows) {
    // A missing zoofeed key and an empty array both mean a feed without rows, not a refusal.
    for (const Json& reply : {Json{{"result", true}}, Json{{"result", true}, {"zoofeed", Json::array()}}}) {
        SCOPED_TRACE(reply.dump());
        backend.replyJson("getzoofeed.php", reply);
        openFeed(backend.requestsFor("getzoofeed.php").size() + 1);
        auto feed = zf::current();
        ASSERT_NE(feed, nullptr);
        EXPECT_TRUE(feed->list->rows.empty());
        EXPECT_TRUE(driver.isShown(feed->closeButton));
        // Brings back the hub's feed button, which the next round taps.
        ASSERT_TRUE(driver.tapObject(feed->closeButton));
    }
}

TEST_F(NewsHub, ARefusedFeedLeavesTheHubAsItWas) {
    for (const std::string body : {R"({"result":false})", "not json"}) {
        SCOPED_TRACE(body);
        backend.reply("getzoofeed.php", body);
        openFeed(backend.requestsFor("getzoofeed.php").size() + 1);
        EXPECT_TRUE(alertShows(tr("wildnest"), tr("zoofeedlater")));
        EXPECT_TRUE(driver.findByName("newshub")) << "the hub stays usable";
        // The alert has to go before the next round, so that its check reads a new one.
        dismissAlert();
        EXPECT_EQ(zf::current(), nullptr);
        EXPECT_EQ(driver.findByName("zoofeed"), nullptr);
        EXPECT_TRUE(driver.findByName("button-feed.png"));
    }
    EXPECT_EQ(host->opens, 1);
    EXPECT_EQ(host->closes, 0);
}

TEST_F(NewsHub, AFeedThatGetsNoAnswerSaysLaterAndCanBeAskedForAgain) {
    backend.failWith("getzoofeed.php", testsupport::Failure::drop());
    ASSERT_TRUE(driver.tapName("button-feed.png"));
    // Waits for the network to fall idle and not for an answer, since none comes.
    ASSERT_TRUE(testsupport::waitFor(driver, [] { return platform::net::activeCount() == 0; }));
    driver.step(2);
    // Exactly one: the lost request must not raise a general alert besides the feed's own.
    EXPECT_EQ(platform::alerts::activeAlertCount(), 1u);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("zoofeedlater")));
    dismissAlert();
    EXPECT_EQ(zf::current(), nullptr);
    EXPECT_TRUE(driver.findByName("newshub"));
    EXPECT_EQ(host->opens, 1);
    // The failure is lifted before the good reply is set, and the second try starts from the same
    // open hub.
    backend.clearFailure("getzoofeed.php");
    backend.replyJson("getzoofeed.php", {{"result", true}, {"zoofeed", Json::array({item("00000", "Hello")})}});
    openFeed(1);
    ASSERT_NE(zf::current(), nullptr);
    EXPECT_EQ(zf::current()->list->rows.size(), 1u);
}

TEST_F(NewsHub, TheNewsButtonOpensTheNewsPageOverTheHub) {
    // Set before the tap; the page shows the address as text, which tells that the setting was
    // used.
    platform::settings::set(social::zoonewsmain::kNewsPageKey, "https://news.example/wildnest");
    ASSERT_TRUE(driver.tapName("button-wildnestnews.png"));
    driver.step(30);
    EXPECT_TRUE(driver.findByText("https://news.example/wildnest"));
}

// Without the setting the page still opens, but with a text in place of the open button, and no
// alert is raised.
TEST_F(NewsHub, WithNoNewsPageSetThePageSaysItIsNotAvailable) {
    ASSERT_TRUE(driver.tapName("button-wildnestnews.png"));
    driver.step(30);
    EXPECT_TRUE(driver.shownByText(tr("pagenotavailable")));
    EXPECT_FALSE(driver.shownByName("webopenbutton"));
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);
}

}  // namespace
