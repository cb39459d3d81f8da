#include "game/wiring.h"

#include <cstdio>

#include "content/cataloguelookups.h"
#include "core/services.h"
#include "core/start.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "social/notifications.h"
#include "social/ratingbar.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "ui/overlay.h"
#include "zoo/zoocage.h"

namespace game {

void installServices() {
    auto& s = core::services();
    s.showLoadingDialog = [] { ui::activityindicator::create(); };
    s.closeLoadingDialog = [] { ui::activityindicator::close(); };
    s.notifyNewVersionAvailable = [] { social::notifications::notifyNewVersionAvailable(); };
    s.loadLoadingDialog = [] { ui::activityindicator::load(); };
    s.createNotifications = [] { social::notifications::create(); };
    s.addQuest = [](int index) { return quests::addQuest(index); };
    s.removeQuest = [](long long id) { quests::removeQuest(id); };
    s.readQuestInfo = [] { quests::readQuestInfo(); };
    // The purchase and code messages are standard dialog boxes with one OK button.
    s.showMessageBox = [](const core::MessageBoxOptions& options) -> platform::ObjectPtr {
        ui::dialog::DialogOptions o;
        o.text = options.text;
        o.textColor = {0, 0, 0, 255};
        o.contentTopMargin = 35;
        o.contentWidthMargin = 15;
        o.background = "dialog.png";
        o.tutorialImage = options.tutorialImage;
        ui::dialog::DialogButtonSpec ok;
        ok.default_ = "button-ok.png";
        ok.over = "button-ok.png";
        ok.onRelease = [onOk = options.onOk](platform::TouchEvent&) {
            if (onOk) onOk();
            return true;
        };
        o.buttons.push_back(std::move(ok));
        return ui::dialog::create(std::move(o));
    };
    s.closeMessageBox = [](const platform::ObjectPtr& box) { ui::dialog::close(box); };
    // The quest table: the language change reloads it, the quest index is bounded by it.
    s.loadQuests = [] { quests::loadQuests(); };
    s.questTemplateCount = [] { return quests::questTemplateCount(); };
    content::installCatalogueServices();
    zoo::registerScenes();
}

bool servicesInstalled() {
    const auto missing = core::services().missing();
    for (const auto& name : missing) std::fprintf(stderr, "wildnest: the service %s is not installed\n", name.c_str());
    return missing.empty();
}

void startCore() {
    // A missing seam would fail later, somewhere in the middle of play: stop now instead.
    if (!servicesInstalled()) {
        platform::requestExit(1);
        return;
    }
    core::loadCore();
}

void loadGame() {
    installServices();
    startCore();
}

}  // namespace game
