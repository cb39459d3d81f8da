/*
 * Builds the controls, result dialogs and instruction dialogs that shows share. A result dialog is
 * made in two steps: newResultDialog creates the frame with an empty content group, and
 * fillResultContent writes the texts and stars into it and may be called again to replace them.
 * Instruction dialogs are described by an InstructionSpec and go through showInstructions, which
 * wraps the button actions so that the dialog closes before the action runs.
 */
#include "shows/showkit.h"

#include <algorithm>

#include "content/sheetpicker.h"
#include "core/gamestate.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "platform/db.h"
#include "platform/device.h"
#include "ui/dialog.h"

namespace shows {

void vibrateOnce() {
    if (core::vibrationMode == core::VIBRATION_ON) platform::device::vibrate();
}

// Phases other than the press and the release do nothing here, but they still return true, so a
// finger sliding over the control does not reach what lies beneath.
platform::TouchListener controlTouch(std::function<void()> act) {
    return [act = std::move(act)](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Began) {
            vibrateOnce();
        } else if (ev.phase == platform::TouchPhase::Ended) {
            act();
        }
        return true;
    };
}

core::ButtonHandler controlPress() {
    return [](platform::TouchEvent&) {
        vibrateOnce();
        return true;
    };
}

core::ButtonHandler controlRelease(std::function<void()> act) {
    return [act = std::move(act)](platform::TouchEvent&) {
        act();
        return true;
    };
}

void tintWithAnimalMask(platform::DisplayObject& object) {
    // Without a current animal the object keeps the colour it has.
    if (core::animalInfo.empty()) return;
    auto parts = core::getRGB(platform::db::asText(core::animalInfo.front(), "maskrgb", "255,255,255,255"));
    // One colour part in 0 to 255. A part that is missing, not a number or too big for an int
    // counts as 255; the rest are clamped. Parts "300", "-5" and "x" give 255, 0 and 255, and the
    // absent fourth gives 255.
    auto part = [&](std::size_t i) {
        try {
            return i < parts.size() ? std::clamp(std::stoi(parts[i]), 0, 255) : 255;
        } catch (...) {
            return 255;
        }
    };
    object.setFillColor(part(0), part(1), part(2), part(3));
}

namespace {
constexpr double kAvatarX = 385, kAvatarY = 195;  // the result dialog's avatar
constexpr double kAvatarGap = 6;                  // between a text and the avatar
constexpr double kLeastLineSize = 12;
}  // namespace

std::shared_ptr<platform::Text> bonusLine(platform::Group* parent, const std::string& line, double x, double y,
                                          double size) {
    // The avatar's picture is measured where it is drawn: the line's room is
    // centred at x and ends before the avatar's left edge.
    auto avatar = platform::newImage(nullptr, "tutorialavatar.png");
    // The room reaches equally far to both sides of x. With an avatar 60 wide and x at 210, the
    // half is 385 - 30 - 6 - 210 = 139, so the line may be 278 wide.
    const double room = 2 * (kAvatarX - avatar->contentWidth() / 2 - kAvatarGap - x);
    avatar->removeSelf();
    auto text = core::fittedText(parent, line, x, y, platform::kSystemFontBold, size, room, kLeastLineSize);
    text->name = "bonusline";
    return text;
}

ResultDialog newResultDialog(const std::string& name) {
    ResultDialog d;
    d.group = platform::Group::create(nullptr);
    d.group->name = name;
    auto bg = platform::newImage(d.group.get(), "dialog.png");
    bg->x = platform::kScreenWidth / 2;
    bg->y = platform::kScreenHeight / 2;
    bg->addTouchListener([](platform::TouchEvent&) { return true; });
    auto avatar = platform::newImage(d.group.get(), "tutorialavatar.png");
    avatar->name = "tutorialavatar";
    avatar->x = kAvatarX;
    avatar->y = kAvatarY;
    d.content = platform::Group::create(d.group.get());
    return d;
}

void fillResultContent(platform::Group& content, long long coins, std::optional<int> stars, const std::string& line) {
    // Goes over a copy of the child list, because removeSelf changes the group's own list during
    // the loop.
    for (auto& child : std::vector<platform::ObjectPtr>(content.children())) child->removeSelf();
    auto text = core::wrappedText(core::getTranslationText("zooshowdone", coins), 35, 18, platform::kSystemFontBold,
                                  {255, 255, 255, 255}, "   ");
    content.insert(text);
    text->x = 45;
    text->y = 40;
    if (stars) {
        // With 2 stars the pictures at x 150 and 210 are full and the one at 270 is empty; 3 or
        // more fill the row, 0 or less leaves it empty.
        for (int i = 0; i < 3; ++i) {
            auto star = platform::newImage(&content, i < *stars ? "starshow.png" : "starshow1.png");
            star->name = i < *stars ? "resultstar" : "resultstarempty";
            star->x = 150 + 60.0 * i;
            star->y = 160;
        }
    }
    bonusLine(&content, line, 210, 212, 16);
}

platform::ObjectPtr showInstructions(const platform::GroupPtr& parent, const InstructionSpec& spec) {
    namespace sp = content::sheetpicker;
    auto sheet = sp::grabSheet(spec.sheet);
    // Without the sheet there is no strip, and the dialog opens with its text and buttons alone.
    auto strip = sheet ? sheet->grabSprite("", true, sp::NamedSequences{{"default", sp::Clip{1, spec.frames, spec.cycleMs, 0}}})
                       : nullptr;

    auto o = ui::dialog::paperOptions();
    o.text = spec.text;
    o.textColor = spec.textColor;
    o.instructionDialog = true;
    o.tutorialImage = true;
    if (strip) {
        strip->show(std::nullopt, std::nullopt, 1, "c");
        strip->playClip("default");
        strip->xScale = strip->yScale = 0.75;
        strip->name = spec.stripName;
        o.displayObject = strip;
    }
    for (const auto& button : spec.buttons) {
        ui::dialog::DialogButtonSpec b;
        b.default_ = button.first;
        b.over = button.first;
        // The action is copied into the handler, which outlives the caller's spec. It runs after
        // the dialog has been closed, and an empty action leaves a button that just closes.
        b.onRelease = [act = button.second](platform::TouchEvent& ev) {
            vibrateOnce();
            if (ev.target) ui::dialog::close(ev.target->parent());
            if (act) act();
            return true;
        };
        o.buttons.push_back(std::move(b));
    }
    auto box = ui::dialog::create(std::move(o));
    box->name = spec.name;
    parent->insert(box);
    return box;
}

platform::ObjectPtr showFlingInstructions(const platform::GroupPtr& parent) {
    InstructionSpec spec;
    spec.name = "flinginstructions";
    spec.text = core::getTranslationText("instructionsfling");
    spec.sheet = "tutorial2";
    spec.frames = 4;
    spec.cycleMs = 3000;
    spec.stripName = "flingstrip";
    spec.buttons.push_back({"button-ok.png", nullptr});
    return showInstructions(parent, spec);
}

}  // namespace shows
