/*
 * Builds the settings as an overlay instead of a scene, reusing makeSwitch for the three switches.
 * The avatar and name buttons set the target screen's mode and switch scenes, while the close
 * button only closes the overlay. These three controls share one leaving flag, so the first one
 * used turns off the others; the switches do not look at it. The registered factory ignores its
 * JSON argument.
 */
#include "social/settingsmodule.h"

#include "core/texthelpers.h"
#include "core/gamestate.h"
#include "social/selectavatar.h"
#include "social/settings.h"
#include "social/socialkit.h"
#include "ui/frame.h"

namespace social::settingsmodule {

namespace {

constexpr double kRowY[] = {90, 160, 230};

class SettingsModule : public ui::Overlay {
public:
    SettingsModule() : Overlay(kModule) {}

protected:
    void build() override {
        auto* g = root().get();
        kit::background(g);
        text(g, "Settings", 240, 22, 24);
        const settings::Setting kinds[] = {settings::Setting::Vibration, settings::Setting::Sound,
                                           settings::Setting::Music};
        const char* labels[] = {"Vibration", "Sound", "Music"};
        for (std::size_t i = 0; i < 3; ++i) {
            text(g, labels[i], 60, kRowY[i], 20);
            auto status = text(g, "", 190, kRowY[i], 18);
            switches_[i] = settings::makeSwitch(g, kinds[i], 130, kRowY[i], 0.75, status, "On", "Off");
        }
        auto avatar = selectavatar::renderAvatar(core::playerAvatar);
        avatar->name = "settingsAvatar";
        g->insert(avatar);
        avatar->x = 320;
        avatar->y = 70;
        changeButton(g, 420, 110, [] {
            core::setSelectAvatarMode(1);
            kit::switchTo("selectavatar");
        });
        // A name of up to 25 characters, fitted between x 330 and the change button.
        core::fittedText(g, core::playerName, 330, 230, platform::kSystemFontBold, 18, 2 * (380 - 3 - 330), 10)->name =
            "nameStatus";
        changeButton(g, 420, 230, [] {
            core::setSelectPlayerName(1);
            kit::switchTo("selectzooname");
        });
        // shared_from_this needs the object to be owned by a shared_ptr already, which
        // newSettingsModule sees to with make_shared, so build() cannot run from the constructor.
        // The weak pointer keeps the button's listener from holding the overlay it belongs to.
        std::weak_ptr<ui::Overlay> weak = shared_from_this();
        auto leaving = leaving_;
        kit::closeButton(
            g,
            [weak, leaving] {
                auto self = weak.lock();
                if (!self) return;
                *leaving = true;
                ui::frame::vibrateWhenOn();
                self->close();
            },
            leaving);
    }

private:
    static std::shared_ptr<platform::Text> text(platform::Group* g, const std::string& s, double x, double y,
                                                double size) {
        auto t = platform::newText(g, s, 0, 0, platform::kSystemFontBold, size);
        t->x = x;
        t->y = y;
        return t;
    }
    // act is a plain function pointer, so the actions passed in cannot capture anything. The press
    // vibrates; the release sets the flag and acts, so a second release does nothing.
    void changeButton(platform::Group* g, double x, double y, void (*act)()) {
        auto b = platform::newImage(g, "button-change.png");
        b->name = "button-change.png";
        b->x = x;
        b->y = y;
        auto leaving = leaving_;
        b->addTouchListener([act, leaving](platform::TouchEvent& ev) {
            if (ev.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
            if (ev.phase == platform::TouchPhase::Ended && !*leaving) {
                *leaving = true;
                act();
            }
            return true;
        });
    }

    // makeSwitch's listeners hold the switches weakly, so without this array touches on the
    // pictures would change nothing.
    std::array<settings::SwitchPtr, 3> switches_;
    // Shared with the listeners, which copy the pointer and can still read the flag if the overlay
    // goes first.
    std::shared_ptr<bool> leaving_ = std::make_shared<bool>(false);
};

}  // namespace

ui::OverlayPtr newSettingsModule() { return std::make_shared<SettingsModule>(); }

void registerOverlay() {
    ui::overlays::registerOverlay(kModule, [](const platform::Json&) { return newSettingsModule(); });
}

}  // namespace social::settingsmodule
