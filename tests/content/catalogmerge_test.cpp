/*
 * Merges catalogue records from a local test backend into the game's lists and database tables,
 * then reads the outcome back from three sides: the entries in memory, the stored rows and the
 * lookups. Records arrive through the daily fetch, which needs settle() before its reply counts,
 * or go straight into mergeZooItemsInfo. mergeStoredZooItemsInfo replays the stored rows after a
 * relaunch. The tests share the catalogue and translation tables that the setup builds anew, so a
 * merge in one test does not show in the next.
 */
#include "content/catalogmerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/catalogue_fixture.h"
#include "core/corestate_fixture.h"
#include "core/services.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "support/service_doubles.h"
#include "support/test_backend.h"

using content::ItemInfoPtr;
using platform::Json;
using platform::db::asInt;
using platform::db::asText;
using testsupport::TestBackend;

namespace {

// A backend record with every field, numbers sent as numeric text.
Json record(const std::string& category, const std::string& zooname, Json zooid, Json gender = 0) {
    // Most numbers go out as text, while instore and isawardprize are real numbers. zooid and
    // gender keep the JSON type the caller passes, so a test can send 300 and "300" for the same
    // id.
    return {{"zooid", zooid},        {"zooname", zooname},  {"zooimg", zooname + ".png"},
            {"storeimg", zooname + "-store.png"}, {"title", "comingsoon"}, {"description", "ok"},
            {"cost", "1500"},        {"category", category}, {"crossbreeding", "1"},
            {"gender", gender},      {"sound", "animal2.mp3"}, {"cleantime", "3600"},
            {"nurserytime", "7200"}, {"collecttime", "600"}, {"collectpay", "25"},
            {"level", "3"},          {"keepers", "1"},       {"xtiles", "2"},
            {"ytiles", "3"},         {"habitat", "desert"},  {"maskimg", "m.png"},
            {"trainimg", "t.png"},   {"cageid", "1"},        {"instore", 1},
            {"zoobucks", "4"},       {"isawardprize", 0},    {"framecount", "6"},
            {"themes", "snow*sand"}, {"frametype", "png"}};
}

// The parents keep the order given, which matters because a+b and b+a are merged as two separate
// pairs.
Json pair(const std::string& a, const std::string& b, const std::string& child) {
    return {{"animal1", a}, {"animal2", b}, {"crossbreeding", child}};
}

class CatalogMergeTest : public corestate::CoreStateTest {
protected:
    // buildCatalogue() resets the translation tables, so the test's own key is added after it. A
    // backend that does not start ends the setup before its address reaches the settings.
    void SetUp() override {
        CoreStateTest::SetUp();
        cataloguetest::buildCatalogue();
        core::translation["english"]["newquokka"] = "Quokka No. /x/ of /y/";
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        core::services().showLoadingDialog = [this] { ++indicatorOpens; };
        core::services().closeLoadingDialog = [this] { ++indicatorCloses; };
    }
    void TearDown() override {
        game::resetAll();
        backend.stop();
    }
    // Every entry of that name in a category's list.
    static std::vector<ItemInfoPtr> entries(const std::string& category, const std::string& zooname) {
        // The result holds the live entries and not copies, so a later merge shows through a
        // pointer kept from here. A category without a list gives an empty result.
        std::vector<ItemInfoPtr> out;
        auto it = content::zooItemsInfo.find(category);
        if (it == content::zooItemsInfo.end() || !it->second) return out;
        for (const auto& e : it->second->items)
            if (e->zooname == zooname) out.push_back(e);
        return out;
    }
    std::vector<platform::db::Row> stored(const std::string& zooname) {
        return rows("SELECT * FROM zooitemsinfo WHERE zooname = ? ORDER BY id", {zooname});
    }
    // A category that has no list yet counts as 0.
    std::size_t listSize(const std::string& category) {
        auto it = content::zooItemsInfo.find(category);
        return it == content::zooItemsInfo.end() ? 0 : it->second->items.size();
    }

