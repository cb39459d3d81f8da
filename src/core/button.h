// The standard button: one of the game's button images with a black embossed
// label, and press and release handlers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"

namespace core {

// A handler gets the touch event (its target is the button) and returns the
// touch's result: true when handled.
using ButtonHandler = std::function<bool(platform::TouchEvent&)>;

class Button : public platform::Group {
public:
    static std::shared_ptr<Button> create(const std::string& label, ButtonHandler onRelease,
                                          ButtonHandler onPress, std::optional<int> style);
    // The background image file ("" for a style without one), and its object.
    const std::string& imageFile() const { return imageFile_; }
    std::shared_ptr<platform::Image> background() const { return background_; }
    std::shared_ptr<platform::Text> label() const { return label_; }

protected:
    Button() = default;

private:
    std::string imageFile_;
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<platform::Text> label_;
};
using ButtonPtr = std::shared_ptr<Button>;

// The image a button of this label and style uses: no style, bg1 for labels
// under 10 bytes, else bg2; style 1 bg3; style 2 bg4; another style none.
std::string buttonImageFor(const std::string& label, std::optional<int> style);

// A button not yet inserted anywhere; the caller places and inserts it.
// onPress runs when a touch begins on it, onRelease when a touch that began on
// it ends inside its bounds; either may be empty.
ButtonPtr newButton(const std::string& text, ButtonHandler onRelease = {}, ButtonHandler onPress = {},
                    std::optional<int> style = std::nullopt);

}  // namespace core
