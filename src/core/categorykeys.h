// The catalogue's category keys: the core's item rows and the catalogue's
// lists name the kinds of items alike.
#pragma once

#include <string>

namespace core {

inline const std::string animalCategory = "animal";
inline const std::string foodCategory = "food";
inline const std::string decoCategory = "deco";
inline const std::string buildingCategory = "build";
inline const std::string coinCategory = "coin";
inline const std::string buckCategory = "buck";
inline const std::string sidewalkCategory = "sidewalk";
inline const std::string habitatCategory = "habitat";
inline const std::string multihabitatCategory = "multihabitat";
inline const std::string expansionCategory = "expansion";
inline const std::string flooringCategory = "flooring";
inline const std::string wallCategory = "wall";
inline const std::string doorsCategory = "doors";
inline const std::string floordecoCategory = "floordeco";
inline const std::string walldecoCategory = "walldeco";
// The key of the breeding pairs' list.
inline const std::string crossBreedingKey = "cross-breeding";

}  // namespace core
