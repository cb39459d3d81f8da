/*
 * Fixes the shared button bar to the vertical axis with unscaled sizes, then fills its fields from
 * the options before attach() gets it.
 */
#include "ui/toolcolumn.h"

namespace ui::toolcolumn {

ButtonBar::ButtonBar()
    : buttonbar::ButtonBar({.axis = buttonbar::Axis::Vertical, .scaledSizes = false, .fixedThickness = false}) {}

std::shared_ptr<ButtonBar> ButtonBar::make(const ButtonBarOptions& o) {
    std::shared_ptr<ButtonBar> bar(new ButtonBar());
    bar->top = o.top;
    bar->bottom = o.bottom;
    bar->left = o.left;
    bar->topMargin = o.tm;
    bar->leftMargin = o.lm;
    bar->spacing = o.sp;
    // With no button yet, the next one starts at the top margin.
    bar->yPos = o.tm;
    attach(bar);
    return bar;
}

ButtonBarPtr create(const ButtonBarOptions& options) { return ButtonBar::make(options); }

}  // namespace ui::toolcolumn
