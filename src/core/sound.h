// Sound effects, the background music chain, the application events and the
// detection of the development simulator.
//
// The music never stops by itself: each track is heard two to four times in a
// row and then hands over to one of the three game tracks drawn at random.
// Switching music off (or stopMusic) ends the chain; playMusic starts a new one.
#pragma once

#include <functional>
#include <string>

#include "platform/audio.h"
#include "platform/runtime.h"

namespace core {

// The music's state.
struct SoundState {
    // The three game tracks, opened as streams while the core loads; 0 until
    // then (or when a file did not load: playing it plays nothing).
    platform::audio::StreamId bgMusic = 0;   // "gameloop.mp3"
    platform::audio::StreamId bgMusic2 = 0;  // "gameloop2.mp3"
    platform::audio::StreamId bgMusic3 = 0;  // "gameloop3.mp3"
    // The channel of the music now playing; -1 when none.
    int bgMusicChannel = -1;
    // The engine's registration of onSystemEvent; 0 when none.
    platform::ListenerId systemListener = 0;
};
extern SoundState soundState;

inline platform::audio::StreamId& bgMusic = soundState.bgMusic;
inline platform::audio::StreamId& bgMusic2 = soundState.bgMusic2;
inline platform::audio::StreamId& bgMusic3 = soundState.bgMusic3;
inline int& bgMusicChannel = soundState.bgMusicChannel;


// Opens the three game tracks from the resource folder.
void loadMusic();

// Plays the sound once on a free channel when sound is on; with every channel
// busy nothing is played and nothing is interrupted.
void playSound(platform::audio::SoundId sound);
// Starts the stream as the music when music is on, heard 2 to 4 times, then
// the chain goes on with a random game track. Callers that replace the music
// call stopMusic first.
void playMusic(platform::audio::StreamId stream);
// Stops the music; a playback stopped here starts no next track.
void stopMusic();
// Completion of every music playback: after one that ran to its end, and with
// music on, a random game track follows.
void newMusicLoop(bool ranToEnd);

// The application-event handler. On the Android market and MEEP builds an exit
// or a suspend ends the app; on the iPhone, Nook and Kindle builds and in the
// simulator no event does anything.
void onSystemEvent(platform::SystemEventType event);
// Registers onSystemEvent with the engine, replacing an earlier registration.
void registerSystemListener();

// True for a WILDNEST_SIMULATOR value of "simulator", "1", "true", "yes" or "on".
bool environmentIsSimulator();
// Sets isSimulator from the environment.
void detectSimulator();

// Forgets the streams, the music channel, the close function and the listener
// registration (tests; the engine's own reset drops the listener itself).
void resetSound();

}  // namespace core
