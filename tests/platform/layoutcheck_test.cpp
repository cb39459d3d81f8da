// The layout check of the test support on small display trees.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/display.h"
#include "support/driver.h"
#include "support/layoutcheck.h"
#include "ui/rowlist.h"

namespace {

using platform::Group;
using testsupport::LayoutCheck;
using testsupport::LayoutRule;

// Each test builds a small tree on the stage and reads the findings for one rule or for all of
// them. Drawing order follows creation order unless an object is moved to the front or back, so
// the order of the lines in a test is part of what it checks.
class LayoutCheckTest : public ::testing::Test {
protected:
    testsupport::GameDriver driver;
    LayoutCheck check;

    static std::shared_ptr<platform::Text> label(Group* parent, const std::string& text, double left, double top) {
        return platform::newText(parent, text, left, top, platform::kSystemFont, 14);
    }
    static std::shared_ptr<platform::Image> picture(Group* parent, const std::string& name, double left, double top,
                                                    double w = 60, double h = 40) {
        auto image = platform::newImageRect(parent, "fixture-picture.png", w, h);
        image->w = w;
        image->h = h;
        // With this reference point x and y are the left and top edges. A picture at 40, 95 in the
        // default size therefore spans 40 to 100 by 95 to 135, and the expected boxes in the tests
        // rely on that.
        image->setReferencePoint(platform::RefPoint::TopLeft);
        image->x = left;
        image->y = top;
        image->name = name;
        return image;
    }
    // A box of the game's kind: a touch-taking background, then its content.
    static platform::GroupPtr dialog(double left, double top, double w, double h) {
        // The background goes in first, so whatever a test adds to the box later is drawn above
        // it.
        auto box = Group::create();
        box->name = "box";
        auto bg = picture(box.get(), "dialogbackground", left, top, w, h);
        bg->addTouchListener([](platform::TouchEvent&) { return true; });
        return box;
    }
    // Every call runs the whole check again on the current tree, so a test can move an object and
    // ask once more. Findings keep the order in which the check gave them.
    std::vector<testsupport::LayoutFinding> findings(LayoutRule rule) const {
        std::vector<testsupport::LayoutFinding> out;
        for (auto& f : check.run("fixture"))
            if (f.rule == rule) out.push_back(f);
        return out;
    }
};

TEST_F(LayoutCheckTest, ATextIsCoveredOnlyByWhatIsDrawnAfterIt) {
    for (bool pictureFirst : {false, true}) {
        SCOPED_TRACE(pictureFirst ? "picture drawn first" : "picture drawn after");
        auto root = Group::create();
        // The picture starts at 40, 95 and the text at 20, 100, so they overlap in both rounds;
        // only the drawing order differs.
        if (pictureFirst) picture(root.get(), "guide", 40, 95);
        auto text = label(root.get(), "Collect Coins", 20, 100);
        text->name = "collect";
        if (!pictureFirst) picture(root.get(), "guide", 40, 95);
        auto found = findings(LayoutRule::Covered);
        if (pictureFirst) {
            EXPECT_TRUE(found.empty()) << testsupport::describe(found);
        } else {
            ASSERT_EQ(found.size(), 1u) << testsupport::describe(found);
            EXPECT_EQ(found[0].screen, "fixture");
            // A finding names the text as a and what covers it as b, each by the name set on the
            // object.
            EXPECT_EQ(found[0].a.label, "collect");
            EXPECT_EQ(found[0].b.label, "guide");
            EXPECT_EQ(found[0].b.box.xMin, 40);
            // The bottom edge is the top at 95 plus the default height of 40.
            EXPECT_EQ(found[0].b.box.yMax, 135);
        }
        // The loop shares one stage, so a tree left behind would add its findings to the next
        // round.
        root->removeSelf();
    }
}

// A screen opened over another hides it with its backdrop: what is drawn on
// that screen says nothing about the texts beneath.
TEST_F(LayoutCheckTest, ATextUnderALaterBackdropIsHidden) {
    for (bool backdrop : {false, true}) {
        SCOPED_TRACE(backdrop ? "a backdrop between" : "no backdrop");
        auto root = Group::create();
        label(root.get(), "Age: Baby", 100, 100);
        if (backdrop) picture(root.get(), "backdrop", 0, 0, 480, 320);
        // The spot spans 90 to 150 by 90 to 130 and lies over the start of the text in both
        // rounds. With the backdrop between them the text is already out of sight, so the spot is
        // not reported.
        picture(root.get(), "dirtspot", 90, 90);
        EXPECT_EQ(findings(LayoutRule::Covered).size(), backdrop ? 0u : 1u);
        root->removeSelf();
    }
}

TEST_F(LayoutCheckTest, TheGuideFigureCoversATextDrawnAfterItToo) {
    // Both pictures are drawn before the text and reach into it, which starts at 235. Earlier
    // pictures normally do not count, and the guide stays out for that reason; the tutorialavatar
    // is the exception.
    picture(nullptr, "guide", 310, 120, 60, 120);
    picture(nullptr, "tutorialavatar", 300, 120, 60, 120);
    auto coins = label(nullptr, "+3000 Coins", 235, 140);
    coins->name = "coins";
    auto found = findings(LayoutRule::Covered);
    ASSERT_EQ(found.size(), 1u) << "only the figure, not any earlier picture\n" << testsupport::describe(found);
    EXPECT_EQ(found[0].a.label, "coins");
    EXPECT_EQ(found[0].b.label, "tutorialavatar");
}

TEST_F(LayoutCheckTest, APicturesTransparentMarginsCoverNothing) {
    // The close button's art: 60 x 60, its circle 14 in from every side.
    auto guide = platform::newImage(nullptr, "close.png", 300, 100);
    ASSERT_TRUE(guide->loaded());
    auto edge = label(nullptr, "Ready", 0, 120);
    // Anchoring the text at its top right makes x its right edge, so the reach into the picture is
    // set exactly, whatever the width of the words.
    edge->setReferencePoint(platform::RefPoint::TopRight);
    // The circle begins at 300 + 14 = 314, so a text that ends at 312 meets only transparent
    // pixels, although the two boxes overlap.
    edge->x = 300 + 12;  // reaches 12 points into the box's left margin
    edge->y = 120;
    // The picture was created before the text and has to be drawn after it to count as a cover at
    // all.
    guide->toFront();
    EXPECT_TRUE(findings(LayoutRule::Covered).empty()) << testsupport::describe(check.run("fixture"));
    // The right edge at 340 lies between 314 and 346, within the circle's width.
    edge->x = 300 + 40;  // into the circle
    EXPECT_EQ(findings(LayoutRule::Covered).size(), 1u);
}

TEST_F(LayoutCheckTest, WhatIsNotDrawnDoesNotCover) {
    struct Case {
        const char* what;
        // Gets the picture and its group, as a case may hide either of them.
        std::function<void(platform::Image&, Group&)> hide;
    };
    // Each case changes one thing about a picture that would otherwise cover the text. The last
    // two move it: 600 is past the right edge of the stage, and a top at 120 is below a 14 point
    // text that starts at 100.
    const Case cases[] = {
        {"invisible", [](platform::Image& p, Group&) { p.isVisible = false; }},
        {"alpha 0", [](platform::Image& p, Group&) { p.alpha = 0; }},
        {"transparent tint", [](platform::Image& p, Group&) { p.setFillColor(255, 255, 255, 0); }},
        {"in an invisible group", [](platform::Image&, Group& g) { g.isVisible = false; }},
        {"in a transparent group", [](platform::Image&, Group& g) { g.alpha = 0; }},
        {"off the screen", [](platform::Image& p, Group&) { p.x = 600; }},
        {"just below", [](platform::Image& p, Group&) { p.y = 120; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = Group::create();
        label(root.get(), "Customize", 20, 100);
        auto holder = Group::create(root.get());
        auto cover = picture(holder.get(), "cover", 30, 95);
        c.hide(*cover, *holder);
        auto found = findings(LayoutRule::Covered);
        EXPECT_TRUE(found.empty()) << testsupport::describe(found);
        root->removeSelf();
    }
}

TEST_F(LayoutCheckTest, ADialogPastTheStageOrATextPastItsBoxIsFound) {
    // The left edge at 25 plus the width of 506 gives 531, past a stage 480 wide.
    auto box = dialog(25, 40, 506, 200);  // the art ends at 531
    auto inside = label(box.get(), "Show in 4m:34s", 40, 60);
    inside->name = "showText";
    auto past = label(box.get(), "100% Energy", 400, 230);  // below the box's bottom at 240
    past->name = "energy";
    auto off = findings(LayoutRule::OffStage);
    // The background and the text that starts at 400 both run past the right edge; the first label
    // lies inside and is not listed.
    ASSERT_EQ(off.size(), 2u) << testsupport::describe(off);
    EXPECT_EQ(off[0].a.label, "dialogbackground");
    // The path names the groups above the object and leaves out the object itself, whose name is
    // in the label.
    EXPECT_EQ(off[0].a.path, "/box");
    EXPECT_EQ(off[0].a.box.xMax, 531);
    EXPECT_EQ(off[1].a.label, "energy");
    // An object of a dialog counts even when none of it can be seen, since a button out there
    // cannot be reached.
    auto gone = picture(box.get(), "closeButton", 500, 10, 30, 30);  // wholly off the stage
    off = findings(LayoutRule::OffStage);
    ASSERT_EQ(off.size(), 3u) << testsupport::describe(off);
    EXPECT_EQ(off[2].a.label, "closeButton");
    gone->removeSelf();
    // The text is past the stage and past its box at once. The stage rule takes it, so one fault
    // does not give two findings.
    auto pastBox = findings(LayoutRule::PastDialog);
    ASSERT_EQ(pastBox.size(), 0u) << "energy is reported off the stage, once";

    // At 200 the text fits the stage's width, but from 230 it still runs below the box's bottom at
    // 240. Now the dialog rule reports it, with the background as the other side.
    past->x = 200;  // on the stage now, still below the box
    auto found = findings(LayoutRule::PastDialog);
    ASSERT_EQ(found.size(), 1u) << testsupport::describe(found);
    EXPECT_EQ(found[0].a.label, "energy");
    EXPECT_EQ(found[0].b.label, "dialogbackground");

    // Outside any dialog (the zoo's map, a scrolled list) an object may run off the stage.
    box->removeSelf();
    // The map spans -200 to 700 by -100 to 500 and passes every edge of the stage.
    picture(nullptr, "map", -200, -100, 900, 600);
    EXPECT_TRUE(findings(LayoutRule::OffStage).empty());
}

// A full-screen overlay's label cut by the stage's edge, when asked for; a map's
// label and a text wholly off the stage are not.
TEST_F(LayoutCheckTest, AScreensTextCutByTheStageEdgeIsFoundWhenAskedFor) {
    // The text starts 30 points left of the stage, so its beginning is cut while the rest can be
    // seen.
    auto cut = label(nullptr, "Free coins for everyone", -30, 100);
    cut->name = "entrylabel";
    label(nullptr, "gone", 600, 100);
    auto world = Group::create();
    world->name = "worldGroup";
    // Starts at 440 and runs past the right edge at 480, yet stays unreported inside worldGroup
    // even with the option on.
    label(world.get(), "Map label", 440, 150);
    EXPECT_TRUE(findings(LayoutRule::OffStage).empty()) << "off by default";
    testsupport::LayoutOptions options;
    options.textsInsideStage = true;
    // The options are given when the check is made, so a new check replaces the fixture's.
    check = LayoutCheck(options);
    auto off = findings(LayoutRule::OffStage);
    ASSERT_EQ(off.size(), 1u) << testsupport::describe(off);
    EXPECT_EQ(off[0].a.label, "entrylabel");
    // There is no second object in this kind of finding, so the stage itself stands as the other
    // side.
    EXPECT_EQ(off[0].b.label, "stage");
}

TEST_F(LayoutCheckTest, AnythingBeneathAModalDrawnAboveItIsFound) {
    auto below = label(nullptr, "Back Up", 20, 20);
    below->name = "backupLabel";
    auto modal = Group::create();
    modal->name = "alert";
    auto shade = platform::newRect(modal.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    // A rectangle over the whole stage that takes touches is what makes this group a modal; the
    // second modal below is built the same way, without a name.
    shade->isHitTestable = true;
    label(modal.get(), "You are offline", 100, 100);
    EXPECT_TRUE(findings(LayoutRule::AboveModal).empty()) << "the label beneath stays beneath";
    // Nothing but the drawing order changes here: the label now comes after the modal's group and
    // shows above it.
    below->toFront();
    auto found = findings(LayoutRule::AboveModal);
    ASSERT_EQ(found.size(), 1u) << testsupport::describe(found);
    EXPECT_EQ(found[0].a.label, "backupLabel");
    // The modal is reported as the group that holds the shade, by its path.
    EXPECT_EQ(found[0].b.path, "/alert");
    // A second modal, or a box, opened above the first is not beneath it.
    below->toBack();
    auto second = Group::create();
    platform::newRect(second.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight)->isHitTestable = true;
    label(second.get(), "Retry?", 100, 200);
    auto confirm = dialog(100, 60, 280, 160);
    label(confirm.get(), "Back up now?", 120, 80);
    EXPECT_TRUE(findings(LayoutRule::AboveModal).empty()) << testsupport::describe(check.run("fixture"));
}

TEST_F(LayoutCheckTest, LabelsTooCloseInARowOrAColumnAreFound) {
    struct Case {
        const char* what;
        // Only one of the two offsets is used: dx in a row, dy in a column.
        double dx, dy;  // where the second label starts, from the first's top right / bottom left
        bool oneBlock;  // both in one group
        bool found;
    };
    // The pairs of cases close in on the limits: in a row 1 point is too close and 10 is enough,
    // in a column 0 is too close and 3 is enough. Sharing a group excuses touching lines, as in a
    // paragraph, but not neighbours in a row.
    const Case cases[] = {
        {"a row, 1 point apart", 1, 0, false, true},
        {"a row of one group, 1 point apart", 1, 0, true, true},
        {"a row, 10 points apart", 10, 0, false, false},
        {"a column, touching", 0, 0, false, true},
        {"a column, 3 points apart", 0, 3, false, false},
        {"the lines of one block, touching", 0, 0, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = Group::create();
        auto first = label(root.get(), "Collect Coins", 20, 100);
        first->name = "collect";
        // A row is a case with a dx and no dy. Where both are zero, the labels form a column that
        // touches.
        const bool row = c.dy == 0 && c.dx != 0;
        auto b = first->contentBounds();
        // Only the raw pointer of the new group is kept; the group lives on because root holds it
        // as a child.
        auto* parent = c.oneBlock ? root.get() : Group::create(root.get()).get();
        // In a row the second label starts at the first one's right edge plus dx, on the same top;
        // in a column it starts at the same left, at the bottom edge plus dy.
        auto second = label(parent, "Customize", row ? b.xMax + c.dx : b.xMin, row ? b.yMin : b.yMax + c.dy);
        second->name = "customize";
        auto found = findings(LayoutRule::TooClose);
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << testsupport::describe(found);
        // Labels that merely touch do not overlap, so closeness must not show up as covering too.
        EXPECT_TRUE(findings(LayoutRule::Covered).empty());
        root->removeSelf();
    }
}

TEST_F(LayoutCheckTest, ADialogHidesTheTextsBeneathItButNotTheTextsItCovers) {
    // Lies inside the box's area of 100 to 340 by 100 to 240 but is drawn before it, so the
    // background hides it.
    auto hud = label(nullptr, "1500", 120, 110);
    hud->name = "coinsText";
    auto box = dialog(100, 100, 240, 140);
    auto title = label(box.get(), "Age: Baby", 110, 110);
    title->name = "age";
    // The button spans 150 to 180 by 105 to 135 and crosses both texts. Only the title is still
    // visible there, so only the title is reported.
    picture(box.get(), "closeButton", 150, 105, 30, 30);
    auto found = findings(LayoutRule::Covered);
    ASSERT_EQ(found.size(), 1u) << "the HUD's text is beneath the box, the box's own under its button\n"
                                << testsupport::describe(found);
    EXPECT_EQ(found[0].a.label, "age");
    EXPECT_EQ(found[0].b.label, "closeButton");
    EXPECT_EQ(found[0].b.path, "/box");
}

TEST_F(LayoutCheckTest, AnOpaqueScreenOverTheStageHidesWhatLiesBeneath) {
    for (double alpha : {1.0, 0.5}) {
        SCOPED_TRACE(alpha == 1 ? "an opaque screen" : "a translucent screen");
        // The box spans -20 to 220, which gives one finding off the stage. The button at 20 to 50
        // over the text at 10 gives the second.
        auto box = dialog(-20, 100, 240, 140);  // past the stage's left edge
        auto under = label(box.get(), "Age: Baby", 10, 110);
        picture(box.get(), "closeButton", 20, 105, 30, 30);
        auto screen = Group::create();
        // Covers the same area in both rounds; only its alpha decides whether the box beneath
        // still counts as visible.
        auto backdrop = platform::newRect(screen.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight);
        backdrop->alpha = alpha;
        // Placed at the top, clear of the box that starts at 100, so that the new screen adds no
        // finding of its own.
        label(screen.get(), "0% Clean", 200, 10);
        // All rules are read here, because an opaque screen has to silence the findings of each of
        // them.
        auto all = check.run("fixture");
        if (alpha == 1)
            EXPECT_TRUE(all.empty()) << testsupport::describe(all);
        else
            EXPECT_EQ(all.size(), 2u) << "off the stage and under its button\n" << testsupport::describe(all);
        box->removeSelf();
        screen->removeSelf();
    }
}

TEST_F(LayoutCheckTest, AListsRowsMayScrollPastTheStage) {
    auto box = dialog(0, 0, 480, 320);
    auto list = ui::rowlist::List::make();
    box->insert(list);
    // The rows start at 20, 100, 180, 260, 340 and 420. The last two lie below the stage's bottom
    // at 320, as rows do that wait to be scrolled in.
    for (int row = 0; row < 6; ++row) label(list.get(), "Send", 20, 20 + 80 * row);
    // Sits in the box directly and not in the list, so the allowance for scrolling does not reach
    // it.
    label(box.get(), "below the stage", 20, 330);
    auto all = check.run("fixture");
    ASSERT_EQ(all.size(), 1u) << testsupport::describe(all);
    // The label has no name, so the finding shows its words in quotes instead.
    EXPECT_EQ(all[0].a.label, "\"below the stage\"");
}

TEST_F(LayoutCheckTest, AScreensBackdropDrawnAfterATextHidesIt) {
    auto root = Group::create();
    auto under = label(root.get(), "Name", 150, 130);
    under->name = "undertext";
    // The backdrop is in a group of its own beside the first text. Hiding goes by the drawing
    // order of the whole tree, not by a shared parent.
    auto game = Group::create(root.get());
    game->name = "scrub";
    picture(game.get(), "backdrop", 0, 0, 480, 320);
    // Drawn after the first text and before the second: the first is already hidden by the
    // backdrop, and the second comes later, so this spot covers neither.
    picture(game.get(), "spot", 140, 120, 60, 40);
    auto over = label(game.get(), "0% Clean", 145, 125);
    over->name = "overtext";
    // Takes the same place as the first spot but is drawn after the second text, which makes it
    // the only cover that counts.
    picture(game.get(), "spot2", 140, 120, 60, 40);
    auto found = findings(LayoutRule::Covered);
    ASSERT_EQ(found.size(), 1u) << "the text beneath the backdrop is hidden, the one above it is not\n"
                                << testsupport::describe(found);
    EXPECT_EQ(found[0].a.label, "overtext");
    EXPECT_EQ(found[0].b.label, "spot2");
}

// A line indented with blanks to make room for a picture is not covered by it.
TEST_F(LayoutCheckTest, BlanksThatIndentALineLeaveRoomForAPicture) {
    auto root = Group::create();
    // The text's box starts at 20 with the blanks included, so comparing plain boxes would report
    // the picture at 22 to 42. Only the part with words may count.
    label(root.get(), "      Pick up the trash", 20, 100);
    picture(root.get(), "trash", 22, 98, 20, 20);
    EXPECT_TRUE(findings(LayoutRule::Covered).empty()) << testsupport::describe(check.run("fixture"));
    // From 90 to 110 the picture is past the indent and over the words.
    picture(root.get(), "over the words", 90, 98, 20, 20);
    EXPECT_EQ(findings(LayoutRule::Covered).size(), 1u);
    root->removeSelf();
}

TEST_F(LayoutCheckTest, AFailureNamesTheScreenAndSavesAScreenshot) {
    label(nullptr, "Collect Coins", 20, 100)->name = "collect";
    picture(nullptr, "guide", 40, 95);
    const auto shot = testsupport::layoutShotPath("fixture screen");
    // Removes a picture left by an earlier run, so that finding the file later proves this run
    // saved it.
    std::filesystem::remove(shot);
    // The macro catches the failure, so this test passes only if the check fails with one
    // non-fatal failure whose message contains this text: the screen, the rule and the covered
    // label.
    EXPECT_NONFATAL_FAILURE(testsupport::expectCleanLayout(driver, check, "fixture screen"),
                            "fixture screen: covered: collect");
    EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    std::filesystem::remove(shot);
    // With the pair excused, the same tree on the same screen gives an empty result and raises no
    // failure.
    check.allow(LayoutRule::Covered, "collect", "guide", "excused: the check passes");
    EXPECT_TRUE(testsupport::expectCleanLayout(driver, check, "fixture screen").empty());
}

TEST_F(LayoutCheckTest, AnExcusedPairIsNotReported) {
    auto text = label(nullptr, "+150 Coins", 235, 100);
    text->name = "coins";
    picture(nullptr, "tutorialavatar", 300, 90, 80, 120);
    ASSERT_EQ(findings(LayoutRule::Covered).size(), 1u);
    // An excuse holds for its own rule only, so the covering is still reported although both names
    // match.
    check.allow(LayoutRule::TooClose, "coins", "tutorialavatar", "another rule: no excuse here");
    EXPECT_EQ(findings(LayoutRule::Covered).size(), 1u);
    // The pair is given in the reverse order, and the text by its words instead of its name. Both
    // ways of writing it must match the finding for coins under tutorialavatar.
    check.allow(LayoutRule::Covered, "tutorialavatar", "+150 Coins", "the guide stands over the amount on purpose");
    EXPECT_TRUE(findings(LayoutRule::Covered).empty());
}

}  // namespace
