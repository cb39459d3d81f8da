#include "shows/showkit.h"

#include "content/sheetpicker.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/device.h"
#include "ui/dialog.h"

namespace shows {

void vibrateOnce() {
    if (core::vibrationMode == core::VIBRATION_ON) platform::device::vibrate();
}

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

platform::ObjectPtr showFlingInstructions(const platform::GroupPtr& parent) {
    namespace sp = content::sheetpicker;
    auto sheet = sp::grabSheet("tutorial2");
    auto strip = sheet->grabSprite("", true, sp::NamedSequences{{"default", sp::Clip{1, 4, 3000, 0}}});

    ui::dialog::DialogOptions o;
    o.text = core::getTranslationText("instructionsfling");
    o.contentTopMargin = 35;
    o.contentWidthMargin = 15;
    o.background = "dialog.png";
    o.instructionDialog = true;
    o.tutorialImage = true;
    if (strip) {
        strip->show(std::nullopt, std::nullopt, 1, "c");
        strip->playClip("default");
        strip->xScale = strip->yScale = 0.75;
        strip->name = "flingstrip";
        o.displayObject = strip;
    }
    ui::dialog::DialogButtonSpec ok;
    ok.default_ = "button-ok.png";
    ok.over = "button-ok.png";
    ok.onRelease = [](platform::TouchEvent& ev) {
        vibrateOnce();
        if (ev.target) ui::dialog::close(ev.target->parent());
        return true;
    };
    o.buttons.push_back(std::move(ok));
    auto box = ui::dialog::create(std::move(o));
    box->name = "flinginstructions";
    parent->insert(box);
    return box;
}

}  // namespace shows
