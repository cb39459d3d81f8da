// The zoo map's step-zoom buttons, used when pinch zoom is off: one button
// zooms the map group in, the other out, through the levels 0, 0.5, 1 and 1.5.
#pragma once

#include "platform/display.h"

namespace zoo {

struct ZooScreen;

// The step-zoom part of the zoo screen: its two buttons in the lower left
// corner, one shown at a time at either end of the levels.
class StepZoom {
public:
    explicit StepZoom(ZooScreen& screen) : s_(screen) {}
    StepZoom(const StepZoom&) = delete;
    StepZoom& operator=(const StepZoom&) = delete;

    // The two buttons (frame 7 of the build); hidden while pinch zoom is on.
    void create();
    // Both buttons shown or hidden with the map's furniture.
    void showButtons(bool shown);

private:
    // The buttons' touch listeners: they act when the touch ends and take every touch.
    bool zoomOut(platform::TouchEvent& event);
    bool zoomIn(platform::TouchEvent& event);
    void swapButtons(bool showZoomIn);
    void zoomTo(double scale, double x, double y);
    bool mapReady() const;

    ZooScreen& s_;
    platform::ObjectPtr zoomOutButton_, zoomInButton_;
};

// The end of a zoom transition.
void finishZoom();

}  // namespace zoo
