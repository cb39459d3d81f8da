// The notice the nursery and the breeding choosers show: the tutorial avatar
// and one button.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "ui/dialog.h"

namespace habitats::nurseryparts {

// A notice in `parent`: the text, the tutorial avatar and one button of that
// image, which closes the notice and then runs `after`.
ui::dialog::DialogBoxPtr notice(platform::Group& parent, const std::string& name, const std::string& text,
                                const std::string& buttonImage, std::function<void()> after = {});

// The animal dialogs' background "dialog.png" in `dialog`, its top left corner
// at the group's origin, enlarged up to `scale` each way but no larger than
// maxWidth x maxHeight (the room the screen leaves beside the dialog); it takes
// every touch on it.
std::shared_ptr<platform::Image> dialogBackground(platform::Group* dialog, double scale, double maxWidth = 430,
                                                  double maxHeight = 300);

// Where the board as drawn (its art's clear rim left out) begins and ends
// across, in the dialog's points.
double boardLeft(const platform::Image& bg);
double boardRight(const platform::Image& bg);

// The room across for a text centred at x in a row of columns `spacing`
// apart: half the spacing each way, no nearer than `gap` to the next column
// or to the board's drawn edge.
double columnRoom(const platform::Image& bg, double x, double spacing, double gap);

}  // namespace habitats::nurseryparts
