/*
 * Checks three ways of keeping a zoo on the backend: posting a backup, sending the differences
 * from the backend's mirror, and restoring from a reply. The fixture starts a TestBackend, writes
 * the first rows for player "p1" and counts dialog openings, closings and restarts. Backup and
 * resync tests call core, step frames with run() and decode the posted body with postedJson().
 * Restore tests pass the reply text straight to recoverZoo or recoverZooOld, without a request,
 * and read the database right afterwards. For refused restores, snapshot() is compared before and
 * after, so that a half-finished write would show.
 */
#include "core/backup.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/catalogue_fixture.h"
#include "content/cataloguelookups.h"
#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/levels.h"
#include "core/services.h"
#include "core/translation.h"
#include "core/userid.h"
#include "core/zooitems.h"
#include "corestate_fixture.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/json.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "support/service_doubles.h"
#include "support/test_backend.h"

using platform::Json;
using platform::db::asInt;
using platform::db::asText;
using platform::db::Row;
using testsupport::Failure;
using testsupport::RecordedRequest;
using testsupport::TestBackend;

namespace {

constexpr const char* kGameKey = "AbCdEfGhIjKlMnOpQrSt";

class BackupTest : public corestate::CoreStateTest {
protected:
    void SetUp() override {
        CoreStateTest::SetUp();
        cataloguetest::buildCatalogue();
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("gamekey", kGameKey);
        core::services().showLoadingDialog = [this] { ++dialogOpens; };
        core::services().closeLoadingDialog = [this] { ++dialogCloses; };
        core::services().restartZoo = [this] { ++restarts; };
        // The player id is set before the first rows are written; the backup test expects the
        // awards row to carry "p1" as its deviceid.
        core::playerID = "p1";
        core::currentZooOwner = "p1";
        core::insertFirstPlayerRows();
        core::insertFirstSettingsRow();
        core::insertFirstZeduVideRow();
    }
    void TearDown() override {
        game::resetAll();
        backend.stop();
    }

    // Delivers the replies and steps frames.
    void run(int frames = 5) {
        // One round is not enough for a resync: handling the mirror's reply sends the post, whose
        // own reply needs another pump and frame. The default of five frames stays far below the
        // three seconds between two resync checks.
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
            driver.step();
        }
    }

    // A full `zooitems` row as the game writes it, with `extra` over the defaults.
    void addItem(long long id, const std::string& name, const std::string& category, long long born,
                 const Row& extra = {}) {
        Row row = {{"id", id},
                   {"deviceid", std::string("p1")},
                   {"playername", std::string("Zoo Player")},
                   {"cageid", 1LL},
                   {"zooname", name},
                   {"zooimage", name + ".png"},
                   {"zooid", 3LL},
                   {"lastfed", 100LL},
                   {"feedlength", 1LL},
                   {"lastclean", 100LL},
                   {"cleanlength", 1LL},
                   {"size", 2LL},
                   {"happiness", 5LL},
                   {"lastenergy", 100LL},
                   {"energy", 7LL},
                   {"lastshow", 0LL},
                   {"gender", 0LL},
                   {"nickname", std::string("Daisy")},
                   {"born", born},
                   {"status", 1LL},
                   {"x", 10LL},
                   {"y", 20LL},
                   {"itemcategory", category},
                   {"lastcollected", 100LL},
                   {"gridX", 1LL},
                   {"gridY", 2LL},
                   {"gridZ", -1LL},
                   {"mask", std::string("default")},
                   {"maskcolor", std::string("default")},
                   {"maskrgb", std::string("255,255,255,255")},
                   {"rotation", 1LL},
                   {"theme", std::string("")}};
        // A column named in extra replaces the default of the same name, and any other name is
        // added to the INSERT, so a misspelt column makes the insert fail rather than pass
        // unnoticed.
        for (const auto& [c, v] : extra) row[c] = v;
        std::string cols, marks;
        platform::db::Params params;
        for (const auto& [c, v] : row) {
            // An empty variant leaves its column out of the INSERT. Tests pass Row::mapped_type{}
            // for theme to get a row whose theme is NULL, which differs from the default empty
            // text.
            if (std::holds_alternative<std::monostate>(v)) continue;
            // Values are bound as parameters, so a nickname such as O'Malley needs no escaping
            // here.
            cols += (cols.empty() ? "\"" : ", \"") + c + "\"";
            marks += marks.empty() ? "?" : ", ?";
            params.push_back(v);
        }
        ASSERT_TRUE(core::db.run("INSERT INTO zooitems (" + cols + ") VALUES (" + marks + ")", params))
            << core::db.lastError();
    }

    // Every table (and whether it exists), for "data.db is as it was".
    std::map<std::string, std::vector<Row>> snapshot() {
        std::map<std::string, std::vector<Row>> out;
        std::vector<std::string> names;
        for (const auto& t : core::schemaTables()) names.push_back(t.name);
        // Added by name because a full restore makes this table again, although it is not part of
        // the backup content.
        names.push_back("imagetrack");
        for (const auto& name : names) {
            if (!core::db.tableExists(name)) {
                // The marker row keeps a missing table apart from an empty one; otherwise a
                // restore that dropped a table without making it again could compare as equal.
                out[name] = {Row{{"<missing>", 1LL}}};
                continue;
            }
            // Ordering by id makes two snapshots comparable whatever order the rows are stored in.
            out[name] = core::db.query("SELECT * FROM \"" + name + "\" ORDER BY id");
        }
        return out;
    }

    bool alertShows(const std::string& text) {
        for (auto id : platform::alerts::activeAlerts()) {
            auto g = platform::alerts::alertGroup(id);
            if (g && g->findByText(text)) return true;
        }
        return false;
    }
    // Looks for the translated text, since that is what the alert displays; the key itself would
    // not be found.
    bool alertShowsKey(const std::string& key) { return alertShows(core::getTranslationText(key)); }

