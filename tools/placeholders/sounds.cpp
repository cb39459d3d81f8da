/*
 * Synthesises a list entry's tone and writes it as a WAV file. The whole file is built in one
 * string, a 44-byte header and then the samples, with numbers appended low byte first. It is
 * written under a temporary name and renamed to the target only if the write reported no error.
 */
#include "sounds.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace placeholders {

namespace {

constexpr int kSampleRate = 22050;

void put16(std::string& b, std::uint16_t v) {
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>(v >> 8);
}
void put32(std::string& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xffff));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

// Music alternates the pitch and a fifth above it every half second so it is
// told apart from the effects. Short fades avoid clicks.
bool makeTone(const Entry& e, const std::filesystem::path& out) {
    const bool music = e.kind == "music";
    // The length is in seconds for music and in milliseconds otherwise; both numbers must be
    // present.
    const double seconds = music ? e.numbers[0] : e.numbers[0] / 1000.0;
    const double hz = e.numbers[1];
    const auto samples = static_cast<std::uint32_t>(std::llround(seconds * kSampleRate));
    const double amplitude = music ? 0.2 : 0.3;
    // The fade lasts 10 ms, or half of a shorter tone so that the two ramps meet in the middle.
    const double fade = std::min(0.01 * kSampleRate, samples / 2.0);
    std::string b;
    b.reserve(44 + samples * 2);
    b += "RIFF";
    // Counts what follows this field: the header's 44 bytes less the first 8, plus two bytes per
    // sample.
    put32(b, 36 + samples * 2);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kSampleRate);
    put32(b, kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b += "data";
    put32(b, samples * 2);
    double phase = 0;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double f = music && (i / (kSampleRate / 2)) % 2 ? hz * 1.5 : hz;
        // Adding up the phase keeps the wave continuous when the pitch switches.
        phase += 2 * M_PI * f / kSampleRate;
        double env = 1;
        if (i < fade) env = i / fade;
        if (samples - i < fade) env = std::min(env, (samples - i) / fade);
        put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::sin(phase) * env * amplitude * 32767)));
    }
    const std::filesystem::path tmp = out.string() + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream f(tmp, std::ios::binary);
        f.write(b.data(), static_cast<std::streamsize>(b.size()));
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, out, ec);
    return !ec;
}

}  // namespace placeholders
