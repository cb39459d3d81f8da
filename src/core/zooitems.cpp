/*
 * Creates, changes, reads and deletes the player's item rows and reports changes to the backend.
 * Writers that report call run, which logs a failed statement, and then mirror, whose requests
 * about a row carry its local id. Setters for the current animal take another path: updateZooItem
 * checks the column and writes the row, then the same field of animalInfo's copy is changed, with
 * no request. The player, the cage and the current animal come from shared game state at the time
 * of the call, so that state must be set first.
 */
#include "core/zooitems.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/events.h"
#include "core/services.h"
#include "core/zooawards.h"
#include "platform/clock.h"
#include "platform/resets.h"

namespace core {

using platform::db::Value;

const std::array<long long, 6> zooFeedTimes = {14400, 28800, 43200, 57600, 72000, 86400};

long long getZooFeedTime(int i) {
    if (i >= 1 && i <= 5) return zooFeedTimes[static_cast<std::size_t>(i)];
    return zooFeedTimes[0];
}

ZooItemsState zooItemsState;

namespace {

void logFailure(const std::string& what) { printDebug("zooitems: " + what + ": " + db.lastError()); }

bool run(const std::string& sql, const platform::db::Params& params, const std::string& what) {
    bool ok = db.run(sql, params);
    if (!ok) logFailure(what);
    return ok;
}

// Mirror requests: always silent, replies ignored.
void mirror(const std::string& script, std::vector<BackendParam> params) {
    callToBackend(script, backendParams(params), {}, false);
}

std::string num(long long n) { return std::to_string(n); }

// "updatezooitem.php" for one numeric column.
void mirrorField(long long id, const std::string& field, long long value) {
    mirror("updatezooitem.php", {{"playerid", playerID},
                                 {"zooid", "1"},
                                 {"cageid", num(currentZooCage)},
                                 {"itemlocalid", num(id)},
                                 {"field", field},
                                 {"newval", num(value)}});
}

// "updatezooitemtext.php" for one text column, without the zoo and cage.
void mirrorText(long long id, const std::string& field, const std::string& value) {
    mirror("updatezooitemtext.php",
           {{"playerid", playerID}, {"itemlocalid", num(id)}, {"field", field}, {"newval", value}});
}

// updateZooItem joins the name into its SQL text, where no `?` can stand for a column, so it must
// be a known one.
bool writableColumn(const std::string& column) { return column != "id" && isKnownColumn("zooitems", column); }

// animalInfo's copy, when it is the row of currentZooID.
DataRow* currentCopy() {
    if (animalInfo.empty()) return nullptr;
    DataRow& row = animalInfo.front();
    // A copy without an id reads as -1. The check keeps one animal's values from being written
    // into the copy of another.
    if (platform::db::asInt(row, "id", -1) != currentZooID) return nullptr;
    return &row;
}

// Writes the row first and touches the copy only on success, so a refused column or a failed
// statement leaves the copy as it was.
void setCurrentField(const std::string& field, long long value) {
    if (!updateZooItem(currentZooID, field, value)) return;
    if (DataRow* copy = currentCopy()) (*copy)[field] = value;
}

// Takes the copy's value when the copy is of the current animal and queries the row otherwise;
// with neither, the field counts as 0.
long long currentField(const std::string& field) {
    if (DataRow* copy = currentCopy()) return platform::db::asInt(*copy, field);
    auto rows = GetZooItemByDBID(currentZooID);
    return rows.empty() ? 0 : platform::db::asInt(rows.front(), field);
}

}  // namespace

int getAnimalTypeCounter(const std::string& zooname) {
    auto it = animalTypeCounter.find(zooname);
    return it == animalTypeCounter.end() ? 0 : it->second;
}

void getAnimalTypeCount(const std::vector<std::string>& zoonames) {
    animalTypeCounter.clear();
    for (const std::string& name : zoonames) {
        // The catalogue decides, not the row's own category. Two animals named zebra and one
        // sidewalk tile leave a single entry, zebra at 2.
        if (services().getItemType(name) == animalCategory) ++animalTypeCounter[name];
    }
}

void getAnimalTypeCount(const DataRows& objects) {
    std::vector<std::string> names;
    names.reserve(objects.size());
    for (const DataRow& row : objects) names.push_back(platform::db::asText(row, "zooname"));
    getAnimalTypeCount(names);
}

void setCageValue(int cage, int value) {
    // Cages count from 1 and the array from 0, so cage 5 sets index 4; a number outside 1 to 5,
    // such as kAllCages, changes nothing.
    if (cage >= 1 && cage <= 5) cageCleanup[static_cast<std::size_t>(cage - 1)] = value;
}

long long insertZooItem(long long zooid, const std::string& zooname, const std::string& image,
                        std::optional<long long> cost, int gender, const std::string& nickname,
                        const std::string& category, int status, std::optional<long long> bucks, bool noMove) {
    // Some names in the award list, such as zebra, can also be item names; adding an animal with
    // such a name raises that award by 1.
    if (category == animalCategory && applyZooAward(zooname)) incZooAwards(zooname, 1);

    // One reading serves the row and the request, so lastfed, lastclean, lastenergy, born and
    // lastcollected start equal and the backend gets the same time.
    const long long now = platform::clock::now();
    const std::string white = "255,255,255,255";
    // Values are bound by position, so the column list, the placeholders and the values must
    // change together. A new row starts with size 2, happiness 5 and energy 7, at gridX 0, gridY 3
    // and gridZ -1.
    bool ok = run(
        "INSERT INTO zooitems (deviceid, playername, cageid, zooname, zooimage, zooid, lastfed, feedlength, "
        "lastclean, cleanlength, size, happiness, lastenergy, energy, lastshow, gender, nickname, born, status, "
        "x, y, itemcategory, lastcollected, gridX, gridY, gridZ, mask, maskcolor, maskrgb, rotation, theme) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {playerID,  playerName,        static_cast<long long>(currentZooCage),
         zooname,   image,             zooid,
         now,       1LL,               now,
         1LL,       2LL,               5LL,
         now,       7LL,               0LL,
         static_cast<long long>(gender), nickname, now,
         static_cast<long long>(status), 0LL, 0LL,
         category,  now,               0LL,
         3LL,       -1LL,              std::string("default"),
         std::string("default"), white, 1LL,
         std::string()},
        "insert");
    // Callers place the returned id at once: an earlier row's id must never come back.
    if (!ok) return -1;
    const long long id = db.lastInsertId();

