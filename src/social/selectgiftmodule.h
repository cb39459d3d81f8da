// The gift picker as the overlay "selectgiftmodule": opened over a host (the
// zoo screen of a visited zoo, a zoo wall, the received gifts), it sends one
// gift to the player the shown zoo belongs to and ends back into the host,
// after the gift went out or by its close button. It leaves the shown zoo's
// owner as it is: a host that set it sets it back.
#pragma once

#include "social/selectgift.h"
#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace social::selectgiftmodule {

inline constexpr const char* kModule = ui::overlayname::kGiftPicker;

class GiftPickerOverlay : public ui::Overlay {
public:
    GiftPickerOverlay() : Overlay(kModule) {}
    const selectgift::PickerPtr& picker() const { return picker_; }

protected:
    void build() override;
    void dismantle() override;

private:
    selectgift::PickerPtr picker_;
};

ui::OverlayPtr newGiftPicker();

void registerOverlay();

}  // namespace social::selectgiftmodule
