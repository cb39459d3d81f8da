#include "zoo/zoobuild.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "content/mediamodule.h"
#include "content/zooanimal.h"
#include "core/backup.h"
#include "core/buildsettings.h"
#include "core/reply.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "zoo/isogrid.h"
#include "zoo/maptabs.h"
#include "zoo/zoofurniture.h"
#include "zoo/zoooptions.h"
#include "zoo/zooplacement.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zootaps.h"

namespace zoo {

namespace {

constexpr const char* kEntrance = "prize15days";
constexpr const char* kDoodleHouse = "doodlehouse";
constexpr const char* kAnyAnimal = "*";
constexpr const char* kUntinted = "255,255,255,255";
constexpr long long kSecondsPerDay = 86400;
constexpr int kGrownSize = 4;
constexpr int kCreatedHabitatSize = 2;
constexpr double kAnimalScale = 0.6;
constexpr double kOffScreenX = -20;

// ---- Reading one row -------------------------------------------------------------

// One zoo item row as the build uses it.
struct ItemRow {
    std::optional<long long> id;
    long long zooid = 0;
    std::string zooname, theme, nickname, mask, maskcolor;
    std::optional<std::string> maskrgb;  // none: no tint
    std::optional<long long> born;
    int size = 0;
    int gridX = -1, gridY = -1;
    bool mirrored = false;
    int gender = 0;
    std::optional<long long> lastfed, lastclean, lastcollected;
    std::string category;  // the catalogue's type of the item
};

// A number column: absent (NULL) gives nothing, a value that is not a number
// (or not a whole one within `limit` either side of 0) makes the row unreadable.
constexpr long long kTimeLimit = std::numeric_limits<long long>::max() / 2;
constexpr long long kGridLimit = 1 << 20;
constexpr long long kSmallLimit = 1 << 30;

bool readNumber(const core::DataRow& row, const char* column, std::optional<double>& out) {
    auto it = row.find(column);
    if (it == row.end() || std::holds_alternative<std::monostate>(it->second)) return true;
    if (const auto* n = std::get_if<long long>(&it->second)) {
        out = static_cast<double>(*n);
    } else if (const auto* d = std::get_if<double>(&it->second)) {
        if (!std::isfinite(*d)) return false;
        out = *d;
    } else {
        out = platform::textNumber(std::get<std::string>(it->second));
        if (!out) return false;
    }
    return true;
}

bool readWhole(const core::DataRow& row, const char* column, long long limit, std::optional<long long>& out) {
    auto it = row.find(column);
    if (it != row.end())
        if (const auto* n = std::get_if<long long>(&it->second)) {
            if (*n > limit || *n < -limit) return false;
            out = *n;
            return true;
        }
    std::optional<double> d;
    if (!readNumber(row, column, d)) return false;
    if (!d) return true;
    if (*d != std::floor(*d) || std::fabs(*d) > static_cast<double>(limit)) return false;
    out = static_cast<long long>(*d);
    return true;
}

std::optional<std::string> readText(const core::DataRow& row, const char* column) {
    if (!platform::db::has(row, column)) return std::nullopt;
    return platform::db::asText(row, column);
}

// The row, or nothing when it cannot be shown: an item name that is no plain
// file name (it names the item's pictures and layout), or a number column
// holding something else.
std::optional<ItemRow> readItemRow(const core::DataRow& row) {
    ItemRow r;
    r.zooname = readText(row, "zooname").value_or("");
    r.theme = readText(row, "theme").value_or("");
    if (!content::mediamodule::isPlainFileName(r.zooname + ".png") ||
        !content::mediamodule::isPlainFileName(r.zooname + r.theme + ".png"))
        return std::nullopt;
    r.nickname = readText(row, "nickname").value_or("");
    r.mask = readText(row, "mask").value_or("");
    r.maskcolor = readText(row, "maskcolor").value_or("");
    r.maskrgb = readText(row, "maskrgb");

    std::optional<long long> zooid, size, gridX, gridY, gender;
    std::optional<double> rotation;
    if (!readWhole(row, "id", kTimeLimit, r.id) || !readWhole(row, "zooid", kTimeLimit, zooid) ||
        !readWhole(row, "born", kTimeLimit, r.born) || !readWhole(row, "size", kSmallLimit, size) ||
        !readWhole(row, "gridX", kGridLimit, gridX) || !readWhole(row, "gridY", kGridLimit, gridY) ||
        !readWhole(row, "gender", kSmallLimit, gender) || !readWhole(row, "lastfed", kTimeLimit, r.lastfed) ||
        !readWhole(row, "lastclean", kTimeLimit, r.lastclean) ||
        !readWhole(row, "lastcollected", kTimeLimit, r.lastcollected) || !readNumber(row, "rotation", rotation))
        return std::nullopt;
    r.zooid = zooid.value_or(0);
    r.size = static_cast<int>(size.value_or(0));
    // A row that never had a place has none now.
    r.gridX = static_cast<int>(gridX.value_or(-1));
    r.gridY = static_cast<int>(gridY.value_or(-1));
    r.gender = static_cast<int>(gender.value_or(0));
    r.mirrored = rotation.value_or(1) == -1;
    r.category = content::getItemType(r.zooname);
    return r;
}

// Animals grow by a stage a day up to the adult stage; only the copy in memory changes.
void age(ItemRow& r, long long now) {
    if (!r.born) return;
    long long days = (now - *r.born) / kSecondsPerDay;
    if (now < *r.born && (now - *r.born) % kSecondsPerDay != 0) --days;  // floor for the future
    if (r.size < days) r.size = static_cast<int>(std::min<long long>(days, kGrownSize));
}

bool isHabitatKind(const std::string& category) {
    return category == content::habitatCategory || category == content::multihabitatCategory;
}

// ---- The build ---------------------------------------------------------------------

// Where a row's item stands: its stored footprint, a free one found for it,
// or none.
struct Place {
    std::optional<GridSpot> spot;
    bool relocated = false;
};

class Build {
public:
    Build(ZooScreen& screen, bool owner) : s_(screen), owner_(owner), now_(platform::clock::now()) {}

