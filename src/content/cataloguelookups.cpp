/*
 * Answers questions about catalogue items (prices, times, pictures, sizes, types) from the shared
 * zooItemsInfo lists, the food and currency tables and a few fixed records. Lookups scan a
 * category's list for a name or an id, and many fall back to a fixed answer when no row matches,
 * so callers get a usable value even before the lists are loaded. The lists must be loaded before
 * stored records are merged into them, an order that the service hooks at the end keep. Apart from
 * the lists, the only state kept between calls is the cache of loaded sounds.
 */
#include "content/cataloguelookups.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "content/catalogmerge.h"
#include "content/itemsprite.h"
#include "core/buildsettings.h"
#include "core/services.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/resets.h"

namespace content {

// Holds the sound ids that getAnimalSound has already loaded; a reset replaces the whole object.
CatalogueLookups catalogueLookups;

namespace {

// The three all-at-once stands are not catalogue rows; their answers are fixed.
struct Stand {
    const char* zooname;
    long long zooid;
    const char* title;
    const char* storeimg;
    long long zoobucks;
};
constexpr Stand kStands[] = {
    {"cleanallstand", 109, "Clean All Animals At Once :)", "cleanallstand-store.png", 50},
    {"feedallstand", 110, "Feed All Animals At Once :)", "feedallstand-store.png", 125},
    {"collectallstand", 111, "Collect Habitats And Buildings At Once :)", "collectallstand-store.png", 200},
};
constexpr const char* kStandSubtitle = "$1,000 coins :)";
constexpr long long kStandCost = 1000;
// In seconds: 28800 / 3600 is 8 hours.
constexpr long long kStandCollectTime = 28800;
// Used for both directions, so a stand covers 4 by 4 tiles.
constexpr int kStandTiles = 4;

// The three houses are habitat rows; these answers only count where no row does.
struct House {
    const char* zooname;
    long long zooid;
    const char* storeimg;
};
constexpr House kHouses[] = {
    {"doodlehouse", 112, "doodlehouse-store.png"},
    {"animalhospital", 113, "animalhospital-store.png"},
    {"reptilehouse", 114, "reptilehouse-store.png"},
};
// In seconds: 43200 / 3600 is 12 hours.
constexpr long long kHouseCollectTime = 43200;
constexpr long long kStandAndHousePay = 800;

const Stand* standNamed(const std::string& name) {
    for (const Stand& s : kStands)
        if (name == s.zooname) return &s;
    return nullptr;
}
const Stand* standWithId(long long id) {
    for (const Stand& s : kStands)
        if (id == s.zooid) return &s;
    return nullptr;
}
bool isHouse(const std::string& name) {
    for (const House& h : kHouses)
        if (name == h.zooname) return true;
    return false;
}

// Returns null both when the category has no key and when its list pointer is empty, so callers
// need one test only. The pointer refers into the shared list and must not be kept across a reload
// of the catalogue.
const std::vector<ItemInfoPtr>* itemsOf(const std::string& category) {
    auto it = zooItemsInfo.find(category);
    if (it == zooItemsInfo.end() || !it->second) return nullptr;
    return &it->second->items;
}

// The first row named `name` in the lists, taken in the order given.
ItemInfoPtr findByName(std::initializer_list<const std::string*> categories, const std::string& name) {
    // A name found in two categories is answered from the one the caller put first, so the order
    // of the arguments is part of each lookup's meaning.
    for (const std::string* category : categories) {
        if (const auto* items = itemsOf(*category)) {
            for (const ItemInfoPtr& row : *items)
                if (row && row->zooname == name) return row;
        }
    }
    return nullptr;
}

ItemInfoPtr findById(const std::string& category, long long id) {
    if (const auto* items = itemsOf(category)) {
        for (const ItemInfoPtr& row : *items)
            if (row && row->zooid == id) return row;
    }
    return nullptr;
}

// The categories whose rows may be asked for by zooid. The title, subtitle, image and count
// lookups test this first, so an animal or habitat category gets their empty answer even when its
// list holds rows.
bool isListedById(const std::string& category) {
    return category == decoCategory || category == sidewalkCategory ||
           category == buildingCategory;
}

// The row of a store table at position `id` (from 1); the bonus table has one
// row that answers for every id.
template <class Row>
const Row* atPosition(const std::vector<Row>& table, long long id) {
    // Id 1 is table[0]; id 0, or 6 in a table of 5, gives null.
    if (id < 1 || id > static_cast<long long>(table.size())) return nullptr;
    return &table[static_cast<size_t>(id - 1)];
}
const content::FoodItem* foodAt(const std::string& category, long long id) {
    return category == foodCategory ? atPosition(foodItems, id) : nullptr;
}
const content::CurrencyItem* currencyAt(const std::string& category, long long id) {
    if (category == coinCategory) return atPosition(coinItems, id);
    if (category == buckCategory && !buckItems.empty()) return &buckItems.front();
    return nullptr;
}

// Footprints are whole numbers kept as text; text that reads as no number
// counts as the one-tile default.
int tilesOf(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    // "4" gives 4 and "2.9" gives 2, while an empty text and "3x" give 1. The range test comes
    // before the cast because converting a double that does not fit an int is undefined.
    if (end == begin || *end != '\0' || !std::isfinite(v) || v < -1e9 || v > 1e9) return 1;
    return static_cast<int>(v);
}

HabitatInfo habitatFrom(const ItemInfo& row) {
    return HabitatInfo{row.zooid, row.zooname, row.zooimg, row.title, row.themes};
}

// The habitat that getHabitat falls back to when the wanted name has no row.
const std::string kHabitatFallback = "hgrass";
// Asked for when the animal itself is unknown; if this habitat has no row either, getHabitat goes
// on to its own fallback.
const std::string kUnknownAnimalHabitat = "desert";
const std::string kDefaultAnimalSound = "animal1.mp3";

}  // namespace

// Puts the built-in lists of the current scene into zooItemsInfo. Only that scene's keys are
// touched, so lists of the other scene that are already in the map stay there.
void loadCatalogueLists() {
    static const std::vector<std::string> outdoor = {
        animalCategory,  buildingCategory,     decoCategory,     sidewalkCategory,
        habitatCategory, multihabitatCategory, crossBreedingKey, expansionCategory};
    static const std::vector<std::string> indoor = {flooringCategory, wallCategory,
                                                    doorsCategory,    floordecoCategory,
                                                    walldecoCategory, expansionCategory};
    for (const std::string& key : core::isOutdoorMainSceneOn() ? outdoor : indoor) {
        // A key without a built-in list keeps whatever the map already held.
        if (auto list = getItemsInfoByCategory(key)) zooItemsInfo[key] = list;
    }
}

void resetCatalogueLookups() { catalogueLookups = CatalogueLookups{}; }

// Seconds; an unknown animal gets 3600, one hour.
long long getCleanTime(const std::string& name) {
    auto row = findByName({&animalCategory}, name);
    return row ? row->cleantime : 3600;
}

// Seconds; an unknown animal gets 86400, one day.
long long getNurseryTime(const std::string& name) {
    auto row = findByName({&animalCategory}, name);
    return row ? row->nurserytime : 86400;
}

long long getAnimalCost(const std::string& name) {
    auto row = findByName({&animalCategory}, name);
    return row ? row->cost : 2500;
}

// Finds the animal's sound file, then loads it at most once between resets. The cache is keyed by
// file and not by animal, so animals with the same file share one id.
platform::audio::SoundId getAnimalSound(const std::string& name) {
    auto row = findByName({&animalCategory}, name);
    const std::string& file = row ? row->sound : kDefaultAnimalSound;
    auto it = catalogueLookups.loadedSounds.find(file);
    if (it != catalogueLookups.loadedSounds.end()) return it->second;
    std::string path = platform::files::pathFor(file, platform::BaseDir::Resource);
    platform::audio::SoundId id = path.empty() ? 0 : platform::audio::loadSound(path);
    // The id 0 of a file that was not found is kept too, so the search is not repeated on later
    // calls.
    catalogueLookups.loadedSounds[file] = id;
    return id;
}

std::optional<HabitatInfo> getHabitatForAnimal(const std::string& name) {
    auto row = findByName({&animalCategory}, name);
    return getHabitat(row ? row->habitat : kUnknownAnimalHabitat);
}

// Sorts a name into its type by trying the sources in a fixed order: fixed decorations, habitats,
// buildings and sidewalks, decorations, stands, then animals. A name found nowhere counts as a
// decoration. Moving an earlier source changes the answer for names that occur in more than one
// list.
std::string getItemType(const std::string& name) {
    // These names are decorations whatever a list says.
    static const char* const kFixedDecorations[] = {"bluewindmill",   "greenwindmill", "yellowwindmill", "windmill",
                                                    "purplewindmill", "atm",           "restroom"};
    for (const char* fixed : kFixedDecorations)
        if (name == fixed) return "decoration";
    for (const std::string* category : {&habitatCategory, &multihabitatCategory,
                                        &buildingCategory, &sidewalkCategory}) {
        if (findByName({category}, name)) return *category;
    }
    // Returns the word "decoration" and not the list's key; getItemFrameType accepts that word and
    // turns it back into the key.
    if (findByName({&decoCategory}, name)) return "decoration";
    if (standNamed(name)) return buildingCategory;
    if (findByName({&animalCategory}, name)) return animalCategory;
    return "decoration";
}

bool shouldItemMove(const std::string& name) { return getItemType(name) == animalCategory; }

// An unknown name is no prize.
bool isItemAwardPrize(const std::string& name) {
    auto row = findByName({&decoCategory, &buildingCategory, &animalCategory}, name);
    return row && row->isawardprize == 1;
}

// Seconds between two collections. A catalogue row always wins, even when its time is 0; the fixed
// times count only without a row. So "feedallstand" without a row gives 28800, "reptilehouse"
// 43200 and an unknown name 60.
long long getTycoonCollectDuration(const std::string& name) {
    if (auto row =
            findByName({&habitatCategory, &multihabitatCategory, &buildingCategory}, name))
        return row->collecttime;
    if (standNamed(name)) return kStandCollectTime;
    if (isHouse(name)) return kHouseCollectTime;
    return 60;
}

// Follows the same order as the collect time: the row first, then 800 for a stand or house, then 1
// for any other name.
long long getTycoonPayout(const std::string& name) {
    if (auto row =
            findByName({&habitatCategory, &multihabitatCategory, &buildingCategory}, name))
        return row->collectpay;
    if (standNamed(name) || isHouse(name)) return kStandAndHousePay;
    return 1;
}

// Only the decoration list is searched, so 0 means either an unknown name or an item of another
// category.
int getAnimationFrameCount(const std::string& name) {
    auto row = findByName({&decoCategory}, name);
    return row ? row->framecount : 0;
}

// Width and height in tiles. Sidewalks and animals are not searched, so a name listed only there
// gets the 1 by 1 default.
std::pair<int, int> getItemTileDimensions(const std::string& name) {
    if (auto row = findByName({&habitatCategory, &multihabitatCategory, &buildingCategory,
                               &decoCategory},
                              name))
        return {tilesOf(row->xtiles), tilesOf(row->ytiles)};
    if (standNamed(name)) return {kStandTiles, kStandTiles};
    return {1, 1};
}

// The price in coins. Animals and habitats are not searched, so a name listed only there gets 150;
// getAnimalCost reads an animal's price.
long long getZooItemCost(const std::string& name) {
    if (auto row = findByName({&decoCategory, &buildingCategory, &sidewalkCategory}, name))
        return row->cost;
    if (standNamed(name)) return kStandCost;
    return 150;
}

// Unlike the coin price, this one searches animals too, and before the other lists. Without a row
// a stand has its own price, such as 125 for "feedallstand", and other names give 0.
long long getZooItemBucks(const std::string& name) {
    if (auto row = findByName(
            {&animalCategory, &decoCategory, &buildingCategory, &sidewalkCategory},
            name))
        return row->zoobucks;
    if (const Stand* s = standNamed(name)) return s->zoobucks;
    return 0;
}

std::optional<HabitatInfo> getHabitat(const std::string& name) {
    // A later row of the same name replaces an earlier one here.
    ItemInfoPtr found, fallback;
    // Both lists are read to the end, multihabitats last, so their row wins over a habitat of the
    // same name. This is the opposite of findByName, which stops at the first match.
    for (const std::string* category : {&habitatCategory, &multihabitatCategory}) {
        if (const auto* items = itemsOf(*category)) {
            for (const ItemInfoPtr& row : *items) {
                if (!row) continue;
                if (row->zooname == name) found = row;
                if (row->zooname == kHabitatFallback) fallback = row;
            }
        }
    }
    if (found) return habitatFrom(*found);
    if (fallback) return habitatFrom(*fallback);
    // Reached only when neither the wanted habitat nor the fallback is listed, as before the
    // catalogue is loaded.
    return std::nullopt;
}

// Takes any category key; a missing list and a missing row both give no value, while a row with an
// empty picture name gives an empty text.
std::optional<std::string> getItemImage2(const std::string& category, const std::string& name) {
    auto row = findByName({&category}, name);
    if (!row) return std::nullopt;
    return row->zooimg;
}

std::optional<std::string> getItemStoreImage(const std::string& category, const std::string& name) {
    auto row = findByName({&category}, name);
    if (!row) return std::nullopt;
    return row->storeimg;
}

std::optional<long long> getItemZooId(const std::string& category, const std::string& name) {
    auto row = findByName({&category}, name);
    if (!row) return std::nullopt;
    return row->zooid;
}

std::string getItemTitleByName(const std::string& category, const std::string& name) {
    if (!isListedById(category)) return "";
    if (auto row = findByName({&category}, name)) return row->title;
    // The stands answer only as buildings and only after the rows, so a catalogue row of the same
    // name replaces the fixed title.
    if (category == buildingCategory)
        if (const Stand* s = standNamed(name)) return s->title;
    return "";
}

std::string getItemSubtitleByName(const std::string& category, const std::string& name) {
    if (!isListedById(category)) return "";
    if (auto row = findByName({&category}, name)) return row->description;
    if (category == buildingCategory && standNamed(name)) return kStandSubtitle;
    return "";
}

// The id means two things: for foods and coins it is a position counted from 1, for catalogue rows
// it is the zooid. The stands' fixed ids are not looked up here, so without a row they give no
// value.
std::optional<std::string> getItemZooName(const std::string& category, long long id) {
    if (auto food = foodAt(category, id)) return food->zooname;
    if (auto cur = currencyAt(category, id)) return cur->zooname;
    if (isListedById(category))
        if (auto row = findById(category, id)) return row->zooname;
    return std::nullopt;
}

std::optional<std::string> getItemFrameType(const std::string& category, long long id) {
    // Accepts the type word from getItemType as well as the list's own key.
    const std::string& list = category == "decoration" ? decoCategory : category;
    // Foods, the tip and the bonus have no sprite layout of another item.
    if (isListedById(list))
        if (auto row = findById(list, id)) return row->frametype;
    return std::nullopt;
}

// Tries the food and currency tables, then the rows, then the stands. Id 110 among the buildings
// gives the fixed title of "feedallstand" when no row has that id.
std::string getItemTitle(const std::string& category, long long id) {
    if (auto food = foodAt(category, id)) return food->title;
    if (auto cur = currencyAt(category, id)) return cur->title;
    if (isListedById(category)) {
        if (auto row = findById(category, id)) return row->title;
        if (category == buildingCategory)
            if (const Stand* s = standWithId(id)) return s->title;
    }
    return "";
}

std::string getItemSubtitle(const std::string& category, long long id) {
    if (auto food = foodAt(category, id)) return food->subtitle;
    if (auto cur = currencyAt(category, id)) return cur->subtitle;
    if (isListedById(category)) {
        if (auto row = findById(category, id)) return row->description;
        if (category == buildingCategory && standWithId(id)) return kStandSubtitle;
    }
    return "";
}

// Gives the store picture for rows, stands and houses. The houses are answered under the building
// category: id 113 there gives "animalhospital-store.png" when no building row has that id.
std::optional<std::string> getItemImage(const std::string& category, long long id) {
    if (auto food = foodAt(category, id)) return food->image;
    if (auto cur = currencyAt(category, id)) return cur->image;
    if (isListedById(category)) {
        if (auto row = findById(category, id)) return row->storeimg;
        if (category == buildingCategory) {
            if (const Stand* s = standWithId(id)) return std::string(s->storeimg);
            for (const House& h : kHouses)
                if (id == h.zooid) return std::string(h.storeimg);
        }
    }
    return std::nullopt;
}

// Counts list slots, without the fixed stands. A known category whose list is not loaded gives 0,
// and a category this lookup does not handle gives no value.
std::optional<long long> getItemsCount(const std::string& category) {
    if (category == foodCategory) return static_cast<long long>(foodItems.size());
    if (category == coinCategory) return static_cast<long long>(coinItems.size());
    if (category == buckCategory) return static_cast<long long>(buckItems.size());
    if (isListedById(category)) {
        const auto* items = itemsOf(category);
        return static_cast<long long>(items ? items->size() : 0);
    }
    return std::nullopt;
}

// Looks a couple up in either order and returns the child's name in both halves of the result. The
// first matching pair in the list decides, and two empty texts mean that the couple has no child
// listed.
std::pair<std::string, std::string> checkCrossBreeding(const std::string& first, const std::string& second) {
    auto it = zooItemsInfo.find(crossBreedingKey);
    if (it != zooItemsInfo.end() && it->second) {
        for (const auto& pair : it->second->pairs) {
            if (!pair) continue;
            if ((pair->animal1 == first && pair->animal2 == second) ||
                (pair->animal1 == second && pair->animal2 == first))
                return {pair->crossbreeding, pair->crossbreeding};
        }
    }
    return {"", ""};
}

int getRandomGender() { return static_cast<int>(platform::rnd::integer(0, 1)); }

// The draw runs from 0 to 10 inclusive, so the name table must hold at least 11 entries; the male
// names follow the same rule.
std::string getFemaleName() { return femaleNames[platform::rnd::integer(0, 10)]; }

std::string getMaleName() { return maleNames[platform::rnd::integer(0, 10)]; }

bool hasFoodMiniGame(const std::string& food) {
    static const char* const kSliced[] = {"watermelons", "strawberries", "fish",     "pears",
                                          "oranges",     "grapefruit",   "cabbages", "boom"};
    for (const char* f : kSliced)
        if (food == f) return true;
    return false;
}

// The name is ignored: one mask picture serves all animals.
std::string getAnimalMaskImage(const std::string&) { return "animal-mask.png"; }

// Picks a random decoration that is not the prize of an award. It gives no value when the list is
// missing or empty, or when each row is a prize or an empty slot.
std::optional<DecorationPick> getRandomDecoration() {
    const auto* items = itemsOf(decoCategory);
    if (!items || items->empty()) return std::nullopt;
    auto isPrize = [](const ItemInfoPtr& row) {
        if (!row) return true;  // never hand out an empty slot
        for (const auto& award : awardsInfo)
            if (row->zooname == award.prizeitemname) return true;
        return false;
    };
    // Drawing again until a row is no prize only ends when such a row exists.
    bool anyEligible = false;
    for (const ItemInfoPtr& row : *items) anyEligible = anyEligible || !isPrize(row);
    if (!anyEligible) return std::nullopt;
    for (;;) {
        // The draw counts from 1, so with 5 rows it yields 1 to 5 and the subtraction gives the
        // indexes 0 to 4.
        const ItemInfoPtr& row =
            (*items)[static_cast<size_t>(platform::rnd::integer(1, static_cast<long long>(items->size())) - 1)];
        if (!isPrize(row)) return DecorationPick{row->zooid, row->zooname, row->zooimg};
    }
}

// Hands the catalogue functions to the core as callbacks, so core code can call them through
// core::services(). It must run before the core uses these hooks.
void installCatalogueServices() {
    auto& s = core::services();
    s.buildCatalogue = [] { buildItemsInfo(); };
    s.loadCatalogue = [] {
        // The built-in lists go in first because the merge updates and extends them; in the other
        // order, loading would replace the merged lists and lose the added entries.
        loadCatalogueLists();
        mergeStoredZooItemsInfo();
    };
    s.resetItemSprites = [] { resetItemSprites(); };
    s.getItemType = [](const std::string& name) { return getItemType(name); };
    s.getCleanTime = [](const std::string& name) { return getCleanTime(name); };
    s.getTycoonCollectDuration = [](const std::string& name) { return getTycoonCollectDuration(name); };
}

// Registers the reset when this object is constructed, so a general reset also clears the sound
// cache.
const platform::ResetRegistration cataloguelookupsReset{platform::ResetOrder::Content, "content.cataloguelookups",
                                                        resetCatalogueLookups};

}  // namespace content
