// Timing helpers shared by the benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace benchtiming {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Works on its own copy, since nth_element reorders it; an even count gives the upper middle, so
// {4, 1, 3, 2} gives 3.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

inline double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    // An empty list gives 0 rather than 0/0, which would be NaN.
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

}  // namespace benchtiming
