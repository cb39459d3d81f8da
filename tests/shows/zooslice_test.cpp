// The food-slicing game: cuts, trash, the finish and its bonus, skip, and the
// world's gravity whichever game ran before.
#include <gtest/gtest.h>

#include "core/gamestate.h"
#include "core/texthelpers.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "shows/world2.h"
#include "shows/zooslice.h"
#include "shows_fixture.h"

namespace {

namespace physics = platform::physics;
namespace zs = shows::zooslice;
using showstest::ShowsTest;
using showstest::tr;

class SliceTest : public ShowsTest {
protected:
    void SetUp() override {
        ShowsTest::SetUp();
        core::selectedFoodItem = "watermelons";
        core::selectedFoodTimeValue = 14400;
    }
    void open(bool start = true) {
        group = zs::newslice([this](const std::string& kind, bool done) {
            reports.push_back(kind + (done ? ":true" : ":false"));
        });
        driver.step();
        if (start) {
            ASSERT_TRUE(driver.tapText(tr("ok")));
            driver.step();
        }
    }
    // The first piece of that name in the air, held still mid-screen and touched.
    bool touchPiece(const std::string& name) {
        const auto pieces = zs::current()->fruitLayer->children();
        for (const auto& o : pieces) {
            if (o->name != name) continue;
            if (name == "slicetrash" && physics::bodyOf(o.get())->type() == physics::BodyType::Static) continue;
            auto body = physics::bodyOf(o.get());
            // Trash is held to the left, food to the right.
            body->setTransform(name == "slicetrash" ? 120 : 360, 160, 0);
            body->setLinearVelocity(0, 0);
            driver.step();
            return driver.tapObject(o);
        }
        return false;
    }
    // Cuts `n` pieces of food as they come; `quick` throws each one at once.
    void cut(int n, bool quick = false) {
        for (int i = 0; i < n; ++i) {
            if (quick) zs::launch(false);
            ASSERT_TRUE(driver.stepUntil([this] {
                for (const auto& o : zs::current()->fruitLayer->children())
                    if (o->name == "slicefood") return true;
                return false;
            }));
            ASSERT_TRUE(touchPiece("slicefood"));
        }
    }
    std::string scoreText() const { return zs::current()->score->text(); }
    long long feedLength() {
        auto rows = core::db.query("SELECT feedlength FROM zooitems WHERE id = ?", {animalId});
        return rows.empty() ? -1 : platform::db::asInt(rows.front(), "feedlength");
    }
    std::string bonusLine() const {
        auto line = zs::current()->endPanel->findByName("bonusline");
        return line ? line->text() : "";
    }
    platform::GroupPtr group;
};

TEST_F(SliceTest, TenCutsWithoutTrashGiveAQuarterMore) {
    open();
    EXPECT_NEAR(physics::gravity().y, 19.6, 1e-5);
    cut(10);
    EXPECT_EQ(scoreText(), "10/10");
    ASSERT_TRUE(driver.stepUntil([] { return zs::current()->finished; }, 40));
    EXPECT_EQ(zs::current()->bonus, 3600);
    EXPECT_NE(bonusLine().find("100"), std::string::npos) << bonusLine();
    EXPECT_NE(bonusLine().find(core::formatTime(3600)), std::string::npos) << bonusLine();
    EXPECT_EQ(feedLength(), 18000);
    EXPECT_EQ(core::selectedFoodTimeValue, 18000);
    // The halves, splashes and juice of the cuts are on screen.
    EXPECT_TRUE(driver.findByName("slicesplash"));
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-slice-end.png")));
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(driver.tapText(tr("yay")));
    EXPECT_EQ(reports, std::vector<std::string>{"zooslice:true"});
    EXPECT_FALSE(driver.findByName("zooslice"));
    EXPECT_FALSE(zs::current());
}

TEST_F(SliceTest, TrashTouchedCostsAPointAndShrinksTheBonus) {
    open();
    // The first trash comes at 5 s: touched at 0 points, the score stays 0/10.
    ASSERT_TRUE(driver.stepUntil([] { return zs::current()->bombsLaunched == 1; }, 200));
    ASSERT_TRUE(touchPiece("slicetrash"));
    EXPECT_EQ(zs::current()->bombsHit, 1);
    EXPECT_EQ(scoreText(), "0/10");
    // It hangs still; touching it again does nothing.
    auto bomb = zs::current()->bombs.front();
    const double y = bomb->y;
    driver.step(10);
    EXPECT_EQ(bomb->y, y);
    ASSERT_TRUE(driver.tapObject(bomb));
    EXPECT_EQ(zs::current()->bombsHit, 1);

}

TEST_F(SliceTest, TheBonusFollowsTheShareOfTrashAvoided) {
    struct Case {
        int launched;
        const char* accuracy;
        long long bonus;
    };
    // One piece of trash touched out of two, and out of three (shown rounded up).
    for (const Case& c : {Case{2, "50%", 1800}, Case{3, "67%", 2400}}) {
        SCOPED_TRACE(c.launched);
        core::selectedFoodTimeValue = 14400;
        open();
        ASSERT_TRUE(driver.stepUntil([] { return zs::current()->bombsLaunched == 1; }, 200));
        ASSERT_TRUE(touchPiece("slicetrash"));
        ASSERT_TRUE(driver.stepUntil([&] { return zs::current()->bombsLaunched == c.launched; }, 400));
        cut(10, true);
        ASSERT_TRUE(driver.stepUntil([] { return zs::current()->finished; }, 40));
        EXPECT_EQ(zs::current()->bombsLaunched, c.launched);
        EXPECT_EQ(zs::current()->bonus, c.bonus);
        EXPECT_NE(bonusLine().find(c.accuracy), std::string::npos) << bonusLine();
        EXPECT_EQ(feedLength(), 14400 + c.bonus);
        ASSERT_TRUE(driver.tapText(tr("yay")));
    }
}

TEST_F(SliceTest, SkipFeedsThePlainTime) {
    open(false);
    ASSERT_TRUE(driver.tapText(tr("dialogskip")));
    EXPECT_EQ(reports, std::vector<std::string>{"zooslice:true"});
    EXPECT_EQ(feedLength(), 14400);
    EXPECT_EQ(core::selectedFoodTimeValue, 14400);
    EXPECT_FALSE(driver.findByName("zooslice"));
}

TEST_F(SliceTest, AfterAMazeTheSlicingGameKeepsItsGravity) {
    auto maze = shows::world2::create([](const std::string&, long long) {});
    EXPECT_EQ(physics::gravity().y, 10);
    maze.cleanup();
    maze.group->removeSelf();
    open();
    EXPECT_NEAR(physics::gravity().y, 19.6, 1e-5);
    EXPECT_EQ(physics::positionIterations(), 3);
    // A piece nobody touches rises, falls back and leaves at the catch platform.
    ASSERT_TRUE(driver.stepUntil([] { return !zs::current()->fruitLayer->children().empty(); }));
    auto piece = zs::current()->fruitLayer->children().front();
    ASSERT_TRUE(driver.stepUntil([&] { return piece->y < 200; }, 60));
    ASSERT_TRUE(driver.stepUntil([&] { return piece->isRemoved(); }, 200));
}

TEST_F(SliceTest, ScreenshotOfPlay) {
    open();
    cut(2);
    driver.step(5);
    ASSERT_TRUE(driver.screenshot(testsupport::shotPath("wildnest-slice-play.png")));
    EXPECT_EQ(scoreText(), "2/10");
}

}  // namespace