    // A restore reply that must change nothing: data.db, the player id and the
    // running game stay as they were, the loading dialog opens and closes once,
    // and the alert (if any) shows the refusal text or the translated key.
    struct RefusedRestore {
        const char* what;
        std::string reply;
        std::string alert;  // "" none; "zoonotrecovered" is a key, anything else a text
    };
    // N is deduced from the array passed in, so cases can be added without keeping a count.
    template <std::size_t N>
    void expectRefusedRestores(void (*restore)(const std::string&), const RefusedRestore (&cases)[N]) {
        // Taken once for the whole table of cases. As no case may change anything, each one is
        // measured against the same starting state, and a change left by an earlier case shows up
        // in the later ones too.
        const auto before = snapshot();
        for (const RefusedRestore& c : cases) {
            platform::alerts::resetAlerts();
            dialogOpens = dialogCloses = 0;
            // No run() follows: the restore works on the reply text and has finished, dialog
            // included, when it returns.
            restore(c.reply);
            EXPECT_EQ(snapshot(), before) << c.what;
            EXPECT_EQ(core::playerID, "p1") << c.what;
            // Unlike the dialog counters, restarts is not set back between cases; it has to stay 0
            // through the whole table.
            EXPECT_EQ(restarts, 0) << c.what;
            EXPECT_EQ(dialogOpens, 1) << c.what;
            EXPECT_EQ(dialogCloses, 1) << c.what;
            EXPECT_EQ(platform::alerts::activeAlertCount(), c.alert.empty() ? 0u : 1u) << c.what;
            if (c.alert == "zoonotrecovered") {
                EXPECT_TRUE(alertShowsKey(c.alert)) << c.what;
            } else if (!c.alert.empty()) {
                EXPECT_TRUE(alertShows(c.alert)) << c.what;
            }
        }
    }

    // The JSON of a posted body "data=<Base64 of JSON + [end]>".
    static Json postedJson(const RecordedRequest& r) {
        auto data = r.bodyParam("data");
        EXPECT_TRUE(data);
        // The EXPECT lines record a failure without leaving the function, so value_or supplies an
        // empty text where there is nothing to dereference.
        auto text = platform::crypto::base64Decode(data.value_or(""));
        EXPECT_TRUE(text);
        std::string s = text.value_or("");
        EXPECT_GE(s.size(), 5u);
        EXPECT_EQ(s.substr(s.size() - 5), "[end]");
        // The closing "[end]" is five characters long and has to be cut off first, because text
        // after the JSON value would make the parse fail.
        auto j = platform::parseJson(s.substr(0, s.size() - 5));
        EXPECT_TRUE(j);
        return j.value_or(Json());
    }
    static std::vector<std::string> paramNames(const RecordedRequest& r) {
        // Keeps the order in which the request holds its parameters, so comparing with a vector
        // checks their sequence as well as their names.
        std::vector<std::string> names;
        for (const auto& p : r.params) names.push_back(p.first);
        return names;
    }

    // A row of the backend's mirror for a local row; numbers as numeric text when asked.
    static Json mirrorOf(const Row& local, bool numbersAsText = false) {
        static const std::map<std::string, std::string> renamed = {
            {"id", "itemlocalid"}, {"zooname", "itemname"}, {"zooimage", "itemimage"}, {"zooid", "itemid"}};
        // The mirror row's own id differs from the local one: local item 2 becomes id 5002 with
        // itemlocalid 2. Code that matched on the wrong field would find no partner.
        Json m = {{"id", 5000 + asInt(local, "id")}};
        for (const auto& [c, v] : local) {
            // These columns are absent from the mirror rows, and the resync must not take their
            // absence for a difference; the case where everything matches depends on that.
            if (c == "deviceid" || c == "playername" || c == "gridZ" || c == "mask" || c == "maskcolor" ||
                c == "theme" || c == "lastcollected")
                continue;
            const std::string name = renamed.count(c) ? renamed.at(c) : c;
            // A NULL value fits neither branch, so the mirror row simply lacks that column.
            if (auto* i = std::get_if<long long>(&v))
                m[name] = numbersAsText ? Json(std::to_string(*i)) : Json(*i);
            else if (auto* s = std::get_if<std::string>(&v))
                m[name] = *s;
        }
        return m;
    }
    Json mirrorOfItem(long long id, bool numbersAsText = false) {
        auto rows = core::db.query("SELECT * FROM zooitems WHERE id = ?", {id});
        EXPECT_EQ(rows.size(), 1u);
        return mirrorOf(rows.at(0), numbersAsText);
    }

    static std::set<long long> idsOf(const Json& list) {
        std::set<long long> ids;
        // A row without a readable id counts as -1, which none of the expected sets contains, so
        // it makes the comparison fail instead of vanishing.
        for (const auto& r : list) ids.insert(platform::jsonInt(platform::jsonGet(r, "id"), -1));
        return ids;
    }

    TestBackend backend;
    int dialogOpens = 0, dialogCloses = 0, restarts = 0;
};

// ---- Backup ----------------------------------------------------------------------

