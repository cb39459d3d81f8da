/*
 * Fixes the shared button bar to the horizontal axis with scaled sizes and a fixed band height,
 * then fills its fields from the options before attach() gets it.
 */
#include "ui/toolstrip.h"

namespace ui::toolstrip {

ButtonBar::ButtonBar()
    : buttonbar::ButtonBar({.axis = buttonbar::Axis::Horizontal, .scaledSizes = true, .fixedThickness = true}) {}

std::shared_ptr<ButtonBar> ButtonBar::make(const ButtonBarOptions& o) {
    std::shared_ptr<ButtonBar> bar(new ButtonBar());
    bar->top = o.top;
    bar->left = o.left;
    bar->right = o.right;
    bar->height = o.height;
    bar->topMargin = o.tm;
    bar->leftMargin = o.lm;
    bar->spacing = o.sp;
    // With no button yet, the next one starts at the left margin.
    bar->xPos = o.lm;
    attach(bar);
    return bar;
}

ButtonBarPtr create(const ButtonBarOptions& options) { return ButtonBar::make(options); }

}  // namespace ui::toolstrip
