/*
 * Builds shared pieces of the animal dialogs: a one-button notice, a background stretched to fit,
 * and the measurements that tell how much room a text has. The background must be sized and placed
 * first, since boardLeft, boardRight and columnRoom work from its current position and scale.
 */
#include "habitats/nurseryparts.h"

#include <algorithm>

#include "platform/pixels.h"

namespace habitats::nurseryparts {

ui::dialog::DialogBoxPtr notice(platform::Group& parent, const std::string& name, const std::string& text,
                                const std::string& buttonImage, std::function<void()> after) {
    auto o = ui::dialog::paperOptions(35, 50);
    o.text = text;
    o.tutorialImage = true;
    ui::dialog::DialogButtonSpec button;
    button.default_ = button.over = buttonImage;
    // The box is found through the button's parent and closed before `after` runs, so `after` can
    // put up another dialog in its place.
    button.onRelease = [after = std::move(after)](platform::TouchEvent& e) {
        if (e.target && e.target->parent()) ui::dialog::close(e.target->parent());
        if (after) after();
        return true;
    };
    o.buttons.push_back(std::move(button));
    auto box = ui::dialog::create(std::move(o));
    box->name = name;
    parent.insert(box);
    return box;
}

std::shared_ptr<platform::Image> dialogBackground(platform::Group* dialog, double scale, double maxWidth,
                                                  double maxHeight) {
    auto bg = platform::newImage(dialog, "dialog.png");
    // Each way as large as asked, but within the given size, so that it stays
    // on the screen and holds its bars' timers.
    bg->xScale = std::min(scale, maxWidth / std::max(1.0, bg->width()));
    // A 200 x 150 picture asked for at 2.5 within 430 x 300 gets 2.15 across and 2 down, so its
    // proportions can change.
    bg->yScale = std::min(scale, maxHeight / std::max(1.0, bg->height()));
    bg->x = bg->width() * bg->xScale / 2;
    bg->y = bg->height() * bg->yScale / 2;
    bg->addTouchListener([](platform::TouchEvent&) { return true; });
    return bg;
}

double boardLeft(const platform::Image& bg) { return bg.x + platform::drawnLocalBounds(bg).xMin * bg.xScale; }

double boardRight(const platform::Image& bg) { return bg.x + platform::drawnLocalBounds(bg).xMax * bg.xScale; }

// On a board from 20 to 400, x 60, spacing 100 and gap 5 give min(50, 40, 340) - 5 = 35 each way,
// so 70. A negative result becomes 0.
double columnRoom(const platform::Image& bg, double x, double spacing, double gap) {
    const double half = std::min({spacing / 2, x - boardLeft(bg), boardRight(bg) - x}) - gap;
    return std::max(0.0, 2 * half);
}

}  // namespace habitats::nurseryparts
