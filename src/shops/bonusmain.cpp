/*
 * Draws a grid of captioned, ticked tiles over a background that stops touches, and opens the same
 * blog page from each tile. The address is worked out by blogPage() at the tap, not when the grid
 * is built. The touch handlers hold the overlay weakly and do nothing once it is gone, closed or
 * on its way out.
 */
#include "shops/bonusmain.h"

#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/settings.h"
#include "shops/shoplinks.h"
#include "shops/storelist.h"
#include "ui/frame.h"
#include "ui/web.h"

namespace shops::bonusmain {

namespace {

// The first column's captions end at 125 - 60 = 65 on the screen, so 64 leaves one point to the
// edge.
constexpr double kCaptionRoom = 64;

class BonusGrid : public ui::Overlay {
public:
    BonusGrid() : Overlay(kDailyBonus) {}

protected:
    void build() override {
        auto* root = this->root().get();
        // The grid is the only screen under the popup: touches stop here.
        ui::frame::background(root, {.outlined = false, .swallowsTouches = true, .name = "bonusbackground"});

        auto title = platform::newText(root, "", 0, 0, platform::kSystemFontBold, 24);
        title->setTextColor(255, 255, 255);
        title->x = 240;
        title->y = 20;

        auto grid = platform::Group::create(root);
        grid->name = "bonusgrid";
        grid->x = 125;
        grid->y = 100;
        std::weak_ptr<BonusGrid> weak = std::static_pointer_cast<BonusGrid>(shared_from_this());
        for (int i = 1; i <= kTiles; ++i) {
            // i counts from 1, so the place comes from i - 1: tile 5 gives c 4, r 0, and tile 6
            // starts the next row with c 0, r 1.
            const int c = (i - 1) % kColumns, r = (i - 1) / kColumns;
            auto tile = platform::newImage(grid.get(), "button-profile.png");
            tile->name = "bonustile" + std::to_string(i);
            tile->xScale = tile->yScale = 0.75;
            tile->x = 90.0 * c - 85;
            tile->y = 100.0 * r - 25;
            tile->addTouchListener([weak](platform::TouchEvent& e) {
                if (e.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
                if (e.phase != platform::TouchPhase::Ended) return true;
                if (auto self = weak.lock(); self && self->isOpen() && !self->busy_)
                    ui::web::open(blogPage(), self->root());
                return true;
            });

            // Starts at 15; the loop then tries 14 down to 10 and stops at the first size that
            // fits. A caption still too wide at 10 stays at 10.
            auto caption = platform::newText(grid.get(), core::getTranslationText("bonusday", std::to_string(i)), 0, 0,
                                             platform::kSystemFontBold, 15);
            // The first column's caption ends 65 points from the screen's edge: a
            // longer translation is set smaller to fit there, in every column alike.
            for (double size = 14; caption->width() > kCaptionRoom && size >= 10; --size) caption->setSize(size);
            caption->name = "bonuscaption" + std::to_string(i);
            caption->setTextColor(255, 255, 255);
            caption->setReferencePointKeepXY(platform::RefPoint::CenterRight);
            caption->x = 90.0 * c - 60;
            caption->y = 100.0 * r;

            auto tick = platform::newImage(grid.get(), "checkmark.png");
            tick->name = "bonustick" + std::to_string(i);
            // Centres the tick over the caption, whose right edge is the anchor: 40 points wide in
            // the first column gives -60 - 20 = -80. The caption must have its final size by now.
            tick->x = 90.0 * c - 60 - caption->contentWidth() / 2;
            tick->y = 100.0 * r - 35;
        }

        ui::frame::closeButton(root, ui::frame::corner("closeButton"), [weak] {
            if (auto self = weak.lock(); self && self->isOpen() && !self->busy_) {
                // Set before close() so that further taps on the button or a tile do nothing while
                // the grid closes.
                self->busy_ = true;
                self->close();
            }
        });
    }

private:
    bool busy_ = false;
};

}  // namespace

std::string blogPage() {
    // An explicit "blogPage" setting wins over the address built from the site. With neither, the
    // result is empty, not a bare "/blog/".
    const std::string site = platform::settings::getString(links::kMakerSiteKey, "");
    return platform::settings::getString("blogPage", site.empty() ? "" : site + "/blog/");
}

ui::OverlayPtr newBonusGrid() { return std::make_shared<BonusGrid>(); }

void registerOverlay() {
    ui::overlays::registerOverlay(kDailyBonus, [](const platform::Json&) { return newBonusGrid(); });
}

}  // namespace shops::bonusmain
