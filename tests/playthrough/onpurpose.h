// What the screens a whole game meets place over each other on purpose, for
// the layout check of the playthrough and of the soak.
#pragma once

#include <string>

#include "content/cleanrules.h"
#include "support/layoutcheck.h"

namespace testsupport {

inline LayoutCheck layoutOfTheGame() {
    LayoutCheck c;
    c.allow(LayoutRule::Covered, "tutorialArrow", "*", "the tutorial's arrow points at the control it names");
    c.allow(LayoutRule::Covered, "cleanDirtBar", "cleanGroup", "the dirt falls at random places, the bar's among them");
    for (int k = 1; k <= content::cleanrules::kDirtSpots; ++k)
        c.allow(LayoutRule::Covered, "*", "dirtspot" + std::to_string(k),
                "a clean game's dirt lies anywhere on its picture, over its bar too");
    c.allow(LayoutRule::OffStage, "bubbles", "stage", "the bubbles drift out of the tank");
    c.allow(LayoutRule::Covered, "ratingtick", "*", "the tick stands over the end of the chosen option's label");
    c.allow(LayoutRule::AboveModal, "*", "inkpatch paper", "the studio's frame and tools lie over its paper");
    return c;
}

}  // namespace testsupport
