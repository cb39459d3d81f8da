/*
 * Turns touches on the map into panning with one finger and zooming with two, and keeps the map
 * within bounds that depend on its scale. The gesture lives in the screen's pinch state: a press
 * records offsets and, for a second finger, the starting distance and scale; moves are measured
 * against these, and releases fall back to panning or end the gesture. Scale has to be set before
 * position, since moveMap reads it for its bounds.
 */
#include "zoo/zoopinch.h"

#include <cmath>
#include <memory>

#include "core/gamestate.h"
#include "zoo/socialservices.h"
#include "zoo/zoomove.h"
#include "zoo/zooscreen.h"

namespace zoo {

namespace {

constexpr double kScreenW = 480, kScreenH = 320;

// A dialog over the map is open: the map neither pans nor zooms.
bool mapIsModal(const ZooScreen& s) {
    if (s.screenGroup && s.screenGroup->isModal()) return true;
    if (s.questRewards.dialogOpen()) return true;
    const auto& dlg = s.visitTools.wageDialog();
    if (dlg && dlg->isVisible && !dlg->isRemoved()) return true;
    // The callback is tested for being installed before it is called, and is not asked at all in
    // the owner's own zoo.
    auto& rating = socialServices().isRatingDialogOn;
    return !core::isZooOwner() && rating.installed() && rating();
}

// The tracked touch other than the event's.
const platform::TouchEvent* otherTouch(const PinchGesture& g, const platform::TouchEvent& event) {
    for (const auto& [id, ev] : g.previousTouches)
        if (id != event.id) return &ev;
    return nullptr;
}

void track(PinchGesture& g, const platform::TouchEvent& event) {
    // Only a new id raises the count, which keeps it equal to the size of the map of touches.
    if (!g.previousTouches.count(event.id)) ++g.numPreviousTouches;
    g.previousTouches[event.id] = event;
}

// Every tracked finger, and the event's, is delivered to the map group.
void focusMap(ZooScreen& s, const PinchGesture& g, int eventId) {
    // The event's finger is not tracked yet when this is called, so it is set separately.
    platform::setFocus(s.mainGroup, eventId);
    for (const auto& [id, ev] : g.previousTouches) platform::setFocus(s.mainGroup, id);
}

void releaseFocus(ZooScreen& s, const PinchGesture& g) {
    // A finger whose focus has gone to another object is left with that object.
    for (const auto& [id, ev] : g.previousTouches)
        if (platform::focusOf(id) == s.mainGroup) platform::setFocus(nullptr, id);
}

double clampTo(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

void moveMap(ZooScreen& s, double x, double y) {
    PanBounds b = panBounds(s.mainGroup->xScale);
    s.mainGroup->x = clampTo(x, b.xMin, b.xMax);
    s.mainGroup->y = clampTo(y, b.yMin, b.yMax);
}

}  // namespace

PanBounds panBounds(double scale) {
    // The bounds fit a map k screens wide and high, centred on its origin, whose edges may not
    // come inside the screen. A scale of 0.25 gives k = 2, so x runs from 0 to 480 and y from 0 to
    // 320.
    double k = std::ceil(8 * scale * 1000) / 1000;
    return {std::ceil((1 - k / 2) * kScreenW), std::ceil(k / 2 * kScreenW), std::ceil((1 - k / 2) * kScreenH),
            std::ceil(k / 2 * kScreenH)};
}

double pinchFactor(double d, double d2) {
    // A hair of slack keeps a ratio that is a whole tenth (1.2 from 60 over
    // 50) from falling to the tenth below through rounding.
    return std::floor(d2 / d * 10 + 1e-9) / 10;
}

void cleanPinchZoom(ZooScreen& screen) {
    auto* s = &screen;
    if (!s->pinch.zoomOn) return;
    auto& g = s->pinch;
    // Comes before the touches are cleared, as it goes through them to find the fingers.
    if (s->mainGroup) releaseFocus(*s, g);
    g.isFocus = false;
    g.distance.reset();
    g.xScaleOriginal.reset();
    g.yScaleOriginal.reset();
    g.previousTouches.clear();
    g.numPreviousTouches = 0;
    g.applying = false;
    // The safety count measures one gesture only.
    g.safetyFrame = 0;
}

bool pinchZoom(ZooScreen& screen, platform::TouchEvent& event) {
    auto* s = &screen;
    if (s->tornDown || !s->mainGroup || s->loopPaused == 1) return false;
    auto& move = *s->move;
    if (core::moveOn && move.tapOverMoveItem) {
        bool ends = event.phase == platform::TouchPhase::Ended || event.phase == platform::TouchPhase::Cancelled;
        // Only the finger that took hold of the item ends the drag; meanwhile the map stays still
        // for every finger.
        if (ends && move.tapOverMoveItemEventId == event.id) {
            move.tapOverMoveItem = false;
            move.tapOverMoveItemEventId.reset();
        }
        return false;
    }
    // Repeated at each event, so a press under a dialog may start a gesture but the next move
    // finds it cleared.
    if (mapIsModal(*s)) cleanPinchZoom(*s);

    auto& g = s->pinch;
    auto& group = *s->mainGroup;
    // Fingers down including this one, counted once: one tracked and a new one give 2, and so does
    // either of two tracked.
    int n = 1 + g.numPreviousTouches - (g.previousTouches.count(event.id) ? 1 : 0);

    switch (event.phase) {
        case platform::TouchPhase::Began:
            if (!g.isFocus) {
                g.isFocus = true;
                // The finger's offset from the map's origin; keeping it constant makes the map
                // follow the finger.
                g.x0 = event.x - group.x;
                g.y0 = event.y - group.y;
                g.previousTouches.clear();
                g.numPreviousTouches = 0;
                g.firstTouch = event;
            } else if (!g.distance) {
                focusMap(*s, g, event.id);
                if (n >= 2) {
                    if (const auto* other = otherTouch(g, event)) {
                        double dx = other->x - event.x, dy = other->y - event.y;
                        double cx = std::floor((event.x + other->x) / 2), cy = std::floor((event.y + other->y) / 2);
                        g.applying = true;
                        double d = std::sqrt(dx * dx + dy * dy) / 2;
                        // Two fingers on the same point start no pinch, since this distance is
                        // divided by later.
                        if (d > 0) {
                            g.distance = d;
                            g.xScaleOriginal = group.xScale;
                            g.yScaleOriginal = group.yScale;
                            g.x0 = cx - group.x;
                            g.y0 = cy - group.y;
                        }
                    }
                }
            }
            track(g, event);
            break;
        case platform::TouchPhase::Moved: {
            if (!g.isFocus) break;
            bool isFirst = g.firstTouch && g.firstTouch->id == event.id;
            if (g.distance && n >= 2) {
                if (const auto* other = otherTouch(g, event)) {
                    double dx = other->x - event.x, dy = other->y - event.y;
                    double cx = std::floor((event.x + other->x) / 2), cy = std::floor((event.y + other->y) / 2);
                    double f = pinchFactor(*g.distance, std::sqrt(dx * dx + dy * dy) / 2);
                    // Taken from the scale at the start of the pinch, so factors do not build up
                    // from move to move.
                    double sx = g.xScaleOriginal.value_or(1) * f;
                    // Outside the range neither scale nor position changes.
                    if (sx > kPinchMinScale && sx <= kPinchMaxScale) {
                        group.xScale = sx;
                        group.yScale = g.yScaleOriginal.value_or(1) * f;
                        s->zoomScale = sx;
                        // Scaling the offset keeps the same map point between the fingers: an
                        // offset of 100 with f = 1.2 puts the origin 120 from the midpoint.
                        moveMap(*s, cx - g.x0 * f, cy - g.y0 * f);
                    }
                }
            } else if (!g.distance && isFirst) {
                moveMap(*s, event.x - g.x0, event.y - g.y0);
            }
            if (isFirst) g.firstTouch = event;
            track(g, event);
            break;
        }
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Cancelled:
            if (!g.isFocus) break;
            if (g.previousTouches.erase(event.id)) --g.numPreviousTouches;
            if (!g.previousTouches.empty()) {
                // A remaining finger goes on panning. The offsets are taken afresh from it, or the
                // map would jump at its next move.
                g.distance.reset();
                const auto& rest = g.previousTouches.begin()->second;
                g.firstTouch = rest;
                g.x0 = rest.x - group.x;
                g.y0 = rest.y - group.y;
            } else {
                if (platform::focusOf(event.id) == s->mainGroup) platform::setFocus(nullptr, event.id);
                g.isFocus = false;
                g.distance.reset();
                g.xScaleOriginal.reset();
                g.yScaleOriginal.reset();
                g.numPreviousTouches = 0;
                g.applying = false;
                g.safetyFrame = 0;
            }
            break;
    }
    return false;
}

}  // namespace zoo
