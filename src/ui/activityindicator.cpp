#include "ui/activityindicator.h"

namespace ui::activityindicator {

namespace {

content::sheetpicker::SheetHandlePtr zebraSheet;
dialog::DialogBoxPtr openBox;
content::sheetpicker::SheetSpritePtr walkingZebra;

class FreeGroup : public platform::Group {
public:
    FreeGroup() = default;
};

}  // namespace

void load() {
    if (!zebraSheet) zebraSheet = content::sheetpicker::grabSheet("zebra");
}

bool isOpen() { return openBox && !openBox->isRemoved(); }

dialog::DialogBoxPtr box() { return isOpen() ? openBox : nullptr; }

content::sheetpicker::SheetSpritePtr zebra() { return isOpen() ? walkingZebra : nullptr; }

void create() {
    if (isOpen()) return;
    load();
    auto holder = std::make_shared<FreeGroup>();
    holder->name = "loadingzebra";
    walkingZebra = zebraSheet->grabSprite("", true,
                                          content::sheetpicker::NamedSequences{
                                              {"walk", {1, 3, 100, 0}},
                                              {"eat", {4, 3, 100, 0}},
                                              {"default", {1, 1, 100, 1}},
                                          });
    if (walkingZebra) {
        holder->insert(walkingZebra);
        walkingZebra->playClip("walk");
    }

    auto options = dialog::paperOptions();
    options.text = "Loading...";
    options.displayObject = holder;
    openBox = dialog::create(std::move(options));
    openBox->name = "loadingdialog";
}

void close() {
    walkingZebra.reset();
    if (!openBox) return;
    auto b = std::move(openBox);
    openBox.reset();
    dialog::close(b);
}

void reset() {
    openBox.reset();
    walkingZebra.reset();
    zebraSheet.reset();
}

}  // namespace ui::activityindicator
