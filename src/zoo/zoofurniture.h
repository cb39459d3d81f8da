// The furniture the build makes around the zoo map: the items' tap handlers,
// the trash lying about at entry, a visitor's clean tab and the visited zoo's
// header, the tutorial's first arrow, the HUD bar or the rating bar, and the
// quest column with the first finished quest's reward. The four build steps
// themselves (setUpItemTouchesAndTrash, startTutorialOrVisitorHeader,
// createGamebarOrRatingBar, createQuestColumn) are declared in zooparts.h.
#pragma once

#include "zoo/zoocage.h"

namespace zoo {

// Lays `count` trash pieces ("trash.png" or "trash2.png") at random over the
// trash layer, the area of the viewer's own zoo size, each picked up by a tap.
void layTrash(int count);

}  // namespace zoo
