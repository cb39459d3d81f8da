// Pieces the full-screen social scenes share: their background and title bars,
// guarded close buttons, row buttons that hold their row's own touch handling
// while pressed, avatars fitted to a row, the scenes' alerts, and reading a
// backend reply.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/button.h"
#include "platform/display.h"
#include "platform/json.h"
#include "ui/dialog.h"
#include "ui/rowlist.h"

namespace social::kit {

void vibrateWhenOn();

// A scene's state as its callbacks reach it: null once the scene is left.
template <class State>
std::shared_ptr<State> live(const std::weak_ptr<State>& weak) {
    auto s = weak.lock();
    return s && !s->gone ? s : nullptr;
}

// Stops the list's per-frame work, removes it and forgets it.
void endList(ui::rowlist::ListPtr& list);

// A reply text as an object; nullopt when it is not JSON at all. JSON that is
// not an object reads as an empty object (a reply without `result`).
std::optional<platform::Json> decodeReply(const std::string& text);
// Only `result` equal to true counts as success.
bool succeeded(const platform::Json& reply);
// A list member of a reply; a missing or non-list member counts as empty.
const platform::Json& listOf(const platform::Json& reply, const std::string& key);
// A text member ("" when absent; numbers as their text).
std::string textOf(const platform::Json& object, const std::string& key);

// The 480 x 320 background filled and outlined in (128, 128, 255).
std::shared_ptr<platform::Rect> background(platform::Group* parent);
// A title bar image across the top that swallows the touches on it.
std::shared_ptr<platform::Image> titleBar(platform::Group* parent, const std::string& file);

// "close.png" at the right end of the title bar. `act` runs once, on the
// touch's end (or its beginning with onPress); `leaving` guards it. With
// vibrate, the press gives a short vibration while vibration is on.
std::shared_ptr<platform::Image> closeButton(platform::Group* parent, std::function<void()> act,
                                             const std::shared_ptr<bool>& leaving, bool onPress = false,
                                             bool vibrate = false);

// A dialog box on "dialog.png" with black text and one "yay.png" button that
// closes it, inserted into `parent`; `slot` holds it while it is open.
void yayBox(platform::Group* parent, const std::string& text, double contentTopMargin, double contentWidthMargin,
            const std::shared_ptr<ui::dialog::DialogBoxPtr>& slot, bool tutorialImage = false);

// A standard button inside a list row: vibrates when pressed while vibration
// is on and switches the row's own touch handling off; a touch that is
// cancelled or ends outside switches it on again; a release inside acts.
core::ButtonPtr rowButton(const std::string& labelKey, int style, std::function<void(ui::rowlist::ListRow*)> act);
// An image used the same way (the composer's "button-send.png").
std::shared_ptr<platform::Image> rowImageButton(platform::Group* parent, const std::string& file,
                                                std::function<void(ui::rowlist::ListRow*)> act);

// Scales a row picture to fit 65 points: by 65 / height when it is taller,
// else by 65 / width when it is wider.
void fitRowPicture(platform::DisplayObject& picture);
// The avatar of a code, fitted to a row.
platform::GroupPtr rowAvatar(const std::string& code);

// A system alert titled with the translation of titleKey (or `title` as given
// when literal), the translated message and one "ok" button; onDismiss runs
// when it is closed.
void alertKey(const std::string& titleKey, const std::string& messageKey, std::function<void()> onDismiss = {});
void alertText(const std::string& title, const std::string& message, const std::string& button,
               std::function<void()> onDismiss = {});

// Text of a list row's bold black title.
std::shared_ptr<platform::Text> rowText(platform::Group* parent, const std::string& text, double x, double y,
                                        double size = 16, bool bold = true);

// The fixed texts the development simulator, which has no text fields, sends
// in place of a typed zoo name and password (development settings).
std::string simulatorZooName();
std::string simulatorPassword();

// Switches to the scene, or to `fallback` when no scene of that name exists.
void switchTo(const std::string& scene, const std::string& fallback = "zoocage", const std::string& effect = "");

}  // namespace social::kit
