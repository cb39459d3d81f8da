/*
 * Runs a scrubbing game on a panel that slides in from below. start builds the panel, asks for the
 * picture and gives the spots one shared Game; their touch listeners hand a scrubbed spot to
 * scrub, which hides it, pays, moves the bar and, at the last spot, ends the game. The picture
 * arrives through a callback of its own, so the spots and the bar don't wait for it.
 */
#include "habitats/scrubgame.h"

#include <memory>

#include "content/cleanrules.h"
#include "content/mediamodule.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "core/translation.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "shops/storelist.h"
#include "ui/frame.h"
#include "ui/progressbar.h"

namespace habitats::scrubgame {

namespace {


constexpr double kSlideMs = 200, kStartY = 320, kGoneY = 400;

// Shared by the spots' listeners, which keep it alive. The panel is held weakly, as a strong
// pointer would close a circle from panel to spot to listener and back, and the panel would never
// be freed.
struct Game {
    std::weak_ptr<platform::Group> panel;
    ui::progressbar::ProgressBarPtr bar;
    int scrubbed = 0;
    std::function<void()> finished;
};

void scrub(const std::shared_ptr<Game>& game, platform::DisplayObject& spot) {
    auto panel = game->panel.lock();
    // A hidden spot has been paid for already, so a finger that moves on over it earns nothing
    // more.
    if (!panel || !spot.isVisible || game->scrubbed >= content::cleanrules::kDirtSpots) return;
    spot.isVisible = false;
    ++game->scrubbed;
    if (game->scrubbed % content::cleanrules::kCoinSoundEvery == 0) core::playSound(core::coinSound);
    core::addCoins(content::cleanrules::kCoinsPerSpot);
    // Whole-number division rounds down: with 15 spots the first gives 6, the seventh 46, and only
    // the last 100.
    const int percent = 100 * game->scrubbed / content::cleanrules::kDirtSpots;
    ui::progressbar::setPercentage(game->bar, percent);
    ui::progressbar::setText(game->bar, core::getTranslationText("dialogpercentclean", percent));
    if (game->scrubbed < content::cleanrules::kDirtSpots) return;
    platform::TweenParams t;
    t.time = kSlideMs;
    t.y = kGoneY;
    t.onComplete = [](const platform::ObjectPtr& o) { o->removeSelf(); };
    platform::transitionTo(panel, t);
    // Runs as the slide down begins, not when it ends, so the panel still exists at this point.
    if (game->finished) game->finished();
}

}  // namespace

platform::GroupPtr start(platform::Group* parent, const std::string& zooname, std::function<void()> finished,
                         const std::string& panelName, const std::string& spotName) {
    auto panel = platform::Group::create(parent);
    panel->name = panelName;
    panel->y = kStartY;
    auto catcher = platform::newRect(panel.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    catcher->isVisible = false;
    // Invisible yet hit-testable, so touches that miss the spots stop here. Being made before the
    // spots and the bar, it lies behind them.
    catcher->isHitTestable = true;
    catcher->addTouchListener([](platform::TouchEvent&) { return true; });

    const std::string picture = zooname + "-clean.png";
    std::weak_ptr<platform::Group> weakPanel = panel;
    content::mediamodule::downloadFile(picture, [weakPanel, picture](bool ok, std::optional<platform::BaseDir> dir) {
        auto g = weakPanel.lock();
        if (!g || g->isRemoved()) return;
        auto bg = ok && dir ? platform::newImage(g.get(), picture, 0, 0, *dir)
                            : platform::newImage(g.get(), "cleanallbg.png");
        // A file can arrive and still not load as a picture; the stock background then takes its
        // place.
        if (!bg->loaded()) {
            bg->removeSelf();
            bg = platform::newImage(g.get(), "cleanallbg.png");
        }
        bg->name = "cleanImage";
        bg->x = platform::kScreenWidth / 2;
        bg->y = platform::kScreenHeight - bg->height() / 2;
        // Goes to the back, since the spots and the bar may be in the panel before the download
        // ends.
        g->insert(0, bg);
    });

    auto game = std::make_shared<Game>();
    game->panel = panel;
    game->finished = std::move(finished);
    ui::progressbar::ProgressBarOptions po;
    po.fillColor = {0, 255, 0, 255};
    po.bgColor = {255, 0, 0, 255};
    game->bar = ui::progressbar::create(po);
    game->bar->name = "cleanDirtBar";
    game->bar->x = 200;
    game->bar->y = 20;
    panel->insert(game->bar);
    ui::progressbar::setText(game->bar, core::getTranslationText("dialogpercentclean", 0));
    ui::progressbar::setPercentage(game->bar, 0);

    for (int i = 1; i <= content::cleanrules::kDirtSpots; ++i) {
        auto spot = platform::newImage(panel.get(), platform::rnd::integer(1, 2) == 1 ? "dirt2.png" : "dirt1.png");
        spot->name = spotName;
        spot->x = static_cast<double>(platform::rnd::integer(25, 420));
        spot->y = static_cast<double>(platform::rnd::integer(50, 300));
        spot->rotation = static_cast<double>(platform::rnd::integer(0, 359));
        spot->addTouchListener([game](platform::TouchEvent& e) {
            // Landing on a spot only vibrates; moving or lifting over it scrubs, so a plain tap
            // counts too.
            if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
            if ((e.phase == platform::TouchPhase::Moved || e.phase == platform::TouchPhase::Ended) && e.target)
                scrub(game, *e.target);
            return true;
        });
    }
    platform::TweenParams t;
    t.time = kSlideMs;
    t.y = 0;
    platform::transitionTo(panel, t);
    return panel;
}

}  // namespace habitats::scrubgame
