// The care rules every screen that looks after an animal shares: energy
// regained over time, the sale price, the care spans and what one clean game
// pays (content/cleanrules.h). They act on the core's current animal (animalInfo) where they read a row.
#pragma once

#include <string>

#include "core/gamestate.h"

namespace content::animalcare {

// The most energy an animal holds.
inline constexpr long long kMaxEnergy = 7;

// The current animal regains one energy point for every secondsToEnergyBonus
// since its last gain, up to kMaxEnergy; written to the row (locally only)
// when it gained any, so the unfinished part of a period is dropped.
void catchUpAnimalEnergy();

// Three quarters of a price, rounded down.
long long threeQuarters(long long price);
// Coins for selling an animal of this coin price: three quarters of it plus
// what its zoo shows earned, the bonus never above that base.
long long saleCoins(long long coinCost, long long lastshow);

// A care span read from a row's column: the column's value, or the first
// feed time (14400 seconds) when it has none.
long long careSpan(const core::DataRow* row, const std::string& column);

// The age word of an animal's size in the player's language: "baby" up to 2,
// "young" at 3, "adult" from 4 (their translation keys).
std::string ageWord(int size);

// A care moment at or before now is due.
inline bool isDue(long long moment, long long now) { return moment <= now; }

}  // namespace content::animalcare
