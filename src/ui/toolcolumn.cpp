#include "ui/toolcolumn.h"

#include <cmath>

namespace ui::toolcolumn {

namespace {
constexpr double kTapSlop = 10;
constexpr double kFriction = 0.9;
constexpr double kStopSpeed = 0.01;
constexpr double kSnapMs = 400;
constexpr double kOutlineWidth = 3;
}  // namespace

std::shared_ptr<ButtonBar> ButtonBar::make(const ButtonBarOptions& o) {
    std::shared_ptr<ButtonBar> bar(new ButtonBar());
    bar->top = o.top;
    bar->bottom = o.bottom;
    bar->left = o.left;
    bar->topMargin = o.tm;
    bar->leftMargin = o.lm;
    bar->spacing = o.sp;
    bar->yPos = o.tm;
    bar->y = o.top;

    // An invisible band under the buttons, so that the gaps catch touches too.
    bar->scrollBackground = platform::newRect(bar.get(), o.left, 0, 0, platform::kScreenHeight);
    bar->scrollBackground->setFillColor(255, 255, 255, 0);
    bar->scrollBackground->name = "scrollBackground";

    std::weak_ptr<ButtonBar> weak = bar;
    bar->addTouchListener([weak](platform::TouchEvent& ev) {
        auto self = weak.lock();
        return self ? self->touch(ev) : true;
    });
    return bar;
}

ButtonBarPtr create(const ButtonBarOptions& options) { return ButtonBar::make(options); }

void ButtonBar::insertButton(const platform::ObjectPtr& button, platform::Json content, OnTouch onTouch) {
    if (!button) return;
    // The column spaces its buttons by their unscaled size.
    const double w = button->width();
    const double h = button->height();
    button->setReferencePointKeepXY(platform::RefPoint::Center);
    button->x = left + leftMargin + w / 2;
    button->y = yPos + h / 2;
    rightMargin = leftMargin + left + w;
    const double topEdge = yPos, bottomEdge = yPos + h;
    yPos = bottomEdge + spacing;

    contentMatrix.push_back({topEdge, bottomEdge, std::move(content)});
    insert(button);
    buttons.push_back(button);
    if (outline) outline->toFront();

    // The band spans the column's width (measured without the band itself).
    scrollBackground->w = 0;
    scrollBackground->h = 0;
    scrollBackground->x = left;
    scrollBackground->y = 0;
    const double barWidth = width();
    scrollBackground->w = barWidth + 2;
    scrollBackground->h = bottomEdge + spacing;
    scrollBackground->x = left + scrollBackground->w / 2;
    scrollBackground->y = scrollBackground->h / 2;

    contentOnTouch = std::move(onTouch);
}

int ButtonBar::getSelectedButtonIndex(double sy) const {
    int found = 0;
    for (std::size_t i = 0; i < contentMatrix.size(); ++i)
        if (contentMatrix[i].leftBound + y < sy && sy < contentMatrix[i].rightBound + y) found = static_cast<int>(i) + 1;
    return found;
}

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

void ButtonBar::getContent(double sy) {
    int index = getSelectedButtonIndex(sy);
    if (index > 0 && contentOnTouch) contentOnTouch(contentMatrix[static_cast<std::size_t>(index - 1)].content);
}

void ButtonBar::stopGlide() {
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
    const double dt = fe.time - measureTime;
    if (dt > 0) velocity = (y - measureY) / dt;
    measureY = y;
    measureTime = fe.time;
}

void ButtonBar::glideFrame(const platform::FrameEvent& fe) {
    const double dt = fe.time - glideClock;
    glideClock = fe.time;
    bool stop = false;
    if (std::fabs(velocity) < kStopSpeed) {
        velocity = 0;
        stop = true;
    }
    velocity *= kFriction;
    y = std::floor(y + velocity * dt);
    const double farLimit = platform::kScreenHeight - height() - bottom;
    std::optional<double> snap;
    if (y > top)
        snap = top;
    else if (y < farLimit && farLimit < 0)
        snap = farLimit;
    else if (y < farLimit)
        snap = top;
    if (snap) {
        velocity = 0;
        stop = true;
        platform::TweenParams p;
        p.time = kSnapMs;
        p.easing = platform::Easing::OutQuad;
        p.y = *snap;
        tween = platform::transitionTo(shared_from_this(), p);
    }
    if (stop) stopGlide();
}

bool ButtonBar::touch(platform::TouchEvent& ev) {
    auto self = std::static_pointer_cast<ButtonBar>(shared_from_this());
    std::weak_ptr<ButtonBar> weak = self;
    const bool focused = platform::focusOf(ev.id).get() == this;
    switch (ev.phase) {
        case platform::TouchPhase::Began:
            startY = prevY = ev.y;
            velocity = 0;
            if (tween) platform::cancelTransition(tween);
            tween = 0;
            stopGlide();
            stopMeasure();
            // The measure restarts from position 0 at time 0, so its first frame reads about 0.
            measureY = 0;
            measureTime = 0;
            measure = platform::addFrameListener(
                [weak](const platform::FrameEvent& fe) {
                    if (auto b = weak.lock()) b->measureFrame(fe);
                },
                self);
            platform::setFocus(self, ev.id);
            selectContent(getSelectedButtonIndex(ev.y));
            break;
        case platform::TouchPhase::Moved: {
            if (!focused) break;
            double dy = ev.y - prevY;
            if (y > top || y < platform::kScreenHeight - height() - bottom) dy /= 2;
            y += dy;
            prevY = ev.y;
            break;
        }
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Cancelled: {
            if (!focused) break;
            glideClock = ev.time;
            stopGlide();
            glide = platform::addFrameListener(
                [weak](const platform::FrameEvent& fe) {
                    if (auto b = weak.lock()) b->glideFrame(fe);
                },
                self);
            stopMeasure();
            platform::setFocus(nullptr, ev.id);
            const double dy = ev.y - startY;
            // A touch the system cancelled is never a tap.
            if (ev.phase == platform::TouchPhase::Ended && -kTapSlop < dy && dy < kTapSlop && left < ev.x &&
                ev.x < rightMargin)
                getContent(ev.y);
            else
                selectContent(0);
            break;
        }
    }
    return true;
}

}  // namespace ui::toolcolumn
