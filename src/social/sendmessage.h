// The scene "sendmessage": the player's zoo keepers, each with a send button
// that opens a small composer whose message goes to the backend. No screen of
// the game switches here yet; it leaves by inboxMode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/scene.h"
#include "platform/textfield.h"
#include "ui/dialog.h"
#include "ui/rowlist.h"
#include "ui/screen.h"

namespace social::sendmessage {

struct State : ui::ScreenState {
    platform::ObjectPtr background, bar, closeButton;
    // One per keeper: "title", "playerid", "category" "Players", "image".
    std::vector<ui::rowlist::ListRecord> rows;
    ui::rowlist::ListPtr list;
    ui::dialog::DialogBoxPtr composer;
    platform::ObjectPtr composerClose;
    platform::TextFieldPtr field;
    std::string toId;     // the keeper the composer writes to
    bool sending = false;  // a message is on its way
    bool left = false;
};

class SendMessageScene : public ui::StateScreen<State> {
protected:
    void build() override;
    void dismantle() override;
};

SendMessageScene* shown();
void registerScene();

}  // namespace social::sendmessage
