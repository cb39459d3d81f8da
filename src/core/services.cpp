#include "core/services.h"

#include <cstdio>
#include <cstdlib>

#include "platform/resets.h"

namespace core {

void missingSeam(const char* name) {
    std::fprintf(stderr, "wildnest: the service %s is not installed\n", name);
    std::fflush(stderr);
    std::abort();
}

// Services holds seams only, all of one size: a seam added there stops the
// build here until it is counted, and listed below.
static_assert(sizeof(Services) == 18 * sizeof(Seam<void()>), "every seam is listed in Services::missing");

std::vector<std::string> Services::missing() const {
    return uninstalledSeams(showLoadingDialog, closeLoadingDialog, notifyNewVersionAvailable, loadLoadingDialog,
                            createNotifications, addQuest, removeQuest, readQuestInfo, loadQuests, questTemplateCount,
                            showMessageBox, closeMessageBox, buildCatalogue, loadCatalogue, resetItemSprites,
                            getItemType, getCleanTime, getTycoonCollectDuration);
}

Services& services() {
    static Services s;
    return s;
}

void resetServices() { services() = Services{}; }

const platform::ResetRegistration servicesReset{platform::ResetOrder::Core, "core.services", resetServices};

}  // namespace core
