// Pieces the nursery and the breeding choosers share: a row picture fitted
// into its box, and the notice with the tutorial avatar and one button.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "ui/dialog.h"

namespace habitats::nurseryparts {

// Draws the picture (from `dir`, else the resource folder) into the group,
// scaled down to fit a box of `box` points, centred at (x, y); nothing when
// the group has gone.
void fitPicture(const std::weak_ptr<platform::Group>& group, const std::string& image,
                std::optional<platform::BaseDir> dir, double box, double x, double y);

// A notice in `parent`: the text, the tutorial avatar and one button of that
// image, which closes the notice and then runs `after`.
ui::dialog::DialogBoxPtr notice(platform::Group& parent, const std::string& name, const std::string& text,
                                const std::string& buttonImage, std::function<void()> after = {});

}  // namespace habitats::nurseryparts
