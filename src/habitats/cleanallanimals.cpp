/*
 * Runs a scrub game as an overlay whose steps follow one another by callback. Each wipe reports
 * its count to wiped(), the last one opens a dialog, its button leads to confirm(), and after a
 * short wait finish() pays and closes. The callbacks hold the game weakly, so one that fires after
 * the game has gone does nothing.
 */
#include "habitats/cleanallanimals.h"

#include "content/cleanrules.h"
#include "core/dailycounters.h"
#include "core/sound.h"
#include "core/translation.h"
#include "habitats/carekit.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "ui/habitathosts.h"

namespace habitats::cleanallanimals {

namespace {

namespace cr = content::cleanrules;

constexpr int kPayoutFrames = 7;

class Game : public ui::Overlay {
public:
    explicit Game(Done done) : Overlay(kModule), done_(std::move(done)) {}

protected:
    void build() override {
        auto* root = this->root().get();
        picture_ = platform::newImage(root, "cleanallbg.png");
        picture_->name = "cleanallbg";
        picture_->x = platform::kScreenWidth / 2;
        picture_->y = platform::kScreenHeight / 2;
        std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
        field_ = carekit::newScrubField(root, core::getTranslationText("dialogpercentclean", 0), true,
                                        [weak](int wiped) {
                                            if (auto self = weak.lock()) self->wiped(wiped);
                                        });
    }
    void dismantle() override {
        if (field_) field_->remove();
        if (picture_) picture_->removeSelf();
    }

private:
    void wiped(int count) {
        if (cr::ringsCoin(count)) core::playSound(core::coinSound);
        // The field ignores touches once it is done, so the full count arrives once and only one
        // dialog opens.
        if (count >= cr::kDirtSpots) showDoneDialog();
    }

    void showDoneDialog() {
        ui::dialog::DialogOptions o = ui::dialog::paperOptions();
        o.text = kDoneText;
        o.contentWidthMargin = 50;
        std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
        ui::dialog::DialogButtonSpec ok;
        ok.default_ = ok.over = "button-ok.png";
        ok.onRelease = [weak](platform::TouchEvent&) {
            if (auto self = weak.lock()) self->confirm();
            return true;
        };
        o.buttons.push_back(std::move(ok));
        box_ = ui::dialog::create(std::move(o));
        box_->name = "cleanalldialog";
        root()->insert(box_);
        box_->x = 25;
        box_->y = 0;
    }

    // OK: counts once; the payout waits behind the loading dialog.
    void confirm() {
        // The box pointer is cleared on the first OK, so a second release cannot start a second
        // payout.
        if (!box_ || !isOpen()) return;
        ui::dialog::close(box_);
        box_.reset();
        ui::activityindicator::create();
        std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
        // The wait lets the loading dialog reach the screen first; a payout in this same frame
        // would run before it is drawn.
        waitFrames(kPayoutFrames, [weak] {
            if (auto self = weak.lock()) self->finish();
        });
    }

    void finish() {
        // The payout or close() may drop the last outside reference to the game, so this one keeps
        // it alive to the end of the method.
        auto keep = shared_from_this();
        // A callback given to newGame takes precedence over the host. With neither at hand nothing
        // is paid, but the game still closes.
        if (done_) {
            done_(cr::kCleanAllCoins, cr::kCleanPoints);
        } else if (auto* host = dynamic_cast<ui::CleanAllHost*>(this->host().get())) {
            host->cleanAllFinished(cr::kCleanAllCoins, cr::kCleanPoints);
        }
        close();
        ui::activityindicator::close();
    }

    Done done_;
    std::shared_ptr<platform::Image> picture_;
    carekit::ScrubFieldPtr field_;
    ui::dialog::DialogBoxPtr box_;
};

}  // namespace

ui::OverlayPtr newGame(const ui::HostPtr& host, Done done) {
    // build() calls shared_from_this(), so the game must already be owned by a shared pointer when
    // it is opened.
    auto game = std::make_shared<Game>(std::move(done));
    game->openOn(host);
    return game;
}

void registerOverlay() {
    ui::overlays::registerOverlay(kModule, [](const platform::Json&) -> ui::OverlayPtr {
        return std::make_shared<Game>(Done{});
    });
}

}  // namespace habitats::cleanallanimals
