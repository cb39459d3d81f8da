/*
 * Plays the saved-drawings list as a player would: draws in the studio, saves, opens the list from
 * the studio's column and taps its buttons. Results are read from the objects shown on the stage,
 * from the "doodles" rows in the database and from the files in the driver's documents folder. The
 * sharing tests also send pictures to FTP and S3 servers started by the test and look at what
 * arrived. A drawing's id, read from the studio while it is on the page, ties these together: it
 * names the row, the picture files and the row's buttons.
 */
#include "studio/saveddoodleview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ftp.h"
#include "platform/net.h"
#include "platform/s3.h"
#include "platform/settings.h"
#include "studio/fb.h"
#include "studio/inkpatch.h"
#include "studio_fixture.h"
#include "support/local_servers.h"
#include "support/scoped_env.h"
#include "support/waitfor.h"

namespace {

namespace ink = studio::inkpatch;
namespace view = studio::saveddoodleview;
namespace fs = std::filesystem;

// Helpers that return a value check with EXPECT, because gtest's ASSERT macros return without a
// value and so compile only in void functions. A failed ASSERT in pressDialogButton or tapOk ends
// that helper alone; the calling test runs on with the failure recorded.
class SavedList : public studiotest::StudioTest {
protected:
    // A saved drawing with its two pictures: one brush sample at (x, y).
    std::string saveDrawing(const std::shared_ptr<ink::Studio>& s, double x, double y) {
        // A page that still holds moves is cleared first, so the drawing to be saved has only the
        // one sample. Clearing asks for confirmation, and button 0 is its Yes.
        if (!ink::moves().empty()) {
            EXPECT_TRUE(tapColumn("clear"));
            pressDialogButton(0);
        }
        s->selectColor(14);
        driver.tap(x, y);
        const std::string id = ink::currentDoodleId();
        EXPECT_TRUE(tapColumn("savetofolder"));
        tapOk("Your doodle is saved.");
        return id;
    }
    std::shared_ptr<view::SavedDoodleView> openList(const std::shared_ptr<ink::Studio>& s) {
        // The list opens as an overlay on the studio's own folder host. The cast gives null when
        // the top overlay is of another type, so a test can assert on the result.
        EXPECT_TRUE(tapColumn("doodlefolder"));
        return std::dynamic_pointer_cast<view::SavedDoodleView>(s->folderHost()->topOverlay());
    }
    std::string pageLabel(const view::SavedDoodleView& v) { return v.pager()->label->text(); }
    // A view without a list object counts as 0 rows, so the empty folder can be checked without a
    // separate null test.
    std::size_t rowCount(const view::SavedDoodleView& v) { return v.list() ? v.list()->rows.size() : 0; }
    // The newest dialog box shown anywhere on the stage.
    ui::dialog::DialogBoxPtr topDialog() {
        ui::dialog::DialogBoxPtr found;
        // A std::function, since the lambda calls itself for child groups. The walk does not stop
        // at a match: a later shown box replaces an earlier one, so with a message open as well as
        // the share menu the box visited last is returned.
        std::function<void(const platform::ObjectPtr&)> walk = [&](const platform::ObjectPtr& o) {
            if (auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(o); box && testsupport::GameDriver::isShown(box))
                found = box;
            if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
                for (const auto& c : g->children()) walk(c);
        };
        walk(platform::stagePtr());
        return found;
    }
    void pressDialogButton(std::size_t i) {
        auto box = topDialog();
        ASSERT_TRUE(box);
        // Buttons count from 0: in the two-button questions of these tests 0 is Yes and 1 is No.
        ASSERT_TRUE(driver.tapObject(box->buttons.at(i)));
    }
    // The text must be shown before the button is pressed, or some other dialog could be closed
    // unnoticed. No frame is stepped before the last check, so the message has to go within the
    // tap itself.
    void tapOk(const std::string& text) {
        ASSERT_TRUE(driver.shownByText(text)) << text;
        pressDialogButton(0);
        EXPECT_FALSE(driver.shownByText(text));
    }
    std::string doc(const std::string& name) { return driver.documentsDir() + "/" + name; }
    bool tapOption(const std::string& name) { return driver.tapName(name); }
};

TEST_F(SavedList, PagesThreeDrawingsAtATime) {
    auto s = open();
    auto v = openList(s);
    ASSERT_TRUE(v);
    EXPECT_EQ(pageLabel(*v), "1 of 1");
    EXPECT_EQ(rowCount(*v), 0u);
    EXPECT_FALSE(driver.isShown(v->pager()->leftArrow) || driver.isShown(v->pager()->rightArrow));
    ASSERT_TRUE(driver.tapName("saveddoodles close"));
    EXPECT_FALSE(s->folderHost()->hasOpenOverlay());

    std::vector<std::string> ids;
    // The positions run from (100, 80) to (280, 200), so the taps stay on the 480 x 320 screen.
    // saveDrawing clears the page between them, which gives seven rows and not one row saved seven
    // times.
    for (int i = 0; i < 7; ++i) ids.push_back(saveDrawing(s, 100 + 30 * i, 80 + 20 * i));
    v = openList(s);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->entries().size(), 7u);
    EXPECT_EQ(v->entries()[6].doodleid, ids[6]);
    // Positions in entries() count from 0 but index counts from 1, so the seventh drawing is
    // entries()[6] with index 7. The entries cover the whole folder, while the list's rows are
    // those of the current page.
    EXPECT_EQ(v->entries()[6].index, 7);
    // Seven drawings at three a page make 3 + 3 + 1, so the pages below must show 3, 3 and 1 rows.
    EXPECT_EQ(pageLabel(*v), "1 of 3");
    EXPECT_EQ(rowCount(*v), 3u);
    EXPECT_TRUE(driver.shownByName("Share " + ids[2]) && driver.shownByName("Edit " + ids[2]) &&
                driver.shownByName("Remove " + ids[2]));
    // The row's picture is the full picture, fitted to 75 points high.
    auto picture = driver.shownByName("doodle " + ids[0]);
    ASSERT_TRUE(picture);
    // The size on the screen is the object's size times its scale. 112.5 / 75 is 1.5, the same
    // ratio as the 480 x 320 screen, so the fitting must not stretch the picture.
    EXPECT_NEAR(picture->height() * picture->yScale, 75, 0.01);
    EXPECT_NEAR(picture->width() * picture->xScale, 112.5, 0.01);
    ASSERT_TRUE(driver.screenshot(shotPath("saved-list.png")));

