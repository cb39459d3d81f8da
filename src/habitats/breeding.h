// Breeding: the first parent chosen from the species of the zoo, then a
// partner among that species and its cross-breeding partners; "breed"
// charges both nursing fees and puts the baby into the nursery's cage with
// its release time. Both choosers are one overlay on the nursery: it stays
// cleared from the first chooser until the overlay ends.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include "ui/overlaynames.h"

namespace habitats::breeding {

inline constexpr const char* kModule = ui::overlayname::kBreeding;

// 15000 for a species with a zoo-bucks price, else its coin price.
long long priceBasis(const std::string& species);
// A quarter of the basis up to 5000, else 0.365 of it (unrounded).
double nursingFee(long long basis);
// The fee as the lists show it.
long long shownFee(const std::string& species);
// In percent: 100 for the species itself, else floor(100 min / 2 / sum) of the coin prices.
int crossChance(const std::string& first, const std::string& partner);
// The species itself, then each cross-breeding record's other parent, in record order.
std::vector<std::string> breedingPartners(const std::string& species);
// Seconds until a baby of the pair is due: the hybrid's nursery time where the pair has one.
long long breedingTime(const std::string& first, const std::string& partner);

// The species born: the pair's hybrid when the draw r (1..100) is at most the
// cross chance, else the parent k (1 the first, 2 the partner) names.
std::string babySpecies(const std::string& first, const std::string& partner, int k, int r);

struct Baby {
    long long id = 0;
    std::string species;
    int gender = 0;
    std::string nickname;
};
// The breed of the selection (breedAnimal1 with `partner`): charges the two
// shown fees, draws gender, name and species, makes the baby's row in the cage
// shown with its release time, reports "breed*"+species and counts the award.
// Nothing when the coins do not cover the charge.
std::optional<Baby> breed(const std::string& partner);

// Registers the overlay under kModule.
void registerOverlay();

}  // namespace habitats::breeding
