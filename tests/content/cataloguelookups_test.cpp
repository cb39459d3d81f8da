/*
 * Asks the catalogue lookups for types, prices, footprints, payouts, store texts, habitats,
 * cross-breeding and random picks, and compares the answers with the built-in rows. The fixture
 * builds the catalogue again for each test, so a test may append, erase or clear rows in the
 * shared zooItemsInfo lists without disturbing the next. Unknown names often get a fixed default
 * instead of an error, and several tests remove rows to bring out the answers that lie behind
 * them. A change to a built-in row has to be followed here.
 */
#include "content/cataloguelookups.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "catalogue_fixture.h"

using cataloguetest::CatalogueTest;
using namespace content;

namespace {

// A row as the backend might send it. Cost 777 and footprint 2 by 3 differ from the defaults for
// unknown items, so they show that the row itself was found. The category is not kept in the row:
// the list the caller pushes it into decides that.
content::ItemInfoPtr backendRow(const std::string& category, long long zooid, const std::string& zooname) {
    auto r = std::make_shared<content::ItemInfo>();
    r->zooid = zooid;
    r->zooname = zooname;
    r->zooimg = zooname + ".png";
    r->storeimg = zooname + "-store.png";
    r->title = "Backend " + zooname;
    r->cost = 777;
    r->zoobucks = 7;
    r->xtiles = "2";
    r->ytiles = "3";
    r->collecttime = 99;
    r->collectpay = 9;
    r->frametype = "tree";
    (void)category;
    return r;
}

TEST_F(CatalogueTest, ItemTypeFollowsTheListOrder) {
    // Unknown, empty and wrongly cased names all come out as decoration, so that answer alone does
    // not prove that an item exists.
    const std::pair<const char*, const char*> table[] = {
        {"windmill", "decoration"},
        {"atm", "decoration"},
        {"restroom", "decoration"},
        {"tree", "decoration"},
        {"prize2500trash", "decoration"},
        {"desert", "habitat"},
        {"doodlehouse", "habitat"},
        {"pettinghouse", "multihabitat"},
        {"cottoncandy", "build"},
        {"prize15days", "build"},
        {"grass", "sidewalk"},
        {"cleanallstand", "build"},
        {"feedallstand", "build"},
        {"collectallstand", "build"},
        {"zebra", "animal"},
        {"duck-female", "animal"},
        {"nosuch", "decoration"},
        {"", "decoration"},
        {"Zebra", "decoration"},
    };
    for (auto [name, type] : table) {
        EXPECT_EQ(getItemType(name), type) << name;
        // Only animals move. The type is made a string first, since == between two character
        // pointers would compare addresses and not text.
        EXPECT_EQ(shouldItemMove(name), std::string(type) == "animal") << name;
    }
    // The fixed names come before every list; a name in two lists takes the first.
    zooItemsInfo.at("habitat")->items.push_back(backendRow("habitat", 900, "windmill"));
    zooItemsInfo.at("habitat")->items.push_back(backendRow("habitat", 901, "tree"));
    // Both names now stand in the habitat list. windmill keeps its fixed answer, while tree, a
    // decoration in the table above, turns into a habitat.
    EXPECT_EQ(getItemType("windmill"), "decoration");
    EXPECT_EQ(getItemType("tree"), "habitat");
}

TEST_F(CatalogueTest, AnimalLookupsAndTheirDefaults) {
    EXPECT_EQ(getAnimalCost("zebra"), 1000);
    EXPECT_EQ(getCleanTime("zebra"), 1800);
    EXPECT_EQ(getNurseryTime("zebra"), 14400);
    // The two ducks are separate rows with separate prices: the female costs 25 zoo bucks, the
    // male 0 zoo bucks and 85000 in cost.
    EXPECT_EQ(getZooItemBucks("duck-female"), 25);
    EXPECT_EQ(getZooItemBucks("duck-male"), 0);
    EXPECT_EQ(getAnimalCost("duck-male"), 85000);
    EXPECT_EQ(getZooItemBucks("sheep"), 35);
    EXPECT_EQ(getNurseryTime("polar-bear"), 111600);

    // An unknown animal is not reported. It gets these three defaults, so a misspelt name passes
    // for an ordinary animal.
    EXPECT_EQ(getAnimalCost("nosuch"), 2500);
    EXPECT_EQ(getCleanTime("nosuch"), 3600);
    EXPECT_EQ(getNurseryTime("nosuch"), 86400);
    EXPECT_FALSE(isItemAwardPrize("zebra"));

    // Animals with one sound file share one loaded sound.
    EXPECT_EQ(getAnimalSound("zebra"), getAnimalSound("tiger"));
    // An unknown animal shares the monkey's sound.
    EXPECT_EQ(getAnimalSound("nosuch"), getAnimalSound("monkey"));
}

// The three stands answer alike except for their price in zoo bucks.
TEST_F(CatalogueTest, StandsAndHousesHaveFixedAnswers) {
    struct Stand {
        const char* name;
        long long bucks;
    };
    // The type is written out on every element because range-for cannot deduce one from bare
    // nested braces.
    for (Stand s : {Stand{"cleanallstand", 50}, Stand{"feedallstand", 125}, Stand{"collectallstand", 200}}) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(getZooItemCost(s.name), 1000);
        EXPECT_EQ(getZooItemBucks(s.name), s.bucks);
        EXPECT_EQ(getItemTileDimensions(s.name), std::make_pair(4, 4));
        // 28800 seconds are 8 hours.
        EXPECT_EQ(getTycoonCollectDuration(s.name), 28800);
        EXPECT_EQ(getTycoonPayout(s.name), 800);
    }
    // The houses are habitat rows, so their rows answer first ...
    EXPECT_EQ(getTycoonCollectDuration("doodlehouse"), 14400);
    EXPECT_EQ(getTycoonPayout("doodlehouse"), 100);
    // ... and the fixed answers only count without them.
    zooItemsInfo.at("habitat")->items.clear();
    // With the habitat rows gone, 43200 seconds (12 hours) and 800 can only come from the fixed
    // answers.
    EXPECT_EQ(getTycoonCollectDuration("reptilehouse"), 43200);
    EXPECT_EQ(getTycoonPayout("reptilehouse"), 800);
}

