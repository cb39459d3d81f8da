/*
 * Builds the background, title bar and close button a screen is framed with, and shrinks a board
 * that reaches past the stage. The place of a close is first put in a ClosePlace by barEnd, corner
 * or at; closeImage turns that into a picture, and closeButton adds the listener made by
 * closeTouch. No state is kept between calls, and the vibration setting is read anew on each
 * press.
 */
#include "ui/frame.h"

#include <algorithm>

#include "core/gamestate.h"
#include "platform/device.h"
#include "platform/pixels.h"

namespace ui::frame {

void keepOnStage(platform::Image& board) {
    const auto* parent = board.parent();
    if (!parent) return;
    const platform::Point anchor = parent->localToContent(board.x, board.y);
    const platform::Bounds d = platform::drawnLocalBounds(board);
    platform::Bounds b{1e9, 1e9, -1e9, -1e9};
    for (const platform::Point& corner : {platform::Point{d.xMin, d.yMin}, platform::Point{d.xMax, d.yMin},
                                          platform::Point{d.xMin, d.yMax}, platform::Point{d.xMax, d.yMax}}) {
        // Each corner is mapped because on a rotated or mirrored board the smallest content x or y
        // can come from a different corner than the local minimum.
        const platform::Point p = board.localToContent(corner.x, corner.y);
        b = {std::min(b.xMin, p.x), std::min(b.yMin, p.y), std::max(b.xMax, p.x), std::max(b.yMax, p.y)};
    }
    // The share of each side's reach from the anchor that the stage has room for.
    auto room = [](double at, double low, double high, double edge) {
        // With the anchor at 240, a low side at -60 gives 240 / 300 = 0.8; the tighter of the two
        // sides wins. The max with 0 keeps an anchor beyond the edge from giving a negative
        // factor, which would mirror the board.
        double f = 1;
        if (low < 0 && at > low) f = std::min(f, std::max(0.0, at) / (at - low));
        if (high > edge && high > at) f = std::min(f, std::max(0.0, edge - at) / (high - at));
        return f;
    };
    board.xScale *= room(anchor.x, b.xMin, b.xMax, platform::kScreenWidth);
    board.yScale *= room(anchor.y, b.yMin, b.yMax, platform::kScreenHeight);
}

void vibrateWhenOn() {
    if (core::vibrationMode == core::VIBRATION_ON) platform::device::vibrate();
}

std::shared_ptr<platform::Rect> background(platform::Group* parent, const Background& style) {
    auto bg = platform::newRect(parent, 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    bg->setFillColor(128, 128, 255);
    if (style.outlined) {
        bg->setStrokeColor(128, 128, 255);
        bg->strokeWidth = 3;
    }
    if (!style.name.empty()) bg->name = style.name;
    if (style.swallowsTouches) bg->addTouchListener([](platform::TouchEvent&) { return true; });
    return bg;
}

std::shared_ptr<platform::Image> titleBar(platform::Group* parent, const std::string& file, const std::string& name) {
    auto bar = platform::newImage(parent, file, 0, 0);
    bar->name = name.empty() ? file : name;
    bar->addTouchListener([](platform::TouchEvent&) { return true; });
    return bar;
}

ClosePlace barEnd(double y, std::string name) {
    // Only name and y change; x and scale keep the defaults of ClosePlace.
    ClosePlace p;
    p.name = std::move(name);
    p.y = y;
    return p;
}

ClosePlace corner(std::string name, double x, double y) { return at(std::move(name), x, y); }

ClosePlace at(std::string name, double x, double y, double scale) {
    ClosePlace p;
    p.name = std::move(name);
    p.x = x;
    p.y = y;
    p.scale = scale;
    return p;
}

std::shared_ptr<platform::Image> closeImage(platform::Group* parent, const ClosePlace& place) {
    auto close = platform::newImage(parent, "close.png");
    close->name = place.name;
    if (place.scale != 1) close->xScale = close->yScale = place.scale;
    close->x = place.x;
    close->y = place.y;
    return close;
}

std::shared_ptr<platform::Image> boxCloseImage(dialog::DialogBox& box, const std::string& name) {
    auto close = closeImage(&box, at(name, 0, 0, 0.6));
    const auto b = box.background ? box.background->contentBounds() : box.contentBounds();
    // The bounds are in content coordinates, so the 22 points are taken off there and the result
    // is converted to the box's own space, in which its children are placed. Without a converted
    // point the close stays at the box's origin.
    if (auto corner = box.contentToLocal(b.xMax - 22, b.yMin + 22)) {
        close->x = corner->x;
        close->y = corner->y;
    }
    return close;
}

platform::TouchListener closeTouch(std::function<void()> act) {
    // The listener owns act and claims the touch in every phase. An empty act is allowed: the
    // press still vibrates, and the end does nothing.
    return [act = std::move(act)](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Began) vibrateWhenOn();
        if (ev.phase == platform::TouchPhase::Ended && act) act();
        return true;
    };
}

std::shared_ptr<platform::Image> closeButton(platform::Group* parent, const ClosePlace& place,
                                             std::function<void()> act) {
    auto close = closeImage(parent, place);
    close->addTouchListener(closeTouch(std::move(act)));
    return close;
}

}  // namespace ui::frame
