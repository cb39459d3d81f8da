// The zoo at 960 x 640 as a player sees it a minute in, drawn frame by frame
// over the last frame's pixels while the visitors walk and the map is dragged:
// every frame equals the same frame drawn whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app.h"
#include "platform/pngcompare.h"
#include "platform/random.h"
#include "platform/render_internal.h"
#include "zoo/zoo_fixture.h"
#include "zoo/zooscreen.h"

namespace {

class PartialZoo : public zootest::ZooTest {
protected:
    int shots = 0;
    // Draws the frame over the last one, then the same frame whole: the share
    // of the output the first one drew again.
    double expectSameAsWhole(const std::string& step) {
        SCOPED_TRACE(step);
        const std::string partial = driver.documentsDir() + "/partial.png";
        const std::string whole = driver.documentsDir() + "/whole.png";
        platform::appRender();
        const long long drawn = platform::changedPixels();
        EXPECT_TRUE(platform::saveScreenshot(partial));
        platform::redrawWholeFrame();
        platform::appRender();
        const long long all = platform::changedPixels();
        EXPECT_TRUE(platform::saveScreenshot(whole));
        auto d = platform::comparePngs(partial, whole, 0);
        if (const char* keep = std::getenv("WILDNEST_KEEP_SHOTS"); keep && d && d->differing) {
            std::system(("cp " + partial + " " + keep + "/" + std::to_string(shots) + "-partial.png").c_str());
            std::system(("cp " + whole + " " + keep + "/" + std::to_string(shots++) + "-whole.png").c_str());
        }
        EXPECT_TRUE(d && d->sameSize);
        if (d) {
            EXPECT_EQ(d->differing, 0) << "largest channel difference " << d->largest;
        }
        return all ? static_cast<double>(drawn) / static_cast<double>(all) : 1.0;
    }
};

TEST_F(PartialZoo, WalkersAndDragsLookAsTheWholeFrame) {
    seedSmallZoo();
    platform::rnd::seed(48);
    enterZoo();
    driver.step(3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(zs().walkers.spawn()) << i;
        driver.step(60);
    }
    // The first frames drawn make the pictures' scaled copies, a frame's
    // budget at a time, and draw the rest scaled directly meanwhile.
    platform::appRender();
    platform::appRender();
    // Walkers step every few frames: each frame of a stretch of them, drawn
    // in part where they went.
    double drawnShare = 0;
    for (int frame = 0; frame < 12; ++frame) {
        driver.step();
        drawnShare += expectSameAsWhole("walking, frame " + std::to_string(frame));
    }
    EXPECT_LT(drawnShare / 12, 0.25) << "the walkers' frames are drawn in part";
    // A drag pans the map: those frames are drawn whole; once it stops, the
    // walking frames are drawn in part again.
    driver.touch(platform::TouchPhase::Began, 240, 160);
    for (int k = 1; k <= 3; ++k) {
        driver.touch(platform::TouchPhase::Moved, 240 - 9 * k, 160 + 4 * k);
        driver.step();
        expectSameAsWhole("dragging, frame " + std::to_string(k));
    }
    driver.touch(platform::TouchPhase::Ended, 213, 172);
    for (int frame = 0; frame < 6; ++frame) {
        driver.step();
        expectSameAsWhole("after the drag, frame " + std::to_string(frame));
    }
}

}  // namespace
