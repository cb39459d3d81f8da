/*
 * Lays trash pieces at random over the map and pays a coin for each one tapped. A piece enters
 * through add(), which attaches pickUp, whether lay() or another part made it. pickUp starts the
 * flight, then credits the coin and reports to the quests and to the awards or the visitor's
 * tasks. Picked pieces stay in pieces_, merely hidden, until tearDown() removes them with the
 * rest.
 */
#include "zoo/zootrash.h"

#include <algorithm>
#include <cmath>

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
constexpr double kTrashTop = -500;

}  // namespace

bool Trash::pickUp(platform::TouchEvent& event) {
    if (!tapEnded(event, kTrashTapLimit)) return false;
    auto* s = &s_;
    auto piece = event.target;
    if (s->tornDown || !piece) return false;
    // A piece in flight is picked up already.
    piece->removeAllTouchListeners();

    // The callback needs the transition's id, which is known only once transitionTo returns, so
    // both share a cell that is filled in afterwards.
    auto ref = std::make_shared<platform::ListenerId>(0);
    platform::TweenParams p;
    p.time = kFlightMs;
    p.easing = platform::Easing::OutExpo;
    p.x = static_cast<double>(platform::rnd::integer(0, 400));
    p.y = static_cast<double>(platform::rnd::integer(0, 300));
    p.rotation = static_cast<double>(platform::rnd::integer(90, 360));
    p.alpha = 0;
    p.onComplete = [this, ref](const platform::ObjectPtr& o) { hideAfterTransition(s_, o, *ref); };
    *ref = platform::transitionTo(piece, p);
    s_.trackTransition(*ref, piece);

    // Pieces carry no mark of who laid them, so picking up one from lay() or the tutorial frees a
    // place for the loop too.
    loopCount_ = std::max(0, loopCount_ - 1);
    flyCoinToCorner(*s, piece->localToContent(0, 0), kFlightMs);

    core::addCoins(1);
    const bool owner = core::isZooOwner();
    core::playSound(core::coinSound);
    core::updateLastCleaned(core::currentZooOwner);
    checkNewLevel(*s);

    if (owner) {
        quests::processQuestLogic("remove*trash");
        s->questRewards.showNext();
        core::incZooAwards("trash", 1);
    } else {
        quests::processQuestLogic("remove*social");
        // The quest event runs first, so the screen is checked again before its parts are used.
        if (!s->tornDown) s->visitTools.countTask(VisitTools::kTrashTask);
    }
    if (!s->tornDown && s->pinch.zoomOn) pinchZoom(*s, event);
    return true;
}

void Trash::lay(int count) {
    auto& s = s_;
    if (s.tornDown || !s.trashLayer) return;
    // With zooMaxX and zooMaxY both 100, x runs from 0 to 2200 and y from -500 to 1700: kTrashTop
    // shifts the area up without changing its height.
    const long long right = static_cast<long long>(std::floor(core::zooMaxX * 22.0));
    const long long bottom = static_cast<long long>(std::floor(core::zooMaxY * 22.0 + kTrashTop));
    for (int k = 0; k < count; ++k) {
        const char* picture = platform::rnd::integer(1, 2) == 1 ? "trash.png" : "trash2.png";
        auto piece = platform::newImage(s.trashLayer.get(), picture);
        piece->name = "trash";
        piece->x = static_cast<double>(platform::rnd::integer(0, right));
        piece->y = static_cast<double>(platform::rnd::integer(static_cast<long long>(kTrashTop), bottom));
        add(piece);
    }
}

void Trash::add(const platform::ObjectPtr& piece) {
    piece->addTouchListener([this](platform::TouchEvent& e) { return pickUp(e); });
    pieces_.push_back(piece);
}

void Trash::layFromLoop() {
    // Pieces from lay() and add() do not raise this count, so more than ten can lie on the map in
    // all.
    if (loopCount_ >= kMostLoopTrash) return;
    ++loopCount_;
    lay(1);
}

void Trash::tearDown() {
    for (auto& piece : pieces_)
        if (piece) piece->removeSelf();
    pieces_.clear();
}

void hideAfterTransition(ZooScreen& s, const platform::ObjectPtr& object, platform::ListenerId ref) {
    if (!object) return;
    // An id of 0 means that none was stored, so there is nothing to untrack.
    if (ref) s.untrackTransition(ref);
    object->isVisible = false;
}

}  // namespace zoo
