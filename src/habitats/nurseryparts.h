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
// at the group's origin, enlarged up to `scale` each way as far as the screen
// leaves room beside the dialog at (25, 10); it takes every touch on it.
std::shared_ptr<platform::Image> dialogBackground(platform::Group* dialog, double scale);

}  // namespace habitats::nurseryparts
