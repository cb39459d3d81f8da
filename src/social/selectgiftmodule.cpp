/*
 * Runs the shared gift picker as an overlay: a sent gift and the close button both close the
 * overlay, and dismantling the overlay takes the picker down.
 */
#include "social/selectgiftmodule.h"

namespace social::selectgiftmodule {

void GiftPickerOverlay::build() {
    // Weak, because the overlay owns the picker and the picker keeps these callbacks; a strong
    // pointer would form a cycle.
    std::weak_ptr<Overlay> weak = shared_from_this();
    auto end = [weak] {
        if (auto self = weak.lock()) self->close();
    };
    picker_ = selectgift::buildPicker(root(), end, end);
}

void GiftPickerOverlay::dismantle() {
    if (picker_) selectgift::dismantle(*picker_);
}

ui::OverlayPtr newGiftPicker() { return std::make_shared<GiftPickerOverlay>(); }

void registerOverlay() {
    ui::overlays::registerOverlay(kModule, [](const platform::Json&) { return newGiftPicker(); });
}

}  // namespace social::selectgiftmodule