TEST_F(CatalogueTest, PlaceLookupsAndTheirDefaults) {
    // These two values equal the defaults seen below for prize2500trash and nosuch, so they would
    // pass even if the row were not found. snowconestand, with 86400 and 500, is the case that
    // proves the search.
    EXPECT_EQ(getTycoonCollectDuration("cottoncandy"), 60);
    EXPECT_EQ(getTycoonPayout("cottoncandy"), 1);
    EXPECT_EQ(getTycoonCollectDuration("snowconestand"), 86400);
    EXPECT_EQ(getTycoonPayout("snowconestand"), 500);
    EXPECT_EQ(getZooItemBucks("snowconestand"), 15);
    EXPECT_EQ(getTycoonCollectDuration("desert"), 300);
    EXPECT_EQ(getTycoonPayout("pettinghouse"), 100);
    EXPECT_EQ(getTycoonCollectDuration("prize2500trash"), 60);  // decorations are not searched
    EXPECT_EQ(getTycoonPayout("nosuch"), 1);

    EXPECT_EQ(getItemTileDimensions("icecream"), std::make_pair(3, 4));
    EXPECT_EQ(getItemTileDimensions("zebrabench"), std::make_pair(1, 2));
    EXPECT_EQ(getItemTileDimensions("hgrass"), std::make_pair(4, 4));
    EXPECT_EQ(getItemTileDimensions("grass"), std::make_pair(1, 1));  // sidewalks are not searched
    EXPECT_EQ(getItemTileDimensions("nosuch"), std::make_pair(1, 1));

    EXPECT_EQ(getZooItemCost("tree"), 250);
    EXPECT_EQ(getZooItemCost("side2"), 10);
    // The zebra's own cost is 1000, so 150 is the default that nosuch gets too. An animal's price
    // has to be asked through getAnimalCost.
    EXPECT_EQ(getZooItemCost("zebra"), 150);  // animals are not searched
    EXPECT_EQ(getZooItemCost("nosuch"), 150);
    EXPECT_EQ(getZooItemBucks("nosuch"), 0);
    EXPECT_EQ(getZooItemBucks("tiki-tiger"), 15);

    EXPECT_EQ(getAnimationFrameCount("tiki-gold"), 3);
    EXPECT_EQ(getAnimationFrameCount("bench-aqua"), 1);
    // A known item without frames and an unknown name both give 0, so a caller cannot tell them
    // apart by this number.
    EXPECT_EQ(getAnimationFrameCount("tree"), 0);
    EXPECT_EQ(getAnimationFrameCount("nosuch"), 0);
    EXPECT_TRUE(isItemAwardPrize("prize2500trash"));
    EXPECT_TRUE(isItemAwardPrize("prize15days"));
    EXPECT_FALSE(isItemAwardPrize("tree"));
    EXPECT_FALSE(isItemAwardPrize("nosuch"));

    // These lookups take the list's key as well as the name, and say that nothing was found with
    // an empty optional where the ones above give a default.
    EXPECT_EQ(getItemImage2("deco", "tree"), "tree.png");
    EXPECT_EQ(getItemStoreImage("deco", "hibiscus"), "hibiscus.png");
    EXPECT_EQ(getItemZooId("sidewalk", "grass"), 24);
    EXPECT_EQ(getItemZooId("habitat", "doodlehouse"), 112);
    EXPECT_EQ(getItemZooId("expansion", "exp9x11"), std::nullopt);  // only the capital X matches
    EXPECT_EQ(getItemZooId("expansion", "exp9X11"), 1);
    // Oranges are a store item with id 1, but food is not one of the lists in zooItemsInfo, so
    // this lookup does not reach them.
    EXPECT_EQ(getItemImage2("food", "oranges"), std::nullopt);
    EXPECT_EQ(getItemStoreImage("nosuch", "tree"), std::nullopt);
}

