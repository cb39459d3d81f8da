// The rules every scrub game of the zoo shares: fifteen dirt spots laid at
// random, the share wiped shown in whole percent, the coin sound on every
// fifth spot, and what a finished clean pays.
#pragma once

#include <string>

namespace content::cleanrules {

inline constexpr int kDirtSpots = 15;
inline constexpr int kCoinSoundEvery = 5;
// Coins each spot wiped by an animal's own clean game pays.
inline constexpr long long kCoinsPerSpot = 1;
// Points for an animal cleaned, by its own game or by the clean-all game.
inline constexpr long long kCleanPoints = 3;
// Coins the clean-all game pays for every animal it cleans.
inline constexpr long long kCleanAllCoins = 15;

// One dirt spot: its picture ("dirt1.png" or "dirt2.png"), its centre and its turn.
struct DirtSpot {
    std::string image;
    double x = 0, y = 0;
    double rotation = 0;
};
// A spot drawn from the game's random numbers: either picture, x 25..420,
// y 50..300, a whole number of degrees 0..359.
DirtSpot randomDirtSpot();

// The share of the spots wiped, rounded down: 6, 13, 20, ... 100.
int percentClean(int wiped);

// Whether wiping the `wiped`-th spot plays the coin sound.
inline bool ringsCoin(int wiped) { return wiped > 0 && wiped % kCoinSoundEvery == 0; }

}  // namespace content::cleanrules