    void readRows(const core::DataRows& rows) {
        for (const auto& row : rows) {
            auto item = readItemRow(row);
            if (!item) {
                core::printDebug("zoo build: left out an unreadable row");
                continue;
            }
            age(*item, now_);
            items_.push_back(std::move(*item));
        }
    }

    // Step 3: every row in order; the places are decided first.
    void rowsPass() {
        planPlaces();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            ItemRow& r = items_[i];
            if (r.category == content::animalCategory)
                registerAnimal(r);
            else if (r.category == content::sidewalkCategory)
                drawSidewalk(r);
            else
                placeItem(r, places_[i]);
        }
    }

    // Step 4: the walkers start on the sidewalk tile nearest the entrance.
    void walkersStart() { s_.walkers.findStart(); }

    // Step 5: the habitats the animals need beyond those placed.
    void missingHabitats() {
        for (const auto& name : requiredNames_) {
            std::size_t need = static_cast<std::size_t>(requiredCount_[name]);
            std::size_t have = instances_[name].size();
            if (need <= have) continue;
            auto rec = content::getHabitat(name);
            if (!rec) continue;
            auto [w, h] = content::getItemTileDimensions(rec->zooname);
            for (std::size_t k = have; k < need; ++k)
                if (!createHabitat(*rec, w, h)) break;
        }
    }

    // Step 6: the k-th species of a habitat type gets its k-th instance; the
    // species of a multihabitat type share the first.
    void assignSpecies() {
        for (const auto& name : requiredNames_) {
            auto& keys = s_.habitatSpecies[name];
            const auto& inst = instances_[name];
            if (content::getItemType(name) == content::habitatCategory) {
                std::size_t cursor = 0;
                for (const auto& sp : species_) {
                    auto it = keys.find(sp);
                    if (it == keys.end()) continue;
                    it->second = cursor < inst.size() ? inst[cursor] : -1;
                    ++cursor;
                }
            } else if (auto it = keys.find(kAnyAnimal); it != keys.end()) {
                it->second = inst.empty() ? -1 : inst.front();
            }
        }
    }

