/*
 * Checks sound effects, the background music chain, the end of the app on system events and the
 * detection of the simulator. Music is started once and then continues by itself: when a track has
 * played its repeats, another game track is picked, as long as music is switched on. The audio
 * clock is silent and moves with the driver's frames, so track lengths are counted in frames.
 * Modes, music channel and platform flags are globals, which the tests set themselves before
 * relying on them.
 */
#include "core/sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "support/driver.h"

namespace {

namespace audio = platform::audio;

// The placeholder tracks last 20 seconds: 600 frames of the silent audio clock.
constexpr int kTrackFrames = 600;

class SoundTest : public ::testing::Test {
protected:
    // The modes are switched on again for each test because other tests turn them off. A stream
    // handle of 0 means the file failed to load, which would make the music tests pointless.
    void SetUp() override {
        core::soundMode = core::SOUND_ON;
        core::musicMode = core::MUSIC_ON;
        core::loadSoundEffects();
        core::loadMusic();
        ASSERT_NE(core::bgMusic, 0);
        ASSERT_NE(core::bgMusic2, 0);
        ASSERT_NE(core::bgMusic3, 0);
    }

    // Frames until the music falls silent; nothing within maxFrames.
    std::optional<int> framesUntilSilent(int maxFrames) {
        for (int i = 1; i <= maxFrames; ++i) {
            driver.step();
            if (!audio::streamPlaying()) return i;
        }
        return std::nullopt;
    }

