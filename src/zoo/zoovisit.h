// Loading a visited zoo: once the day's catalogue refresh is done, the
// visited player's rows are asked for and the zoo is built from the reply.
#pragma once

#include <string>

namespace zoo {

struct ZooScreen;

// Sends getzooitems.php for currentZooOwner's zoo (zoo 1, currentZooCage)
// with getZooItemsCallback as the reply handler. When no reply comes (a
// network error or a time-out) the empty visited zoo is built as for a
// failed reply, so that its back button leads home. A reply after the visit
// has ended builds nothing.
void afterFetchingZooItemsInfo(ZooScreen& s);

// The reply: a `result` true makes the converted rows the screen's item rows
// (anything else, text that is not JSON included, leaves them as they are);
// then the visited zoo is built with the decoded reply and its sidewalks shown.
void getZooItemsCallback(ZooScreen& s, const std::string& replyText);

}  // namespace zoo
