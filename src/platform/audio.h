// Sound effects and music.
//
// Short sounds play on a fixed set of channels, numbered 1 to kSoundChannels, each
// on a free one; when every channel is busy a sound is simply not played. One music
// stream plays at a time; its completion callback tells a stream that ran to its end
// (ranToEnd true) from one that was stopped or replaced (false), exactly once, always
// from poll() on the main thread.
//
// Without a sound device (none found, or init(false)) everything works silently and
// deterministically on a clock of poll() calls, 1000/30 ms each: a sound keeps its
// channel busy and a stream "plays" for the length read from its WAV header (files
// in other formats count as 1 s for a sound, 60 s for a stream).
#pragma once

#include <functional>
#include <string>

namespace platform::audio {

constexpr int kSoundChannels = 16;
// The channel number of the music, for callers that keep "the music's channel".
constexpr int kMusicChannel = kSoundChannels + 1;
constexpr double kPollMs = 1000.0 / 30.0;

using SoundId = int;   // 0: failed to load; plays nothing
using StreamId = int;  // 0: failed to load; plays nothing

// Opens the sound device when enableDevice is set; returns whether it is open.
// Failing to open it is not an error: audio then runs silently.
bool init(bool enableDevice);
// Stops everything (without calling completion callbacks), frees what was loaded
// and closes the device.
void shutdown();
bool deviceOpen();

// Loads a short sound (WAV, or any format the mixer knows). Sounds and streams are
// recognised by their content, whatever their file names end with.
SoundId loadSound(const std::string& path);
// Plays the sound on a free channel, `loops` extra times (-1: until stopped).
// Returns the channel (1 to kSoundChannels), or -1 when nothing was played.
int playSound(SoundId sound, int loops = 0);
// True while a channel (a sound channel or kMusicChannel) is playing.
bool channelPlaying(int channel);
// How many times the sound has started since the last reset().
int playCount(SoundId sound);
// Stops a sound channel; kMusicChannel stops the stream. Others are ignored.
void stopChannel(int channel);
// Stops every sound channel and the stream.
void stopAll();

StreamId loadStream(const std::string& path);
// The decoder a stream was opened with: "WAV", "MP3", "OGG", "FLAC", "OPUS", "MOD"
// or "MIDI"; "" without a device or for a stream that did not load.
std::string streamFormat(StreamId stream);
// The length of one play in ms: the decoder's with a device (0 when it cannot
// tell), the silent clock's without; 0 for a file that did not load.
double streamLengthMs(StreamId stream);
double soundLengthMs(SoundId sound);
// Starts the stream as the music, played 1 + `loops` times (-1: until stopped).
// A stream already playing is stopped first and reports ranToEnd false.
// Returns kMusicChannel, or -1 (nothing changes) for a stream that did not load.
int playStream(StreamId stream, std::function<void(bool ranToEnd)> onDone = {}, int loops = 0);
// Stops the music; its callback reports ranToEnd false. Nothing when none plays.
void stopStream();
// True from playStream until the stream's completion is reported.
bool streamPlaying();
// The stream playing now, 0 when none.
StreamId currentStream();

// Once per frame: advances the silent clock and delivers the completions (those
// reported by the mixer's thread and those of stopped streams). A callback that
// starts a new stream is fine; the new stream is timed from this frame.
void poll();

// Ends the current stream as if it had run to its end (reported at the next poll).
void finishStreamForTest();
// Stops everything without callbacks, forgets what was loaded, restarts the silent
// clock; the device stays as it is.
void reset();

}  // namespace platform::audio
