/*
 * Takes the send-message screen from the list of keepers it fetches, through the composer opened
 * from a row, to the message request and the way out. The keepers' reply is scripted before the
 * scene is entered, because the scene asks for it at once. After that openComposer() needs a
 * listed row and send() needs an open composer. Failures are injected on both requests to see what
 * the screen keeps and when it leaves.
 */
#include "social/sendmessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/textfield.h"
#include "social_fixture.h"
#include "support/dialog_taps.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace sm = social::sendmessage;

class SendMessage : public socialtest::SocialTest {
protected:
    void open(const Json& reply) {
        backend.replyJson("getplayerkeepers.php", reply);
        enter("sendmessage", "getplayerkeepers.php");
    }
    sm::State& st() { return *sm::shown()->state; }
    // row counts from 0 in the list shown, not in the reply with its invites; at() throws when the
    // list is shorter.
    void openComposer(std::size_t row, const std::string& text) {
        ASSERT_TRUE(driver.tapObject(st().list->rows.at(row)->findByName("button-send.png")));
        ASSERT_TRUE(st().composer);
        ASSERT_TRUE(driver.tapObject(st().field));
        platform::injectTextInput(text);
    }
    void send() { testsupport::tapDialogButton(driver, st().composer, 0); }
    // One invite and two keepers, the names out of alphabetical order and one avatarid empty, so
    // that filtering, order and the default avatar each show in the rows.
    static Json keepers() {
        return {{"result", true},
                {"zookeeperinvites", Json::array({{{"zooname", "Pending"}, {"playerid", "p-9"}, {"inviteid", "9"}}})},
                {"zookeepers", Json::array({{{"zooname", "Zed"}, {"avatarid", "1a2b3"}, {"playerid", "p-1"}},
                                            {{"zooname", "Amy"}, {"avatarid", ""}, {"playerid", "p-2"}}})}};
    }
};

TEST_F(SendMessage, ListsTheKeepersAndSendsTheTextAsTyped) {
    core::setInboxMode(1);
    open(keepers());
    EXPECT_EQ(lastQuery("getplayerkeepers.php"), "key=AbCdEfGhIjKlMnOpQrSt&playerid=player1&appversion=" + core::appVersion);
    ASSERT_EQ(st().list->rows.size(), 2u) << "keepers only, in reply order";
    EXPECT_EQ(st().list->order, std::vector<std::string>{"Players"});
    EXPECT_TRUE(st().list->rows[0]->findByText("Zed"));
    EXPECT_EQ(platform::jsonString(platform::jsonGet(*st().rows[1], "image")), "00000");

    // The two trailing spaces must reach the query as %20%20, so trimming would fail the test.
    openComposer(0, "hi & bye  ");
    EXPECT_FALSE(st().closeButton->isVisible) << "the screen's close waits for the composer";
    screenshot("send-message.png");
    send();
    ASSERT_TRUE(settle("addinboxmessage.php", 1));
    EXPECT_EQ(lastQuery("addinboxmessage.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&fromid=player1&toid=p-1&subject=%20&message=hi%20%26%20bye%20%20&appversion=" +
                  core::appVersion);
    EXPECT_TRUE(driver.stepUntilScene("zoocage"));
    EXPECT_EQ(core::inboxMode, 0);
}

TEST_F(SendMessage, AMessageThatFailsKeepsItsText) {
    open(keepers());
    openComposer(1, "see you");
    for (auto failure : {testsupport::Failure::resultFalse(), testsupport::Failure::notJson(), testsupport::Failure::drop()}) {
        backend.failWith("addinboxmessage.php", failure);
        // Compared as a lower bound below, so a request sent again after a failure passes as well.
        const auto sent = backend.requestsFor("addinboxmessage.php").size();
        send();
        ASSERT_TRUE(testsupport::waitFor(driver, [] { return !platform::alerts::activeAlerts().empty(); }));
        EXPECT_GT(backend.requestsFor("addinboxmessage.php").size(), sent);
        EXPECT_TRUE(alertShows(tr("wildnest"), tr("messagenotsent")));
        dismissAlert();
        EXPECT_EQ(platform::scenes::currentSceneName(), "sendmessage");
        // The composer stays open with its text, which lets the next round send without typing.
        ASSERT_TRUE(st().composer && driver.isShown(st().composer));
        EXPECT_EQ(st().field->text(), "see you");
    }
    // The composer's close returns to the list and its close button.
    ASSERT_TRUE(driver.tapObject(st().composerClose));
    EXPECT_FALSE(st().composer);
    EXPECT_TRUE(driver.isShown(st().closeButton));
    // Without an inbox, inboxMode 0 leaves for the zoo screen too.
    ASSERT_TRUE(driver.tapObject(st().closeButton));
    EXPECT_TRUE(driver.stepUntilScene("zoocage"));
}

TEST_F(SendMessage, AFailedListLeavesAndCloseActsOnce) {
    backend.failWith("getplayerkeepers.php", testsupport::Failure::drop());
    // Goes to the scene directly, as open() would script a good reply and wait for it.
    ASSERT_TRUE(platform::scenes::changeScene("sendmessage"));
    ASSERT_TRUE(testsupport::waitFor(driver, [] { return !platform::alerts::activeAlerts().empty(); }));
    EXPECT_TRUE(alertShows("Error", "Could Not Grab Data...Try Again Later"));
    dismissAlert();
    EXPECT_TRUE(driver.stepUntilScene("zoocage"));

    backend.clearFailure("getplayerkeepers.php");
    // A reply without a zookeepers list counts as a success with no rows.
    open({{"result", true}});
    EXPECT_TRUE(st().list->rows.empty());
    // Taken before the presses, as left is read after them, when the screen may be on its way out.
    auto state = sm::shown()->state;
    const int vibrations = platform::device::vibrationCount();
    driver.touch(platform::TouchPhase::Began, 455, 23);
    // With no step in between, left is already true here, so this press must not vibrate or leave
    // again.
    driver.touch(platform::TouchPhase::Began, 455, 23, 2);
    EXPECT_TRUE(state->left);
    EXPECT_EQ(platform::device::vibrationCount(), vibrations + 1) << "left once";
    EXPECT_TRUE(driver.stepUntilScene("zoocage"));
}

}  // namespace