    TestBackend backend;
    int indicatorOpens = 0, indicatorCloses = 0;
};

TEST_F(CatalogMergeTest, DailyRefreshAsksOnceADayAndMergesTheReply) {
    backend.replyJson("getzooitemsinfo2.php", {{"result", true},
                                                {"zooitemsinfo", Json::array({record("animal", "quokka", "300", "1")})},
                                                {"crossbreeding", Json::array({pair("lion", "quokka", "quolion")})}});
    int runs = 0;
    content::fetchZooItemsInfo([&] { ++runs; });
    // The request is only under way here; the continuation waits for the reply that settle() lets
    // in.
    EXPECT_EQ(runs, 0);
    // With the marker set before any reply, a failed request uses up the day as well, which the
    // next test relies on.
    EXPECT_TRUE(core::isAlreadyNotified(content::kLastFetchedZooItemsMarker)) << "set when sent";
    EXPECT_EQ(indicatorOpens, 1);
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(indicatorCloses, 1);
    ASSERT_EQ(entries("animal", "quokka").size(), 1u);
    EXPECT_EQ(stored("quokka").size(), 1u);
    // The pair was sent as lion and quokka; asking the other way round shows that the lookup
    // ignores the order.
    EXPECT_EQ(content::checkCrossBreeding("quokka", "lion").first, "quolion");
    EXPECT_EQ(rows("SELECT * FROM crossbreedinginfo").size(), 1u);

    auto reqs = backend.requestsFor("getzooitemsinfo2.php");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].params.size(), 3u) << "key, appversion and rndval only";

    // The same day: at once, without asking.
    content::fetchZooItemsInfo([&] { ++runs; });
    // The count rises before settle() is called, so on the same day the continuation runs inside
    // the call itself.
    EXPECT_EQ(runs, 2);
    settle();
    EXPECT_EQ(backend.requestsFor("getzooitemsinfo2.php").size(), 1u);

    // The next day asks again; the same records change nothing.
    platform::clock::advance(86400);
    // The 86400 seconds just added are one full day, so the marker no longer holds and the
    // requests go from one to two.
    content::fetchZooItemsInfo([&] { ++runs; });
    settle();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(backend.requestsFor("getzooitemsinfo2.php").size(), 2u);
    EXPECT_EQ(entries("animal", "quokka").size(), 1u);
    EXPECT_EQ(stored("quokka").size(), 1u);
    EXPECT_EQ(rows("SELECT * FROM crossbreedinginfo").size(), 1u);
}

// Every case gets a day of its own and must end alike: one run of the continuation, no new entry,
// no stored row, and no second request that day.
TEST_F(CatalogMergeTest, ContinuationRunsOnceWhateverTheOutcome) {
    struct Case {
        std::string what;
        std::function<void()> arrange;
    } cases[] = {
        {"network error", [&] { platform::settings::set("backendAddress", TestBackend::refusedUrl()); }},
        {"connection dropped", [&] { backend.failWith("getzooitemsinfo2.php", testsupport::Failure::drop()); }},
        {"not json", [&] { backend.failWith("getzooitemsinfo2.php", testsupport::Failure::notJson()); }},
        {"result false", [&] { backend.failWith("getzooitemsinfo2.php", testsupport::Failure::resultFalse()); }},
        {"empty reply", [&] { backend.reply("getzooitemsinfo2.php", ""); }},
        {"result as text", [&] {
             // The record is good but result is the text "true" and not the JSON value, so nothing
             // of it may be merged.
             backend.replyJson("getzooitemsinfo2.php",
                               {{"result", "true"}, {"zooitemsinfo", Json::array({record("animal", "quokka", 300)})}});
         }},
    };
    const std::size_t animals = listSize("animal");
    for (auto& c : cases) {
        // The first case leaves a refused address in the settings, so the working one is put back
        // before each case arranges its own trouble.
        platform::settings::set("backendAddress", backend.baseUrl());
        backend.clear();
        c.arrange();
        int runs = 0;
        content::fetchZooItemsInfo([&] { ++runs; });
        settle();
        // Stepping on after the reply gives a second run the chance to show, so a count of 1 means
        // once and not merely once so far.
        driver.step(2);
        EXPECT_EQ(runs, 1) << c.what;
        EXPECT_EQ(listSize("animal"), animals) << c.what;
        EXPECT_TRUE(rows("SELECT * FROM zooitemsinfo").empty()) << c.what;
        // Not asked again the same day.
        content::fetchZooItemsInfo([&] { ++runs; });
        // No settle() comes before this check: the failed attempt already set the marker, so the
        // continuation runs at once. The day added afterwards lets the next case ask again.
        EXPECT_EQ(runs, 2) << c.what;
        platform::clock::advance(86400);
    }
    // Each case calls the fetch twice but opens the dialog once. With six cases that makes 6; a
    // dialog on the same-day call would make it 12.
    EXPECT_EQ(indicatorOpens, static_cast<int>(std::size(cases)));
    EXPECT_EQ(indicatorCloses, indicatorOpens);
}

