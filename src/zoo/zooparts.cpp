/*
 * Closes the HUD bar and makes it anew in the current zoo screen, if any.
 */
#include "zoo/zooparts.h"

#include "core/gamestate.h"
#include "ui/gamebar.h"
#include "zoo/zoocage.h"

namespace zoo {


void showOwnersGamebar() {
    auto* s = zooScreen();
    if (!s) return;
    ui::gamebar::close();
    ui::gamebar::create(s->rootGroup);
}

}  // namespace zoo
