/*
 * Taps the controls of the settings screen and checks what should follow: the stored column, the
 * core mode, the music stream or the next scene. SetUp() puts the settings row in place before a
 * test opens the scene. column() and storedLanguage() read the database afresh, so a change kept
 * only in memory would not pass. The last test runs the same switches as an overlay in a host's
 * group.
 */
#include "social/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/buildsettings.h"
#include "core/database.h"
#include "core/sound.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "social/admintool.h"
#include "social_fixture.h"

namespace {

using socialtest::tr;
namespace se = social::settings;

class Settings : public socialtest::SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        core::loadMusic();
        // The base SetUp() has created the tables, so the row can go in; settingsInfo is then
        // loaded from it and starts out equal to the table.
        core::insertFirstSettingsRow();
        core::settingsInfo = core::GetData("settings");
    }
    void open() {
        ASSERT_TRUE(platform::scenes::changeScene("settings"));
        driver.step();
        ASSERT_NE(se::shown(), nullptr);
    }
    se::State& st() { return *se::shown()->state; }
    // Index 0 is vibration, 1 sound and 2 music. The switches belong to the screen shown, so fetch
    // them again after each open().
    se::Switch& sw(std::size_t i) { return *st().switches[i]; }
    static long long column(const char* name) {
        // The default -1 is neither on nor off, so a value that can't be read fails both
        // comparisons; at(0) throws when there is no row.
        return platform::db::asInt(core::GetData("settings").at(0), name, -1);
    }
    static std::string storedLanguage() {
        return platform::db::asText(core::GetData("player").at(0), "translationkey");
    }
};

TEST_F(Settings, TheSwitchesWriteTheirColumnsAndDriveTheMusic) {
    // Gives the music switch a running stream to stop.
    core::playMusic(core::bgMusic);
    open();
    // The columns stand in switch order, and they hold 1 for off and 0 for on.
    const char* columns[] = {"option2", "option3", "option10"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(driver.isShown(sw(i).onImage)) << i;
        EXPECT_EQ(sw(i).status->text(), tr("on")) << i;
    }
    screenshot("settings.png");

    // Turning vibration on is felt on the press, turning it off is not.
    int vibrations = platform::device::vibrationCount();
    // The order matters: vibration goes off first, so the sound and music presses after it are not
    // felt either and the count stays the same.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver.tapObject(sw(i).onImage));
        EXPECT_EQ(column(columns[i]), 1) << columns[i];
        EXPECT_EQ(sw(i).status->text(), tr("off"));
        EXPECT_TRUE(driver.isShown(sw(i).offImage));
        EXPECT_FALSE(driver.isShown(sw(i).onImage));
    }
    EXPECT_EQ(core::vibrationMode, core::VIBRATION_OFF);
    EXPECT_EQ(core::soundMode, core::SOUND_OFF);
    EXPECT_EQ(core::musicMode, core::MUSIC_OFF);
    EXPECT_EQ(platform::device::vibrationCount(), vibrations);
    EXPECT_FALSE(platform::audio::streamPlaying());
    EXPECT_EQ(platform::db::asInt(core::settingsInfo.at(0), "option10"), 1) << "the row in memory follows";

    for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(driver.tapObject(sw(i).offImage));
    // On again: the vibration press is felt, and so are the two after it.
    EXPECT_EQ(platform::device::vibrationCount(), vibrations + 3);
    for (const char* c : columns) EXPECT_EQ(column(c), 0) << c;
    EXPECT_TRUE(platform::audio::streamPlaying());
    EXPECT_EQ(platform::audio::currentStream(), core::bgMusic);

    // A new visit shows what was stored.
    ASSERT_TRUE(driver.tapObject(sw(1).onImage));
    // A change to the scene already shown is ignored, so a new visit has to go through another
    // scene.
    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step();
    open();
    EXPECT_TRUE(driver.isShown(sw(1).offImage));
    EXPECT_EQ(sw(1).status->text(), tr("off"));
}

TEST_F(Settings, TheNookHasNoVibrationRow) {
    core::isNook = true;
    open();
    EXPECT_FALSE(driver.isShown(sw(0).onImage));
    EXPECT_FALSE(driver.isShown(sw(0).offImage));
    EXPECT_FALSE(driver.isShown(st().labels[0]));
    EXPECT_TRUE(driver.isShown(sw(1).onImage));
    // The switches keep their indexes without the vibration row: 2 still writes option10.
    ASSERT_TRUE(driver.tapObject(sw(2).onImage));
    EXPECT_EQ(column("option10"), 1);
}

