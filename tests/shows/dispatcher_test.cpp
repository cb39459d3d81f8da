// The zoo-show dispatcher: the toss, the instruction dialog, the maze's reward
// and result dialog, and what the host hears.
#include <gtest/gtest.h>

#include <map>

#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "game/wiring.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "quests/questengine.h"
#include "shows/world2.h"
#include "shows/zooshows_all.h"
#include "shows_fixture.h"
#include "ui/dialog.h"
#include "ui/overlay.h"
#include "ui/overlaynames.h"
#include "zoo/zoocare.h"

namespace {

namespace za = shows::zooshows_all;
using showstest::ShowsTest;
using showstest::tr;

// A stand-in maze: an empty group, counting its cleanups, and its result handler.
struct FakeMaze {
    // Holds the handler from the latest start. Calling it ends the maze: a value of 0 or more is a
    // finish and -1 a close.
    za::MazeResultHandler finish;
    platform::GroupPtr group;
    int cleanups = 0;
    // The starter keeps a pointer to this object, so the object must outlive any show started
    // through it; being a member of the test fixture covers the test body.
    void install() {
        za::setMazeStarter([this](za::MazeResultHandler handler) {
            finish = std::move(handler);
            // Created without a parent, because the dispatcher is expected to place it in the
            // show's own group.
            group = platform::Group::create(nullptr);
            group->name = "maze";
            return za::MazeGame{group, [this] { ++cleanups; }};
        });
    }
};

class DispatcherTest : public ShowsTest {
protected:
    // Starts a show whose host writes down each end as one string, such as "zooshow:true", so a
    // test can check both the outcome and how often it was reported.
    za::ShowGroupPtr start() {
        return za::newzooshow([this](const std::string& kind, bool done) {
            reports.push_back(kind + (done ? ":true" : ":false"));
        });
    }
    FakeMaze maze;
};

TEST_F(DispatcherTest, TheTossGivesBothKindsAndOnlyFlingOnNook) {
    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) ++seen[za::tossShowKind()];
    // The toss is random, so the bounds are loose. An even toss gives about 100 of each with a
    // deviation near 7, which puts 60 more than five deviations away.
    EXPECT_GT(seen[1], 60);
    EXPECT_GT(seen[2], 60);
    // The two counts together must reach 200, which rules out any third kind.
    EXPECT_EQ(seen[1] + seen[2], 200);

    core::isNook = true;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(za::tossShowKind(), 2);
}

TEST_F(DispatcherTest, ShowsAreMazesOrPuzzlesWithTheirInstructions) {
    maze.install();
    std::map<std::string, int> types;
    // Each show is ended before the next starts, so twelve starts must leave twelve reports,
    // whichever kinds were tossed.
    for (int i = 0; i < 12; ++i) {
        auto group = start();
        ASSERT_TRUE(group);
        ++types[group->type];
        if (group->type == "puzzle") {
            EXPECT_EQ(group->index, 1);
            // The instructions lie on top, the strip playing under the text.
            auto box = std::dynamic_pointer_cast<ui::dialog::DialogBox>(group->findByName("flinginstructions"));
            ASSERT_TRUE(box);
            // The last child is drawn on top, so this checks that the dialog covers the puzzle.
            EXPECT_EQ(group->children().back(), box);
            EXPECT_TRUE(box->textBlock);
            EXPECT_EQ(box->options.text, tr("instructionsfling"));
            EXPECT_TRUE(box->findByName("flingstrip"));
            za::currentPuzzle()->close();
        } else {
            EXPECT_EQ(group->type, "minigame");
            EXPECT_EQ(group->index, 1);
            EXPECT_EQ(group->children().front(), maze.group);
            maze.finish("zooshow", -1);
        }
    }
    EXPECT_GT(types["puzzle"], 0);
    EXPECT_GT(types["minigame"], 0);
    EXPECT_EQ(reports.size(), 12u);
}

TEST_F(DispatcherTest, TheInstructionsCloseAndThePuzzleUnderThemPlays) {
    // An animal below the dialog's bottom edge can be thrown while the instructions show.
    shows::ShowRecord r = showstest::simpleRecord();
    // Moves the last item of the layout below the dialog, where a touch can reach it while the
    // instructions are still up.
    r.layout.back().y = 310;
    shows::setShowList({r});
    startPuzzle(false);
    ASSERT_TRUE(driver.findByName("flinginstructions"));
    driver.touch(platform::TouchPhase::Began, 60, 310);
    EXPECT_TRUE(game()->dragging());
    driver.touch(platform::TouchPhase::Ended, 60, 310);
    EXPECT_TRUE(game()->inFlight());
    // On the dialog the touch goes no further.
    game()->retry();
    // The retry has ended the earlier flight, so a flight seen after this touch could only mean
    // that it passed through the dialog.
    driver.touch(platform::TouchPhase::Began, 240, 160);
    driver.touch(platform::TouchPhase::Ended, 240, 160);
    EXPECT_FALSE(game()->inFlight());
    dismissInstructions();
}

