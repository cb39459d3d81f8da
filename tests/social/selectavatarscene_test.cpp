/*
 * Plays the dresser scene with taps: the arrows change a code, Done stores it on the device and
 * sends it to the backend, and the mode decides which scene follows. The code and the mode live in
 * core globals, so they are set before the scene change, and a backend reply is prepared before
 * Done is tapped. Checks then compare the scene's own state, the global code, the database row and
 * the name of the current scene.
 */
#include "social/selectavatarscene.h"

#include <gtest/gtest.h>

#include <string>

#include "core/database.h"
#include "social_fixture.h"
#include "support/dialog_taps.h"

namespace {

using platform::Json;
using socialtest::tr;
namespace sa = social::selectavatar;

// The helpers look up the shown dresser afresh on every use, because each scene change may replace
// it. They can be called only while a dresser is on the screen.
class Dresser : public socialtest::SocialTest {
protected:
    // Opens the dresser in a mode and runs the frames up to its build.
    void open(int mode, const std::string& code) {
        core::setAvatar(code);
        core::setSelectAvatarMode(mode);
        ASSERT_TRUE(platform::scenes::changeScene("selectavatar"));
        // The build happens on the sixth frame, so seven steps are enough to get past it.
        driver.step(7);
        ASSERT_NE(sa::shownDresser(), nullptr);
        ASSERT_TRUE(st().built);
    }
    sa::DresserState& st() { return *sa::shownDresser()->state; }
    // Does nothing when no tutorial is up, so tests can call it in any mode. The state holds a
    // pointer to the dialog pointer, hence the extra dereference.
    void closeTutorial() {
        if (*st().tutorial) testsupport::tapDialogButton(driver, *st().tutorial, 0);
    }
    void tapArrow(std::size_t row, int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(driver.tapObject(st().rows[row].arrow));
    }
    // Reads the database rather than core::playerAvatar, which shows whether a code was really
    // stored. An empty table gives an empty string.
    static std::string storedCode() {
        auto rows = core::GetData("player");
        return rows.empty() ? "" : platform::db::asText(rows[0], "avatarid");
    }
    // The pictures of a row that are shown once the slides have ended.
    std::vector<std::string> shownIn(std::size_t row) {
        // A tapped row slides its old picture out, and that picture would still count as shown
        // during the slide. Sixty frames let the slides finish first.
        driver.step(60);
        std::vector<std::string> out;
        // Slots without a picture are null and are skipped.
        for (auto& image : st().rows[row].images)
            if (image && driver.isShown(image)) out.push_back(image->name);
        return out;
    }
};

TEST_F(Dresser, ANewPlayerStartsPlainAndTheArrowsCycleBackToTheStart) {
    // open() is not used here, since its seven steps would run past the frames that this test
    // looks at one by one.
    core::setAvatar("");
    core::setSelectAvatarMode(0);
    ASSERT_TRUE(platform::scenes::changeScene("selectavatar"));
    driver.step();
    EXPECT_EQ(core::playerAvatar, "00000") << "stored on the first frame";
    EXPECT_FALSE(st().built);
    // One frame and four more make five, one short of the build; the next two steps go past it.
    driver.step(4);
    EXPECT_FALSE(st().built) << "the build waits for the sixth frame";
    driver.step(2);
    ASSERT_TRUE(st().built);
    ASSERT_NE(*st().tutorial, nullptr);
    EXPECT_EQ((*st().tutorial)->options.text, tr("dressavatar"));
    screenshot("dresser-tutorial.png");
    closeTutorial();
    EXPECT_EQ(*st().tutorial, nullptr);
    EXPECT_EQ(shownIn(0), (std::vector<std::string>{"body0"}));
    // At value 0 a hat or clothing row shows no picture at all, while the body row shows body0.
    for (std::size_t r = 1; r < 5; ++r) EXPECT_TRUE(shownIn(r).empty()) << r;

    tapArrow(1, 1);
    EXPECT_EQ(shownIn(1), (std::vector<std::string>{"hat1"}));
    tapArrow(0, 2);
    // Eighteen taps from 0 reach the digit i. With two body taps and one hat tap the code becomes
    // 2, 1, i, 0, 0.
    tapArrow(2, 18);
    EXPECT_EQ(st().code(), "21i00");
    EXPECT_EQ(shownIn(2), (std::vector<std::string>{"shirti"}));
    screenshot("dresser.png");

    // Around again: 11 hat steps, 3 body steps, 19 steps of a clothing row.
    struct Case {
        std::size_t row;
        int steps;
    };
    // A full lap must lead back to the same code from any starting value, not just from 0. The
    // counts include the 0 of each row: body 0 to 2, hat 0 to a, clothing 0 to i.
    const std::string before = st().code();
    for (auto [row, steps] : {Case{0, 3}, Case{1, 11}, Case{2, 19}, Case{3, 19}, Case{4, 19}}) {
        tapArrow(row, steps);
        EXPECT_EQ(st().code(), before) << "row " << row;
    }
    EXPECT_EQ(shownIn(0), (std::vector<std::string>{"body2"}));
    EXPECT_EQ(shownIn(1), (std::vector<std::string>{"hat1"}));
    EXPECT_EQ(storedCode(), "00000") << "nothing is stored before Done";
}

TEST_F(Dresser, DoneStoresTheCodeAtOnceWhateverTheBackendAnswers) {
    open(0, "10000");
    closeTutorial();
    // Ten taps take the hat from 0 to a, the last hat before the row starts again.
    tapArrow(1, 10);
    ASSERT_EQ(st().code(), "1a000");

    backend.replyJson("updateplayer.php", {{"result", false}});
    ASSERT_TRUE(driver.tapObject(st().doneButton));
    // This is checked before any frame is stepped for the reply, so the store must happen within
    // the tap itself.
    EXPECT_EQ(core::playerAvatar, "1a000") << "stored before the backend answers";
    // The number is the total of requests to this page so far, so it goes up to 2 and 3 further
    // down.
    ASSERT_TRUE(settle("updateplayer.php", 1));
    // The whole query is compared as text, so the order of the parameters counts as well as their
    // values.
    EXPECT_EQ(lastQuery("updateplayer.php"),
              "key=AbCdEfGhIjKlMnOpQrSt&playerid=player1&field=avatarid&newval=1a000&appversion=" + core::appVersion);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("servererror")));
    dismissAlert();
    EXPECT_EQ(storedCode(), "1a000") << "a refusal keeps the code on the device";
    EXPECT_EQ(platform::scenes::currentSceneName(), "selectavatar");

    // No answer at all: the room is closed for now, once; the dresser stays
    // with the code kept, and Done works again.
    tapArrow(0, 1);
    backend.failWith("updateplayer.php", testsupport::Failure::drop());
    ASSERT_TRUE(driver.tapObject(st().doneButton));
    ASSERT_TRUE(settle("updateplayer.php", 2));
    EXPECT_EQ(platform::alerts::activeAlertCount(), 1u);
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("changingroomclosed")));
    dismissAlert();
    EXPECT_EQ(storedCode(), "2a000");
    EXPECT_EQ(platform::scenes::currentSceneName(), "selectavatar");
    EXPECT_EQ(core::selectAvatarMode, 0);
    // The drop is lifted so that the third Done gets the reply prepared below.
    backend.clearFailure("updateplayer.php");

    // A reply without `result` counts as stored.
    backend.replyJson("updateplayer.php", Json::object());
    // Set to 1 beforehand, so that the 0 expected at the end proves a reset and not just an
    // untouched value.
    core::setSelectPlayerName(1);
    ASSERT_TRUE(driver.tapObject(st().doneButton));
    ASSERT_TRUE(settle("updateplayer.php", 3));
    EXPECT_EQ(core::playerAvatar, "2a000");
    EXPECT_EQ(storedCode(), "2a000");
    EXPECT_EQ(platform::scenes::currentSceneName(), "selectzooname");
    EXPECT_EQ(core::selectAvatarMode, 0);
    EXPECT_EQ(core::selectPlayerName, 0) << "the name screen then goes on to the password";
}