    // Step 7: every animal in its habitat, or to storage without one.
    void animals() {
        for (const auto& r : items_) {
            if (r.category != content::animalCategory) continue;
            int home = habitatOf(r);
            if (home < 0) {
                if (owner_ && r.id) core::updateZooItemStatus(*r.id, -1);
                continue;
            }
            content::zooanimal::Options o;
            o.animalname = r.zooname;
            o.animalmaskimage = r.mask;
            o.animalmaskcolor = r.maskcolor;
            o.animalmaskrgb = r.maskrgb;
            o.frametype = content::getItemFrameType(r.category, r.zooid);
            auto item = makeItem(r, content::zooanimal::create(o));
            item->gridX = r.gridX;
            item->gridY = r.gridY;
            item->isAnimal = true;
            item->habitat = home;
            item->object->xScale = item->object->yScale = kAnimalScale;
            s_.zooAnimals.push_back(item);
            platform::Point p = randomPointInHabitat(s_, home);
            item->object->x = p.x;
            item->object->y = p.y;
            item->object->playClip("default");
        }
    }

private:
    // Stored footprints first, in row order, each where no earlier one stands;
    // then a free place for every other row, in row order, searched in the
    // row's own rotation. So no two items share a tile, and a row that lost its
    // place never pushes one that kept it.
    void planPlaces() {
        places_.assign(items_.size(), {});
        std::vector<std::size_t> homeless;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const ItemRow& r = items_[i];
            if (r.category == content::animalCategory || r.category == content::sidewalkCategory) continue;
            auto [w, h] = content::getItemTileDimensions(r.zooname);
            Footprint fp = footprintOf(w, h, rotationOf(r));
            if (onMap(r.gridX, r.gridY, fp) && !isFootprintTaken(s_, r.gridX, r.gridY, fp.W, fp.H)) {
                markItemTiles(s_, r.gridX, r.gridY, w, h, rotationOf(r));
                places_[i].spot = GridSpot{r.gridY, r.gridX};
            } else {
                homeless.push_back(i);
            }
        }
        for (std::size_t i : homeless) {
            const ItemRow& r = items_[i];
            auto [w, h] = content::getItemTileDimensions(r.zooname);
            Footprint fp = footprintOf(w, h, rotationOf(r));
            GridSpot spot = getNewHabitatLocation(s_, fp.W, fp.H);
            if (!spot.found()) continue;
            markItemTiles(s_, spot.col, spot.row, w, h, rotationOf(r));
            places_[i] = {spot, true};
        }
    }

    static double rotationOf(const ItemRow& r) { return r.mirrored ? -1 : 1; }

    // The whole footprint lies on the largest map.
    static bool onMap(int gridX, int gridY, Footprint fp) {
        return gridX >= tileBounds.minTileI && gridY >= tileBounds.minTileJ &&
               gridX + fp.W - 1 <= tileBounds.maxTileI && gridY + fp.H - 1 <= tileBounds.maxTileJ;
    }

    void require(const std::string& habitat) {
        if (s_.habitatSpecies.count(habitat)) return;
        s_.habitatSpecies[habitat];
        requiredNames_.push_back(habitat);
        requiredCount_[habitat] = 0;
        instances_[habitat];
    }

    // An animal row marks what its species needs; the animal itself comes later.
    void registerAnimal(const ItemRow& r) {
        auto hab = content::getHabitatForAnimal(r.zooname);
        if (!hab) return;
        require(hab->zooname);
        auto& keys = s_.habitatSpecies[hab->zooname];
        if (content::getItemType(hab->zooname) == content::habitatCategory) {
            if (keys.count(r.zooname)) return;
            keys[r.zooname] = 1;
            species_.push_back(r.zooname);
            ++requiredCount_[hab->zooname];
        } else if (!keys.count(kAnyAnimal)) {
            keys[kAnyAnimal] = 1;
            requiredCount_[hab->zooname] = 1;
        }
    }

    int habitatOf(const ItemRow& r) const {
        auto hab = content::getHabitatForAnimal(r.zooname);
        if (!hab) return -1;
        auto entry = s_.habitatSpecies.find(hab->zooname);
        if (entry == s_.habitatSpecies.end()) return -1;
        std::string key = content::getItemType(hab->zooname) == content::habitatCategory ? r.zooname : kAnyAnimal;
        auto it = entry->second.find(key);
        return it == entry->second.end() ? -1 : it->second;
    }

    void drawSidewalk(const ItemRow& r) {
        // A piece off the map is neither drawn nor moved.
        if (!SidewalkTiles::inRange(r.gridY, r.gridX) || !s_.sidewalkLayer) return;
        platform::Point p = tilePoint(r.gridX, r.gridY);
        auto tile = newIsoTile(p.x, p.y, tileSize, TileColour{}, s_.sidewalkLayer, r.gridY, r.gridX, r.zooname);
        tile->name = "sidewalk";
        auto piece = std::make_shared<SidewalkPiece>();
        piece->tile = tile;
        piece->gridX = r.gridX;
        piece->gridY = r.gridY;
        piece->dbid = r.id.value_or(0);
        s_.sidewalkTiles.at(r.gridY, r.gridX) = piece;
        if (owner_)
            tile->addTouchListener(s_.sidewalk->tileListener());
    }