TEST_F(DispatcherTest, AFinishedMazePaysAndWaitsForItsDialog) {
    maze.install();
    addZooShowQuest();
    // A finish pays 300 coins plus the value, and half the value goes to the show's earnings: 30
    // gives 330 and 15, while 0 gives 300 and nothing.
    struct Case {
        long long value;
        long long coins, showEarnings;
    };
    for (const Case& c : {Case{0, 300, 0}, Case{30, 330, 15}}) {
        SCOPED_TRACE(c.value);
        reports.clear();
        const long long coins = core::playerCoins, points = core::playerPoints, earned = lastShow();
        // On a Nook only puzzles are tossed, so the loop below, which waits for a maze, would
        // never end.
        core::isNook = false;
        za::ShowGroupPtr group;
        // The toss cannot be steered, so each unwanted puzzle is closed before another show is
        // started.
        while (!group || group->type != "minigame") {
            if (group && za::currentPuzzle()) za::currentPuzzle()->close();
            group = start();
        }
        // Drops the reports of the puzzles closed on the way, leaving only what the maze's own end
        // adds.
        reports.clear();
        maze.cleanups = 0;
        maze.finish("zooshow", c.value);
        EXPECT_EQ(reports, std::vector<std::string>{"zooshow:true"}) << "told before the dialog is confirmed";
        EXPECT_EQ(core::playerCoins, coins + c.coins);
        EXPECT_EQ(core::playerPoints, points + 10);
        EXPECT_EQ(lastShow(), earned + c.showEarnings);
        auto dialog = za::miniGameResultDialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->findByText(core::getTranslationText("bonuscoins", c.value) + ", " +
                                       core::getTranslationText("saleprice", c.value / 2)));
        EXPECT_FALSE(maze.group->isRemoved()) << "the maze stays under its dialog";
        ASSERT_TRUE(driver.tapText(tr("yay")));
        // The cleanup runs when the dialog is confirmed, not when the maze finishes, and must run
        // exactly once.
        EXPECT_EQ(maze.cleanups, 1);
        EXPECT_TRUE(maze.group->isRemoved());
        EXPECT_TRUE(dialog->isRemoved());
    }
    // Two finishes, one for each case, bring the step count to 2; the puzzles closed in between
    // must not add to it.
    EXPECT_EQ(platform::db::asInt(core::questInfo.front(), "s1"), 2) << "one quest event per finish";
}

TEST_F(DispatcherTest, AClosedMazePaysNothing) {
    maze.install();
    addZooShowQuest();
    const long long coins = core::playerCoins;
    za::ShowGroupPtr group;
    while (!group || group->type != "minigame") {
        if (group && za::currentPuzzle()) za::currentPuzzle()->close();
        group = start();
    }
    reports.clear();
    // -1 marks a maze that was left. It differs from a finish with 0, which still pays 300 coins,
    // and here the cleanup comes at once because there is no dialog to wait for.
    maze.finish("zooshow", -1);
    EXPECT_EQ(reports, std::vector<std::string>{"zooshow:false"});
    EXPECT_EQ(maze.cleanups, 1);
    EXPECT_TRUE(maze.group->isRemoved());
    EXPECT_EQ(core::playerCoins, coins);
    EXPECT_FALSE(za::miniGameResultDialog());
    EXPECT_EQ(platform::db::asInt(core::questInfo.front(), "s1"), 0);
}

TEST_F(DispatcherTest, TheGameWiresTheShowsIn) {
    EXPECT_TRUE(ui::overlays::isRegistered(ui::overlayname::kZooShow));
    EXPECT_TRUE(zoo::careActivities().newSlice.installed());
    EXPECT_TRUE(platform::scenes::isRegistered("zooshow1"));
    // The show opens with its own group as the root, and its end goes to the host.
    auto screen = platform::Group::create(nullptr);
    std::vector<std::pair<std::string, bool>> ends;
    auto host = std::make_shared<ui::ActivityHost>(
        screen, [&](const std::string& kind, bool done) { ends.emplace_back(kind, done); });
    // The tilt maze is the dispatcher's mini-game.
    std::map<std::string, int> types;
    // Both kinds are random here too, so enough shows are opened for each to turn up, and every
    // one is closed before the next.
    for (int i = 0; i < 16; ++i) {
        auto overlay = ui::overlays::open(ui::overlayname::kZooShow, host);
        ASSERT_TRUE(overlay);
        auto show = std::dynamic_pointer_cast<za::ShowGroup>(overlay->root());
        ASSERT_TRUE(show);
        // The show hangs directly under the host's screen, with no wrapper group between them.
        EXPECT_EQ(show->parent(), screen.get());
        EXPECT_EQ(show->name, "zooshow");
        ++types[show->type];
        if (show->type == "puzzle") {
            za::currentPuzzle()->close();
        } else {
            ASSERT_TRUE(shows::world2::current());
            shows::world2::current()->close();
        }
        // The count must grow by exactly one per show, which catches an end that is reported twice
        // or not at all.
        ASSERT_EQ(ends.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(ends.back(), (std::pair<std::string, bool>{"zooshow", false}));
    }
    EXPECT_GT(types["puzzle"], 0);
    EXPECT_GT(types["minigame"], 0);
}

// The start check counts the zoo show both hosts open: the game does not
// start without it.
TEST_F(DispatcherTest, TheStartCheckNamesAMissingZooShow) {
    // Nothing may be missing beforehand, so the single name reported below comes from the overlay
    // removed here.
    ASSERT_TRUE(game::unregisteredOverlays().empty());
    ui::overlays::unregisterOverlay(ui::overlayname::kZooShow);
    EXPECT_EQ(game::unregisteredOverlays(), std::vector<std::string>{"zooshow"});
    // Capturing has to begin before the check runs, since the message naming the overlay goes to
    // the error stream during the call.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game::servicesInstalled());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the overlay zooshow is opened but not registered"), std::string::npos) << err;
}

}  // namespace
