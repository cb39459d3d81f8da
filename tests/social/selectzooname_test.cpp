/*
 * Plays the player on the zoo name and password screens, with taps and typed text against the
 * local test backend. A test opens a scene, then send() replaces the field's text and taps the yay
 * button. When a request is expected, settle() has to run before the reply's effects on the
 * screen, the database or the scene are checked. Names refused on the spot are answered by an
 * alert and must leave the backend's request list empty.
 */
#include "social/selectzooname.h"

#include <gtest/gtest.h>

#include <string>

#include "core/database.h"
#include "platform/textfield.h"
#include "social_fixture.h"
#include "support/dialog_taps.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace zn = social::selectzooname;

class NameScreens : public socialtest::SocialTest {
protected:
    void open(const std::string& scene) {
        ASSERT_TRUE(platform::scenes::changeScene(scene));
        driver.step();
        ASSERT_NE(zn::shown(), nullptr);
    }
    // Dereferences zn::shown(), so it is for use after open() has succeeded and while one of these
    // screens is up.
    zn::State& st() { return *zn::shown()->state; }
    // Replaces the field's text: the tap gives it the input, then backspaces empty it, so a name
    // left by a refused send is not put in front of the new one.
    void type(const std::string& text) {
        ASSERT_TRUE(driver.tapObject(st().field));
        while (!st().field->text().empty()) platform::injectBackspace();
        platform::injectTextInput(text);
    }
    void send(const std::string& text) {
        type(text);
        ASSERT_TRUE(driver.tapObject(st().yayButton));
    }
    bool boxShows(const std::string& text) {
        return st().messageBox && driver.isShown(st().messageBox) && st().messageText->text() == text;
    }
    static std::string storedName() {
        auto rows = core::GetData("player");
        return rows.empty() ? "" : platform::db::asText(rows[0], "playername");
    }
};

TEST_F(NameScreens, TheNameRuleCountsBytes) {
    open("selectzooname");
    // Two bytes in UTF-8, so thirteen of them make 26 bytes from 13 characters: over a limit of 25
    // only if bytes are counted.
    const std::string twoByte = "ä";
    std::string thirteen;
    for (int i = 0; i < 13; ++i) thirteen += twoByte;
    struct Case {
        std::string name;
        const char* alert;  // nullptr: sent
    };
    for (const auto& c : {Case{"", "invalidplayername"}, Case{std::string(26, 'a'), nullptr}, Case{thirteen, nullptr}}) {
        SCOPED_TRACE(c.name);
        send(c.name);
        // A null alert picks zn::kNameTooLong, which is compared as it stands and not looked up as
        // a translation key.
        const std::string message = c.alert ? tr(c.alert) : zn::kNameTooLong;
        EXPECT_TRUE(alertShows(tr("wildnest"), message));
        dismissAlert();
    }
    driver.step(5);
    EXPECT_TRUE(backend.requestsFor("updateplayername.php").empty());

    // 25 bytes and a name of spaces go out as typed; the value is percent-encoded.
    const std::string exactly25 = "A&B=C%" + std::string(19, 'z');
    // Six bytes before the z's and 19 of them: the longest name that passes, one byte under the
    // refused 26.
    ASSERT_EQ(exactly25.size(), 25u);
    // A refusal keeps the screen open, so the name of spaces can follow in the same visit once the
    // message box is closed.
    backend.replyJson("updateplayername.php", {{"result", false}});
    send(exactly25);
    ASSERT_TRUE(settle("updateplayername.php", 1));
    EXPECT_EQ(lastQuery("updateplayername.php"), "key=AbCdEfGhIjKlMnOpQrSt&playerid=player1&newplayername=A%26B%3DC%25" +
                                                     std::string(19, 'z') + "&appversion=" + core::appVersion);
    EXPECT_EQ(backend.requestsFor("updateplayername.php")[0].param("newplayername"), exactly25);
    ASSERT_TRUE(driver.tapName("messageOk"));
    send("   ");
    ASSERT_TRUE(settle("updateplayername.php", 2));
    EXPECT_EQ(backend.requestsFor("updateplayername.php")[1].param("newplayername"), "   ");
}

