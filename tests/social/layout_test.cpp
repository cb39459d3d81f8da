// The layout check over the social screens and the settings in all ten
// languages: each screen opened as the game opens it, with rows from the test
// backend where it lists something, and its dialogs opened by their buttons.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/sound.h"
#include "overlay_fixture.h"
#include "social/admintool.h"
#include "social/notifications.h"
#include "social/ratingbar.h"
#include "social/selectgift.h"
#include "social/selectgiftmodule.h"
#include "social/zoogifts.h"
#include "social/zoonewsmain.h"
#include "social/community.h"
#include "social/zoowall.h"
#include "support/layoutcheck.h"

namespace {

using platform::Json;
using socialtest::tr;

// The number goes into nothing but the player id, so player("Lakeside", 2) has the id "p-2". The
// picture code is the same for all rows, as the check looks at places and sizes.
Json player(const std::string& name, int i) {
    return {{"zooname", name}, {"avatarid", "1a2b3"}, {"playerid", "p-" + std::to_string(i)}};
}
// The reply for both the keepers' scene and the message scene. It holds two keepers and one open
// invite, so that both kinds of entry are in the data; the invite carries an invite id beside its
// player id.
Json keepers() {
    return {{"result", true},
            {"zookeepers", Json::array({player("Sunny Acres", 1), player("Lakeside", 2)})},
            {"invites", Json::array({{{"zooname", "Tip Town"}, {"avatarid", "1a2b3"}, {"inviteid", "inv-3"},
                                      {"playerid", "p-3"}}})}};
}
// Three messages, used as the reply for the zoo wall and for the community screen, since both ask
// getcommentwall.php.
Json wall() {
    Json items = Json::array();
    // The number is put after a fixed "0" in the date, so 3 gives "2026-01-03 10:00:00". The loop
    // must stay below 10, or the day would have three digits.
    for (int i = 1; i <= 3; ++i)
        items.push_back({{"id", std::to_string(i)},
                         {"fromid", "p-" + std::to_string(i)},
                         {"fromimage", "1a2b3"},
                         {"fromname", "Zoo " + std::to_string(i)},
                         {"message", "Hello number " + std::to_string(i)},
                         {"created", "2026-01-0" + std::to_string(i) + " 10:00:00"}});
    return {{"result", true}, {"commentwall", items}};
}
// Three received gifts of two categories, coin and buck, with three different gift ids and senders
// of different name lengths.
Json gifts() {
    auto gift = [](long long id, const std::string& category, long long giftid, const std::string& from) {
        return Json{{"id", id}, {"category", category}, {"giftid", giftid}, {"fromid", 9}, {"zooname", from}};
    };
    return {{"result", true},
            {"received", Json::array({gift(11, "coin", 1, "Tip Town"), gift(12, "buck", 3, "Wildnest"),
                                      gift(13, "coin", 2, "Lakeside")})}};
}

// The parameter is a pair: element 0 names the screen and element 1 the language. SetUp reads the
// language, the test body the screen, and both go into the label of the check.
class SocialLayout : public socialtest::OverlayTest,
                     public ::testing::WithParamInterface<testsupport::LayoutCase> {
protected:
    // The language is chosen here, before the test body opens anything, so that texts put together
    // while a screen is built are already in it.
    void SetUp() override {
        OverlayTest::SetUp();
        language = std::get<1>(GetParam());
        core::setTranslationKey(language);
        core::loadMusic();
        core::insertFirstSettingsRow();
        // Read back after the first row was put in, so that the copy in memory holds that row when
        // the settings open.
        core::settingsInfo = core::GetData("settings");
        core::playerName = "Sunny Acres";
        using testsupport::LayoutRule;
        // This exception holds for all screens of the suite. The ones that belong to a single
        // screen are added in that screen's branch of the test.
        check.allow(LayoutRule::OffStage, "giftlist", "stage", "a list that scrolls: its later rows wait below the screen");
    }
    // The translation key is global and outlives the fixture. Without this line the next test in
    // the same program would start in this test's language.
    void TearDown() override {
        core::setTranslationKey("english");
        OverlayTest::TearDown();
    }

    // Three branches start from here: the plain settings, the "More" page, and the two tools that
    // are reached through that page.
    void openSettings() {
        ASSERT_TRUE(platform::scenes::changeScene("settings"));
        driver.step();
    }
    // The admin tools' row button of the row titled so.
    void pressTool(const std::string& title) {
        // The tools must be on show already, so the caller first taps the settings' "More" button.
        auto tools = social::admintool::current();
        ASSERT_TRUE(tools);
        // The row is found by the title in its data and not by its place, so the order of the
        // tools may change. The title is compared as shown text, so callers pass the translated
        // one.
        for (auto& r : tools->list->rows)
            if (platform::jsonString(platform::jsonGet(*r->data, "title")) == title) {
                // The button is looked up inside the matching row. The return after it matters:
                // running on to the end of the loop would report the row as missing.
                ASSERT_TRUE(driver.tapObject(inRow(r, "toolButton")));
                return;
            }
        FAIL() << "no row " << title;
    }

    std::string language;
    // Collects the exceptions allowed so far. It must be filled before expectCleanLayout gets it
    // at the end of the test.
    testsupport::LayoutCheck check;
};

// One branch brings the wanted screen up, then the common end lets it settle and checks it. A new
// screen needs both a branch here and its name in the list of values below.
TEST_P(SocialLayout, Screen) {
    const std::string screen = std::get<0>(GetParam());
    namespace n = social::notifications;
    if (screen == "settings") {
        openSettings();
    } else if (screen == "settingsmore") {
        openSettings();
        // Tapped by object name and not by label, so the same string works in every language.
        ASSERT_TRUE(driver.tapName("More...Button"));
    } else if (screen == "backupalert" || screen == "recoverdialog") {
        // Offline: the back-up says so in an alert; the recovery asks for its password.
        platform::settings::set("backendAddress", "");
        // The address is emptied before the settings open, so the tool pressed below already finds
        // it so.
        openSettings();
        ASSERT_TRUE(driver.tapName("More...Button"));
        // The title is translated with the language set in SetUp, because pressTool compares it
        // with the text of the rows.
        pressTool(tr(screen == "backupalert" ? "backupzoo" : "recoverzoo"));
        driver.step(10);
    } else if (screen == "settingsoverlay") {
        // The same settings as an overlay on the host, beside the "settings" scene that the first
        // branch opens.
        ASSERT_TRUE(ui::overlays::open("settingsmodule", host));
    } else if (screen == "dresser") {
        core::setAvatar("1a2b3");
        // Avatar and mode are global values, set before the scene is entered so that it is built
        // from them.
        core::setSelectAvatarMode(1);
        ASSERT_TRUE(platform::scenes::changeScene("selectavatar"));
    } else if (screen == "zooname" || screen == "password") {
        ASSERT_TRUE(platform::scenes::changeScene(screen == "zooname" ? "selectzooname" : "selectpassword"));
    } else if (screen == "gifts") {
        // The reply has to be in place before the overlay opens, because openOverlay opens it and
        // then waits for the answer to this very request.
        backend.replyJson("getplayergifts.php", gifts());
        openOverlay(social::zoogifts::kModule, "getplayergifts.php");
    } else if (screen == "giftpicker") {
        core::setZooOwner("friend-7");
        openOverlay(social::selectgiftmodule::kModule, "getzooitemsinfo2.php");
    } else if (screen == "giftscene") {
        core::setZooOwner("friend-7");
        core::setGiftMode(2);
        ASSERT_TRUE(platform::scenes::changeScene(social::selectgift::kSceneName));
        // The list inside the picker comes some time after the scene change. The scene is tested
        // for null first, because the condition may run before there is one.
        ASSERT_TRUE(testsupport::waitFor(driver, [] { return social::selectgift::shown() &&
                                                             social::selectgift::shown()->picker->list; }));
    } else if (screen == "zoowall" || screen == "zoowallpost") {
        backend.replyJson("getcommentwall.php", wall());
        openOverlay(social::zoowall::kModule, "getcommentwall.php");
        // The posting dialog lies on top of the wall, so this case goes through the wall's opening
        // and then taps one button more.
        if (screen == "zoowallpost") ASSERT_TRUE(driver.tapName("addcommentButton"));
    } else if (screen == "news" || screen == "newsfeed") {
        ASSERT_TRUE(ui::overlays::open(social::zoonewsmain::kModule, host));
        driver.step();
        if (screen == "newsfeed") {
            // Registered before the tap on the feed button, as that tap sends the request. The two
            // rows differ in type and in picture: one names an image file, the other has a
            // five-digit code.
            backend.replyJson("getzoofeed.php",
                              {{"result", true},
                               {"zoofeed", Json::array({{{"message", "Ann sent you a lion"}, {"linkid", 12},
                                                         {"feedtype", "gift"}, {"feedimage", "lion.png"}},
                                                        {{"message", "Bea visited"}, {"linkid", 13},
                                                         {"feedtype", "visit"}, {"feedimage", "01241"}}})}});
            ASSERT_TRUE(driver.tapName("button-feed.png"));
            ASSERT_TRUE(settle("getzoofeed.php", 1));
            // Allowed for the feed alone; in the other cases a picture of that name off the stage
            // still counts as a failure.
            check.allow(testsupport::LayoutRule::OffStage, "feedpicture", "stage",
                        "a row picture is scaled by its height first: a wide one keeps its width");
        }
    } else if (screen == "keepers") {
        backend.replyJson("getplayerkeepers.php", keepers());
        ASSERT_TRUE(platform::scenes::changeScene("zookeepers1"));
        ASSERT_TRUE(settle("getplayerkeepers.php", 1));
    } else if (screen == "friendsearch") {
        ASSERT_TRUE(platform::scenes::changeScene("findfriend"));
        driver.step();
    } else if (screen == "community" || screen == "communitypost") {
        backend.replyJson("getcommentwall.php", wall());
        ASSERT_TRUE(platform::scenes::changeScene("community"));
        ASSERT_TRUE(settle("getcommentwall.php", 1));
        if (screen == "communitypost") {
            // The screen is checked before its state is used, so a missing one fails the test and
            // does not crash the program.
            ASSERT_TRUE(social::community::shown());
            ASSERT_TRUE(driver.tapObject(social::community::shown()->state->addComment));
        }
    } else if (screen == "sendmessage") {
        backend.replyJson("getplayerkeepers.php", keepers());
        ASSERT_TRUE(platform::scenes::changeScene("sendmessage"));
        ASSERT_TRUE(settle("getplayerkeepers.php", 1));
    } else if (screen == "notifykeepers") {
        // The answer callback does nothing in these cases: the dialog is only looked at, and no
        // button of it is pressed.
        n::notifyPendingZooKeepersRequest([](const std::string&) {});
    } else if (screen == "notifygifts") {
        n::notifySendGifts([](const std::string&) {});
    } else if (screen == "notifytips") {
        n::notifySendTips([](const std::string&) {});
    } else if (screen == "notifydailybonus") {
        n::notifyDailyBonus([](const std::string&) {});
    } else if (screen == "notifyvibration") {
        n::notifyVibration([](const std::string&) {});
    } else if (screen == "notifyversion") {
        n::notifyNewVersionAvailable();
    } else if (screen == "ratingdialog") {
        core::setZooOwner("friend7");
        // The layer is hung into the current scene's view, so the bar and its dialog are measured
        // as part of the stage.
        auto layer = platform::Group::create(platform::scenes::view().get());
        social::ratingbar::create(layer, [](int) {}, [](platform::TouchEvent&) { return true; });
        driver.step();
        // Index 2 is the third star. The tap has to open the dialog, since the owner set above has
        // not been rated in this test.
        ASSERT_TRUE(driver.tapObject(social::ratingbar::parts().stars.at(2)));
        ASSERT_TRUE(social::ratingbar::isRatingDialogOn());
        using testsupport::LayoutRule;
        // 350 is 1.25 times 280, which is more than the 320 points of the screen's height, so the
        // picture must stick out.
        check.allow(LayoutRule::OffStage, "ratingdialog", "stage", "the dialog picture at 1.25 times its height is 350 tall");
        check.allow(LayoutRule::Covered, "ratingtick", "*", "the tick stands 35 right of the chosen option, over its label's end");
    } else {
        // A name in the list without a branch ends here, so it cannot pass by checking an empty
        // stage.
        FAIL() << screen;
    }
    driver.step(30);  // transitions in
    // Screen and language are joined into one label, so a finding tells which of the many cases it
    // came from.
    testsupport::expectCleanLayout(driver, check, screen + "-" + language);
}

// Combine pairs every screen with every language: 27 screens in ten languages make 270 tests. The
// name function turns each pair into a readable test name.
INSTANTIATE_TEST_SUITE_P(Social, SocialLayout,
                         ::testing::Combine(::testing::Values("settings", "settingsmore", "backupalert", "recoverdialog",
                                                              "settingsoverlay", "dresser", "zooname", "password",
                                                              "gifts", "giftpicker", "giftscene", "news", "newsfeed",
                                                              "friendsearch", "sendmessage", "notifyvibration",
                                                              "ratingdialog", "community", "communitypost", "keepers",
                                                              "zoowall", "zoowallpost",
                                                              "notifykeepers", "notifygifts", "notifytips",
                                                              "notifydailybonus", "notifyversion"),
                                            ::testing::ValuesIn(testsupport::kLayoutLanguages)),
                         testsupport::layoutCaseName);

}  // namespace
