// The one physics world, started once at start-up and shared by the mini-games.
#pragma once

namespace platform::physics {

// Creates the world (gravity straight down, 9.8 m/s²); a second call does nothing.
void start();
bool isStarted();
void setGravity(double gx, double gy);
// Points per metre between the display and the world.
constexpr double kPointsPerMetre = 30.0;

void reset();

}  // namespace platform::physics