TEST_F(NameScreens, RefusedRepliesKeepTheOldNameAndAGoodOneStoresIt) {
    core::setPlayerName("Old Zoo");
    core::setSelectPlayerName(1);
    open("selectzooname");
    struct Case {
        std::string body;
        const char* box;  // the message box's key; nullptr: the closed-service dialog
    };
    int sent = 0;
    // A true result is not enough, as duplicate overrides it. A body that can't be parsed takes a
    // third way, with a dialog in place of the message box.
    for (const auto& c : {Case{R"({"result":false})", "servererror"},
                          Case{R"({"result":true,"duplicate":true})", "namealreadytaken"}, Case{"not json", nullptr}}) {
        SCOPED_TRACE(c.body);
        backend.reply("updateplayername.php", c.body);
        send("New Zoo");
        // The backend counts over the whole test, so each send waits for one more: 1, 2, 3 in the
        // loop and 4 for the good reply.
        ASSERT_TRUE(settle("updateplayername.php", ++sent));
        if (c.box) {
            EXPECT_TRUE(boxShows(tr(c.box)));
            ASSERT_TRUE(driver.tapName("messageOk"));
            EXPECT_FALSE(driver.isShown(st().messageBox));
        } else {
            ASSERT_NE(*st().closedBox, nullptr);
            EXPECT_EQ((*st().closedBox)->options.text, tr("comebacktochangename"));
            testsupport::tapDialogButton(driver, *st().closedBox, 0);
            EXPECT_EQ(*st().closedBox, nullptr);
        }
        EXPECT_EQ(core::playerName, "Old Zoo");
        EXPECT_EQ(platform::scenes::currentSceneName(), "selectzooname");
    }
    backend.replyJson("updateplayername.php", {{"result", true}});
    send("New Zoo");
    ASSERT_TRUE(settle("updateplayername.php", ++sent));
    EXPECT_EQ(core::playerName, "New Zoo");
    EXPECT_EQ(storedName(), "New Zoo");
    EXPECT_FALSE(platform::textInputActive());
    // Mode 1 from the setup leads back to settings, and leaving clears it so that it does not
    // steer a later visit.
    EXPECT_EQ(platform::scenes::currentSceneName(), "settings");
    EXPECT_EQ(core::selectPlayerName, 0);
}

TEST_F(NameScreens, ThePasswordIsMaskedSentAndKeptNowhere) {
    open("selectpassword");
    EXPECT_TRUE(st().field->masked());
    send("");
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("invalidplayername")));
    dismissAlert();

    const std::string password = "s3cret&=%" + std::string(40, 'x');  // no length limit
    backend.replyJson("updateplayerpassword.php", {{"result", true}});
    send(password);
    ASSERT_TRUE(settle("updateplayerpassword.php", 1));
    EXPECT_EQ(backend.requestsFor("updateplayerpassword.php")[0].param("newplayerpassword"), password);
    EXPECT_NE(lastQuery("updateplayerpassword.php").find("newplayerpassword=s3cret%26%3D%25"), std::string::npos);
    EXPECT_EQ(platform::scenes::currentSceneName(), "community") << "the first visit goes on to the wall";
    // Looks for the first six characters in every column of both tables, so a shortened or
    // extended copy would be found too.
    for (const auto& table : {"player", "settings"})
        for (const auto& row : core::GetData(table))
            for (const auto& entry : row)
                EXPECT_EQ(platform::db::asText(row, entry.first).find("s3cret"), std::string::npos)
                    << table << "." << entry.first;
}

// Mode 0 walks on through the steps, from name to password to community; mode 1 goes back to
// settings from either screen. The typed text is dropped both ways.
TEST_F(NameScreens, CloseSkipsTheStepByTheMode) {
    struct Case {
        const char* scene;
        int mode;
        const char* next;
    };
    for (const auto& c : {Case{"selectzooname", 0, "selectpassword"}, Case{"selectzooname", 1, "settings"},
                          Case{"selectpassword", 0, "community"}, Case{"selectpassword", 1, "settings"}}) {
        SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string(c.mode));
        platform::scenes::changeScene("blank");  // ignored when it is shown already
        driver.step();
        core::setPlayerName("Kept");
        if (std::string(c.scene) == "selectzooname") {
            core::setSelectPlayerName(c.mode);
        } else {
            core::setSelectPasswordMode(c.mode);
        }
        open(c.scene);
        type("Changed");
        ASSERT_TRUE(driver.tapObject(st().closeButton));
        driver.step();
        EXPECT_EQ(platform::scenes::currentSceneName(), c.next);
        // Each mode is 0 or 1 here, so a sum of 0 means both are cleared.
        EXPECT_EQ(core::selectPlayerName + core::selectPasswordMode, 0);
        EXPECT_EQ(core::playerName, "Kept");
        // The wall's first request (and its loading dialog) ends before the next case.
        testsupport::waitFor(driver, [] { return platform::net::activeCount() == 0; });
        driver.step(2);
    }
    EXPECT_TRUE(backend.requestsFor("updateplayername.php").empty());
}

}  // namespace