// The records all start from the same full set of fields, so a field left at its default was
// passed over for that category, not missing from the reply.
TEST_F(CatalogMergeTest, NewEntriesTakeTheFieldsOfTheirCategory) {
    Json quokka = record("animal", "quokka", "300", "1");
    // Asterisks split the key from its arguments: newquokka, then 5 for /x/, then all the rest for
    // /y/. The asterisks around zoo belong to the last argument and stay in the title.
    quokka["title2"] = "newquokka*5*a *zoo* near you";
    quokka.erase("instore");
    Json items = Json::array({quokka, record("habitat", "jungle", "60"), record("build", "waffles", 160),
                              record("deco", "statue", "90"), record("sidewalk", "cobble", "40"),
                              record("toys", "ball", "1")});
    // Sent as a number here, so the false expected of the habitat's entry cannot be put down to
    // the flag being text.
    items[1]["crossbreeding"] = 1;
    content::mergeZooItemsInfo(items, Json(), true);

    auto a = entries("animal", "quokka").at(0);
    EXPECT_EQ(a->title, "Quokka No. 5 of a *zoo* near you");
    EXPECT_EQ(a->description, "OK");
    EXPECT_EQ(a->zooid, 300);
    EXPECT_EQ(a->gender, 1);
    EXPECT_TRUE(a->crossbreeding);
    EXPECT_EQ(a->cost, 1500);
    EXPECT_EQ(a->level, 3);
    EXPECT_EQ(a->keepers, 1);
    EXPECT_EQ(a->instore, 1) << "no instore counts as 1";
    EXPECT_EQ(a->zoobucks, 4);
    EXPECT_EQ(a->xtiles, "2");
    EXPECT_EQ(a->ytiles, "3");
    EXPECT_EQ(a->habitat, "desert");
    EXPECT_EQ(a->sound, "animal2.mp3");
    EXPECT_EQ(a->maskimg, "m.png");
    EXPECT_EQ(a->cleantime, 3600);
    EXPECT_EQ(a->nurserytime, 7200);
    // The record carries 600, 6 and snow*sand for these three, but an animal does not take them
    // over.
    EXPECT_EQ(a->collecttime, 0);
    EXPECT_EQ(a->framecount, 0);
    EXPECT_EQ(a->themes, "");
    EXPECT_EQ(a->frametype, "png");
    EXPECT_EQ(a->category, "") << "entries carry no category";

    // A habitat takes the payout and the themes, and leaves the animal fields gender,
    // crossbreeding and cleantime at their defaults although they were sent.
    auto h = entries("habitat", "jungle").at(0);
    EXPECT_EQ(h->collecttime, 600);
    EXPECT_EQ(h->collectpay, 25);
    EXPECT_EQ(h->themes, "snow*sand");
    EXPECT_EQ(h->framecount, 0);
    EXPECT_EQ(h->habitat, "");
    EXPECT_EQ(h->gender, 0);
    EXPECT_FALSE(h->crossbreeding);
    EXPECT_EQ(h->cleantime, 0);
    auto b = entries("build", "waffles").at(0);
    EXPECT_EQ(b->collecttime, 600);
    EXPECT_EQ(b->collectpay, 25);
    EXPECT_EQ(b->themes, "");
    // Of the entries checked for it, the decoration alone takes the frame count.
    auto d = entries("deco", "statue").at(0);
    EXPECT_EQ(d->framecount, 6);
    EXPECT_EQ(d->collecttime, 0);
    auto s = entries("sidewalk", "cobble").at(0);
    EXPECT_EQ(s->framecount, 0);
    EXPECT_EQ(s->collecttime, 0);
    EXPECT_EQ(s->themes, "");
    ASSERT_EQ(entries("toys", "ball").size(), 1u) << "a new category starts its list";

    // The lookups find backend rows after the built-in ones.
    EXPECT_EQ(content::getTycoonPayout("jungle"), 25);
    EXPECT_EQ(content::getAnimationFrameCount("statue"), 6);

    // Stored as sent, the title untranslated.
    auto row = stored("quokka").at(0);
    // The title column receives the title2 text whole, so that a later launch can translate it
    // with the tables it has then.
    EXPECT_EQ(asText(row, "title"), "newquokka*5*a *zoo* near you");
    EXPECT_EQ(asText(row, "zooid"), "300");
    EXPECT_EQ(asText(row, "gender"), "1");
    // The 1 for a missing instore is filled in for the entry in memory only; the row keeps no
    // value for it.
    EXPECT_FALSE(platform::db::has(row, "instore"));
    EXPECT_EQ(asText(stored("jungle").at(0), "themes"), "snow*sand");
    EXPECT_EQ(asText(stored("waffles").at(0), "zooid"), "160");
    EXPECT_EQ(rows("SELECT * FROM zooitemsinfo").size(), 6u);
}

