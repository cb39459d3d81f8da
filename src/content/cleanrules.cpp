#include "content/cleanrules.h"

#include <algorithm>

#include "platform/random.h"

namespace content::cleanrules {

DirtSpot randomDirtSpot() {
    DirtSpot spot;
    // Drawn in this order, as every game of the zoo has drawn them.
    spot.image = platform::rnd::integer(0, 1) == 1 ? "dirt2.png" : "dirt1.png";
    spot.x = static_cast<double>(platform::rnd::integer(25, 420));
    spot.y = static_cast<double>(platform::rnd::integer(50, 300));
    spot.rotation = static_cast<double>(platform::rnd::integer(0, 359));
    return spot;
}

int percentClean(int wiped) { return 100 * std::clamp(wiped, 0, kDirtSpots) / kDirtSpots; }

}  // namespace content::cleanrules
