// The social screens without a backend: no address set (the default) or a
// backend that drops every request. Each action that would wait for an answer
// says once that its service is closed or to come back later, and leaves the
// screen and the device's state as they were.
#include <gtest/gtest.h>

#include <string>

#include "core/database.h"
#include "overlay_fixture.h"
#include "platform/textfield.h"
#include "social/selectavatarscene.h"
#include "social/selectzooname.h"
#include "social/zoofeed.h"
#include "social/zoogifts.h"
#include "social/zoonewsmain.h"
#include "support/dialog_taps.h"

namespace {

using socialtest::tr;

// With NoAddress there is no backend to ask; with Dropped a request goes out and fails. Both have
// to end in the same messages, so every test runs once for each.
enum class Offline { NoAddress, Dropped };

class OfflineSocial : public socialtest::OverlayTest, public ::testing::WithParamInterface<Offline> {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // Done after the base set-up, so that this choice is the last word on the address and the
        // replies.
        if (GetParam() == Offline::NoAddress)
            platform::settings::set("backendAddress", "");
        else
            backend.failWith("*", testsupport::Failure::drop());
    }

    // Plays until every request has ended, and a few frames more.
    void answerless() {
        // If no request was sent, this wait is over at once. The frames after it give the screen
        // time to show its message, or to show a wrong second one.
        ASSERT_TRUE(testsupport::waitFor(driver, [] { return platform::net::activeCount() == 0; }));
        driver.step(30);
    }

    // Exactly one alert, with the message of `key`; dismissed.
    void oneAlertSaying(const std::string& key) {
        // Counting before and after the dismissal catches two mistakes: two alerts at the same
        // time, and a second one that waits for the first to go.
        ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
        EXPECT_TRUE(alertShows(tr("wildnest"), tr(key)));
        dismissAlert();
        driver.step(10);
        EXPECT_EQ(platform::alerts::activeAlertCount(), 0u) << "said once";
    }

    // Reads the stored row and not the value in memory, so a test can tell whether a change
    // reached the database. Without a player row it gives an empty string.
    static std::string playerColumn(const std::string& column) {
        auto rows = core::GetData("player");
        return rows.empty() ? "" : platform::db::asText(rows[0], column);
    }
};

TEST_P(OfflineSocial, TheDresserKeepsTheNewCodeAndSaysTheRoomIsClosed) {
    core::setAvatar("10000");
    core::setSelectAvatarMode(0);
    ASSERT_TRUE(platform::scenes::changeScene("selectavatar"));
    driver.step(7);
    auto* dresser = social::selectavatar::shownDresser();
    ASSERT_NE(dresser, nullptr);
    auto& st = *dresser->state;
    // The tutorial box is there only in some cases; when it is, it is answered first so that it
    // cannot take the taps meant for the dresser.
    if (*st.tutorial) testsupport::tapDialogButton(driver, *st.tutorial, 0);
    // The arrow of row 1 moves the second digit one step: "10000" becomes "11000".
    ASSERT_TRUE(driver.tapObject(st.rows[1].arrow));
    ASSERT_EQ(st.code(), "11000");

    ASSERT_TRUE(driver.tapObject(st.doneButton));
    answerless();
    oneAlertSaying("changingroomclosed");
    EXPECT_EQ(core::playerAvatar, "11000");
    // The new code has to be in memory and in the database, although the backend never confirmed
    // it.
    EXPECT_EQ(playerColumn("avatarid"), "11000") << "kept after the failed save";
    EXPECT_EQ(platform::scenes::currentSceneName(), "selectavatar");
    // The dresser is asked for again here, so a screen that was closed or built anew with another
    // code would be noticed.
    EXPECT_EQ(social::selectavatar::shownDresser()->state->code(), "11000") << "the dresser as it was";
}

