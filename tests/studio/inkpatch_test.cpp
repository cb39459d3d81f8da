/*
 * Tests how touches become moves and how those moves appear on the page. Colours, brushes and
 * stamps are chosen through the Studio object or its strips, touches are sent through the driver,
 * and the results are read from the moves, whose shape and line point at the objects on the page.
 * The Stamps fixture adds placed zoo items, from which the stamp list is taken once a run, so
 * items must be placed before the studio opens. The selected tool, the rainbow's position and that
 * list are kept outside the Studio object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/cataloguelookups.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "platform/app.h"
#include "platform/files.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "studio/inkpatch.h"
#include "studio_fixture.h"
#include "ui/dialog.h"

namespace {

namespace ink = studio::inkpatch;
using platform::TouchPhase;

class Inkpatch : public studiotest::StudioTest {
protected:
    static const studio::DoodleMoves& moves() { return ink::moves(); }
};

TEST_F(Inkpatch, ABrushSampleOnThePageIsStoredInTheTextForm) {
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(host->opens, 1);
    EXPECT_TRUE(driver.shownByName("brush panel"));
    EXPECT_FALSE(driver.shownByName("colour panel"));
    s->selectColor(14);  // (230, 0, 0)
    driver.tap(100, 50);
    EXPECT_EQ(ink::convertMovesTableToString(), "100*50*230*0*0*1*0*1*1*0* * *began*!");
    // A whole tap leaves one move, marked began; lifting the finger adds none.
    ASSERT_EQ(moves().size(), 1u);
    auto dot = std::dynamic_pointer_cast<platform::Circle>(moves()[0].shape);
    ASSERT_TRUE(dot);
    // A radius of 15 makes the dot as wide as the 30 wide lines that join brush samples.
    EXPECT_EQ(dot->radius, 15);
    EXPECT_EQ(dot->fill, (platform::Color{230, 0, 0, 255}));
    EXPECT_EQ(dot->parent(), s->page().get());

    // A touch on a frame panel where no control lies still draws on the page, under the frame.
    driver.tap(450, 316);
    ASSERT_EQ(moves().size(), 2u);
    EXPECT_DOUBLE_EQ(studio::numberOf(moves()[1].x), 450);
}

TEST_F(Inkpatch, TheRainbowRunsThroughThePaletteOnceACycle) {
    auto s = open();
    ASSERT_EQ(ink::selectedColorIndex(), ink::kRainbowEntry) << "a run starts on the rainbow";
    std::map<int, int> samplesOf;
    std::vector<int> order;
    // About ten samples fall on each entry, so 452 of them carry the cursor from 8 through 53 and
    // just past the wrap back to 8.
    for (int i = 0; i < 452; ++i) {
        const platform::Color c = ink::getDrawingColor();
        // The cursor moves in fractions of an entry, and its floor is the entry drawn. It is read
        // after getDrawingColor() because that call advances it.
        const int entry = static_cast<int>(std::floor(ink::rainbowCursor()));
        EXPECT_EQ(c, ink::paletteColor(entry));
        ++samplesOf[entry];
        // An entry is noted only when it changes, so the second visit to 8 appears as a new last
        // element instead of merging with the first.
        if (order.empty() || order.back() != entry) order.push_back(entry);
    }
    EXPECT_EQ(order.front(), 8) << "the first rainbow sample is entry 8";
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[order.size() - 2], 53) << "entry 53 closes the cycle";
    EXPECT_EQ(order.back(), 8) << "and the next sample starts it again";
    EXPECT_EQ(samplesOf[53], 1);
    // The ends of the cycle are left out of the even spread: 8 is met both at the start and after
    // the wrap, and 53 is checked on its own above.
    for (int entry = 9; entry <= 51; ++entry) EXPECT_NEAR(samplesOf[entry], 10, 1) << entry;

    // Plain near white draws without the rainbow; other touches advance it all the same.
    s->selectColor(53);
    // Entry 53 also closes the rainbow's cycle, but picked by itself it must leave the cursor
    // where it is.
    const double cursor = ink::rainbowCursor();
    EXPECT_EQ(ink::getDrawingColor(), (platform::Color{254, 254, 254, 255}));
    EXPECT_EQ(ink::rainbowCursor(), cursor);
    s->selectColor(ink::kRainbowEntry);
    s->selectBrush(studio::kNoTool);
    driver.tap(200, 100);
    EXPECT_TRUE(moves().empty());
    EXPECT_NE(ink::rainbowCursor(), cursor) << "a touch with no tool still advances the rainbow";
}

TEST_F(Inkpatch, StrokesAreJoinedFromTheirFourthSampleAndNeverToEachOther) {
    auto s = open();
    s->selectColor(2);
    stroke({{100, 100}, {110, 100}, {120, 100}});
    for (const auto& m : moves()) EXPECT_FALSE(m.line) << "three samples: no line";
    stroke({{200, 100}, {210, 100}, {220, 100}, {230, 100}, {240, 100}});
    // The strokes give 3 + 5 moves, so indices 3 to 7 are the second stroke and 6 and 7 its fourth
    // and fifth samples. If the count ran on from the first stroke, index 3 would already have a
    // line, drawn across the gap from 120 to 200.
    ASSERT_EQ(moves().size(), 8u);
    for (std::size_t i = 3; i < 6; ++i) EXPECT_FALSE(moves()[i].line) << "a new stroke starts its own count";
    for (std::size_t i : {6u, 7u}) {
        auto line = std::dynamic_pointer_cast<platform::Line>(moves()[i].line);
        ASSERT_TRUE(line) << i;
        EXPECT_EQ(line->lineWidth, 30);
        // Move 6 lies at x 230, so its line runs from 200 + 10 * 2 = 220 to 230; the line of move
        // 7 runs from 230 to 240.
        auto b = line->contentBounds();
        EXPECT_NEAR(b.xMin, 200 + 10 * (static_cast<double>(i) - 4), 0.5) << "joined to the sample before";
        EXPECT_NEAR(b.xMax, 200 + 10 * (static_cast<double>(i) - 3), 0.5);
        EXPECT_EQ(line->fill, (platform::Color{0, 0, 0, 255}));
    }
    // The line lies under its sample's shape.
    const auto& page = *s->page();
    EXPECT_LT(page.indexOf(moves()[7].line.get()), page.indexOf(moves()[7].shape.get()));

    // The pencil's lines are 8 wide; the eraser paints white brush moves with white lines.
    s->selectBrush(studio::kPencil);
    stroke({{100, 200}, {105, 200}, {110, 200}, {115, 200}});
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Line>(moves().back().line)->lineWidth, 8);
    ASSERT_TRUE(tapColumn("eraser"));
    EXPECT_FALSE(driver.shownByName("brush panel"));
    stroke({{300, 200}, {305, 200}, {310, 200}, {315, 200}});
    const auto& erased = moves().back();
    // Erasing leaves no tool of its own in the moves: it is a brush sample in white. Read back
    // from the text, it covers what came before it just as it did when drawn, which depends on the
    // moves keeping their order.
    EXPECT_EQ(erased.tool, studio::kBrush);
    EXPECT_EQ(studio::textOf(erased.red) + studio::textOf(erased.green) + studio::textOf(erased.blue), "255255255");
    EXPECT_EQ(erased.line->fill, (platform::Color{255, 255, 255, 255}));
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Line>(erased.line)->lineWidth, 30);
    // The brush button turns the eraser off and goes back to the pencil.
    ASSERT_TRUE(tapColumn("brush"));
    EXPECT_FALSE(ink::isEraserOn());
    EXPECT_EQ(ink::currentTool(), studio::kPencil);
}

TEST_F(Inkpatch, EveryToolOfTheBrushStripMakesItsShape) {
    auto s = open();
    s->selectColor(32);
    const platform::Color colour = ink::paletteColor(32);
    struct Case {
        const char* icon;
        int tool;
        const char* picture;  // nullptr: a circle
        double alpha;
    } cases[] = {
        {"brush-icon.png", 1, nullptr, 1},          {"crayon-icon.png", 2, "crayonBrush.png", 0.6},
        {"pencil-icon.png", 3, nullptr, 0.8},       {"heart-icon.png", 4, "heartBrush.png", 0.5},
        {"star-icon.png", 5, "starBrush.png", 0.5}, {"circle-icon.png", 6, "circleBrush.png", 0.8},
        {"nuclear-icon.png", 7, "nuclearBrush.png", 0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        ASSERT_TRUE(driver.tapName(c.icon));
        // The strip's selectedIndex counts from 1, in step with the tool numbers, which leaves 0
        // to mean that nothing is highlighted.
        EXPECT_EQ(s->strip(0)->selectedIndex, c.tool) << "the tapped tool is outlined";
        driver.tap(150 + 20 * c.tool, 120);
        ASSERT_FALSE(moves().empty());
        const auto& m = moves().back();
        EXPECT_EQ(m.tool, c.tool);
        EXPECT_DOUBLE_EQ(m.shape->alpha, c.alpha);
        // The chosen colour tints picture brushes through the same fill that circles use, so one
        // check covers both kinds.
        EXPECT_EQ(m.shape->fill, colour);
        if (c.picture) {
            auto image = std::dynamic_pointer_cast<platform::Image>(m.shape);
            ASSERT_TRUE(image);
            EXPECT_EQ(std::filesystem::path(image->file()).filename(), c.picture);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<platform::Circle>(m.shape));
        }
    }
    // A tap on the strip's spacer changes nothing.
    const auto& bar = *s->strip(0);
    // The spacer is the strip's last entry and has null content. The tap below goes to its middle,
    // and the tool must stay the nuclear brush from the end of the loop.
    const auto& spacer = bar.contentMatrix.back();
    EXPECT_TRUE(spacer.content.is_null());
    driver.tap((spacer.leftBound + spacer.rightBound) / 2, 290);
    EXPECT_EQ(ink::currentTool(), studio::kNuclear);
}

TEST_F(Inkpatch, UndoTakesAwayOneSample) {
    auto s = open();
    ASSERT_TRUE(tapColumn("undo"));
    EXPECT_TRUE(moves().empty()) << "undo on an empty page does nothing";
    stroke({{100, 100}, {110, 100}, {120, 100}, {130, 100}});
    ASSERT_EQ(moves().size(), 4u);
    // Undo drops the move that holds these objects, so the test keeps its own pointers in order to
    // ask afterwards whether they have left the page.
    auto shape = moves().back().shape, line = moves().back().line;
    ASSERT_TRUE(line);
    ASSERT_TRUE(tapColumn("undo"));
    EXPECT_EQ(moves().size(), 3u);
    EXPECT_TRUE(shape->isRemoved());
    EXPECT_TRUE(line->isRemoved());
    EXPECT_FALSE(moves().back().shape->isRemoved());
}

// Placed items of the zoo map: `count` decorations cycling through a few
// kinds, with a sidewalk tile at every tenth place.
class Stamps : public Inkpatch {
protected:
    std::vector<std::string> fillZoo(int count) {
        const char* decos[] = {"tree", "greenevergreen", "greenwillow", "bluecactus"};
        std::vector<std::string> stores;  // the store picture of each item, "" for a sidewalk
        for (int i = 0; i < count; ++i) {
            if (i % 10 == 9) {
                addItem("side2", "sidewalk");
                // The empty string keeps one entry per placed item, so window() can count items
                // first and drop the sidewalks afterwards.
                stores.push_back("");
            } else {
                const std::string name = decos[i % 4];
                addItem(name, "deco");
                stores.push_back(*content::getItemStoreImage("deco", name));
            }
        }
        return stores;
    }
    // The stamps a window of 51 items from `first` (from 0) gives.
    static std::vector<std::string> window(const std::vector<std::string>& stores, std::size_t first) {
        std::vector<std::string> out;
        // The end of the list cuts the window short, so a zoo with fewer than 51 items gives all
        // of its stamps.
        for (std::size_t i = first; i < first + 51 && i < stores.size(); ++i)
            if (!stores[i].empty()) out.push_back(stores[i]);
        return out;
    }
};

TEST_F(Stamps, TheStampListIsAWindowOfTheZoosPlacedItems) {
    // 51 is the largest zoo that fits the window whole. 52 items allow two starts, 0 and 1, and 80
    // allow thirty, 0 to 29.
    for (int count : {0, 3, 51, 52, 80}) {
        SCOPED_TRACE(count);
        // The list outlives the studio, so without this reset each round would see the stamps of
        // the first. The item rows are deleted as well, so that every round begins with an empty
        // zoo.
        ink::resetInkpatch();
        core::db.exec("DELETE FROM zooitems");
        const auto stores = fillZoo(count);
        auto s = open();
        const auto& got = ink::stampTools();
        if (count <= 51) {
            EXPECT_EQ(got, window(stores, 0)) << "every item, sidewalks skipped";
        } else {
            bool found = false;
            // The test does not know which start was picked, so a match with the window from any
            // possible start will do.
            for (std::size_t first = 0; first + 51 <= stores.size(); ++first) found = found || got == window(stores, first);
            EXPECT_TRUE(found) << "51 consecutive items from some start";
        // Any 51 items in a row hold at least five of the sidewalks, which stand at every tenth
        // place, so at most 46 stamps can come out.
        EXPECT_LT(got.size(), 51u) << "the sidewalks in the window give none";
        }
        // The strip shows one button per stamp and the spacer.
        EXPECT_EQ(s->strip(2)->buttons.size(), got.size() + 1);
        s->close();
    }

    // The list is made once a run: a later item changes nothing.
    const auto before = ink::stampTools();
    addItem("tree", "deco");
    open();
    EXPECT_EQ(ink::stampTools(), before);
}

TEST_F(Stamps, APlacedStampMovesScalesAndTurnsWithTheFingers) {
    addItem("tree", "deco");
    auto s = open();
    ASSERT_TRUE(tapColumn("stamp"));
    ASSERT_TRUE(driver.tapName("stamp tree-store.png"));
    EXPECT_EQ(ink::currentTool(), studio::kStampTool);
    EXPECT_EQ(s->strip(0)->selectedIndex, 0) << "the brush strip's highlight goes";
    // The two stamps are put 140 apart, so that the fingers on the first do not come down on the
    // second.
    driver.tap(200, 120);
    driver.tap(340, 120);
    ASSERT_EQ(moves().size(), 2u);
    // A reference into the moves, so it shows each change to the stamp. It holds until
    // clearInterface() further down; no move is added or removed before that.
    const auto& first = moves()[0];
    EXPECT_EQ(first.tool, studio::kStampTool);
    EXPECT_EQ(studio::textOf(first.image), "tree-store.png");
    EXPECT_EQ(studio::textOf(first.x) + "," + studio::textOf(first.y), "200,120");
    auto stamp = std::dynamic_pointer_cast<platform::Group>(first.shape);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->parent(), s->page().get());

    // One finger moves the stamp it starts on and places nothing.
    driver.drag(200, 120, 230, 140);
    EXPECT_EQ(moves().size(), 2u);
    // Taking hold of a stamp puts the chosen tool away, so the touch that moves one stamp cannot
    // also place another.
    EXPECT_EQ(ink::currentTool(), studio::kNoTool);
    // The stamp shifts by as much as the finger does: 200 + 30 and 120 + 20.
    EXPECT_DOUBLE_EQ(studio::numberOf(first.x), 230);
    EXPECT_DOUBLE_EQ(studio::numberOf(first.y), 140);
    // A finger that comes down beside it and slides over it leaves it in place.
    driver.touch(TouchPhase::Began, 230, 230);
    driver.touch(TouchPhase::Moved, 230, 140);
    driver.touch(TouchPhase::Moved, 250, 140);
    driver.touch(TouchPhase::Ended, 250, 140);
    EXPECT_DOUBLE_EQ(studio::numberOf(first.x), 230);
    EXPECT_EQ(moves().size(), 2u);

    // Two fingers spread apart scale it about the point between them and turn it.
    driver.touch(TouchPhase::Began, 210, 140, 1);
    driver.touch(TouchPhase::Began, 250, 140, 2);
    driver.touch(TouchPhase::Moved, 270, 140, 2);  // 20 from the centre, now 30: 1.5 times
    driver.touch(TouchPhase::Moved, 240, 170, 2);  // a quarter turn of the second finger about the first
    driver.touch(TouchPhase::Ended, 240, 170, 2);
    driver.touch(TouchPhase::Ended, 210, 140, 1);
    // At the end the second finger is 30 across and 30 down from the first, about 42.4 away where
    // the pinch began at 40. The net scale is therefore far below the 1.5 passed on the way, and
    // the checks ask just for more than 1 and more than 10 degrees.
    const double scale = studio::numberOf(first.xScale), turn = studio::numberOf(first.rotation);
    EXPECT_GT(scale, 1);
    EXPECT_DOUBLE_EQ(studio::numberOf(first.yScale), scale) << "both axes alike";
    EXPECT_GT(turn, 10);
    // The move and the object on the page must change together, as the move is what gets stored
    // and the object is what is seen.
    EXPECT_DOUBLE_EQ(stamp->xScale, scale);

    // Moved again with one finger it keeps its scale and rotation.
    const double x = stamp->x, y = stamp->y;
    // x and y are copies taken after the pinch, which may have shifted the stamp. Reading stamp->x
    // in the checks instead would give the place after the drag.
    driver.drag(x, y, x - 20, y + 10);
    EXPECT_DOUBLE_EQ(studio::numberOf(first.x), x - 20);
    EXPECT_DOUBLE_EQ(studio::numberOf(first.xScale), scale);
    EXPECT_DOUBLE_EQ(studio::numberOf(first.rotation), turn);

    // A stored drawing shows it so.
    const std::string text = ink::convertMovesTableToString();
    s->clearInterface();
    ink::convertStringToMovesTable(text);
    // Looked up again, because clearing and reading the text have replaced the moves that the
    // earlier reference and pointer belonged to.
    auto shown = std::dynamic_pointer_cast<platform::Group>(moves()[0].shape);
    ASSERT_TRUE(shown);
    // The text holds about fourteen digits of a number, so the values read back are compared with
    // a small tolerance, while the text itself must match exactly.
    EXPECT_NEAR(shown->x, x - 20, 1e-9);
    EXPECT_NEAR(shown->xScale, scale, 1e-9);
    EXPECT_NEAR(shown->rotation, turn, 1e-9);
    EXPECT_EQ(ink::convertMovesTableToString(), text);

    // The desktop's stand-ins for two fingers work the same: a wheel notch over
    // the other stamp spreads it by a tenth or so, a Ctrl-drag spreads it more.
    const auto& other = moves()[1];
    platform::injectWheel(340, 120, 1);
    EXPECT_NEAR(studio::numberOf(other.xScale), 1.11, 0.01);
    EXPECT_NEAR(studio::numberOf(other.x), 340, 1e-9) << "about the pointer";
    // The last argument stands for Ctrl being held. The drag starts on the stamp's centre at 340
    // and ends 25 to the right of it.
    platform::injectMouseDown(340, 120, true);
    platform::injectMouseMove(345, 120);
    platform::injectMouseMove(365, 120);
    platform::injectMouseUp(365, 120);
    // The wheel has already brought the scale to about 1.11, so passing 2.22 means that the drag
    // alone at least doubled it.
    EXPECT_GT(studio::numberOf(other.xScale), 2 * 1.11);
    EXPECT_EQ(moves().size(), 2u) << "nothing was drawn or placed";

    // With another strip shown, a touch on a stamp draws over it.
    ASSERT_TRUE(tapColumn("brush"));
    driver.tap(x - 20, y + 10);
    ASSERT_EQ(moves().size(), 3u);
    EXPECT_EQ(moves().back().tool, studio::kBrush);
    // A brush move carries the image name too, so an image in a move does not make it a stamp; the
    // tool number tells them apart.
    EXPECT_EQ(studio::textOf(moves().back().image), "tree-store.png") << "the stamp chosen last";
}

TEST_F(Stamps, AStampWhosePictureCannotBeHadShowsTheDefaultPicture) {
    auto s = open();
    const std::string text = "240*130*0*0*0*0*nosuch-store.png*2*2*45* * *began*!";
    ink::convertStringToMovesTable(text);
    ASSERT_TRUE(driver.stepUntil([] { return moves()[0].shape != nullptr; }, 60));
    auto stamp = std::dynamic_pointer_cast<platform::Group>(moves()[0].shape);
    ASSERT_TRUE(stamp);
    // A stamp is a group with its picture as child 0. Scale and rotation sit on the group, so they
    // hold whichever picture is inside.
    auto picture = std::dynamic_pointer_cast<platform::Image>(stamp->child(0));
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::filesystem::path(picture->file()).filename(), "defaultitem.png");
    EXPECT_DOUBLE_EQ(stamp->xScale, 2);
    EXPECT_DOUBLE_EQ(stamp->rotation, 45);
    EXPECT_EQ(ink::convertMovesTableToString(), text) << "the move keeps its own picture's name";
}

}  // namespace
