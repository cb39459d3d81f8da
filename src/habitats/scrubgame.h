// The clean game of the habitats: a panel slides up over the screen with the
// animal's clean picture and 15 dirt spots; each spot scrubbed (touched while
// the finger moves or lifts over it) pays a coin, every fifth with the coin
// sound, and the bar shows how clean the animal is. After the last spot the
// panel slides down out of sight and goes, and `finished` runs.
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"

namespace habitats::scrubgame {

// The panel (named `panelName`, its spots `spotName`), in `parent`, for the
// animal of item name `zooname`. The game has no way out before its last spot.
platform::GroupPtr start(platform::Group* parent, const std::string& zooname, std::function<void()> finished,
                         const std::string& panelName, const std::string& spotName);

}  // namespace habitats::scrubgame
