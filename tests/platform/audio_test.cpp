/*
 * Tests sound and music playback in two modes: silent, where time is counted in calls of poll(),
 * and on SDL's dummy device, where the real mixer runs in real time. Sounds take numbered
 * channels, while music is one stream at a time on a channel of its own. The end of a stream
 * reaches its callback only from poll(), with true if it ran out and false if it was stopped or
 * replaced. The fixtures write small files into a temporary directory, start the module and shut
 * it down again. One test also decodes the game's listed sound files.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/dailycounters.h"
#include "core/sound.h"
#include "platform/files.h"

namespace audio = platform::audio;
namespace fs = std::filesystem;

namespace {

// A 22050 Hz mono 16-bit PCM WAV of silence.
void writeWav(const fs::path& path, int ms) {
    // 100 ms give 2205 samples, or 4410 bytes of data. The product is 32 bits wide, which holds
    // for lengths up to about 194 seconds.
    const std::uint32_t samples = 22050u * ms / 1000;
    std::string b = "RIFF";
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // The size counts what follows this field: 36 bytes of remaining header plus the data, so 4446
    // for 100 ms.
    put(36 + samples * 2, 4);
    b += "WAVEfmt ";
    // The format block: 16 bytes long, PCM, one channel, 22050 samples a second, 44100 bytes a
    // second, 2 bytes a sample, 16 bits.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    b += "data";
    put(samples * 2, 4);
    b.append(samples * 2, '\0');
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << b;
}

// The sound and music files named in the lists of built-in files.
std::vector<std::string> listedSoundFiles() {
    std::vector<fs::path> lists;
    for (const auto& entry : fs::directory_iterator(fs::path(WILDNEST_SOURCE_DIR) / "tools" / "assets")) {
        if (entry.path().extension() == ".txt") lists.push_back(entry.path());
    }
    // A directory is read in no fixed order; sorting keeps the order of the names the same from
    // run to run.
    std::sort(lists.begin(), lists.end());
    std::vector<std::string> names;
    for (const fs::path& list : lists) {
        std::ifstream in(list);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind, name;
            // Only the first two words of a line count. A blank line leaves `kind` empty and is
            // passed over.
            words >> kind >> name;
            if (kind == "sound" || kind == "music") names.push_back(name);
        }
    }
    return names;
}

// The format a file's first bytes announce, as the audio module names it.
std::string formatByHeader(const std::string& path) {
    // Starts as zeros, so a missing or very short file matches no signature and gives the empty
    // string.
    std::string head(12, '\0');
    std::ifstream(path, std::ios::binary).read(head.data(), 12);
    // char may be signed, in which case a stored 0xff would compare as -1 and the MP3 test would
    // fail.
    const auto byte = [&head](int i) { return static_cast<unsigned char>(head[i]); };
    if (head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0) return "WAV";
    if (head.compare(0, 4, "OggS") == 0) return "OGG";
    if (head.compare(0, 4, "fLaC") == 0) return "FLAC";
    // An MP3 begins with an ID3 tag or directly with a frame, whose first 11 bits are set: 0xff,
    // then a byte such as 0xfb, where 0xfb & 0xe0 is 0xe0.
    if (head.compare(0, 3, "ID3") == 0 || (byte(0) == 0xff && (byte(1) & 0xe0) == 0xe0)) return "MP3";
    return "";
}

// Collects what is written to the error stream (file descriptor 2) while it lives.
class ErrorStreamCapture {
public:
    ErrorStreamCapture() : file_(std::tmpfile()) {
        // Text still waiting in the buffer belongs to the real stream and has to leave before
        // descriptor 2 is redirected.
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
    }
    // Puts the stream back if a test left early; after finish() the file pointer is null and
    // nothing is done twice.
    ~ErrorStreamCapture() {
        if (file_) finish();
    }
    // May be called once only, as it closes both the saved descriptor and the file. The flush
    // comes before the switch back, otherwise the last captured text would go to the real stream.
    std::string finish() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::string text;
        // Writing through descriptor 2 moved the shared file position to the end, so reading has
        // to go back to the start.
        std::rewind(file_);
        // `c` is an int so that a byte of 0xff is not taken for the end of the file.
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        std::fclose(file_);
        file_ = nullptr;
        return text;
    }

private:
    // Owned until finish() closes it; null means the capture is over.
    std::FILE* file_;
    int saved_ = -1;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        dir_ = fs::temp_directory_path() / ("wildnest_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeWav(dir_ / "short.wav", 100);
        writeWav(dir_ / "second.wav", 1000);
        std::ofstream(dir_ / "noise.mp3") << "not a sound at all";
    }
    void TearDown() override {
        // The module lets go of its sounds and streams before the files behind them are deleted.
        audio::shutdown();
        fs::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Every case runs without a device and on SDL's dummy device (the real mixer, real time).
class AudioModeTest : public AudioTest, public ::testing::WithParamInterface<bool> {
protected:
    // The driver is chosen through the environment before init(), since SDL reads it when audio
    // starts. init() returns whether a device is in use, so it must equal the parameter.
    void SetUp() override {
        AudioTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(audio::init(GetParam()), GetParam());
    }
    // Polls frame by frame (with real time passing for the device) until pred holds.
    bool pollUntil(const std::function<bool()>& pred, int maxFrames = 200) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            audio::poll();
            if (GetParam()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pred();
    }
};

INSTANTIATE_TEST_SUITE_P(Modes, AudioModeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Device" : "Silent"; });

// Id 0 stands for a failed load and is harmless to play: the answer is -1 and nothing is counted.
// Only the device mode rejects noise.mp3, because silent mode does not reject a file for its
// content.
TEST_P(AudioModeTest, FilesThatDoNotLoadGiveZeroAndPlayNothing) {
    EXPECT_EQ(audio::loadSound(path("missing.wav")), 0);
    EXPECT_EQ(audio::loadSound(dir_.string()), 0);
    EXPECT_EQ(audio::loadStream(path("missing.mp3")), 0);
    if (GetParam()) {
        // The mixer looks at the content: a file that is no sound does not load.
        EXPECT_EQ(audio::loadSound(path("noise.mp3")), 0);
        EXPECT_EQ(audio::loadStream(path("noise.mp3")), 0);
    }
    EXPECT_EQ(audio::playSound(0), -1);
    EXPECT_EQ(audio::playCount(0), 0);

    const audio::StreamId good = audio::loadStream(path("second.wav"));
    ASSERT_NE(good, 0);
    int calls = 0;
    // Both callbacks raise the same counter, so its staying at 0 shows that the good stream was
    // not stopped and the failed one reported nothing.
    ASSERT_EQ(audio::playStream(good, [&](bool) { ++calls; }), audio::kMusicChannel);
    // A stream that failed to load changes nothing: the music goes on.
    EXPECT_EQ(audio::playStream(0, [&](bool) { ++calls; }), -1);
    audio::poll();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(audio::currentStream(), good);
}

TEST_P(AudioModeTest, StoppedAndReplacedStreamsReportFalseOnceAtTheNextPoll) {
    const audio::StreamId a = audio::loadStream(path("second.wav"));
    const audio::StreamId b = audio::loadStream(path("second.wav"));
    std::vector<std::string> log;
    // The name is copied into each callback, because the parameter is gone by the time poll()
    // calls it.
    auto recorder = [&log](std::string name) {
        return [&log, name](bool ranToEnd) { log.push_back(name + (ranToEnd ? ":end" : ":stopped")); };
    };

    audio::playStream(a, recorder("a"), 3);
    audio::playStream(b, recorder("b"));
    EXPECT_TRUE(log.empty()) << "completions wait for poll";
    EXPECT_EQ(audio::currentStream(), b);
    audio::poll();
    EXPECT_EQ(log, std::vector<std::string>{"a:stopped"});

    // Stopping the music by its channel counts as stopping the stream; the two stops after it find
    // nothing playing and add no second report.
    audio::stopChannel(audio::kMusicChannel);
    EXPECT_FALSE(audio::streamPlaying());
    audio::stopStream();
    audio::stopAll();
    for (int i = 0; i < 5; ++i) audio::poll();
    EXPECT_EQ(log, (std::vector<std::string>{"a:stopped", "b:stopped"}));

    // Repeats without end, so only the forced finish can produce the ":end".
    audio::playStream(a, recorder("forced"), -1);
    audio::finishStreamForTest();
    audio::stopStream();  // already over: nothing more to report
    audio::poll();
    audio::poll();
    EXPECT_EQ(log.back(), "forced:end");
    EXPECT_EQ(log.size(), 3u);

    // reset drops what is waiting without calling it.
    audio::playStream(a, recorder("dropped"));
    audio::stopStream();
    audio::reset();
    audio::poll();
    EXPECT_EQ(log.size(), 3u);
}

TEST_P(AudioModeTest, StreamRunsToItsEndAndCompletionsCanChainTheNext) {
    const audio::StreamId shortStream = audio::loadStream(path("short.wav"));
    ASSERT_NE(shortStream, 0);
    std::vector<bool> results;
    std::vector<long> endedAtFrame;
    std::vector<std::chrono::steady_clock::time_point> endedAt;
    long frame = 0;
    // Each completion starts the next play, as a music playlist does, three in all.
    std::function<void(bool)> next = [&](bool ranToEnd) {
        results.push_back(ranToEnd);
        endedAtFrame.push_back(frame);
        endedAt.push_back(std::chrono::steady_clock::now());
        if (results.size() < 3) {
            // The first completion asks for one repeat and the second for none, so the three plays
            // run once, twice and once.
            EXPECT_EQ(audio::playStream(shortStream, next, results.size() == 1 ? 1 : 0), audio::kMusicChannel);
        }
    };
    audio::playStream(shortStream, next);
    const bool chained = pollUntil([&] {
        ++frame;
        return results.size() == 3;
    });
    ASSERT_TRUE(chained);
    EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(audio::streamPlaying());
    // Silent mode runs at 30 frames a second: the plays end at 3, then 3 + 6 = 9, then 9 + 3 = 12.
    if (!GetParam()) {
        // 100 ms is 3 frames; the second play is repeated once (6 frames).
        EXPECT_EQ(endedAtFrame, (std::vector<long>{3, 9, 12}));
    } else {
        // The device plays in real time: the repeated play takes twice 100 ms.
        EXPECT_GE(endedAt[1] - endedAt[0], std::chrono::milliseconds(150));
    }
}

TEST_P(AudioModeTest, SoundsTakeFreeChannelsAndNeverInterruptOne) {
    const audio::SoundId loop = audio::loadSound(path("short.wav"));
    ASSERT_NE(loop, 0);
    std::vector<int> channels;
    // Endless repeats keep each channel busy for the checks that follow.
    for (int i = 0; i < audio::kSoundChannels; ++i) channels.push_back(audio::playSound(loop, -1));
    for (int i = 0; i < audio::kSoundChannels; ++i) {
        EXPECT_EQ(channels[i], i + 1);
        EXPECT_TRUE(audio::channelPlaying(i + 1));
    }
    EXPECT_EQ(audio::playSound(loop), -1) << "every channel busy";
    EXPECT_TRUE(audio::channelPlaying(1));
    // The refused play is not counted.
    EXPECT_EQ(audio::playCount(loop), audio::kSoundChannels);

    // With only channel 5 free, the next sound must land there, which shows that channels are
    // looked up by being free and not handed out in turn.
    audio::stopChannel(5);
    EXPECT_FALSE(audio::channelPlaying(5));
    EXPECT_EQ(audio::playSound(loop), 5);
    audio::stopAll();
    EXPECT_FALSE(audio::channelPlaying(1));

    // A sound played once lets its channel go after its length.
    const int once = audio::playSound(loop);
    ASSERT_GE(once, 1);
    EXPECT_TRUE(pollUntil([&] { return !audio::channelPlaying(once); }));
}

// Loads each listed file both as a stream and as a sound while the error stream is captured,
// because decoders may complain there and still succeed.
TEST_F(AudioTest, EveryGameSoundDecodesAsWhatItIsAndQuietly) {
    // The mixer's real decoders, on SDL's dummy device.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio::init(true));
    const std::vector<std::string> names = listedSoundFiles();
    ASSERT_FALSE(names.empty());
    struct Loaded {
        std::string name;
        audio::StreamId stream;
        audio::SoundId sound;
    };
    std::vector<Loaded> loaded;
    ErrorStreamCapture capture;
    for (const std::string& name : names) {
        const std::string file = platform::files::pathFor(name, platform::BaseDir::Resource);
        loaded.push_back({name, audio::loadStream(file), audio::loadSound(file)});
    }
    // And through the game's own loaders, under the names they ask for.
    core::loadMusic();
    core::loadSoundEffects();
    // Ends the capture before the first check, so that messages printed from here on reach the
    // real error stream.
    const std::string errors = capture.finish();

    EXPECT_EQ(errors, "") << "the decoders complained";
    for (const Loaded& l : loaded) {
        SCOPED_TRACE(l.name);
        // The expected format comes from the file's own first bytes, not its extension, so a
        // wrongly named file is still compared with what it really is.
        const std::string expected = formatByHeader(platform::files::pathFor(l.name, platform::BaseDir::Resource));
        EXPECT_NE(expected, "") << "no known format";
        ASSERT_NE(l.stream, 0);
        EXPECT_EQ(audio::streamFormat(l.stream), expected);
        EXPECT_GT(audio::streamLengthMs(l.stream), 0);
        ASSERT_NE(l.sound, 0);
        // Decoded whole as a sound, it lasts as long as the stream says.
        EXPECT_NEAR(audio::soundLengthMs(l.sound), audio::streamLengthMs(l.stream), 50);
    }
    for (audio::StreamId s : {core::bgMusic, core::bgMusic2, core::bgMusic3}) {
        EXPECT_NE(audio::streamFormat(s), "");
        EXPECT_GT(audio::streamLengthMs(s), 0);
    }
    for (audio::SoundId s :
         {core::coinSound, core::guiSound, core::bounceSound, core::animal1Sound, core::animal2Sound}) {
        EXPECT_GT(audio::soundLengthMs(s), 0);
    }
    // The game keeps the loaded ids in globals; they are cleared here because the audio module is
    // shut down after the test.
    core::resetSound();
    core::resetDailyCounters();
}

TEST_F(AudioTest, SilentStreamLastsItsLengthInFrames) {
    // False is the wanted answer here: it says that no device is in use.
    ASSERT_FALSE(audio::init(false));
    struct Case {
        const char* file;
        int loops;
        // 1000 ms are 30 polls, so five plays of 100 ms take 5 * 3 = 15 and the assumed 60 seconds
        // take 1800.
        int frames;  // polls until ranToEnd
    } cases[] = {
        {"second.wav", 0, 30},    // 1000 ms
        {"short.wav", 0, 3},      // 100 ms
        {"short.wav", 4, 15},     // 5 plays of 100 ms
        {"noise.mp3", 0, 1800},   // not a WAV: counts as 60 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " loops " + std::to_string(c.loops));
        const audio::StreamId s = audio::loadStream(path(c.file));
        ASSERT_NE(s, 0);
        std::vector<bool> results;
        audio::playStream(s, [&](bool ranToEnd) { results.push_back(ranToEnd); }, c.loops);
        // Stops one poll short, so the checks hold the end to the exact frame: nothing before it,
        // one report on it and none after it.
        for (int i = 1; i < c.frames; ++i) audio::poll();
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(audio::streamPlaying());
        audio::poll();
        EXPECT_EQ(results, std::vector<bool>{true});
        audio::poll();
        EXPECT_EQ(results.size(), 1u);
    }
}

}  // namespace