TEST_F(CatalogueTest, StoreItemsById) {
    struct Case {
        const char* category;
        long long id;
        std::optional<std::string> zooname;
        std::string title;
        std::string subtitle;
        std::optional<std::string> image;
    };
    // A row without a zooname is an id that is not found: no name, no image, and empty texts. Food
    // ends at 25, so 26 is the first id past it. prize15days is found but has no texts. Id 112
    // exists among the habitats, yet habitat is not a category this store lookup serves.
    const Case table[] = {
        {"food", 1, "oranges", "Oranges", "Feeds for 4 hours", "orange.png"},
        {"food", 8, "organic tomatoes", "Organic Tomatoes", "Feeds for 8 hours", "organic-tomato.png"},
        {"food", 25, "boom", "Boom Chimp Bananas", "Feeds for 16 hours", "boomgoal.png"},
        {"food", 26, std::nullopt, "", "", std::nullopt},
        {"food", 0, std::nullopt, "", "", std::nullopt},
        {"coin", 1, "tip", "Zoo Tip", "25 coins for a great zoo", "tip.png"},
        {"coin", 2, std::nullopt, "", "", std::nullopt},
        {"buck", 7, "bonus", "Bonus Zoo Bucks", "25 coins for a great zoo", "zoobucks.png"},
        {"deco", 30, "daffodil-orange", "Orange Daffodils", "+1 Happiness", "daffodil-orange-store.png"},
        {"deco", 110, std::nullopt, "", "", std::nullopt},
        {"sidewalk", 30, "tile-giraffeprint", "Giraffe Print Sidewalk", "+1 Happiness", "tile-giraffeprint.png"},
        {"build", 100, "cottoncandy", "Cotton Candy Stand", "Pays 1 coins every 60 sec", "cottoncandy-store.png"},
        {"build", 109, "coffeestand", "Coffee Stand", "Pays 50 coins every 30 min", "coffeestand-store.png"},
        {"build", 112, "prize15days", "", "", "prize15days-store.png"},
        {"build", 107, std::nullopt, "", "", std::nullopt},
        {"decoration", 1, std::nullopt, "", "", std::nullopt},
        {"habitat", 112, std::nullopt, "", "", std::nullopt},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::string(c.category) + " " + std::to_string(c.id));
        EXPECT_EQ(getItemZooName(c.category, c.id), c.zooname);
        EXPECT_EQ(getItemTitle(c.category, c.id), c.title);
        EXPECT_EQ(getItemSubtitle(c.category, c.id), c.subtitle);
        EXPECT_EQ(getItemImage(c.category, c.id), c.image);
        // None of these rows has a frame type; the next test appends one that does.
        EXPECT_EQ(getItemFrameType(c.category, c.id), std::nullopt);
    }

    // By name the stands keep their own answers although buildings share their ids.
    struct ByName {
        const char* category;
        const char* name;
        std::string title;
        std::string subtitle;
    };
    // The category has to fit the name: cleanallstand has texts under build and none under deco.
    const ByName byName[] = {
        {"build", "cleanallstand", "Clean All Animals At Once :)", "$1,000 coins :)"},
        {"build", "feedallstand", "Feed All Animals At Once :)", "$1,000 coins :)"},
        {"build", "coffeestand", "Coffee Stand", "Pays 50 coins every 30 min"},
        {"deco", "daffodil-orange", "Orange Daffodils", "+1 Happiness"},
        {"sidewalk", "tile-giraffeprint", "Giraffe Print Sidewalk", "+1 Happiness"},
        {"deco", "cleanallstand", "", ""},
        {"build", "nosuchitem", "", ""},
        {"animal", "zebra", "", ""},
    };
    for (const ByName& c : byName) {
        SCOPED_TRACE(std::string(c.category) + " " + c.name);
        EXPECT_EQ(getItemTitleByName(c.category, c.name), c.title);
        EXPECT_EQ(getItemSubtitleByName(c.category, c.name), c.subtitle);
    }

    // The stand and house answers by id count where no building row has the id.
    auto& builds = zooItemsInfo.at("build")->items;
    // Building rows 109 to 114 go, the coffee stand among them. Id 109 answered "Coffee Stand" in
    // the table above and now falls through to the stand that cleans all animals.
    std::erase_if(builds, [](const auto& r) { return r->zooid >= 109 && r->zooid <= 114; });
    EXPECT_EQ(getItemTitle("build", 109), "Clean All Animals At Once :)");
    EXPECT_EQ(getItemTitle("build", 110), "Feed All Animals At Once :)");
    EXPECT_EQ(getItemTitle("build", 111), "Collect Habitats And Buildings At Once :)");
    EXPECT_EQ(getItemSubtitle("build", 110), "$1,000 coins :)");
    EXPECT_EQ(getItemImage("build", 109), "cleanallstand-store.png");
    EXPECT_EQ(getItemImage("build", 113), "animalhospital-store.png");
    // The answers behind the rows are not complete: 113 has an image but no title, and 110 has
    // texts but no zoo name.
    EXPECT_EQ(getItemTitle("build", 113), "");
    EXPECT_EQ(getItemZooName("build", 110), std::nullopt);
    // The stand answers belong to build alone; the same ids under deco find nothing.
    EXPECT_EQ(getItemTitle("deco", 110), "");
    EXPECT_EQ(getItemImage("deco", 113), std::nullopt);

    EXPECT_EQ(getItemsCount("food"), 25);
    EXPECT_EQ(getItemsCount("coin"), 1);
    EXPECT_EQ(getItemsCount("buck"), 1);
    EXPECT_EQ(getItemsCount("deco"), 71);
    EXPECT_EQ(getItemsCount("sidewalk"), 11);
    // This is counted after the erase above, so the removed building rows are not in it.
    EXPECT_EQ(getItemsCount("build"), 22);
    EXPECT_EQ(getItemsCount("animal"), std::nullopt);
    EXPECT_EQ(getItemsCount("decoration"), std::nullopt);
}

