// The shows' screens in one call: the zoo show overlay both hosts open, the
// tutorial's show scene, and the tilt maze as the mini-game the show
// dispatcher starts.
#pragma once

namespace shows {

void registerScreens();

}  // namespace shows
