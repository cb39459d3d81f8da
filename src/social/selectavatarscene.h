// The scene "selectavatar": the avatar dresser. The player steps through the
// bodies and, for each of the four clothing rows, the pieces (or none) with
// the row's arrow; Done sends the new code to the backend and keeps it on the
// device once the backend has stored it.
//
// Where it goes when it ends follows selectAvatarMode (set back to 0 on the
// way out): 0, 3 and 4 go on to the zoo name screen after Done; 1 returns to
// the settings screen. Closing goes to the zoo screen (0), the settings (1),
// or back to the store list the community link was tapped in (3, 4).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/button.h"
#include "core/services.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace social::selectavatar {

// One row of the dresser: its large pictures (index 0 stays empty for the
// clothing rows: "0" is worn as nothing) and its arrow.
struct DresserRow {
    std::vector<std::shared_ptr<platform::Image>> images;
    std::shared_ptr<platform::Image> arrow;
    int index = 0;  // body 0-2; clothing 0 (none) up to the row's last piece
};

struct DresserState : ui::ScreenState {
    std::array<DresserRow, 5> rows;  // body, hat, shirt, pants, shoes
    bool built = false;
    int frames = 0;
    platform::ListenerId frameListener = 0;
    std::shared_ptr<platform::Image> closeButton;
    core::ButtonPtr doneButton;
    // The tutorial box while it is shown (modes 0, 3 and 4).
    std::shared_ptr<ui::dialog::DialogBoxPtr> tutorial = std::make_shared<ui::dialog::DialogBoxPtr>();
    bool sending = false;  // Done waits for the backend's answer
    // The code the rows show now, in code order.
    std::string code() const;
};

class DresserScene : public ui::StateScreen<DresserState> {
protected:
    void build() override;
    void dismantle() override;
};

DresserScene* shownDresser();
void registerScene();

// How closing the dresser in modes 3 and 4 gets back to the store list it was
// opened from ("itemstoreview" or "zoostoreview"): the zoo screen opens the
// store menu and that list once it is built again. Installed by the game's
// wiring and listed by the start check.
core::Seam<void(const std::string& storeList)>& storeReturn();

}  // namespace social::selectavatar
