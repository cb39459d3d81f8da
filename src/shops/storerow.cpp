/*
 * Builds the rows of each store list from the catalogue and a fixed table of club rows, and
 * decides which one requirement a row shows. The builders keep what belongs to the current cage
 * and store, and most lists are then sorted by level. Each status function starts from "buy" and
 * returns at the first check that holds, so the order of the checks decides what the player reads.
 * Balances and levels come from a Player snapshot, while animal counts and club ownership are read
 * from the game state.
 */
#include "shops/storerow.h"

#include <algorithm>

#include "content/cataloguelookups.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/db.h"

namespace shops {

namespace {

// std::stoi takes leading digits, so "12x" gives 12, while empty, non-numeric or out-of-range text
// throws and becomes 0. A size of 0 can't pass the size test in expansionStatus, so such a row
// stays locked instead of stopping the list.
int tiles(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

// An unknown category or a null entry gives an empty list, so callers can loop without a check.
// The elements themselves may still be null, which is why each loop tests them first.
std::vector<content::ItemInfoPtr> listOf(const std::string& category) {
    auto it = content::zooItemsInfo.find(category);
    if (it == content::zooItemsInfo.end() || !it->second) return {};
    return it->second->items;
}

// Depends on the cage at the time of the call: rows built for one cage must be built again for
// another.
bool inThisStore(const content::ItemInfo& r) { return r.cageid == core::currentZooCage && r.instore == 1; }

// The club and size fields keep their defaults, so buildingStatus skips its club checks for a
// catalogue row.
StoreRow fromCatalogue(const content::ItemInfo& r, const std::string& category) {
    StoreRow row;
    row.title = r.title;
    row.subtitle = r.description;
    row.image = r.storeimg;
    row.cost = r.cost;
    row.zooid = r.zooid;
    row.zooname = r.zooname;
    row.zooimage = r.zooimg;
    row.gender = r.gender;
    row.levelrequired = r.level;
    row.keepersrequired = r.keepers;
    row.zoobucksrequired = r.zoobucks;
    row.category = category;
    return row;
}

// The sort is stable: rows of equal level keep the order in which they were added, for example
// decorations before sidewalks and catalogue buildings before club rows.
void sortByLevel(std::vector<StoreRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StoreRow& a, const StoreRow& b) { return a.levelrequired < b.levelrequired; });
}

// The checks every list shares, after its own first ones.
bool bucksShort(const StoreRow& row, const Player& p, RowStatus& out) {
    // Having exactly the price is enough. `out` is written only when the check holds, here and in
    // the three below, so a caller can chain them with || and return `out` either way.
    if (p.bucks >= row.zoobucksrequired) return false;
    out = {core::getTranslationText("needmorezoobucks", row.zoobucksrequired), Control::GetFreeBucks};
    return true;
}
bool coinsShort(const StoreRow& row, const Player& p, RowStatus& out) {
    // A bucks price takes the coin price's place, as in effectivePrice: a row at 1000 coins and 25
    // bucks is never refused for lack of coins.
    if (row.zoobucksrequired != 0 || p.coins >= row.cost) return false;
    out = {core::getTranslationText("needmorecoins"), Control::GetFreeCoins};
    return true;
}
bool keepersShort(const StoreRow& row, const Player& p, RowStatus& out) {
    if (p.keepers >= row.keepersrequired) return false;
    out = {core::getTranslationText("needxzookeepers", row.keepersrequired), Control::GetSome};
    return true;
}
bool levelShort(const StoreRow& row, const Player& p, RowStatus& out) {
    if (p.level >= row.levelrequired) return false;
    out = {core::getTranslationText("needlevel", row.levelrequired), Control::Lock};
    return true;
}

// With no club row loaded each column reads 0, that is, not owned.
int clubColumn(const std::string& option) {
    if (core::zeduvideInfo.empty()) return 0;
    return static_cast<int>(platform::db::asInt(core::zeduvideInfo.front(), option));
}

}  // namespace

Price effectivePrice(const StoreRow& row) {
    if (row.zoobucksrequired > 0) return {0, row.zoobucksrequired};
    return {row.cost, 0};
}

