/*
 * Turns the JSON rows of the resource folder into the records held by one global, `itemsInfo`.
 * buildItemsInfo() clears that global, takes each file through readRows() and turns every row into
 * a record, reading fields with str(), num() and small() and resolving text with catalogueText().
 * Rows keep their file order all the way. The translations and the main scene's cage are consulted
 * during the build, so both must be settled before it runs. Lists are shared by pointer, so a
 * holder that fetched one before a rebuild still has the old list.
 */
#include "content/itemsinfo.h"

#include <map>

#include "core/buildsettings.h"
#include "core/translation.h"
#include "platform/files.h"
#include "platform/resets.h"

namespace content {

// The references `foodItems`, `coinItems`, `buckItems` and `awardsInfo` in the header are bound to
// members of this object, so its contents may be replaced but the object itself has to stay.
ItemsInfo itemsInfo;

namespace {

using platform::Json;
using platform::jsonGet;

// The rows of "catalogue/<name>.json"; empty when the file is missing or broken.
std::vector<Json> readRows(const std::string& name) {
    std::string path = platform::files::pathFor("catalogue/" + name + ".json", platform::BaseDir::Resource);
    // An empty path counts as a missing file, so both cases end in the same message and an empty
    // result.
    auto text = path.empty() ? std::nullopt : platform::files::readFile(path);
    if (!text) {
        core::printDebug("catalogue: cannot read " + name + ".json");
        return {};
    }
    auto doc = platform::parseJson(*text);
    // The conditional yields a value, not a reference into `doc`, and binding it to a const
    // reference keeps that value alive to the end of the function. A document that failed to parse
    // becomes a null value and fails the array test below.
    const Json& rows = doc ? jsonGet(*doc, "rows") : Json();
    if (!rows.is_array()) {
        core::printDebug("catalogue: " + name + ".json holds no rows");
        return {};
    }
    // The rows are copied out, so callers can loop over the result after the parsed document is
    // gone.
    return rows.get<std::vector<Json>>();
}

// Numbers reach the translation as doubles. Anything that is neither number nor string, a null
// included, gives a default value.
core::TranslationValue placeholderValue(const Json& v) {
    if (v.is_number()) return core::TranslationValue(v.get<double>());
    if (v.is_string()) return core::TranslationValue(v.get<std::string>());
    return {};
}

std::string str(const Json& row, const char* field) { return platform::jsonString(jsonGet(row, field)); }
long long num(const Json& row, const char* field) { return platform::jsonInt(jsonGet(row, field)); }
// Narrows a 64-bit number without a range check, so fields read this way must fit an int.
int small(const Json& row, const char* field) { return static_cast<int>(num(row, field)); }

int cageOf(const Json& row) {
    // Expansions belong to whatever cage the main scene is.
    const Json& v = jsonGet(row, "cageid");
    // The cage is fixed at the moment the row is built: if the main scene is cage 2 then, the
    // record stores 2 and does not follow a later change of scene.
    if (v.is_string() && v.get<std::string>() == "mainscene") return core::getMainSceneCageID();
    return static_cast<int>(platform::jsonInt(v));
}

ItemInfoPtr itemFromRow(const Json& row) {
    // The 28 arguments are matched by position alone. Many neighbours share a type, so two swapped
    // fields, such as the clean and nursery times, would still compile and fill the wrong members.
    return makeItemInfo(num(row, "zooid"), str(row, "zooname"), str(row, "zooimg"), str(row, "storeimg"),
                        catalogueText(jsonGet(row, "title")), catalogueText(jsonGet(row, "description")),
                        num(row, "cost"), str(row, "category"), platform::jsonBool(jsonGet(row, "crossbreeding")),
                        small(row, "gender"), str(row, "sound"), num(row, "cleantime"), num(row, "nurserytime"),
                        num(row, "collecttime"), num(row, "collectpay"), small(row, "level"), small(row, "keepers"),
                        str(row, "xtiles"), str(row, "ytiles"), str(row, "habitat"), str(row, "maskimg"),
                        str(row, "trainimg"), cageOf(row), small(row, "instore"), num(row, "zoobucks"),
                        small(row, "isawardprize"), small(row, "framecount"), str(row, "themes"));
}

CurrencyItem currencyFromRow(const Json& row) {
    CurrencyItem c;
    c.title = catalogueText(jsonGet(row, "title"));
    c.subtitle = catalogueText(jsonGet(row, "subtitle"));
    c.image = str(row, "image");
    c.cost = num(row, "cost");
    c.zooid = num(row, "zooid");
    c.zooname = str(row, "zooname");
    c.zooimage = str(row, "zooimage");
    c.time = num(row, "time");
    c.levelrequired = small(row, "levelrequired");
    c.keepersrequired = small(row, "keepersrequired");
    return c;
}

}  // namespace

std::string catalogueText(const Json& value) {
    // Fixed text is returned as it stands, without a look at the translations.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object()) {
        const Json& key = jsonGet(value, "key");
        // An object without a text key cannot be translated and counts as empty text.
        if (!key.is_string()) return "";
        return core::getTranslationText(key.get<std::string>(), placeholderValue(jsonGet(value, "x")),
                                        placeholderValue(jsonGet(value, "y")));
    }
    if (value.is_array()) {
        std::string joined;
        for (size_t i = 0; i < value.size(); ++i) {
            // The blank depends on position, not on content: ["A", "B"] gives "A B", while an
            // empty middle part, as in ["A", "", "B"], leaves two blanks. Parts may themselves be
            // lists, since each goes through this same function.
            if (i) joined += ' ';
            joined += catalogueText(value[i]);
        }
        return joined;
    }
    // Numbers, booleans and null are not text values and give an empty string.
    return "";
}

