#include "ui/toolstrip.h"

#include <cmath>

namespace ui::toolstrip {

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
    bar->left = o.left;
    bar->right = o.right;
    bar->height = o.height;
    bar->topMargin = o.tm;
    bar->leftMargin = o.lm;
    bar->spacing = o.sp;
    bar->xPos = o.lm;
    bar->x = o.left;

    // An invisible strip under the buttons, so that the gaps catch touches too.
    bar->scrollBackground = platform::newRect(bar.get(), 0, o.top, platform::kScreenWidth, 0);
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
    const double w = button->width() * std::fabs(button->xScale);
    const double h = button->height() * std::fabs(button->yScale);
    button->setReferencePointKeepXY(platform::RefPoint::Center);
    button->x = xPos + w / 2;
    button->y = top + topMargin + h / 2;
    bottomMargin = topMargin + top + h;
    const double leftEdge = button->x - w / 2, rightEdge = button->x + w / 2;
    xPos = rightEdge + spacing;

    contentMatrix.push_back({leftEdge, rightEdge, std::move(content)});
    insert(button);
    buttons.push_back(button);
    if (outline) outline->toFront();

    scrollBackground->w = rightEdge + spacing;
    scrollBackground->h = height + 2;
    scrollBackground->x = scrollBackground->w / 2;
    scrollBackground->y = top + scrollBackground->h / 2;

    contentOnTouch = std::move(onTouch);
}

int ButtonBar::getSelectedButtonIndex(double sx) const {
    int found = 0;
    for (std::size_t i = 0; i < contentMatrix.size(); ++i)
        if (contentMatrix[i].leftBound + x < sx && sx < contentMatrix[i].rightBound + x) found = static_cast<int>(i) + 1;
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
    const double w = button->width() * std::fabs(button->xScale);
    const double h = button->height() * std::fabs(button->yScale);
    if (!outline) {
        outline = platform::newRect(this, 0, 0, 0, 0);
        outline->setFillColor(255, 255, 255, 0);
        outline->name = "selectedoutline";
    }
    // Drawn over the button's shown extent, in front of every button.
    const auto centre = button->localTransform().apply({(button->localBounds().xMin + button->localBounds().xMax) / 2,
                                                        (button->localBounds().yMin + button->localBounds().yMax) / 2});
    outline->w = w;
    outline->h = h;
    outline->x = centre.x;
    outline->y = centre.y;
    outline->stroke = selectedStrokeColor;
    outline->strokeWidth = kOutlineWidth;
    outline->isVisible = true;
    outline->toFront();
    selectedIndex = index;
}

void ButtonBar::getContent(double sx) {
    int index = getSelectedButtonIndex(sx);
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
    if (dt > 0) velocity = (x - measureX) / dt;
    measureX = x;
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
    x = std::floor(x + velocity * dt);
    const double farLimit = platform::kScreenWidth - width() - right;
    std::optional<double> snap;
    if (x > left)
        snap = left;
    else if (x < farLimit && farLimit < 0)
        snap = farLimit;
    else if (x < farLimit)
        snap = left;
    if (snap) {
        velocity = 0;
        stop = true;
        platform::TweenParams p;
        p.time = kSnapMs;
        p.easing = platform::Easing::OutQuad;
        p.x = *snap;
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
            startX = prevX = ev.x;
            velocity = 0;
            if (tween) platform::cancelTransition(tween);
            tween = 0;
            stopGlide();
            stopMeasure();
            // The measure restarts from position 0 at time 0, so its first frame reads about 0.
            measureX = 0;
            measureTime = 0;
            measure = platform::addFrameListener(
                [weak](const platform::FrameEvent& fe) {
                    if (auto b = weak.lock()) b->measureFrame(fe);
                },
                self);
            platform::setFocus(self, ev.id);
            selectContent(getSelectedButtonIndex(ev.x));
            break;
        case platform::TouchPhase::Moved: {
            if (!focused) break;
            double dx = ev.x - prevX;
            if (x > left || x < platform::kScreenWidth - width() - right) dx /= 2;
            x += dx;
            prevX = ev.x;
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
            const double dx = ev.x - startX;
            // A touch the system cancelled is never a tap.
            if (ev.phase == platform::TouchPhase::Ended && -kTapSlop < dx && dx < kTapSlop && top < ev.y &&
                ev.y < bottomMargin)
                getContent(ev.x);
            else
                selectContent(0);
            break;
        }
    }
    return true;
}

}  // namespace ui::toolstrip
