// The game's random numbers: one generator behind a seam, seeded from the secure
// source at start and at a reset; tests seed it to get a repeatable sequence.
#pragma once

#include <cstdint>

namespace platform::rnd {

void seed(std::uint64_t s);
// A whole number from lo to hi, both included (lo when hi < lo).
long long integer(long long lo, long long hi);
// A whole number from 1 to n.
long long integer(long long n);
// A real number in [0, 1).
double uniform();

// A new generator seeded from the secure source, as at start.
void reset();

}  // namespace platform::rnd
