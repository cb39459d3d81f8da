// The news hub, an overlay over the player's own zoo: the maker's news page
// (in the web-page popup) and the player's zoo feed, which it hosts over
// itself. The news page's address is the setting `newsPage`.
#pragma once

#include <memory>

#include "core/button.h"
#include "platform/display.h"
#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace social::zoonewsmain {

inline constexpr const char* kModule = ui::overlayname::kNews;
inline constexpr const char* kNewsPageKey = "newsPage";

// Registers the hub under its module name.
void registerOverlay();
ui::OverlayPtr newHub();

}  // namespace social::zoonewsmain