// Rows the backend appends are found after the built-in ones.
TEST_F(CatalogueTest, AppendedRowsAreFoundAfterBuiltInRows) {
    // One row is new, and two repeat a built-in name and id, to show which of the two rows
    // answers.
    zooItemsInfo.at("deco")->items.push_back(backendRow("deco", 500, "newdeco"));
    zooItemsInfo.at("deco")->items.push_back(backendRow("deco", 1, "tree"));
    zooItemsInfo.at("animal")->items.push_back(backendRow("animal", 1, "zebra"));

    EXPECT_EQ(getZooItemCost("newdeco"), 777);
    EXPECT_EQ(getItemTileDimensions("newdeco"), std::make_pair(2, 3));
    EXPECT_EQ(getItemZooName("deco", 500), "newdeco");
    EXPECT_EQ(getItemFrameType("deco", 500), "tree");
    // The frame type lookup takes "decoration" as well as "deco", which the zoo name lookup does
    // not.
    EXPECT_EQ(getItemFrameType("decoration", 500), "tree");
    EXPECT_EQ(getItemZooName("decoration", 500), std::nullopt);
    // The count follows the live list: 71 built-in decorations and the two pushed here.
    EXPECT_EQ(getItemsCount("deco"), 73);

    // Both trees have id 1, but the built-in one comes first in the list, so its cost of 250 wins
    // over 777, by name and by id alike.
    EXPECT_EQ(getZooItemCost("tree"), 250);
    EXPECT_EQ(getItemTitle("deco", 1), "Tree");
    EXPECT_EQ(getAnimalCost("zebra"), 1000);

    // A footprint text that reads as no number counts as one tile.
    auto odd = backendRow("deco", 501, "oddfoot");
    odd->xtiles = "";
    odd->ytiles = "two";
    zooItemsInfo.at("deco")->items.push_back(odd);
    EXPECT_EQ(getItemTileDimensions("oddfoot"), std::make_pair(1, 1));
}

