#include "core/services.h"

#include <cstdio>
#include <cstdlib>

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
    std::vector<std::string> names;
    auto check = [&](const auto& seam) {
        if (!seam.installed()) names.emplace_back(seam.name());
    };
    check(showLoadingDialog);
    check(closeLoadingDialog);
    check(notifyNewVersionAvailable);
    check(loadLoadingDialog);
    check(createNotifications);
    check(addQuest);
    check(removeQuest);
    check(readQuestInfo);
    check(loadQuests);
    check(questTemplateCount);
    check(showMessageBox);
    check(closeMessageBox);
    check(buildCatalogue);
    check(loadCatalogue);
    check(resetItemSprites);
    check(getItemType);
    check(getCleanTime);
    check(getTycoonCollectDuration);
    return names;
}

Services& services() {
    static Services s;
    return s;
}

void resetServices() { services() = Services{}; }

}  // namespace core
