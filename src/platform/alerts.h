// Native alerts drawn by the engine, and opening an address in the browser.
//
// An alert is a panel with a title, a message and a row of buttons, drawn above
// everything else on the stage. While one is shown it takes every touch that
// begins anywhere on the screen, so the game below sees none. Pressing a button
// removes the alert and then calls its callback once; alerts shown together
// stack, the newest on top.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace platform::alerts {

using AlertId = std::uint64_t;

struct AlertEvent {
    enum class Action { Clicked, Cancelled };
    Action action = Action::Clicked;
    // 1 for the first button, 2 for the second, ...; 0 when cancelled.
    int index = 0;
    AlertId id = 0;
};
using AlertCallback = std::function<void(const AlertEvent&)>;

// Shows an alert and returns its id (never 0). No buttons gives one "OK".
AlertId showAlert(const std::string& title, const std::string& message,
                  const std::vector<std::string>& buttons, AlertCallback callback = {});
// Removes the alert and calls its callback with Action::Cancelled. Unknown or
// finished ids are ignored.
void cancelAlert(AlertId id);

// ---- for tests ----
std::size_t activeAlertCount();
// The ids shown, oldest first.
std::vector<AlertId> activeAlerts();
// The alert's root group (nullptr when not shown); its button i (1-based)
// is a group named "alertbutton<i>" holding the label text.
GroupPtr alertGroup(AlertId id);
// Taps button i (1-based) of the alert through the engine's touch path.
// False when the alert or the button does not exist.
bool pressAlertButton(AlertId id, int index);
// Forgets every alert without calling callbacks, and the addresses opened.
void resetAlerts();

// Opens an http, https or mailto address in the system browser (only with a window;
// headless runs just record it). Other schemes are refused. Returns true when
// the address was accepted and handed to a browser; false when it was refused
// or no browser could be started.
bool openURL(const std::string& url);
// What hands an accepted address to a browser in place of the system's (for
// tests: one that fails stands for a system without a browser). Empty puts
// the system's back; resetAlerts does too.
using BrowserOpener = std::function<bool(const std::string& url)>;
void setBrowserOpener(BrowserOpener opener);
// Every address accepted by openURL since the last reset, oldest first.
const std::vector<std::string>& openedURLs();

}  // namespace platform::alerts

namespace platform {
using alerts::cancelAlert;
using alerts::openURL;
using alerts::showAlert;
}  // namespace platform