    // The touch falls to the list, never to the studio beneath.
    const std::size_t drawn = ink::moves().size();
    driver.tap(200, 300);
    EXPECT_EQ(ink::moves().size(), drawn);

    ASSERT_TRUE(driver.tapObject(v->pager()->rightArrow));
    EXPECT_EQ(pageLabel(*v), "2 of 3");
    EXPECT_EQ(rowCount(*v), 3u);
    ASSERT_TRUE(driver.tapObject(v->pager()->rightArrow));
    EXPECT_EQ(rowCount(*v), 1u);
    EXPECT_TRUE(driver.shownByName("Share " + ids[6]));
    // Turning the page must also take the earlier rows off the screen.
    EXPECT_FALSE(driver.shownByName("Share " + ids[0]));
}

TEST_F(SavedList, EditReopensTheDrawingAsSavedAfterSavingTheOneOnThePage) {
    auto s = open();
    const std::string first = saveDrawing(s, 120, 90);
    // The first save held the dot alone. The stroke is saved under the same id, so Edit has to
    // bring back the later state, with both the dot and the stroke.
    s->selectBrush(studio::kPencil);
    std::vector<platform::Point> points{{130, 100}, {160, 120}, {190, 110}, {220, 140}};
    stroke(points);
    ASSERT_TRUE(tapColumn("savetofolder"));
    tapOk("Your doodle is saved.");
    // The moves as text and the number of objects on the page are noted before the page is
    // cleared, to be compared once the drawing is open again.
    const std::string firstText = ink::convertMovesTableToString();
    const std::size_t firstObjects = s->page()->numChildren();

    ASSERT_TRUE(tapColumn("clear"));
    pressDialogButton(0);
    driver.tap(300, 200);  // not saved yet
    const std::string second = ink::currentDoodleId();
    auto v = openList(s);
    ASSERT_TRUE(v);
    ASSERT_TRUE(driver.tapName("Edit " + first));
    EXPECT_FALSE(v->isOpen());
    EXPECT_TRUE(driver.shownByName("inkpatch brush"));
    EXPECT_EQ(ink::currentDoodleId(), first);
    EXPECT_EQ(ink::convertMovesTableToString(), firstText);
    EXPECT_EQ(s->page()->numChildren(), firstObjects) << "each move shown again, with its lines";
    // The drawing that was on the page went to its own row first.
    bool stored = false;
    // The unsaved drawing was a single tap at (300, 200), so its doodleinfo begins with
    // "300*200*"; rfind with position 0 matches at the start only. Without a row of that id,
    // stored stays false and the check fails.
    for (const auto& row : core::GetData("doodles"))
        if (platform::db::asText(row, "doodleid") == second)
            stored = platform::db::asText(row, "doodleinfo").rfind("300*200*", 0) == 0;
    EXPECT_TRUE(stored);
    EXPECT_TRUE(fs::exists(doc(second + ".jpg")));
}

