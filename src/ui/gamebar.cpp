/*
 * Shows the player's level progress, coins, bucks and saved count, and remembers the bar made last
 * as the open one. create builds the four parts, registers the bar, fills in the points and then
 * subscribes it to the counter events, which carry later changes to its texts. setLevelPoints and
 * setSaved write to the open bar directly and do nothing when there is none. close removes the
 * open bar, while reset only forgets it.
 */
#include "ui/gamebar.h"

#include "core/events.h"
#include "core/gamestate.h"
#include "core/levels.h"
#include "platform/resets.h"

namespace ui::gamebar {

namespace {

constexpr double kTextSize = 16;
constexpr double kHiddenLevelX = 320;

// Shared by the functions below; create overwrites it, so they act on the newest bar.
GameBarPtr openBar;

// Children are placed relative to the part: a plate at 50 in a part at 20 stands at 70 in the bar.
// Moving or hiding the part takes its picture, plate and text along.
platform::GroupPtr part(platform::Group* parent, double x, double y) {
    auto g = platform::Group::create(parent);
    g->x = x;
    g->y = y;
    return g;
}

std::shared_ptr<platform::Image> centredImage(platform::Group* parent, const std::string& file, double x, double y) {
    auto image = platform::newImage(parent, file);
    image->x = x;
    image->y = y;
    return image;
}

std::shared_ptr<platform::Text> centredText(platform::Group* parent, const std::string& text, double x, double y,
                                            platform::Color colour) {
    auto t = platform::newText(parent, text, 0, 0, platform::kSystemFontBold, kTextSize);
    t->setTextColor(colour.r, colour.g, colour.b);
    t->x = x;
    t->y = y;
    return t;
}

void showPoints(GameBar& bar, long long points) {
    const long long target = core::getNextPointMilestone(points);
    progressbar::setText(bar.pointsBar, std::to_string(points) + "/" + std::to_string(target));
    // The share counts from zero, not from the previous milestone: 150 points towards 200 show
    // "150/200" and 75 percent. A target of 0 or less shows a full bar instead of dividing by it.
    progressbar::setPercentage(bar.pointsBar,
                               target > 0 ? 100.0 * static_cast<double>(points) / static_cast<double>(target) : 100);
    bar.levelText->setText(std::to_string(core::getLevel(points)));
}

progressbar::ProgressBarPtr plate(platform::Group* parent, double x, double y) {
    auto bar = progressbar::create();
    parent->insert(bar);
    bar->x = x;
    bar->y = y;
    return bar;
}

}  // namespace

std::shared_ptr<GameBar> GameBar::make() { return std::shared_ptr<GameBar>(new GameBar()); }

GameBarPtr create(const platform::GroupPtr& parent, bool hideLevel) {
    auto bar = GameBar::make();
    (parent ? *parent : platform::stage()).insert(bar);
    const platform::Color white{255, 255, 255, 255};

    bar->levelPart = part(bar.get(), 290, 20);
    bar->levelPart->name = "levelPart";
    bar->pointsBar = plate(bar->levelPart.get(), 50, 0);
    centredImage(bar->levelPart.get(), "levelstar.png", 0, 0);
    bar->levelText = centredText(bar->levelPart.get(), "1", 0, 0, white);

    bar->coinsBox = part(bar.get(), 20, 20);
    bar->coinsBox->name = "coinsBox";
    bar->coinsPlate = plate(bar->coinsBox.get(), 50, 0);
    // This progress bar serves as an empty plate behind the number, so its fill stays at 0; the
    // bucks plate works the same way.
    progressbar::setPercentage(bar->coinsPlate, 0);
    centredImage(bar->coinsBox.get(), "coins.png", 0, 5);
    bar->coinsText = centredText(bar->coinsBox.get(), std::to_string(core::playerCoins), 50, 0, white);

    bar->savedBox = part(bar.get(), 175, 35);
    bar->savedBox->name = "savedBox";
    // Starts hidden, but its text is still kept current, so the count is right whenever the box is
    // made visible.
    bar->savedBox->isVisible = false;
    centredImage(bar->savedBox.get(), "points.png", 0, 0);
    bar->savedText = centredText(bar->savedBox.get(), std::to_string(core::playerSaved), 25, -5, {0, 0, 255, 255});

    bar->bucksBox = part(bar.get(), 150, 20);
    bar->bucksBox->name = "bucksBox";
    bar->bucksPlate = plate(bar->bucksBox.get(), 50, 0);
    progressbar::setPercentage(bar->bucksPlate, 0);
    centredImage(bar->bucksBox.get(), "zoobucks.png", 0, 5);
    bar->bucksText = centredText(bar->bucksBox.get(), std::to_string(core::playerBucks), 50, 0, white);

    // The level part is hidden rather than left out, because showPoints writes to its bar and text
    // without checking for null. The bucks move to the x given here, and their plate and number
    // follow to 370.
    if (hideLevel) {
        bar->levelPart->x = kHiddenLevelX;
        bar->levelPart->isVisible = false;
        bar->bucksBox->x = kHiddenLevelX;
    }
    openBar = bar;
    // Must come after openBar is set: setLevelPoints writes through it, and would otherwise miss
    // this bar and leave the level at its initial "1".
    setLevelPoints(core::playerPoints);
    // The bar follows the player's counters until it is removed.
    std::weak_ptr<GameBar> weak = bar;
    namespace ev = core::events;
    // The listeners hold the bar weakly, since a strong pointer in a stored listener would keep
    // the bar alive as long as the listener itself. Each updates its own bar, whether or not that
    // is still the open one.
    ev::subscribe<ev::CurrencyChanged>(
        [weak](const ev::CurrencyChanged& e) {
            if (auto b = weak.lock()) {
                b->coinsText->setText(std::to_string(e.coins));
                b->bucksText->setText(std::to_string(e.bucks));
            }
        },
        bar);
    ev::subscribe<ev::PointsChanged>(
        [weak](const ev::PointsChanged& e) {
            if (auto b = weak.lock()) showPoints(*b, e.points);
        },
        bar);
    ev::subscribe<ev::SavedChanged>(
        [weak](const ev::SavedChanged& e) {
            if (auto b = weak.lock()) b->savedText->setText(std::to_string(e.saved));
        },
        bar);
    return bar;
}

void close() {
    if (!openBar) return;
    // openBar is emptied before the removal, so current gives null and a nested close returns at
    // once while removeSelf runs. The local pointer keeps the bar alive until then.
    auto bar = std::move(openBar);
    openBar.reset();
    bar->removeSelf();
}

GameBarPtr current() { return openBar; }

// Changes only what is shown, not core::playerPoints; the next PointsChanged event overwrites it.
void setLevelPoints(long long points) {
    if (openBar) showPoints(*openBar, points);
}

void setSaved(long long count) {
    if (openBar) openBar->savedText->setText(std::to_string(count));
}

// Drops the pointer without calling removeSelf, so a bar still in a group is not taken out of it
// here.
void reset() { openBar.reset(); }

const platform::ResetRegistration gamebarReset{platform::ResetOrder::Screens, "ui.gamebar", reset};

}  // namespace ui::gamebar
