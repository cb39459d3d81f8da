// The offers list "promotetool": coins for promoting the game. Each offer pays
// once, or again after 7 or 30 days on the server clock; the payment marks are
// rows "promotetool<link id>" of table notifications holding the server time
// of the last payment. A row's countdown shows while its offer waits.
#pragma once

#include <string>
#include <vector>

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops {

inline constexpr const char* kOffersList = ui::overlayname::kOffersList;

// An offer row (`OfferRow`).
struct OfferRow {
    std::string title;
    std::string reward;
    long long coins = 0;
    std::string linkid;
    std::string image;
    std::string apk;     // the store page offers 1 and 2 open
    int renewevery = 0;  // days; 0 pays once
    int timerindex = 0;  // the row's place in the list, set when its page is built
};

// The rows of the store flavour in use, in list order.
std::vector<OfferRow> offerRows();
// The name a tap on the offer reports.
std::string promoName(const std::string& linkid);
// "Earn again in <d>d <hh>:<mm>:<ss>".
std::string earnAgainText(long long seconds);

ui::OverlayPtr newOffersList();

}  // namespace shops