TEST_F(Dresser, AClosedChangingRoomLeadsToTheZooWhateverTheMode) {
    open(1, "20000");
    EXPECT_EQ(*st().tutorial, nullptr) << "no tutorial from the settings";
    // Body 2 is the last one, so a single tap wraps to 0 and the code becomes "00000".
    tapArrow(0, 1);
    // An answer that is not JSON is treated differently from no answer: the alert is the same, but
    // the player leaves the dresser. Mode 1 would otherwise lead to the settings.
    backend.reply("updateplayer.php", "<html>closed</html>");
    ASSERT_TRUE(driver.tapObject(st().doneButton));
    ASSERT_TRUE(settle("updateplayer.php", 1));
    EXPECT_TRUE(alertShows(tr("wildnest"), tr("changingroomclosed")));
    dismissAlert();
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
    EXPECT_EQ(core::selectAvatarMode, 0);
    EXPECT_EQ(core::playerAvatar, "00000") << "the code stays on the device though the backend lacks it";
    EXPECT_EQ(storedCode(), "00000");
}

TEST_F(Dresser, TheWaysOutFollowTheMode) {
    std::string storeList;
    // Stands in for the way back to a store: it notes which list was asked for and goes to the zoo
    // itself. In the cases for modes 3 and 4 that are closed, the expected "zoocage" comes from
    // here.
    sa::storeReturn() = [&](const std::string& list) {
        storeList = list;
        platform::scenes::changeScene("zoocage");
    };
    struct Case {
        int mode;
        bool done;
        const char* scene;
        const char* list;
    };
    // An empty list means that the store hook must not run. Mode 4 shows that Done and close can
    // part ways: closing returns to the store list, Done goes on to the name screen.
    for (const auto& c : {Case{0, false, "zoocage", ""}, Case{1, false, "settings", ""}, Case{1, true, "settings", ""},
                          Case{3, false, "zoocage", "itemstoreview"}, Case{4, false, "zoocage", "zoostoreview"},
                          Case{4, true, "selectzooname", ""}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.done ? " done" : " close"));
        // Cleared for each case, or a list noted by the case before could pass for this one's.
        storeList.clear();
        platform::scenes::changeScene("blank");  // ignored when it is shown already
        driver.step();
        open(c.mode, "00000");
        closeTutorial();
        if (c.done) {
            backend.replyJson("updateplayer.php", {{"result", true}});
            // Requests add up over the cases, so the wait is for one more than were sent before
            // the tap.
            const auto sent = backend.requestsFor("updateplayer.php").size();
            ASSERT_TRUE(driver.tapObject(st().doneButton));
            ASSERT_TRUE(settle("updateplayer.php", sent + 1));
        } else {
            ASSERT_TRUE(driver.tapObject(st().closeButton));
            driver.step();
        }
        EXPECT_EQ(platform::scenes::currentSceneName(), c.scene);
        EXPECT_EQ(storeList, c.list);
        EXPECT_EQ(core::selectAvatarMode, 0);
    }
    // The hook holds a reference to the local storeList, so it must be removed before the test
    // returns.
    sa::storeReturn().uninstall();
}

TEST_F(Dresser, TheFirstVisitRunsDresserNamePasswordThenTheWall) {
    open(0, "00000");
    closeTutorial();
    tapArrow(1, 1);
    backend.replyJson("updateplayer.php", {{"result", true}});
    ASSERT_TRUE(driver.tapObject(st().doneButton));
    ASSERT_TRUE(settle("updateplayer.php", 1));
    EXPECT_EQ(platform::scenes::currentSceneName(), "selectzooname");
    // Closing the name screen opens the password screen, and closing that opens the wall; neither
    // needs any input on the way.
    for (const char* next : {"selectpassword", "community"}) {
        ASSERT_TRUE(driver.tapName("closeButton"));
        driver.step();
        EXPECT_EQ(platform::scenes::currentSceneName(), next);
    }
    // One hat tap made the code 01000, and it must survive the two screens after the dresser.
    EXPECT_EQ(core::playerAvatar, "01000");
}

}  // namespace
