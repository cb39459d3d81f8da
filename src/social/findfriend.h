// The scene "findfriend": look players up by zoo name, visit a found
// player's zoo or send a keeper request.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/button.h"
#include "platform/display.h"
#include "platform/scene.h"
#include "platform/textfield.h"
#include "ui/dialog.h"
#include "ui/rowlist.h"
#include "ui/screen.h"

namespace social::findfriend {

// The zoo name every new player starts with: searching for it finds everyone.
inline constexpr const char* kDefaultZooName = "Zoo Player";
// What the development simulator, which has no text fields, searches for.
inline constexpr const char* kSimulatorZooName = "Test Zoo";

struct State : ui::ScreenState {
    std::shared_ptr<platform::Rect> background;
    platform::TextFieldPtr field;
    core::ButtonPtr searchButton;
    platform::ObjectPtr closeButton;
    // The rows of the last search whose reply held a list ("title", "image", "playerid").
    std::vector<ui::rowlist::ListRecord> rows;
    ui::rowlist::ListPtr list;
    ui::dialog::DialogBoxPtr messageBox;
};

class FindFriendScene : public ui::StateScreen<State> {
protected:
    void build() override;
    void dismantle() override;
};

// The rows of a search reply's `players` list ("title", "image", "playerid");
// nothing when the reply holds no list.
std::optional<std::vector<ui::rowlist::ListRecord>> foundPlayerRows(const platform::Json& reply);

FindFriendScene* shown();
void registerScene();

}  // namespace social::findfriend
