// The overlay form of the settings: the three switches, the avatar and the
// zoo name with a change button each, in fixed English words. Registered
// under "settingsmodule"; the game itself opens the "settings" scene.
#pragma once

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace social::settingsmodule {

inline constexpr const char* kModule = ui::overlayname::kSettings;

void registerOverlay();
ui::OverlayPtr newSettingsModule();

}  // namespace social::settingsmodule
