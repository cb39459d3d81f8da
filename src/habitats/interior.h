// The inside of an enterable habitat: the animals of its cage wander over a
// full-screen picture. The owner taps an animal for its animal menu (care,
// sale, rename), follows care tabs over animals in need, and buys more from
// the habitat's own animal store; a visitor only watches. Three modules share
// one screen: the aquarium (cage 3, rising bubbles and the tank sound), the
// screen of the other enterable habitats (the reptile house, cage 4) and the
// reptile house's own screen, which nothing opens. Each is an overlay on the
// zoo screen's host and, while it is up, runs its own per-frame work in place
// of the zoo's. Leaving it, whatever the way, brings back cage 1 and the
// game's music.
#pragma once

#include <optional>
#include <string>

#include "ui/overlaynames.h"

namespace habitats::interior {

inline constexpr const char* kAquarium = ui::overlayname::kAquarium;
inline constexpr const char* kHabitatScene = ui::overlayname::kHabitatScreen;
inline constexpr const char* kReptileHouse = ui::overlayname::kReptileHouse;

// The cage and background of an enterable habitat shown by the habitat
// screen, by its item name; none for a habitat without an inside of its own.
std::optional<int> cageForHabitat(const std::string& habitatName);
std::optional<std::string> backgroundForHabitat(const std::string& habitatName);

// The price an animal of the interiors sells for: zoo bucks when its
// catalogue entry has a bucks price (three quarters of it), else coins (three
// quarters of its cost, plus its show earnings up to that same amount when
// `showBonus`).
struct SalePrice {
    long long coins = 0;
    long long bucks = 0;
};
SalePrice salePrice(const std::string& zooname, long long lastshow, bool showBonus);

// Registers the three screens and their stores by module name.
void registerOverlays();
// Forgets the tank sound.
void reset();

}  // namespace habitats::interior