// A copy of the balances: it doesn't follow later spending, so a new one is needed before rows are
// checked again.
Player Player::current(int level) {
    Player p;
    p.coins = core::playerCoins;
    p.bucks = core::playerBucks;
    p.keepers = core::numZooKeepers;
    p.level = level;
    p.clubLevel = core::playerLevel;
    p.zooMaxX = core::zooMaxX;
    p.zooMaxY = core::zooMaxY;
    return p;
}

std::vector<StoreRow> animalRows() {
    std::vector<StoreRow> rows;
    for (const auto& r : listOf(core::animalCategory))
        if (r && !r->crossbreeding && inThisStore(*r)) rows.push_back(fromCatalogue(*r, core::animalCategory));
    sortByLevel(rows);
    return rows;
}

std::vector<StoreRow> habitatAnimalRows() {
    std::vector<StoreRow> rows;
    for (const auto& r : listOf(core::animalCategory))
        if (r && !r->crossbreeding && inThisStore(*r)) rows.push_back(fromCatalogue(*r, core::animalCategory));
    return rows;
}

std::vector<StoreRow> itemRows() {
    std::vector<StoreRow> rows;
    for (const auto& r : listOf(core::decoCategory))
        if (r && inThisStore(*r)) rows.push_back(fromCatalogue(*r, core::decoCategory));
    // Every sidewalk, whatever its cage or store flag.
    for (const auto& r : listOf(core::sidewalkCategory))
        if (r) rows.push_back(fromCatalogue(*r, core::sidewalkCategory));
    sortByLevel(rows);
    return rows;
}

std::vector<StoreRow> expansionRows() {
    std::vector<StoreRow> rows;
    for (const auto& r : listOf(core::expansionCategory)) {
        if (!r || !inThisStore(*r)) continue;
        StoreRow row;
        row.title = r->title;
        row.subtitle = r->description;
        // The row's picture is the zoo image here, where fromCatalogue takes the store image.
        row.image = r->zooimg;
        row.cost = r->cost;
        row.levelrequired = r->level;
        row.keepersrequired = r->keepers;
        row.zoobucksrequired = r->zoobucks;
        row.category = core::expansionCategory;
        row.dimx = tiles(r->xtiles);
        row.dimy = tiles(r->ytiles);
        rows.push_back(row);
    }
    return rows;
}

std::vector<StoreRow> clubRows() {
    struct Club {
        const char* title;
        const char* zooname;
        long long zooid;
        // A reference to the shared category name, copied into the row below.
        const std::string& category;
        long long coins, bucks;
        int level;
        const char* option;
    };
    // Each entry has a price in one currency and 0 in the other, so only that one is tested.
    const Club clubs[] = {
        {"aquariumhabitat", "isoaquarium", 0, core::habitatCategory, 500000, 0, 50, "option4"},
        {"reptilehouse", "reptilehouse", 0, core::habitatCategory, 1000000, 0, 100, "option5"},
        {"cleanallbuilding", "cleanallstand", 109, core::buildingCategory, 0, 125, 100, "option7"},
        {"feedallbuilding", "feedallstand", 110, core::buildingCategory, 0, 125, 100, "option8"},
        {"collectallbuilding", "collectallstand", 111, core::buildingCategory, 0, 125, 100, "option9"},
        {"pettinghouse", "pettinghouse", 0, core::multihabitatCategory, 0, 300, 100, "option11"},
        {"doodlehousebuilding", "doodlehouse", 112, core::buildingCategory, 0, 25, 50, "option10"},
    };
    std::vector<StoreRow> rows;
    for (const auto& c : clubs) {
        StoreRow row;
        row.title = core::getTranslationText(c.title);
        // One picture serves both the list and the zoo: "pettinghouse" gives
        // "pettinghouse-store.png".
        row.image = row.zooimage = std::string(c.zooname) + "-store.png";
        row.zooname = c.zooname;
        row.zooid = c.zooid;
        row.category = c.category;
        row.cost = c.coins;
        row.zoobucksrequired = c.bucks;
        row.levelrequired = c.level;
        row.zeduvide = 1;
        row.option = c.option;
        // Ownership is fixed when the rows are built; a purchase shows only once they are built
        // again.
        row.alreadypurchased = clubColumn(c.option) == 1 ? 1 : 0;
        rows.push_back(row);
    }
    return rows;
}

