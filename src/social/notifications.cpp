/*
 * Keeps at most one open reminder box per kind in a fixed array and turns a button press into an
 * answer for the caller. The notify functions check the slot of their kind first and then go
 * through show, which builds the box and stores it there. The button's release handler empties
 * that slot before it runs the callback, so a callback may raise a reminder of the same kind
 * again.
 */
#include "social/notifications.h"

#include <array>

#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/device.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "ui/web.h"

namespace social::notifications {

namespace {

// Indexed by the value of Kind, so the size must grow with that enum.
std::array<ui::dialog::DialogBoxPtr, 6> slots;

ui::dialog::DialogBoxPtr& slot(Kind k) { return slots[static_cast<std::size_t>(k)]; }

struct ButtonSpec {
    const char* image;
    const char* answer;
};

// Every reminder is the same kind of box; a button closes the box first and
// then hands its answer on, so the callback may switch scenes at once.
void show(Kind kind, const std::string& text, std::vector<ButtonSpec> buttons,
          std::function<void(const std::string&)> onAnswer) {
    auto o = ui::dialog::paperOptions();
    o.text = text;
    o.tutorialImage = true;
    for (const auto& b : buttons) {
        ui::dialog::DialogButtonSpec spec;
        spec.default_ = b.image;
        std::string answer = b.answer;
        spec.onRelease = [kind, answer, onAnswer](platform::TouchEvent&) {
            if (core::vibrationMode == core::VIBRATION_ON) platform::device::vibrate();
            if (auto& box = slot(kind)) {
                // The copy keeps the box alive for close after its slot is emptied. On a second
                // release the slot is null, so nothing is closed twice.
                auto closing = box;
                box.reset();
                ui::dialog::close(closing);
            }
            if (onAnswer) onAnswer(answer);
            return true;
        };
        o.buttons.push_back(std::move(spec));
    }
    slot(kind) = ui::dialog::create(std::move(o));
}

std::vector<ButtonSpec> okLater() { return {{"button-ok.png", "ok"}, {"button-later.png", "later"}}; }

void reminder(Kind kind, const char* key, Answer callback) {
    // While a box of this kind is up, the new callback is dropped without being called.
    if (slot(kind)) return;
    show(kind, core::getTranslationText(key), okLater(), std::move(callback));
}

}  // namespace

void create() {
    for (auto& s : slots) s.reset();
}

void notifyPendingZooKeepersRequest(Answer callback) { reminder(Kind::ZooKeepers, "pendingzk", std::move(callback)); }
void notifySendGifts(Answer callback) { reminder(Kind::Gifts, "pendinggifts", std::move(callback)); }
void notifySendTips(Answer callback) { reminder(Kind::Tips, "pendingtips", std::move(callback)); }

void notifyDailyBonus(Answer callback) {
    // Leaving before the draw keeps the stored bonus equal to the number in the box already on
    // screen.
    if (slot(Kind::DailyBonus)) return;
    long long n = platform::rnd::integer(1, 3);
    core::setBonusBucks(n);
    // The text for 1 takes no number; for 2 or 3 the number is filled into the other text.
    std::string text = n == 1 ? core::getTranslationText("pendingbonus") : core::getTranslationText("pendingbonus2", n);
    show(Kind::DailyBonus, text, {{"button-ok.png", "ok"}}, std::move(callback));
}

void notifyVibration(Answer callback) {
    if (slot(Kind::Vibration)) return;
    show(Kind::Vibration, core::getTranslationText("turnoffvibration"),
         {{"button-yes.png", "yes"}, {"button-no.png", "no"}}, std::move(callback));
}

void notifyNewVersionAvailable() {
    if (slot(Kind::AppVersion)) return;
    show(Kind::AppVersion, core::getTranslationText("newwildnest"), okLater(), [](const std::string& answer) {
        if (answer != "ok") return;
        ui::web::openInBrowser(core::storePageLink());
    });
}

ui::dialog::DialogBoxPtr shown(Kind kind) { return slot(kind); }

void reset() { create(); }

const platform::ResetRegistration notificationsReset{platform::ResetOrder::Screens, "social.notifications", reset};

}  // namespace social::notifications
