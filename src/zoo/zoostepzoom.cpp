/*
 * Steps the zoo map through four zoom levels with two buttons that share one spot on the screen.
 * An accepted tap moves s_.zoomScale by 0.5 at once, works out where the map group should land,
 * and lets a 400 ms tween carry it there. The zoom handlers swap the visible button only on
 * reaching level 0 or 1.5. Taps do nothing before the map group exists, after the teardown, or
 * while pinch zoom is on.
 */
#include "zoo/zoostepzoom.h"

#include <algorithm>

#include "core/buildsettings.h"
#include "platform/runtime.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"

namespace zoo {

namespace {

constexpr double kW = 480, kH = 320;
constexpr double kButtonX = 25;

// One axis of the zoom-out formulas: `step` 120 or 80, `side` w or h.
double outAxis(double level, double v, double step, double side) {
    // `level` is the level being entered. From level 1 to 0.5 with x 240: (240 + 120) * 1.75 / 3 =
    // 210, well below the cap of 720.
    if (level == 0.5) return v > 0 ? std::min(1.5 * side, (v + step) * 1.75 / 3) : std::max(-0.5 * side, (v + step) * 1.25 / 3);
    return v > 0 ? std::min(3 * side, (v + step) / 4.25 * 3) : std::max(-2 * side, (v + step) / 4.75 * 3);
}

// Undoes outAxis while v keeps its sign and no clamp applies: entering level 1 from x 210 gives
// 210 * 3 / 1.75 - 120 = 240.
double inAxis(double level, double v, double step, double side) {
    if (level == 1) return v > 0 ? v * 3 / 1.75 - step : std::max(v * 3 / 1.25 - step, -0.5 * side);
    return v > 0 ? v * 4.25 / 3 - step : std::max(v * 4.75 / 3 - step, -2 * side);
}

// Both buttons get the same position, so swapButtons leaves just one of them visible. With kH 320
// their y is 298, or 278 on a Kindle.
platform::ObjectPtr makeButton(ZooScreen& s, const char* image, const char* name, platform::TouchListener fn) {
    auto b = platform::newImage(s.rootGroup.get(), image);
    b->name = name;
    b->x = kButtonX;
    b->y = kH - (core::isKindle ? 42 : 22);
    b->xScale = b->yScale = 0.75;
    b->addTouchListener(std::move(fn));
    return b;
}

}  // namespace

bool StepZoom::mapReady() const { return !s_.tornDown && s_.mainGroup; }

void StepZoom::swapButtons(bool showZoomIn) {
    if (zoomInButton_) zoomInButton_->isVisible = showZoomIn;
    if (zoomOutButton_) zoomOutButton_->isVisible = !showZoomIn;
}

void StepZoom::showButtons(bool shown) {
    if (zoomOutButton_) zoomOutButton_->isVisible = shown;
    if (zoomInButton_) zoomInButton_->isVisible = shown;
}

void StepZoom::zoomTo(double scale, double x, double y) {
    platform::TweenParams p;
    p.time = 400;
    p.easing = platform::Easing::OutQuad;
    p.xScale = p.yScale = scale;
    p.x = x;
    p.y = y;
    p.onComplete = [](const platform::ObjectPtr&) { finishZoom(); };
    platform::transitionTo(s_.mainGroup, p);
}

void StepZoom::create() {
    if (!s_.rootGroup) return;
    zoomOutButton_ =
        makeButton(s_, "minus-button.png", "zoomOutButton", [this](platform::TouchEvent& e) { return zoomOut(e); });
    zoomInButton_ =
        makeButton(s_, "plus-button.png", "zoomInButton", [this](platform::TouchEvent& e) { return zoomIn(e); });
    swapButtons(true);
    if (s_.pinch.zoomOn) zoomInButton_->isVisible = zoomOutButton_->isVisible = false;
}

bool StepZoom::zoomOut(platform::TouchEvent& event) {
    auto& s = s_;
    if (!mapReady() || event.phase != platform::TouchPhase::Ended || s.pinch.zoomOn) return true;
    s.zoomScale = std::max(0.0, s.zoomScale - 0.5);
    const double x = s.mainGroup->x, y = s.mainGroup->y;
    // Multiples of 0.5 are exact in binary, so == is reliable here. Level 0 is drawn at scale
    // 0.125, as a scale of 0 would make the map vanish, and centred wherever it was panned.
    if (s.zoomScale == 0) {
        zoomTo(0.125, 0.5 * kW, 0.5 * kH);
        swapButtons(true);
    } else {
        zoomTo(s.zoomScale, outAxis(s.zoomScale, x, 120, kW), outAxis(s.zoomScale, y, 80, kH));
    }
    return true;
}

bool StepZoom::zoomIn(platform::TouchEvent& event) {
    auto& s = s_;
    if (!mapReady() || event.phase != platform::TouchPhase::Ended || s.pinch.zoomOn) return true;
    s.zoomScale = std::min(s.zoomScale + 0.5, 1.5);
    const double x = s.mainGroup->x, y = s.mainGroup->y;
    if (s.zoomScale == 0.5) {
        zoomTo(0.5, 0.5 * kW, 0.5 * kH);
    } else {
        zoomTo(s.zoomScale, inAxis(s.zoomScale, x, 120, kW), inAxis(s.zoomScale, y, 80, kH));
        if (s.zoomScale == 1.5) swapButtons(false);
    }
    return true;
}

void finishZoom() {}

}  // namespace zoo
