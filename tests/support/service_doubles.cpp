#include "support/service_doubles.h"

#include "core/services.h"

namespace testsupport {

void installNullServices() {
    core::resetServices();
    auto& s = core::services();
    s.showLoadingDialog = [] {};
    s.closeLoadingDialog = [] {};
    s.notifyNewVersionAvailable = [] {};
    s.loadLoadingDialog = [] {};
    s.createNotifications = [] {};
    s.addQuest = [](int) { return -1LL; };
    s.removeQuest = [](long long) {};
    s.readQuestInfo = [] {};
    s.loadQuests = [] {};
    s.questTemplateCount = [] { return 0; };
    s.showMessageBox = [](const core::MessageBoxOptions&) { return platform::ObjectPtr{}; };
    s.closeMessageBox = [](const platform::ObjectPtr&) {};
}

}  // namespace testsupport
