// The furniture the build makes around the zoo map: the items' tap handlers,
// the trash lying about at entry, a visitor's clean tab and the visited zoo's
// header, the tutorial's first arrow, the HUD bar or the rating bar, and the
// quest column with the first finished quest's reward.
#pragma once

#include <optional>
#include <string>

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

// What the visited zoo's header shows of a getzooitems.php reply beyond its
// rows: the owner's record `playerinfo` (avatar, zoo name, ratings) when the
// reply's `result` is true and the record is an object; null otherwise.
const platform::Json* visitedZooOwner(const std::optional<platform::Json>& reply);
// A text a peer sent: a string or a number, anything else counts as absent.
std::string peerText(const platform::Json& value);

// The owner's HUD bar in the screen's root group, with the saved count and the points.
void showOwnersGamebar(ZooScreen& s);

}  // namespace zoo
