// The replies of the rating, the tip, the reminders' checks, the redemption
// code of the coins menu and the bracelet ticket: the first byte picks which,
// the rest is the reply text. A redemption reply goes on to the routine that
// credits it, on data.db.
#include <cstdlib>

#include "core/purchases.h"
#include "core/translation.h"
#include "game_db.h"
#include "platform/alerts.h"
#include "shops/braceletticket.h"
#include "shops/coinstoremain.h"
#include "social/ratingbar.h"
#include "zoo/zooreminders.h"
#include "zoo/zoovisittools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzzsupport::readyDatabase();
    static const bool translated = [] {
        core::buildTranslationTables();
        return true;
    }();
    (void)translated;
    const std::string reply = fuzzsupport::text(data + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            social::ratingbar::ratingConfirmed(reply);
            break;
        case 1:
            zoo::tipTaken(reply);
            break;
        case 2:
            zoo::reminderReply(reply);
            break;
        case 3:
            if (auto code = shops::readRedemptionReply(reply))
                core::processRedemptionCode(code->type, code->count, code->claimstatus);
            break;
        default: {
            const auto ticket = shops::braceletticket::readTicketReply(reply);
            if (ticket.kind == shops::braceletticket::TicketReply::Kind::Card && ticket.left <= 0) std::abort();
        }
    }
    fuzzsupport::checkDatabase();
    platform::alerts::resetAlerts();
    return 0;
}