    // A price is taken as a negative addition: a cost of 50 calls addCoins(-50). An absent price
    // or 0 makes no call.
    if (cost && *cost != 0) addCoins(-*cost);
    if (bucks && *bucks != 0) addBucks(-*bucks);

    // A deco item with noMove false turns move mode on; an animal, sidewalk, flooring or wall item
    // turns it off, and so does noMove.
    bool placesItself = noMove || category == animalCategory || category == sidewalkCategory ||
                        category == flooringCategory || category == wallCategory;
    setMoveOn(!placesItself);
    setMoveID(-1);

    mirror("addzooitem.php", {{"playerid", playerID},
                              {"zooid", "1"},
                              {"cageid", num(currentZooCage)},
                              {"itemlocalid", num(id)},
                              {"itemcategory", category},
                              {"itemid", num(zooid)},
                              {"itemname", zooname},
                              {"itemimage", image},
                              {"itemnewgender", num(gender)},
                              {"itemnewname", nickname},
                              {"time", num(now)},
                              {"status", num(status)},
                              {"points", num(playerPoints)},
                              {"coins", num(playerCoins)}});
    return id;
}

// Sends three requests on success: the new item, its tile, then its point. The last two need the
// id that the insert returns, so the insert comes first.
long long buyZooItemAt(const ZooItemPlace& place, long long zooid, const std::string& zooname,
                       const std::string& image, std::optional<long long> cost, int gender,
                       const std::string& nickname, const std::string& category, int status,
                       std::optional<long long> bucks) {
    const long long id = insertZooItem(zooid, zooname, image, cost, gender, nickname, category, status, bucks);
    if (id < 0) return -1;
    updateZooItemGridPosition(id, place.column, place.row);
    updateZooItemPosition(id, place.x, place.y);
    // insertZooItem can have turned move mode on, since noMove keeps its default here; the item
    // already has its place, so the mode goes off again.
    setMoveOn(false);
    setMoveID(-1);
    return id;
}

