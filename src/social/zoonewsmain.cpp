/*
 * Offers two pictures to tap, one opening a web page and the other the player's feed, inside an
 * overlay that is taken down and rebuilt around whatever covers it. The content lives in one
 * group, made by showContent and removed by tearDown, while the closing flag outlives both. Touch
 * handlers hold the hub weakly and act only while it is open and not closing.
 */
#include "social/zoonewsmain.h"

#include "core/texthelpers.h"
#include "core/translation.h"
#include "platform/settings.h"
#include "social/socialkit.h"
#include "social/zoofeed.h"
#include "ui/frame.h"
#include "ui/web.h"

namespace social::zoonewsmain {

namespace {

constexpr double kButtonScale = 1.25;
constexpr double kChoiceSpacing = 180;  // between the two choices' centres (x 150 and 330)
// Kept free at both ends of a label: each may be 180 - 2 * 3 = 174 wide, so neighbours stay at
// least 6 apart.
constexpr double kLabelGap = 3;

class Hub : public ui::Overlay {
public:
    Hub() : Overlay(kModule) {}

protected:
    void build() override { showContent(); }
    void covered() override { tearDown(); }
    void uncovered() override {
        // A hub that is already closing must not build its content again when the overlay above it
        // goes.
        if (!*closing_) showContent();
    }
    void dismantle() override { tearDown(); }

private:
    std::weak_ptr<Hub> weakSelf() { return std::static_pointer_cast<Hub>(shared_from_this()); }

    // One of the two choices: the picture at 1.25 times its size, its label below.
    void choice(platform::Group* g, const char* image, const char* labelKey, double x, void (*act)(Hub&)) {
        auto button = platform::newImage(g, image);
        button->name = image;
        button->xScale = button->yScale = kButtonScale;
        button->x = x;
        // The label's place follows from the scaled picture: for one 80 high, y is 140 + 80 * 1.25
        // / 2 + 16 = 206.
        button->y = 140;
        auto weak = weakSelf();
        button->addTouchListener([weak, act](platform::TouchEvent& ev) {
            // The buzz answers the touch at once, while the choice itself waits for the finger to
            // lift.
            if (ev.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
            if (ev.phase == platform::TouchPhase::Ended)
                if (auto self = weak.lock(); self && self->isOpen() && !*self->closing_) act(*self);
            return true;
        });
        // The two labels, 180 apart, each keep to their half of the way between them.
        auto label = core::fittedText(g, core::getTranslationText(labelKey), x,
                                      button->y + button->height() * kButtonScale / 2 + 16, platform::kSystemFontBold,
                                      20, kChoiceSpacing - 2 * kLabelGap, 12);
        label->setTextColor(0, 0, 0);
    }

    void showContent() {
        // Clears first, so calling this twice cannot leave two groups on the root.
        tearDown();
        content_ = platform::Group::create(root().get());
        content_->name = "newshub";
        auto* g = content_.get();
        auto bg = ui::frame::background(g, {.outlined = false, .swallowsTouches = true});
        choice(g, "button-wildnestnews.png", "wildnestnews", 150, [](Hub& hub) {
            // The address is read at the tap, so a changed setting counts without rebuilding the
            // hub.
            ui::web::open(platform::settings::getString(kNewsPageKey), hub.root());
        });
        choice(g, "button-feed.png", "myzoonews", 330, [](Hub& hub) {
            // A feed already loading or shown over the hub is not asked for again.
            if (!zoofeed::current()) zoofeed::create(hub.asHost());
        });
        auto weak = weakSelf();
        kit::closeButton(
            g,
            [weak] {
                auto self = weak.lock();
                if (!self) return;
                *self->closing_ = true;
                self->close();
            },
            closing_, false, true);
    }

    void tearDown() {
        if (content_) content_->removeSelf();
        content_.reset();
    }

    platform::GroupPtr content_;
    // Shared with the close button, which gets the same flag in showContent and may be rebuilt
    // while the flag keeps its value.
    std::shared_ptr<bool> closing_ = std::make_shared<bool>(false);
};

}  // namespace

ui::OverlayPtr newHub() { return std::make_shared<Hub>(); }

void registerOverlay() {
    ui::overlays::registerOverlay(kModule, [](const platform::Json&) { return newHub(); });
}

}  // namespace social::zoonewsmain
