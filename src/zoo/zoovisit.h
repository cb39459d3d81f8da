// Loading a visited zoo: once the day's catalogue refresh is done, the
// visited player's rows are asked for and the zoo is built from the reply;
// the back button leads from a visited zoo to where the visit started.
#pragma once

#include <string>

#include "platform/display.h"

namespace zoo {

// Sends getzooitems.php for currentZooOwner's zoo (zoo 1, currentZooCage)
// with getZooItemsCallback as the reply handler. When no reply comes (a
// network error or a time-out) the empty visited zoo is built as for a
// failed reply, so that its back button leads home.
void afterFetchingZooItemsInfo();

// The reply: a `result` true makes the converted rows the screen's item rows
// (anything else, text that is not JSON included, leaves them as they are);
// then the visited zoo is built with the decoded reply and its sidewalks shown.
void getZooItemsCallback(const std::string& replyText);

// The back button "close.png" at (450, 20), made once per build: shown to a
// visitor unless the screen was entered in move mode.
void createBackButton();

// The back button's listener: a release that moved less than 15 points tears
// the screen down, makes the own zoo the one shown and, by visitMode (set
// back to 0), switches to "loadzoofromzoo" (3), "findfriend" (2),
// "community" (1) or "zookeepers1" (any other); a scene this build does not
// have yet leads home through "loadzoofromzoo" instead.
bool backButtonTouch(platform::TouchEvent& event);

}  // namespace zoo
