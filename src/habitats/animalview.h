// The animal screen: one animal of the zoo alone (currentZooName,
// currentZooID, animalInfo) with its age, gender and happiness, its clean,
// feed and zoo-show state counting down every frame, and Clean, Feed, Zoo
// Show and Send to Inventory. Energy earned meanwhile comes a point every ten
// minutes with the coin sound. In the tutorial it moves the tutorial on one
// step and shows that step's hint. Every way out returns to the zoo screen
// (Clean through the single-animal clean game, the tutorial's show through
// its own scene).
#pragma once

#include <string>

namespace habitats::animalview {

inline constexpr const char* kScene = "animalview";
// The cool-down a zoo show starts.
inline constexpr long long kShowSpan = 300;
// A show left untouched this long is open at once.
inline constexpr long long kShowLongAgo = 86400;
// Span of a clean or a feeding when the row has none.
inline constexpr long long kDefaultSpan = 14400;

// Frames between two refreshes of a bar over `span` seconds.
int refreshEvery(long long span);
// The translated "baby" (size 1 or 2), "young" (3) or "adult" (4 and above).
std::string ageOf(long long size);

void registerScene();

}  // namespace habitats::animalview
