/*
 * Drives downloadFile and getFileDirectory through a running game driver and a test backend whose
 * replies are scripted per test. A request goes out, the driver runs until the callback has filled
 * an Answer, and the outcome is then compared in the places that must agree: the callback, the
 * documents folder, the imagetrack table in data.db and the requests the backend saw. The backend
 * has to be started and its address stored in the settings before a download, which the fixture
 * does. resetMediaModule stands for a new start of the game.
 */
#include "content/mediamodule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/builtinfiles.h"
#include "core/gamestate.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "support/driver.h"
#include "support/test_backend.h"
#include "support/waitfor.h"

namespace fs = std::filesystem;
using content::mediamodule::downloadFile;
using content::mediamodule::getFileDirectory;
using platform::BaseDir;

namespace {

// What one callback delivered. The flag is what the tests poll while waiting; the count beside it
// reveals a callback that runs twice, which the flag alone would hide. An empty dir goes with a
// failed download.
struct Answer {
    bool called = false;
    int calls = 0;
    bool ok = false;
    std::optional<BaseDir> dir;
};

// The returned callback holds a reference to the Answer, so that Answer must stay alive and in
// place until the callback has run.
content::mediamodule::DownloadCallback record(Answer& a) {
    return [&a](bool ok, std::optional<BaseDir> dir) {
        a.called = true;
        ++a.calls;
        a.ok = ok;
        a.dir = dir;
    };
}

// Bytes of a real picture, needed because the module refuses a body that is not one. If the
// resource cannot be read the result is an empty string, and the tests that expect a success then
// fail.
std::string picture() {
    auto bytes = platform::files::readFile(platform::files::pathFor("defaultitem.png", BaseDir::Resource));
    return bytes.value_or("");
}

// The smallest useful layout: one frame of 65 x 65 at the origin. The three raw literals join into
// one string without line breaks, which matters where the stored file is compared byte for byte.
const char* kLayout =
    R"({"frames":[{"name":"01.png","spriteColorRect":{"x":0,"y":0,"width":65,"height":65},)"
    R"("textureRect":{"x":0,"y":0,"width":65,"height":65},"spriteSourceSize":{"width":65,"height":65},)"
    R"("spriteTrimmed":true,"textureRotated":false}]})";

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        // Set after the start has succeeded, since the base URL is asked of the running backend; a
        // failed start leaves SetUp at the assertion above.
        platform::settings::set("backendAddress", backend.baseUrl());
    }

    bool waitFor(const std::function<bool()>& pred, int ms = 5000) { return testsupport::waitFor(driver, pred, ms); }
    std::string docs(const std::string& name) const { return driver.documentsDir() + "/" + name; }
    // Opens data.db afresh on each call, so the rows come from the file and not from what the
    // module remembers. Sorting by id gives the order of insertion.
    std::vector<platform::db::Row> trackRows() const {
        platform::db::Database db;
        db.open(docs("data.db"));
        return db.query("SELECT imagename, imagepath FROM imagetrack ORDER BY id");
    }

    // Declared before the backend, so it is built first and destroyed last.
    testsupport::GameDriver driver;
    testsupport::TestBackend backend;
};

TEST_F(MediaTest, BuiltInNamesFollowTheListExactly) {
    // The match is exact: case, a trailing space, a leading character or a folder in front all
    // turn a listed name into an unlisted one. defaultitem.png is in the resource folder and still
    // counts as not built in, so the list decides and not the presence of a file.
    const std::pair<const char*, bool> table[] = {
        {"zebra.png", true},         {"zebra.lua", true},        {"tutorial3.lua", true},
        {"avatar2-a.png", true},     {"dec22-3.lua", true},      {"desertdisco.lua", true},
        {"zebra-store.png", true},   {"Zebra.png", false},       {"zebra.PNG", false},
        {"defaultitem.png", false},  {"defaultitem.lua", false}, {"animalhospital.lua", false},
        {"empty1-1.lua", false},     {"", false},                {"images/zebra.png", false},
        {"1zebra.png", false},       {"-zebra.png", false},      {"zebra.png ", false},
    };
    for (auto& [name, builtIn] : table) EXPECT_EQ(content::builtinfiles::isBuiltInFile(name), builtIn) << name;
    // The list is read once: the answers stay when the resource folder changes under it.
    auto resources = platform::files::resourceDir();
    // Points the lookup at a folder without the list; a second reading would make the next check
    // fail.
    platform::files::setResourceDir(driver.documentsDir());
    EXPECT_TRUE(content::builtinfiles::isBuiltInFile("zebra.png"));
    // Put back because picture() and other resource lookups go through the same setting.
    platform::files::setResourceDir(resources);
}