TEST_F(SavedList, RemoveKeepsTheRowWithoutButtonsAndDeletesTheDrawing) {
    auto s = open();
    const std::string a = saveDrawing(s, 120, 90);
    const std::string b = saveDrawing(s, 200, 150);
    auto v = openList(s);
    ASSERT_TRUE(v);
    ASSERT_TRUE(driver.tapName("Remove " + a));
    ASSERT_TRUE(topDialog());
    EXPECT_EQ(topDialog()->options.text, "Are you sure you want to remove the doodle?");
    EXPECT_TRUE(topDialog()->tutorialAvatar);
    pressDialogButton(1);  // No
    EXPECT_TRUE(driver.shownByName("Share " + a));
    EXPECT_EQ(core::GetData("doodles").size(), 2u);

    ASSERT_TRUE(driver.tapName("Remove " + a));
    pressDialogButton(0);  // Yes
    EXPECT_TRUE(driver.shownByName("doodle " + a)) << "the row stays with its picture";
    for (const char* button : {"Share ", "Edit ", "Remove "}) EXPECT_FALSE(driver.shownByName(button + a)) << button;
    EXPECT_TRUE(driver.shownByName("Share " + b));
    // The open list keeps the entry in its place and only marks it, while the database row and
    // both picture files are already gone. A list opened afterwards no longer has the entry.
    EXPECT_EQ(v->entries()[0].removed, 1);
    EXPECT_FALSE(fs::exists(doc(a + ".jpg")));
    EXPECT_FALSE(fs::exists(doc(a + "-t.jpg")));
    EXPECT_TRUE(fs::exists(doc(b + ".jpg")));
    ASSERT_EQ(core::GetData("doodles").size(), 1u);
    ASSERT_TRUE(driver.tapName("saveddoodles close"));

    v = openList(s);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->entries().size(), 1u);
    EXPECT_EQ(v->entries()[0].doodleid, b);
    EXPECT_EQ(rowCount(*v), 1u);
}

