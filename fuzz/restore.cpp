// The two restore replies: the first byte picks the zoo-item restore or the
// full restore, the rest is the reply text. data.db must stay whole and hold
// only the game's tables, whatever the reply names.
#include "core/backup.h"
#include "core/gamestate.h"
#include "core/services.h"
#include "game_db.h"
#include "platform/alerts.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzzsupport::readyDatabase();
    core::tempPlayerName = "Fuzz Zoo";
    core::services().restartZoo = [] {};
    const std::string reply = fuzzsupport::text(data + 1, size - 1);
    if (data[0] & 1)
        core::recoverZooOld(reply);
    else
        core::recoverZoo(reply);
    fuzzsupport::checkDatabase();
    core::resetBackup();
    platform::alerts::resetAlerts();
    platform::resetRuntime();
    return 0;
}