TEST_F(BackupTest, BackupPostsEverySixteenTablesWithTheQueryAndBodyTheBackendReads) {
    // Three different values, so that the playerinfo text "20000:57:3" also proves the order:
    // coins, points, bucks.
    core::playerCoins = 20000;
    core::playerPoints = 57;
    core::playerBucks = 3;
    // The nickname holds both kinds of quote to test the way through the database, JSON and
    // Base64, and the NULL theme tests that empty columns are dropped.
    addItem(1, "monkey", "animal", 1000, {{"nickname", std::string("Bo's \"best\"")}, {"theme", Row::mapped_type{}}});
    const std::string now = std::to_string(platform::clock::now());

    core::backupZoo();
    EXPECT_EQ(dialogOpens, 1);
    run();

    auto reqs = backend.requestsFor("backupzoo3.php");
    ASSERT_EQ(reqs.size(), 1u);
    const RecordedRequest& r = reqs[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_TRUE(r.base64Query);
    // The order differs from callToBackend's query: playerid stands before key, and there is no
    // appversion.
    EXPECT_EQ(paramNames(r), (std::vector<std::string>{"playerid", "key", "playerinfo", "rndval"}));
    EXPECT_EQ(r.param("playerid"), "p1");
    EXPECT_EQ(r.param("key"), kGameKey);
    EXPECT_EQ(r.param("playerinfo"), "20000:57:3");
    EXPECT_EQ(r.param("rndval"), now);

    Json content = postedJson(r);
    ASSERT_TRUE(content.is_object());
    std::set<std::string> tables;
    for (auto it = content.begin(); it != content.end(); ++it) {
        tables.insert(it.key());
        EXPECT_TRUE(it.value().is_array()) << it.key();
    }
    // Comparing whole sets catches a table too many as well as one missing.
    EXPECT_EQ(tables, (std::set<std::string>{"player", "currentquests", "settings", "lastcleaned", "zooitems",
                                             "zeduvide", "awards", "sentgifts", "senttips", "wages", "tickets",
                                             "notifications", "ratedzoos", "zooitemsinfo", "crossbreedinginfo",
                                             "zooawards"}));
    // A new player's tables without rows are empty lists.
    EXPECT_EQ(content["sentgifts"], Json::array());
    EXPECT_EQ(content["currentquests"], Json::array());
    ASSERT_EQ(content["player"].size(), 1u);
    EXPECT_EQ(content["player"][0]["coins"], 20000);
    // The zero date stands for a player who has not been backed up yet; the daily backup tests
    // start from the same value.
    EXPECT_EQ(content["player"][0]["lastbackup"], "0000-00-00");
    ASSERT_EQ(content["zooitems"].size(), 1u);
    const Json& item = content["zooitems"][0];
    EXPECT_EQ(item["nickname"], "Bo's \"best\"");
    EXPECT_EQ(item["born"], 1000);
    EXPECT_FALSE(item.contains("theme")) << "NULL columns are left out";
    EXPECT_EQ(content["awards"][0]["deviceid"], "p1");

    // The reply {"result":true} confirms it.
    EXPECT_EQ(platform::alerts::activeAlertCount(), 1u);
    EXPECT_TRUE(alertShowsKey("backupcreated"));
    EXPECT_EQ(dialogCloses, 1);
}

TEST_F(BackupTest, OnlyAConfirmingReplyCountsAsABackup) {
    struct Case {
        const char* what;
        int reply;  // 0 result true, 1 result false, 2 not JSON, 3 empty body, 4 no connection
        bool silent;
        const char* alert;  // nullptr: none
    } cases[] = {
        {"confirmed", 0, false, "backupcreated"},    {"refused", 1, false, "backupnotcreated"},
        {"error page", 2, false, "backupnotcreated"}, {"says nothing", 3, false, "backupnotcreated"},
        {"no connection", 4, false, "backupnotcreated"}, {"silent, confirmed", 0, true, nullptr},
        {"silent, refused", 1, true, nullptr},
    };
    for (const Case& c : cases) {
        // Drops the replies and requests of the previous case, so a refusal set up there cannot
        // leak into the next one.
        backend.clear();
        platform::alerts::resetAlerts();
        dialogOpens = dialogCloses = 0;
        platform::settings::set("backendAddress", c.reply == 4 ? TestBackend::refusedUrl() : backend.baseUrl());
        if (c.reply == 1) backend.failWith("backupzoo3.php", Failure::resultFalse());
        if (c.reply == 2) backend.failWith("backupzoo3.php", Failure::notJson());
        if (c.reply == 3) backend.reply("backupzoo3.php", "");
        // Starts as the opposite of the expected result, so the check below also fails if the
        // callback is never run. Even without a connection it has to run, with false.
        bool saved = !(c.reply == 0);
        core::backupZoo(c.silent, [&](bool s) { saved = s; });
        run();
        EXPECT_EQ(saved, c.reply == 0) << c.what;
        EXPECT_EQ(dialogOpens, 1) << c.what << ": the dialog shows for silent backups too";
        EXPECT_EQ(dialogCloses, 1) << c.what;
        EXPECT_EQ(platform::alerts::activeAlertCount(), c.alert ? 1u : 0u) << c.what;
        if (c.alert) {
            EXPECT_TRUE(alertShowsKey(c.alert)) << c.what;
        }
    }
}

TEST_F(BackupTest, DailyBackupAboveLevelTwentyStoresTheDateOnceConfirmed) {
    core::setLastBackupDate("0000-00-00");
    const std::string today = "2026-01-01";
    // The dates below are written out, so this stops the test at once if the clock does not begin
    // on that day.
    ASSERT_EQ(core::backupDateToday(), today);

    // Level 20 is still too low; 21 is the first level at which the daily backup is sent.
    core::playerLevel = 20;
    core::runAutoBackup();
    run();
    EXPECT_TRUE(backend.requestsFor("backupzoo3.php").empty());

    // Level 21, refused: nothing stored, the next showing tries again.
    core::playerLevel = 21;
    backend.failWith("backupzoo3.php", Failure::resultFalse());
    core::runAutoBackup();
    core::runAutoBackup();  // the zoo shown again while the first is in flight
    run();
    // The second call sent nothing although no date had been stored yet, so a backup already under
    // way must itself hold back another.
    EXPECT_EQ(backend.requestsFor("backupzoo3.php").size(), 1u);
    // Both the value in memory and the stored row are checked: a date kept in either place after a
    // refusal would suppress the retry.
    EXPECT_EQ(core::playerLastBackup, "0000-00-00");
    EXPECT_EQ(asText(playerRow(), "lastbackup"), "0000-00-00");
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);

    backend.clearFailure("backupzoo3.php");
    core::runAutoBackup();
    run();
    // Requests are not cleared in this test, so the counts add up: the refused one, this one, and
    // a third on the next day.
    EXPECT_EQ(backend.requestsFor("backupzoo3.php").size(), 2u);
    EXPECT_EQ(core::playerLastBackup, today);
    EXPECT_EQ(asText(playerRow(), "lastbackup"), today);
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);

    // Once the same day.
    core::runAutoBackup();
    run();
    EXPECT_EQ(backend.requestsFor("backupzoo3.php").size(), 2u);

    // The next day (a date with a one-digit month and day keeps its zeros).
    platform::clock::setFixed(platform::clock::makeLocal(2026, 3, 7, 9));
    core::runAutoBackup();
    run();
    EXPECT_EQ(backend.requestsFor("backupzoo3.php").size(), 3u);
    EXPECT_EQ(asText(playerRow(), "lastbackup"), "2026-03-07");
}

