// A horizontal row of tool buttons that scrolls with a finger when it is
// longer than the screen. A tap hands the tapped button's content value to
// the owner's callback and outlines the button in yellow.
#pragma once

#include <memory>

#include "ui/buttonbar.h"

namespace ui::toolstrip {

struct ButtonBarOptions {
    double top = 0;      // y of the bar's band
    double left = 0;     // x at rest, and the left scroll limit
    double right = 0;    // space kept free right of the bar's end
    double height = 60;  // height of the band
    double tm = 40;      // the buttons' top offset below `top`
    double lm = 40;      // x of the first button's left edge
    double sp = 30;      // gap between buttons and after the last
};

using OnTouch = buttonbar::OnTouch;
// leftBound and rightBound: the button's extent along x, in bar coordinates.
using ContentEntry = buttonbar::ContentEntry;

// The horizontal face of the button bar: buttons follow each other by their
// shown width, in a band of a fixed height.
class ButtonBar : public buttonbar::ButtonBar {
public:
    double& top = band;               // y of the bar's band
    double& left = rest;              // x at rest, and the left scroll limit
    double& right = farGap;           // space kept free right of the bar's end
    double& height = thickness;       // height of the band
    double& topMargin = crossMargin;  // the buttons' top offset below `top`
    double& leftMargin = start;       // x of the first button's left edge
    double& xPos = next;              // x of the next button's left edge
    double& bottomMargin = crossEnd;  // y of the buttons' lower edge

    static std::shared_ptr<ButtonBar> make(const ButtonBarOptions& options);

private:
    ButtonBar();
};
using ButtonBarPtr = std::shared_ptr<ButtonBar>;

// A new bar at x = left, not inserted anywhere.
ButtonBarPtr create(const ButtonBarOptions& options = {});

}  // namespace ui::toolstrip
