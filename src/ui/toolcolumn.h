// The vertical twin of toolstrip: a column of tool buttons that scrolls up
// and down. A tap hands the tapped button's content value to the owner's
// callback and outlines the button in yellow.
#pragma once

#include <memory>

#include "ui/buttonbar.h"

namespace ui::toolcolumn {

struct ButtonBarOptions {
    double top = 0;     // y at rest, and the upper scroll limit
    double bottom = 0;  // space kept free below the column's end
    double left = 0;    // x of the column's band
    double tm = 40;     // y of the first button's top edge
    double lm = 40;     // the buttons' left offset right of `left`
    double sp = 30;     // gap between buttons and after the last
};

using OnTouch = buttonbar::OnTouch;
// leftBound and rightBound: the button's extent along y (top and bottom
// edge), in bar coordinates.
using ContentEntry = buttonbar::ContentEntry;

// The vertical face of the button bar: buttons follow each other by their
// unscaled height, in a band as wide as the buttons show.
class ButtonBar : public buttonbar::ButtonBar {
public:
    double& top = rest;                // y at rest, and the upper scroll limit
    double& bottom = farGap;           // space kept free below the column's end
    double& left = band;               // x of the column's band
    double& topMargin = start;         // y of the first button's top edge
    double& leftMargin = crossMargin;  // the buttons' left offset right of `left`
    double& yPos = next;               // y of the next button's top edge
    double& rightMargin = crossEnd;    // x of the buttons' right edge

    static std::shared_ptr<ButtonBar> make(const ButtonBarOptions& options);

private:
    ButtonBar();
};
using ButtonBarPtr = std::shared_ptr<ButtonBar>;

// A new column at y = top, not inserted anywhere.
ButtonBarPtr create(const ButtonBarOptions& options = {});

}  // namespace ui::toolcolumn
