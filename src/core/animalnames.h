// The first names a new animal is given, eleven of each gender.
#pragma once

namespace core {

inline constexpr const char* femaleNames[11] = {"Bella", "Daisy", "Lucy", "Molly", "Rosie", "Sadie",
                                                "Chloe", "Luna",  "Emma", "Ruby",  "Hazel"};
inline constexpr const char* maleNames[11] = {"Max",  "Charlie", "Oscar",  "Leo",   "Milo", "Buddy",
                                              "Jack", "Toby",    "Oliver", "Rocky", "Teddy"};

}  // namespace core
