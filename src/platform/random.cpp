/*
 * Numbers are drawn from one shared 64-bit Mersenne Twister, created on first use from eight bytes
 * of crypto::randomBytes, so each draw advances the same sequence.
 */
#include "platform/random.h"

#include <cstring>
#include <random>

#include "platform/crypto.h"

namespace platform::rnd {
namespace {

std::mt19937_64 secureSeeded() {
    std::string bytes = crypto::randomBytes(sizeof(std::uint64_t));
    std::uint64_t s = 0;
    std::memcpy(&s, bytes.data(), sizeof s);
    return std::mt19937_64(s);
}

std::mt19937_64& engine() {
    static std::mt19937_64 e = secureSeeded();
    return e;
}

}  // namespace

void reset() { engine() = secureSeeded(); }

void seed(std::uint64_t s) { engine().seed(s); }

long long integer(long long lo, long long hi) {
    // The distribution needs lo <= hi. Returning here also leaves the generator where it was:
    // integer(0) gives 1 without a draw.
    if (hi <= lo) return lo;
    std::uniform_int_distribution<long long> dist(lo, hi);
    return dist(engine());
}

long long integer(long long n) { return integer(1, n); }

double uniform() {
    // The top 53 bits as a fraction: exactly representable, never 1.0.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

}  // namespace platform::rnd
