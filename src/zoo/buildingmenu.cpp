// The building menu and the three service stands: clean all, feed all and
// collect all act on the whole zoo at once.
#include "content/cataloguelookups.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "quests/questengine.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"
#include "ui/overlay.h"
#include "zoo/itemmenus.h"
#include "zoo/questrewards.h"
#include "zoo/zoocare.h"
#include "zoo/zoooptions.h"
#include "zoo/zooroutines.h"

namespace zoo {

namespace {

constexpr MenuMember kMenu = &ItemMenus::buildingMenuVars;

constexpr double kBackgroundXScale = 0.65, kBackgroundYScale = 0.9;
constexpr double kScale = 0.85;
constexpr double kTopRowY = -62, kBottomRowY = 25, kColumnDx = 85;
// With a stand's action the collect group steps left to make room beside it.
constexpr double kStandX = 60, kCollectBesideStandX = -60;
constexpr int kCollectAllWaitFrames = 7;

void setShown(const platform::ObjectPtr& object, bool shown) {
    if (object) object->isVisible = shown;
}

// Decides which items collect all pays: habitats, multi-habitats and buildings. Animals are left
// out, though they carry lastcollected too, because theirs times the zoo show.
bool earnsIncome(const std::string& type) {
    return type == content::habitatCategory || type == content::multihabitatCategory ||
           type == content::buildingCategory;
}

// Only opens the overlay; coins, points and the animals' clean times are settled in
// cleanAllFinished.
void cleanAll(ZooScreen& s, MenuVars& menu) {
    closeMenu(s, menu);
    openOverlay(s, menuOverlay::kCleanAll);
}

void feedAll(ZooScreen& s, MenuVars& menu) {
    closeMenu(s, menu);
    s.care->openFoodPanel(true);
}

void buildBuildingMenu(ZooScreen& s) {
    // Built when showBuilding finds no top group, then reused for later buildings, so what depends
    // on the building is set in showBuilding and not here.
    auto& w = buildMenuFrame(s, kMenu, kBackgroundXScale, kBackgroundYScale);
    auto* g = s.menus->buildingMenuVars.top.get();
    w.inventoryGroup = menuControlGroup(g, "buildingInventoryButton", "zooinventory.png", kScale,
                                        core::getTranslationText("storage"), -kColumnDx, kTopRowY,
                                        menuControl(s, kMenu, storeItemFromMenu));
    w.moveGroup = menuControlGroup(g, "buildingMoveButton", "button-move.png", kScale,
                                   core::getTranslationText("dialogmove"), 0, kTopRowY,
                                   menuControl(s, kMenu, startMoveFromMenu));
    w.rotateGroup = menuControlGroup(g, "buildingRotateButton", "button-rotate.png", kScale,
                                     core::getTranslationText("dialogrotate"), kColumnDx,
                                     kTopRowY,
                                     menuControl(s, kMenu, rotateItemInPlace));
    buildCollectGroup(s, s.menus->buildingMenuVars, kMenu, core::getTranslationText("dialogcollectcoins"), 0,
                      kBottomRowY);
    // The three stand actions share one place at x 60; showBuilding shows at most the one that
    // matches the building's name, so they do not overlap.
    w.cleanAllGroup = menuControlGroup(g, "buildingCleanAllButton", "button-clean.png", kScale,
                                       core::getTranslationText("dialogcleanall"), kStandX, kBottomRowY,
                                       menuControl(s, kMenu, cleanAll));
    w.feedAllGroup = menuControlGroup(g, "buildingFeedAllButton", "button-food.png", kScale,
                                      core::getTranslationText("dialogfeedall"), kStandX, kBottomRowY,
                                      menuControl(s, kMenu, feedAll));
    w.collectAllGroup =
        menuControlGroup(g, "buildingCollectAllButton", "collectallstand-store.png", kScale,
                         core::getTranslationText("dialogcollectall"), kStandX, kBottomRowY,
                         menuControl(s, kMenu, [](ZooScreen& now, MenuVars&) { now.menus->collectAll(); }));
}

// ---- Collect all ---------------------------------------------------------------------

// Every income of the zoo that is due now, paid at once.
void collectEverythingDue(ZooScreen& s) {
    auto& menu = s.menus->buildingMenuVars;
    if (menu.widgets) menu.widgets->collectAllPending = false;
    if (s.screenGroup) s.screenGroup->closePart(menu.top);
    const long long now = platform::clock::now();
    long long total = 0;
    platform::Point from{};
    for (const auto& item : s.zooAnimals) {
        if (!item || !earnsIncome(content::getItemType(item->zooname))) continue;
        // lastcollected holds the time of the next payout, not of the last one: an item without it
        // is skipped, and one due exactly now is paid.
        if (!item->lastcollected || *item->lastcollected > now || !isLiveItem(*item)) continue;
        total += content::getTycoonPayout(item->zooname);
        // The next wait counts from now and not from the old due time, so an item left for several
        // spans pays once: at now 1000 with a duration of 300 the next payout is due at 1300.
        const long long next = now + content::getTycoonCollectDuration(item->zooname);
        // The row and the item in memory get the same time; the item's is what the next pass
        // tests, so without it a second collection would pay again.
        core::updateZooItemLastCollected(*item->dbid, next);
        item->lastcollected = next;
        quests::processQuestLogic("collect*" + item->zooname);
        dropCollectTab(*item);
        // Overwritten by each paid item, so the one coin flight for the whole total starts at the
        // last of them.
        from = item->object->localToContent(0, 0);
    }
    if (total > 0) {
        core::addCoins(total);
        core::playSound(core::coinSound);
        flyCoinToCorner(s, from, 4000);
        s.questRewards.showNext();
        checkNewLevel(s);
    }
    closeMenu(s, menu);
    ui::activityindicator::close();
}

}  // namespace

void ItemMenus::collectAll() {
    auto& s = s_;
    if (!s.menus->buildingMenuVars.widgets) return;
    auto& w = *s.menus->buildingMenuVars.widgets;
    // One collection at a time: a second tap while one is under way does nothing.
    if (w.collectAllPending) return;
    // Set before the notice opens, so a tap during the notice or the frames after it is refused;
    // collectEverythingDue clears it.
    w.collectAllPending = true;

    showStandNotice(s, "collectalldialog", core::getTranslationText("collectallnotice"), [](ZooScreen& now) {
        // Tied to the root: the wait ends with the screen.
        ui::waitFrames(now.rootGroup, kCollectAllWaitFrames, [&now] {
            if (!now.tornDown) collectEverythingDue(now);
        }, true);
    });
}

// Settles the clean all job: coins and points are paid for each due animal, so three due animals
// at 5 coins bring 15. During the tutorial no animal is touched, yet the level check and the quest
// rewards still run.
void ItemMenus::cleanAllFinished(long long coins, long long points) {
    auto* s = &s_;
    if (s->tornDown) return;
    const long long now = platform::clock::now();
    if (core::tutorialOn == 0) {
        for (const auto& item : s->zooAnimals) {
            if (!item || content::getItemType(item->zooname) != content::animalCategory) continue;
            // lastclean is the time cleaning falls due; a missing one counts as 0 and so as due.
            if (item->lastclean.value_or(0) >= now || !isLiveItem(*item)) continue;
            core::addCoins(coins);
            core::addPoints(points);
            if (item->cleanTab) {
                item->cleanTab->isVisible = false;
                item->cleanTab->removeAllTouchListeners();
                item->cleanTab->removeSelf();
                item->cleanTab.reset();
            }
            item->cleanVisible = 0;
            // The clean reset takes no argument and works through the current-animal state, so
            // name, ID and row are set for each animal in this order: the row is looked up by
            // currentZooID. After the loop the state is that of the last animal cleaned.
            core::setZooItemName(item->zooname);
            core::setZooItemID(*item->dbid);
            core::setAnimalInfo(core::GetZooItemByDBID(core::currentZooID));
            core::resetAnimalCleanTimeValue();
            if (!core::animalInfo.empty() && platform::db::has(core::animalInfo.front(), "lastclean"))
                item->lastclean = platform::db::asInt(core::animalInfo.front(), "lastclean");
            quests::processQuestLogic("clean*" + item->zooname);
        }
    }
    checkNewLevel(*s);
    s->questRewards.showNext();
}

void ItemMenus::showBuilding(const ZooItemPtr& building) {
    auto& s = s_;
    if (s.tornDown || !s.rootGroup || !building) return;
    s.options.hideBackButton();
    if (!s.menus->buildingMenuVars.top) buildBuildingMenu(s);
    auto& menu = s.menus->buildingMenuVars;
    auto& w = *menu.widgets;
    w.item = building;
    showMenu(s, menu);
    bindCollect(s, menu);

    const std::string& name = building->zooname;
    setShown(w.cleanAllGroup, name == kCleanAllStand);
    setShown(w.feedAllGroup, name == kFeedAllStand);
    setShown(w.collectAllGroup, name == kCollectAllStand);
    const bool stand = name == kCleanAllStand || name == kFeedAllStand || name == kCollectAllStand;
    // Without a stand the collect group goes back to its own releaseX, since a stand shown earlier
    // may have moved it to -60.
    w.releaseGroup->x = stand ? kCollectBesideStandX : w.releaseX;
    setShown(w.inventoryGroup, !content::isItemAwardPrize(name));
}

}  // namespace zoo