TEST_F(CatalogMergeTest, StoredRowsComeBackAfterARestartAndAreNeverListedTwice) {
    // The two quokkas share the id 300, once as text and once as a number, and differ in gender,
    // which is what keeps them apart as entries.
    Json reply = Json::array({record("animal", "quokka", "300", "1"), record("animal", "quokka", 300, 0),
                              record("deco", "statue", 90)});
    // Only the first record gets a title2; the second falls back to its plain title, which the
    // title checks at the end depend on.
    reply[0]["title2"] = "newquokka*7";
    const std::size_t builtInAnimals = listSize("animal");
    content::mergeZooItemsInfo(reply, Json::array({pair("lion", "quokka", "quolion")}), true);
    ASSERT_EQ(listSize("animal"), builtInAnimals + 2) << "one entry per gender";

    // A new launch: built-in lists again, then the stored rows.
    relaunch();
    // Rebuilding drops the merged entries and the test's translation key. The key must be back
    // before the stored rows are merged, because their titles are translated at that point.
    cataloguetest::buildCatalogue();
    core::translation["english"]["newquokka"] = "Quokka No. /x/";
    content::mergeStoredZooItemsInfo();
    auto quokkas = entries("animal", "quokka");
    ASSERT_EQ(quokkas.size(), 2u);
    EXPECT_EQ(quokkas[0]->gender, 1);
    EXPECT_EQ(quokkas[0]->title, "Quokka No. 7");
    EXPECT_EQ(quokkas[1]->gender, 0);
    EXPECT_EQ(quokkas[0]->instore, 1);
    EXPECT_EQ(entries("deco", "statue").at(0)->framecount, 6);
    EXPECT_EQ(content::checkCrossBreeding("lion", "quokka").first, "quolion");

    // The same records again, with the genders now as numbers or text: found,
    // not appended or stored again; the store flag and the newer title change.
    reply[0]["gender"] = 1;
    // One flag goes out as text and the other as a number, and both must read as 0.
    reply[0]["instore"] = "0";
    reply[0]["title2"] = "newquokka*8";
    reply[1]["gender"] = "0";
    reply[1]["instore"] = 0;
    content::mergeZooItemsInfo(reply, Json::array({pair("lion", "quokka", "quolion")}), true);
    // The stored rows are merged once more on top of entries already in memory, which must not
    // list them a second time.
    content::mergeStoredZooItemsInfo();
    quokkas = entries("animal", "quokka");
    ASSERT_EQ(quokkas.size(), 2u);
    EXPECT_EQ(stored("quokka").size(), 2u);
    EXPECT_EQ(stored("statue").size(), 1u);
    EXPECT_EQ(rows("SELECT * FROM crossbreedinginfo").size(), 1u);
    EXPECT_EQ(listSize("animal"), builtInAnimals + 2);
    // Both genders share the id: their rows take the flag and the newer title,
    // each record's own entry the same in memory.
    EXPECT_EQ(quokkas[0]->instore, 0);
    EXPECT_EQ(quokkas[0]->title, "Quokka No. 8");
    EXPECT_EQ(quokkas[1]->instore, 0);
    // This record has no title2, so its entry keeps the translated "comingsoon". Its stored row
    // does take the newer title, but merging the stored rows does not carry that over to an entry
    // already listed.
    EXPECT_EQ(quokkas[1]->title, "Coming soon!");
    for (const auto& row : stored("quokka")) {
        EXPECT_EQ(asInt(row, "instore", -1), 0);
        EXPECT_EQ(asText(row, "title"), "newquokka*8");
    }
}

