// What the game knows of an item, asked by name, by category and name, or by
// category and id: lookups over the catalogue `zooItemsInfo` and the food,
// tip and bonus tables, plus the small random choices that name a new animal
// and pick a reward decoration.
//
// A lookup scans its lists in order and the first matching row decides (row
// order is data); backend rows appended to a list are found after the
// built-in ones. Every lookup has a fixed answer for an item nothing holds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "content/itemsinfo.h"
#include "core/animalnames.h"
#include "platform/audio.h"

namespace content {

// The lists the zoo screen offers, and the animal sounds loaded so far.
struct CatalogueLookups {
    // Category key -> list. The lists are the catalogue's own (never copies).
    std::map<std::string, CategoryListPtr> zooItemsInfo;
    // Sound file -> its loaded sound.
    std::map<std::string, platform::audio::SoundId> loadedSounds;
};
extern CatalogueLookups catalogueLookups;

inline std::map<std::string, CategoryListPtr>& zooItemsInfo = catalogueLookups.zooItemsInfo;

// Puts the catalogue's lists into `zooItemsInfo`: the outdoor lists (animal,
// build, deco, sidewalk, habitat, multihabitat, cross-breeding, expansion),
// or the indoor lists and the expansions when the main scene is indoors.
void loadCatalogueLists();

// Empties `zooItemsInfo` and forgets the animal sounds loaded so far.
void resetCatalogueLookups();

// Puts the catalogue into the core's service table: its build, its start-up
// load (the lists, then the rows stored from the backend), the item sheets'
// reset and the lookups the core's item rows need.
void installCatalogueServices();

// A habitat as the lookups hand it out: a fresh record at every call.
struct HabitatInfo {
    long long zooid = 0;
    std::string zooname;
    std::string zooimage;
    std::string title;
    std::string themes;
};

// By item name.
long long getCleanTime(const std::string& name);    // 3600 when unknown
long long getNurseryTime(const std::string& name);  // 86400 when unknown
long long getAnimalCost(const std::string& name);   // 2500 when unknown
// The animal's sound ("animal1.mp3" when unknown), loaded once per file.
platform::audio::SoundId getAnimalSound(const std::string& name);
std::optional<HabitatInfo> getHabitatForAnimal(const std::string& name);
// A category key, or "decoration" for decorations and everything unknown.
std::string getItemType(const std::string& name);
bool shouldItemMove(const std::string& name);
bool isItemAwardPrize(const std::string& name);
long long getTycoonCollectDuration(const std::string& name);
long long getTycoonPayout(const std::string& name);
int getAnimationFrameCount(const std::string& name);
std::pair<int, int> getItemTileDimensions(const std::string& name);
long long getZooItemCost(const std::string& name);
long long getZooItemBucks(const std::string& name);
// The habitat or multihabitat of that name, else "hgrass"; nothing when the
// catalogue has neither.
std::optional<HabitatInfo> getHabitat(const std::string& name);

// By category and item name.
std::optional<std::string> getItemImage2(const std::string& category, const std::string& name);
std::optional<std::string> getItemStoreImage(const std::string& category, const std::string& name);
std::optional<long long> getItemZooId(const std::string& category, const std::string& name);
// The title and the description of the "deco", "sidewalk" or "build" row of
// that name (the three stands answer in "build"); "" when unknown. Unlike the
// lookups by id these cannot mistake one item for another that shares its id.
std::string getItemTitleByName(const std::string& category, const std::string& name);
std::string getItemSubtitleByName(const std::string& category, const std::string& name);

// By category and id: a position (from 1) for "food" and "coin", a zooid for
// "deco", "sidewalk" and "build"; "buck" always answers from its single row.
std::optional<std::string> getItemZooName(const std::string& category, long long id);
std::optional<std::string> getItemFrameType(const std::string& category, long long id);
std::string getItemTitle(const std::string& category, long long id);     // "" when unknown
std::string getItemSubtitle(const std::string& category, long long id);  // "" when unknown
std::optional<std::string> getItemImage(const std::string& category, long long id);

// Rows of "food", "coin", "buck", "deco", "build" or "sidewalk"; nothing for
// any other category.
std::optional<long long> getItemsCount(const std::string& category);

// The offspring of two parents, given in either order, twice; "" and "" when
// no pair matches.
std::pair<std::string, std::string> checkCrossBreeding(const std::string& first, const std::string& second);

// 1 male or 0 female, even odds.
int getRandomGender();
// A first name of each gender, one of eleven (the lists are the core's).
using core::femaleNames;
using core::maleNames;
std::string getFemaleName();
std::string getMaleName();

// True for the foods that start the food-slicing game.
bool hasFoodMiniGame(const std::string& food);

std::string getAnimalMaskImage(const std::string& name);

// A random decoration that is no award's prize; nothing when the decoration
// list holds no such row.
struct DecorationPick {
    long long zooid = 0;
    std::string zooname;
    std::string zooimg;
};
std::optional<DecorationPick> getRandomDecoration();

}  // namespace content
