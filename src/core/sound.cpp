#include "core/sound.h"

#include <algorithm>
#include <cctype>

#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/resets.h"

namespace core {

SoundState soundState;

namespace {

platform::audio::StreamId loadResourceStream(const char* name) {
    std::string path = platform::files::pathFor(name, platform::BaseDir::Resource);
    platform::audio::StreamId id = path.empty() ? 0 : platform::audio::loadStream(path);
    if (!id) printDebug(std::string("music not loaded: ") + name);
    return id;
}

// Starts a stream as the music with 1 to 3 extra plays; its completion goes on
// with the chain.
void startMusic(platform::audio::StreamId stream) {
    const int loops = static_cast<int>(platform::rnd::integer(1, 3));
    bgMusicChannel = platform::audio::playStream(stream, newMusicLoop, loops);
}

}  // namespace

void loadMusic() {
    bgMusic = loadResourceStream("gameloop.mp3");
    bgMusic2 = loadResourceStream("gameloop2.mp3");
    bgMusic3 = loadResourceStream("gameloop3.mp3");
}

void playSound(platform::audio::SoundId sound) {
    if (soundMode != SOUND_ON) return;
    // Plays on a free channel or not at all: nothing is queued or cut short.
    platform::audio::playSound(sound, 0);
}

void playMusic(platform::audio::StreamId stream) {
    if (musicMode != MUSIC_ON) return;
    startMusic(stream);
}

void stopMusic() {
    if (bgMusicChannel == -1) return;
    platform::audio::stopChannel(bgMusicChannel);
    bgMusicChannel = -1;
}

void newMusicLoop(bool ranToEnd) {
    // A stopped or replaced playback ends its own chain; whatever replaced it
    // has a chain of its own.
    if (!ranToEnd) return;
    if (musicMode != MUSIC_ON) {
        bgMusicChannel = -1;
        return;
    }
    const platform::audio::StreamId tracks[] = {bgMusic, bgMusic2, bgMusic3};
    startMusic(tracks[platform::rnd::integer(1, 3) - 1]);
}

void onSystemEvent(platform::SystemEventType event) {
    // Only the Android market and MEEP builds end with the app: every change is
    // already in data.db, so nothing is written here.
    if (isSimulator || isNook || isKindle || isIPhone) return;
    if (event == platform::SystemEventType::ApplicationExit || event == platform::SystemEventType::ApplicationSuspend)
        platform::requestExit(0);
}

void registerSystemListener() {
    // One registration at a time, also across an engine reset that dropped it.
    if (soundState.systemListener) platform::removeSystemListener(soundState.systemListener);
    soundState.systemListener = platform::addSystemListener(onSystemEvent);
}

bool environmentIsSimulator() {
    std::string v = platform::device::environment("WILDNEST_SIMULATOR");
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    return v == "simulator" || v == "1" || v == "true" || v == "yes" || v == "on";
}

void detectSimulator() { isSimulator = environmentIsSimulator(); }

void resetSound() {
    if (soundState.systemListener) platform::removeSystemListener(soundState.systemListener);
    soundState = SoundState{};
}

const platform::ResetRegistration soundReset{platform::ResetOrder::Core, "core.sound", resetSound};

}  // namespace core
