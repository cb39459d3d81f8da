// The club screen "zeduvide": membership from level 25, ten bracelet tickets
// a day, the e-book, and the premium habitats and buildings, eleven rows three
// a page. A premium purchase leaves the screen and hands its club option to
// the host, which places the item and charges for it.
#pragma once

#include <string>
#include <vector>

#include "ui/overlay.h"
#include "ui/purchasehost.h"
#include "ui/overlaynames.h"

namespace shops::zeduvide {

inline constexpr const char* kClub = ui::overlayname::kClub;
inline constexpr int kTicketsPerDay = 10;
inline constexpr int kMemberLevel = 25;

enum class Kind { Membership, Tickets, Book, Premium };

struct ClubRow {
    Kind kind = Kind::Premium;
    std::string linkid;
    std::string title;
    std::string reward;
    long long coins = 0;     // the coin price (rows priced in coins)
    long long zoobucks = 0;  // the bucks price; above 0 on the rows sold for bucks
    int levelrequired = 0;
    std::string image;
    bool comingsoon = false;
    bool alreadypurchased = false;
    ui::ClubOption option;  // premium rows: what the host is handed
};

// Tickets left today: worked out from today's count at every look, so a day
// that turns over while the game runs gives the new day's ten.
long long ticketsLeft();

// The eleven rows as they are now (level, tickets, owned items).
std::vector<ClubRow> clubRows();

// The row's right-hand control at level `level`: the translated status text
// (empty with a button), and the button's key ("" for none).
struct ClubStatus {
    std::string text;
    std::string button;
};
ClubStatus clubStatus(const ClubRow& row, int level);

ui::OverlayPtr newClub();
void registerOverlay();

}  // namespace shops::zeduvide