TEST_F(CatalogMergeTest, BuiltInNamesDuplicatesAndPairOrder) {
    // This is the catalogue's own entry, so any change the merge made to it would show in the
    // comparisons below.
    auto tree = entries("deco", "tree").at(0);
    const int instore = tree->instore;
    const std::string title = tree->title;
    const std::size_t decos = listSize("deco");
    // The record tries to switch off and rename a built-in item. Neither may take effect, and no
    // row may be stored for it.
    Json builtIn = record("deco", "tree", 1);
    builtIn["instore"] = 0;
    builtIn["title2"] = "newquokka";
    // The two waffles share a name but not an id: the first, 160, is kept and 161 is dropped.
    Json twice = Json::array({builtIn, record("build", "waffles", 160), record("build", "waffles", 161)});
    // The third pair repeats a+b with another child and is dropped, while b+a counts as a pair of
    // its own. Three pairs sent therefore leave two rows.
    content::mergeZooItemsInfo(twice, Json::array({pair("a", "b", "ab"), pair("b", "a", "ba"), pair("a", "b", "x")}),
                            true);
    EXPECT_EQ(tree->instore, instore);
    EXPECT_EQ(tree->title, title);
    EXPECT_EQ(listSize("deco"), decos);
    EXPECT_TRUE(stored("tree").empty());
    ASSERT_EQ(entries("build", "waffles").size(), 1u);
    EXPECT_EQ(entries("build", "waffles")[0]->zooid, 160);
    EXPECT_EQ(stored("waffles").size(), 1u);

    const auto& pairs = content::zooItemsInfo.at("cross-breeding")->pairs;
    int ab = 0, ba = 0;
    for (const auto& p : pairs) {
        ab += p->animal1 == "a" && p->animal2 == "b";
        ba += p->animal1 == "b" && p->animal2 == "a";
    }
    EXPECT_EQ(ab, 1);
    EXPECT_EQ(ba, 1);
    EXPECT_EQ(rows("SELECT * FROM crossbreedinginfo").size(), 2u);

    // Lists that are not lists, and records that are not objects, merge nothing.
    content::mergeZooItemsInfo(Json("rows"), Json::object(), true);
    content::mergeZooItemsInfo(Json::array({1, "x", nullptr}), Json::array({2}), true);
    // The one row is the waffles from the first merge, so the malformed lists added nothing.
    EXPECT_EQ(rows("SELECT * FROM zooitemsinfo").size(), 1u);
}

}  // namespace