ItemInfoPtr makeItemInfo(long long zooid, std::string zooname, std::string zooimg, std::string storeimg,
                         std::string title, std::string description, long long cost, std::string category,
                         bool crossbreeding, int gender, std::string sound, long long cleantime, long long nurserytime,
                         long long collecttime, long long collectpay, int level, int keepers, std::string xtiles,
                         std::string ytiles, std::string habitat, std::string maskimg, std::string trainimg, int cageid,
                         int instore, long long zoobucks, int isawardprize, int framecount, std::string themes) {
    // Every field but `frametype` is overwritten below, so the defaults in ItemInfo, such as "1"
    // for `xtiles`, do not survive for a row that lacks the field.
    auto r = std::make_shared<ItemInfo>();
    r->zooid = zooid;
    r->zooname = std::move(zooname);
    r->zooimg = std::move(zooimg);
    r->storeimg = std::move(storeimg);
    r->title = std::move(title);
    r->description = std::move(description);
    r->cost = cost;
    r->category = std::move(category);
    r->crossbreeding = crossbreeding;
    r->gender = gender;
    r->sound = std::move(sound);
    r->cleantime = cleantime;
    r->nurserytime = nurserytime;
    r->collecttime = collecttime;
    r->collectpay = collectpay;
    r->level = level;
    r->keepers = keepers;
    r->xtiles = std::move(xtiles);
    r->ytiles = std::move(ytiles);
    r->habitat = std::move(habitat);
    r->maskimg = std::move(maskimg);
    r->trainimg = std::move(trainimg);
    r->cageid = cageid;
    r->instore = instore;
    r->zoobucks = zoobucks;
    r->isawardprize = isawardprize;
    r->framecount = framecount;
    r->themes = std::move(themes);
    return r;
}

CrossBreedingInfoPtr makeCrossBreedingInfo(std::string animal1, std::string animal2, std::string crossbreeding) {
    // The parents are stored in the order given; matching them in either order is left to the
    // lookup. The braces fill members by declaration order, so reordering the struct would mix up
    // the three names.
    return std::make_shared<CrossBreedingInfo>(
        CrossBreedingInfo{std::move(animal1), std::move(animal2), std::move(crossbreeding)});
}

AwardInfo makeAwardInfo(std::string awardtype, std::string awardtitle, std::string awarditemslist,
                        std::string awardimage, long long awardtotal, std::string prizeitemname) {
    // `awardtitle` is stored untouched because it is a translation key, unlike item titles, which
    // arrive here already translated.
    return AwardInfo{std::move(awardtype), std::move(awardtitle),   std::move(awarditemslist), std::move(awardimage),
                     awardtotal,           std::move(prizeitemname)};
}

void buildItemsInfo() {
    // The loops below only append, so without this a second build would double every table.
    resetItemsInfo();

    // A food is known by its position, so the order of rows in the file is its numbering: the
    // first row is food 1, at element 0. Inserting a row in the middle renumbers all those after
    // it.
    for (const Json& row : readRows(foodCategory)) {
        foodItems.push_back(FoodItem{catalogueText(jsonGet(row, "title")), catalogueText(jsonGet(row, "subtitle")),
                                     str(row, "image"), num(row, "cost"), str(row, "zooname")});
    }
    for (const Json& row : readRows(coinCategory)) coinItems.push_back(currencyFromRow(row));
    for (const Json& row : readRows(buckCategory)) buckItems.push_back(currencyFromRow(row));

    // All lists are created before any is filled, so each key has a list even if its file yields
    // no rows, and the loop below can dereference without a null test.
    for (const std::string& key : catalogueCategoryKeys)
        itemsInfo.categoryLists[key] = std::make_shared<CategoryList>();
    for (const std::string& key : catalogueCategoryKeys) {
        CategoryList& list = *itemsInfo.categoryLists[key];
        for (const Json& row : readRows(key)) {
            // Breeding rows have a different shape and go to `pairs`; the `items` of this key stay
            // empty, and `pairs` stays empty for the other keys.
            if (key == crossBreedingKey) {
                list.pairs.push_back(
                    makeCrossBreedingInfo(str(row, "animal1"), str(row, "animal2"), str(row, "crossbreeding")));
            } else {
                list.items.push_back(itemFromRow(row));
            }
        }
    }

    // Awards are not among the category keys, so they are reachable through `awardsInfo` and not
    // through getItemsInfoByCategory().
    for (const Json& row : readRows("awards")) {
        awardsInfo.push_back(makeAwardInfo(str(row, "awardtype"), str(row, "awardtitle"), str(row, "awarditemslist"),
                                           str(row, "awardimage"), num(row, "awardtotal"), str(row, "prizeitemname")));
    }
}

CategoryListPtr getItemsInfoByCategory(const std::string& key) {
    // find() is used because operator[] would add a null list to the map for each unknown key
    // asked about.
    auto it = itemsInfo.categoryLists.find(key);
    return it == itemsInfo.categoryLists.end() ? nullptr : it->second;
}

// Assigning over the object keeps the header's references valid. The map lets go of its lists, but
// a list someone else still holds lives on, detached from the catalogue.
void resetItemsInfo() { itemsInfo = ItemsInfo{}; }

// Exists for its constructor, which registers resetItemsInfo() with the platform's resets under
// the Content order.
const platform::ResetRegistration itemsinfoReset{platform::ResetOrder::Content, "content.itemsinfo", resetItemsInfo};

}  // namespace content