    void placeItem(const ItemRow& r, const Place& place) {
        if (!place.spot) {
            // Nowhere to stand: the owner's row goes to storage, a visitor's is not shown.
            if (owner_ && r.id) core::updateZooItemStatus(*r.id, -1);
            return;
        }
        int gridX = place.spot->col, gridY = place.spot->row;
        if (place.relocated && owner_ && r.id) storeNewPlace(*r.id, gridX, gridY);
        if (!place.relocated && r.zooname == kEntrance) {
            s_.walkers.setEntrance(gridX, gridY);
        }

        int index = static_cast<int>(s_.zooAnimals.size());
        if (isHabitatKind(r.category)) {
            if (r.category == content::multihabitatCategory && !s_.habitatSpecies.count(r.zooname)) {
                require(r.zooname);
                s_.habitatSpecies[r.zooname][kAnyAnimal] = 1;
                requiredCount_[r.zooname] = 1;
            }
            instances_[r.zooname].push_back(index);
        }

        content::zooanimal::Options o;
        o.animalname = r.zooname;
        o.animaltheme = r.theme;
        o.animalmaskimage = r.mask;
        o.animalmaskcolor = r.maskcolor;
        o.animalmaskrgb = r.maskrgb;
        o.frametype = content::getItemFrameType(r.category, r.zooid);
        if (owner_ && r.zooname == kDoodleHouse) core::setHasDoodleHouse(true);
        auto item = makeItem(r, content::zooanimal::create(o));
        item->theme = r.theme;
        item->gridX = gridX;
        item->gridY = gridY;
        double rotation = rotationOf(r);
        item->object->xScale = rotation;
        s_.zooAnimals.push_back(item);

        auto [w, h] = content::getItemTileDimensions(r.zooname);
        placeOnFootprint(*item->object, gridX, gridY, w, h, rotation);
        item->object->playClip("default");
    }

    // The fields every item made from a row shares.
    ZooItemPtr makeItem(const ItemRow& r, content::zooanimal::ZooAnimalPtr object) {
        auto item = std::make_shared<ZooItem>();
        item->object = std::move(object);
        item->zooid = r.zooid;
        item->dbid = r.id;
        item->size = r.size;
        item->zooname = r.zooname;
        item->nickname = r.nickname;
        item->gender = r.gender;
        item->lastfed = r.lastfed;
        item->lastclean = r.lastclean;
        item->lastcollected = r.lastcollected;
        item->mask = r.mask;
        item->maskcolor = r.maskcolor;
        item->maskrgb = r.maskrgb.value_or("");
        item->isMoving = 0;
        s_.worldGroup->insert(item->object);
        return item;
    }

    // A habitat the zoo lacks, at the first free place; false when none is left.
    bool createHabitat(const content::HabitatInfo& rec, int w, int h) {
        GridSpot spot = getNewHabitatLocation(s_, w, h);
        if (!spot.found()) return false;
        std::optional<long long> dbid;
        if (owner_) {
            long long id = core::insertZooItem(rec.zooid, rec.zooname, rec.zooimage, 0, 0, rec.title,
                                               content::getItemType(rec.zooname), 1, 0);
            if (id < 0) return false;
            storeNewPlace(id, spot.col, spot.row);
            // Inserting a habitat switches move mode on; this one is placed already.
            core::setMoveOn(false);
            core::setMoveID(-1);
            dbid = id;
        }
        content::zooanimal::Options o;
        o.animalname = rec.zooname;
        int index = static_cast<int>(s_.zooAnimals.size());
        auto item = addItemOnFootprint(s_, o, rec.zooid, dbid, spot);
        item->lastcollected = now_;
        instances_[rec.zooname].push_back(index);
        return true;
    }

    ZooScreen& s_;
    bool owner_;
    long long now_;
    std::vector<ItemRow> items_;
    std::vector<Place> places_;
    // Habitat name -> indices in zooAnimals of its instances, in placing order.
    std::map<std::string, std::vector<int>> instances_;
    std::vector<std::string> requiredNames_;
    std::map<std::string, int> requiredCount_;
    std::vector<std::string> species_;
};

}  // namespace

