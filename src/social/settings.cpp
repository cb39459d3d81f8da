/*
 * Shows the settings screen, where a change takes effect without a separate save. The three
 * switches come from makeSwitch, which other screens can use as well; each draws its state from
 * the core globals, and a release runs through turn(), which stores the value, sets the global and
 * redraws. The right half holds buttons that open the language chooser or move to other scenes.
 * The buttons share one leaving flag in State, so the first that moves away blocks the rest.
 * Listeners hold State or Switch weakly, so they act only as long as the owner keeps it.
 */
#include "social/settings.h"

#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/translation.h"
#include "platform/device.h"
#include "social/admintool.h"
#include "social/selectavatar.h"
#include "social/socialkit.h"
#include "ui/frame.h"
#include "ui/languagechooser.h"

namespace social::settings {

namespace {

using StatePtr = std::shared_ptr<State>;
using WeakState = std::weak_ptr<State>;
using kit::live;

constexpr double kRowY[] = {75, 150, 225};
constexpr double kButtonX = 400;
// Index 0 is the language button, 1 to 3 the password, avatar and player name buttons; the status
// texts use the same heights.
constexpr double kButtonY[] = {55, 95, 135, 175};
constexpr double kStatusRight = 318;  // the status texts end here, left of the buttons

int& globalOf(Setting s) {
    switch (s) {
        case Setting::Vibration: return core::vibrationMode;
        case Setting::Sound: return core::soundMode;
        default: return core::musicMode;
    }
}

const char* columnOf(Setting s) {
    switch (s) {
        case Setting::Vibration: return "option2";
        case Setting::Sound: return "option3";
        default: return "option10";
    }
}

void showState(Switch& sw) {
    // In the globals and the stored columns 0 means on and 1 means off.
    const bool on = globalOf(sw.setting) == 0;
    sw.onImage->isVisible = on;
    sw.offImage->isVisible = !on;
    if (sw.status) sw.status->setText(on ? sw.onText : sw.offText);
}

// Releasing the on picture of the music switch calls turn(sw, false): value becomes 1, option10 is
// written as 1, the music stops and the off picture appears. showState reads the global back, so
// it has to come after the setters.
void turn(Switch& sw, bool on) {
    const int value = on ? 0 : 1;
    core::updateSettingsDB(columnOf(sw.setting), value);
    switch (sw.setting) {
        case Setting::Vibration: core::setVibrationMode(value); break;
        case Setting::Sound: core::setSoundMode(value); break;
        case Setting::Music:
            core::setMusicMode(value);
            if (on) {
                core::playMusic(core::bgMusic);
            } else {
                core::stopMusic();
            }
            break;
    }
    showState(sw);
}

// A button of the right half, on release; vibrates on the press when vibration is on.
// A button named after its English word ("More...Button"), labelled in the player's language.
core::ButtonPtr sideButton(platform::Group* parent, const char* name, const char* labelKey, double x, double y,
                           double scale, std::function<void()> act, const std::shared_ptr<bool>& leaving) {
    auto b = core::newButton(
        core::getTranslationText(labelKey),
        [act = std::move(act), leaving](platform::TouchEvent&) {
            // The flag is only read here, because the chooser and "More..." do not leave the
            // screen; leaveFor sets it for the buttons that do.
            if (!*leaving) act();
            return true;
        },
        [](platform::TouchEvent&) {
            ui::frame::vibrateWhenOn();
            return true;
        });
    b->name = std::string(name) + "Button";
    b->xScale = b->yScale = scale;
    parent->insert(b);
    b->x = x;
    b->y = y;
    return b;
}

void leaveFor(const WeakState& weak, const std::string& scene) {
    auto s = live(weak);
    if (!s || *s->leaving) return;
    *s->leaving = true;
    kit::switchTo(scene);
}

void closeChooser(const WeakState& weak) {
    auto s = live(weak);
    if (!s || !s->chooser) return;
    if (auto panel = s->chooser->panel()) panel->removeSelf();
    s->chooser.reset();
}

// The language's own name ("Deutsch"); a stored key that is none of the ten as it is.
std::string languageName(const std::string& key) {
    for (const auto& language : core::kLanguageChoices)
        if (key == language.key) return core::getTranslationText(language.name);
    return key;
}

void openChooser(const WeakState& weak) {
    auto s = live(weak);
    if (!s || s->chooser) return;
    // Any phase of a touch on an entry chooses it.
    auto chooser = ui::languagechooser::create(
        s->root.get(), [](ui::languagechooser::Chooser& c, int index, platform::TouchEvent&) { c.choose(index); });
    s->chooser = chooser;
    auto group = chooser->panel();
    auto background = chooser->background;
    group->xScale = group->yScale = 0.85;
    group->x = 75;
    group->y = 30;

    ui::languagechooser::addOkButton(*chooser, [weak](ui::languagechooser::Chooser& c) {
        auto st = live(weak);
        // Acts only for the chooser that State holds now, so a release that arrives after closing
        // changes nothing.
        if (!st || st->chooser.get() != &c) return;
        // Read before closeChooser, which drops State's reference and may free the chooser that c
        // refers to.
        const int chosen = c.chosen;
        closeChooser(weak);
        // A stored language that is none of the ten stays as it is until an entry is touched.
        if (chosen < 0) return;
        const std::string key = core::kLanguageChoices[chosen].key;
        core::setTranslationKey(key);
        if (st->languageStatus) st->languageStatus->setText(languageName(key));
    });
    auto close = ui::frame::closeImage(group.get(), ui::frame::at("chooserClose", background->width() - 20, 20, 0.6));
    close->addTouchListener([weak](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Ended) closeChooser(weak);
        return true;
    });
}

std::shared_ptr<platform::Text> whiteText(platform::Group* parent, const std::string& text, double x, double y,
                                          double size) {
    auto t = platform::newText(parent, text, 0, 0, platform::kSystemFontBold, size);
    t->x = x;
    t->y = y;
    return t;
}

std::shared_ptr<platform::Text> statusText(platform::Group* parent, const std::string& text, double y) {
    auto t = platform::newText(parent, text, 0, 0, platform::kSystemFontBold, 14);
    // With the right end as reference, longer text grows to the left: a text 60 wide runs from 258
    // to 318, just clear of the dividing line at 250.
    t->setReferencePointKeepXY(platform::RefPoint::CenterRight);
    t->x = kStatusRight;
    t->y = y;
    return t;
}

}  // namespace

