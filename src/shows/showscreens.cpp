#include "shows/showscreens.h"

#include "shows/world2.h"
#include "shows/zooshow1.h"

namespace shows {

void registerScreens() {
    zooshow1::registerScene();
    world2::install();
}

}  // namespace shows
