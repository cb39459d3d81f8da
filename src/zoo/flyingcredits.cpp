/*
 * Sends a collect's payout floating up from an item and keeps the coin and bucks pictures ready
 * out of sight. The groups are made first, hidden, and each flight reuses them: flyUpCoins does
 * nothing until makeFlyUps has run. One transition at a time moves the coin group, and coinsFlyUp_
 * holds its id, back at 0 once it completes; a new flight or the destructor cancels what still
 * runs.
 */
#include "zoo/flyingcredits.h"

#include <string>

#include "zoo/zooscreen.h"

namespace zoo {

namespace {

constexpr double kFlyUpRise = 100;
constexpr double kFlyUpMs = 4000;

// The fly-up group of a collect: icon, text and its outline text, hidden.
void makeFlyUp(platform::Group* parent, const std::string& name, const std::string& icon,
               platform::GroupPtr& group, std::shared_ptr<platform::Image>& image,
               std::shared_ptr<platform::Text>& text, std::shared_ptr<platform::Text>& outline) {
    group = platform::Group::create(parent);
    group->name = name;
    group->isVisible = false;
    image = platform::newImage(group.get(), icon);
    image->x = 0;
    image->y = 0;
    text = platform::newText(group.get(), "", 0, 0, platform::kSystemFontBold, 20);
    text->setTextColor(120, 60, 0);
    // Held by the left edge, the text stays beside the icon however many digits the payout has.
    text->setReferencePoint(platform::RefPoint::CenterLeft);
    text->x = 20;
    text->y = 0;
    outline = platform::newText(group.get(), "", 0, 0, platform::kSystemFontBold, 18);
    outline->setTextColor(255, 220, 60);
    outline->setReferencePoint(platform::RefPoint::CenterLeft);
    outline->x = 21;
    outline->y = 0;
}

}  // namespace

FlyingCredits::~FlyingCredits() {
    // The transition's completion callback holds this object, so it must not outlive it.
    if (coinsFlyUp_) platform::cancelTransition(coinsFlyUp_);
}

void FlyingCredits::makeFlyUps(platform::Group* world) {
    makeFlyUp(world, "scrollingCoinsGroup", "coins.png", scrollingCoinsGroup, scrollingCoinsIcon, scrollingCoinsText,
              scrollingCoinsOutline);
    makeFlyUp(world, "scrollingPointsGroup", "levelstar.png", scrollingPointsGroup, scrollingPointsIcon,
              scrollingPointsText, scrollingPointsOutline);
}

void FlyingCredits::makeHudPictures(platform::Group* root, double offScreenX) {
    flyingCoin = platform::newImage(root, "coins.png");
    flyingCoin->alpha = 0;
    flyingCoin->x = offScreenX;
    auto bucks = platform::newImage(root, "zoobucks.png");
    bucks->alpha = 0;
    bucks->x = offScreenX;
    bucksCredit = bucks;
}

void FlyingCredits::flyUpCoins(const ZooItem& item, long long payout) {
    auto& g = scrollingCoinsGroup;
    if (!g) return;
    // Left running, the old transition would go on moving the group, and its completion would
    // clear the new flight's id.
    if (coinsFlyUp_) platform::cancelTransition(coinsFlyUp_);
    g->toFront();
    double w = item.object ? item.object->width() : 0;
    double h = item.object ? item.object->height() : 0;
    // From the picture, which stands off the object's place on some footprints.
    const platform::Point art = item.object ? item.object->pictureOffset() : platform::Point{0, 0};
    const double xScale = item.object ? item.object->xScale : 1, yScale = item.object ? item.object->yScale : 1;
    g->x = item.x() + art.x * xScale - 0.75 * w;
    // An unscaled item at 200, 300 whose object is 80 wide and 60 high, with no picture offset,
    // starts the group at 140, 240, and it fades out at y 140.
    g->y = item.y() + art.y * yScale - h;
    g->isVisible = true;
    g->alpha = 1;
    std::string text = "+" + std::to_string(payout);
    if (scrollingCoinsText) scrollingCoinsText->setText(text);
    if (scrollingCoinsOutline) scrollingCoinsOutline->setText(text);
    platform::TweenParams p;
    p.time = kFlyUpMs;
    p.easing = platform::Easing::OutExpo;
    p.y = g->y - kFlyUpRise;
    p.alpha = 0;
    p.onComplete = [this](const platform::ObjectPtr&) { coinsFlyUp_ = 0; };
    coinsFlyUp_ = platform::transitionTo(g, p);
}

}  // namespace zoo