    testsupport::GameDriver driver;
};

// Checks the ways a sound stays silent: sound switched off, no free channel, and a handle of 0.
// The play count shows whether a call really started something.
TEST_F(SoundTest, PlaySoundNeedsSoundOnAndAFreeChannel) {
    core::playSound(core::coinSound);
    EXPECT_EQ(audio::playCount(core::coinSound), 1);

    core::soundMode = core::SOUND_OFF;
    core::playSound(core::coinSound);
    EXPECT_EQ(audio::playCount(core::coinSound), 1);
    core::soundMode = core::SOUND_ON;

    // Every channel busy: nothing is played and nothing is cut short.
    while (audio::playSound(core::bounceSound, -1) > 0) {
    }
    core::playSound(core::guiSound);
    EXPECT_EQ(audio::playCount(core::guiSound), 0);
    for (int c = 1; c <= audio::kSoundChannels; ++c) EXPECT_TRUE(audio::channelPlaying(c)) << c;

    // A handle that failed to load plays nothing.
    audio::stopAll();
    core::playSound(0);
    for (int c = 1; c <= audio::kSoundChannels; ++c) EXPECT_FALSE(audio::channelPlaying(c));
}

TEST_F(SoundTest, EachTrackIsHeardTwoToFourTimes) {
    // With music switched off after the start, the track plays its repeats and
    // the chain ends there, so its whole length shows.
    std::set<int> plays;
    // The number of repeats is random, so many trials are needed before 2, 3 and 4 have all turned
    // up.
    for (int trial = 0; trial < 20; ++trial) {
        core::musicMode = core::MUSIC_ON;
        core::playMusic(core::bgMusic2);
        ASSERT_EQ(audio::currentStream(), core::bgMusic2);
        EXPECT_EQ(core::bgMusicChannel, audio::kMusicChannel);
        core::musicMode = core::MUSIC_OFF;
        // The limit is five track lengths, one more than the longest allowed run. Each result must
        // be a whole number of tracks: 1200, 1800 or 2400 frames.
        auto frames = framesUntilSilent(5 * kTrackFrames);
        ASSERT_TRUE(frames) << "trial " << trial;
        ASSERT_EQ(*frames % kTrackFrames, 0) << *frames;
        plays.insert(*frames / kTrackFrames);
        // Once the chain has ended by itself, the channel variable is back at its value for no
        // music.
        EXPECT_EQ(core::bgMusicChannel, -1);
    }
    EXPECT_EQ(plays, (std::set<int>{2, 3, 4}));
}

TEST_F(SoundTest, ChainGoesOnWithRandomGameTracks) {
    // Whatever started the chain (here the aquarium's fish tank), game tracks follow.
    auto tank = audio::loadStream(platform::files::pathFor("fishtank.mp3", platform::BaseDir::Resource));
    ASSERT_NE(tank, 0);
    core::playMusic(tank);
    std::set<audio::StreamId> heard;
    for (int i = 0; i < 40; ++i) {
        // Ends the current stream at once instead of waiting for its length; the following frame
        // lets the chain start the next one.
        audio::finishStreamForTest();
        driver.step();
        ASSERT_TRUE(audio::streamPlaying());
        heard.insert(audio::currentStream());
        EXPECT_EQ(core::bgMusicChannel, audio::kMusicChannel);
    }
    // The sets have to be equal, so the three game tracks all appear and the fish tank never comes
    // back.
    EXPECT_EQ(heard, (std::set<audio::StreamId>{core::bgMusic, core::bgMusic2, core::bgMusic3}));

    // A whole chain on the silent clock: the music never stops by itself.
    for (int f = 0; f < 12 * kTrackFrames; ++f) {
        driver.step();
        ASSERT_TRUE(audio::streamPlaying()) << f;
    }
}

// Stopping must also end the chain. A track that is stopped must not be taken for one that
// finished, or a new one would start.
TEST_F(SoundTest, StopMusicLeavesSilence) {
    // Nothing playing: nothing changes.
    core::stopMusic();
    EXPECT_EQ(core::bgMusicChannel, -1);
    EXPECT_FALSE(audio::streamPlaying());

    core::playMusic(core::bgMusic);
    driver.step(100);
    core::stopMusic();
    EXPECT_EQ(core::bgMusicChannel, -1);
    driver.step();
    EXPECT_FALSE(audio::streamPlaying());
    // Five track lengths are more than the longest run of four, so a successor still waiting to
    // start would be heard by then.
    driver.step(5 * kTrackFrames);
    EXPECT_FALSE(audio::streamPlaying());
    EXPECT_EQ(core::bgMusicChannel, -1);

    // Stopped and started again (an interior closing): one chain, from gameloop.mp3.
    core::playMusic(core::bgMusic3);
    // There is no frame between stop and start. If the end of the stopped track were handled late,
    // it could replace the new one on the next frame.
    core::stopMusic();
    core::playMusic(core::bgMusic);
    driver.step();
    EXPECT_EQ(audio::currentStream(), core::bgMusic);
    EXPECT_TRUE(audio::streamPlaying());
}

TEST_F(SoundTest, MusicOffPlaysNothingUntilSwitchedOn) {
    core::musicMode = core::MUSIC_OFF;
    // A request made while music is off is not remembered: switching the mode on starts nothing by
    // itself, so playMusic is called again below.
    core::playMusic(core::bgMusic);
    driver.step();
    EXPECT_FALSE(audio::streamPlaying());
    EXPECT_EQ(core::bgMusicChannel, -1);

    core::musicMode = core::MUSIC_ON;
    core::playMusic(core::bgMusic);
    EXPECT_EQ(audio::currentStream(), core::bgMusic);

    // A stream that failed to load plays nothing and leaves no channel.
    core::stopMusic();
    core::playMusic(0);
    EXPECT_FALSE(audio::streamPlaying());
    EXPECT_EQ(core::bgMusicChannel, -1);
}

TEST_F(SoundTest, SystemEventsEndTheAppOnlyOnAndroidAndMeep) {
    // Android has no flag of its own here; it is what remains when the other five are false.
    enum Flavour { Android, Meep, IPhone, Nook, Kindle, Simulator };
    struct Case {
        Flavour flavour;
        platform::SystemEventType event;
        bool exits;
    };
    using E = platform::SystemEventType;
    const Case cases[] = {
        {Android, E::ApplicationExit, true},    {Android, E::ApplicationSuspend, true},
        {Android, E::ApplicationResume, false}, {Android, E::ApplicationStart, false},
        {Meep, E::ApplicationExit, true},       {Meep, E::ApplicationSuspend, true},
        {Meep, E::ApplicationResume, false},    {IPhone, E::ApplicationExit, false},
        {IPhone, E::ApplicationSuspend, false}, {Nook, E::ApplicationSuspend, false},
        {Nook, E::ApplicationExit, false},      {Kindle, E::ApplicationSuspend, false},
        {Kindle, E::ApplicationExit, false},    {Simulator, E::ApplicationSuspend, false},
        {Simulator, E::ApplicationExit, false}, {Simulator, E::ApplicationResume, false},
    };
    for (const Case& c : cases) {
        // Clears the exit request of the case before, which would otherwise make the next case
        // look as if it had ended the app.
        platform::resetRuntime();
        core::isMeep = c.flavour == Meep;
        core::isIPhone = c.flavour == IPhone;
        core::isNook = c.flavour == Nook;
        core::isKindle = c.flavour == Kindle;
        core::isSimulator = c.flavour == Simulator;
        // The listener is registered after the flags are set, so it works with the flavour of this
        // case.
        core::registerSystemListener();
        platform::dispatchSystemEvent(c.event);
        EXPECT_EQ(platform::exitRequested(), c.exits)
            << "flavour " << c.flavour << ", event " << static_cast<int>(c.event);
    }
    // Leaves no exit request behind for the tests that follow.
    platform::resetRuntime();
}

TEST_F(SoundTest, SimulatorComesFromTheEnvironment) {
    const char* saved = std::getenv("WILDNEST_SIMULATOR");
    // The value is copied, because changing the variable can make the pointer from getenv invalid.
    const std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
    struct Case {
        const char* value;  // nullptr: unset
        bool simulator;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"false", false}, {"device", false},
                 {"1", true},      {"true", true}, {"Simulator", true}, {"yes", true}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("WILDNEST_SIMULATOR", c.value, 1);
        else
            unsetenv("WILDNEST_SIMULATOR");
        // Starting from the opposite value proves that the detection writes the flag in both
        // directions. An unset or empty variable, "0", "false" and "device" mean no simulator.
        core::isSimulator = !c.simulator;
        core::detectSimulator();
        EXPECT_EQ(core::isSimulator, c.simulator) << (c.value ? c.value : "(unset)");
    }
    // Puts the environment back as it was, including the case where the variable was not set,
    // since it is shared by the whole process.
    if (keep)
        setenv("WILDNEST_SIMULATOR", keep->c_str(), 1);
    else
        unsetenv("WILDNEST_SIMULATOR");
}

}  // namespace
