/*
 * Gathers the registrations of the care screens into one call, which has to run before any of them
 * is opened by name.
 */
#include "habitats/carescreens.h"

#include "habitats/animalview.h"
#include "habitats/cleanallanimals.h"
#include "habitats/cleananimal.h"
#include "habitats/customizehabitat.h"
#include "habitats/itemview.h"

namespace habitats {

void registerCareScreens() {
    customizehabitat::registerOverlay();
    cleanallanimals::registerOverlay();
    cleananimal::registerScene();
    animalview::registerScene();
    itemview::registerScene();
}

}  // namespace habitats
