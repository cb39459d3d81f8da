#include "core/services.h"

#include "platform/resets.h"

namespace core {

// Services holds seams only, all of one size: a seam added there stops the
// build here until it is counted, and listed below.
static_assert(sizeof(Services) == 20 * sizeof(Seam<void()>), "every seam is listed in Services::missing");

std::vector<std::string> Services::missing() const {
    return uninstalledSeams(showLoadingDialog, closeLoadingDialog, notifyNewVersionAvailable, loadLoadingDialog,
                            createNotifications, addQuest, removeQuest, readQuestInfo, loadQuests, questTemplateCount,
                            showMessageBox, closeMessageBox, buildCatalogue, loadCatalogue, resetItemSprites,
                            getItemType, getCleanTime, getTycoonCollectDuration, restartZoo, storePlayerText);
}

Services& services() {
    static Services s;
    return s;
}

void resetServices() { services() = Services{}; }

const platform::ResetRegistration servicesReset{platform::ResetOrder::Core, "core.services", resetServices};

}  // namespace core
