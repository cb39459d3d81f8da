/*
 * Shows and hides a single loading dialog with an animated sprite, all kept in one file-wide
 * state. create() loads the sheet if needed and builds the dialog; close() drops the sprite and
 * the dialog but keeps the sheet for the next opening.
 */
#include "ui/activityindicator.h"

#include "core/translation.h"
#include "platform/resets.h"

namespace ui::activityindicator {

namespace {

// The zebra's sheet, loaded once, and the dialog with its zebra while it is open.
struct State {
    content::sheetpicker::SheetHandlePtr zebraSheet;
    dialog::DialogBoxPtr openBox;
    content::sheetpicker::SheetSpritePtr walkingZebra;
};
State state;

// Gives std::make_shared a public default constructor to call.
class FreeGroup : public platform::Group {
public:
    FreeGroup() = default;
};

}  // namespace

void load() {
    if (!state.zebraSheet) state.zebraSheet = content::sheetpicker::grabSheet("zebra");
}

// The stored box may have been removed by other means than close(), so a pointer alone does not
// prove that the dialog is open.
bool isOpen() { return state.openBox && !state.openBox->isRemoved(); }

dialog::DialogBoxPtr box() { return isOpen() ? state.openBox : nullptr; }

content::sheetpicker::SheetSpritePtr zebra() { return isOpen() ? state.walkingZebra : nullptr; }

void create() {
    if (isOpen()) return;
    load();
    auto holder = std::make_shared<FreeGroup>();
    holder->name = "loadingzebra";
    state.walkingZebra = state.zebraSheet->grabSprite("", true,
                                                      content::sheetpicker::NamedSequences{
                                                          {"walk", {1, 3, 100, 0}},
                                                          {"eat", {4, 3, 100, 0}},
                                                          {"default", {1, 1, 100, 1}},
                                                      });
    // Without a sprite the dialog still opens, with an empty holder above its text.
    if (state.walkingZebra) {
        holder->insert(state.walkingZebra);
        state.walkingZebra->playClip("walk");
    }

    auto options = dialog::paperOptions();
    options.text = core::getTranslationText("loading");
    options.displayObject = holder;
    state.openBox = dialog::create(std::move(options));
    state.openBox->name = "loadingdialog";
}

void close() {
    state.walkingZebra.reset();
    if (!state.openBox) return;
    // The state is emptied before the dialog closes, so code run by that call already finds
    // isOpen() false.
    auto b = std::move(state.openBox);
    state.openBox.reset();
    dialog::close(b);
}

// Drops the references, sheet included, without calling dialog::close().
void reset() { state = State{}; }

const platform::ResetRegistration activityindicatorReset{platform::ResetOrder::Screens, "ui.activityindicator", reset};

}  // namespace ui::activityindicator
