/*
 * Builds a button as a group with an optional picture and a label, then attaches one touch
 * listener that turns touch phases into calls of the press and release handlers. The listener and
 * its set of touch ids live as long as the button needs them, and each touch is followed by id
 * from Began to Ended or Cancelled.
 */
#include "core/button.h"

#include <set>

namespace core {

namespace {
constexpr double kLabelSize = 16;
// A label wider than its picture (less this margin) is set smaller, down to the floor.
constexpr double kLabelMargin = 12;
constexpr double kLabelFloor = 10;
}

std::string buttonImageFor(const std::string& label, std::optional<int> style) {
    if (!style) return label.size() < 10 ? "button-custom-bg1.png" : "button-custom-bg2.png";
    if (*style == 1) return "button-custom-bg3.png";
    if (*style == 2) return "button-custom-bg4.png";
    return {};
}

std::shared_ptr<Button> Button::create(const std::string& label, ButtonHandler onRelease, ButtonHandler onPress,
                                       std::optional<int> style) {
    // The constructor is protected, so std::make_shared could not reach it.
    std::shared_ptr<Button> b(new Button());
    b->imageFile_ = buttonImageFor(label, style);
    // Background and label are centred on the button's origin, so x and y
    // place the button's centre.
    if (!b->imageFile_.empty()) {
        b->background_ = platform::newImage(b.get(), b->imageFile_);
        b->background_->x = 0;
        b->background_->y = 0;
    }
    b->label_ = platform::newEmbossedText(b.get(), label, 0, 0, platform::kSystemFontBold, kLabelSize);
    b->label_->setTextColor(0, 0, 0, 255);
    b->label_->x = 0;
    b->label_->y = 0;
    // Tries sizes 15 down to 10 and stops at the first that fits: a picture 100 wide leaves the
    // label 88. At size 10 a long label may still be wider. Without a picture the size stays 16.
    if (b->background_) {
        const double room = b->background_->width() - kLabelMargin;
        for (double size = kLabelSize - 1; b->label_->width() > room && size >= kLabelFloor; --size)
            b->label_->setSize(size);
    }

    if (!onPress && !onRelease) return b;  // reacts to nothing: touches go on below

    // A shared pointer captured in the button's own listener would form a cycle and keep the
    // button alive for ever.
    std::weak_ptr<Button> weak = b;
    auto began = std::make_shared<std::set<int>>();  // touches that began on the button
    b->addTouchListener([weak, began, onPress, onRelease](platform::TouchEvent& ev) -> bool {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return false;
        ev.target = self;
        switch (ev.phase) {
            case platform::TouchPhase::Began:
                platform::setFocus(self, ev.id);
                began->insert(ev.id);
                if (onPress) return onPress(ev);
                return true;
            case platform::TouchPhase::Moved:
                return true;
            case platform::TouchPhase::Ended: {
                // erase returns 0 for a touch that began elsewhere, so sliding onto the button and
                // lifting does not trigger onRelease.
                bool wasOurs = began->erase(ev.id) > 0;
                platform::setFocus(nullptr, ev.id);
                if (wasOurs && onRelease && self->contentBounds().contains(ev.x, ev.y))
                    return onRelease(ev);
                return true;
            }
            // A cancelled touch is forgotten without running onRelease.
            case platform::TouchPhase::Cancelled:
                began->erase(ev.id);
                platform::setFocus(nullptr, ev.id);
                return true;
        }
        return true;
    });
    return b;
}

ButtonPtr newButton(const std::string& text, ButtonHandler onRelease, ButtonHandler onPress,
                    std::optional<int> style) {
    return Button::create(text, std::move(onRelease), std::move(onPress), style);
}

}  // namespace core