// The studio's and the list's words in the player's language; the buttons keep
// their names.
TEST_F(SavedList, TheStudioAndTheListSpeakThePlayersLanguage) {
    // The destructor sets the language back to English however the test ends, also on the early
    // return of a failed ASSERT, so that later tests find their English texts.
    struct English {
        ~English() { core::setTranslationKey("english"); }
    } back;
    core::setTranslationKey("german");
    auto s = open();
    // The steps of saveDrawing are written out here, because that helper expects the English
    // message after saving.
    s->selectColor(14);
    driver.tap(150, 100);
    const std::string id = ink::currentDoodleId();
    ASSERT_TRUE(tapColumn("savetofolder"));
    tapOk("Dein Bild ist gespeichert.");
    ASSERT_TRUE(tapColumn("clear"));
    ASSERT_TRUE(topDialog());
    EXPECT_EQ(topDialog()->options.text, "Möchtest du wirklich ein neues Bild anfangen?");
    pressDialogButton(1);  // No

    auto v = openList(s);
    ASSERT_TRUE(v);
    struct Button {
        const char* name;
        const char* label;
    } buttons[] = {{"Share ", "Teilen"}, {"Edit ", "Bearbeiten"}, {"Remove ", "Löschen"}};
    // Each button is found by its untranslated name plus the drawing's id, and the German word is
    // then looked for inside that button. Searching the stage for the word alone would not tie it
    // to the right button.
    for (const auto& b : buttons) {
        auto button = driver.shownByName(b.name + id);
        ASSERT_TRUE(button) << b.name;
        EXPECT_TRUE(std::dynamic_pointer_cast<platform::Group>(button)->findByText(b.label)) << b.label;
    }
    ASSERT_TRUE(driver.tapName("Share " + id));
    EXPECT_TRUE(driver.shownByText("Bild speichern in..."));
    EXPECT_TRUE(driver.shownByText("Galerie"));
}

TEST_F(SavedList, TheShareMenuOffersTheGalleryOutsideKindleAndNook) {
    auto s = open();
    const std::string id = saveDrawing(s, 150, 100);
    auto v = openList(s);
    ASSERT_TRUE(driver.tapName("Share " + id));
    ASSERT_TRUE(driver.shownByText("Save doodle to..."));
    for (const char* option : {"facebook_share", "device_gallery", "ink_patch"})
        EXPECT_TRUE(driver.shownByName(option)) << option;
    // The market's caption, broken into lines to keep to its column.
    std::string caption;
    ASSERT_TRUE(topDialog() && topDialog()->optionCaptions.size() == 3);
    // The pieces are joined with one space unless the text so far is empty or already ends in one:
    // "Ink Patch" and "Market" give "Ink Patch Market" whether or not the line break kept its
    // space.
    for (const auto& line : topDialog()->optionCaptions[2]->children())
        if (!line->text().empty())
            caption += (caption.empty() || caption.back() == ' ' ? "" : " ") + line->text();
    EXPECT_EQ(caption, "Ink Patch Market");
    ASSERT_TRUE(driver.screenshot(shotPath("saved-share-menu.png")));
    pressDialogButton(0);  // OK closes the menu only
    EXPECT_FALSE(driver.shownByText("Save doodle to..."));
    EXPECT_TRUE(v->isOpen());

    // The flag changes while the same list stays open, so the options must be chosen when Share is
    // tapped, not when the list is opened. It is global and is set back before the gallery part,
    // which needs that option again.
    core::isKindle = true;
    ASSERT_TRUE(driver.tapName("Share " + id));
    EXPECT_TRUE(driver.shownByName("facebook_share") && driver.shownByName("ink_patch"));
    EXPECT_FALSE(driver.shownByName("device_gallery"));
    pressDialogButton(0);
    core::isKindle = false;

    // The gallery: the list leaves and the studio copies the picture into the album.
    const std::string album = testsupport::makeTempDir("wildnest-album");
    testsupport::EnvGuard env;
    // Points the album at a temporary folder, so the test does not write into the real pictures
    // folder.
    env.set("XDG_PICTURES_DIR", album);
    ASSERT_TRUE(driver.tapName("Share " + id));
    ASSERT_TRUE(tapOption("device_gallery"));
    EXPECT_FALSE(v->isOpen());
    tapOk("Picture saved into device album");
    // The album copy is a .png named by the drawing's id, unlike the .jpg files in the documents
    // folder.
    EXPECT_TRUE(fs::exists(album + "/" + id + ".png"));
    testsupport::removeTree(album);
}

