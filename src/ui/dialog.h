// The game's one kind of message box: a background image (or a grey rounded
// rectangle), an optional picture, a word-wrapped text, a row of standard
// buttons whose labels follow from an image name, optional picture buttons
// and an optional tutorial avatar. The box is not modal: only its background
// image swallows touches, and it closes only when a caller calls `close`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/button.h"
#include "platform/display.h"

namespace ui::dialog {

struct DialogButtonSpec {
    // Image name that picks the label ("button-yes.png" -> "yes", ...); not drawn.
    std::string default_;
    std::string over;  // accepted, not drawn
    // Called when a touch that began on the button ends inside it;
    // event.target is the button, its parent the box.
    core::ButtonHandler onRelease;
    std::string text;                    // accepted, ignored
    std::optional<platform::Color> color;  // accepted, ignored
};

struct DialogOptionButtonSpec {
    std::string image;  // the picture drawn as the button
    std::string name;   // becomes the picture's name
    std::string text;   // caption under the picture
    // The picture's own touch listener: it sees every phase.
    platform::TouchListener onRelease;
};

struct DialogOptions {
    std::optional<std::string> text;  // line feeds separate paragraphs
    double fontSize = 18;
    std::string font = platform::kSystemFontBold;
    platform::Color textColor{255, 255, 255, 255};  // the alpha is not applied
    std::optional<std::string> background;          // image; none draws a rounded rectangle
    std::optional<double> topMargin;                // absent: 2 x widthMargin
    double contentTopMargin = 0;
    double contentWidthMargin = 0;
    double widthPercentage = 0.05;                  // side margin without a background image
    platform::ObjectPtr displayObject;              // becomes a child of the box
    bool instructionDialog = false;                 // true: the object goes below the text
    std::vector<DialogButtonSpec> buttons;
    std::vector<DialogOptionButtonSpec> optionButtons;
    bool tutorialImage = false;
    // Where the guide stands in the box (its centre); the text keeps to its left.
    std::optional<platform::Point> tutorialImageAt;  // absent: (380, 180)
    platform::Color bgColor{140, 140, 140, 255};
    platform::Color bgStrokeColor{180, 180, 180, 255};
    double bgStrokeSize = 3;
    double widthMargin = 0;  // written by create
};

class DialogBox : public platform::Group {
public:
    // The options as completed by create (widthMargin and topMargin filled in).
    DialogOptions options;
    platform::ObjectPtr background;               // image or rounded rectangle
    platform::GroupPtr textBlock;                 // null without text
    std::vector<core::ButtonPtr> buttons;         // in order, left to right
    std::vector<std::shared_ptr<platform::Image>> optionPictures;
    std::vector<platform::GroupPtr> optionCaptions;
    std::shared_ptr<platform::Image> tutorialAvatar;  // null without tutorialImage

    static std::shared_ptr<DialogBox> make();

protected:
    DialogBox() = default;
};
using DialogBoxPtr = std::shared_ptr<DialogBox>;

// Builds a box on top of the stage and returns it; a caller may insert it
// into a group of its own.
DialogBoxPtr create(DialogOptions options);
// The options of the game's usual box: black text on "dialog.png", the content
// `contentTopMargin` points below the top and `contentWidthMargin` from the sides.
DialogOptions paperOptions(double contentTopMargin = 35, double contentWidthMargin = 15);
// Removes the box with all its children, the display object included.
void close(const platform::ObjectPtr& box);
void close(platform::DisplayObject* box);
// The background image's listener: swallows the touch.
bool onTouch(platform::TouchEvent& event);

// The label key a button image name stands for ("ok" for any name not known).
std::string labelKeyFor(const std::string& defaultImage);

// A block of left-aligned lines wrapped to `width`, centred as a whole.
struct WrappedLines {
    platform::GroupPtr group;  // not inserted anywhere; reference point at its top centre
    double height = 0;         // 1.3 x size x number of lines
};
WrappedLines wrapLines(const std::string& text, const std::string& font, double size, platform::Color colour,
                       double width);

}  // namespace ui::dialog