TEST_F(MediaTest, BuiltInNameIsAnsweredBeforeReturningWithoutATransfer) {
    for (const char* name : {"zebra.png", "zebra.lua"}) {
        Answer a;
        downloadFile(name, record(a));
        // Checked with no driver step in between, so the callback must have run inside
        // downloadFile.
        EXPECT_TRUE(a.called) << name;
        EXPECT_TRUE(a.ok);
        EXPECT_EQ(a.dir, BaseDir::Resource);
        EXPECT_EQ(getFileDirectory(name), BaseDir::Resource);
    }
    EXPECT_EQ(platform::net::activeCount(), 0u);
    // Built-in names leave no row; the table records downloads.
    EXPECT_TRUE(trackRows().empty());
}

TEST_F(MediaTest, NamesThatAreNotPlainFileNamesAreNotFoundAtOnce) {
    // One name per way of going wrong: parent folders, both kinds of slash, a doubled dot, a
    // foreign extension, a control character, a missing stem or extension, an absolute path, a
    // query part and percent escapes.
    for (const char* name : {"../data.db", "../zebra.png", "a/b.png", "a\\b.png", "..png", "x.exe", "tab\tx.png",
                             ".png", "zebra", "/etc/passwd.png", "x.png?y=1.png", "%2e%2e.png"}) {
        Answer a;
        downloadFile(name, record(a));
        EXPECT_TRUE(a.called) << name;
        EXPECT_FALSE(a.ok) << name;
        EXPECT_FALSE(getFileDirectory(name).has_value()) << name;
    }
    // Gives a wrongly queued transfer the chance to reach the backend before the request list is
    // checked.
    driver.step(2);
    EXPECT_EQ(platform::net::activeCount(), 0u);
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(MediaTest, MissingImageIsFetchedStoredAndRememberedAcrossARestart) {
    backend.serveFile("images/baby zebra.png", picture(), "image/png");
    Answer a;
    downloadFile("baby zebra.png", record(a));
    // Unlike a built-in name, this one must not be answered inside the call: the transfer needs
    // driver steps to finish.
    EXPECT_FALSE(a.called);
    EXPECT_FALSE(getFileDirectory("baby zebra.png").has_value()) << "not while the transfer runs";
    ASSERT_TRUE(waitFor([&] { return a.called; }));
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.dir, BaseDir::Documents);
    EXPECT_EQ(platform::files::readFile(docs("baby zebra.png")), picture());
    EXPECT_EQ(getFileDirectory("baby zebra.png"), BaseDir::Documents);

    auto reqs = backend.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    // The backend reports the path with the blank in plain form, so the name has to arrive
    // unchanged after its trip through the URL.
    EXPECT_EQ(reqs[0].path, "/mobilegames_backend/images/baby zebra.png");
    EXPECT_FALSE(reqs[0].base64Query);
    auto rows = trackRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(platform::db::asText(rows[0], "imagename"), "baby zebra.png");
    // The stored mark for the documents folder is the single letter d, which is read back after a
    // restart.
    EXPECT_EQ(platform::db::asText(rows[0], "imagepath"), "d");
    EXPECT_EQ(core::downloadCounter, 0);

    // The next start answers from the documents folder, even with the file gone.
    content::mediamodule::resetMediaModule();
    // With the file deleted, a positive answer can come from the imagetrack row alone. The module
    // does not look for the file again.
    fs::remove(docs("baby zebra.png"));
    Answer again;
    downloadFile("baby zebra.png", record(again));
    EXPECT_TRUE(again.called);
    EXPECT_EQ(again.dir, BaseDir::Documents);
    driver.step(3);
    EXPECT_EQ(backend.requests().size(), 1u);
}