// A relaunch while the daily backup is in flight: the earlier run's late reply
// stores nothing in the new one, and the new run backs up on its own.
TEST_F(BackupTest, ALateDailyBackupReplyOfAnEarlierRunStoresNothing) {
    core::setLastBackupDate("0000-00-00");
    core::playerLevel = 21;
    // The delay keeps the reply outstanding across relaunch(), so it arrives while the new run is
    // already active.
    backend.failWith("backupzoo3.php", Failure::delay(200));
    core::runAutoBackup();
    relaunch();
    // Sets the new run up as one that is due for a backup, with level 21 and the zero date. If the
    // late reply were accepted, it would replace that date.
    core::playerID = "p1";
    core::playerLevel = 21;
    core::playerLastBackup = "0000-00-00";
    run();
    ASSERT_EQ(backend.requestsFor("backupzoo3.php").size(), 1u);
    EXPECT_EQ(core::playerLastBackup, "0000-00-00");
    EXPECT_EQ(asText(playerRow(), "lastbackup"), "0000-00-00");

    backend.clearFailure("backupzoo3.php");
    core::runAutoBackup();
    run();
    EXPECT_EQ(backend.requestsFor("backupzoo3.php").size(), 2u) << "the new run is not held by the earlier one";
    EXPECT_EQ(core::playerLastBackup, "2026-01-01");
}

// ---- Resync ----------------------------------------------------------------------

