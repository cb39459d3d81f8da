// A stand-in zoo show for tests of the hosts that open it: an empty group
// registered under the show's overlay name, counting its starts and keeping
// the way to end the last one as the show would.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace testsupport {

class ShowDouble {
public:
    // Registers the stand-in in place of the show.
    void install() {
        ui::overlays::registerOverlay(ui::overlayname::kZooShow, [state = state_](const platform::Json&) -> ui::OverlayPtr {
            ++state->starts;
            auto show = std::make_shared<Show>();
            state->last = show;
            return show;
        });
    }
    // No show at all: the name is not registered.
    static void uninstall() { ui::overlays::unregisterOverlay(ui::overlayname::kZooShow); }

    int starts() const { return state_->starts; }
    // Whether a show was started and has not gone.
    explicit operator bool() const { return !state_->last.expired(); }
    // Ends the last show started, as the show does: (kind, done) to the host it is open on.
    void operator()(const std::string& kind, bool done) const {
        if (auto show = state_->last.lock()) ui::reportActivity(*show, kind, done);
    }

private:
    class Show : public ui::Overlay {
    public:
        Show() : Overlay(ui::overlayname::kZooShow, platform::Group::create(nullptr)) {}
    };
    struct State {
        int starts = 0;
        std::weak_ptr<ui::Overlay> last;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace testsupport
