#include "core/services.h"

#include <cstdio>
#include <cstdlib>

namespace core {

void missingSeam(const char* name) {
    std::fprintf(stderr, "wildnest: the service %s is not installed\n", name);
    std::fflush(stderr);
    std::abort();
}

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
    return names;
}

Services& services() {
    static Services s;
    return s;
}

void resetServices() { services() = Services{}; }

}  // namespace core