// Puts both pictures at the same spot and shows one of them. The listeners do not keep the Switch
// alive, so the caller must hold the returned pointer; once it is gone, touches are swallowed
// without effect.
SwitchPtr makeSwitch(platform::Group* parent, Setting setting, double x, double y, double scale,
                     std::shared_ptr<platform::Text> status, std::string onText, std::string offText) {
    auto sw = std::make_shared<Switch>();
    sw->setting = setting;
    sw->status = std::move(status);
    sw->onText = std::move(onText);
    sw->offText = std::move(offText);
    const std::string name = setting == Setting::Vibration ? "vibration" : setting == Setting::Sound ? "sound" : "music";
    for (bool on : {true, false}) {
        auto image = platform::newImage(parent, on ? "button-on.png" : "button-profile.png");
        image->name = name + (on ? "On" : "Off");
        image->xScale = image->yScale = scale;
        image->x = x;
        image->y = y;
        // A strong pointer would make a cycle: the Switch holds the image, and the image holds its
        // listener.
        std::weak_ptr<Switch> weak = sw;
        image->addTouchListener([weak, on, setting](platform::TouchEvent& ev) {
            auto s = weak.lock();
            if (!s) return true;
            if (ev.phase == platform::TouchPhase::Began) {
                // Turning vibration on is felt at once; turning it off is not.
                if (setting == Setting::Vibration) {
                    // Called directly, since the mode still says off at this point and
                    // vibrateWhenOn goes by it.
                    if (!on) platform::device::vibrate();
                } else {
                    ui::frame::vibrateWhenOn();
                }
            }
            // The visible picture shows the present state, so a release asks for the opposite.
            if (ev.phase == platform::TouchPhase::Ended) turn(*s, !on);
            return true;
        });
        (on ? sw->onImage : sw->offImage) = image;
    }
    showState(*sw);
    return sw;
}

