// Small pieces every show uses: its controls (vibrate on the press, act on the
// release) and the fling instruction dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/button.h"
#include "platform/display.h"

namespace shows {

// One vibration when vibration is on.
void vibrateOnce();
// A touch listener for a picture control: the press vibrates, the release acts;
// it swallows every touch it gets.
platform::TouchListener controlTouch(std::function<void()> act);
// Handlers of a standard button: the press vibrates, the release acts.
core::ButtonHandler controlPress();
core::ButtonHandler controlRelease(std::function<void()> act);

// Tints a show's animal with the current animal's mask colour (its `maskrgb`).
void tintWithAnimalMask(platform::DisplayObject& object);

// Places in the result dialogs (screen points).
constexpr double kResultButtonY = 262;
constexpr double kResultLeftButtonX = 140, kResultRightButtonX = 280;
constexpr double kResultMiddleButtonX = (kResultLeftButtonX + kResultRightButtonX) / 2;

// A show's result dialog, a new group on top of the stage: the dialog picture
// (swallowing touches) and the tutorial avatar; `content` is left empty for
// fillResultContent.
struct ResultDialog {
    platform::GroupPtr group;
    platform::GroupPtr content;
};
ResultDialog newResultDialog(const std::string& name);
// The dialog's texts, replacing what `content` held: "zooshowdone" with the
// coins (wrapped at 35 characters, size 18, bold, continued lines indented),
// a row of three stars when `stars` is given (collected ones first), and the
// bonus line (bold, size 16).
void fillResultContent(platform::Group& content, long long coins, std::optional<int> stars, const std::string& line);
// A result dialog's bonus line (bold, `size`), centred at (x, y) and fitted into
// its room left of the avatar: smaller down to a floor, then wrapped into lines.
std::shared_ptr<platform::Text> bonusLine(platform::Group* parent, const std::string& line, double x, double y,
                                          double size);

// An instruction dialog over `parent`: its text on "dialog.png", the tutorial
// avatar, an endlessly looping strip of `frames` frames of `sheet` under the
// text, and buttons that close the dialog and then act. It swallows touches
// only on its own background.
struct InstructionSpec {
    std::string name;
    std::string text;
    platform::Color textColor{255, 255, 255, 255};
    std::string sheet;
    int frames = 1;
    double cycleMs = 1000;
    std::string stripName;
    std::vector<std::pair<std::string, std::function<void()>>> buttons;  // picture, action
};
platform::ObjectPtr showInstructions(const platform::GroupPtr& parent, const InstructionSpec& spec);

// The fling instructions: a dialog with the instruction strip playing under the
// text, the tutorial avatar and one "ok" that closes it, put on top of `parent`.
// It swallows touches only on its own background.
platform::ObjectPtr showFlingInstructions(const platform::GroupPtr& parent);

}  // namespace shows
