// The furniture the build makes around the zoo map: the items' tap handlers,
// the trash lying about at entry, a visitor's clean tab and the visited zoo's
// header, the tutorial's first arrow, the HUD bar or the rating bar, and the
// quest column with the first finished quest's reward.
#pragma once

#include <optional>

#include "platform/json.h"
#include "zoo/zooscreen.h"

namespace zoo {


// The furniture the build of the zoo makes around the map, in its order: the
// items' tap handlers, the trash lying about at entry and a visitor's clean
// tab and wage dialog; the owner's tutorial start or the visited zoo's header
// and trash; the owner's HUD bar (made now) or a visitor's rating bar; the
// quest column with the first finished quest's reward.
void setUpItemTouchesAndTrash(ZooScreen& s);
void startTutorialOrVisitorHeader(ZooScreen& s, const std::optional<platform::Json>& reply);
void createGamebarOrRatingBar(ZooScreen& s);
void createQuestColumn(ZooScreen& s);

// The owner's HUD bar in the screen's root group, with the saved count and the points.
void showOwnersGamebar(ZooScreen& s);

}  // namespace zoo