// The share to the social network: the page's picture over FTP to a real
// local server, then the feed dialog in the browser.
TEST_F(SavedList, FacebookSharesOverFtpWithoutStoppingTheGame) {
    auto s = open();
    const std::string id = saveDrawing(s, 150, 100);
    const std::string root = testsupport::makeTempDir("wildnest-ftproot");
    // The upload folder as it lies under the FTP root. The web address checked further down has
    // only app/screenshots after its host, so the two paths differ in their leading part.
    const std::string shots = root + "/public_html/zeduvide/app/screenshots";
    fs::create_directories(shots);
    testsupport::FtpServer server;
    ASSERT_TRUE(server.start(root, "painter", "s3cretpw")) << server.error();
    namespace set = platform::settings;
    // These settings lead the share to the local server: its port is known only after the start,
    // and the user and password must equal those given to start(). webHost becomes the front of
    // the picture's address.
    set::set("ftpHost", "127.0.0.1");
    set::set("ftpPort", std::to_string(server.port()));
    set::set("ftpUser", "painter");
    set::set("ftpPassword", "s3cretpw");
    set::set("webHost", "http://maker.test");
    set::set("shareLink", "http://sh.test/zoo");
    set::set("facebookAppId", "1234");
    const std::string temp = platform::files::tempDir();

    auto v = openList(s);
    ASSERT_TRUE(driver.tapName("Share " + id));
    ASSERT_TRUE(tapOption("facebook_share"));
    EXPECT_FALSE(v->isOpen());
    EXPECT_FALSE(driver.shownByText("Picture shared into Facebook")) << "not before the upload has ended";
    // Counts the calls of the condition. More than one means the message was not there at the
    // first look and the wait had to go on.
    int frames = 0;
    ASSERT_TRUE(testsupport::waitFor(driver, [&] {
        ++frames;
        return driver.shownByText("Picture shared into Facebook") != nullptr;
    }));
    EXPECT_GT(frames, 1) << "frames went on during the upload";
    // The name can be worked out after the upload because the driver's clock is fixed: the
    // player's id, the time (1767225600 by the driver's default) and ".jpg". With a running clock
    // the two times could differ.
    const std::string name = core::playerID + std::to_string(platform::clock::now()) + ".jpg";
    const auto uploaded = platform::files::readFile(shots + "/" + name);
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->substr(0, 2), "\xff\xd8") << "a JPEG";
    EXPECT_FALSE(fs::exists(temp + "/" + name)) << "the temporary picture is gone";
    ASSERT_FALSE(platform::alerts::openedURLs().empty());
    EXPECT_EQ(platform::alerts::openedURLs().back(),
              studio::fb::feedAddress(studio::fb::shareSettings(), "http://maker.test/app/screenshots/" + name));
    tapOk("Picture shared into Facebook");

    // The server is down: the fallback feed dialog, and the player is told.
    server.stop();
    // The first share closed the list, so it is opened again. With no picture uploaded, the
    // expected feed address is built from std::nullopt in place of a picture address.
    v = openList(s);
    ASSERT_TRUE(driver.tapName("Share " + id));
    ASSERT_TRUE(tapOption("facebook_share"));
    ASSERT_TRUE(testsupport::waitFor(driver, [&] { return driver.shownByText("The picture could not be shared.") != nullptr; }));
    EXPECT_FALSE(driver.shownByText("Picture shared into Facebook"));
    EXPECT_EQ(platform::alerts::openedURLs().back(),
              studio::fb::feedAddress(studio::fb::shareSettings(), std::nullopt));
    // A failed transfer must not stay counted as active.
    EXPECT_EQ(platform::ftp::activeCount(), 0u);
    testsupport::removeTree(root);
}

