// Pieces the full-screen social scenes share: their background, guarded close
// buttons, row buttons that hold their row's own touch handling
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
#include "ui/overlay.h"
#include "ui/dialog.h"
#include "ui/rowlist.h"

namespace social::kit {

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
// A list member of a reply; a missing or non-list member counts as empty.
const platform::Json& listOf(const platform::Json& reply, const std::string& key);
// A text member ("" when absent; numbers as their text).
std::string textOf(const platform::Json& object, const std::string& key);

// The 480 x 320 background filled and outlined in (128, 128, 255).
std::shared_ptr<platform::Rect> background(platform::Group* parent);

// "close.png" at the right end of the title bar. `act` runs once, on the
// touch's end (or its beginning with onPress); `leaving` guards it. With
// vibrate, the press gives a short vibration while vibration is on.
std::shared_ptr<platform::Image> closeButton(platform::Group* parent, std::function<void()> act,
                                             const std::shared_ptr<bool>& leaving, bool onPress = false,
                                             bool vibrate = false);

// A dialog box on "dialog.png" with black text and one "yay.png" button that
// closes it, inserted into `parent`; `slot` holds it while it is open. With
// `guideAt` the guide figure stands there and the text is fitted beside it.
void yayBox(platform::Group* parent, const std::string& text, double contentTopMargin, double contentWidthMargin,
            const std::shared_ptr<ui::dialog::DialogBoxPtr>& slot,
            std::optional<platform::Point> guideAt = std::nullopt);

// A standard button inside a list row: vibrates when pressed while vibration
// is on and switches the row's own touch handling off; a touch that is
// cancelled or ends outside switches it on again; a release inside acts.
core::ButtonPtr rowButton(const std::string& labelKey, std::optional<int> style,
                          std::function<void(ui::rowlist::ListRow*)> act);
// An image used the same way (the composer's "button-send.png").
std::shared_ptr<platform::Image> rowImageButton(platform::Group* parent, const std::string& file,
                                                std::function<void(ui::rowlist::ListRow*)> act);

// The options of a list on the rows "listItemBg_white.png" and
// "listItemBg_white2.png" over a white background, `top` below the screen's
// top edge and reaching its bottom edge.
ui::rowlist::ListOptions whiteRows(std::vector<ui::rowlist::ListRecord> data, double top);
// Builds the list, names it and puts it into `parent` just above the
// screen's background (the parent's first child), under its bar and buttons.
ui::rowlist::ListPtr showList(platform::Group& parent, const std::string& name, ui::rowlist::ListOptions options);

// Scales a row picture to fit 65 points: by 65 / height when it is taller,
// else by 65 / width when it is wider.
void fitRowPicture(platform::DisplayObject& picture);
// The avatar of a code, fitted to a row.
platform::GroupPtr rowAvatar(const std::string& code);
// An item picture fetched through the asset manager ("defaultitem.png" when it
// cannot be had), fitted to a row and centred at (x, y) in `row` once it is
// there; dropped when the row went first.
void rowPicture(const platform::GroupPtr& row, const std::string& file, double x, double y);

// A request through the backend client with the loading dialog shown;
// onNoReply runs when no reply arrives.
void request(const std::string& script, const std::string& params, std::function<void(const std::string&)> onReply,
             std::function<void()> onNoReply = {});

// A host over a group of a screen that is not an overlay itself: the first
// overlay opened on it calls `covered`, the end of the last one `uncovered`.
class CoverHost : public ui::Host {
public:
    CoverHost(const platform::GroupPtr& group, std::function<void()> covered, std::function<void()> uncovered)
        : group_(group), covered_(std::move(covered)), uncovered_(std::move(uncovered)) {}
    platform::GroupPtr hostGroup() override { return group_.lock(); }
    void open() override;
    void close() override;

private:
    std::weak_ptr<platform::Group> group_;
    std::function<void()> covered_, uncovered_;
    int covers_ = 0;
};

// A system alert titled with the translation of titleKey (or `title` as given
// when literal), the translated message and one "ok" button; onDismiss runs
// when it is closed.
void alertKey(const std::string& titleKey, const std::string& messageKey, std::function<void()> onDismiss = {});
void alertText(const std::string& title, const std::string& message, const std::string& button,
               std::function<void()> onDismiss = {});

// Leaves the overlay for the zoo of `playerId`: the overlay goes and its host
// shows that zoo to a visitor (visit mode 3, back home through the reload).
void visitZooOf(ui::Overlay& overlay, const std::string& playerId);

// The alert titled with the translation of "wildnest" asking `question` with
// the buttons "no" and "yes" (translated); an alert cancelled without a
// choice calls neither.
void askNoYes(const std::string& question, std::function<void()> onNo, std::function<void()> onYes);

// Text of a list row's bold black title.
// A row's text as rowText that ends within `room` points of x: set a point
// smaller at a time down to `floor`, and at the floor wrapped into lines.
std::shared_ptr<platform::Text> fittedRowText(platform::Group* parent, const std::string& text, double x, double y,
                                              double size, bool bold, double room, double floor);
std::shared_ptr<platform::Text> rowText(platform::Group* parent, const std::string& text, double x, double y,
                                        double size = 16, bool bold = true);

// The fixed texts the development simulator, which has no text fields, sends
// in place of a typed zoo name and password (development settings).
std::string simulatorZooName();
std::string simulatorPassword();

// Switches to the scene, or to `fallback` when no scene of that name exists.
void switchTo(const std::string& scene, const std::string& fallback = "zoocage", const std::string& effect = "");

}  // namespace social::kit
