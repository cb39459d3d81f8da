// The catalogue reply: merged, stored, and merged again from what was stored.
#include <cstdlib>

#include "content/itemsinfo.h"
#include "content/catalogmerge.h"
#include "content/cataloguelookups.h"
#include "game_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::readyDatabase();
    bool continued = false;
    content::fetchZooItemsInfoCallback(fuzzsupport::text(data, size), [&] { continued = true; });
    if (!continued) std::abort();  // the start goes on whatever the reply held
    // The next start reads back the stored rows.
    content::resetItemsInfo();
    content::resetCatalogueLookups();
    content::mergeStoredZooItemsInfo();
    fuzzsupport::checkDatabase();
    content::resetItemsInfo();
    content::resetCatalogueLookups();
    core::db.exec("DELETE FROM zooitemsinfo; DELETE FROM crossbreedinginfo;");
    return 0;
}