TEST_F(CatalogueTest, Habitats) {
    auto zebra = getHabitatForAnimal("zebra");
    ASSERT_TRUE(zebra);
    EXPECT_EQ(zebra->zooname, "desert");
    EXPECT_EQ(zebra->zooid, 18);
    EXPECT_EQ(zebra->themes, "disco*magic*medieval*wizard");

    EXPECT_EQ(getHabitatForAnimal("sheep")->zooname, "pettinghouse");
    // There are two different fallbacks: an animal whose row names no habitat gets hgrass, an
    // unknown animal gets the desert.
    EXPECT_EQ(getHabitatForAnimal("fish1")->zooname, "hgrass");  // interiors name no habitat
    EXPECT_EQ(getHabitatForAnimal("nosuch")->zooname, "desert");

    auto grass = getHabitat("nosuch");
    ASSERT_TRUE(grass);
    // An unknown habitat name also answers with the hgrass row, so a result does not prove that
    // the name exists.
    EXPECT_EQ(grass->zooname, "hgrass");
    EXPECT_EQ(grass->zooimage, "hgrass.png");
    EXPECT_EQ(grass->title, "HGrass");
    EXPECT_EQ(grass->themes, "disco*magic*wizard");

    // The record is the caller's own.
    grass->themes = "changed";
    EXPECT_EQ(getHabitat("hgrass")->themes, "disco*magic*wizard");
    EXPECT_EQ(getItemImage2("habitat", "hgrass"), "hgrass.png");

    // The picture's name cannot be derived from the habitat's name; multipond2 uses multipond.png.
    EXPECT_EQ(getHabitat("multipond2")->zooimage, "multipond.png");
    // Here a later row of the same name wins.
    zooItemsInfo.at("multihabitat")->items.push_back(backendRow("multihabitat", 7, "pond"));
    EXPECT_EQ(getHabitat("pond")->zooid, 7);

    zooItemsInfo.at("habitat")->items.clear();
    // The fallbacks hgrass and desert are themselves rows of the habitat list, so emptying it
    // leaves nothing to fall back on and callers get an empty optional.
    EXPECT_EQ(getHabitat("nosuch"), std::nullopt);
    EXPECT_EQ(getHabitatForAnimal("zebra"), std::nullopt);
}

TEST_F(CatalogueTest, CrossBreeding) {
    // The order of the parents does not matter, and a digit at the end of a name is passed over:
    // monkey1 with lion gives monkey-lion. Parents without a child give empty text.
    const std::tuple<const char*, const char*, const char*> table[] = {
        {"tiger", "penguin", "penguin-tiger"},
        {"penguin", "tiger", "penguin-tiger"},
        {"monkey1", "lion", "monkey-lion"},
        {"lion", "monkey", "monkey-lion"},
        {"turtle", "elephant1", "elephant-turtle"},
        {"lion", "tiger", ""},
        {"tiger", "tiger", ""},
        {"nosuch", "", ""},
    };
    // Both halves of the returned pair hold the same child name for these cases.
    for (auto [a, b, child] : table)
        EXPECT_EQ(checkCrossBreeding(a, b), std::make_pair(std::string(child), std::string(child))) << a << "+" << b;
}