TEST_F(BackupTest, ResyncSendsTheDifferencesWithTheMirror) {
    addItem(1, "monkey", "animal", 1000);                                       // moved: animals don't count
    addItem(2, "bench", "deco", 2000, {{"gridX", 4LL}});                        // moved deco: update
    addItem(3, "fountain", "deco", 3000);                                       // mirror sends text: same
    addItem(4, "desert", "habitat", 4000);                                      // not on the backend: insert
    addItem(5, "zebra", "animal", 5000, {{"nickname", std::string("Stripe")}}); // renamed: update
    addItem(6, "tree", "deco", 6000);                                           // id reused: insert + delete
    // Expected in none of the three lists. If the resync read just the items of one cage, the lamp
    // would look gone locally and end up among the deletions.
    addItem(7, "lamp", "deco", 7000, {{"status", -1LL}, {"cageid", 3LL}});      // stored in another cage: same

    Json monkey = mirrorOfItem(1);
    // Position and grid differ from the local row, yet the monkey must not be sent, because a move
    // counts for decorations and not for animals.
    monkey["x"] = 999;
    monkey["gridY"] = 42;
    // benchOld comes first in the reply and equals the local row; bench comes later with gridX "3"
    // against the local 4. Letting the first row win would wrongly report no change.
    Json benchOld = mirrorOfItem(2);
    Json bench = mirrorOfItem(2);
    bench["gridX"] = "3";
    benchOld["gridX"] = 4;  // an earlier row of the same key: the later one counts
    Json fountain = mirrorOfItem(3, true);
    Json zebra = mirrorOfItem(5);
    zebra["nickname"] = "Daisy";
    // The local tree has born 6000 and the mirror's 5999 under the same local id 6. They count as
    // two different items, so the old one is deleted and the new one inserted, instead of one
    // being updated.
    Json oldTree = mirrorOfItem(6);
    oldTree["born"] = "5999";
    // Exists on the backend alone and sends its numbers as text. The deletion entry is expected to
    // hold them as the numbers 9 and 9000.
    Json ghost = {{"id", 77}, {"itemlocalid", "9"}, {"itemname", "ghost"}, {"born", "9000"}, {"cageid", 1}};
    Json lamp = mirrorOfItem(7, true);
    backend.replyJson("getallzooitems.php",
                      {{"result", true}, {"zooitems", {monkey, benchOld, fountain, bench, zebra, oldTree, ghost, lamp}}});

    core::currentZooOwner = "visited";  // the player's own mirror, whatever zoo is shown
    core::resyncZoo();
    EXPECT_EQ(dialogOpens, 1);
    run();

    auto fetch = backend.requestsFor("getallzooitems.php");
    ASSERT_EQ(fetch.size(), 1u);
    EXPECT_EQ(fetch[0].param("playerid"), "p1");

    auto posts = backend.requestsFor("resynczoo.php");
    ASSERT_EQ(posts.size(), 1u);
    const RecordedRequest& r = posts[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(paramNames(r), (std::vector<std::string>{"playerid", "key", "rndval"}));
    EXPECT_EQ(r.param("playerid"), "p1");
    EXPECT_EQ(r.param("key"), kGameKey);

    Json lists = postedJson(r);
    EXPECT_EQ(idsOf(lists["update"]), (std::set<long long>{2, 5}));
    EXPECT_EQ(idsOf(lists["insert"]), (std::set<long long>{4, 6}));
    // Updates and inserts carry the whole local row.
    for (const auto& row : lists["insert"]) {
        // Entry 4 of schemaTables() has to be zooitems, so reordering the schema means changing
        // this index.
        EXPECT_EQ(row.size(), core::schemaTables()[4].columns.size());
        EXPECT_EQ(row["deviceid"], "p1");
    }
    std::set<std::string> deleted;
    for (const auto& d : lists["delete"]) {
        EXPECT_EQ(d.size(), 3u);
        // Comparing as text works because the keys are written in alphabetical order, which the
        // expected strings follow.
        deleted.insert(platform::toJson(d));
    }
    EXPECT_EQ(deleted, (std::set<std::string>{R"({"born":9000,"itemlocalid":9,"itemname":"ghost"})",
                                              R"({"born":5999,"itemlocalid":6,"itemname":"tree"})"}));

    // A confirmed post needs no check; checkresynczoo.php is asked when the post's own reply does
    // not confirm it.
    EXPECT_TRUE(backend.requestsFor("checkresynczoo.php").empty());
    EXPECT_EQ(platform::alerts::activeAlertCount(), 1u);
    EXPECT_TRUE(alertShowsKey("resyncdone"));
}

TEST_F(BackupTest, ResyncEndsEarlyAsTheMirrorSays) {
    addItem(1, "monkey", "animal", 1000);
    addItem(2, "bench", "deco", 2000);
    // Each of these ends before resynczoo.php is called. Matching lists and unreadable replies
    // tell the player so, while a refusal, a missing list and the simulator end without an alert.
    // The simulator does not even fetch the mirror.
    struct Case {
        const char* what;
        std::string reply;
        const char* alert;  // nullptr: none
        bool simulator;
    } cases[] = {
        {"all match (numbers as text)",
         platform::toJson({{"result", true}, {"zooitems", {mirrorOfItem(1, true), mirrorOfItem(2)}}}), "resyncalready",
         false},
        {"not JSON", "<html>busy</html>", "resynczoolater", false},
        {"refused", R"({"result":false})", nullptr, false},
        {"no result is no refusal", platform::toJson({{"zooitems", {mirrorOfItem(1, true), mirrorOfItem(2)}}}),
         "resyncalready", false},
        {"no list", R"({"result":true,"zooitems":"none"})", nullptr, false},
        {"simulator", R"({"result":true,"zooitems":[]})", nullptr, true},
    };
    for (const Case& c : cases) {
        backend.clear();
        platform::alerts::resetAlerts();
        core::isSimulator = c.simulator;
        backend.reply("getallzooitems.php", c.reply);
        core::resyncZoo();
        run();
        EXPECT_EQ(backend.requestsFor("getallzooitems.php").size(), c.simulator ? 0u : 1u) << c.what;
        EXPECT_TRUE(backend.requestsFor("resynczoo.php").empty()) << c.what;
        EXPECT_EQ(platform::alerts::activeAlertCount(), c.alert ? 1u : 0u) << c.what;
        if (c.alert) {
            EXPECT_TRUE(alertShowsKey(c.alert)) << c.what;
        }
    }
}

TEST_F(BackupTest, AFailedResyncPostIsCheckedAtMostFiveTimesMoreThreeSecondsApart) {
    addItem(1, "monkey", "animal", 1000);
    // Confirms that nothing is left to delete, update or insert. The counts must be the text "0":
    // the number 0 in the same fields leads to "resyncnotdone".
    const std::string done = R"({"result":true,"nodel":"0","noupd":"0","noins":"0"})";
    const std::string no = R"({"result":false})";
    struct Case {
        const char* what;
        int post;  // 0 result false, 1 no reply, 2 empty body
        std::vector<std::string> checks;
        bool alwaysRefused;
        size_t checksSent;
        const char* alert;
    } cases[] = {
        {"applied", 0, {done}, false, 1, "resyncdone"},
        {"one left", 2, {R"({"result":true,"nodel":"0","noupd":"0","noins":"1"})"}, false, 1, "resyncnotdone"},
        {"numbers, not texts", 0, {R"({"result":true,"nodel":0,"noupd":0,"noins":0})"}, false, 1, "resyncnotdone"},
        {"third time", 1, {no, no, done}, false, 3, "resyncdone"},
        {"only true itself confirms", 0,
         {R"({"result":1,"nodel":"0","noupd":"0","noins":"0"})", R"({"result":"true","nodel":"0","noupd":"0","noins":"0"})",
          done},
         false, 3, "resyncdone"},
        {"never", 0, {}, true, 6, "resyncnotdone"},
        {"check not JSON", 0, {"oops"}, false, 1, nullptr},
    };
    for (const Case& c : cases) {
        backend.clear();
        platform::alerts::resetAlerts();
        // An empty mirror makes the local monkey an insertion, so there is a difference to post in
        // each case.
        backend.replyJson("getallzooitems.php", {{"result", true}, {"zooitems", Json::array()}});
        if (c.post == 0) backend.failWith("resynczoo.php", Failure::resultFalse());
        if (c.post == 1) backend.failWith("resynczoo.php", Failure::drop());
        if (c.post == 2) backend.reply("resynczoo.php", "");
        if (c.alwaysRefused) backend.failWith("checkresynczoo.php", Failure::resultFalse());
        if (!c.checks.empty()) backend.replySequence("checkresynczoo.php", c.checks);

        core::resyncZoo();
        // Frame by frame: the frames at which another check was sent.
        std::vector<int> sentAt;
        // 750 frames leave ample room for the longest case: six checks with five gaps of about 90
        // frames need some 450. Running on past that also shows that no seventh check follows.
        for (int f = 0; f < 30 * 25; ++f) {
            ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
            driver.step();
            while (backend.requestsFor("checkresynczoo.php").size() > sentAt.size()) sentAt.push_back(f);
        }
        EXPECT_EQ(backend.requestsFor("resynczoo.php").size(), 1u) << c.what;
        EXPECT_EQ(sentAt.size(), c.checksSent) << c.what;
        for (size_t i = 1; i < sentAt.size(); ++i) {
            // Three seconds at 30 frames a second are 90 frames; the range of 89 to 93 allows for
            // the frames taken up by sending and handling a reply.
            EXPECT_GE(sentAt[i] - sentAt[i - 1], 89) << c.what << " check " << i;
            EXPECT_LE(sentAt[i] - sentAt[i - 1], 93) << c.what << " check " << i;
        }
        for (const auto& check : backend.requestsFor("checkresynczoo.php"))
            EXPECT_EQ(check.param("playerid"), "p1");
        EXPECT_EQ(platform::alerts::activeAlertCount(), c.alert ? 1u : 0u) << c.what;
        if (c.alert) {
            EXPECT_TRUE(alertShowsKey(c.alert)) << c.what;
        }
    }
}

// ---- recoverZoo --------------------------------------------------------------------

Json backupItem(long long id, const std::string& name, const std::string& category) {
    // Uses the backend's field names, such as itemlocalid and itemname. The timers have distinct
    // values like 111, 222 and 333, so a restored row shows which field went into which column.
    // born follows the id: item 7 gets 1600000007.
    return {{"itemlocalid", id}, {"playerid", "newid"}, {"cageid", 1},      {"itemname", name},
            {"itemimage", name + ".png"}, {"zooid", 4},  {"lastfed", 111},   {"feedlength", 222},
            {"lastclean", 333},  {"cleanlength", 444},   {"size", 3},        {"happiness", 5},
            {"lastenergy", 555}, {"energy", 6},          {"lastshow", 120},  {"gender", 1},
            {"nickname", "Bo's"}, {"born", 1600000000 + id}, {"status", 1},  {"x", 100},
            {"y", 50},           {"itemcategory", category}, {"gridX", 2},   {"gridY", 3},
            {"mask", "spots"},   {"maskcolor", "blue"},  {"maskrgb", "1,2,3,255"}, {"rotation", -1},
            {"theme", "disco"}};
}

Json backupReply(const Json& items, const Json& points = 6000) {
    // Coins arrive as text and zoobucks as a number, so both forms are covered. points can be
    // chosen by the caller because it decides the level, and with it the waiting time of restored
    // animals.
    return {{"result", true},
            {"playerinfo", {{"playerid", "newid"}, {"coins", "1234"}, {"points", points}, {"zoobucks", 7}}},
            {"zoobackup", items}};
}

TEST_F(BackupTest, RecoverZooReplacesTheItemsAndAdoptsThePlayer) {
    addItem(1, "bench", "deco", 2000);
    addItem(2, "tree", "deco", 3000);
    // Two names to tell apart afterwards: the restored items carry the one held before, while the
    // player row and core::playerName take the typed one.
    core::playerName = "Old Name";
    core::setTempPlayerName("Typed Zoo");
    const long long now = platform::clock::now();
    // Keeps the later checks meaningful: with a cleaning time of 3600, lastclean and lastcollected
    // would both be now + 3600, and a mix-up of the two would go unseen.
    ASSERT_NE(content::getCleanTime("monkey"), 3600);
    ASSERT_GT(content::getTycoonCollectDuration("desert"), 0);

    Json monkey = backupItem(7, "monkey", "animal");
    for (auto it = monkey.begin(); it != monkey.end(); ++it)  // numbers sent as numeric text
        if (it.value().is_number()) it.value() = std::to_string(it.value().get<long long>());
    Json twin = backupItem(7, "zebra", "animal");  // repeats a local id: the first one stays
    Json desert = backupItem(9, "desert", "habitat");
    core::recoverZoo(platform::toJson(backupReply({monkey, twin, desert})));

    auto items = core::db.query("SELECT * FROM zooitems ORDER BY id");
    // The two earlier items are gone and the repeated id 7 was dropped without failing the
    // restore, which leaves the monkey and the desert.
    ASSERT_EQ(items.size(), 2u);
    const Row& a = items[0];
    EXPECT_EQ(a.at("id"), Row::mapped_type{7LL});
    EXPECT_EQ(asText(a, "zooname"), "monkey");
    EXPECT_EQ(a.at("born"), Row::mapped_type{1600000007LL}) << "numeric text stored as a number";
    EXPECT_EQ(asText(a, "nickname"), "Bo's");
    EXPECT_EQ(asText(a, "deviceid"), "newid");
    EXPECT_EQ(asText(a, "playername"), "Old Name");
    EXPECT_EQ(asInt(a, "gridZ"), -1);
    EXPECT_EQ(asInt(a, "rotation"), -1);
    EXPECT_EQ(asText(a, "theme"), "disco");
    // An animal does not keep the timers of its backup. Cleaning takes its length from the
    // catalogue, feeding gets 14400, and both are due one full length from now, so the 111 to 444
    // in the reply must not appear.
    EXPECT_EQ(asInt(a, "cleanlength"), content::getCleanTime("monkey"));
    EXPECT_EQ(asInt(a, "lastclean"), now + content::getCleanTime("monkey"));
    EXPECT_EQ(asInt(a, "feedlength"), 14400);
    EXPECT_EQ(asInt(a, "lastfed"), now + 14400);
    EXPECT_EQ(asInt(a, "lastenergy"), now);
    // The default 6000 points are above the 5910 that reach level 21, so the longer wait of 3600
    // applies.
    EXPECT_EQ(asInt(a, "lastcollected"), now + 3600);
    const Row& h = items[1];
    EXPECT_EQ(asText(h, "zooname"), "desert");
    // A habitat does keep its backed-up timers; lastcollected alone is worked out afresh, from the
    // catalogue's collecting time.
    EXPECT_EQ(asInt(h, "lastfed"), 111);
    EXPECT_EQ(asInt(h, "feedlength"), 222);
    EXPECT_EQ(asInt(h, "lastclean"), 333);
    EXPECT_EQ(asInt(h, "cleanlength"), 444);
    EXPECT_EQ(asInt(h, "lastenergy"), 555);
    EXPECT_EQ(asInt(h, "lastcollected"), now + content::getTycoonCollectDuration("desert"));

    Row player = playerRow();
    EXPECT_EQ(player.at("coins"), Row::mapped_type{1234LL});
    EXPECT_EQ(asInt(player, "points"), 6000);
    EXPECT_EQ(asInt(player, "zoobucks"), 7);
    EXPECT_EQ(asText(player, "playername"), "Typed Zoo");
    EXPECT_EQ(asInt(player, "energy"), 7) << "the rest of the row stays";
    EXPECT_EQ(core::playerID, "newid");
    EXPECT_EQ(core::currentZooOwner, "newid");
    EXPECT_EQ(core::playerName, "Typed Zoo");
    // Clears the id held in memory, so that get() has to read it again and the check covers what
    // was stored.
    core::UserID::reset();
    EXPECT_EQ(core::UserID::get(), "newid") << "userinfo.txt holds the backup's id";

    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(platform::alerts::activeAlertCount(), 1u);
    EXPECT_TRUE(alertShowsKey("zoorecoveredok"));
    EXPECT_EQ(dialogOpens, dialogCloses);
}

TEST_F(BackupTest, RestoredAnimalsWaitForTheirShowByTheBackupsLevel) {
    // Pins the points on either side of the level boundary, so that if the level table changes,
    // the test stops here rather than at a puzzling wait below.
    ASSERT_EQ(core::getLevel(5909), 20);
    ASSERT_EQ(core::getLevel(5910), 21);
    const long long now = platform::clock::now();
    // At 5909 points, level 20, the animal waits 300; one point more gives level 21 and a wait of
    // 3600. The second turn restores the same item id, so the count stays at one.
    for (auto [points, wait] : {std::pair{5909LL, 300LL}, std::pair{5910LL, 3600LL}}) {
        core::recoverZoo(platform::toJson(backupReply(Json::array({backupItem(3, "zebra", "animal")}), points)));
        auto items = core::GetZooItems(core::kAllCages);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(asInt(items[0], "lastcollected"), now + wait) << points << " points";
    }

    // An empty backup empties the zoo and still adopts the player.
    core::recoverZoo(platform::toJson(backupReply(Json::array())));
    EXPECT_TRUE(core::GetZooItems(core::kAllCages).empty());
    EXPECT_EQ(core::playerID, "newid");
    EXPECT_EQ(asInt(playerRow(), "coins"), 1234);
    // Two restores in the loop and the empty one: an empty backup restarts the zoo as well.
    EXPECT_EQ(restarts, 3);
}

// Only `result` false refuses a restore: a reply without it restores, for both kinds.
TEST_F(BackupTest, ARestoreReplyWithoutResultIsNoRefusal) {
    Json reply = backupReply(Json::array({backupItem(3, "zebra", "animal")}));
    reply.erase("result");
    core::recoverZoo(platform::toJson(reply));
    EXPECT_EQ(core::GetZooItems(core::kAllCages).size(), 1u);
    EXPECT_EQ(core::playerID, "newid");

    const Json backup = {{"zooitems", Json::array({{{"id", "4"}, {"zooname", "yak"}, {"born", "123"}}})}};
    // The older form nests JSON within JSON: zoobackup is a text that has to be parsed again. Its
    // rows use the local column names id and zooname, not itemlocalid and itemname.
    core::recoverZooOld(platform::toJson({{"zoobackup", platform::toJson(backup)}, {"playerid", "oldid"}}));
    auto items = core::GetZooItems(core::kAllCages);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(asText(items[0], "zooname"), "yak");
    EXPECT_EQ(core::playerID, "oldid");
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(platform::alerts::activeAlertCount(), 1u) << "only the item restore's own alert";
}

TEST_F(BackupTest, ABadRecoverReplyLeavesDataDbAsItWas) {
    addItem(1, "bench", "deco", 2000);
    addItem(2, "monkey", "animal", 3000);
    // Placed ahead of the faulty entry in the cases below, so that a restore which wrote rows as
    // it went would leave this one behind.
    const Json good = backupItem(5, "bench", "deco");
    Json badCage = backupItem(6, "tree", "deco");
    badCage["cageid"] = "abc";
    Json badName = backupItem(6, "tree", "deco");
    badName["nickname"] = {{"a", 1}};
    Json halfway = backupItem(7, "tree", "deco");
    halfway["itemlocalid"] = 7.5;  // only the database refuses it, after the first rows are written
    Json richPlayer = backupReply(Json::array({good}));
    richPlayer["playerinfo"]["coins"] = "lots";

    // The expected alert depends on how far the reply gets. One that is unreadable or lacks its
    // main parts ends without an alert, a refusal shows the backend's own message, and bad values
    // inside the records show "zoonotrecovered".
    const RefusedRestore cases[] = {
        {"not JSON", "<html>", ""},
        {"refused", R"({"result":false,"message":"Wrong password"})", "Wrong password"},
        {"no playerinfo", R"({"result":true,"zoobackup":[]})", ""},
        {"empty player id", R"({"result":true,"playerinfo":{"playerid":""},"zoobackup":[]})", ""},
        {"items not a list", R"({"result":true,"playerinfo":{"playerid":"x"},"zoobackup":"none"})", ""},
        {"cage not a number", platform::toJson(backupReply({good, badCage})), "zoonotrecovered"},
        {"nickname not a text", platform::toJson(backupReply({good, badName})), "zoonotrecovered"},
        {"item not a record", platform::toJson(backupReply({good, 5})), "zoonotrecovered"},
        {"coins not a number", platform::toJson(richPlayer), "zoonotrecovered"},
        {"fails halfway", platform::toJson(backupReply({good, backupItem(6, "tree", "deco"), halfway})),
         "zoonotrecovered"},
    };
    expectRefusedRestores(core::recoverZoo, cases);
}

// ---- recoverZooOld -----------------------------------------------------------------

TEST_F(BackupTest, FullRestoreBringsBackEveryTableOfABackup) {
    core::db.run("UPDATE player SET coins = 777, playername = ?", {std::string("Ann's Zoo")});
    addItem(1, "monkey", "animal", 1000, {{"nickname", std::string("O'Malley")}});
    addItem(2, "desert", "habitat", 2000, {{"theme", Row::mapped_type{}}});
    core::db.run("INSERT INTO notifications (name, lastdate) VALUES ('update', '2026-1-1')");
    core::db.run("INSERT INTO zooitemsinfo (zooid, zooname, cost, instore) VALUES ('90', 'yak', '150', 1)");
    core::db.run("INSERT INTO zooawards (awardname, status) VALUES ('zebra', 2)");
    core::db.run("INSERT INTO sentgifts (count, date) VALUES (3, '01/01/26')");
    core::resetCloud();
    // Not part of the backup text, so this row cannot come back; the restore must leave the table
    // present but empty.
    core::db.run("INSERT INTO imagetrack (imagename, imagepath) VALUES ('yak.png', 'documents')");
    auto before = snapshot();
    // Built by core's own backupContent(), so the test is a round trip: what a backup writes, the
    // restore has to read back to equal rows, with NULL columns and apostrophes included.
    const std::string text = platform::toJson(core::backupContent());

    // Three kinds of change to undo: rows removed, a value altered and a row added. The added
    // "gifts" row must disappear, which shows that tables are replaced and not merged.
    core::db.run("DELETE FROM zooitems");
    core::db.run("UPDATE player SET coins = 1");
    core::db.run("INSERT INTO notifications (name, lastdate) VALUES ('gifts', '2026-1-1')");
    core::recoverZooOld(platform::toJson({{"result", true}, {"zoobackup", text}, {"playerid", "oldid"}}));

    auto after = snapshot();
    EXPECT_EQ(after["imagetrack"], std::vector<Row>{}) << "made again, empty";
    // The one intended difference is taken out on both sides before the rest is compared.
    before.erase("imagetrack");
    after.erase("imagetrack");
    EXPECT_EQ(after, before);
    EXPECT_EQ(core::playerID, "oldid");
    EXPECT_EQ(core::currentZooOwner, "oldid");
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u) << "no alert after a success";
    EXPECT_EQ(dialogOpens, dialogCloses);
}

