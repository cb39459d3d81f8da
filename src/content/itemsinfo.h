// The built-in item catalogue: one list of records per category, the food,
// tip and bonus tables, the award table, and the category and award keys.
//
// The rows are data files in the resource folder ("catalogue/<key>.json"),
// read once while the core loads; titles and descriptions are translated as
// the rows are built, in the language current then, and keep that language.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/categorykeys.h"
#include "platform/json.h"

namespace content {

// One catalogue item. Fields 1 to 28 in builder order; `frametype` only on
// rows that came from the backend.
struct ItemInfo {
    long long zooid = 0;
    std::string zooname;
    std::string zooimg;
    std::string storeimg;
    std::string title;
    std::string description;
    long long cost = 0;  // coins
    std::string category;
    bool crossbreeding = false;  // only breeding produces it
    int gender = 0;              // 1 male, 0 female
    std::string sound;
    long long cleantime = 0;    // seconds
    long long nurserytime = 0;  // seconds
    long long collecttime = 0;  // seconds between collections
    long long collectpay = 0;   // coins per collection
    int level = 0;
    int keepers = 0;
    std::string xtiles = "1";  // whole number as decimal text
    std::string ytiles = "1";
    std::string habitat;
    std::string maskimg;
    std::string trainimg;
    int cageid = 1;
    int instore = 0;
    long long zoobucks = 0;
    int isawardprize = 0;
    int framecount = 0;
    std::string themes;  // theme names joined by "*"
    std::optional<std::string> frametype;
};

// A breeding pair and the animal it gives; it matches in either order.
struct CrossBreedingInfo {
    std::string animal1;
    std::string animal2;
    std::string crossbreeding;
};

// A food of the food panel; identified by its position (1 to 25).
struct FoodItem {
    std::string title;
    std::string subtitle;
    std::string image;
    long long cost = 0;
    std::string zooname;
};

// The single row of the tip table and of the bonus table.
struct CurrencyItem {
    std::string title;
    std::string subtitle;
    std::string image;
    long long cost = 0;
    long long zooid = 0;
    std::string zooname;
    std::string zooimage;
    long long time = 0;
    int levelrequired = 0;
    int keepersrequired = 0;
};

struct AwardInfo {
    std::string awardtype;
    std::string awardtitle;  // a translation key, translated when shown
    std::string awarditemslist;
    std::string awardimage;
    long long awardtotal = 0;
    std::string prizeitemname;
};

using ItemInfoPtr = std::shared_ptr<ItemInfo>;
using CrossBreedingInfoPtr = std::shared_ptr<CrossBreedingInfo>;

// The list of one category. Records are held by pointer, so appending never
// moves one, and every holder of the list sees the same records. The breeding
// pairs ("cross-breeding") are in `pairs`; every other category's rows in `items`.
struct CategoryList {
    std::vector<ItemInfoPtr> items;
    std::vector<CrossBreedingInfoPtr> pairs;
};
using CategoryListPtr = std::shared_ptr<CategoryList>;

// The category keys, shared with the core.
using core::animalCategory;
using core::foodCategory;
using core::decoCategory;
using core::buildingCategory;
using core::coinCategory;
using core::buckCategory;
using core::sidewalkCategory;
using core::habitatCategory;
using core::multihabitatCategory;
using core::expansionCategory;
using core::flooringCategory;
using core::wallCategory;
using core::doorsCategory;
using core::floordecoCategory;
using core::walldecoCategory;
using core::crossBreedingKey;

// Award keys.
inline const std::string awardDaysCategory = "days";
inline const std::string awardAnimalCategory = "animal";
inline const std::string awardAnimalGroupCategory = "animalgroup";
inline const std::string awardZooShowsCategory = "zooshows";
inline const std::string awardFeedingCategory = "feeding";
inline const std::string awardBreedingCategory = "breeding";
inline const std::string awardTrashCategory = "trash";

// The 13 category keys that have a list, in build order.
inline const std::vector<std::string> catalogueCategoryKeys = {
    animalCategory,   habitatCategory,   multihabitatCategory, buildingCategory, decoCategory,
    sidewalkCategory, expansionCategory, crossBreedingKey,     flooringCategory, wallCategory,
    doorsCategory,    floordecoCategory, walldecoCategory};

// The catalogue as built: the small tables, read by position (element 0 is
// position 1), and the list of each category key.
struct ItemsInfo {
    std::vector<FoodItem> foodItems;
    std::vector<CurrencyItem> coinItems;
    std::vector<CurrencyItem> buckItems;
    std::vector<AwardInfo> awardsInfo;
    std::map<std::string, CategoryListPtr> categoryLists;
};
extern ItemsInfo itemsInfo;

inline std::vector<FoodItem>& foodItems = itemsInfo.foodItems;
inline std::vector<CurrencyItem>& coinItems = itemsInfo.coinItems;
inline std::vector<CurrencyItem>& buckItems = itemsInfo.buckItems;
inline std::vector<AwardInfo>& awardsInfo = itemsInfo.awardsInfo;

// Builds the whole catalogue from the resource folder, replacing anything
// built before. A missing or unreadable file leaves its list empty.
void buildItemsInfo();

// The list of a category key itself (not a copy), or nullptr for a key without
// a list ("food", "coin" and "buck" included).
CategoryListPtr getItemsInfoByCategory(const std::string& key);

// Record builders, in field order.
ItemInfoPtr makeItemInfo(long long zooid, std::string zooname, std::string zooimg, std::string storeimg,
                         std::string title, std::string description, long long cost, std::string category,
                         bool crossbreeding, int gender, std::string sound, long long cleantime, long long nurserytime,
                         long long collecttime, long long collectpay, int level, int keepers, std::string xtiles,
                         std::string ytiles, std::string habitat, std::string maskimg, std::string trainimg, int cageid,
                         int instore, long long zoobucks, int isawardprize, int framecount, std::string themes);
CrossBreedingInfoPtr makeCrossBreedingInfo(std::string animal1, std::string animal2, std::string crossbreeding);
AwardInfo makeAwardInfo(std::string awardtype, std::string awardtitle, std::string awarditemslist,
                        std::string awardimage, long long awardtotal, std::string prizeitemname);

// The finished text of a text value of the data files: a string is a fixed
// text; {"key": k, "x": v, "y": v} the translation of k with its values; a list
// of those, their texts joined by one blank.
std::string catalogueText(const platform::Json& value);

// Empties every list and table.
void resetItemsInfo();

}  // namespace content