std::vector<StoreRow> buildingRows() {
    std::vector<StoreRow> rows;
    for (const auto& r : listOf(core::buildingCategory))
        if (r && inThisStore(*r)) rows.push_back(fromCatalogue(*r, core::buildingCategory));
    for (auto& club : clubRows()) rows.push_back(std::move(club));
    // Sorting after the club rows are added places them among the buildings by level, 50 and 100,
    // instead of at the end.
    sortByLevel(rows);
    return rows;
}

RowStatus animalStatus(const StoreRow& row, const Player& p) {
    RowStatus out{"", Control::Buy};
    auto habitat = content::getHabitatForAnimal(row.zooname);
    // Comes before the price, since no balance helps while the habitat is missing. Animals with no
    // known habitat skip this check.
    if (habitat && habitat->zooname == "pettinghouse" && clubColumn("option11") != 1)
        return {core::getTranslationText("needpettinghouse"), Control::None};
    if (bucksShort(row, p, out) || coinsShort(row, p, out)) return out;
    // Four of the species still leave room and the fifth fills the habitat. A full habitat is
    // reported before missing keepers or a low level.
    if (core::getAnimalTypeCounter(row.zooname) > 4) return {core::getTranslationText("habitatalreadyfull"), Control::Lock};
    if (keepersShort(row, p, out) || levelShort(row, p, out)) return out;
    return out;
}

RowStatus habitatAnimalStatus(const StoreRow& row, const Player& p, const std::string& coinsShortText) {
    RowStatus out{"", Control::Buy};
    if (bucksShort(row, p, out)) return out;
    // coinsShort has already put its own text in `out`; the caller's text is returned in its
    // place.
    if (coinsShort(row, p, out)) return {coinsShortText, Control::GetFreeCoins};
    if (core::getAnimalTypeCounter(row.zooname) > 4) return {core::getTranslationText(kHabitatFullKey), Control::Lock};
    if (p.level < row.levelrequired) return {core::getTranslationText("needlevel", row.levelrequired), Control::Lock};
    return out;
}

RowStatus itemStatus(const StoreRow& row, const Player& p) {
    RowStatus out{"", Control::Buy};
    if (bucksShort(row, p, out) || coinsShort(row, p, out) || keepersShort(row, p, out) || levelShort(row, p, out))
        return out;
    return out;
}

RowStatus expansionStatus(const StoreRow& row, const Player& p) {
    RowStatus out{"", Control::Buy};
    // Locked unless it is at least as large as the zoo on both sides and
    // larger on one, so that buying it never shrinks the zoo.
    const int width = p.zooMaxX + 1, height = p.zooMaxY + 1;
    // zooMaxX and zooMaxY are the last tile indexes, hence the 1 added. With 5 and 7 the zoo is 6
    // by 8: a 6 by 10 expansion passes, 6 by 8 fails as no larger, and 12 by 7 fails for its
    // height.
    const bool notSmaller = row.dimx >= width && row.dimy >= height;
    const bool larger = row.dimx > width || row.dimy > height;
    if (!(notSmaller && larger))
        return {core::getTranslationText("smallerthancurrentsize", width, height), Control::Lock};
    // Keepers are not asked for here.
    if (bucksShort(row, p, out) || coinsShort(row, p, out) || levelShort(row, p, out)) return out;
    return out;
}

RowStatus buildingStatus(const StoreRow& row, const Player& p) {
    RowStatus out{"", Control::Buy};
    // Ownership comes first, so an owned building never asks for a level or money.
    if (row.zeduvide == 1 && row.alreadypurchased == 1) return {core::getTranslationText("alreadyown"), Control::None};
    // This gate uses the recorded club level, while levelShort below compares the row's own level
    // with p.level. A player past the gate at level 30 is still told that a level 50 row needs
    // level 50.
    if (row.zeduvide == 1 && p.clubLevel < kClubLevel) return {core::getTranslationText(kClubMemberKey), Control::Lock};
    if (bucksShort(row, p, out) || coinsShort(row, p, out) || keepersShort(row, p, out) || levelShort(row, p, out))
        return out;
    return out;
}

}  // namespace shops
