/*
 * Registers both studio overlays, so each can be created by module name.
 */
#include "studio/studioscreens.h"

#include "studio/inkpatch.h"
#include "studio/saveddoodleview.h"

namespace studio {

void registerScreens() {
    inkpatch::registerOverlay();
    saveddoodleview::registerOverlay();
}

}  // namespace studio
