// The scenes "selectzooname" and "selectpassword": one text field each, sent
// to the backend with Yay. The zoo name (1 to 25 bytes) is kept on the device
// once the backend has taken it; the password is only sent (percent-encoded
// in the request), never kept on the device nor written anywhere.
//
// Both leave by their mode global, set back to 0 on the way out: the zoo name
// screen (selectPlayerName) goes on to the password screen on the first visit
// to the social side, else back to the settings; the password screen
// (selectPasswordMode) goes on to the community wall, else back to the settings.
#pragma once

#include <memory>
#include <string>

#include "core/button.h"
#include "platform/display.h"
#include "platform/scene.h"
#include "platform/textfield.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace social::selectzooname {

// The longest zoo name, in bytes.
inline constexpr std::size_t kMaxNameBytes = 25;
inline constexpr const char* kNameTooLong = "Your user name needs to be less than 25 characters :)";

enum class Kind { ZooName, Password };

// What a name or password reply says: not JSON (the service is closed for
// now), refused, the name taken by another zoo, or stored.
enum class Reply { Closed, Refused, Taken, Stored };
Reply readReply(const std::string& text);

struct State : ui::ScreenState {
    Kind kind = Kind::ZooName;
    platform::TextFieldPtr field;
    core::ButtonPtr yayButton;
    std::shared_ptr<platform::Image> closeButton;
    // Built on first use and reused: the background, the text line and the ok button.
    platform::GroupPtr messageBox;
    std::shared_ptr<platform::Text> messageText;
    // The box saying the service is closed for now, while it is shown.
    std::shared_ptr<ui::dialog::DialogBoxPtr> closedBox = std::make_shared<ui::dialog::DialogBoxPtr>();
};

class TextScene : public ui::StateScreen<State> {
public:
    explicit TextScene(Kind kind) { state->kind = kind; }

protected:
    void build() override;
    void dismantle() override;
};

// The name or password scene shown, or null.
TextScene* shown();
void registerScenes();

// Whether a typed zoo name fits (1 to 25 bytes).
bool nameFits(const std::string& name);

}  // namespace social::selectzooname
