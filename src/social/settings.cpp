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

namespace social::settings {

namespace {

using StatePtr = std::shared_ptr<State>;
using WeakState = std::weak_ptr<State>;
using kit::live;

constexpr double kRowY[] = {75, 150, 225};
constexpr double kButtonX = 400;
constexpr double kButtonY[] = {55, 95, 135, 175};
constexpr double kStatusRight = 330;  // the status texts end here, left of the buttons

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
    const bool on = globalOf(sw.setting) == 0;
    sw.onImage->isVisible = on;
    sw.offImage->isVisible = !on;
    if (sw.status) sw.status->setText(on ? sw.onText : sw.offText);
}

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

void vibrateWhenOn() { kit::vibrateWhenOn(); }

// A button of the right half, on release; vibrates on the press when vibration is on.
core::ButtonPtr sideButton(platform::Group* parent, const char* label, double x, double y, double scale,
                           std::function<void()> act, const std::shared_ptr<bool>& leaving) {
    auto b = core::newButton(
        label,
        [act = std::move(act), leaving](platform::TouchEvent&) {
            if (!*leaving) act();
            return true;
        },
        [](platform::TouchEvent&) {
            vibrateWhenOn();
            return true;
        });
    b->name = std::string(label) + "Button";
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

void markEntry(Chooser& c, int k) {
    const auto& e = c.entries[static_cast<std::size_t>(k)];
    c.checkmark->x = e->x + 35;
    c.checkmark->y = e->y - 10;
    c.checkmark->toFront();
}

void closeChooser(const WeakState& weak) {
    auto s = live(weak);
    if (!s || !s->chooser) return;
    s->chooser->group->removeSelf();
    s->chooser.reset();
}

void openChooser(const WeakState& weak) {
    auto s = live(weak);
    if (!s || s->chooser) return;
    auto chooser = std::make_shared<Chooser>();
    s->chooser = chooser;
    auto group = platform::Group::create(s->root.get());
    chooser->group = group;
    group->name = "languageChooser";
    group->xScale = group->yScale = 0.85;
    group->x = 75;
    group->y = 30;
    auto background = platform::newImage(group.get(), "dialog.png", 0, 0);
    background->setReferencePoint(platform::RefPoint::TopLeft);
    background->yScale = 1.25;
    background->addTouchListener([](platform::TouchEvent&) { return true; });
    auto title = platform::newText(group.get(), core::getTranslationText("choosealanguage"), 100, 0,
                                   platform::kSystemFontBold, 24);
    title->setTextColor(0, 0, 0);
    title->x = background->width() / 2;
    title->y = 25;
    int k = 0;
    for (const auto& language : core::kLanguageChoices) {
        auto entry = platform::Group::create(group.get());
        entry->name = std::string("language-") + language.key;
        entry->x = language.x;
        entry->y = language.y;
        auto area = platform::newRect(entry.get(), -35, -20, 195, 40);
        area->alpha = 0;
        area->isHitTestable = true;
        auto radio = platform::newImage(entry.get(), "button-profile.png");
        radio->xScale = radio->yScale = 0.35;
        auto flag = platform::newImage(entry.get(), language.flag);
        flag->xScale = flag->yScale = 0.5;
        flag->x = 45;
        auto name = platform::newText(entry.get(), core::getTranslationText(language.name), 65, -10,
                                      platform::kSystemFontBold, 20);
        name->setTextColor(0, 0, 0);
        const double room = language.x < 100 ? 80 : 140;
        if (name->width() > room) {
            name->setReferencePoint(platform::RefPoint::CenterLeft);
            name->xScale = name->yScale = room / name->width();
        }
        std::weak_ptr<Chooser> weakChooser = chooser;
        const int index = k++;
        // Any phase of a touch on an entry chooses it.
        entry->addTouchListener([weakChooser, index](platform::TouchEvent&) {
            if (auto c = weakChooser.lock()) {
                c->chosen = index;
                markEntry(*c, index);
            }
            return true;
        });
        chooser->entries.push_back(entry);
    }
    chooser->checkmark = platform::newImage(group.get(), "checkmark.png");
    chooser->checkmark->name = "languageCheckmark";
    int start = 0;
    for (std::size_t i = 0; i < std::size(core::kLanguageChoices); ++i)
        if (core::translationKey == core::kLanguageChoices[i].key) {
            start = static_cast<int>(i);
            chooser->chosen = start;
            break;
        }
    markEntry(*chooser, start);

    auto ok = core::newButton(
        "Ok",
        [weak](platform::TouchEvent&) {
            auto st = live(weak);
            if (!st || !st->chooser) return true;
            const int chosen = st->chooser->chosen;
            closeChooser(weak);
            // A stored language that is none of the ten stays as it is until an entry is touched.
            if (chosen < 0) return true;
            const std::string key = core::kLanguageChoices[chosen].key;
            core::setTranslationKey(key);
            if (st->languageStatus) st->languageStatus->setText(key);
            return true;
        },
        [](platform::TouchEvent&) {
            vibrateWhenOn();
            return true;
        });
    ok->name = "languageOk";
    ok->xScale = ok->yScale = 0.85;
    group->insert(ok);
    ok->x = background->width() / 2;
    ok->y = 290;
    auto close = platform::newImage(group.get(), "close.png");
    close->name = "chooserClose";
    close->xScale = close->yScale = 0.6;
    close->x = background->width() - 20;
    close->y = 20;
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
    t->setReferencePointKeepXY(platform::RefPoint::CenterRight);
    t->x = kStatusRight;
    t->y = y;
    return t;
}

}  // namespace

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
        std::weak_ptr<Switch> weak = sw;
        image->addTouchListener([weak, on, setting](platform::TouchEvent& ev) {
            auto s = weak.lock();
            if (!s) return true;
            if (ev.phase == platform::TouchPhase::Began) {
                // Turning vibration on is felt at once; turning it off is not.
                if (setting == Setting::Vibration) {
                    if (!on) platform::device::vibrate();
                } else {
                    vibrateWhenOn();
                }
            }
            if (ev.phase == platform::TouchPhase::Ended) turn(*s, !on);
            return true;
        });
        (on ? sw->onImage : sw->offImage) = image;
    }
    showState(*sw);
    return sw;
}

