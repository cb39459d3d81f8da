#include "zoo/questscreens.h"

#include "zoo/zoocage.h"
#include "zoo/zooroutines.h"

namespace zoo {

void renderTutorial(int) {}

bool pickUpTrash(platform::TouchEvent&) { return false; }

void showQuestRewardDialog(long long, long long, const std::string&) {
    if (auto* s = zooScreen()) s->questRewardDialogOn = true;
}

platform::GroupPtr newQuestIcon(long long id) {
    if (id == 0 || !getQuestPosition(id)) return nullptr;
    auto icon = platform::Group::create(nullptr);
    icon->name = "questIcon";
    platform::newImage(icon.get(), getQuestImage(id));
    return icon;
}

void restackQuestIcons() {
    auto* s = zooScreen();
    if (!s || !s->questColumn) return;
    int k = 0;
    for (const auto& icon : s->questColumn->children()) {
        platform::cancelTransitionsOf(icon.get());
        platform::TweenParams p;
        p.time = 500;
        p.y = 75.0 * ++k - 25;
        platform::transitionTo(icon, std::move(p));
    }
}

}  // namespace zoo
