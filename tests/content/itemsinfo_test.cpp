/*
 * Checks the item catalogue once it has been built from its JSON files: list sizes, chosen rows
 * field by field, rules that hold across rows, and texts taken from the translation tables. The
 * CatalogueTest cases read lists that are ready when the test body starts, through
 * getItemsInfoByCategory, row and list, or straight from the content containers. The two
 * CatalogueData cases run without that fixture, so they create a GameDriver and fill the
 * translation tables themselves. The catalogue is global state shared by pointer, so an edit made
 * through one handle shows through the others.
 */
#include "content/itemsinfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "catalogue_fixture.h"
#include "core/translation.h"
#include "platform/files.h"
#include "platform/json.h"

using cataloguetest::CatalogueTest;
using content::getItemsInfoByCategory;

namespace {

TEST_F(CatalogueTest, EveryListHasItsBuiltInSize) {
    // Adding or removing a row in one of these lists means changing its number here, and can shift
    // the row positions used by later cases.
    const std::pair<const char*, size_t> sizes[] = {
        {"animal", 161},   {"habitat", 10}, {"multihabitat", 3}, {"build", 28}, {"deco", 71},     {"sidewalk", 11},
        {"expansion", 11}, {"flooring", 3}, {"wall", 1},         {"doors", 1},  {"floordeco", 1}, {"walldeco", 4}};
    for (auto [key, size] : sizes) {
        auto l = getItemsInfoByCategory(key);
        ASSERT_TRUE(l) << key;
        EXPECT_EQ(l->items.size(), size) << key;
        EXPECT_TRUE(l->pairs.empty()) << key;
        for (const auto& r : l->items) EXPECT_EQ(r->category, key) << r->zooname;
    }
    ASSERT_TRUE(getItemsInfoByCategory("cross-breeding"));
    EXPECT_EQ(getItemsInfoByCategory("cross-breeding")->pairs.size(), 19u);
    // Food, coin and buck rows live in containers of their own, so a lookup by those names finds
    // nothing, just as for an unknown or empty name.
    for (const char* none : {"food", "coin", "buck", "nosuch", ""}) EXPECT_FALSE(getItemsInfoByCategory(none)) << none;

    EXPECT_EQ(content::foodItems.size(), 25u);
    EXPECT_EQ(content::coinItems.size(), 1u);
    EXPECT_EQ(content::buckItems.size(), 1u);
    EXPECT_EQ(content::awardsInfo.size(), 2u);
}

TEST_F(CatalogueTest, ListsAreSharedNotCopied) {
    auto a = getItemsInfoByCategory("animal");
    auto b = getItemsInfoByCategory("animal");
    // Equality here compares handles: both lookups must yield the same list object, not two lists
    // with equal rows.
    ASSERT_EQ(a, b);
    EXPECT_EQ(content::zooItemsInfo.at("animal"), a);

    // The address is kept to compare after the list has grown. The list holds pointers to records,
    // so growth can relocate the pointers while the record stays where it was.
    const content::ItemInfo* first = a->items.front().get();
    a->items.push_back(content::makeItemInfo(9, "newanimal", "newanimal.png", "", "", "", 1, "animal", false, 1,
                                             "animal1.mp3", 1, 1, 0, 0, 0, 0, "1", "1", "", "", "", 1, 1, 0, 0, 0, ""));
    for (int i = 0; i < 500; ++i) a->items.push_back(std::make_shared<content::ItemInfo>());
    EXPECT_EQ(b->items.front().get(), first);  // appending never moves a record
    EXPECT_EQ(b->items[161]->zooname, "newanimal");

    a->items.front()->instore = 0;
    EXPECT_EQ(content::zooItemsInfo.at("animal")->items.front()->instore, 0);
}

// The animal rows the stores, the nursery and the lookups depend on.
TEST_F(CatalogueTest, AnimalRows) {
    // One expected row. position counts from 1: the list has 161 animals and 161 is its last row,
    // duck-female. Neither name nor zooid could replace it, as both zebra rows share a name, and
    // polar-bear, penguin-tiger, reindeer and the male moose share zooid 1.
    struct Expected {
        size_t position;
        const char* zooname;
        int gender;
        long long zooid, cost, zoobucks;
        int level;
        long long cleantime, nurserytime;
        const char* habitat;
        int cageid, instore;
        const char* sound;
        const char* title;
    };
    // Ordinary rows are mixed with special ones: dolphin, fish-yellow-giraffe and chameleon have
    // cageid 3 or 4 and no habitat, penguin-tiger has no title, and reindeer and moose have a
    // title but are not in the store.
    const Expected table[] = {
        {1, "zebra", 1, 3, 1000, 0, 0, 1800, 14400, "desert", 1, 1, "animal2.mp3", "Boy Zebra"},
        {2, "zebra", 0, 3, 1000, 0, 2, 1800, 14400, "desert", 1, 1, "animal2.mp3", "Girl Zebra"},
        {37, "lion", 1, 37, 5500, 0, 19, 10800, 43200, "pond", 1, 1, "animal1.mp3", "Boy Lion"},
        {38, "lion", 0, 38, 5500, 0, 19, 10800, 43200, "pond", 1, 1, "animal1.mp3", "Girl Lion"},
        {53, "polar-bear", 1, 1, 35000, 0, 45, 18000, 111600, "hsnow", 1, 1, "animal1.mp3", "Boy Polar Bear"},
        {59, "penguin-tiger", 0, 1, 4800, 0, 0, 7200, 14400, "pond", 1, 0, "animal1.mp3", ""},
        {83, "dolphin", 0, 211, 50000, 0, 0, 56600, 86400, "", 3, 1, "animal1.mp3", "Dolphin"},
        {86, "reindeer", 0, 1, 35000, 0, 45, 18000, 111600, "hsnow", 1, 0, "animal1.mp3", "Girl Reindeer"},
        {97, "sheep", 1, 401, 10, 35, 25, 56600, 60, "pettinghouse", 1, 1, "animal1.mp3", "Boy Sheep"},
        {99, "moose", 1, 1, 5500, 0, 0, 56600, 86400, "hgrass", 1, 0, "animal1.mp3", "Boy Moose"},
        {100, "moose", 0, 2, 5500, 0, 0, 56600, 86400, "hgrass", 1, 0, "animal1.mp3", "Girl Moose"},
        {105, "goat", 0, 406, 0, 20, 25, 56600, 60, "pettinghouse", 1, 1, "animal1.mp3", "Girl Goat"},
        {106, "alpaca", 1, 406, 0, 50, 25, 56600, 60, "pettinghouse", 1, 1, "animal1.mp3", "Boy Alpaca"},
        {120, "fish-yellow-giraffe", 1, 224, 120000, 20, 0, 56600, 48200, "", 3, 1, "animal1.mp3",
         "Boy Yellow Giraffe Fish"},
        {128, "chameleon", 1, 305, 109500, 125, 0, 56600, 43200, "", 4, 1, "animal1.mp3", "Boy Chameleon"},
        {135, "bear-black", 0, 51, 38500, 0, 9, 42700, 83600, "hgrass", 1, 1, "animal1.mp3", "Girl Bear"},
        {136, "blue-dart-frog", 1, 501, 5000, 100, 25, 56600, 60, "multipond", 1, 1, "animal1.mp3",
         "Boy Blue Dart Frog"},
        {160, "duck-male", 1, 515, 85000, 0, 25, 56600, 60, "multipond2", 1, 1, "animal1.mp3", "Boy Duck"},
        {161, "duck-female", 0, 516, 85000, 25, 25, 56600, 60, "multipond2", 1, 1, "animal1.mp3", "Girl Duck"},
    };
    for (const Expected& e : table) {
        const content::ItemInfo& r = row("animal", e.position);
        SCOPED_TRACE(std::to_string(e.position) + " " + e.zooname);
        EXPECT_EQ(r.zooname, e.zooname);
        EXPECT_EQ(r.gender, e.gender);
        EXPECT_EQ(r.zooid, e.zooid);
        EXPECT_EQ(r.cost, e.cost);
        EXPECT_EQ(r.zoobucks, e.zoobucks);
        EXPECT_EQ(r.level, e.level);
        EXPECT_EQ(r.cleantime, e.cleantime);
        EXPECT_EQ(r.nurserytime, e.nurserytime);
        EXPECT_EQ(r.habitat, e.habitat);
        EXPECT_EQ(r.cageid, e.cageid);
        EXPECT_EQ(r.instore, e.instore);
        EXPECT_EQ(r.sound, e.sound);
        EXPECT_EQ(r.title, e.title);
        // The picture name follows from the item name, so both zebra rows must give zebra.png and
        // the table needs no column for it.
        EXPECT_EQ(r.zooimg, std::string(e.zooname) + ".png");
    }
    EXPECT_EQ(row("animal", 39).description, "Fun Horse");
    EXPECT_EQ(row("animal", 29).maskimg, "stegosaurus-mask.png");
    EXPECT_EQ(row("animal", 17).trainimg, "animal-training.png");
    EXPECT_EQ(row("animal", 97).maskimg, "");
    EXPECT_EQ(row("animal", 73).maskimg, "fish1-mask.png");
}

TEST_F(CatalogueTest, AnimalListInvariants) {
    const auto& animals = list("animal").items;
    int males = 0, bred = 0, offered = 0, loud = 0;
    for (size_t i = 0; i < animals.size(); ++i) {
        const auto& r = *animals[i];
        males += r.gender == 1;
        offered += r.instore == 1;
        loud += r.sound == "animal2.mp3";
        if (r.crossbreeding) {
            // A bred animal has no title or store picture and is not for sale. By the totals
            // below, 161 - 141 = 20 rows are not offered and 16 of them are bred; the reindeer and
            // both moose are among the other four.
            ++bred;
            EXPECT_EQ(r.title, "") << r.zooname;
            EXPECT_EQ(r.storeimg, "") << r.zooname;
            EXPECT_EQ(r.instore, 0) << r.zooname;
        }
        // The male row of a pair comes first and agrees with the female row in
        // every field a name lookup reads.
        if (r.gender == 1 && i + 1 < animals.size() && animals[i + 1]->zooname == r.zooname) {
            // Title, zooid and level are not compared because they may differ within a pair: the
            // zebras have levels 0 and 2, the moose zooids 1 and 2. The bound check on i + 1 must
            // come first, or the last row would read past the end.
            const auto& f = *animals[i + 1];
            EXPECT_EQ(f.gender, 0) << r.zooname;
            EXPECT_EQ(f.cost, r.cost) << r.zooname;
            EXPECT_EQ(f.zoobucks, r.zoobucks) << r.zooname;
            EXPECT_EQ(f.cleantime, r.cleantime) << r.zooname;
            EXPECT_EQ(f.nurserytime, r.nurserytime) << r.zooname;
            EXPECT_EQ(f.habitat, r.habitat) << r.zooname;
            EXPECT_EQ(f.sound, r.sound) << r.zooname;
        }
        EXPECT_EQ(r.xtiles, "1");
        EXPECT_EQ(r.collecttime, 0);
        EXPECT_EQ(r.isawardprize, 0);
    }
    EXPECT_EQ(males, 72);
    EXPECT_EQ(bred, 16);
    EXPECT_EQ(offered, 141);
    EXPECT_EQ(loud, 8);

    // Every offspring of a breeding pair is a bred-only animal row.
    for (const auto& pair : list("cross-breeding").pairs) {
        // The name alone is not enough; the matching row must also carry the crossbreeding flag.
        // There are 19 pairs but 16 flagged rows, so some pairs share an offspring.
        bool found = false;
        for (const auto& r : animals) found = found || (r->zooname == pair->crossbreeding && r->crossbreeding);
        EXPECT_TRUE(found) << pair->crossbreeding;
    }
}

// Spot rows of every other table, including the rows whose values break the
// category's rule.
TEST_F(CatalogueTest, PlaceAndThingRows) {
    // Category and position together pick the row, since names repeat across lists: grass is both
    // a sidewalk and a flooring. The zooid cannot stand in for the position, as deco 14 has zooid
    // 14 but deco 24 has 30.
    struct Expected {
        const char* category;
        size_t position;
        long long zooid;
        const char* zooname;
        const char* storeimg;
        const char* title;
        const char* description;
        long long cost, zoobucks;
        int level;
        const char* xtiles;
        const char* ytiles;
        long long collecttime, collectpay;
        int instore, isawardprize, framecount;
    };
    // collecttime is in seconds and agrees with descriptions that state a payout: icecream has
    // 7200 and 300, shown as 300 coins every 2 hr. Among the exceptions are pumpkin-5, which uses
    // the store picture of pumpkin-2, and prize2500trash, a deco row with a collect time and pay.
    const Expected table[] = {
        {"habitat", 1, 18, "desert", "", "Desert", "Desert", 0, 0, 0, "4", "4", 300, 10, 0, 0, 0},
        {"habitat", 8, 112, "doodlehouse", "doodlehouse-store.png", "doodlehouse", "Doodle House", 0, 0, 0, "4", "4",
         14400, 100, 0, 0, 0},
        {"multihabitat", 1, 1, "pettinghouse", "", "Petting House", "", 0, 200, 0, "4", "4", 14400, 100, 0, 0, 0},
        {"multihabitat", 3, 3, "multipond2", "", "Pond", "", 50000, 0, 0, "4", "4", 14400, 100, 0, 0, 0},
        {"build", 1, 100, "cottoncandy", "cottoncandy-store.png", "Cotton Candy Stand", "Pays 1 coins every 60 sec",
         3000, 0, 2, "2", "2", 60, 1, 1, 0, 0},
        {"build", 5, 104, "icecream", "icecream-store.png", "Ice Cream Shop", "Pays 300 coins every 2 hr", 7000, 0, 15,
         "3", "4", 7200, 300, 1, 0, 0},
        {"build", 12, 112, "prize15days", "prize15days-store.png", "", "", 0, 0, 1, "4", "4", 86400, 100, 0, 1, 0},
        {"build", 28, 128, "snowconestand", "snowconestand-store.png", "Snow Cone Stand", "Pays 500 coins every 24 hr",
         40000, 15, 16, "2", "2", 86400, 500, 1, 0, 0},
        {"deco", 1, 1, "tree", "tree-store.png", "Tree", "+1 Happiness", 250, 0, 0, "1", "1", 0, 0, 1, 0, 0},
        {"deco", 14, 14, "cherrytree", "cherrytree-store.png", "Cherry Tree", "Sweet cherries all summer", 1400, 0, 25,
         "1", "1", 0, 0, 1, 0, 0},
        {"deco", 24, 30, "daffodil-orange", "daffodil-orange-store.png", "Orange Daffodils", "+1 Happiness", 900, 0, 24,
         "1", "1", 0, 0, 1, 0, 0},
        {"deco", 33, 39, "pumpkin-5", "pumpkin-2-store.png", "Halloween Pumpkin", "+1 Happiness", 100, 0, 0, "1", "1",
         0, 0, 0, 0, 0},
        {"deco", 39, 45, "zebrabench", "zebrabench-store.png", "Zebra Park Bench", "+1 Happiness", 2000, 0, 0, "1", "2",
         0, 0, 1, 0, 0},
        {"deco", 43, 53, "windmill", "windmill-store.png", "Windmill", "+1 Happiness", 2500, 0, 0, "1", "1", 0, 0, 1, 0,
         0},
        {"deco", 56, 64, "tiki-cheetah", "tiki-cheetah-store.png", "Cheetah Tiki", "+1 Happiness", 35000, 15, 0, "1",
         "1", 0, 0, 1, 0, 3},
        {"deco", 59, 68, "hibiscus", "hibiscus.png", "Hibiscus", "+2 Happiness", 2550, 5, 18, "1", "1", 0, 0, 1, 0, 0},
        {"deco", 71, 80, "prize2500trash", "prize2500-store.png", "", "", 0, 0, 1, "3", "3", 86400, 100, 0, 1, 3},
        {"sidewalk", 1, 24, "grass", "grass-store.png", "Sidewalk", "+1 Happiness", 10, 0, 6, "1", "1", 0, 0, 1, 0, 0},
        {"sidewalk", 7, 30, "tile-giraffeprint", "tile-giraffeprint.png", "Giraffe Print Sidewalk", "+1 Happiness", 10,
         0, 25, "1", "1", 0, 0, 1, 0, 0},
        {"expansion", 1, 1, "exp9X11", "expansion3.png", "9x11", "Large Zoo", 10000, 0, 4, "9", "11", 0, 0, 1, 0, 0},
        {"expansion", 11, 11, "exp48x48", "expansion3.png", "48x48", "Super Duper Ultimate Zoo", 2500000, 0, 44, "48",
         "48", 0, 0, 1, 0, 0},
        {"flooring", 1, 1, "grass", "grass-store.png", "Grass", "Grass", 3000, 0, 1, "1", "1", 0, 0, 1, 0, 0},
        {"walldeco", 2, 2, "walldeco2", "walldeco2-store.png", "Blue Cactus", "+3 Happiness", 500, 0, 1, "3", "3", 0, 0,
         1, 0, 0},
    };
    for (const Expected& e : table) {
        const content::ItemInfo& r = row(e.category, e.position);
        SCOPED_TRACE(std::string(e.category) + " " + std::to_string(e.position));
        EXPECT_EQ(r.zooid, e.zooid);
        EXPECT_EQ(r.zooname, e.zooname);
        EXPECT_EQ(r.storeimg, e.storeimg);
        EXPECT_EQ(r.title, e.title);
        EXPECT_EQ(r.description, e.description);
        EXPECT_EQ(r.cost, e.cost);
        EXPECT_EQ(r.zoobucks, e.zoobucks);
        EXPECT_EQ(r.level, e.level);
        EXPECT_EQ(r.xtiles, e.xtiles);
        EXPECT_EQ(r.ytiles, e.ytiles);
        EXPECT_EQ(r.collecttime, e.collecttime);
        EXPECT_EQ(r.collectpay, e.collectpay);
        EXPECT_EQ(r.instore, e.instore);
        EXPECT_EQ(r.isawardprize, e.isawardprize);
        EXPECT_EQ(r.framecount, e.framecount);
    }
    EXPECT_EQ(row("habitat", 5).themes, "disco*magic*wizard");

    int prizes = 0;
    for (size_t i = 1; i <= 28; ++i) {
        bool prize = row("build", i).isawardprize == 1;
        prizes += prize;
        // Checks both directions: a prize outside rows 11 to 26 fails, and so does an ordinary
        // building inside them. That range holds 26 - 11 + 1 = 16 rows, the total checked after
        // the loop.
        EXPECT_EQ(prize, i >= 11 && i <= 26) << i;
        if (prize) {
            // rfind with start 0 can match only at the beginning, so a result of 0 means the name
            // starts with prize.
            EXPECT_EQ(row("build", i).zooname.rfind("prize", 0), 0u);
        }
    }
    EXPECT_EQ(prizes, 16);
    for (const auto& r : list("expansion").items) EXPECT_EQ(r->cageid, 1) << r->zooname;
    for (const char* indoor : {"flooring", "wall", "doors", "floordeco", "walldeco"})
        for (const auto& r : list(indoor).items) EXPECT_EQ(r->cageid, 5) << r->zooname;
    // Animated decorations are included, such as tiki-cheetah with its framecount of 3.
    for (const auto& r : list("deco").items) EXPECT_FALSE(r->frametype) << r->zooname;
}

TEST_F(CatalogueTest, FoodTipBonusAndAwardRows) {
    // These containers are indexed from 0, unlike row(), so 24 is the last of the 25 foods. The
    // image name is not derived from the item name: organic tomatoes uses organic-tomato.png.
    const auto& tomato = content::foodItems.at(7);
    EXPECT_EQ(tomato.zooname, "organic tomatoes");
    EXPECT_EQ(tomato.image, "organic-tomato.png");
    EXPECT_EQ(tomato.title, "Organic Tomatoes");
    EXPECT_EQ(tomato.subtitle, "Feeds for 8 hours");
    const auto& boom = content::foodItems.at(24);
    EXPECT_EQ(boom.zooname, "boom");
    EXPECT_EQ(boom.cost, 150);
    EXPECT_EQ(boom.subtitle, "Feeds for 16 hours");
    EXPECT_EQ(content::foodItems.at(1).subtitle, "Feeds for 1 hour");

    const auto& tip = content::coinItems.at(0);
    const auto& bonus = content::buckItems.at(0);
    EXPECT_EQ(tip.zooname, "tip");
    EXPECT_EQ(tip.cost, 25);
    EXPECT_EQ(tip.title, "Zoo Tip");
    EXPECT_EQ(bonus.zooname, "bonus");
    EXPECT_EQ(bonus.image, "zoobucks.png");
    EXPECT_EQ(bonus.subtitle, tip.subtitle);

    const auto& trash = content::awardsInfo.at(1);
    EXPECT_EQ(trash.awardtype, content::awardTrashCategory);
    EXPECT_EQ(trash.awardtitle, "award_trash_1000_title");  // kept as a key
    EXPECT_EQ(trash.awardtotal, 2500);
    // An award names its prize by zooname, and the row can be in different lists: prize2500trash
    // is deco row 71 and prize15days is build row 12.
    EXPECT_EQ(trash.prizeitemname, "prize2500trash");
    EXPECT_EQ(content::awardsInfo.at(0).prizeitemname, "prize15days");
}

// Texts are finished when the rows are built and keep that language.
TEST_F(CatalogueTest, TextsKeepTheLanguageOfTheBuild) {
    cataloguetest::buildCatalogue("german");
    EXPECT_EQ(row("animal", 1).title, "Zebra (Männchen)");
    EXPECT_EQ(row("animal", 160).title, "Männchen Ente");
    EXPECT_EQ(row("build", 2).description, "Zahlt 7 Münzen alle 5 Min.");
    EXPECT_EQ(row("deco", 42).title, "Gepard Baum");
    EXPECT_EQ(content::buckItems.at(0).title, "Bonus Zoo Bucks");
    EXPECT_EQ(content::buckItems.at(0).subtitle, content::coinItems.at(0).subtitle);
    EXPECT_EQ(row("habitat", 1).title, "Desert");  // a fixed text

    // Switching the key without a rebuild leaves the finished row texts in German. The award title
    // is stored as a key and looked up on demand, so it comes out in French at once.
    core::translationKey = "french";
    EXPECT_EQ(row("animal", 1).title, "Zebra (Männchen)");
    EXPECT_EQ(core::getTranslationText(content::awardsInfo.at(0).awardtitle), "15 jours au zoo");
}

// Every key the data files name has a text in all ten languages, so no row is
// built with the stand-in text of a missing key.
TEST(CatalogueData, EveryKeyIsTranslatedInEveryLanguage) {
    testsupport::GameDriver driver;
    core::buildTranslationTables();

    std::set<std::string> keys;
    // Walks a document to any depth and gathers the string values of members called key. It is a
    // std::function because a lambda held in auto could not call itself by name. An object that
    // has a key is still searched further; plain values end the recursion.
    std::function<void(const platform::Json&)> collect = [&](const platform::Json& v) {
        if (v.is_object()) {
            if (v.contains("key") && v["key"].is_string()) keys.insert(v["key"].get<std::string>());
            for (const auto& [k, child] : v.items()) collect(child);
        } else if (v.is_array()) {
            for (const auto& child : v) collect(child);
        }
    };
    for (const std::string name : {"animal", "habitat", "multihabitat", "build", "deco", "sidewalk", "expansion",
                                   "flooring", "wall", "doors", "floordeco", "walldeco", "food", "coin", "buck"}) {
        auto text = platform::files::readFile(platform::files::resourceDir() + "/catalogue/" + name + ".json");
        ASSERT_TRUE(text) << name;
        auto doc = platform::parseJson(*text);
        ASSERT_TRUE(doc) << name;
        collect(*doc);
    }
    // Awards hold their title key as a plain string in awardtitle, not in an object with a key
    // member, so collect would miss it and the rows are read by hand.
    auto awards = platform::parseJson(
        platform::files::readFile(platform::files::resourceDir() + "/catalogue/awards.json").value_or(""));
    ASSERT_TRUE(awards);
    for (const auto& award : (*awards)["rows"]) keys.insert(award["awardtitle"].get<std::string>());
    // Without this, an empty set would let the loops below pass with nothing checked.
    EXPECT_GT(keys.size(), 200u);
    for (const char* language : core::kLanguageKeys) {
        const auto& table = core::translation[language];
        // Tests that the key is present, not how the text reads. The non-fatal check goes on after
        // a miss, so one run lists the gaps in all languages.
        for (const std::string& key : keys) EXPECT_TRUE(table.count(key)) << language << ": " << key;
    }
}

// A catalogue file that is missing or not JSON leaves its list empty; the
// rest of the catalogue is built.
TEST(CatalogueData, BrokenFilesLeaveTheirListEmpty) {
    testsupport::GameDriver driver;
    core::buildTranslationTables();
    const std::string original = platform::files::resourceDir();
    const std::string dir = testsupport::makeTempDir("wildnest-catalogue");
    platform::files::makeDirs(dir + "/catalogue");
    // Two intact files serve as the control: their lists must fill although the files around them
    // are broken or absent.
    for (const char* name : {"habitat", "food"}) {
        auto text = platform::files::readFile(original + "/catalogue/" + name + ".json");
        ASSERT_TRUE(text);
        platform::files::writeFile(dir + "/catalogue/" + name + ".json", *text);
    }
    // Three kinds of damage are covered: animal.json breaks off inside an object, build.json is
    // valid JSON whose rows is a number, and the other files, awards among them, do not exist in
    // the directory.
    platform::files::writeFile(dir + "/catalogue/animal.json", "{\"rows\": [ {\"zooname\": ");
    platform::files::writeFile(dir + "/catalogue/build.json", "{\"rows\": 5}");
    platform::files::setResourceDir(dir);

    // The build reads the files here and keeps the results in memory, so the real directory can be
    // restored and the temporary one removed before the checks.
    content::buildItemsInfo();
    platform::files::setResourceDir(original);
    testsupport::removeTree(dir);

    EXPECT_EQ(getItemsInfoByCategory("habitat")->items.size(), 10u);
    EXPECT_EQ(content::foodItems.size(), 25u);
    // A category whose file failed still has a list object, which is dereferenced here; an unknown
    // name has none.
    EXPECT_TRUE(getItemsInfoByCategory("animal")->items.empty());
    EXPECT_TRUE(getItemsInfoByCategory("build")->items.empty());
    EXPECT_TRUE(getItemsInfoByCategory("cross-breeding")->pairs.empty());
    EXPECT_TRUE(content::awardsInfo.empty());
}

}  // namespace