// "Ink Patch Market": both pictures to the cloud bucket of a real local
// server, the full picture first and the thumbnail after it has completed.
TEST_F(SavedList, TheCloudUploadSendsBothPicturesInTurnAndSaysWhenItEnds) {
    platform::clock::useSystem();  // the server refuses a Date far from its own clock
    auto s = open();
    const std::string id = saveDrawing(s, 150, 100);
    const std::string store = testsupport::makeTempDir("wildnest-s3store");
    testsupport::S3Server server;
    ASSERT_TRUE(server.start(store + "/data", view::kBucket)) << server.error();
    namespace set = platform::settings;
    set::set("s3Host", server.host());
    set::set("s3AccessKeyId", testsupport::S3Server::kAccessKeyId);
    set::set("s3SecretKey", testsupport::S3Server::kSecretKey);
    std::vector<std::string> log;
    // The log records the order of the requests, which the bucket's final contents cannot show.
    platform::s3::logger() = [&](const std::string& line) { log.push_back(line); };

    auto v = openList(s);
    ASSERT_TRUE(driver.tapName("Share " + id));
    ASSERT_TRUE(tapOption("ink_patch"));
    EXPECT_TRUE(driver.shownByText("Uploading..."));
    EXPECT_TRUE(v->isOpen()) << "the list and the menu stay";
    EXPECT_TRUE(driver.shownByText("Save doodle to..."));
    ASSERT_TRUE(testsupport::waitFor(driver, [&] { return driver.shownByText("Your doodle is uploaded.") != nullptr; }));
    EXPECT_FALSE(driver.shownByText("Uploading...")) << "it ends with the transfer";

    // Keeps only the request and response lines. The order PUT, 200, PUT, 200 shows that the
    // thumbnail waited for the full picture's answer; uploads side by side could log both PUTs
    // first.
    std::vector<std::string> sent;
    for (const auto& line : log)
        if (line.rfind("HTTP request: ", 0) == 0 || line.rfind("HTTP response: ", 0) == 0) sent.push_back(line);
    // The bucket is part of the host name, so the path holds nothing but the file name.
    const std::string base = "HTTP request: PUT http://" + std::string(view::kBucket) + "." + server.host() + "/";
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], base + id + ".jpg");
    EXPECT_EQ(sent[1].rfind("HTTP response: 200", 0), 0u);
    EXPECT_EQ(sent[2], base + id + "-t.jpg");
    EXPECT_EQ(sent[3].rfind("HTTP response: 200", 0), 0u);
    // Asks the server which keys it holds, so the check rests on what was stored and not on the
    // log alone.
    platform::net::Request listing;
    listing.url = "http://" + std::string(view::kBucket) + "." + server.host() + "/";
    const auto keys = platform::net::perform(listing).body;
    EXPECT_NE(keys.find("<Key>" + id + ".jpg</Key>"), std::string::npos) << keys;
    EXPECT_NE(keys.find("<Key>" + id + "-t.jpg</Key>"), std::string::npos) << keys;
    tapOk("Your doodle is uploaded.");

    // A refused signature: both requests are still made, and the player is told.
    set::set("s3SecretKey", "wrong");
    // Emptied so that only the second run's requests are counted. The share menu is still open, so
    // the option can be tapped without a new Share.
    log.clear();
    ASSERT_TRUE(tapOption("ink_patch"));
    ASSERT_TRUE(
        testsupport::waitFor(driver, [&] { return driver.shownByText("Your doodle could not be uploaded.") != nullptr; }));
    int puts = 0;
    // The comparison adds 1 for a matching line and 0 for another. Two PUTs mean that the refusal
    // of the first does not cancel the second.
    for (const auto& line : log) puts += line.rfind("HTTP request: PUT", 0) == 0;
    EXPECT_EQ(puts, 2);
    server.stop();
    testsupport::removeTree(store);
}

}  // namespace
