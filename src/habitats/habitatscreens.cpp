/*
 * Passes one registration call on to the nursery, the care screens and the interiors.
 */
#include "habitats/habitatscreens.h"

#include "habitats/carescreens.h"
#include "habitats/interior.h"
#include "habitats/nursery.h"

namespace habitats {

void registerScreens() {
    nursery::registerOverlays();
    registerCareScreens();
    interior::registerOverlays();
}

}  // namespace habitats