TEST_F(MediaTest, CallersOfOneNameShareOneTransferAndAreAnsweredInOrder) {
    backend.serveFile("images/lion9.png", picture(), "image/png");
    std::vector<std::string> order;
    // Builds callbacks that log into one shared list. The name is captured by value because the
    // callback outlives this call; the list is captured by reference and lives until the test
    // ends.
    auto caller = [&](std::string who) {
        return [&order, who](bool ok, std::optional<BaseDir> dir) {
            order.push_back(who + (ok && dir == BaseDir::Documents ? ":documents" : ":failed"));
        };
    };
    downloadFile("lion9.png", caller("first"));
    downloadFile("lion9.png", caller("second"));
    downloadFile("lion9.png", caller("third"));
    // Three callers but one transfer: the counter counts transfers, not callers.
    EXPECT_EQ(core::downloadCounter, 1);
    ASSERT_TRUE(waitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first:documents", "second:documents", "third:documents"}));
    EXPECT_EQ(backend.requestsFor("images/lion9.png").size(), 1u);
    EXPECT_EQ(trackRows().size(), 1u);
}

TEST_F(MediaTest, AtMostFiveImageTransfersRunAndLayoutsAreNotHeldBack) {
    // The first answers at once; the next five are held long enough to keep their slots.
    for (int i = 1; i <= 7; ++i) {
        std::string key = "images/pic" + std::to_string(i) + ".png";
        backend.serveFile(key, picture(), "image/png");
        // Pictures 2 to 6 are held for 1500 ms, so after picture 1 finishes the five slots stay
        // taken while the checks below run.
        if (i >= 2 && i <= 6) backend.failWith(key, testsupport::Failure::delay(1500));
    }
    backend.replyJson("images/getcloudfile2.php", {{"sprite", kLayout}});
    // Sized up front, since the callbacks keep references to the elements; growing the vector
    // later could move them.
    std::vector<Answer> answers(7);
    for (int i = 0; i < 6; ++i) downloadFile("pic" + std::to_string(i + 1) + ".png", record(answers[i]));
    EXPECT_EQ(platform::net::activeCount(), 5u) << "the sixth waits";
    // The counter includes what is waiting: five running and one queued make 6.
    EXPECT_EQ(core::downloadCounter, 6);
    downloadFile("pic7.png", record(answers[6]));
    Answer layout;
    downloadFile("okapi.lua", record(layout));
    // Five images and one layout make 6 running transfers, so the limit of five applies to images
    // alone.
    EXPECT_EQ(platform::net::activeCount(), 6u) << "the layout is sent at once";
    EXPECT_EQ(core::downloadCounter, 7) << "layouts are not counted";

    ASSERT_TRUE(waitFor([&] { return answers[0].called && layout.called; }));
    // The first image's slot went to the sixth, not to the seventh; the layout's freed nothing.
    ASSERT_TRUE(waitFor([&] { return !backend.requestsFor("images/pic6.png").empty(); }));
    // Picture 2 is still held back, which shows that the slot came from picture 1.
    EXPECT_FALSE(answers[1].called);
    EXPECT_TRUE(backend.requestsFor("images/pic7.png").empty());
    // Running now are pictures 2 to 6. Picture 7 still waits, so the counter below is 7 - 1 = 6.
    EXPECT_EQ(platform::net::activeCount(), 5u);
    EXPECT_EQ(core::downloadCounter, 6);

    ASSERT_TRUE(waitFor([&] {
        for (auto& a : answers)
            if (!a.called) return false;
        return true;
    }));
    for (auto& a : answers) EXPECT_TRUE(a.ok);
    EXPECT_EQ(core::downloadCounter, 0);
    // Seven pictures and one layout: 8 rows.
    EXPECT_EQ(trackRows().size(), 8u);
}

TEST_F(MediaTest, FailedImageTransfersKeepNothingAndCanBeAskedAgain) {
    struct Case {
        const char* name;
        // Prepares the backend just before the request. The case of the missing picture leaves it
        // untouched, so the backend answers with its own 404 page.
        std::function<void(testsupport::TestBackend&)> script;
    };
    const Case cases[] = {
        {"empty.png", [](auto& b) { b.serveFile("images/empty.png", "", "image/png"); }},
        {"missing.png", [](auto&) {}},  // 404 page
        {"errorpage.png", [](auto& b) { b.reply("images/errorpage.png", "<html>Server busy</html>"); }},
        {"broken.png", [](auto& b) { b.failWith("images/broken.png", testsupport::Failure::status500()); }},
        {"dropped.png", [](auto& b) { b.failWith("images/dropped.png", testsupport::Failure::drop()); }},
    };
    for (const Case& c : cases) {
        c.script(backend);
        Answer a;
        downloadFile(c.name, record(a));
        ASSERT_TRUE(waitFor([&] { return a.called; })) << c.name;
        // A failure is reported exactly once, just like a success.
        EXPECT_EQ(a.calls, 1) << c.name;
        EXPECT_FALSE(a.ok) << c.name;
        EXPECT_FALSE(a.dir.has_value());
        EXPECT_FALSE(fs::exists(docs(c.name))) << c.name;
        EXPECT_FALSE(getFileDirectory(c.name).has_value());
    }
    EXPECT_TRUE(trackRows().empty());
    // Failed transfers have to lower the counter too, otherwise it would stay above zero after the
    // five cases.
    EXPECT_EQ(core::downloadCounter, 0);

    // No memory of failures: the next request transfers again, and may succeed.
    backend.serveFile("images/missing.png", picture(), "image/png");
    Answer again;
    downloadFile("missing.png", record(again));
    ASSERT_TRUE(waitFor([&] { return again.called; }));
    EXPECT_TRUE(again.ok);
    // One failed request from the loop and one successful request from here.
    EXPECT_EQ(backend.requestsFor("images/missing.png").size(), 2u);
}

TEST_F(MediaTest, WithoutAReplyAFileAlreadyInTheDocumentsFolderIsTaken) {
    // Connections to this address are refused, so the result depends on what already lies in the
    // documents folder.
    platform::settings::set("backendAddress", testsupport::TestBackend::refusedUrl());
    platform::files::writeFile(docs("kept.png"), picture());
    platform::files::writeFile(docs("hollow.png"), "");
    platform::files::writeFile(docs("junk.png"), "not a picture");
    Answer kept, hollow, junk, none;
    downloadFile("kept.png", record(kept));
    downloadFile("hollow.png", record(hollow));
    downloadFile("junk.png", record(junk));
    downloadFile("none.png", record(none));
    ASSERT_TRUE(waitFor([&] { return kept.called && hollow.called && junk.called && none.called; }));
    EXPECT_TRUE(kept.ok);
    EXPECT_EQ(kept.dir, BaseDir::Documents);
    EXPECT_FALSE(hollow.ok);
    EXPECT_FALSE(fs::exists(docs("hollow.png"))) << "an empty file is deleted";
    EXPECT_FALSE(junk.ok);
    EXPECT_FALSE(none.ok);
    auto rows = trackRows();
    // A kept file is entered in the table as if it had been downloaded. The empty file, the one
    // that is no picture and the absent one leave no row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(platform::db::asText(rows[0], "imagename"), "kept.png");
}

TEST_F(MediaTest, LayoutIsAskedOfTheCloudScriptAndStoredAsLua) {
    backend.replyJson("images/getcloudfile2.php", {{"result", true}, {"sprite", kLayout}});
    Answer a;
    downloadFile("okapi.lua", record(a));
    ASSERT_TRUE(waitFor([&] { return a.called; }));
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.dir, BaseDir::Documents);
    // The text inside the sprite field is written out byte for byte; the JSON object around it is
    // dropped.
    EXPECT_EQ(platform::files::readFile(docs("okapi.lua")), std::string(kLayout)) << "stored as it came";

    auto reqs = backend.requests();
    // A layout request does not pull in the picture of the same name; that would be a second
    // request.
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].path, "/mobilegames_backend/images/getcloudfile2.php");
    EXPECT_FALSE(reqs[0].base64Query) << "no game key, no Base64";
    EXPECT_EQ(reqs[0].param("i"), "okapi.lua");
    EXPECT_EQ(reqs[0].param("rndval"), "1767225600");
    EXPECT_FALSE(reqs[0].param("key").has_value());
    // The blank is escaped as %20 in the URL, and rndval has the same value as in the request
    // above.
    EXPECT_EQ(content::mediamodule::layoutUrl("baby okapi.lua"),
              backend.baseUrl() + "/mobilegames_backend/images/getcloudfile2.php?i=baby%20okapi.lua&rndval=1767225600");
    EXPECT_EQ(trackRows().size(), 1u);
    EXPECT_EQ(core::downloadCounter, 0);
}

