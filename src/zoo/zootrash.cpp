#include "zoo/zootrash.h"

#include <algorithm>

#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/zooawards.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "quests/questengine.h"
#include "ui/gamebar.h"
#include "zoo/questrewards.h"
#include "zoo/zoopinch.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zoovisittools.h"

namespace zoo {

namespace {

constexpr double kTrashTapLimit = 20;
constexpr double kFlightMs = 2000;

}  // namespace

bool pickUpTrash(platform::TouchEvent& event) {
    if (!tapEnded(event, kTrashTapLimit)) return false;
    auto* s = liveZooScreen();
    auto piece = event.target;
    if (!s || !piece) return false;
    // A piece in flight is picked up already.
    piece->removeAllTouchListeners();

    auto ref = std::make_shared<platform::ListenerId>(0);
    platform::TweenParams p;
    p.time = kFlightMs;
    p.easing = platform::Easing::OutExpo;
    p.x = static_cast<double>(platform::rnd::integer(0, 400));
    p.y = static_cast<double>(platform::rnd::integer(0, 300));
    p.rotation = static_cast<double>(platform::rnd::integer(90, 360));
    p.alpha = 0;
    p.onComplete = [ref](const platform::ObjectPtr& o) { hideAfterTransition(o, *ref); };
    *ref = platform::transitionTo(piece, p);
    trackTransition(*ref, piece);

    auto& lv = s->localVars;
    lv.trashCount = std::max(0, lv.trashCount - 1);
    flyCoinToCorner(*s, piece->localToContent(0, 0), kFlightMs);

    core::addCoins(1);
    const bool owner = core::isZooOwner();
    if (owner && ui::gamebar::current()) {
        ui::gamebar::setCoins(core::playerCoins);
        ui::gamebar::setLevelPoints(core::playerPoints);
        ui::gamebar::setBucks(core::playerBucks);
    }
    core::playSound(core::coinSound);
    core::updateLastCleaned(core::currentZooOwner);
    checkNewLevel();

    if (owner) {
        quests::processQuestLogic("remove*trash");
        s->questRewards.showNext();
        core::incZooAwards("trash", 1);
    } else {
        quests::processQuestLogic("remove*social");
        if (auto* now = liveZooScreen()) now->visitTools.countTask(VisitTools::kTrashTask);
    }
    if (auto* now = liveZooScreen(); now && now->localVars.pinchZoomOn) pinchZoom(event);
    return true;
}

void hideAfterTransition(const platform::ObjectPtr& object, platform::ListenerId ref) {
    if (!object) return;
    if (ref) untrackTransition(ref);
    object->isVisible = false;
}

}  // namespace zoo
