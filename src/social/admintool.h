// The admin tools: a maintenance list of nine tools on three pages that the
// settings screen draws over itself. Back the zoo up, recover it from the
// current or the older backup by zoo name and password, resynchronise the zoo
// items, four resets (stored items, received gifts, nursery, the record of
// downloaded images) and the backend's block-list page. The work itself is
// the core's; the tools collect what the player types and hand the job over.
//
// Everything that erases or replaces local data asks first: the resets and
// the resynchronisation with a yes/no box, the recoveries by the name and
// password dialogs (a failed recovery leaves the local data as it was).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/textfield.h"
#include "ui/dialog.h"
#include "ui/paginate.h"
#include "ui/rowlist.h"
#include "ui/web.h"

namespace social::admintool {

inline constexpr const char* kBlockListTitle = "Block List";
inline constexpr const char* kResyncQuestion = "resyncquestion";  // its translation key

struct ToolRow {
    std::string title, reward, linkid, image, buttonKey;
};

struct State {
    platform::GroupPtr parent;
    platform::GroupPtr root;
    std::vector<ToolRow> rows;  // translated once, when the tools open
    ui::paginate::PaginateBarPtr pager;
    ui::rowlist::ListPtr list;
    // The dialogs: recovery name and password, and the confirmation of a
    // resynchronisation or a reset.
    ui::dialog::DialogBoxPtr nameDialog, passwordDialog, confirmDialog;
    platform::TextFieldPtr nameField, passwordField;
    ui::web::PopupPtr blockList;  // the block-list page, once opened
    bool olderBackup = false;  // the recovery under way asks for the older backup
    bool gone = false;         // the close guard: closed
};
using StatePtr = std::shared_ptr<State>;

// Draws the tools into `parent` (the settings screen's root group); they take
// themselves out of it when they close.
StatePtr create(const platform::GroupPtr& parent);
// The tools open now, or null.
StatePtr current();

// Forgets the tools (the run's reset).
void reset();

// The block-list page of the player: a plain query, not Base64.
std::string blockListAddress();

}  // namespace social::admintool