DataRows GetZooItems(int cage, int status) {
    // The status argument plays no part in this branch, so stored items with status -1 come back
    // too.
    if (cage == kAllCages) return db.query("SELECT * FROM zooitems ORDER BY id");
    return db.query("SELECT * FROM zooitems WHERE cageid = ? AND status = ? ORDER BY id",
                    {static_cast<long long>(cage), static_cast<long long>(status)});
}

DataRows GetZooItemByDBID(long long id) { return db.query("SELECT * FROM zooitems WHERE id = ?", {id}); }

void updateZooItemPosition(long long id, long long x, long long y) {
    run("UPDATE zooitems SET x = ?, y = ? WHERE id = ?", {x, y, id}, "position");
    mirror("updatezooitemposition.php", {{"playerid", playerID},
                                         {"zooid", "1"},
                                         {"cageid", num(currentZooCage)},
                                         {"itemlocalid", num(id)},
                                         {"itemx", num(x)},
                                         {"itemy", num(y)}});
}

void updateZooItemGridPosition(long long id, long long column, long long row) {
    run("UPDATE zooitems SET gridX = ?, gridY = ? WHERE id = ?", {column, row, id}, "grid position");
    mirror("updatezooitemgridposition.php", {{"playerid", playerID},
                                             {"zooid", "1"},
                                             {"cageid", num(currentZooCage)},
                                             {"itemlocalid", num(id)},
                                             {"itemgridx", num(column)},
                                             {"itemgridy", num(row)}});
}

void updateZooItemCage(long long id, int cage) {
    run("UPDATE zooitems SET cageid = ? WHERE id = ?", {static_cast<long long>(cage), id}, "cage");
    mirrorField(id, "cageid", cage);
}

void updateZooItemStatus(long long id, int status) {
    run("UPDATE zooitems SET status = ?, cageid = ? WHERE id = ?",
        {static_cast<long long>(status), static_cast<long long>(currentZooCage), id}, "status");
    mirrorField(id, "status", status);
    // Emitted after the row is written, so a subscriber that queries the table finds the new
    // status. The flag is true for -1, the status resetStorage deletes as stored, and false for
    // others, such as 1 for placed.
    events::emit(events::StoredItemsChanged{id, status == -1});
}

void updateZooItemRotation(long long id, int rotation) {
    run("UPDATE zooitems SET rotation = ? WHERE id = ?", {static_cast<long long>(rotation), id}, "rotation");
    mirrorField(id, "rotation", rotation);
}

void updateZooItemName(long long id, const std::string& nickname) {
    run("UPDATE zooitems SET nickname = ? WHERE id = ?", {nickname, id}, "nickname");
    mirrorText(id, "nickname", nickname);
}

void updateZooItemStyle(long long id, const std::string& mask, const std::string& maskcolor,
                        const std::string& maskrgb) {
    run("UPDATE zooitems SET mask = ?, maskcolor = ?, maskrgb = ? WHERE id = ?", {mask, maskcolor, maskrgb, id},
        "style");
    // One statement sets the three columns together, but mirrorText carries a single field, so
    // each needs its own request.
    mirrorText(id, "mask", mask);
    mirrorText(id, "maskcolor", maskcolor);
    mirrorText(id, "maskrgb", maskrgb);
}

void updateZooItemRGBValue(long long id, const std::string& rgb) {
    run("UPDATE zooitems SET maskrgb = ? WHERE id = ?", {rgb, id}, "tint");
    if (!animalInfo.empty()) animalInfo.front()["maskrgb"] = rgb;
    mirrorText(id, "maskrgb", rgb);
}