void storeNewPlace(long long id, int col, int row) {
    platform::Point origin = tilePoint(col, row);
    core::updateZooItemGridPosition(id, col, row);
    core::updateZooItemPosition(id, static_cast<long long>(origin.x), static_cast<long long>(origin.y));
}

ZooItemPtr addItemOnFootprint(ZooScreen& s, const content::zooanimal::Options& options, long long zooid,
                              std::optional<long long> dbid, GridSpot spot) {
    auto item = std::make_shared<ZooItem>();
    item->object = content::zooanimal::create(options);
    item->zooid = zooid;
    item->dbid = dbid;
    item->size = kCreatedHabitatSize;
    item->zooname = options.animalname.value_or("");
    item->gridX = spot.col;
    item->gridY = spot.row;
    item->isMoving = 0;
    s.worldGroup->insert(item->object);
    s.zooAnimals.push_back(item);
    auto [w, h] = content::getItemTileDimensions(item->zooname);
    placeOnFootprint(*item->object, spot.col, spot.row, w, h);
    item->object->playClip("default");
    markItemTiles(s, spot.col, spot.row, w, h, 1);
    return item;
}

void showZooCageUI(ZooScreen& screen, const std::optional<platform::Json>& reply) {
    auto* s = &screen;
    if (s->tornDown || !s->worldGroup) return;
    bool owner = core::isZooOwner();
    s->options.createButtons();
    // Read in place: the rows are only read into the build's own records.
    static const core::DataRows kNoRows;
    const core::DataRows& rows = s->zooItemRows ? *s->zooItemRows : kNoRows;
    s->numZooItems = static_cast<int>(rows.size());
    if (s->sidewalkLayer) s->sidewalkLayer->isVisible = false;

    Build build(*s, owner);
    build.readRows(rows);
    build.rowsPass();
    build.walkersStart();
    build.missingHabitats();
    build.assignSpecies();
    build.animals();

    // The coin and bucks pictures that fly to the HUD bar, waiting off screen.
    s->credits.makeHudPictures(s->rootGroup.get(), kOffScreenX);
    printTileOccupancy(*s);
    s->numZooItems = static_cast<int>(s->zooAnimals.size());

    setUpItemTouchesAndTrash(*s);
    // The build has read the rows into its own records: their memory goes back
    // before the zoo's pictures are decoded for its first frames.
    if (s->zooItemRows) core::DataRows().swap(*s->zooItemRows);
    startTutorialOrVisitorHeader(*s, reply);
    createGamebarOrRatingBar(*s);
    // A furniture step may have torn the screen down (a scene switch).
    if (s->tornDown) return;
    s->removeEnterFrame();
    s->addEnterFrame();
    createQuestColumn(*s);
    depthSort::zooitems(*s, s->worldGroup);
    if (owner) core::runAutoBackup();
}

// ---- A visited zoo's reply ---------------------------------------------------------

core::DataRows zooItemRowsFromReply(const platform::Json& reply) {
    static const char* const kNumeric[] = {"born",       "size",      "cageid",      "zooid",     "lastfed",
                                           "feedlength", "lastclean", "cleanlength", "happiness", "lastenergy",
                                           "energy",     "lastshow",  "gender",      "status",    "x",
                                           "y",          "gridX",     "gridY",       "rotation"};
    core::DataRows rows;
    if (!core::succeeded(reply)) return rows;
    const auto& list = platform::jsonGet(reply, "zooitems");
    if (!list.is_array()) return rows;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        core::DataRow row;
        for (const auto& [key, value] : entry.items()) {
            if (value.is_null()) continue;
            bool numeric = false;
            for (const char* n : kNumeric)
                if (key == n) numeric = true;
            if (numeric && (value.is_number() || value.is_string())) {
                std::string text = platform::jsonString(value);
                if (auto whole = platform::textInt(text);
                    whole && platform::textNumber(text) == static_cast<double>(*whole))
                    row[key] = *whole;
                else if (auto number = platform::textNumber(text))
                    row[key] = *number;
                else
                    row[key] = text;  // not a number: the build leaves the row out
            } else if (value.is_string() || value.is_number()) {
                row[key] = platform::jsonString(value);
            } else {
                row[key] = platform::toJson(value);
            }
        }
        if (platform::db::asText(row, "maskrgb") == "0,0,0") row["maskrgb"] = std::string(kUntinted);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zoo
