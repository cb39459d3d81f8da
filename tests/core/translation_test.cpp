/*
 * Drives the translation tables from lookup to download. A lookup reads the table of the current
 * language, and a miss answers at once with a fallback while a language file may be fetched in the
 * background and merged later. The tables and the current language key are globals, so the fixture
 * resets them after each test. Tests without a server come first, and the download tests then add
 * a local backend and pump the network until it is idle.
 */
#include "core/translation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/services.h"
#include "game/wiring.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "support/driver.h"
#include "support/service_doubles.h"
#include "support/test_backend.h"

namespace fs = std::filesystem;
using core::getTranslationText;
using core::translation;

namespace {

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the code under test opens the file. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << text;
}

// Builds the downloaded shape, a "translation" array of key and text objects. Built-in tables use
// a flat object instead, as BuiltInTablesMergeFilesInNameOrder shows.
std::string languageFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    platform::Json list = platform::Json::array();
    for (auto& [k, t] : entries) list.push_back({{"key", k}, {"text", t}});
    return platform::toJson({{"translation", list}});
}

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::settings::set("backendAddress", ""); }
    void TearDown() override { game::resetAll(); }
    std::string docsFile(const std::string& name) const { return driver.documentsDir() + "/" + name; }

    testsupport::GameDriver driver;
};

TEST_F(TranslationTest, PlaceholdersAreFilledLiterally) {
    struct Case {
        std::string text;
        core::TranslationValue x, y;
        std::string want;
    };
    // An absent value leaves its placeholder standing, while an empty text removes it.
    // Placeholders match in either case, and inserted text is not scanned again. Whole doubles
    // lose their fraction, so 3.0 gives "3", and 1.0 / 3.0 is written with 14 digits.
    const std::vector<Case> cases = {
        {"You have /x/ coins", 5, {}, "You have 5 coins"},
        {"You have /x/ coins", {}, {}, "You have /x/ coins"},
        {"/x/ and /x/ or /X/", "lion", {}, "lion and lion or lion"},
        {"/x/ of /y/", 3, 10, "3 of 10"},
        {"/x/ of /y/", {}, "ten", "/x/ of ten"},
        {"rate /x/ path /y/", "100%", "C:\\zoo\\%1", "rate 100% path C:\\zoo\\%1"},
        {"a/x/b", "", {}, "ab"},
        // A value holding a placeholder goes in as it is.
        {"/x/ then /y/", "/y/ and /X/", "Y", "/y/ and /X/ then Y"},
        {"/x/", 2.5, {}, "2.5"},
        {"/x/", 3.0, {}, "3"},
        {"/x/", -40, {}, "-40"},
        {"/x/", 1234567890123LL, {}, "1234567890123"},
        {"/x/", 1.0 / 3.0, {}, "0.33333333333333"},
    };
    for (const auto& c : cases) {
        translation["english"]["sample"] = c.text;
        EXPECT_EQ(getTranslationText("sample", c.x, c.y), c.want) << c.text;
    }
}

TEST_F(TranslationTest, GetTranslationParamsSplitsAtTheFirstTwoStars) {
    struct Case {
        std::string text, key;
        std::optional<std::string> x, y;
    };
    // The text after the second star stays in one piece, so "zebra*extra" is the whole y. A star
    // with nothing behind it gives an empty value, which must stay distinct from nullopt because
    // the lookup treats the two differently.
    const std::vector<Case> cases = {
        {"plainkey", "plainkey", std::nullopt, std::nullopt},
        {"earncoins*500", "earncoins", "500", std::nullopt},
        {"buyitem*lion*zebra*extra", "buyitem", "lion", "zebra*extra"},
        {"onlykey*", "onlykey", "", std::nullopt},
        {"k**", "k", "", ""},
    };
    for (const auto& c : cases) {
        auto p = core::getTranslationParams(c.text);
        EXPECT_EQ(p.key, c.key) << c.text;
        EXPECT_EQ(p.x, c.x) << c.text;
        EXPECT_EQ(p.y, c.y) << c.text;
    }
    // A bare "*" gives an empty value, which removes the placeholder.
    translation["english"]["onlykey"] = "Get /x/ now";
    auto p = core::getTranslationParams("onlykey*");
    // Only the placeholder goes; the spaces on both sides of it remain, hence the double space.
    EXPECT_EQ(getTranslationText(p.key, p.x, p.y), "Get  now");
}

