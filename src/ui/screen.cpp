/*
 * Ties a screen's frame listeners, timers and staged waits to its root group, so they may be
 * started only once create() has made that root.
 */
#include "ui/screen.h"

#include "ui/overlay.h"

namespace ui {

platform::GroupPtr Screen::create() {
    auto& s = screenState();
    s.root = platform::Group::create(nullptr);
    s.gone = false;
    build();
    return s.root;
}

void Screen::clean() {
    // dismantle() runs while `gone` is still false, so isGone() asked from there answers no.
    dismantle();
    screenState().gone = true;
}

platform::ListenerId Screen::onFrame(std::function<void(const platform::FrameEvent&)> fn) {
    return platform::addFrameListener(std::move(fn), root());
}

platform::ListenerId Screen::after(double delayMs, std::function<void()> fn, int iterations) {
    return platform::performWithDelay(delayMs, std::move(fn), iterations, root());
}

platform::ListenerId Screen::waitFrames(int frames, std::function<void()> fn, bool loadingDialog) {
    return ui::waitFrames(root(), frames, std::move(fn), loadingDialog);
}

}  // namespace ui