TEST_F(MediaTest, LayoutRepliesWithoutAUsableLayoutKeepNothing) {
    // Each body gets one step further than the one before: no JSON, no sprite field, an empty one,
    // an object where a string is needed, a string without frames, and a frame without its
    // textureRect.
    const std::pair<const char*, std::string> cases[] = {
        {"notjson.lua", "<html>Server busy</html>"},
        {"nosprite.lua", R"({"result":true})"},
        {"emptysprite.lua", R"({"sprite":""})"},
        {"objectsprite.lua", R"({"sprite":{"frames":[]}})"},
        {"noframes.lua", R"({"sprite":"{\"frames\":[]}"})"},
        {"badframe.lua", R"({"sprite":"{\"frames\":[{\"name\":\"01.png\"}]}"})"},
    };
    for (auto& [name, body] : cases) {
        // Layouts share one script address, so the reply is replaced before each request.
        backend.reply("images/getcloudfile2.php", body);
        Answer a;
        downloadFile(name, record(a));
        ASSERT_TRUE(waitFor([&] { return a.called; })) << name;
        EXPECT_FALSE(a.ok) << name;
        EXPECT_FALSE(fs::exists(docs(name))) << name;
    }
    platform::settings::set("backendAddress", "");  // offline play: a network error
    Answer offline;
    downloadFile("offline.lua", record(offline));
    ASSERT_TRUE(waitFor([&] { return offline.called; }));
    EXPECT_FALSE(offline.ok);
    EXPECT_TRUE(trackRows().empty());
}