void updateZooItemTheme(long long id, const std::string& theme) {
    run("UPDATE zooitems SET theme = ? WHERE id = ?", {theme, id}, "theme");
    mirror("updatezooitemtext.php", {{"playerid", playerID},
                                     {"zooid", "1"},
                                     {"cageid", num(currentZooCage)},
                                     {"itemlocalid", num(id)},
                                     {"field", "theme"},
                                     {"newval", theme}});
}

void updateZooItemLastCollected(long long id, long long time) {
    run("UPDATE zooitems SET lastcollected = ? WHERE id = ?", {time, id}, "last collected");
    if (!animalInfo.empty()) animalInfo.front()["lastcollected"] = time;
}

bool updateZooItem(long long id, const std::string& column, long long value) {
    if (!writableColumn(column)) {
        printDebug("zooitems: refused column \"" + column + "\"");
        return false;
    }
    return run("UPDATE zooitems SET \"" + column + "\" = ? WHERE id = ?", {value, id}, column);
}

void setAnimalInfoValue(const std::string& field, long long n) {
    if (!writableColumn(field)) return;
    // Reads, then writes the sum: a field at 100 with n at 50 becomes 150.
    setCurrentField(field, currentField(field) + n);
}

void resetAnimalCleanTimeValue() {
    const long long length = services().getCleanTime(currentZooName);
    // Stores the time at which the clean span ends, not the time of cleaning: now at 1000 with a
    // length of 3600 gives lastclean 4600.
    setCurrentField("lastclean", platform::clock::now() + length);
    setCurrentField("cleanlength", length);
}

void resetAnimalFoodTimeValue(std::optional<long long> seconds) {
    // With no argument at time 1000, lastfed becomes 15400 and feedlength 14400.
    const long long length = seconds.value_or(zooFeedTimes[0]);
    setCurrentField("lastfed", platform::clock::now() + length);
    setCurrentField("feedlength", length);
}

void setAnimalEnergyValue(const std::string& field, long long energy) {
    setCurrentField("lastenergy", platform::clock::now());
    setCurrentField(field, energy);
}

void removeZooItem(long long id) {
    run("DELETE FROM zooitems WHERE id = ?", {id}, "remove");
    mirror("removezooitem.php", {{"playerid", playerID}, {"itemlocalid", num(id)}});
}

void removeZooItemMultiple(long long first, long long second) {
    run("DELETE FROM zooitems WHERE id IN (?, ?)", {first, second}, "remove two");
    mirror("removezooitem.php",
           {{"playerid", playerID}, {"itemlocalid", num(first)}, {"itemlocalid2", num(second)}});
}

void logPromoItem(const std::string& promoid) {
    mirror("updatepromoitem.php", {{"playerid", playerID}, {"promoid", promoid}});
}

bool trimQuestInfo() {
    for (auto it = questInfo.begin(); it != questInfo.end(); ++it) {
        if (platform::db::asDouble(*it, "queststatus", 0) == 1) {
            // Erasing makes the iterator invalid, so the method returns at once. One call removes
            // one quest; a caller that wants them all gone repeats it until it gives false.
            questInfo.erase(it);
            return true;
        }
    }
    return false;
}

void resetStorage() {
    run("DELETE FROM zooitems WHERE cageid = 1 AND status = -1", {}, "reset storage");
    // Many rows may have gone, so no single item is named and the event goes out with its default
    // values.
    events::emit(events::StoredItemsChanged{});
}

void resetNursery() { run("DELETE FROM zooitems WHERE cageid = 2", {}, "reset nursery"); }

void resetGifts() { mirror("removegifts.php", {{"playerid", playerID}, {"zooid", "1"}}); }

// Assigns into the existing object, because animalTypeCounter and cageCleanup are references to
// its members and must stay valid.
void resetZooItems() { zooItemsState = ZooItemsState{}; }

const platform::ResetRegistration zooitemsReset{platform::ResetOrder::Core, "core.zooitems", resetZooItems};

}  // namespace core
