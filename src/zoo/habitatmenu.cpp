// The habitat menu: the animals living in the tapped habitat with their due
// care, and the habitat's controls (which ones depend on the habitat).
#include <vector>

#include "content/cataloguelookups.h"
#include "content/zooanimal.h"
#include "core/button.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "zoo/animaldialog.h"
#include "zoo/isogrid.h"
#include "zoo/itemmenus.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zoocare.h"
#include "zoo/zoooptions.h"
#include "zoo/zooroutines.h"

namespace zoo {

namespace {

constexpr MenuMember kMenu = &ItemMenus::habitatMenuVars;

constexpr double kBackgroundXScale = 1, kBackgroundYScale = 1.15;
constexpr double kControlsY = -100, kControlsDx = 105;
constexpr double kLabelRoom = kControlsDx - 4;  // the controls' labels stay apart
constexpr double kControlScale = 0.85;
// The remove picture is larger than the other buttons: drawn at their size.
constexpr double kRemoveScale = 0.55;
// The slots stand clear of the collect bar's timer text above the middle two.
constexpr double kSlotScale = 0.85, kSlotX0 = -162, kSlotDx = 108, kSlotY0 = 24, kSlotDy = 88;
// A slot's name, in the slot's own points: its room (the first slot's name
// stays on the board, the others clear of their neighbours), size and least size.
constexpr double kSlotTitleRoom = 100, kSlotTitleSize = 16, kSlotTitleLeastSize = 10;
constexpr double kSlotTitleY = 50, kSlotImageY = 10, kSlotImageScale = 0.75;
constexpr double kMarkScale = 0.35, kMarkX = 42, kMarkDy = 20;
constexpr double kRemoveDialogScale = 0.75;

// Habitats with a screen of their own, and what the menu offers on them.
bool hasOwnScreen(const std::string& name) {
    // These are the only habitats that get the go button, and they lose remove and customize; see
    // showHabitat.
    return name == "isoaquarium" || name == "doodlehouse" || name == "animalhospital" || name == "reptilehouse";
}
// A visitor gets in only to these two; on other habitats the visitor's menu has no control in its
// row.
bool visitorMayEnter(const std::string& name) { return name == "isoaquarium" || name == "reptilehouse"; }

void setShown(const platform::ObjectPtr& object, bool shown) {
    if (object) object->isVisible = shown;
}

// The stored times are the moments the care falls due, so a care due at 1000 shows from 1001 on. A
// care without a time is never due.
bool isDue(const std::optional<long long>& due, long long now) { return due && *due < now; }

// A care mark shown (in front) while the care is due.
void showMark(const platform::ObjectPtr& mark, bool due) {
    if (!mark) return;
    mark->isVisible = due;
    if (due) mark->toFront();
}

// The slot must hold an animal: fillSlots sets one first and recalibrateHabitat tests for it. An
// animal's lastcollected times its zoo show.
void showMarksOf(const MenuSlot& slot, long long now) {
    showMark(slot.food, isDue(slot.animal->lastfed, now));
    showMark(slot.clean, isDue(slot.animal->lastclean, now));
    showMark(slot.show, isDue(slot.animal->lastcollected, now));
}

// ---- Controls -----------------------------------------------------------------------

void openSlotAnimal(ZooScreen& s, int k) {
    // The slot is looked up by its number at the time of the tap, since fillSlots puts other
    // animals in it for each habitat.
    auto& w = *s.menus->habitatMenuVars.widgets;
    auto& slot = w.slots[static_cast<std::size_t>(k)];
    auto animal = slot.animal;
    if (!animal || !animal->dbid) return;
    // The dialog works on the current animal, so name, ID, care target and row are all set before
    // show. The row comes after the ID, because the lookup goes by currentZooID.
    core::setZooItemName(animal->zooname);
    core::setZooItemID(*animal->dbid);
    s.care->animal = animal;
    s.menus->habitatAnimalSelected = slot.image;
    core::setAnimalInfo(core::GetZooItemByDBID(core::currentZooID));
    core::playSound(content::getAnimalSound(animal->zooname));
    s.animalDialog->show(animal);
}

void enterHabitat(ZooScreen& s) {
    // Closed first: the screen opened hides the back button until it ends,
    // and without one the visitor keeps the way back.
    closeMenu(s, s.menus->habitatMenuVars);
    // isoaquarium and doodlehouse open overlays of their own; the others share the habitat screen,
    // which learns from zooname which one it is opened for.
    const std::string name = core::currentZooName;
    if (name == "isoaquarium")
        openOverlay(s, menuOverlay::kAquarium);
    else if (name == "doodlehouse")
        openOverlay(s, menuOverlay::kStudio);
    else
        openOverlay(s, menuOverlay::kHabitatScreen, platform::Json{{"zooname", name}});
}

void customize(ZooScreen& s, MenuVars& menu) {
    // Held here before the menu closes, so the overlay's data does not depend on what closing
    // leaves in the widgets. A habitat without a dbid is passed as 0.
    auto habitat = menu.widgets->item;
    closeMenu(s, menu);
    if (!habitat) return;
    openOverlay(s, menuOverlay::kThemeChooser,
                platform::Json{{"zooname", habitat->zooname}, {"dbid", habitat->dbid.value_or(0)}});
}

// ---- Removal ----------------------------------------------------------------------

void removeHabitat(ZooScreen& s) {
    // Runs on yes: the habitat vanishes from the map, gives its tiles back, is forgotten as a home
    // for its species and loses its row. It is not erased from zooAnimals here: animals name their
    // habitat by its index there, and erasing one entry would shift all that follow.
    auto& w = *s.menus->habitatMenuVars.widgets;
    // Yes counts once: the first one hides the question and forgets the habitat.
    if (!w.removeDialog || !w.removeDialog->isVisible || !w.removing) return;
    w.removeDialog->isVisible = false;
    auto habitat = std::move(w.removing);
    w.removing.reset();
    setShown(habitat->object, false);
    auto [tw, th] = content::getItemTileDimensions(habitat->zooname);
    releaseItemTiles(s, habitat->gridX, habitat->gridY, tw, th, habitat->xScale());
    // The next animal of a species that lived here needs a habitat of its own.
    for (std::size_t i = 0; i < s.zooAnimals.size(); ++i)
        if (s.zooAnimals[i] == habitat) forgetHabitatSpecies(s, static_cast<int>(i));
    // A habitat without a dbid has no row to remove.
    if (habitat->dbid) core::removeZooItem(*habitat->dbid);
    closeMenu(s, s.menus->habitatMenuVars);
}

// No also closes the menu, which confirmHabitatRemoval had only hidden, so the habitat has to be
// tapped again to go on.
void keepHabitat(ZooScreen& s) {
    auto& w = *s.menus->habitatMenuVars.widgets;
    setShown(w.removeDialog, false);
    w.removing.reset();
    closeMenu(s, s.menus->habitatMenuVars);
}

void buildRemoveDialog(ZooScreen& s) {
    auto& w = *s.menus->habitatMenuVars.widgets;
    // Made in the root group and not in the menu's top group, because that one is hidden while the
    // question is shown and would hide the dialog with it.
    auto dlg = platform::Group::create(s.rootGroup.get());
    dlg->name = "habitatRemoveDialog";
    dlg->isVisible = false;
    dlg->x = 240;
    dlg->y = 160;
    dlg->addTouchListener(swallowTouch);
    auto background = platform::newImage(dlg.get(), "dialog.png");
    background->x = 0;
    background->y = 0;
    background->xScale = background->yScale = kRemoveDialogScale;
    background->addTouchListener(swallowTouch);
    auto text = platform::newText(dlg.get(), core::getTranslationText("removehabitat"), 0, 0,
                                  platform::kSystemFontBold, 15, 280, platform::TextAlign::Center);
    text->setTextColor(0, 0, 0);
    text->x = 0;
    text->y = -30;
    dlg->insert(answerButton(s, "removehabitatyes", "yes", removeHabitat, -60, 45));
    dlg->insert(answerButton(s, "removehabitatno", "no", keepHabitat, 60, 45));
    w.removeDialog = dlg;
}

}  // namespace

void ItemMenus::confirmHabitatRemoval() {
    auto& s = s_;
    if (!s.menus->habitatMenuVars.widgets) return;
    auto& w = *s.menus->habitatMenuVars.widgets;
    if (!w.removeDialog) buildRemoveDialog(s);
    // The habitat asked about is kept apart from the menu's own item; removing being set is also
    // what lets yes act.
    w.removing = w.item;
    // The menu stays open on the host while the question is shown.
    setShown(s.menus->habitatMenuVars.top, false);
    s.options.hideBackButton();
    w.removeDialog->isVisible = true;
    w.removeDialog->toFront();
}

namespace {

// ---- Building the menu ----------------------------------------------------------------

void buildSlots(ZooScreen& s, MenuWidgets& w) {
    w.animalGroup = platform::Group::create(s.menus->habitatMenuVars.top.get());
    w.animalGroup->name = "habitatAnimalGroup";
    for (int k = 0; k < kHabitatMenuSlots; ++k) {
        auto& slot = w.slots[static_cast<std::size_t>(k)];
        const std::string prefix = "habitatAnimal" + std::to_string(k + 1);
        slot.group = platform::Group::create(w.animalGroup.get());
        slot.group->name = prefix + "Group";
        // Four slots to a row: k 5 lands in column 1 of row 1, at x -162 + 108 = -54 and y 24 + 88
        // = 112.
        slot.group->x = kSlotX0 + (k % 4) * kSlotDx;
        slot.group->y = kSlotY0 + (k / 4) * kSlotDy;
        slot.group->xScale = slot.group->yScale = kSlotScale;
        auto* g = slot.group.get();
        auto button = platform::newImage(g, "button-quest.png");
        button->name = prefix + "Button";
        button->x = 0;
        button->y = 0;
        button->addTouchListener(menuControl(s, kMenu, [k](ZooScreen& now, MenuVars&) { openSlotAnimal(now, k); }));
        slot.button = button;
        // The picture and the title made here hold the places until fillSlots puts the animal's
        // own in.
        auto image = platform::newImage(g, "starshow.png");
        image->name = prefix + "Image";
        image->x = 0;
        image->y = kSlotImageY;
        slot.image = image;
        auto title = platform::newText(g, core::getTranslationText("dialoganimal"), 0, 0, platform::kSystemFontBold,
                                       kSlotTitleSize);
        title->name = prefix + "Title";
        title->setTextColor(0, 0, 0);
        title->x = 0;
        title->y = kSlotTitleY;
        slot.title = title;
        const char* marks[] = {"tab-eat.png", "tab-clean.png", "tab-show.png"};
        const char* names[] = {"Food", "Clean", "ZooShow"};
        // Pointers to the slot's fields let one loop make the three marks, stacked at y -20, 0 and
        // 20; the order must match marks and names.
        platform::ObjectPtr* fields[] = {&slot.food, &slot.clean, &slot.show};
        for (int m = 0; m < 3; ++m) {
            auto mark = platform::newImage(g, marks[m]);
            mark->name = prefix + names[m];
            mark->x = kMarkX;
            mark->y = (m - 1) * kMarkDy;
            mark->xScale = mark->yScale = kMarkScale;
            mark->isVisible = false;
            *fields[m] = mark;
        }
    }
}

void buildHabitatMenu(ZooScreen& s) {
    auto& w = buildMenuFrame(s, kMenu, kBackgroundXScale, kBackgroundYScale);
    auto* g = s.menus->habitatMenuVars.top.get();
    // Visitors get neither these controls nor the slots, so those pointers stay null; setShown
    // lets null through, but fillSlots does not test its groups and must run for the owner only.
    if (core::isZooOwner()) {
        // Every control is made at x 0; arrangeControls spreads the shown ones at each opening.
        w.moveGroup = menuControlGroup(g, "habitatMoveButton", "button-move.png", 1,
                                       core::getTranslationText("dialogmove"), 0, kControlsY,
                                       menuControl(s, kMenu, startMoveFromMenu), nullptr, kLabelRoom);
        w.removeGroup =
            menuControlGroup(g, "habitatRemoveButton", "remove.png", kRemoveScale,
                             core::getTranslationText("dialogremove"), 0, kControlsY,
                             menuControl(s, kMenu,
                                         [](ZooScreen& now, MenuVars&) { now.menus->confirmHabitatRemoval(); }),
                             nullptr, kLabelRoom);
        buildCollectGroup(s, s.menus->habitatMenuVars, kMenu, core::getTranslationText("dialogcollectcoins"), 0,
                          kControlsY, kLabelRoom);
        w.rotateGroup =
            menuControlGroup(g, "habitatRotateButton", "button-rotate.png", kControlScale,
                             core::getTranslationText("dialogrotate"), 0, kControlsY,
                             menuControl(s, kMenu, rotateItemInPlace), nullptr, kLabelRoom);
        w.customizeGroup =
            menuControlGroup(g, "habitatCustomizeButton", "button-customize.png", 1,
                             core::getTranslationText("dialogcustomize"), 0, kControlsY,
                             menuControl(s, kMenu, [](ZooScreen& now, MenuVars& m) { customize(now, m); }),
                             nullptr, kLabelRoom);
    }
    auto enter = core::newButton(core::getTranslationText("go"), [&s](platform::TouchEvent&) {
        if (!s.tornDown) enterHabitat(s);
        return true;
    });
    enter->name = "habitatEnterButton";
    g->insert(enter);
    enter->x = 0;
    enter->y = kControlsY;
    w.enterButton = enter;
    if (core::isZooOwner()) buildSlots(s, w);
}

// The shown controls side by side along the top of the menu, centred.
void arrangeControls(const std::vector<platform::ObjectPtr>& shown) {
    // Three controls start at -105 and stand at -105, 0 and 105; two stand at -52.5 and 52.5.
    const double first = -kControlsDx * static_cast<double>(shown.size() - 1) / 2;
    for (std::size_t k = 0; k < shown.size(); ++k) shown[k]->x = first + kControlsDx * static_cast<double>(k);
}

// The slots show the visible animals living in the habitat, the first eight of them.
int fillSlots(ZooScreen& s, MenuWidgets& w, int habitatIndex) {
    const long long now = platform::clock::now();
    int filled = 0;
    for (const auto& item : s.zooAnimals) {
        if (filled >= kHabitatMenuSlots) break;
        // An animal names its habitat by that habitat's index in zooAnimals, the number
        // showHabitat passes in. Hidden animals are passed over and take no slot.
        if (!item || !item->object || !item->object->isVisible || item->habitat != habitatIndex) continue;
        auto& slot = w.slots[static_cast<std::size_t>(filled++)];
        content::zooanimal::Options o;
        o.animalname = item->zooname;
        o.animalmaskimage = item->mask;
        o.animalmaskcolor = item->maskcolor;
        if (!item->maskrgb.empty()) o.animalmaskrgb = item->maskrgb;
        o.frametype = content::getItemFrameType(content::getItemType(item->zooname), item->zooid);
        auto image = content::zooanimal::create(o);
        // The name goes from the old picture to the new one, so the slot's picture is found under
        // the same name whichever animal it shows.
        image->name = slot.image ? slot.image->name : "";
        // Added after the marks, the picture would cover them; showMarksOf brings the due ones to
        // the front again at the end.
        slot.group->insert(image);
        image->x = 0;
        image->y = kSlotImageY;
        image->xScale = image->yScale = kSlotImageScale;
        image->playClip("default");
        if (slot.image) slot.image->removeSelf();
        slot.image = image;
        slot.animal = item;
        // A long name is set smaller, then takes two lines, within its slot.
        if (auto title = std::dynamic_pointer_cast<platform::Text>(slot.title))
            slot.title = core::refitText(title, item->nickname, kSlotTitleRoom, kSlotTitleSize, kSlotTitleLeastSize);
        slot.group->isVisible = true;
        showMarksOf(slot, now);
    }
    // Slots left over from a fuller habitat are hidden and let go of their animal, so neither a
    // tap nor recalibrateHabitat acts on an earlier one.
    for (int k = filled; k < kHabitatMenuSlots; ++k) {
        auto& slot = w.slots[static_cast<std::size_t>(k)];
        slot.group->isVisible = false;
        slot.animal.reset();
    }
    // showHabitat only asks whether this is 0, so the limit of eight does not matter to it.
    return filled;
}

}  // namespace

void ItemMenus::showHabitat(const ZooItemPtr& habitat) {
    auto& s = s_;
    if (s.tornDown || !s.rootGroup || !habitat) return;
    if (!s.menus->habitatMenuVars.top) buildHabitatMenu(s);
    auto& menu = s.menus->habitatMenuVars;
    auto& w = *menu.widgets;
    w.item = habitat;
    const std::string& name = habitat->zooname;
    std::vector<platform::ObjectPtr> row;
    if (core::isZooOwner()) {
        int index = -1;
        for (std::size_t i = 0; i < s.zooAnimals.size(); ++i)
            if (s.zooAnimals[i] == habitat) index = static_cast<int>(i);
        // Filled before the flags below, because a habitat with animals in its slots must not
        // offer remove.
        const int n = fillSlots(s, w, index);
        const bool special = hasOwnScreen(name);
        const bool multi = content::getItemType(name) == content::multihabitatCategory;
        const bool go = special, rotate = name == "reptilehouse";
        // A plain habitat with no animals gets move, remove and customize; with two animals remove
        // is gone. reptilehouse gets go, move and rotate, and a multi-habitat keeps customize but
        // is never removable. The collect group joins the row when it is visible.
        const bool remove = !special && !multi && n == 0;
        const bool custom = !special;
        setShown(w.enterButton, go);
        setShown(w.removeGroup, remove);
        setShown(w.rotateGroup, rotate);
        setShown(w.customizeGroup, custom);
        setShown(w.moveGroup, true);
        // Has to come before the row is gathered, since the loop takes in the collect group by its
        // visibility.
        bindCollect(s, menu);
        // The list's order is the order from left to right.
        for (const platform::ObjectPtr& control :
             {w.enterButton, platform::ObjectPtr(w.moveGroup), platform::ObjectPtr(w.removeGroup),
              platform::ObjectPtr(w.releaseGroup), platform::ObjectPtr(w.rotateGroup),
              platform::ObjectPtr(w.customizeGroup)})
            if (control && control->isVisible) row.push_back(control);
    } else {
        setShown(w.enterButton, visitorMayEnter(name));
        if (visitorMayEnter(name)) row.push_back(w.enterButton);
    }
    arrangeControls(row);
    showMenu(s, menu);
}

// Only the marks are renewed; pictures, names and the choice of animals stay as showHabitat left
// them. A hidden menu is skipped, as the next opening sets the marks anyway.
void ItemMenus::recalibrateHabitat() {
    auto& s = s_;
    const auto& menu = s.menus->habitatMenuVars;
    if (s.tornDown || !menu.top || !menu.top->isVisible || !menu.widgets) return;
    const long long now = platform::clock::now();
    for (const auto& slot : s.menus->habitatMenuVars.widgets->slots)
        if (slot.group && slot.group->isVisible && slot.animal) showMarksOf(slot, now);
}

}  // namespace zoo
