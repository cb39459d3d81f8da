// The bracelet ticket: a scratch card for the club's draw of bracelets. The
// backend decides whether the ticket wins and how many bracelets are left; the
// player scratches the squares away to uncover the result. A winner goes to
// the prize page (and the game ends); a loser returns to the club screen.
//
// The ticket never traps the player: when no usable answer comes, the layer
// goes, the player is told, and the ticket is given back.
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"

namespace shops::braceletticket {

inline constexpr int kColumns = 11, kRows = 8;
// The result button shows once more squares than this are scratched.
inline constexpr int kScratchesBeforeResult = 35;

// Opens a ticket and returns its layer, above everything on the screen.
// onDone runs after a lost ticket's button, and after a ticket given back.
platform::GroupPtr newticket(std::function<void()> onDone);

// What a "getbraceletticket.php" reply says: no counts to read (the ticket is
// given back), every bracelet given away, or a card, won or lost, with the
// bracelets left.
struct TicketReply {
    enum class Kind { Unusable, SoldOut, Card };
    Kind kind = Kind::Unusable;
    bool win = false;
    long long left = 0;
};
TicketReply readTicketReply(const std::string& reply);

// The layer while a ticket is open (null otherwise), and its scratch count.
platform::GroupPtr layer();
int scratches();

void reset();

}  // namespace shops::braceletticket
