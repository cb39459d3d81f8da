// The scene "settings": vibration, sound and music switches, the language
// chooser, and the ways to the password screen, the avatar dresser, the zoo
// name screen and the admin tools. Every change is stored at once: a switch
// writes its column of the `settings` row when released, a language when the
// chooser's "Ok" confirms it. Closing returns to the zoo screen.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/button.h"
#include "platform/display.h"
#include "platform/scene.h"
#include "ui/languagechooser.h"
#include "ui/screen.h"

namespace social::settings {

enum class Setting { Vibration, Sound, Music };

// One switch: the "on" picture (shown while the setting is on; a release turns
// it off), the "off" picture and the status text beside them.
struct Switch {
    Setting setting = Setting::Vibration;
    std::shared_ptr<platform::Image> onImage, offImage;
    std::shared_ptr<platform::Text> status;
    std::string onText, offText;
};
using SwitchPtr = std::shared_ptr<Switch>;

// A switch at (x, y) in `parent`, at `scale`, showing the setting's global.
// A release writes the setting's column (option2, option3, option10), sets
// its global and, for music, stops or starts the game music.
SwitchPtr makeSwitch(platform::Group* parent, Setting setting, double x, double y, double scale,
                     std::shared_ptr<platform::Text> status, std::string onText, std::string offText);


struct State : ui::ScreenState {
    std::array<SwitchPtr, 3> switches;
    std::array<std::shared_ptr<platform::Text>, 3> labels;
    std::shared_ptr<platform::Text> languageStatus, nameStatus, passwordStatus;
    platform::GroupPtr avatar;
    ui::languagechooser::ChooserPtr chooser;  // while the language chooser is open
};

class SettingsScene : public ui::StateScreen<State> {
protected:
    void build() override;
};

SettingsScene* shown();
void registerScene();

}  // namespace social::settings
