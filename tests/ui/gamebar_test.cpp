/*
 * Checks the bar of player counters, which is worked through free functions on one current bar:
 * create makes it current, close takes it away. A new bar reads coins, bucks, saved and points
 * from the core, so tests assign those before create. Later changes go through the core's own
 * functions or the setters, and the texts must follow.
 */
#include "ui/gamebar.h"

#include "core/events.h"
#include "core/gamestate.h"

#include "ui_fixture.h"

namespace {

class GameBarTest : public uitest::UiTest {
protected:
    platform::GroupPtr screen = platform::Group::create(nullptr);
};

TEST_F(GameBarTest, SettersWithoutABarDoNothing) {
    // With no bar made, nobody may show this amount; the search for "500" below proves it.
    core::events::emit(core::events::CurrencyChanged{500, 5});
    ui::gamebar::setSaved(1);
    ui::gamebar::setLevelPoints(50);
    ui::gamebar::close();
    EXPECT_EQ(driver.findByText("500"), nullptr);
    EXPECT_EQ(ui::gamebar::current(), nullptr);
}

TEST_F(GameBarTest, ShowsThePlayersCountersWhereTheLayoutPutsThem) {
    core::playerCoins = 20000;
    core::playerBucks = 7;
    core::playerSaved = 3;
    auto bar = ui::gamebar::create(screen);
    EXPECT_EQ(bar->parent(), screen.get());
    EXPECT_EQ(bar->coinsText->text(), "20000");
    EXPECT_EQ(bar->bucksText->text(), "7");
    EXPECT_EQ(bar->savedText->text(), "3");
    EXPECT_EQ(bar->levelText->text(), "1");
    // The saved box is hidden, yet its text is still filled in and keeps up with changes below.
    EXPECT_FALSE(bar->savedBox->isVisible);
    EXPECT_TRUE(bar->levelPart->isVisible);
    // Texts centred on their places: coins at 20 + 50, bucks at 150 + 50, level over its star at 290.
    EXPECT_NEAR(centre(bar->coinsText).x, 70, 1e-9);
    EXPECT_NEAR(centre(bar->bucksText).x, 200, 1e-9);
    EXPECT_NEAR(centre(bar->levelText).x, 290, 1e-9);
    EXPECT_NEAR(centre(bar->levelText).y, 20, 1e-9);
    EXPECT_NEAR(centre(bar->pointsBar).x, 340, 1e-9);
    // The coin and bucks plates are empty bars.
    EXPECT_LT(bar->coinsPlate->fillbar->xScale, 0.001);
    EXPECT_LT(bar->bucksPlate->fillbar->xScale, 0.001);

    // The bar follows the player's counters as the core changes them.
    core::addCoins(-500);
    core::addBucks(5);
    core::updatePlayerSaved(1);
    EXPECT_EQ(bar->coinsText->text(), "19500");
    EXPECT_EQ(bar->bucksText->text(), "12");
    EXPECT_EQ(bar->savedText->text(), "4");
    // 50 points pass the first target of 12, so the level becomes 2 and the text counts towards
    // 109.
    core::addPoints(50);
    EXPECT_EQ(bar->levelText->text(), "2");
    EXPECT_EQ(bar->pointsBar->progressText->text(), "50/109");
}

// A bar made on any screen shows the player's own level and points at once.
TEST_F(GameBarTest, ANewBarShowsThePlayersLevel) {
    // Assigned directly, without a call that could announce it, so the bar can know the points
    // only by reading them when made.
    core::playerPoints = 50;
    auto bar = ui::gamebar::create(screen);
    EXPECT_EQ(bar->levelText->text(), "2");
    EXPECT_EQ(bar->pointsBar->progressText->text(), "50/109");
}

TEST_F(GameBarTest, HiddenLevelMovesTheBucksRight) {
    core::playerBucks = 9;
    auto bar = ui::gamebar::create(screen, true);
    EXPECT_FALSE(bar->levelPart->isVisible);
    EXPECT_EQ(bar->levelPart->x, 320);
    // The bucks part now starts at 320 instead of 150, with its text centred 50 further on.
    EXPECT_NEAR(centre(bar->bucksText).x, 370, 1e-9);
    EXPECT_EQ(driver.findByText("9"), bar->bucksText);
}

TEST_F(GameBarTest, LevelPointsShowTheTargetAndFill) {
    auto bar = ui::gamebar::create(screen);
    struct Case { long long points; const char* text; const char* level; double fill; };
    // A target belongs to the level it ends: 12 points still show level 1 with a full bar, and 13
    // begin level 2. The fill is all points over the target, not the progress since the last
    // level, so 13 gives 13/109 and not 1/97.
    const Case cases[] = {
        {0, "0/12", "1", 0.000001}, {12, "12/12", "1", 1}, {13, "13/109", "2", 13.0 / 109},
        {50, "50/109", "2", 50.0 / 109},
    };
    for (const auto& c : cases) {
        ui::gamebar::setLevelPoints(c.points);
        EXPECT_EQ(bar->pointsBar->progressText->text(), c.text);
        EXPECT_EQ(bar->levelText->text(), c.level);
        EXPECT_NEAR(bar->pointsBar->fillbar->xScale, c.fill, 1e-9) << c.points;
    }
    // Ten characters or more push the points text right (a short one stays at the centre).
    EXPECT_EQ(bar->pointsBar->progressText->x, 0);
    // Done last, since a text once moved right stays there. Ten characters would give 10 +
    // floor(15) = 25.
    ui::gamebar::setLevelPoints(20000);
    EXPECT_GE(bar->pointsBar->progressText->text().size(), 10u);
    EXPECT_EQ(bar->pointsBar->progressText->x, 10 + std::floor(1.5 * bar->pointsBar->progressText->text().size()));
}

TEST_F(GameBarTest, CloseRemovesTheBarAndAnotherCanBeMade) {
    auto bar = ui::gamebar::create(screen);
    ui::gamebar::close();
    EXPECT_TRUE(bar->isRemoved());
    EXPECT_EQ(screen->numChildren(), 0u);
    EXPECT_EQ(core::events::subscriptionCount(), 0u) << "the removed bar listens no more";
    // The test still holds the removed bar, so its text can be read to show that the event passed
    // it by.
    core::events::emit(core::events::CurrencyChanged{1, 1});
    EXPECT_NE(bar->coinsText->text(), "1");
    auto again = ui::gamebar::create(screen, true);
    EXPECT_EQ(ui::gamebar::current(), again);
}

}  // namespace
