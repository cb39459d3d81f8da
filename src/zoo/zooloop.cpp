#include "zoo/zooloop.h"

#include <algorithm>
#include <cmath>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "quests/questengine.h"
#include "ui/dialog.h"
#include "zoo/animaldialog.h"
#include "zoo/zoocare.h"
#include "zoo/itemmenus.h"
#include "zoo/maptabs.h"
#include "zoo/questscreens.h"
#include "zoo/zoofurniture.h"
#include "zoo/zoopinch.h"
#include "zoo/zooreminders.h"
#include "zoo/zooroutines.h"
#include "zoo/zoowalkers.h"

namespace zoo {

namespace {

constexpr int kPinchSafetyFrames = 50;
constexpr int kTrashFrames = 700;
constexpr int kQuestFrames = 30;
constexpr int kOpenQuests = 2;
constexpr int kTabPassFrames = 300;
constexpr int kIdleFrames = 50;
constexpr int kMostIdleDraws = 10;
constexpr double kIdleMs = 3000;
constexpr double kAnimalScale = 0.6;

bool isIncomeItem(const std::string& type) {
    return type == content::buildingCategory || type == content::habitatCategory ||
           type == content::multihabitatCategory;
}

// A tab picture in the item's group, with its touch listener.
std::shared_ptr<platform::Image> addTab(ZooItem& item, const char* file, platform::TouchListener onTouch) {
    auto tab = platform::newImage(item.object.get(), file);
    tab->name = file;
    tab->addTouchListener(std::move(onTouch));
    return tab;
}

// One piece of trash on the owner's map every 701 frames without a pending purchase.
void trashSpawn(ZooScreen& s, bool owner) {
    if (core::buyItemPending) return;
    if (++s.trash.frameCounter <= kTrashFrames || !owner) return;
    s.trash.frameCounter = 0;
    s.trash.layFromLoop();
}

// Keeps two quests on offer: counts the open ones every 31 frames and then
// adds one (or, with two rows of which fewer than two are open, drops a
// finished row so that the next top-up can add one).
void questTopUp(ZooScreen& s, bool owner) {
    if (++s.questColumn.frame > kQuestFrames) {
        s.questColumn.frame = 0;
        s.questColumn.openCount = 0;
        if (owner)
            for (const auto& row : core::questInfo)
                if (platform::db::asInt(row, "queststatus", -1) == 0) ++s.questColumn.openCount;
    }
    if (s.questColumn.frame != 0 || s.questColumn.openCount >= kOpenQuests || !owner) return;
    if (core::questInfo.size() < static_cast<std::size_t>(kOpenQuests)) {
        long long id = quests::addQuest(core::playerQuestIndex);
        if (id == -1) {
            core::incPlayerQuestIndex();
            id = quests::addQuest(core::playerQuestIndex);
        }
        if (id == -1) return;
        s.questColumn.addIcon(id);
        s.questColumn.restackIcons();
        return;
    }
    core::trimQuestInfo();
    s.questColumn.restackIcons();
}

// Collect tabs on items whose income is due, and the hidden mark of each
// animal's first due care.
void tabPass(ZooScreen& s) {
    const long long now = platform::clock::now();
    for (const auto& item : s.zooAnimals) {
        if (!item || !item->object || !item->object->isVisible) continue;
        const std::string type = content::getItemType(item->zooname);
        if (isIncomeItem(type)) {
            if (!item->lastcollected || *item->lastcollected - now > 0 || item->collectVisible) continue;
            item->collectVisible = 1;
            const double w = item->object->width(), h = item->object->height();
            auto tab = addTab(*item, "tab-collect.png", collectTabListener(s));
            // Over the picture, which stands off the object's place on some footprints.
            const auto art = item->object->pictureOffset();
            tab->x = art.x - 0.5 * w;
            tab->y = art.y - h - 0.25 * tab->height();  // in the item's group: a mirrored item mirrors it
            item->collectTab = tab;
            continue;
        }
        if (type != content::animalCategory || core::tutorialOn != 0) continue;
        if (item->cleanVisible || item->feedVisible || item->collectVisible) continue;
        auto left = [now](const std::optional<long long>& due) { return due ? *due - now : 0; };
        const double h = item->object->height();
        auto hiddenTab = [&](const char* file, platform::TouchListener onTouch, double xShare) {
            auto tab = addTab(*item, file, std::move(onTouch));
            tab->isVisible = false;
            const auto art = item->object->pictureOffset();
            tab->x = art.x + xShare * tab->width();
            tab->y = art.y - tab->height() - 0.5 * h;
            return tab;
        };
        if (left(item->lastclean) < 0) {
            item->cleanVisible = 1;
            item->cleanTab = hiddenTab("tab-clean.png", careTabHandlers.clean, -0.2);
        } else if (left(item->lastfed) < 0) {
            item->feedVisible = 1;
            item->feedTab = hiddenTab("tab-eat.png", careTabHandlers.feed, 0.2);
        } else if (left(item->lastcollected) < 0) {
            item->collectVisible = 1;
            item->collectTab = hiddenTab("tab-show.png", careTabHandlers.zooshow, 0.2);
        }
    }
}

// Starts an idle walk to a random point of its habitat, or an idle eat, on
// an animal that stands.
void startIdleAction(ZooScreen& s, const ZooItemPtr& animal) {
    animal->isMoving = 1;
    platform::TweenParams p;
    p.time = kIdleMs;
    p.easing = platform::Easing::Linear;
    std::weak_ptr<ZooItem> weak = animal;
    p.onComplete = [&s, weak](const platform::ObjectPtr&) {
        if (auto item = weak.lock()) endIdleAction(s, item);
    };
    // An animal without a habitat has nowhere to walk to: it eats instead.
    const bool walk = platform::rnd::integer(1, 2) == 1 && animal->habitat;
    if (walk) {
        animal->object->playClip("walk");
        platform::Point target = randomPointInHabitat(s, *animal->habitat);
        animal->object->xScale = target.x < animal->x() ? -kAnimalScale : kAnimalScale;
        p.x = target.x;
        p.y = target.y;
    } else {
        animal->object->playClip("eat");
    }
    animal->ref = platform::transitionTo(animal->object, std::move(p));
    s.trackTransition(animal->ref, animal->object);
}

// Up to ten draws over one and a half times the items; a standing animal drawn starts moving.
void idlePass(ZooScreen& s) {
    const long long n = s.numZooItems;
    if (n <= 0) return;
    const long long draws = std::min<long long>(kMostIdleDraws, platform::rnd::integer(1, n));
    for (long long k = 0; k < draws; ++k) {
        const long long r = platform::rnd::integer(1, static_cast<long long>(std::floor(1.5 * static_cast<double>(n))));
        if (r > n || s.zooAnimals.empty() || r > static_cast<long long>(s.zooAnimals.size())) continue;
        const auto& item = s.zooAnimals[static_cast<std::size_t>(r - 1)];
        if (!item || !item->object || !content::shouldItemMove(item->zooname) || item->isMoving != 0) continue;
        startIdleAction(s, item);
    }
}

}  // namespace

void zooEnterFrame(ZooScreen& screen, const platform::FrameEvent&) {
    auto* s = &screen;
    if (s->tornDown || s->loopPaused == 1) return;

    if (s->pinch.applying && ++s->pinch.safetyFrame > kPinchSafetyFrames) {
        s->pinch.safetyFrame = 0;
        s->pinch.applying = false;
        cleanPinchZoom(*s);
    }

    if (s->numZooItems == 0 || s->care->physicsOn) return;

    const bool owner = core::isZooOwner();
    trashSpawn(*s, owner);
    questTopUp(*s, owner);

    s->animalDialog->loopStep();

    if (core::moveOn) return;

    if (owner) {
        if (++s->loopCounters.tycoon > kTabPassFrames) {
            s->loopCounters.tycoon = 0;
            tabPass(*s);
        }
        reminderChainStep(*s);
        serverDateStep(*s);
    }

    // The reminders may have left the screen.
    if (s->tornDown) return;

    if (s->screenGroup && (s->screenGroup->isPartOpen(s->menus->buildingMenuVars.top) ||
                           (owner && s->screenGroup->isPartOpen(s->menus->habitatMenuVars.top))))
        s->menus->refreshCollectBar();

    if (++s->idleFrame % kIdleFrames == 0) idlePass(*s);

    s->walkers.frameStep();
}

void endIdleAction(ZooScreen& s, const ZooItemPtr& item) {
    if (!item) return;
    // Paused or not, the animal stands again, so that no animal stays frozen
    // in its walk for the rest of the visit.
    if (s.loopPaused != 1 && s.trashLayer) depthSort::trash(s, s.trashLayer);
    if (item->object) item->object->playClip("default");
    item->isMoving = 0;
    if (item->ref) s.untrackTransition(item->ref);
    item->ref = 0;
}

}  // namespace zoo
