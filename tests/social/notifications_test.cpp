/*
 * Checks the notification dialogs by opening them and tapping their buttons as a player would. A
 * test calls one of the notify functions with record() as its callback, finds the dialog by its
 * Kind, presses a button by index and then reads the collected answers. The dialogs and the bonus
 * amount are global, so the tests also look at what stays behind between calls: one dialog per
 * kind, one draw per dialog. The new-version dialog takes no callback and is judged by the pages
 * opened and the alerts shown.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/device.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "social/notifications.h"
#include "support/dialog_taps.h"
#include "support/driver.h"

namespace {

using social::notifications::Kind;
namespace n = social::notifications;

// The translation tables have to be there before a dialog is made, since dialogs and expectations
// take their texts from the same tables.
struct NotificationsTest : ::testing::Test {
    testsupport::GameDriver driver;
    std::vector<std::string> answers;

    void SetUp() override {
        core::buildTranslationTables();
        n::create();
    }

    // The callback holds a pointer to the fixture, so it must not be called after the test has
    // ended. Answers are appended, so a button that answered twice would show up as two entries.
    n::Answer record() {
        return [this](const std::string& a) { answers.push_back(a); };
    }

    // The lines of a shown dialog's text, joined (each line keeps its trailing blank).
    static std::string textOf(const ui::dialog::DialogBoxPtr& box) {
        // A missing box or text block gives an empty string, so the comparison in the test fails
        // cleanly and nothing null is followed.
        std::string out;
        if (!box || !box->textBlock) return out;
        for (auto& line : box->textBlock->children()) out += line->text();
        return out;
    }

    // Taps the button of a shown dialog, through the engine's touch path.
    void press(Kind kind, std::size_t index) { testsupport::tapDialogButton(driver, n::shown(kind), index); }
};

TEST_F(NotificationsTest, OneDialogPerKindAndTheFirstCallbackOnly) {
    n::notifySendGifts(record());
    auto first = n::shown(Kind::Gifts);
    ASSERT_NE(first, nullptr);
    // This callback marks its answers with "second:". If it replaced the first one or was called
    // beside it, the list below would not be just "ok".
    n::notifySendGifts([this](const std::string& a) { answers.push_back("second:" + a); });
    EXPECT_EQ(n::shown(Kind::Gifts), first);
    EXPECT_EQ(textOf(first), core::getTranslationText("pendinggifts"));
    press(Kind::Gifts, 0);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(n::shown(Kind::Gifts), nullptr);
    // The test still holds its own pointer to the box, so it can ask about the removal after
    // shown() has let go of it.
    EXPECT_TRUE(first->isRemoved());
    // A new call after the answer shows a new dialog.
    n::notifySendGifts(record());
    press(Kind::Gifts, 1);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "later"}));
}

TEST_F(NotificationsTest, KindsAreIndependentAndAnswerTheirOwnButtons) {
    // Ties a notify function to its kind, its number of buttons and the answers in button order,
    // so answers[i] belongs to button i.
    struct Case { void (*notify)(n::Answer); Kind kind; std::size_t buttons; std::vector<std::string> answers; };
    std::vector<Case> cases = {
        {n::notifyPendingZooKeepersRequest, Kind::ZooKeepers, 2, {"ok", "later"}},
        {n::notifySendTips, Kind::Tips, 2, {"ok", "later"}},
        {n::notifyVibration, Kind::Vibration, 2, {"yes", "no"}},
        {n::notifyDailyBonus, Kind::DailyBonus, 1, {"ok"}},
    };
    for (auto& c : cases) c.notify(record());
    for (auto& c : cases) ASSERT_NE(n::shown(c.kind), nullptr);  // all four at once
    for (auto& c : cases) {
        EXPECT_EQ(n::shown(c.kind)->buttons.size(), c.buttons);
        n::shown(c.kind)->toFront();  // the box on top takes the touch
        for (std::size_t i = 0; i < c.buttons; ++i) {
            answers.clear();
            // An answer closes the dialog, so each further button needs a new one. For the
            // vibration question button 0 gives "yes" and closes it; it is asked again before
            // button 1 gives "no".
            if (!n::shown(c.kind)) c.notify(record());
            press(c.kind, i);
            EXPECT_EQ(answers, (std::vector<std::string>{c.answers[i]}));
        }
    }
    n::notifyVibration(record());
    EXPECT_EQ(textOf(n::shown(Kind::Vibration)), core::getTranslationText("turnoffvibration"));
}

TEST_F(NotificationsTest, DailyBonusDrawsOneToThreeOncePerDialog) {
    std::set<long long> seen;
    // Forty draws make it all but certain that each of the three values turns up. With even
    // chances, one would be missing in fewer than one run in a million.
    for (int i = 0; i < 40; ++i) {
        n::notifyDailyBonus(record());
        long long drawn = core::playerBonusBucks;
        EXPECT_GE(drawn, 1);
        EXPECT_LE(drawn, 3);
        seen.insert(drawn);
        // Asked again while shown: no new draw.
        n::notifyDailyBonus(record());
        EXPECT_EQ(core::playerBonusBucks, drawn);
        // One buck has a text of its own without a number to fill in; two and three share a text
        // that takes the amount.
        std::string text = drawn == 1 ? core::getTranslationText("pendingbonus")
                                      : core::getTranslationText("pendingbonus2", drawn);
        EXPECT_NE(text.find(drawn == 1 ? "1" : std::to_string(drawn)), std::string::npos);
        EXPECT_EQ(n::shown(Kind::DailyBonus)->options.text, text);
        press(Kind::DailyBonus, 0);
    }
    // Together with the limits checked in the loop, three different values mean that 1, 2 and 3
    // were all drawn.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NotificationsTest, ButtonsVibrateOnlyWhenVibrationIsOn) {
    core::vibrationMode = core::VIBRATION_ON;
    n::notifySendTips(record());
    press(Kind::Tips, 0);
    EXPECT_EQ(platform::device::vibrationCount(), 1);
    core::vibrationMode = core::VIBRATION_OFF;
    n::notifySendTips(record());
    press(Kind::Tips, 1);
    // The counter runs on through the test, so still 1 means that the second press added nothing.
    EXPECT_EQ(platform::device::vibrationCount(), 1);
}

TEST_F(NotificationsTest, NewVersionOkOpensTheFlavoursStorePage) {
    platform::settings::set("androidStoreLink", "https://store.example/android");
    platform::settings::set("nookStoreLink", "https://store.example/nook");
    n::notifyNewVersionAvailable();
    n::notifyNewVersionAvailable();  // still one
    press(Kind::AppVersion, 1);       // later
    // "Later" closes the dialog without opening a page, so the list stays empty until the OK
    // below.
    EXPECT_TRUE(platform::alerts::openedURLs().empty());
    EXPECT_EQ(n::shown(Kind::AppVersion), nullptr);
    n::notifyNewVersionAvailable();
    press(Kind::AppVersion, 0);
    ASSERT_EQ(platform::alerts::openedURLs().size(), 1u);
    EXPECT_EQ(platform::alerts::openedURLs()[0], "https://store.example/android");
    platform::settings::set("isNook", true);
    // The flavour is taken from the settings when they are loaded, so the changed value needs this
    // reload before the next dialog is answered.
    core::loadBuildSettings();
    n::notifyNewVersionAvailable();
    press(Kind::AppVersion, 0);
    // The list keeps the earlier page too, so the newest entry is the one to look at.
    EXPECT_EQ(platform::alerts::openedURLs().back(), "https://store.example/nook");
}

TEST_F(NotificationsTest, NewVersionOkWithNoStorePageSaysSo) {
    platform::settings::set("androidStoreLink", "");
    n::notifyNewVersionAvailable();
    press(Kind::AppVersion, 0);
    EXPECT_TRUE(platform::alerts::openedURLs().empty());
    ASSERT_EQ(platform::alerts::activeAlertCount(), 1u);
    // The text is searched in the newest alert's group, which is checked for null before use.
    auto alert = platform::alerts::alertGroup(platform::alerts::activeAlerts().back());
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->findByText(core::getTranslationText("pagenotavailable")), nullptr);
}

}  // namespace