TEST_F(BackupTest, FullRestoreConvertsTextByColumnTypeAndMayLackThePlayer) {
    // Conversion follows the column's type in both directions: "123" becomes the number 123 in
    // born, and 42 becomes the text "42" in nickname. A null leaves the column unset.
    const Json backup = {
        {"zooitems", Json::array({{{"id", "4"}, {"zooname", "yak"}, {"born", "123"}, {"nickname", 42}, {"theme", nullptr}}})},
        {"settings", Json::array({{{"id", 1}, {"option3", "1"}}, Json::object()})},
        {"dailybonus", Json::array({{{"id", 1}, {"lastdate", "x"}}})},
    };
    core::recoverZooOld(platform::toJson({{"result", true}, {"zoobackup", platform::toJson(backup)}}));

    auto items = core::GetData("zooitems");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].at("id"), Row::mapped_type{4LL});
    EXPECT_EQ(items[0].at("born"), Row::mapped_type{123LL});
    EXPECT_EQ(items[0].at("nickname"), Row::mapped_type{std::string("42")});
    EXPECT_FALSE(platform::db::has(items[0], "theme"));
    auto settings = core::GetData("settings");
    ASSERT_EQ(settings.size(), 1u) << "a row without columns is skipped";
    EXPECT_EQ(settings[0].at("option3"), Row::mapped_type{1LL});
    // The player table is emptied although the backup does not mention it, so a missing table does
    // not mean that the old rows are kept.
    EXPECT_TRUE(core::GetData("player").empty()) << "startZoo makes the first rows again";
    EXPECT_TRUE(core::GetData("dailybonus").empty()) << "not part of a restore";
    EXPECT_EQ(core::playerID, "p1") << "no player id in the reply";
    EXPECT_EQ(restarts, 1);
}

