/*
 * Turns elapsed time, prices and sizes into the numbers and words the care screens share; only the
 * energy catch-up writes, to the first row of core::animalInfo.
 */
#include "content/animalcare.h"

#include <algorithm>
#include <cmath>

#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "platform/db.h"

namespace content::animalcare {

void catchUpAnimalEnergy() {
    if (core::animalInfo.empty()) return;
    const auto& row = core::animalInfo.front();
    const long long since = platform::clock::now() - platform::db::asInt(row, "lastenergy", 0);
    if (since <= 0 || core::secondsToEnergyBonus <= 0) return;
    // Whole periods only: with a bonus every 600 seconds, 1500 seconds give 2 points.
    const long long gained = since / core::secondsToEnergyBonus;
    if (gained <= 0) return;
    const long long energy = platform::db::asInt(row, "energy", 0);
    core::setAnimalEnergyValue("energy", std::min(energy + gained, kMaxEnergy));
}

long long threeQuarters(long long price) {
    return static_cast<long long>(std::floor(0.75 * static_cast<double>(price)));
}

long long saleCoins(long long coinCost, long long lastshow) {
    const long long base = threeQuarters(coinCost);
    // At price 1000 the base is 750, so lastshow 200 gives 950 and lastshow 900 gives 1500.
    return base + std::min(base, lastshow);
}

std::string ageWord(int size) {
    return core::getTranslationText(size <= 2 ? "baby" : size == 3 ? "young" : "adult");
}

long long careSpan(const core::DataRow* row, const std::string& column) {
    const long long span = row ? platform::db::asInt(*row, column, 0) : 0;
    // A stored zero or negative span falls back like a missing one.
    return span > 0 ? span : core::zooFeedTimes[0];
}

}  // namespace content::animalcare