TEST_P(OfflineSocial, TheNameAndPasswordScreensSayToComeBackLater) {
    core::setPlayerName("Old Zoo");
    // Taken before the first case and compared after the last, so neither screen may write the
    // name.
    const std::string storedName = playerColumn("playername");
    struct Case {
        const char* scene;
        const char* closedKey;
    };
    // Both scenes are reached through the same shown() and state, so one body serves for the two;
    // they differ in the message key.
    for (const auto& c : {Case{"selectzooname", "comebacktochangename"}, Case{"selectpassword", "comebacktochangepassword"}}) {
        SCOPED_TRACE(c.scene);
        core::setSelectPlayerName(1);
        core::setSelectPasswordMode(1);
        ASSERT_TRUE(platform::scenes::changeScene(c.scene));
        driver.step();
        auto* screen = social::selectzooname::shown();
        ASSERT_NE(screen, nullptr);
        auto& st = *screen->state;
        // The field is tapped first so that it has the focus when the text is typed in.
        ASSERT_TRUE(driver.tapObject(st.field));
        platform::injectTextInput("New Zoo");
        ASSERT_TRUE(driver.tapObject(st.yayButton));
        answerless();
        // These screens answer with a dialog box of their own. That is why the number of alerts is
        // expected to be zero below and oneAlertSaying is not used.
        ASSERT_NE(*st.closedBox, nullptr);
        EXPECT_EQ((*st.closedBox)->options.text, tr(c.closedKey));
        EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);
        testsupport::tapDialogButton(driver, *st.closedBox, 0);
        // The tap on its button must clear the pointer; a second box put up in its place would
        // leave it set.
        EXPECT_EQ(*st.closedBox, nullptr) << "one box";
        EXPECT_EQ(core::playerName, "Old Zoo");
        EXPECT_EQ(platform::scenes::currentSceneName(), c.scene);
        EXPECT_EQ(st.field->text(), "New Zoo") << "the typed text stays for another try";
    }
    EXPECT_EQ(playerColumn("playername"), storedName);
}

TEST_P(OfflineSocial, MyGiftsSaysGiftsAreClosedAndGivesTheZooBack) {
    // A copy of the amount before the visit, so that a failed request which still paid out a gift
    // would show.
    const auto coins = core::playerCoins;
    auto overlay = ui::overlays::open(social::zoogifts::kModule, host);
    ASSERT_NE(overlay, nullptr);
    answerless();
    oneAlertSaying("giftclosed");
    EXPECT_FALSE(overlay->isOpen());
    // The two counts are compared with each other, so the host is given back as often as it was
    // taken, however often that was.
    EXPECT_EQ(host->opens, host->closes);
    EXPECT_EQ(core::playerCoins, coins);
}

TEST_P(OfflineSocial, MyZooNewsSaysLaterAndTheHubStays) {
    auto stage = platform::scenes::view();
    // The hub gets a host of its own, so the counts at the end belong to it alone: opened once and
    // not closed.
    auto hubHost = std::make_shared<socialtest::CountingHost>(platform::Group::create(stage.get()));
    auto hub = ui::overlays::open(social::zoonewsmain::kModule, hubHost);
    ASSERT_NE(hub, nullptr);
    driver.step();
    ASSERT_TRUE(driver.tapName("button-feed.png"));
    answerless();
    oneAlertSaying("zoofeedlater");
    // The feed that failed is gone, while the hub beneath it must still show its button.
    EXPECT_EQ(social::zoofeed::current(), nullptr);
    EXPECT_TRUE(driver.shownByName("button-feed.png")) << "the hub as it was";
    EXPECT_EQ(hubHost->opens, 1);
    EXPECT_EQ(hubHost->closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Backend, OfflineSocial, ::testing::Values(Offline::NoAddress, Offline::Dropped),
                         [](const ::testing::TestParamInfo<Offline>& info) {
                             // Test names may hold only letters, digits and underscores, and
                             // without this function the two cases would be told apart by number.
                             return info.param == Offline::NoAddress ? std::string("NoAddress")
                                                                     : std::string("Dropped");
                         });

}  // namespace