TEST_F(TranslationTest, MissingKeyGivesComingSoonOrEmptyAndNoRequestOffline) {
    translation["english"]["comingsoon"] = "Coming soon!";
    EXPECT_EQ(getTranslationText("nosuchkey"), "Coming soon!");
    translation["german"]["hello"] = "Hallo";
    // The fallback is looked up in the current language's table. German has no "comingsoon" entry
    // here, so the miss gives an empty text and not the English one.
    core::translationKey = "german";
    EXPECT_EQ(getTranslationText("nosuchkey", 5), "");
    EXPECT_EQ(getTranslationText("hello"), "Hallo");
    // A language without a table at all answers too.
    core::translationKey = "klingon";
    EXPECT_EQ(getTranslationText("hello"), "");
    EXPECT_EQ(platform::net::activeCount(), 0u);
}

TEST_F(TranslationTest, BuiltInTablesMergeFilesInNameOrder) {
    const std::string savedResources = platform::files::resourceDir();
    const std::string res = driver.documentsDir() + "/res";
    // b.json is written before a.json so that creation order cannot produce the expected result by
    // chance. Merging by name puts b after a, and the later file wins for "shared". The unparsable
    // c.json, the d.txt with its other extension and the numeric "num" must leave no trace.
    writeText(res + "/lang/english/b.json", R"({"shared": "from b", "onlyb": "B"})");
    writeText(res + "/lang/english/a.json", R"({"shared": "from a", "onlya": "A", "num": 5})");
    writeText(res + "/lang/english/c.json", "not json");
    writeText(res + "/lang/english/d.txt", R"({"shared": "from a text file"})");
    writeText(res + "/lang/french/core.json", R"({"ok": "D'accord"})");
    platform::files::setResourceDir(res);
    core::translationKey = "french";
    core::buildTranslationTables();
    // The resource folder is a process-wide setting, so it is put back before the checks.
    platform::files::setResourceDir(savedResources);

    // The key was set to french above, so this shows that building the tables also returns to
    // English.
    EXPECT_EQ(core::translationKey, "english");
    EXPECT_EQ(translation["english"]["shared"], "from b");
    EXPECT_EQ(translation["english"]["onlya"], "A");
    EXPECT_EQ(translation["english"]["onlyb"], "B");
    // count is used because operator[] would insert the missing key.
    EXPECT_EQ(translation["english"].count("num"), 0u);
    EXPECT_EQ(translation["french"]["ok"], "D'accord");
    EXPECT_EQ(translation.size(), 10u);  // every language has a table, empty or not
}

TEST_F(TranslationTest, ShippedTablesHoldTheCoreKeysInEveryLanguage) {
    core::buildTranslationTables();
    for (const char* lang : core::kLanguageKeys) {
        for (const char* key : {"comingsoon", "wildnest", "ok"}) {
            // operator[] gives an empty text for a missing key, so this one check covers both
            // absent and blank entries.
            EXPECT_FALSE(translation[lang][key].empty()) << lang << " " << key;
        }
        if (std::string(lang) != "english") {
            // An entry that is merely a copy of the English text fails here.
            EXPECT_NE(translation[lang]["comingsoon"], translation["english"]["comingsoon"]) << lang;
        }
    }
}

TEST_F(TranslationTest, LanguageFileAddsOnlyMissingKeys) {
    translation["english"]["play"] = "Play";
    writeText(docsFile("english.json"), R"({"translation": [
        {"key": "play", "text": "Replaced"},
        {"key": "newone", "text": "New"},
        {"key": "newone", "text": "Later duplicate"},
        {"text": "no key"},
        {"key": "notext"},
        {"key": "", "text": "empty key"},
        {"key": 7, "text": "numeric key"}
    ]})");
    core::loadTranslationFile();
    // Of the seven entries one adds a key. "play" keeps its present text, the first "newone"
    // blocks its duplicate, and entries lacking a non-empty text key or a text are skipped.
    // Comparing the whole table also catches stray keys.
    const core::TranslationTable want = {{"play", "Play"}, {"newone", "New"}};
    EXPECT_EQ(translation["english"], want);
}

TEST_F(TranslationTest, BrokenLanguageFilesChangeNothing) {
    const std::vector<std::string> bodies = {"", "{not json", R"({"translation": "nope"})", R"([1, 2])",
                                             R"({"other": []})"};
    for (const auto& body : bodies) {
        // Each body starts from a table with one known entry, so a failure cannot carry over into
        // the next round.
        translation["english"] = {{"play", "Play"}};
        writeText(docsFile("english.json"), body);
        core::loadTranslationFile();
        EXPECT_EQ(translation["english"].size(), 1u) << body;
    }
    fs::remove(docsFile("english.json"));
    core::loadTranslationFile();  // missing file
    EXPECT_EQ(translation["english"].size(), 1u);
}