TEST_F(Settings, TheLanguageChooserStoresTheKeyAndTheTextsFollowOnTheNextVisit) {
    open();
    // Kept as text, because tr() answers in the new language once the key has changed.
    const std::string englishTitle = tr("settings");
    ASSERT_TRUE(driver.tapName("LanguageButton"));
    ASSERT_NE(st().chooser, nullptr);
    // The chooser opens on the current language: 0 is English, and German below is 2.
    EXPECT_EQ(st().chooser->chosen, 0);
    screenshot("settings-language.png");

    // Ok without a touch writes the current language again.
    ASSERT_TRUE(driver.tapName("languageOk"));
    EXPECT_EQ(st().chooser, nullptr);
    EXPECT_EQ(storedLanguage(), "english");

    // Its close image changes nothing.
    ASSERT_TRUE(driver.tapName("LanguageButton"));
    ASSERT_TRUE(driver.tapName("language-german"));
    ASSERT_TRUE(driver.tapName("chooserClose"));
    // Picking a language only marks it in the chooser; the key changes on languageOk.
    EXPECT_EQ(core::translationKey, "english");

    ASSERT_TRUE(driver.tapName("LanguageButton"));
    ASSERT_TRUE(driver.tapName("language-german"));
    EXPECT_EQ(st().chooser->chosen, 2);
    ASSERT_TRUE(driver.tapName("languageOk"));
    EXPECT_EQ(core::translationKey, "german");
    EXPECT_EQ(storedLanguage(), "german");
    EXPECT_EQ(st().languageStatus->text(), "Deutsch") << "the language is named, in its own words";
    EXPECT_TRUE(driver.findByText(englishTitle)) << "the screen keeps its texts until it is built again";

    ASSERT_TRUE(platform::scenes::changeScene("blank"));
    driver.step();
    open();
    EXPECT_NE(tr("settings"), englishTitle);
    EXPECT_TRUE(driver.findByText(tr("settings")));
    EXPECT_TRUE(driver.findByText(tr("vibration")));
    EXPECT_TRUE(driver.findByText("Sprache")) << "the buttons are labelled in the player's language";
    EXPECT_TRUE(driver.findByText("Mehr..."));
}

TEST_F(Settings, TheButtonsSetTheModesOfTheScreensTheyOpen) {
    core::setPlayerName("Sunny Zoo");
    struct Case {
        const char* button;
        const char* scene;
        // The global that the button must set to 1. The loop puts it back to 0, so no mode carries
        // over into the next round.
        int* mode;
    };
    for (const auto& c : {Case{"PasswordButton", "selectpassword", &core::selectPasswordMode},
                          Case{"AvatarButton", "selectavatar", &core::selectAvatarMode},
                          Case{"Player NameButton", "selectzooname", &core::selectPlayerName}}) {
        SCOPED_TRACE(c.button);
        open();
        EXPECT_EQ(st().nameStatus->text(), "Sunny Zoo");
        // Four stars stand for the password, although this test never sets one.
        EXPECT_TRUE(driver.findByText("****"));
        ASSERT_TRUE(driver.tapName(c.button));
        driver.step();
        EXPECT_EQ(platform::scenes::currentSceneName(), c.scene);
        EXPECT_EQ(*c.mode, 1);
        *c.mode = 0;
    }
    open();
    ASSERT_TRUE(driver.tapName("closeButton"));
    driver.step();
    EXPECT_EQ(platform::scenes::currentSceneName(), "zoocage");
}

TEST_F(Settings, MoreOpensTheAdminToolsOverTheScreen) {
    open();
    ASSERT_TRUE(driver.tapName("More...Button"));
    auto tools = social::admintool::current();
    ASSERT_NE(tools, nullptr);
    // The tools hang in the screen's own group, so they need no scene change and settings stays
    // current beneath them.
    EXPECT_EQ(tools->root->parent(), st().root.get());
    EXPECT_EQ(platform::scenes::currentSceneName(), "settings");
}

TEST_F(Settings, TheOverlayFormSharesTheSwitches) {
    // Stands in for the screen that would hold the overlay: it lends its group and counts the open
    // and the close it is told of.
    auto host = std::make_shared<socialtest::CountingHost>(platform::Group::create(platform::scenes::view().get()));
    auto overlay = ui::overlays::open("settingsmodule", host);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(host->opens, 1);
    EXPECT_TRUE(driver.findByText("Vibration"));
    ASSERT_TRUE(driver.tapName("soundOn"));
    EXPECT_EQ(column("option3"), 1);
    EXPECT_TRUE(driver.findByText("Off"));
    ASSERT_TRUE(driver.tapName("closeButton"));
    EXPECT_EQ(host->closes, 1);
    EXPECT_FALSE(overlay->isOpen());
}

}  // namespace
