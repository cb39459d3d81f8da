#include "shows/showscreens.h"

#include <memory>

#include "shows/world2.h"
#include "shows/zooshow1.h"
#include "shows/zooshows_all.h"
#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shows {

namespace {

// The zoo show as an overlay: its root is the show's own group, built and
// running before it opens; the show's end goes to the host it is open on.
class ZooShow : public ui::Overlay {
public:
    explicit ZooShow(platform::GroupPtr group) : Overlay(ui::overlayname::kZooShow, std::move(group)) {}
};

// Nothing to play: no overlay, and the host ends the show itself.
ui::OverlayPtr newZooShow(const platform::Json&) {
    auto self = std::make_shared<std::weak_ptr<ui::Overlay>>();
    auto group = zooshows_all::newzooshow([self](const std::string& kind, bool done) {
        if (auto show = self->lock()) ui::reportActivity(*show, kind, done);
    });
    if (!group) return nullptr;
    auto show = std::make_shared<ZooShow>(group);
    *self = show;
    return show;
}

}  // namespace

void registerScreens() {
    ui::overlays::registerOverlay(ui::overlayname::kZooShow, newZooShow);
    zooshow1::registerScene();
    world2::install();
}

}  // namespace shows
