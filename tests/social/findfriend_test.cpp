/*
 * Tests the search for other players by name: what is refused before anything is sent, how results
 * and failures are shown, and what the buttons of a result row do. Each search goes through the
 * text field and its button, and the answer arrives either as rows in the list or as a message box
 * over it. The list and the box live in the state of the scene on show, so the helpers read them
 * anew at each call. A box must be closed before the next tap on what lies beneath.
 */
#include "social/findfriend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/textfield.h"
#include "social_fixture.h"
#include "support/dialog_taps.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace ff = social::findfriend;

// avatar is a Json value, so a test can pass an empty one to get the fallback picture.
Json player(const std::string& name, const std::string& id, Json avatar = "1a2b3") {
    return {{"zooname", name}, {"avatarid", avatar}, {"playerid", id}};
}

class FindFriend : public socialtest::SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        ASSERT_TRUE(platform::scenes::changeScene("findfriend"));
        driver.step();
    }
    ff::State& st() { return *ff::shown()->state; }
    // Types the text into the field as a player does, then taps "search".
    void search(const std::string& text) {
        // Focus comes first because both the backspaces and the text go to the focused field. The
        // field keeps the text of the last search, which has to be erased before the new one is
        // typed.
        ASSERT_TRUE(driver.tapObject(st().field));
        while (!st().field->text().empty()) platform::injectBackspace();
        platform::injectTextInput(text);
        ASSERT_TRUE(driver.tapObject(st().searchButton));
    }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        // Before the first successful search there is no list at all, which counts as no results.
        if (st().list)
            for (auto& r : st().list->rows) out.push_back(platform::jsonString(platform::jsonGet(*r->data, "title")));
        return out;
    }
    bool boxShows(const std::string& text) {
        // The pointer can outlast the box it belongs to, so a box already removed must not count
        // as shown.
        return st().messageBox && !st().messageBox->isRemoved() && st().messageBox->options.text == text;
    }
    void closeBox() { testsupport::tapDialogButton(driver, st().messageBox, 0); }
};

TEST_F(FindFriend, EmptyTextAndTheDefaultNameAreRefused) {
    struct Case {
        const char* text;
        const char* alert;
    };
    for (auto [text, alert] : {Case{"", "invalidplayername"}, Case{"Zoo Player", "chooseanotherplayername"}}) {
        search(text);
        EXPECT_TRUE(alertShows(tr("wildnest"), tr(alert))) << text;
        dismissAlert();
    }
    driver.step(5);
    EXPECT_TRUE(backend.requestsFor("findfriends.php").empty());

    // The default name is refused in its exact spelling alone; in small letters it is searched for
    // like any other.
    search("zoo player");
    ASSERT_TRUE(settle("findfriends.php", 1));
    EXPECT_EQ(backend.requestsFor("findfriends.php")[0].param("playername"), "zoo player");
}

TEST_F(FindFriend, ResultsStayWhenALaterSearchFindsNoOne) {
    backend.replyJson("findfriends.php", {{"players", Json::array({player("A&B=C%", "p1"), player("Bea", "p2", "")})}});
    search("A&B=C%");
    ASSERT_TRUE(settle("findfriends.php", 1));
    EXPECT_FALSE(st().field->hasFocus()) << "the keyboard goes away";
    EXPECT_EQ(lastQuery("findfriends.php"), "key=AbCdEfGhIjKlMnOpQrSt&playername=A%26B%3DC%25&appversion=" + core::appVersion);
    EXPECT_EQ(listed(), (std::vector<std::string>{"A&B=C%", "Bea"}));
    EXPECT_EQ(platform::jsonString(platform::jsonGet(*st().rows[1], "image")), "00000");
    screenshot("find-friend.png");

    struct Case {
        const char* what;
        Json reply;
        const char* text;
    };
    // A reply without a players field is treated like one with an empty list, as long as it is
    // JSON.
    for (const auto& c : {Case{"an empty list", {{"players", Json::array()}}, "noplayers"},
                          Case{"no list", {{"result", true}}, "noplayers"}}) {
        SCOPED_TRACE(c.what);
        backend.replyJson("findfriends.php", c.reply);
        const auto sent = backend.requestsFor("findfriends.php").size();
        search("nobody");
        ASSERT_TRUE(settle("findfriends.php", sent + 1));
        EXPECT_TRUE(boxShows(tr(c.text)));
        EXPECT_EQ(st().messageBox->options.buttons.at(0).default_, "button-ok.png");
        closeBox();
        // The rows of the first search stay, so a search without a match costs the player nothing.
        EXPECT_EQ(listed(), (std::vector<std::string>{"A&B=C%", "Bea"}));
    }
    backend.reply("findfriends.php", "<html>closed</html>");
    search("anyone");
    // The fourth request: one search with results, two without, and this one. A body that is not
    // JSON is reported as a failed connection, not as "no players".
    ASSERT_TRUE(settle("findfriends.php", 4));
    EXPECT_TRUE(boxShows(tr("couldnotconnect")));
}

TEST_F(FindFriend, AddCanBePressedAgainAndVisitUsesModeTwo) {
    backend.replyJson("findfriends.php", {{"players", Json::array({player("Ann", "p-ann")})}});
    search("Ann");
    ASSERT_TRUE(settle("findfriends.php", 1));
    // One row pointer serves all four rounds, as an invitation does not rebuild this list.
    auto row = st().list->rows.at(0);

    struct Case {
        std::string body;
        std::string shown;
    };
    // When a refusal carries a message, that text is shown; without one a general text takes its
    // place.
    for (const auto& [body, shown] : std::vector<Case>{{R"({"result":true})", tr("invitesent")},
                                                       {R"({"result":false,"message":"Already keepers"})", "Already keepers"},
                                                       {R"({"result":false})", tr("zkcouldnotsendrequest")},
                                                       {"not json", tr("couldnotconnect")}}) {
        backend.reply("invitezookeeper.php", body);
        const auto sent = backend.requestsFor("invitezookeeper.php").size();
        ASSERT_TRUE(driver.tapObject(inRow(row, "addButton")));
        ASSERT_TRUE(settle("invitezookeeper.php", sent + 1));
        EXPECT_TRUE(boxShows(shown)) << body;
        // Unlike on the community wall, the add button stays visible after each answer, so the
        // player can try again.
        EXPECT_TRUE(driver.isShown(inRow(row, "addButton")));
        closeBox();
    }
    EXPECT_EQ(lastQuery("invitezookeeper.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&playerfrom=player1&playerto=p-ann&appversion=" + core::appVersion);

    ASSERT_TRUE(driver.tapObject(inRow(row, "visitButton")));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_EQ(core::currentZooOwner, "p-ann");
    // Mode 2 marks a visit that began here; the community wall uses 1.
    EXPECT_EQ(core::visitMode, 2);
}

TEST_F(FindFriend, CloseGoesBackToTheKeepersOnce) {
    // Taken before the tap, so that the flag can be read after the scene is gone.
    auto state = ff::shown()->state;
    ASSERT_TRUE(driver.tapObject(state->closeButton));
    EXPECT_EQ(platform::scenes::currentSceneName(), "zookeepers1");
    EXPECT_TRUE(*state->leaving);
}

}  // namespace
