/*
 * A strip of buttons that scrolls along one axis, glides on after a drag and reports taps. along()
 * and across() choose the coordinate for the bar's direction, so the same code serves horizontal
 * and vertical bars. insertButton() records the extent of each button in contentMatrix, which
 * touch() later searches to find the one under the finger. During a touch measureFrame() tracks
 * the speed; on release glideFrame() takes over, slows the bar and pulls it back inside its
 * limits.
 */
#include "ui/buttonbar.h"

#include <cmath>
#include <optional>

namespace ui::buttonbar {

namespace {
constexpr double kTapSlop = 10;
constexpr double kFriction = 0.9;
constexpr double kStopSpeed = 0.01;
constexpr double kSnapMs = 400;
constexpr double kOutlineWidth = 3;
}  // namespace

// Takes the bar's shared pointer because the touch listener needs a weak one. It must run before
// insertButton(), which resizes the band created here.
void ButtonBar::attach(const std::shared_ptr<ButtonBar>& bar) {
    bar->along(bar->x, bar->y) = bar->rest;

    // An invisible band under the buttons, so that the gaps catch touches too.
    bar->scrollBackground = bar->horizontal()
                                ? platform::newRect(bar.get(), 0, bar->band, platform::kScreenWidth, 0)
                                : platform::newRect(bar.get(), bar->band, 0, 0, platform::kScreenHeight);
    bar->scrollBackground->setFillColor(255, 255, 255, 0);
    bar->scrollBackground->name = "scrollBackground";

    std::weak_ptr<ButtonBar> weak = bar;
    bar->addTouchListener([weak](platform::TouchEvent& ev) {
        auto self = weak.lock();
        return self ? self->touch(ev) : true;
    });
}

// The position at which the far end of the bar meets the screen edge. With a screen of 320, a
// length of 500 and a gap of 10 it is -190; a length of 200 gives 110, and a positive limit means
// that the buttons fit.
double ButtonBar::farLimit() const {
    return along(platform::kScreenWidth, platform::kScreenHeight) - length() - farGap;
}

// Appends a button after the last one. With next at 0, a size of 60 and a spacing of 10, its
// centre is 30, its bounds are 0 and 60, and next becomes 70.
void ButtonBar::insertButton(const platform::ObjectPtr& button, platform::Json content, OnTouch onTouch) {
    if (!button) return;
    double w = button->width(), h = button->height();
    if (style_.scaledSizes) {
        w *= std::fabs(button->xScale);
        h *= std::fabs(button->yScale);
    }
    const double size = along(w, h), depth = across(w, h);
    button->setReferencePointKeepXY(platform::RefPoint::Center);
    double& centre = along(button->x, button->y);
    centre = next + size / 2;
    across(button->x, button->y) = band + crossMargin + depth / 2;
    crossEnd = crossMargin + band + depth;
    const double nearEdge = centre - size / 2, farEdge = centre + size / 2;
    next = farEdge + spacing;

    // contentMatrix and buttons grow together, so one index serves both.
    contentMatrix.push_back({nearEdge, farEdge, std::move(content)});
    insert(button);
    buttons.push_back(button);
    if (outline) outline->toFront();

    auto& back = *scrollBackground;
    double thick = thickness;
    if (!style_.fixedThickness) {
        // As thick as the buttons show, measured without the band itself.
        back.w = 0;
        back.h = 0;
        across(back.x, back.y) = band;
        along(back.x, back.y) = 0;
        thick = horizontal() ? height() : width();
    }
    along(back.w, back.h) = farEdge + spacing;
    // The band was set to zero before measuring, so these 2 extra points do not add up with each
    // new button.
    across(back.w, back.h) = thick + 2;
    along(back.x, back.y) = along(back.w, back.h) / 2;
    across(back.x, back.y) = band + across(back.w, back.h) / 2;

    // The bar keeps one handler, the one given with the latest button, and passes it the content
    // of whichever button is tapped.
    contentOnTouch = std::move(onTouch);
}

// Returns the button at a screen position, counted from 1, or 0 for a gap or an exact edge. With
// the bar at -50, a button from 70 to 130 shows from 20 to 80, so a touch at 40 finds it.
int ButtonBar::getSelectedButtonIndex(double at) const {
    const double offset = along(x, y);
    int found = 0;
    for (std::size_t i = 0; i < contentMatrix.size(); ++i)
        if (contentMatrix[i].leftBound + offset < at && at < contentMatrix[i].rightBound + offset)
            found = static_cast<int>(i) + 1;
    return found;
}

// Clears the old selection first, so an index of 0 or one out of range simply deselects. The
// outline is created on first use and then reused.
void ButtonBar::selectContent(int index) {
    selectedIndex = 0;
    if (outline) {
        outline->strokeWidth = 0;
        outline->isVisible = false;
    }
    if (index <= 0 || index > static_cast<int>(buttons.size())) return;
    const auto& button = buttons[static_cast<std::size_t>(index - 1)];
    const auto b = button->localBounds();
    if (!outline) {
        outline = platform::newRect(this, 0, 0, 0, 0);
        outline->setFillColor(255, 255, 255, 0);
        outline->name = "selectedoutline";
    }
    // Drawn over the button's shown extent, in front of every button.
    const auto centre = button->localTransform().apply({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
    // The absolute value keeps the size positive for a mirrored button with a negative scale.
    outline->w = b.width() * std::fabs(button->xScale);
    outline->h = b.height() * std::fabs(button->yScale);
    outline->x = centre.x;
    outline->y = centre.y;
    outline->stroke = selectedStrokeColor;
    outline->strokeWidth = kOutlineWidth;
    outline->isVisible = true;
    outline->toFront();
    selectedIndex = index;
}

void ButtonBar::getContent(double at) {
    int index = getSelectedButtonIndex(at);
    if (index > 0 && contentOnTouch) contentOnTouch(contentMatrix[static_cast<std::size_t>(index - 1)].content);
}

void ButtonBar::stopGlide() {
    // 0 stands for no listener, so stopping twice does no harm.
    if (glide) platform::removeFrameListener(glide);
    glide = 0;
}

void ButtonBar::stopMeasure() {
    if (measure) platform::removeFrameListener(measure);
    measure = 0;
}

void ButtonBar::cleanUp() {
    stopGlide();
    stopMeasure();
}

void ButtonBar::measureFrame(const platform::FrameEvent& fe) {
    const double at = along(x, y);
    const double dt = fe.time - measureTime;
    // Two frames with the same time would divide by zero, so the last speed is kept. A move of 8
    // points in 16 time units gives 0.5.
    if (dt > 0) velocity = (at - measureAt) / dt;
    measureAt = at;
    measureTime = fe.time;
}

// One step of the glide: friction first, then the move, rounded down to a whole point. At -100
// with speed 0.5 and 16 time units, the speed drops to 0.45 and the bar moves to -92.8, stored as
// -93.
void ButtonBar::glideFrame(const platform::FrameEvent& fe) {
    const double dt = fe.time - glideClock;
    glideClock = fe.time;
    bool stop = false;
    // A bar that has come to rest still goes through the limit check below, so one released past
    // its end without speed is drawn back too.
    if (std::fabs(velocity) < kStopSpeed) {
        velocity = 0;
        stop = true;
    }
    velocity *= kFriction;
    double& at = along(x, y);
    at = std::floor(at + velocity * dt);
    const double limit = farLimit();
    // With rest at 0 and a limit of -190, a bar at 15 returns to 0 and one at -200 to -190. When
    // the buttons fit, the limit is positive and a bar short of it goes back to rest.
    std::optional<double> snap;
    if (at > rest)
        snap = rest;
    else if (at < limit && limit < 0)
        snap = limit;
    else if (at < limit)
        snap = rest;
    if (snap) {
        velocity = 0;
        stop = true;
        platform::TweenParams p;
        p.time = kSnapMs;
        p.easing = platform::Easing::OutQuad;
        along(p.x, p.y) = *snap;
        tween = platform::transitionTo(shared_from_this(), p);
    }
    if (stop) stopGlide();
}

// Began takes the focus and outlines the button, Moved drags the bar, and the end of the touch
// starts the glide and decides between tap and drag. Later phases count only while this bar holds
// the focus.
bool ButtonBar::touch(platform::TouchEvent& ev) {
    auto self = std::static_pointer_cast<ButtonBar>(shared_from_this());
    std::weak_ptr<ButtonBar> weak = self;
    const bool focused = platform::focusOf(ev.id).get() == this;
    const double at = along(ev.x, ev.y);
    switch (ev.phase) {
        case platform::TouchPhase::Began:
            startAt = prevAt = at;
            velocity = 0;
            // A running snap or glide would go on moving the bar under the finger.
            if (tween) platform::cancelTransition(tween);
            tween = 0;
            stopGlide();
            stopMeasure();
            // The measure restarts from position 0 at time 0, so its first frame reads about 0.
            measureAt = 0;
            measureTime = 0;
            measure = platform::addFrameListener(
                [weak](const platform::FrameEvent& fe) {
                    if (auto b = weak.lock()) b->measureFrame(fe);
                },
                self);
            platform::setFocus(self, ev.id);
            selectContent(getSelectedButtonIndex(at));
            break;
        case platform::TouchPhase::Moved: {
            if (!focused) break;
            double& pos = along(x, y);
            double d = at - prevAt;
            // Past either end the bar follows at half speed.
            if (pos > rest || pos < farLimit()) d /= 2;
            pos += d;
            prevAt = at;
            break;
        }
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Cancelled: {
            if (!focused) break;
            // The glide clock starts at the release, so its first step covers only the time since
            // then.
            glideClock = ev.time;
            stopGlide();
            glide = platform::addFrameListener(
                [weak](const platform::FrameEvent& fe) {
                    if (auto b = weak.lock()) b->glideFrame(fe);
                },
                self);
            stopMeasure();
            platform::setFocus(nullptr, ev.id);
            // Compares the end with the start, not with the path between: from 100 to 106 is a
            // tap, to 112 a drag that clears the outline. Across the bar, a tap must end between
            // band and crossEnd.
            const double d = at - startAt;
            const double cross = across(ev.x, ev.y);
            // A touch the system cancelled is never a tap.
            if (ev.phase == platform::TouchPhase::Ended && -kTapSlop < d && d < kTapSlop && band < cross &&
                cross < crossEnd)
                getContent(at);
            else
                selectContent(0);
            break;
        }
    }
    return true;
}

}  // namespace ui::buttonbar
