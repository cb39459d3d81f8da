// The single-animal clean game: a scene for the current animal (currentZooName,
// currentZooID, animalInfo). Each of the fifteen dirt spots takes a tap of its
// own; the animal's picture lies under them at twice its size. Wiping the
// last one pays a coin a spot, resets the animal's clean time and goes back to
// the zoo; leaving early by the close button pays nothing and leaves the
// animal due, so that leaving and coming back earns no more than one clean.
#pragma once

namespace habitats::cleananimal {

inline constexpr const char* kScene = "cleananimal";

void registerScene();

}  // namespace habitats::cleananimal
