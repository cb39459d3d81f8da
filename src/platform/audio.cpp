/*
 * Plays short sounds on numbered channels and one stream at a time, through SDL_mixer or, with no
 * device open, on a silent clock that counts polls. Loading hands out ids, which the play calls
 * look up in one shared State. A stream that runs out, is stopped or is replaced has its callback
 * queued, and poll() delivers it, so callbacks run neither on the mixer's thread nor inside a stop
 * call. poll() must run at a steady rate, because it advances the silent clock and notices when
 * streams end.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/latelibs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform::audio {
namespace {

// Lengths assumed in silent mode for files whose duration cannot be read as WAV: a second for a
// sound, a minute for a stream.
constexpr double kUnknownSoundMs = 1000;
constexpr double kUnknownStreamMs = 60000;
// Cannot collide with a real end frame: the frame count starts at 0 and only grows between resets.
constexpr long long kForever = -1;

struct Sound {
    Mix_Chunk* chunk = nullptr;  // null without a device
    double ms = 0;
};

struct Stream {
    Mix_Music* music = nullptr;  // null without a device
    double ms = 0;
};

// The stream now playing. With a device its end is recognised by generation, in silent mode by
// endFrame.
struct Playing {
    StreamId id = 0;
    std::function<void(bool)> onDone;
    std::uint64_t generation = 0;
    long long endFrame = kForever;  // silent clock
};

// The device flag picks the branch in most functions. Channel ends and stream end frames have a
// meaning only while it is false.
struct State {
    bool device = false;
    std::map<SoundId, Sound> sounds;
    std::map<StreamId, Stream> streams;
    std::map<SoundId, int> plays;
    // Ids start at 1 so that 0 can report a failed load.
    int nextSound = 1, nextStream = 1;
    long long frame = 0;
    // Silent mode: the frame at which each sound channel falls free (kForever: looping).
    std::array<long long, kSoundChannels> channelEnd{};
    std::array<bool, kSoundChannels> channelBusy{};
    std::optional<Playing> stream;
    // Grows with each stream started and is not reset with the rest, so a late notice about an old
    // stream cannot match a new one.
    std::uint64_t generation = 0;
    // Completions waiting for the next poll, in the order they happened.
    std::vector<std::pair<std::function<void(bool)>, bool>> pending;
    int resets = 0;  // a callback that resets drops the rest of the delivery
};

State& state() {
    static State s;
    return s;
}

// Handover from the mixer's thread: the hook records the generation of the stream
// that ended; poll() compares it with the stream it believes is playing. Stopping a
// stream clears gPlayingGeneration first, so a halt (which also calls the hook)
// records nothing.
std::atomic<std::uint64_t> gPlayingGeneration{0};
std::atomic<std::uint64_t> gFinishedGeneration{0};

// Runs on the mixer's thread, so it touches nothing but the two atomics. Generation 0 means that
// no end is expected.
void SDLCALL onMusicFinished() {
    const std::uint64_t g = gPlayingGeneration.load();
    if (g != 0) gFinishedGeneration.store(g);
}

// Rounds up to whole polls, with at least one. At 30 polls a second, 1010 ms is 30.3 and becomes
// 31. The small subtraction keeps a rounding error in an exact 30 from making it 31.
long long framesFor(double ms) {
    const long long n = static_cast<long long>(std::ceil(ms / kPollMs - 1e-6));
    return n < 1 ? 1 : n;
}

// Least significant byte first: 44 AC 00 00 in hex is 44100. The top byte is widened before its
// shift, which could otherwise reach the sign bit of an int.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

// Length in ms of a RIFF/WAVE file, or nothing when it is not one.
std::optional<double> wavDurationMs(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    unsigned char head[12];
    if (!f.read(reinterpret_cast<char*>(head), 12) || std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    std::uint32_t byteRate = 0;
    std::uint64_t pos = 12;
    unsigned char chunk[8];
    // Walks the chunks by their eight-byte headers, stepping over unknown ones, until the data
    // chunk or the end of the file.
    while (!ec && f.seekg(static_cast<std::streamoff>(pos)) && f.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::string tag(reinterpret_cast<char*>(chunk), 4);
        const std::uint64_t size = le32(chunk + 4);
        if (tag == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !f.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            byteRate = le32(fmt + 8);
        } else if (tag == "data") {
            // The data length means nothing without a byte rate, so a data chunk that comes before
            // the format, or a rate of zero, gives no duration.
            if (byteRate == 0) return std::nullopt;
            // A streamed file may leave the size open; the rest of the file is the data.
            const std::uint64_t available = fileSize > pos + 8 ? fileSize - pos - 8 : 0;
            // At 176400 bytes a second, 352800 bytes of data last 2000 ms.
            return static_cast<double>(std::min(size, available)) * 1000.0 / byteRate;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return std::nullopt;
}

// Refuses directories, and opens the file to find out whether it can be read.
bool readableFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    return std::ifstream(path, std::ios::binary).good();
}

// The mixer reads files through this, so it picks the decoder from the bytes and
// never from the name: a WAV saved as "x.mp3" is read as the WAV it is.
SDL_RWops* openBytes(const std::string& path) { return SDL_RWFromFile(path.c_str(), "rb"); }

// Length in ms of a decoded sound, from its size in the device's sample format.
double chunkMs(const Mix_Chunk& chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (mixcalls::QuerySpec(&freq, &format, &channels) == 0 || freq <= 0 || channels <= 0) return 0;
    const double frameBytes = SDL_AUDIO_BITSIZE(format) / 8.0 * channels;
    // The mixer has already converted the chunk, so the device's rate applies, not the file's. At
    // 44100 Hz, 16-bit stereo takes 4 bytes a frame, so 176400 bytes are 1000 ms.
    return chunk.alen / frameBytes * 1000.0 / freq;
}

const char* musicTypeName(Mix_MusicType type) {
    switch (type) {
        case MUS_WAV: return "WAV";
        case MUS_MOD:
        case MUS_MODPLUG_UNUSED: return "MOD";
        case MUS_MID: return "MIDI";
        case MUS_OGG: return "OGG";
        case MUS_MP3:
        case MUS_MP3_MAD_UNUSED: return "MP3";
        case MUS_FLAC: return "FLAC";
        case MUS_OPUS: return "OPUS";
        default: return "";
    }
}

// Ends the current stream's playback, queueing its completion.
void endStream(bool ranToEnd) {
    State& s = state();
    // With nothing playing no completion is queued, so stopping twice reports once.
    if (!s.stream) return;
    gPlayingGeneration.store(0);
    if (s.device) mixcalls::HaltMusic();
    s.pending.emplace_back(std::move(s.stream->onDone), ranToEnd);
    s.stream.reset();
}

// Waiting callbacks are discarded uncalled. Playback is halted before chunks and music are freed,
// as the mixer may still be reading them.
void dropEverything() {
    State& s = state();
    gPlayingGeneration.store(0);
    gFinishedGeneration.store(0);
    if (s.device) {
        mixcalls::HaltMusic();
        mixcalls::HaltChannel(-1);
    }
    s.stream.reset();
    s.pending.clear();
    for (auto& [id, snd] : s.sounds) {
        if (snd.chunk) mixcalls::FreeChunk(snd.chunk);
    }
    for (auto& [id, st] : s.streams) {
        if (st.music) mixcalls::FreeMusic(st.music);
    }
    s.sounds.clear();
    s.streams.clear();
    s.plays.clear();
    // Numbering starts over, so an id kept from before a reset can later name a different sound or
    // stream.
    s.nextSound = s.nextStream = 1;
    s.frame = 0;
    s.channelBusy.fill(false);
    s.channelEnd.fill(0);
    ++s.resets;
}

}  // namespace

// Returns whether a device is open. A false result is no obstacle to the rest: loading and playing
// go on with the silent clock.
bool init(bool enableDevice) {
    State& s = state();
    if (s.device || !enableDevice) return s.device;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("audio: no sound device (%s); playing silently", SDL_GetError());
        return false;
    }
    if (mixcalls::OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_Log("audio: cannot open the sound device (%s); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixcalls::AllocateChannels(kSoundChannels);
    mixcalls::HookMusicFinished(onMusicFinished);
    s.device = true;
    return true;
}

void shutdown() {
    State& s = state();
    // Has to come while the device flag is still set and the mixer open, since halting and freeing
    // go through the mixer.
    dropEverything();
    if (s.device) {
        mixcalls::HookMusicFinished(nullptr);
        mixcalls::CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.device = false;
    }
}

bool deviceOpen() { return state().device; }

SoundId loadSound(const std::string& path) {
    State& s = state();
    if (!readableFile(path)) return 0;
    Sound snd;
    if (s.device) {
        // The 1 makes the mixer close the opened file, whether or not loading succeeds.
        snd.chunk = mixcalls::LoadWAV_RW(openBytes(path), 1);
        if (!snd.chunk) return 0;
        snd.ms = chunkMs(*snd.chunk);
    } else {
        snd.ms = wavDurationMs(path).value_or(kUnknownSoundMs);
    }
    const SoundId id = s.nextSound++;
    s.sounds[id] = snd;
    return id;
}

// Returns the channel, counted from 1, or -1 for an unknown sound or when no channel can be had.
// loops counts repeats, so 0 plays once and a negative value plays without end.
int playSound(SoundId sound, int loops) {
    State& s = state();
    auto it = s.sounds.find(sound);
    if (it == s.sounds.end()) return -1;
    int channel = -1;
    if (s.device) {
        const int c = mixcalls::PlayChannel(-1, it->second.chunk, loops);
        if (c < 0) return -1;
        channel = c + 1;
    } else {
        for (int c = 0; c < kSoundChannels; ++c) {
            if (!s.channelBusy[c]) {
                s.channelBusy[c] = true;
                // A 500 ms sound with loops 2 plays three times and holds its channel for 1500 ms.
                s.channelEnd[c] = loops < 0 ? kForever : s.frame + framesFor(it->second.ms * (1 + loops));
                channel = c + 1;
                break;
            }
        }
        if (channel < 0) return -1;
    }
    // Counts successful starts only; stopping a sound does not lower it.
    ++s.plays[sound];
    return channel;
}

bool channelPlaying(int channel) {
    State& s = state();
    if (channel == kMusicChannel) return streamPlaying();
    if (channel < 1 || channel > kSoundChannels) return false;
    return s.device ? mixcalls::Playing(channel - 1) != 0 : s.channelBusy[channel - 1];
}

int playCount(SoundId sound) {
    auto it = state().plays.find(sound);
    return it == state().plays.end() ? 0 : it->second;
}

void stopChannel(int channel) {
    State& s = state();
    if (channel == kMusicChannel) {
        stopStream();
    } else if (channel >= 1 && channel <= kSoundChannels) {
        if (s.device) mixcalls::HaltChannel(channel - 1);
        // Has no effect with a device, where channelPlaying() asks the mixer instead.
        s.channelBusy[channel - 1] = false;
    }
}

void stopAll() {
    State& s = state();
    if (s.device) mixcalls::HaltChannel(-1);
    s.channelBusy.fill(false);
    stopStream();
}

StreamId loadStream(const std::string& path) {
    State& s = state();
    if (!readableFile(path)) return 0;
    Stream st;
    if (s.device) {
        // Not Mix_LoadMUS: that chooses the decoder by the file's extension.
        st.music = mixcalls::LoadMUSType_RW(openBytes(path), MUS_NONE, 1);
        if (!st.music) return 0;
        // The mixer reports an unknown duration as -1, which becomes a length of 0.
        st.ms = std::max(0.0, mixcalls::MusicDuration(st.music) * 1000.0);
    } else {
        st.ms = wavDurationMs(path).value_or(kUnknownStreamMs);
    }
    const StreamId id = s.nextStream++;
    s.streams[id] = st;
    return id;
}

int playStream(StreamId stream, std::function<void(bool)> onDone, int loops) {
    State& s = state();
    auto it = s.streams.find(stream);
    if (it == s.streams.end()) return -1;
    // The previous stream ends before the new one is tried, and its callback gets false. An
    // unknown id has returned above and leaves it playing.
    endStream(false);
    Playing p;
    p.id = stream;
    p.onDone = std::move(onDone);
    p.generation = ++s.generation;
    if (s.device) {
        // Set before playback starts, because a very short stream could end on the mixer's thread
        // before PlayMusic returns.
        gPlayingGeneration.store(p.generation);
        // The mixer counts plays, not repeats (0 and 1 both mean once).
        if (mixcalls::PlayMusic(it->second.music, loops < 0 ? -1 : loops + 1) != 0) {
            gPlayingGeneration.store(0);
            SDL_Log("audio: cannot play a stream: %s", Mix_GetError());
            // The new stream's callback is dropped uncalled; the caller learns of the failure from
            // the -1.
            return -1;
        }
    } else {
        p.endFrame = loops < 0 ? kForever : s.frame + framesFor(it->second.ms * (1 + loops));
    }
    s.stream = std::move(p);
    return kMusicChannel;
}

void stopStream() { endStream(false); }

// Stays true until a poll notices the end, even if the mixer has already run out.
bool streamPlaying() { return state().stream.has_value(); }

// Empty for an unknown id and for a stream loaded without a device.
std::string streamFormat(StreamId stream) {
    auto it = state().streams.find(stream);
    if (it == state().streams.end() || !it->second.music) return "";
    return musicTypeName(mixcalls::GetMusicType(it->second.music));
}

double streamLengthMs(StreamId stream) {
    auto it = state().streams.find(stream);
    return it == state().streams.end() ? 0 : it->second.ms;
}

double soundLengthMs(SoundId sound) {
    auto it = state().sounds.find(sound);
    return it == state().sounds.end() ? 0 : it->second.ms;
}

StreamId currentStream() { return state().stream ? state().stream->id : 0; }

void poll() {
    State& s = state();
    ++s.frame;
    if (!s.device) {
        for (int c = 0; c < kSoundChannels; ++c) {
            if (s.channelBusy[c] && s.channelEnd[c] != kForever && s.frame >= s.channelEnd[c]) s.channelBusy[c] = false;
        }
    }
    // Taking and clearing in one step counts each notice once. A notice for generation 4 while 5
    // is playing matches nothing and is dropped.
    const std::uint64_t finished = gFinishedGeneration.exchange(0);
    if (s.stream) {
        const bool ended = s.device ? finished == s.stream->generation
                                    : s.stream->endFrame != kForever && s.frame >= s.stream->endFrame;
        if (ended) endStream(true);
    }
    // Callbacks may start or stop streams; what they queue is delivered next frame.
    auto due = std::move(s.pending);
    // A moved-from vector has no promised content, so it is emptied explicitly before callbacks
    // queue into it.
    s.pending.clear();
    const int resets = s.resets;
    for (auto& [fn, ranToEnd] : due) {
        // A reset from inside a callback discards pending completions, and those already taken
        // into `due` must go with them.
        if (s.resets != resets) break;
        if (fn) fn(ranToEnd);
    }
}

// Only queues the completion, with true; the callback still waits for the next poll.
void finishStreamForTest() { endStream(true); }

// Unlike shutdown(), leaves the device open.
void reset() { dropEverything(); }

}  // namespace platform::audio
