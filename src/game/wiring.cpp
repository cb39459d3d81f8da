#include "game/wiring.h"

#include "content/builtinfiles.h"
#include "content/itemsinfo.h"
#include "content/mediamodule.h"
#include "content/sheetlayouts.h"
#include "core/backend.h"
#include "core/cataloguelookups.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/itemsprite.h"
#include "core/servertime.h"
#include "core/services.h"
#include "core/start.h"
#include "core/translation.h"
#include "core/userid.h"
#include "core/zooawards.h"
#include "platform/alerts.h"
#include "platform/device.h"
#include "platform/webpage.h"
#include "quests/zooquests.h"
#include "social/notifications.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"
#include "ui/rowlist.h"

namespace game {

void installServices() {
    auto& s = core::services();
    s.showLoadingDialog = [] { ui::activityindicator::create(); };
    s.closeLoadingDialog = [] { ui::activityindicator::close(); };
    s.notifyNewVersionAvailable = [] { social::notifications::notifyNewVersionAvailable(); };
    quests::installQuestHooks();
}

void resetAll() {
    core::closeDatabase();
    core::resetGameState();
    core::UserID::reset();
    core::resetServerTime();
    core::resetZooAwards();
    core::resetDailyCounters();
    core::resetTranslations();
    core::resetBackendClient();
    core::resetCatalogueLookups();
    core::resetItemSprites();
    core::resetServices();
    content::resetItemsInfo();
    content::builtinfiles::resetBuiltInFiles();
    content::mediamodule::resetMediaModule();
    content::sheetlayouts::resetSheetLayouts();
    quests::resetZooQuests();
    ui::activityindicator::reset();
    ui::gamebar::reset();
    ui::rowlist::reset();
    social::notifications::reset();
    platform::alerts::resetAlerts();
    platform::device::reset();
    platform::webpage::reset();
}

void loadGame() {
    installServices();
    core::loadCore();
}

}  // namespace game
