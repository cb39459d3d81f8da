// The animal dialog over the zoo map: the animal in its tint, its nickname,
// age, gender and happiness, its sale price with the sell button, and the
// clean, food and zoo-show controls with their bars, checkmarks and locks.
// Built at the first opening of a visit and refilled for each animal; the
// main loop refreshes its bars while it is open (refreshAnimalDialogBars).
#pragma once

#include <memory>
#include <string>

namespace zoo {

struct ZooItem;
using ZooItemPtr = std::shared_ptr<ZooItem>;

// What an animal sells for, in coins: three quarters of its coin price (of
// its zoo-bucks price times 100 for an animal bought with bucks), plus what
// its zoo shows earned, the bonus never above that base.
long long animalSalePrice(const std::string& zooname, long long lastshow);
long long salePriceFor(long long coinCost, long long bucks, long long lastshow);

// The current animal regains one energy point for every 600 seconds since
// its last gain, up to 7; written to the row (locally only) when it gained any.
void catchUpAnimalEnergy();

// The age word of an animal's size: "Baby" up to 2, "Young" at 3, "Adult" from 4.
std::string ageWord(int size);

// Opens the animal dialog for `animal` (built at the first opening of a visit).
void showAnimalDialog(const ZooItemPtr& animal);
// The main loop's refresh of the open animal dialog's bars (every 20 frames).
void refreshAnimalDialogBars();

}  // namespace zoo