void SettingsScene::build() {
    auto& s = *state;
    WeakState weak = state;
    auto* g = s.root.get();
    kit::background(g);
    whiteText(g, core::getTranslationText("settings"), 240, 22, 24)->name = "title";

    const Setting kinds[] = {Setting::Vibration, Setting::Sound, Setting::Music};
    const char* labels[] = {"vibration", "sound", "music"};
    const std::string onText = core::getTranslationText("on"), offText = core::getTranslationText("off");
    for (std::size_t i = 0; i < 3; ++i) {
        s.labels[i] = whiteText(g, core::getTranslationText(labels[i]), 65, kRowY[i], 20);
        auto status = whiteText(g, "", 195, kRowY[i], 18);
        status->name = std::string(labels[i]) + "Status";
        s.switches[i] = makeSwitch(g, kinds[i], 138, kRowY[i], 0.75, status, onText, offText);
    }
    // The vibration row is built and then hidden, so the indexes of switches and labels stay the
    // same. This has to come after makeSwitch, whose showState call makes one of the pictures
    // visible.
    if (core::isNook) {
        auto& v = *s.switches[0];
        v.onImage->isVisible = v.offImage->isVisible = false;
        v.status->isVisible = false;
        s.labels[0]->isVisible = false;
    }
    auto line = platform::newRect(g, 250, 50, 2, 225);
    line->setFillColor(0, 0, 0);

    s.avatar = selectavatar::renderAvatar(core::playerAvatar);
    s.avatar->name = "settingsAvatar";
    g->insert(s.avatar);
    s.avatar->x = 310;
    s.avatar->y = 200;
    s.avatar->xScale = s.avatar->yScale = 0.75;

    sideButton(g, "Language", "languagebutton", kButtonX, kButtonY[0], 0.85, [weak] { openChooser(weak); }, s.leaving);
    // The three screens that come back here when opened in their mode 1.
    struct Way {
        const char* name;
        const char* labelKey;
        void (*setMode)(int);
        const char* scene;
    };
    const Way ways[] = {{"Password", "passwordbutton", core::setSelectPasswordMode, "selectpassword"},
                        {"Avatar", "avatarbutton", core::setSelectAvatarMode, "selectavatar"},
                        {"Player Name", "playernamebutton", core::setSelectPlayerName, "selectzooname"}};
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        // Copied by value, because the button's handler outlives the ways array, which ends with
        // build().
        const Way way = ways[i];
        sideButton(
            g, way.name, way.labelKey, kButtonX, kButtonY[i + 1], 0.85,
            [weak, way] {
                // The mode is set before the switch, so the new scene finds it. sideButton has
                // checked leaving by then, so a second button cannot change a mode once a switch
                // has begun.
                way.setMode(1);
                leaveFor(weak, way.scene);
            },
            s.leaving);
    }
    s.languageStatus = statusText(g, languageName(core::translationKey), kButtonY[0]);
    s.languageStatus->name = "languageStatus";
    // A fixed text that gives away neither the password nor its length. The avatar button, at
    // height 135, has no status text.
    s.passwordStatus = statusText(g, "****", kButtonY[1]);
    s.nameStatus = statusText(g, core::playerName, kButtonY[3]);
    s.nameStatus->name = "nameStatus";

    sideButton(
        g, "More...", "morebutton", 70, 290, 0.75,
        [weak] {
            if (auto st = live(weak)) admintool::create(st->root);
        },
        s.leaving);

    // Acts on the release and vibrates on the press; leaving is checked by the button and again in
    // leaveFor, which sets it.
    kit::closeButton(g, [weak] { leaveFor(weak, "zoocage"); }, s.leaving, false, true);
}

// Null while another scene is current.
SettingsScene* shown() { return dynamic_cast<SettingsScene*>(platform::scenes::currentScene()); }

void registerScene() {
    platform::scenes::registerScene("settings", [] { return std::make_unique<SettingsScene>(); });
}

}  // namespace social::settings
