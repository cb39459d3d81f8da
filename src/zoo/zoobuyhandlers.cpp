#include "zoo/zoobuyhandlers.h"

#include <algorithm>
#include <memory>

#include "content/cataloguelookups.h"
#include "content/mediamodule.h"
#include "content/zooanimal.h"
#include "core/categorykeys.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "quests/questengine.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "ui/gamebar.h"
#include "zoo/isogrid.h"
#include "zoo/maptabs.h"
#include "zoo/questrewards.h"
#include "zoo/zoobuild.h"
#include "zoo/zoomove.h"
#include "zoo/zooplacement.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zootaps.h"
#include "zoo/zootutorial.h"

namespace zoo {

namespace {

constexpr const char* kAnyAnimal = "*";
constexpr const char* kDefaultMask = "default";
constexpr const char* kUntinted = "255,255,255,255";
constexpr double kAnimalScale = 0.6;
// Where a new animal's row says it stands; animals are placed in their habitat, not on a footprint.
constexpr int kAnimalGridX = 0, kAnimalGridY = 3;

// The box telling the player that the zoo has no room; its one button closes it.
void showNoRoomDialog(ZooScreen& s, const std::string& key, const std::string& buttonImage) {
    if (s.tornDown || !s.rootGroup) return;
    auto o = ui::dialog::paperOptions(35, 50);
    o.text = core::getTranslationText(key);
    o.bgColor = {0, 0, 200, 255};
    o.bgStrokeColor = {0, 0, 255, 255};
    o.tutorialImage = true;
    auto box = std::make_shared<std::weak_ptr<ui::dialog::DialogBox>>();
    ui::dialog::DialogButtonSpec button;
    button.default_ = buttonImage;
    button.over = buttonImage;
    button.color = platform::Color{255, 255, 0, 255};
    button.onRelease = [box](platform::TouchEvent&) {
        if (auto open = box->lock()) ui::dialog::close(open);
        return true;
    };
    o.buttons.push_back(std::move(button));
    auto dialog = ui::dialog::create(std::move(o));
    dialog->name = "noroomdialog";
    s.rootGroup->insert(dialog);
    *box = dialog;
}

// The item name names the item's pictures and layout: a record whose name is
// no plain file name places nothing (as a row with such a name is not built).
bool usableName(const std::string& name) { return content::mediamodule::isPlainFileName(name + ".png"); }

bool tutorialRuns() { return core::tutorialOn != 0; }

// The free place for an item of that catalogue name, unmirrored.
GridSpot freePlaceFor(const ZooScreen& s, const std::string& name) {
    auto [w, h] = content::getItemTileDimensions(name);
    return getNewHabitatLocation(s, w, h);
}

// Shows a new item with a footprint on the map at `spot` for row `id`, whose
// place is stored: the object takes its tiles and listens for taps.
ZooItemPtr showOnFootprint(ZooScreen& s, long long id, long long zooid, const content::zooanimal::Options& options,
                           GridSpot spot) {
    auto item = addItemOnFootprint(s, options, zooid, id, spot);
    item->object->addTouchListener(itemTouchListener(s));
    s.numZooItems = static_cast<int>(s.zooAnimals.size());
    return item;
}

// The core's purchase onto the free place `spot`: the row written, charged
// and placed; -1 when it could not be written.
long long buyAt(GridSpot spot, long long zooid, const std::string& zooname, const std::string& image,
                long long cost, int gender, const std::string& nickname, const std::string& category, int status,
                long long bucks) {
    const platform::Point origin = tilePoint(spot.col, spot.row);
    return core::buyZooItemAt({spot.col, spot.row, static_cast<long long>(origin.x), static_cast<long long>(origin.y)},
                              zooid, zooname, image, cost, gender, nickname, category, status, bucks);
}

void moveModeIfOn(ZooScreen& s, const ZooItemPtr& item) {
    if (s.move->autoLocateItemOn && !tutorialRuns()) s.move->autoLocate(item);
}

// The habitat object at `index` still stands on the map as the habitat named.
bool standsAsHabitat(const ZooScreen& s, int index, const std::string& name) {
    if (index < 0 || static_cast<std::size_t>(index) >= s.zooAnimals.size()) return false;
    const auto& item = s.zooAnimals[static_cast<std::size_t>(index)];
    return item && item->object && item->object->parent() && item->zooname == name && !item->isAnimal;
}

// The building or decoration of the pending purchase, bought or from storage;
// `fromStorage` is the storage list's own road (its no-room button, the row's
// care times and nickname, no quest reward shown).
void placePendingItem(ZooScreen& screen, bool fromStorage) {
    auto* s = &screen;
    if (s->tornDown || !s->worldGroup) return;
    const std::string name = core::buyItemZooName;
    const bool stored = core::buyItemZooCost == -1;
    if (!usableName(name)) return;
    GridSpot spot = freePlaceFor(*s, name);
    if (!spot.found()) {
        showNoRoomDialog(*s, "needmorespaceitem", fromStorage ? "yay.png" : "button-ok.png");
        return;
    }
    core::DataRows storedRow;
    long long id = -1;
    if (stored) {
        id = core::moveID;
        storedRow = core::GetZooItemByDBID(id);
        // A stored row that is gone has nothing to bring back.
        if (storedRow.empty()) return;
        core::updateZooItemStatus(id, 1);
        storeNewPlace(id, spot.col, spot.row);
        core::setMoveOn(false);
        core::setMoveID(-1);
    } else {
        id = buyAt(spot, core::buyItemZooId, name, core::buyItemZooImage, core::buyItemZooCost, core::buyItemZooGender,
                   core::buyItemZooNickName, core::buyItemZooCategory, core::buyItemZooStatus, core::buyItemZooBucks);
        if (id < 0) return;
        if (!tutorialRuns()) {
            quests::processQuestLogic("buy*" + name);
            s->questRewards.showNext();
        }
    }

    content::zooanimal::Options o;
    o.animalname = name;
    o.frametype = content::getItemFrameType(content::getItemType(name), core::buyItemZooId);
    auto item = showOnFootprint(*s, id, core::buyItemZooId, o, spot);
    if (stored) {
        // Shown unrotated in the default look: the row says so too, so that the
        // next build does not mirror it onto tiles nobody checked.
        core::updateZooItemRotation(id, 1);
        core::updateZooItemTheme(id, "");
    }
    if (fromStorage && stored) {
        const auto& row = storedRow.front();
        if (platform::db::has(row, "lastfed")) item->lastfed = platform::db::asInt(row, "lastfed");
        if (platform::db::has(row, "lastcollected")) item->lastcollected = platform::db::asInt(row, "lastcollected");
        item->nickname = core::buyItemZooNickName;
    } else {
        const long long now = platform::clock::now();
        item->lastfed = now;
        item->lastcollected = now;
    }
    moveModeIfOn(*s, item);
}

}  // namespace

void forgetHabitatSpecies(ZooScreen& s, int habitatIndex) {
    if (habitatIndex < 0) return;
    for (auto& [habitat, species] : s.habitatSpecies)
        for (auto& [key, index] : species)
            if (index == habitatIndex) index = -1;
}

bool buyAnimal(ZooScreen& screen, const ItemInfo2& rec) {
    auto* s = &screen;
    if (s->tornDown || !s->worldGroup) return false;
    ui::activityindicator::create();
    bool placed = false;
    [&] {
        if (!usableName(rec.zooname)) return;
        auto hab = content::getHabitatForAnimal(rec.zooname);
        if (!hab) return;
        const bool multi = content::getItemType(hab->zooname) == core::multihabitatCategory;
        const std::string key = multi ? kAnyAnimal : rec.zooname;

        int home = -1;
        bool locate = false;
        auto known = s->habitatSpecies.find(hab->zooname);
        if (known != s->habitatSpecies.end() && known->second.count(key)) {
            home = known->second[key];
            // A habitat that has left the map houses nobody any more.
            if (home >= 0 && !standsAsHabitat(*s, home, hab->zooname)) {
                forgetHabitatSpecies(*s, home);
                home = -1;
            }
        } else {
            locate = true;
        }

        ZooItemPtr habitat;
        if (home < 0) {
            GridSpot spot = freePlaceFor(*s, hab->zooname);
            if (!spot.found()) {
                showNoRoomDialog(*s, "needmorespaceanimal", "button-ok.png");
                return;
            }
            long long id = buyAt(spot, hab->zooid, hab->zooname, hab->zooimage, 0, 0, hab->title,
                                 content::getItemType(hab->zooname), 1, 0);
            if (id < 0) return;
            content::zooanimal::Options o;
            o.animalname = hab->zooname;
            home = static_cast<int>(s->zooAnimals.size());
            habitat = showOnFootprint(*s, id, hab->zooid, o, spot);
            const long long now = platform::clock::now();
            habitat->lastcollected = habitat->lastclean = habitat->lastfed = now;
        }

        long long id = rec.dbid;
        if (rec.newitem) {
            id = core::insertZooItem(rec.zooid, rec.zooname, rec.zooimage, rec.cost, rec.gender, rec.nickname,
                                     rec.category, rec.status, rec.zoobucks);
            if (id < 0) return;
            if (!tutorialRuns()) {
                quests::processQuestLogic("buy*" + rec.zooname);
                s->questRewards.showNext();
            }
        }

        core::setMoveOn(false);
        core::setMoveID(-1);
        content::zooanimal::Options o;
        o.animalname = rec.zooname;
        o.animalmaskimage = kDefaultMask;
        o.animalmaskcolor = kDefaultMask;
        o.animalmaskrgb = kUntinted;
        o.frametype = content::getItemFrameType(content::getItemType(rec.zooname), rec.zooid);
        auto animal = std::make_shared<ZooItem>();
        animal->object = content::zooanimal::create(o);
        animal->zooid = rec.zooid;
        animal->dbid = id;
        animal->size = 2;
        animal->zooname = rec.zooname;
        animal->nickname = rec.nickname;
        animal->gender = rec.gender;
        animal->gridX = kAnimalGridX;
        animal->gridY = kAnimalGridY;
        const long long now = platform::clock::now();
        animal->lastcollected = animal->lastfed = animal->lastclean = now;
        animal->mask = rec.mask;
        animal->maskcolor = rec.maskcolor;
        animal->maskrgb = rec.maskrgb;
        animal->isAnimal = true;
        animal->habitat = home;
        animal->object->xScale = animal->object->yScale = kAnimalScale;
        s->worldGroup->insert(animal->object);
        s->zooAnimals.push_back(animal);
        platform::Point p = randomPointInHabitat(*s, home);
        animal->object->x = p.x;
        animal->object->y = p.y;
        animal->object->playClip("default");
        animal->object->addTouchListener(itemTouchListener(*s));

        s->habitatSpecies[hab->zooname][key] = home;
        s->numZooItems = static_cast<int>(s->zooAnimals.size());
        placed = true;

        if (locate && habitat) moveModeIfOn(*s, habitat);
        if (core::playerPoints == 0 || core::tutorialOn == 1) {
            core::setTutorialOn(1);
            if (core::tutorialMode <= 3 || core::tutorialMode >= 8) s->tutorial.render(core::tutorialMode);
        }
    }();
    s->questRewards.showNext();
    ui::activityindicator::close();
    return placed;
}

void buyItem(ZooScreen& s, const ItemInfo2&) {
    ui::activityindicator::create();
    placePendingItem(s, false);
    if (!s.tornDown) s.questRewards.showNext();
    // Also after no room: the player buys again once there is room.
    core::resetBuyItemInfo();
    ui::activityindicator::close();
}

void addInvetoryItemToScene(ZooScreen& s) {
    if (core::buyItemPending) {
        placePendingItem(s, true);
        core::resetBuyItemInfo();
    }
}

void addInvetoryItemToLiveScene() {
    // Storage is opened by its module name and hands its use back through a
    // seam that carries no screen: the item goes onto the screen shown.
    if (auto* s = liveZooScreen())
        addInvetoryItemToScene(*s);
    else if (core::buyItemPending)
        core::resetBuyItemInfo();
}

void buyExpansion(ZooScreen& s, const ItemInfo2& rec) {
    core::addCoins(-rec.cost);
    core::addBucks(-rec.zoobucks);
    // A record smaller than the zoo on a side leaves that side as it is.
    core::updatePlayerZooDimensionsDB(std::max(core::zooMaxX + 1, rec.dimx), std::max(core::zooMaxY + 1, rec.dimy));
    quests::processQuestLogic("buy*expansion");
    if (!s.tornDown) s.questRewards.showNext();
    showGridTiles(s, false);
}

void buyZeduVide(ZooScreen& screen, const ClubOption& opt) {
    auto* s = &screen;
    if (s->tornDown || !s->worldGroup) return;
    ui::activityindicator::create();
    [&] {
        long long zooid = opt.zooid;
        std::string zooname = opt.item, zooimage = opt.item + ".png";
        if (opt.category == core::habitatCategory || opt.category == core::multihabitatCategory) {
            auto hab = content::getHabitat(opt.item);
            if (!hab) return;
            zooid = hab->zooid;
            zooname = hab->zooname;
            zooimage = hab->zooimage;
        }
        if (!usableName(zooname)) return;
        GridSpot spot = freePlaceFor(*s, zooname);
        if (!spot.found()) {
            showNoRoomDialog(*s, "needmorespaceitem", "button-ok.png");
            return;
        }
        // One currency only: bucks when the reward has a bucks price, else coins.
        const long long bucks = opt.zoobucks > 0 ? opt.zoobucks : 0;
        const long long coins = bucks == 0 && opt.coins > 0 ? opt.coins : 0;
        long long id = buyAt(spot, zooid, zooname, zooimage, coins, 0, "", opt.category, 1, bucks);
        if (id < 0) return;
        content::zooanimal::Options o;
        o.animalname = zooname;
        int index = static_cast<int>(s->zooAnimals.size());
        auto item = showOnFootprint(*s, id, zooid, o, spot);
        item->lastcollected = platform::clock::now();
        // A multihabitat houses all its species; a single-species habitat waits
        // for the next animal that needs one.
        if (opt.category == core::multihabitatCategory) s->habitatSpecies[zooname][kAnyAnimal] = index;
        core::updateZeduVideDB(opt.settings_option, 1);
        moveModeIfOn(*s, item);
    }();
    ui::activityindicator::close();
}

bool rethemeHabitat(ZooScreen& screen, long long dbid, const std::string& zooname, const std::string& theme) {
    auto* s = &screen;
    if (s->tornDown || !s->worldGroup) return false;
    // The theme names the item's pictures: only a plain file name will do.
    if (!content::mediamodule::isPlainFileName(zooname + theme + ".png")) return false;
    const std::size_t count = std::min(s->zooAnimals.size(), static_cast<std::size_t>(std::max(0, s->numZooItems)));
    for (std::size_t i = 0; i < count; ++i) {
        const auto& item = s->zooAnimals[i];
        if (!item || !item->object || item->dbid != dbid || item->zooname != zooname || item->theme == theme) continue;
        auto old = item->object;
        content::zooanimal::Options o;
        o.animalname = zooname;
        o.animaltheme = theme;
        o.animalmaskimage = item->mask;
        o.animalmaskcolor = item->maskcolor;
        if (!item->maskrgb.empty()) o.animalmaskrgb = item->maskrgb;
        o.frametype = content::getItemFrameType(content::getItemType(zooname), item->zooid);
        auto fresh = content::zooanimal::create(o);
        fresh->x = old->x;
        fresh->y = old->y;
        fresh->xScale = old->xScale;
        fresh->setPictureOffset(old->pictureOffset());
        fresh->yScale = old->yScale;
        old->removeSelf();
        s->worldGroup->insert(fresh);
        item->object = fresh;
        item->theme = theme;
        // The tabs went with the old object; the care pass attaches them again when due.
        item->cleanTab.reset();
        item->feedTab.reset();
        item->collectTab.reset();
        item->cleanVisible = item->feedVisible = item->collectVisible = 0;
        fresh->playClip("default");
        fresh->addTouchListener(itemTouchListener(*s));
        depthSort::zooitems(*s, s->worldGroup);
        core::updateZooItemTheme(dbid, theme);
        return true;
    }
    return false;
}

void placeBoughtItem(ZooScreen& s, const ItemInfo2& record) {
    const std::string& c = record.category;
    if (c == core::animalCategory)
        buyAnimal(s, record);
    else if (c == core::expansionCategory)
        buyExpansion(s, record);
    else if (c == core::buildingCategory || c == core::decoCategory)
        buyItem(s, record);
    else if (c == core::sidewalkCategory && !s.tornDown)
        s.move->startSidewalkPainting();  // painting, with move mode
}

}  // namespace zoo