TEST_F(BackupTest, FullRestoreLeavesOutUnknownTablesAndRowsWithUnknownColumns) {
    // Reads the names from the database itself, so a table that the schema does not list would be
    // seen too.
    auto tableNames = [] {
        std::set<std::string> names;
        for (const Row& r : core::db.query("SELECT name FROM sqlite_master WHERE type = 'table'"))
            names.insert(asText(r, "name"));
        return names;
    };
    core::resetCloud();
    const auto tablesBefore = tableNames();
    // Names cannot be bound as parameters the way values can, so a table or column name from the
    // reply has to be known before it goes into a statement. Here one of each carries a quote and
    // further SQL.
    const Json backup = {
        {"player", Json::array({{{"id", 1}, {"deviceid", "oldid"}, {"playername", "Ann's Zoo"}, {"coins", "4321"}}})},
        {"zooitems\"; CREATE TABLE evil (x); --", Json::array({{{"id", 1}}})},
        {"zooitems", Json::array({{{"id", 1}, {"zooname", "monkey"}},
                                  {{"id", 2}, {"zooname", "yak"}, {"coins\" = 0; --", 5}},
                                  {{"id", 3}, {"zooname", "tree"}}})},
    };
    core::recoverZooOld(platform::toJson({{"result", true}, {"zoobackup", platform::toJson(backup)}, {"playerid", "oldid"}}));

    auto player = core::GetData("player");
    ASSERT_EQ(player.size(), 1u);
    EXPECT_EQ(asInt(player[0], "coins"), 4321);
    EXPECT_EQ(asText(player[0], "playername"), "Ann's Zoo");
    std::vector<std::string> items;
    for (const Row& r : core::GetData("zooitems")) items.push_back(asText(r, "zooname"));
    // The row with the unknown column is left out whole, even though its id and name are fine, and
    // the row after it is still restored. Neither it nor the unknown table makes the restore fail.
    EXPECT_EQ(items, (std::vector<std::string>{"monkey", "tree"}));
    EXPECT_EQ(tableNames(), tablesBefore) << "no table made or lost";
    EXPECT_EQ(core::playerID, "oldid");
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(platform::alerts::activeAlertCount(), 0u);
    EXPECT_EQ(dialogOpens, dialogCloses);
}

