// The zoo show of the current animal: one screen that the zoo map's animal
// dialog and the interiors' animal menu start the same way. The shows install
// it at start and the start check counts it. A start builds the show and sets
// it running, and returns its group for the host to put over its screen
// (nullptr when there is nothing to play: the host then ends the show itself);
// the show ends by calling the callback once with ("zooshow", done), done true
// once it has paid. While it is uninstalled (tests of one host alone) the
// hosts' Zoo Show buttons do nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"
#include "platform/seam.h"

namespace ui::zooshow {

using ActivityCallback = std::function<void(const std::string& kind, bool done)>;
using Start = platform::Seam<platform::GroupPtr(ActivityCallback callback)>;

Start& start();

}  // namespace ui::zooshow