platform::GroupPtr SettingsScene::create() {
    auto& s = *state;
    WeakState weak = state;
    s.root = platform::Group::create(nullptr);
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

    sideButton(g, "Language", kButtonX, kButtonY[0], 0.85, [weak] { openChooser(weak); }, s.leaving);
    sideButton(
        g, "Password", kButtonX, kButtonY[1], 0.85,
        [weak] {
            core::setSelectPasswordMode(1);
            leaveFor(weak, "selectpassword");
        },
        s.leaving);
    sideButton(
        g, "Avatar", kButtonX, kButtonY[2], 0.85,
        [weak] {
            core::setSelectAvatarMode(1);
            leaveFor(weak, "selectavatar");
        },
        s.leaving);
    sideButton(
        g, "Player Name", kButtonX, kButtonY[3], 0.85,
        [weak] {
            core::setSelectPlayerName(1);
            leaveFor(weak, "selectzooname");
        },
        s.leaving);
    s.languageStatus = statusText(g, core::translationKey, kButtonY[0]);
    s.languageStatus->name = "languageStatus";
    s.passwordStatus = statusText(g, "****", kButtonY[1]);
    s.nameStatus = statusText(g, core::playerName, kButtonY[3]);
    s.nameStatus->name = "nameStatus";

    sideButton(
        g, "More...", 70, 290, 0.75,
        [weak] {
            if (auto st = live(weak)) admintool::create(st->root);
        },
        s.leaving);

    auto close = platform::newImage(g, "close.png");
    close->name = "closeButton";
    close->xScale = close->yScale = 0.6;
    close->x = platform::kScreenWidth - 25;
    close->y = 23;
    close->addTouchListener([weak](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Began) vibrateWhenOn();
        if (ev.phase == platform::TouchPhase::Ended) leaveFor(weak, "zoocage");
        return true;
    });
    return s.root;
}

void SettingsScene::clean() { state->gone = true; }

SettingsScene* shown() { return dynamic_cast<SettingsScene*>(platform::scenes::currentScene()); }

void registerScene() {
    platform::scenes::registerScene("settings", [] { return std::make_unique<SettingsScene>(); });
}

}  // namespace social::settings
