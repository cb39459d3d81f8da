/*
 * Drives the whole studio screen through taps and frame steps: finishing, replaying, saving,
 * reopening, opening over the zoo map, and leaving the saved list. The fixture's helpers draw a
 * known picture, find dialog boxes and read what was stored, and the tests compare three views of
 * one drawing: the moves, their text form and the objects on the page. Moves and the current id
 * belong to the inkpatch namespace and not to the Studio object, so they are read through free
 * functions. Boxes left open stay on the stage, which is why tests dismiss them before looking for
 * the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/database.h"
#include "core/gamestate.h"
#include "platform/app.h"
#include "platform/files.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "studio/inkpatch.h"
#include "studio_fixture.h"
#include "support/scoped_env.h"
#include "support/quest_seed.h"
#include "ui/dialog.h"
#include "ui/gamebar.h"

namespace {

namespace ink = studio::inkpatch;
using platform::TouchPhase;

class StudioScreen : public studiotest::StudioTest {
protected:
    static const studio::DoodleMoves& moves() { return ink::moves(); }
    // Both buttons must show for true, so a false result says that at least one of them is hidden.
    bool columnsShown() {
        return driver.shownByName("inkpatch brush") && driver.shownByName("inkpatch savetofolder");
    }
    // A drawing with strokes in three colours and tools and two stamps.
    void drawPicture(const std::shared_ptr<ink::Studio>& s) {
        // Gives 6 + 5 + 2 samples and 2 stamps, 15 moves in all. Strokes are joined from their
        // fourth sample on, so the lines number 3 + 2 + 0 = 5. Later checks use both totals. A
        // tree must be placed in the zoo before the studio opens, or there is no such stamp to
        // tap.
        s->selectColor(14);
        stroke({{90, 60}, {120, 70}, {150, 90}, {180, 100}, {210, 120}, {240, 110}});
        s->selectColor(31);
        s->selectBrush(studio::kPencil);
        stroke({{100, 200}, {140, 190}, {180, 210}, {220, 190}, {260, 210}});
        s->selectColor(43);
        s->selectBrush(studio::kStar);
        stroke({{330, 60}, {360, 80}});
        // A failed ASSERT leaves this helper but not the test that called it; the callers' checks
        // for 15 moves then show that the picture is incomplete.
        ASSERT_TRUE(tapColumn("stamp"));
        ASSERT_TRUE(driver.tapName("stamp tree-store.png"));
        driver.tap(320, 170);
        driver.tap(150, 150);
    }
    // The newest dialog box of the studio, or nullptr.
    static ui::dialog::DialogBoxPtr lastDialog(const std::shared_ptr<ink::Studio>& s) {
        // Walks back from the child added last and takes the first box it meets, whatever its text
        // and whether or not it is shown. shownBox() below is the stricter search.
        const auto& children = s->root()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(*it)) return box;
        return nullptr;
    }
    std::string docPath(const std::string& name) { return driver.documentsDir() + "/" + name; }
    std::string storedText(const std::string& id) {
        // A missing row has to differ from a saved blank page, whose text is empty, hence the
        // marker returned at the end.
        for (const auto& row : core::GetData("doodles"))
            if (platform::db::asText(row, "doodleid") == id) return platform::db::asText(row, "doodleinfo");
        return "<none>";
    }
    // The shown dialog box saying `text` (wrapped over lines as it may be), or nullptr.
    static ui::dialog::DialogBoxPtr shownBox(const std::string& text) {
        // Two passes: the first collects boxes by the text they were given, not by the lines
        // drawn, and the second drops those that are not shown.
        std::vector<platform::ObjectPtr> found;
        platform::stage().findAll(
            [&](const platform::DisplayObject& o) {
                auto* box = dynamic_cast<const ui::dialog::DialogBox*>(&o);
                return box && box->options.text == text;
            },
            found);
        for (auto& o : found)
            if (testsupport::GameDriver::isShown(o)) return std::static_pointer_cast<ui::dialog::DialogBox>(o);
        return nullptr;
    }
    void tapOk(const std::string& text) {
        auto box = shownBox(text);
        ASSERT_TRUE(box) << text;
        // Button 0 is the one that accepts; in the box with two buttons, button 1 is No.
        ASSERT_TRUE(driver.tapObject(box->buttons.at(0)));
    }
};

TEST_F(StudioScreen, DoneReportsTheDrawingEventAndClosesTenFramesLater) {
    // A current quest that counts the event.
    ASSERT_GT(testsupport::addCountingQuest({"doodle*all", 5, "ink-patch.png", "go*inkpatch", "100", "10"}), 0);

    auto s = open(1);
    ASSERT_TRUE(s);
    EXPECT_TRUE(driver.findByName("inkpatch done"));
    auto done = std::dynamic_pointer_cast<platform::Image>(driver.findByName("inkpatch done"));
    EXPECT_EQ(std::filesystem::path(done->file()).filename(), "button-on.png") << "mode 1 from a quest";
    ASSERT_TRUE(tapColumn("done"));
    ASSERT_TRUE(tapColumn("done")) << "the studio stays up meanwhile";
    // Counted after the second tap, nine frames change nothing and the tenth closes the studio.
    driver.step(9);
    EXPECT_EQ(host->closes, 0);
    EXPECT_TRUE(s->isOpen());
    driver.step();
    EXPECT_EQ(host->closes, 1);
    EXPECT_FALSE(s->isOpen());
    EXPECT_TRUE(s->root()->isRemoved());
    // Fifteen frames are longer than the ten of the delay, so a close started by the second tap
    // would have shown up by now.
    driver.step(15);
    EXPECT_EQ(host->closes, 1) << "a second Done started no second close";
    // Done was tapped twice, yet the quest's counter stands at 1, so the second tap did not report
    // the event again.
    ASSERT_EQ(core::questInfo.size(), 1u);
    EXPECT_EQ(platform::db::asInt(core::questInfo[0], "s1"), 1) << "one event, for an empty page too";
    EXPECT_TRUE(core::GetData("doodles").empty()) << "Done does not save";

    // Opened again: a new drawing with the brush, the colour kept; mode 0 shows the close picture.
    auto again = open();
    done = std::dynamic_pointer_cast<platform::Image>(driver.findByName("inkpatch done"));
    EXPECT_EQ(std::filesystem::path(done->file()).filename(), "close.png");
    EXPECT_TRUE(moves().empty());
    EXPECT_EQ(ink::currentTool(), studio::kBrush);
}

TEST_F(StudioScreen, TheReplayShowsOneMoveAFrameAndStopShowsTheRest) {
    addItem("tree", "deco");
    auto s = open();
    drawPicture(s);
    const std::size_t total = moves().size();
    ASSERT_EQ(total, 15u);
    // Kept to compare after the replay, which removes and rebuilds the shapes but must leave the
    // moves' text as it was.
    const std::string text = ink::convertMovesTableToString();

    ASSERT_TRUE(tapColumn("movie"));
    EXPECT_TRUE(s->isReplaying());
    EXPECT_FALSE(columnsShown());
    EXPECT_FALSE(driver.shownByName("stamp panel"));
    EXPECT_TRUE(driver.shownByName("inkpatch stop"));
    auto onPage = [&] {
        std::vector<platform::ObjectPtr> shapes;
        // Lines are counted as well as shapes, so a sample that is joined to the one before adds
        // two: 3 objects after three frames, 5 after the fourth.
        s->page()->findAll([](const platform::DisplayObject& o) { return o.name != "inkpatch paper"; }, shapes);
        return shapes.size();
    };
    EXPECT_EQ(onPage(), 0u) << "the page starts empty";
    driver.step(3);
    const std::size_t afterThree = onPage();
    EXPECT_EQ(afterThree, 3u) << "one move a frame, no line yet in the first three samples";
    // Page touches are ignored while it runs.
    stroke({{200, 150}, {210, 150}});
    EXPECT_EQ(moves().size(), total);
    driver.step();
    EXPECT_EQ(onPage(), 5u) << "the fourth sample comes with its line";

    ASSERT_TRUE(driver.tapName("inkpatch stop"));
    driver.step();  // the rest at once (the stamps end a frame's work each)
    driver.step(3);
    EXPECT_FALSE(s->isReplaying());
    EXPECT_TRUE(columnsShown());
    EXPECT_FALSE(driver.shownByName("inkpatch stop"));
    EXPECT_FALSE(driver.shownByName("brush panel")) << "no strip until a column button shows one";
    EXPECT_EQ(ink::convertMovesTableToString(), text);
    for (const auto& m : moves()) EXPECT_EQ(m.shape->parent(), s->page().get()) << "the moves hold the new shapes";

    // An empty drawing's replay ends on its first frame.
    s->clearInterface();
    // An empty text leaves no moves, so the replay started next has nothing to show and must still
    // bring the columns back.
    ink::convertStringToMovesTable("");
    ASSERT_TRUE(tapColumn("movie"));
    driver.step();
    EXPECT_FALSE(s->isReplaying());
    EXPECT_TRUE(columnsShown());
}

TEST_F(StudioScreen, SaveStoresTheTextAndBothPicturesThatReopenIdentical) {
    addItem("tree", "deco");
    auto s = open();
    drawPicture(s);
    ASSERT_TRUE(driver.screenshot(shotPath("studio-drawing.png")));
    // The id names the row and both picture files: id.jpg for the full page and id-t.jpg for the
    // small one.
    const std::string id = ink::currentDoodleId();
    const std::string text = ink::convertMovesTableToString();

    ASSERT_TRUE(tapColumn("savetofolder"));
    EXPECT_TRUE(shownBox("Your doodle is saved."));
    EXPECT_EQ(storedText(id), text);
    auto full = platform::pngInfo(docPath(id + ".jpg"));
    auto thumb = platform::pngInfo(docPath(id + "-t.jpg"));
    ASSERT_TRUE(full && thumb);
    EXPECT_EQ(full->width, 480);
    EXPECT_EQ(full->height, 320);
    EXPECT_EQ(thumb->width, 120);
    EXPECT_EQ(thumb->height, 80);
    // The page in the picture: white paper, the red brush stroke, no frame and no outline.
    auto near = [](platform::Color c, int r, int g, int b) {
        // JPEG does not keep exact colours, so each channel may be off by less than 40.
        return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
    };
    // (120, 70) is the second sample of the red stroke, drawn with palette entry 14.
    EXPECT_TRUE(near(*platform::pngPixel(docPath(id + ".jpg"), 120, 70), 230, 0, 0));
    EXPECT_TRUE(near(*platform::pngPixel(docPath(id + ".jpg"), 30, 30), 255, 255, 255)) << "the page under the frame";
    // The small picture is a quarter of the page each way, 480 to 120 and 320 to 80, so the page's
    // (120, 70) lies at (30, 17) here.
    EXPECT_TRUE(near(*platform::pngPixel(docPath(id + "-t.jpg"), 30, 17), 230, 0, 0));
    // Without the overwrite option copy_file fails when an earlier run has left a file of that
    // name.
    std::filesystem::copy_file(docPath(id + ".jpg"), shotPath("studio-saved.jpg"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(driver.shownByName("brush panel"));
    EXPECT_TRUE(columnsShown());
    tapOk("Your doodle is saved.");
    EXPECT_FALSE(shownBox("Your doodle is saved."));

    // Saved again: the same row.
    ASSERT_TRUE(tapColumn("savetofolder"));
    tapOk("Your doodle is saved.");
    EXPECT_EQ(core::GetData("doodles").size(), 1u);
    const std::string savedText = ink::convertMovesTableToString();

    // A new drawing (after a No that keeps the old one), drawn and then left for the saved one:
    // it is saved first under its own id, and the saved drawing comes back as it was.
    ASSERT_TRUE(tapColumn("clear"));
    auto box = lastDialog(s);
    ASSERT_TRUE(box && box->buttons.size() == 2);
    EXPECT_EQ(box->options.text, "Are you sure you want to start a new doodle?");
    EXPECT_TRUE(box->tutorialAvatar);
    // No must leave both the id and the 15 moves alone. Yes, tapped further down, empties the page
    // and moves on to a new id.
    ASSERT_TRUE(driver.tapObject(box->buttons[1]));
    EXPECT_EQ(ink::currentDoodleId(), id);
    EXPECT_EQ(moves().size(), 15u);
    ASSERT_TRUE(tapColumn("clear"));
    box = lastDialog(s);
    ASSERT_TRUE(box);
    ASSERT_TRUE(driver.tapObject(box->buttons[0]));
    EXPECT_TRUE(moves().empty());
    const std::string second = ink::currentDoodleId();
    EXPECT_NE(second, id) << "a second drawing in the same second has its own id";
    s->selectBrush(studio::kBrush);
    driver.tap(200, 200);
    // Closing the list with an id does two things in order: it saves the drawing on the page under
    // its own id, then loads the chosen one. Loading first would lose the unsaved tap at (200,
    // 200).
    s->folderHost()->close(id);
    // rfind with position 0 can match only at the start, so a result of 0 means that the stored
    // text begins with the tapped place.
    EXPECT_EQ(storedText(second).rfind("200*200*", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(docPath(second + ".jpg")));
    EXPECT_EQ(ink::currentDoodleId(), id);
    EXPECT_EQ(ink::convertMovesTableToString(), savedText);
    // One paper, 15 shapes and 5 lines make 21 children; a leftover from the drawing just put away
    // would raise the count.
    EXPECT_EQ(s->page()->numChildren(), 1 + moves().size() + 5) << "every move shown, with the 5 lines";
    ASSERT_TRUE(driver.screenshot(shotPath("studio-reopened.png")));
}

TEST_F(StudioScreen, ASaveThatCannotWriteSaysSo) {
    auto s = open();
    // An empty page saves as the empty text with pictures of the blank page.
    ASSERT_TRUE(tapColumn("savetofolder"));
    tapOk("Your doodle is saved.");
    const std::string blank = ink::currentDoodleId();
    EXPECT_EQ(storedText(blank), "");
    // (60, 40) is the middle of the 120 by 80 picture. The ASSERT guards the next line, which
    // reads through the returned value.
    ASSERT_TRUE(platform::pngPixel(docPath(blank + "-t.jpg"), 60, 40));
    EXPECT_GT(platform::pngPixel(docPath(blank + "-t.jpg"), 60, 40)->r, 240);

    ASSERT_TRUE(tapColumn("clear"));
    // Starting a new doodle changes the id, so the files and the row of the blank page cannot be
    // mistaken for those of the failing save.
    ASSERT_TRUE(driver.tapObject(lastDialog(s)->buttons.at(0)));
    driver.tap(200, 100);
    const std::string id = ink::currentDoodleId();
    // The picture's name is taken by a folder: the JPEG cannot be written.
    std::filesystem::create_directories(docPath(id + ".jpg"));
    ASSERT_TRUE(tapColumn("savetofolder"));
    EXPECT_FALSE(shownBox("Your doodle is saved."));
    tapOk("Your doodle could not be saved.");
    // The row is written even though the picture fails, so a failure message does not mean that
    // nothing was stored.
    EXPECT_EQ(storedText(id).rfind("200*100*", 0), 0u) << "the moves are stored all the same";

    // The database write fails: the pictures are written, the player is told.
    std::filesystem::remove(docPath(id + ".jpg"));
    // The folder had to go first: now the picture can be written and the missing table is the one
    // thing that makes this save fail.
    core::db.exec("DROP TABLE doodles");
    ASSERT_TRUE(tapColumn("savetofolder"));
    EXPECT_TRUE(std::filesystem::exists(docPath(id + ".jpg")));
    EXPECT_TRUE(shownBox("Your doodle could not be saved."));
    // The earlier box of this text was dismissed, so finding one here would mean that this save
    // had reported success.
    EXPECT_FALSE(shownBox("Your doodle is saved."));
}

TEST_F(StudioScreen, TheStudioOpensOverTheZooMapByNameAndGivesItBack) {
    enterZoo();
    ASSERT_TRUE(driver.shownByName("grass"));
    // Opened by name, the overlay comes back as a general type. The cast is unchecked and relies
    // on the name inkpatch standing for the Studio class.
    auto s = std::static_pointer_cast<ink::Studio>(
        ui::overlays::open("inkpatch", zs().screenGroup, {{"mode", 1}}));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->mode(), 1);
    EXPECT_EQ(s->root()->parent(), zs().screenGroup.get());
    EXPECT_FALSE(driver.shownByName("grass")) << "the map is hidden";
    EXPECT_FALSE(ui::gamebar::current());
    // The map's main loop is detached while the studio covers it, which the id 0 shows; after
    // closing, a nonzero id shows that it is attached again.
    EXPECT_EQ(zs().mainLoopListener, 0u);
    driver.tap(200, 100);
    ASSERT_EQ(moves().size(), 1u) << "the page takes the touches";
    EXPECT_EQ(studio::textOf(moves()[0].x) + "," + studio::textOf(moves()[0].y), "200,100");
    ASSERT_TRUE(tapColumn("done"));
    // Ten frames are Done's delay; the map, the HUD bar and the main loop come back with the
    // close.
    driver.step(10);
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay());
    EXPECT_TRUE(driver.shownByName("grass"));
    EXPECT_TRUE(ui::gamebar::current()) << "the HUD bar is back";
    EXPECT_NE(zs().mainLoopListener, 0u);
}

TEST_F(StudioScreen, TheSavedListsPlainWaysBack) {
    auto s = open();
    // Opening the saved list with none registered leaves the studio as it is.
    ASSERT_TRUE(tapColumn("doodlefolder"));
    EXPECT_TRUE(columnsShown());
    // Closing without an id chooses no drawing and just returns to the studio.
    s->folderHost()->close();
    EXPECT_TRUE(columnsShown());
    s->folderHost()->close("nosuchdrawing");
    EXPECT_EQ(ink::currentDoodleId(), "nosuchdrawing") << "the next save inserts its row";
    EXPECT_TRUE(moves().empty());
}

// The saved-drawings list leaves through the studio's host: a share or a copy
// into the photo album of a saved drawing's picture.
TEST_F(StudioScreen, TheFolderHostSharesAndStoresASavedPicture) {
    auto s = open();
    s->selectColor(14);
    driver.tap(200, 100);
    const std::string id = ink::currentDoodleId();
    ASSERT_TRUE(tapColumn("savetofolder"));
    tapOk("Your doodle is saved.");
    const std::size_t pageObjects = s->page()->numChildren();

    std::vector<std::size_t> handed;
    // The hook stores the callback instead of calling it, so the share stays pending until the
    // test calls finish, and the test picks success or failure.
    std::function<void(bool)> finish;
    ink::postPhoto() = [&](const platform::GroupPtr& page, std::function<void(bool)> done) {
        handed.push_back(page->numChildren());  // the picture and three black margins on top
        finish = std::move(done);
    };
    s->folderHost()->facebook(id);
    EXPECT_EQ(handed, (std::vector<std::size_t>{pageObjects + 4}));
    // The picture and margins are gone once facebook() returns, although finish has not been
    // called yet, so the page does not wait for the share to end.
    EXPECT_EQ(s->page()->numChildren(), pageObjects) << "taken off the page again";
    EXPECT_TRUE(columnsShown());
    EXPECT_FALSE(driver.shownByText("Picture shared into Facebook")) << "not before the share has ended";
    ASSERT_TRUE(finish);
    finish(false);
    tapOk("The picture could not be shared.");
    // A second share hands over a new callback, which replaces the one already used in finish.
    s->folderHost()->facebook(id);
    finish(true);
    tapOk("Picture shared into Facebook");

    const std::string album = testsupport::makeTempDir("wildnest-album");
    {
        // The guard lives in this block alone, so the save has to happen inside it to reach the
        // temporary album.
        testsupport::EnvGuard env;
        env.set("XDG_PICTURES_DIR", album);
        s->folderHost()->save(id);
    }
    tapOk("Picture saved into device album");
    // The album copy is named id.png, unlike the id.jpg among the documents, and its width of 480
    // shows that the full picture was copied, not the small one.
    auto copy = platform::pngInfo(album + "/" + id + ".png");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width, 480);
    testsupport::removeTree(album);
}

}  // namespace