TEST_F(TranslationTest, SetTranslationKeyStoresThenReloadsQuests) {
    std::vector<std::string> calls;
    core::services().storePlayerText = [&](const std::string& col, const std::string& value) {
        // Logging the language key at the moment of the call shows that it has already changed
        // when the player's row is stored, and that the quests load after that.
        calls.push_back(col + "=" + value + " as " + core::translationKey);
    };
    core::services().loadQuests = [&] { calls.push_back("loadQuests in " + core::translationKey); };
    translation["spanish"]["hello"] = "Hola";
    core::setTranslationKey("spanish");
    EXPECT_EQ(calls, (std::vector<std::string>{"translationkey=spanish as spanish", "loadQuests in spanish"}));
    EXPECT_EQ(getTranslationText("hello"), "Hola");
}

// Adds a running backend and an English fallback text, so that a miss is visible as "Coming
// soon!".
class TranslationDownloadTest : public TranslationTest {
protected:
    void SetUp() override {
        // The base SetUp must run first, since it sets backendAddress itself and would otherwise
        // overwrite the test backend's address.
        TranslationTest::SetUp();
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        translation["english"]["comingsoon"] = "Coming soon!";
    }
    void TearDown() override {
        TranslationTest::TearDown();
        backend.stop();
    }
    testsupport::TestBackend backend;
};

TEST_F(TranslationDownloadTest, MissedKeyFetchesTheLanguageFileOncePerRun) {
    // The file brings one new key and one the table already holds, so a single merge shows both
    // adding and keeping.
    backend.serveFile("translation/english.json", languageFile({{"fresh", "Fresh /x/"}, {"comingsoon", "x"}}),
                      "application/json");
    EXPECT_EQ(getTranslationText("fresh", 1), "Coming soon!");
    EXPECT_EQ(getTranslationText("othermissing"), "Coming soon!");  // joins the running download
    ASSERT_TRUE(platform::net::pumpUntilIdle(5000));

    auto reqs = backend.requestsFor("translation/english.json");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    // Comparing the raw query shows that rndval is the sole parameter.
    EXPECT_EQ(reqs[0].rawQuery, "rndval=1767225600");
    EXPECT_FALSE(reqs[0].param("key").has_value());
    EXPECT_TRUE(fs::exists(docsFile("english.json")));

    EXPECT_EQ(getTranslationText("fresh", 2), "Fresh 2");
    EXPECT_EQ(getTranslationText("comingsoon"), "Coming soon!");  // built-in text wins
    // A key the file lacks does not fetch the file again.
    EXPECT_EQ(getTranslationText("stillmissing"), "Coming soon!");
    // Checked straight after the miss: had it started a download, one would be active now.
    EXPECT_EQ(platform::net::activeCount(), 0u);
    EXPECT_EQ(backend.requests().size(), 1u);
}

TEST_F(TranslationDownloadTest, FailedDownloadsLeaveTablesAndFilesAlone) {
    const std::string old = languageFile({{"kept", "Kept"}});
    writeText(docsFile("english.json"), old);
    // 404: nothing written; the older file stays.
    EXPECT_EQ(getTranslationText("fresh"), "Coming soon!");
    ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
    EXPECT_EQ(platform::files::readFile(docsFile("english.json")).value_or(""), old);
    EXPECT_EQ(translation["english"].count("fresh"), 0u);

    // A network error: no merge, nothing shown.
    core::resetTranslations();
    // The reset emptied the tables, so the fallback text has to be put back before the lookup.
    translation["english"]["comingsoon"] = "Coming soon!";
    platform::settings::set("backendAddress", testsupport::TestBackend::refusedUrl());
    EXPECT_EQ(getTranslationText("kept"), "Coming soon!");
    ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
    // "kept" is in the older file on disk, so this also shows that a failed download does not
    // merge that file.
    EXPECT_EQ(translation["english"].count("kept"), 0u);
}

TEST_F(TranslationDownloadTest, FileArrivingAfterALanguageChangeGoesToItsOwnLanguage) {
    backend.serveFile("translation/german.json", languageFile({{"zoo", "Tierpark"}}), "application/json");
    core::translationKey = "german";
    EXPECT_EQ(getTranslationText("zoo"), "");
    // The language changes before the download is pumped to its end, so the merge must use the
    // language the request was made for, not the current one.
    core::setTranslationKey("english");
    ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
    EXPECT_EQ(translation["german"]["zoo"], "Tierpark");
    EXPECT_EQ(translation["english"].count("zoo"), 0u);
}

TEST_F(TranslationDownloadTest, OnlyTheTenLanguageKeysBecomeFileNames) {
    // The key becomes part of a file name and a request path, so it has to match a known language
    // exactly, including case.
    for (const char* key : {"../userinfo", "english/../x", "English", ""}) {
        core::translationKey = key;
        EXPECT_EQ(getTranslationText("anything"), "") << key;
        core::loadTranslationFile();
    }
    EXPECT_EQ(platform::net::activeCount(), 0u);
    EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
