// Comparing two PNG files pixel by pixel (screenshot tests against kept pictures).
#pragma once

#include <optional>
#include <string>

namespace platform {

struct PngDifference {
    bool sameSize = false;
    long long pixels = 0;     // pixels compared
    long long differing = 0;  // pixels where a channel (alpha included) differs by more than the tolerance
    int largest = 0;          // the largest channel difference seen
    double share() const { return pixels ? static_cast<double>(differing) / pixels : 1.0; }
};

// Nothing when either file cannot be read as a picture.
std::optional<PngDifference> comparePngs(const std::string& a, const std::string& b, int tolerance);

}  // namespace platform
