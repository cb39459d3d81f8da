// The one loading dialog: a dialog box reading "Loading..." with a zebra
// walking on the spot above the text. There is no count of openers: the first
// close ends every earlier open.
#pragma once

#include "content/sheetpicker.h"
#include "ui/dialog.h"

namespace ui::activityindicator {

// Takes the zebra's sheet, once; the core's load sequence calls it, and the
// first open does when nothing did.
void load();

// Opens the loading dialog when none is open; otherwise nothing.
void create();
// Closes the loading dialog when one is open; otherwise nothing.
void close();
bool isOpen();
// The open box, and the zebra walking in it; null when closed.
dialog::DialogBoxPtr box();
content::sheetpicker::SheetSpritePtr zebra();

// Forgets the open box and the sheet (tests start fresh).
void reset();

}  // namespace ui::activityindicator