TEST_F(CatalogueTest, RandomNamesAndGenders) {
    std::set<std::string> female, male;
    std::set<int> genders;
    // The sets must equal the whole name lists afterwards, so 400 draws have to reach every name
    // at least once. If the lists grow much, the loop has to grow with them, or the test will fail
    // now and then by chance.
    for (int i = 0; i < 400; ++i) {
        female.insert(getFemaleName());
        male.insert(getMaleName());
        genders.insert(getRandomGender());
    }
    EXPECT_EQ(female, std::set<std::string>(std::begin(femaleNames), std::end(femaleNames)));
    EXPECT_EQ(male, std::set<std::string>(std::begin(maleNames), std::end(maleNames)));
    EXPECT_EQ(genders, (std::set<int>{0, 1}));
    for (const char* n : femaleNames) EXPECT_TRUE(std::string(n).size() >= 4 && std::string(n).size() <= 6) << n;
    for (const char* n : maleNames) EXPECT_TRUE(std::string(n).size() >= 3 && std::string(n).size() <= 7) << n;
}

TEST_F(CatalogueTest, FoodMiniGame) {
    for (const char* f : {"watermelons", "strawberries", "fish", "pears", "oranges", "grapefruit", "cabbages", "boom"})
        EXPECT_TRUE(hasFoodMiniGame(f)) << f;
    // The match is exact: boom has a mini game and Boom does not.
    for (const char* f : {"bananas", "organic tomatoes", "Boom", "", "nosuch"}) EXPECT_FALSE(hasFoodMiniGame(f)) << f;
    EXPECT_EQ(getAnimalMaskImage("zebra"), "animal-mask.png");
}

TEST_F(CatalogueTest, RandomDecorationIsNeverAPrize) {
    std::map<std::string, int> seen;
    // If the picks are even, each of the 70 names comes up about 43 times in 3000 draws, so a name
    // missing by chance is out of the question in practice.
    for (int i = 0; i < 3000; ++i) {
        auto pick = getRandomDecoration();
        ASSERT_TRUE(pick);
        // Name, picture and id of a pick must all belong to the same row.
        EXPECT_EQ(*getItemImage2("deco", pick->zooname), pick->zooimg);
        EXPECT_EQ(*getItemZooId("deco", pick->zooname), pick->zooid);
        ++seen[pick->zooname];
    }
    EXPECT_EQ(seen.count("prize2500trash"), 0u);
    // The list has 71 decorations, and the one prize among them is left out.
    EXPECT_EQ(seen.size(), 70u);

    // With nothing but prizes (or nothing at all) to draw from, there is no pick.
    auto& decos = zooItemsInfo.at("deco")->items;
    // Only the prize is left. A pick that kept drawing until it met something else would never
    // return here.
    std::erase_if(decos, [](const auto& r) { return r->zooname != "prize2500trash"; });
    EXPECT_EQ(getRandomDecoration(), std::nullopt);
    decos.clear();
    EXPECT_EQ(getRandomDecoration(), std::nullopt);
    // decos must not be used past this point, since the list it refers to may go with the map's
    // entry.
    zooItemsInfo.erase("deco");
    EXPECT_EQ(getRandomDecoration(), std::nullopt);
}

TEST_F(CatalogueTest, StartPutsTheOutdoorLists) {
    std::set<std::string> keys;
    for (const auto& [key, l] : zooItemsInfo) {
        keys.insert(key);
        // This compares pointers: the map shares the very list that the catalogue hands out and
        // holds no copy, so a row appended through one is seen through the other.
        EXPECT_EQ(l, content::getItemsInfoByCategory(key)) << key;
    }
    // The whole set is compared, so a list put in by mistake fails the test just as a missing one
    // does.
    EXPECT_EQ(keys, (std::set<std::string>{"animal", "build", "deco", "sidewalk", "habitat", "multihabitat",
                                           "cross-breeding", "expansion"}));
    // The indoor flooring "grass" is never what the outdoor zoo finds.
    EXPECT_EQ(getItemType("grass"), "sidewalk");
    // flooring is not among the eight keys above, so there is no list to search and the answer is
    // empty.
    EXPECT_EQ(getItemZooId("flooring", "grass"), std::nullopt);
}

}  // namespace
