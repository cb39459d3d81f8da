// A frame drawn over the last one's pixels, where only what changed is drawn
// again, against the same frame drawn whole: pixel for pixel the same, over a
// sequence of frames in which things move, come, go, change picture, text,
// tint and order, are clipped, and the view pans.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/pngcompare.h"
#include "platform/render_internal.h"
#include "support/driver.h"

using namespace platform;

namespace {

struct PartialFrame : ::testing::Test {
    testsupport::GameDriver driver;

    // Draws the next frame over the last one, then the same frame whole: the
    // share of the output the first one drew again (0 when nothing changed).
    double expectSameAsWhole(const std::string& step) {
        SCOPED_TRACE(step);
        const std::string partial = driver.documentsDir() + "/partial.png";
        const std::string whole = driver.documentsDir() + "/whole.png";
        appRender();
        const long long drawn = changedPixels();
        EXPECT_TRUE(saveScreenshot(partial));
        redrawWholeFrame();
        appRender();
        const long long all = changedPixels();
        EXPECT_TRUE(saveScreenshot(whole));
        auto d = comparePngs(partial, whole, 0);
        EXPECT_TRUE(d && d->sameSize);
        if (d) {
            EXPECT_EQ(d->differing, 0) << "largest channel difference " << d->largest;
        }
        return all ? static_cast<double>(drawn) / static_cast<double>(all) : 1.0;
    }
};

TEST_F(PartialFrame, MatchesTheFrameDrawnWholeAsThingsChange) {
    // With an opaque fill first (no clear beneath) and without one (the
    // changed parts are cleared to black first).
    for (bool grassFirst : {true, false}) {
        SCOPED_TRACE(grassFirst ? "over a screen fill" : "over a cleared screen");
        auto world = Group::create(nullptr);
        if (grassFirst) {
            newRect(world.get(), -200, -200, 900, 700)->setFillColor(108, 170, 95);
        } else {
            auto haze = newRect(world.get(), 0, 0, 480, 320);
            haze->setFillColor(90, 120, 200);
            haze->alpha = 0.6;
        }
        // Scaled pictures (kept copies), a mirrored and a tinted one, a turned
        // one, shapes and texts, overlapping each other.
        auto scene = Group::create(world.get());
        scene->xScale = scene->yScale = 1.3;
        auto tree = newImage(scene.get(), "tree.png", 10, 10);
        auto bush = newImage(scene.get(), "redbush.png", 60, 40);
        bush->xScale = -1;
        auto gator = newImage(scene.get(), "alligator.png", 120, 20);
        gator->xScale = gator->yScale = 0.4;
        gator->setFillColor(255, 200, 150);
        auto turned = newImage(scene.get(), "redbush.png", 240, -20);
        turned->rotation = 20;
        auto disc = newCircle(scene.get(), 80, 150, 25);
        disc->setFillColor(20, 40, 220);
        disc->alpha = 0.7;
        auto road = newLine(scene.get(), 10, 200, 300, 170);
        road->lineWidth = 5;
        road->setColor(200, 180, 60);
        auto panel = newRoundedRect(world.get(), 300, 200, 150, 90, 10);
        panel->setFillColor(250, 250, 240);
        panel->strokeWidth = 2;
        panel->setStrokeColor(90, 60, 30);
        auto label = newText(world.get(), "Zebras: 2", 310, 210, kSystemFontBold, 16);
        label->setTextColor(40, 30, 20);
        auto title = newEmbossedText(world.get(), "Wildnest", 310, 240, kSystemFont, 18);
        title->setTextColor(30, 30, 200);
        // A list that scrolls inside a clipped box.
        auto box = Group::create(world.get());
        box->clip = Bounds{20, 230, 200, 310};
        auto row = newImage(box.get(), "tree.png", 30, 240);
        auto rowText = newText(box.get(), "Tree", 90, 260, kSystemFont, 14);
        rowText->setTextColor(255, 255, 255);

        expectSameAsWhole("the first frame");
        EXPECT_EQ(expectSameAsWhole("nothing changed"), 0.0);

        std::shared_ptr<Circle> dot;
        std::shared_ptr<Image> edge;
        const std::function<void()> changes[] = {
            [&] { tree->translate(3, 1); },                        // a walker's step
            [&] { bush->translate(-2, 2); },                       // a mirrored one
            [&] { newImage(scene.get(), "redbush.png", 30, 30); },  // one comes, over others
            [&] { bush->removeSelf(); },                           // one goes
            [&] { gator->setTexture(gator->texture(), Bounds{40, 20, 200, 120}, 160, 100); },  // another frame
            [&] { label->setText("Zebras: 3"); },
            [&] { label->setTextColor(200, 0, 0); },
            [&] { gator->setFillColor(120, 255, 120); },
            [&] { disc->alpha = 0.3; },
            [&] { tree->toFront(); },                              // the order changes
            [&] { turned->rotation = 25; },
            [&] { row->translate(0, -12); },                       // scrolled inside the clip
            [&] { rowText->translate(0, -12); },
            [&] { box->clip = Bounds{20, 230, 160, 300}; },
            [&] { disc->isVisible = false; },
            [&] { tree->x = -30; },  // a quarter of it on the screen
            [&] { title->setText("Wild nest"); },
            [&] { newRect(world.get(), 0, 0, 480, 320)->setFillColor(0, 0, 0, 0); },  // nothing shows
            [&] {
                edge = newImage(world.get(), "alligator.png", 0, 50);  // a sliver at a size not drawn before
                edge->xScale = edge->yScale = 0.7;
                edge->x = 480 + 70;
            },
            // Something small passes over a part of a text, of a turned
            // picture and of that sliver, which are drawn again in part.
            [&] { dot = newCircle(world.get(), 390, 222, 4); },
            [&] { dot->x = 377, dot->y = 60; },
            [&] { dot->x = 476, dot->y = 100; },
            [&] { dot->x = 4, dot->y = 30; },
        };
        int step = 0;
        for (const auto& change : changes) {
            change();
            EXPECT_LT(expectSameAsWhole("change " + std::to_string(++step)), 0.5) << "drawn in part";
        }
        // The view pans: every drawing moves, and the frame is drawn whole.
        world->translate(37, -11);
        EXPECT_EQ(expectSameAsWhole("a pan"), 1.0);
        world->translate(-5, 0);
        expectSameAsWhole("a small pan");
        world->removeSelf();
    }
}

}  // namespace
