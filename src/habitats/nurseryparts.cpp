#include "habitats/nurseryparts.h"

namespace habitats::nurseryparts {

void fitPicture(const std::weak_ptr<platform::Group>& weak, const std::string& image,
                std::optional<platform::BaseDir> dir, double box, double x, double y) {
    auto g = weak.lock();
    if (!g || g->isRemoved()) return;
    auto picture = dir ? platform::newImage(g.get(), image, 0, 0, *dir) : platform::newImage(g.get(), image);
    picture->name = "rowpicture";
    double scale = 1;
    if (picture->width() > box) scale = box / picture->width();
    if (picture->height() * scale > box) scale = box / picture->height();
    picture->xScale = picture->yScale = scale;
    picture->x = x;
    picture->y = y;
}

ui::dialog::DialogBoxPtr notice(platform::Group& parent, const std::string& name, const std::string& text,
                                const std::string& buttonImage, std::function<void()> after) {
    ui::dialog::DialogOptions o;
    o.text = text;
    o.background = "dialog.png";
    o.textColor = {0, 0, 0, 255};
    o.contentTopMargin = 35;
    o.contentWidthMargin = 50;
    o.tutorialImage = true;
    ui::dialog::DialogButtonSpec button;
    button.default_ = button.over = buttonImage;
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

}  // namespace habitats::nurseryparts