TEST_F(MediaTest, EmptiedTrackTableIsFeltOnlyAfterTheNextStart) {
    backend.serveFile("images/camel7.png", picture(), "image/png");
    Answer first;
    downloadFile("camel7.png", record(first));
    ASSERT_TRUE(waitFor([&] { return first.called; }));
    {
        // The block ends this object's life before the module asks the database again.
        platform::db::Database db;
        ASSERT_TRUE(db.open(docs("data.db")));
        db.exec("DROP TABLE imagetrack; CREATE TABLE imagetrack (id INTEGER PRIMARY KEY, imagename, imagepath)");
    }
    Answer sameRun;
    downloadFile("camel7.png", record(sameRun));
    // Answered from memory: the module still knows the name although its row is gone.
    EXPECT_EQ(sameRun.dir, BaseDir::Documents);

    content::mediamodule::resetMediaModule();
    Answer nextRun;
    downloadFile("camel7.png", record(nextRun));
    // After the reset the empty table is read, the name is unknown again and a transfer has to
    // run, hence no answer yet. Together with the first download that makes 2 requests.
    EXPECT_FALSE(nextRun.called);
    ASSERT_TRUE(waitFor([&] { return nextRun.called; }));
    EXPECT_EQ(backend.requestsFor("images/camel7.png").size(), 2u);
}

}  // namespace