TEST_F(BackupTest, ABadFullRestoreLeavesDataDbAsItWas) {
    addItem(1, "monkey", "animal", 1000);
    core::resetCloud();
    // A successful full restore empties this table, so a surviving row shows that the remaking is
    // undone, or not begun, when the restore is refused.
    core::db.run("INSERT INTO imagetrack (imagename, imagepath) VALUES ('yak.png', 'documents')");
    // Puts the given text in as zoobackup of an otherwise valid reply, so each case using it fails
    // because of the backup itself.
    auto wrap = [](const std::string& backupText) {
        return platform::toJson({{"result", true}, {"zoobackup", backupText}, {"playerid", "oldid"}});
    };
    // Text in a number column is refused when it is not numeric, as "lots" is. In the last case
    // the player row and the first item are sound, and the id 1.5 fails after them, so coins 5 and
    // item "a" must not remain.
    const RefusedRestore cases[] = {
        {"not JSON", "<html>", ""},
        {"refused", R"({"result":false,"message":"No such zoo"})", "No such zoo"},
        {"backup not JSON", wrap("{player"), "zoonotrecovered"},
        {"backup not a record", wrap("[1,2]"), "zoonotrecovered"},
        {"backup not a text", platform::toJson({{"result", true}, {"zoobackup", 5}}), "zoonotrecovered"},
        {"table not a list", wrap(R"({"player":{"id":1}})"), "zoonotrecovered"},
        {"text in a number column", wrap(R"({"player":[{"id":1,"coins":"lots"}]})"), "zoonotrecovered"},
        {"fails halfway", wrap(R"({"player":[{"id":1,"coins":5}],"zooitems":[{"id":1,"zooname":"a"},{"id":1.5}]})"),
         "zoonotrecovered"},
    };
    expectRefusedRestores(core::recoverZooOld, cases);
}

}  // namespace
