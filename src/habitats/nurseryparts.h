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

}  // namespace habitats::nurseryparts
