#include "game/wiring.h"

#include "core/services.h"
#include "core/start.h"
#include "quests/zooquests.h"
#include "social/notifications.h"
#include "ui/activityindicator.h"

namespace game {

void installServices() {
    auto& s = core::services();
    s.showLoadingDialog = [] { ui::activityindicator::create(); };
    s.closeLoadingDialog = [] { ui::activityindicator::close(); };
    s.notifyNewVersionAvailable = [] { social::notifications::notifyNewVersionAvailable(); };
    quests::installQuestHooks();
}

void loadGame() {
    installServices();
    core::loadCore();
}

}  // namespace game
