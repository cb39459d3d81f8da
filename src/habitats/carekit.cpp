/*
 * Builds the shared parts of the care screens as display objects placed in a group the caller
 * passes in. Control comes back to the caller through callbacks: wipes, button releases and the
 * close button. The caller must keep the ScrubFieldPtr it gets, because the spots' listeners hold
 * the field weakly and stop wiping once it is gone. The energy catch-up stands apart from the
 * drawing: it reads and writes the current animal's row through core.
 */
#include "habitats/carekit.h"

#include <algorithm>

#include "content/cleanrules.h"
#include "content/mediamodule.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/resets.h"
#include "ui/frame.h"

namespace habitats::carekit {

namespace cr = content::cleanrules;

// The drawer is built on the first call, so it exists for whoever asks first, and the reset below
// empties this same instance.
GuideDrawer& guideDrawer() {
    static GuideDrawer drawer{"guideDrawer"};
    return drawer;
}

bool ScrubField::done() const { return wiped >= cr::kDirtSpots; }

// A second call finds no spots and no bar and does nothing. The count in wiped stays, so done()
// answers as before.
void ScrubField::remove() {
    for (auto& spot : spots)
        if (spot) spot->removeSelf();
    spots.clear();
    if (bar) bar->removeSelf();
    bar.reset();
}

ScrubFieldPtr newScrubField(platform::Group* parent, const std::string& firstText, bool wipeOnMove,
                            std::function<void(int wiped)> onWipe) {
    auto field = std::make_shared<ScrubField>();
    ui::progressbar::ProgressBarOptions bo;
    bo.fillColor = {0, 255, 0, 255};
    bo.bgColor = {255, 0, 0, 255};
    field->bar = ui::progressbar::create(bo);
    field->bar->name = "cleanbar";
    parent->insert(field->bar);
    field->bar->x = 200;
    field->bar->y = 20;
    ui::progressbar::setPercentage(field->bar, 0);
    ui::progressbar::setText(field->bar, firstText);

    // The field owns the spots and the spots own their listeners, so a strong pointer in a
    // listener would form a cycle and the field would never be freed.
    std::weak_ptr<ScrubField> weak = field;
    // One callback object is shared by the listeners of all the spots, so any state it carries is
    // common to them instead of being copied per spot.
    auto wipe = std::make_shared<std::function<void(int)>>(std::move(onWipe));
    for (int i = 1; i <= cr::kDirtSpots; ++i) {
        const auto drawn = cr::randomDirtSpot();
        auto spot = platform::newImage(parent, drawn.image);
        spot->name = "dirtspot" + std::to_string(i);
        spot->x = drawn.x;
        spot->y = drawn.y;
        spot->rotation = drawn.rotation;
        spot->addTouchListener([weak, wipe, wipeOnMove](platform::TouchEvent& e) {
            if (e.phase == platform::TouchPhase::Began) {
                ui::frame::vibrateWhenOn();
                return true;
            }
            const bool wipes = e.phase == platform::TouchPhase::Ended ||
                               (wipeOnMove && e.phase == platform::TouchPhase::Moved);
            auto f = weak.lock();
            // The visibility test keeps a spot from counting twice, for instance when a move wipes
            // it and the lift of the same finger follows. After the last spot, done() stops
            // further counting, so wiped never passes kDirtSpots.
            if (!wipes || !f || f->done() || !e.target || !e.target->isVisible) return true;
            e.target->isVisible = false;
            e.target->removeAllTouchListeners();
            ++f->wiped;
            const int percent = cr::percentClean(f->wiped);
            ui::progressbar::setPercentage(f->bar, percent);
            ui::progressbar::setText(f->bar, core::getTranslationText("dialogpercentclean", percent));
            // The callback comes last, so the count and the bar are already up to date when it
            // ends the game or opens a dialog. An empty callback is allowed.
            if (*wipe) (*wipe)(f->wiped);
            return true;
        });
        field->spots.push_back(spot);
    }
    return field;
}

ui::dialog::DialogBoxPtr hintBox(platform::Group* parent, const std::string& text, bool guide) {
    auto o = ui::dialog::paperOptions();
    o.text = text;
    // The button is specified before its box exists, so its listener gets this holder, which is
    // filled once create() has returned. The pointer inside is weak, so the box does not keep
    // itself alive through its own button.
    auto holder = std::make_shared<std::weak_ptr<ui::dialog::DialogBox>>();
    ui::dialog::DialogButtonSpec yay;
    yay.default_ = yay.over = "yay.png";
    yay.onRelease = [holder](platform::TouchEvent&) {
        ui::frame::vibrateWhenOn();
        if (auto box = holder->lock()) ui::dialog::close(box);
        return true;
    };
    o.buttons.push_back(std::move(yay));
    auto box = ui::dialog::create(std::move(o));
    *holder = box;
    box->name = "hintbox";
    parent->insert(box);
    box->x = 25;
    box->y = 0;
    if (guide) {
        // The drawer may return null, and the box then appears without a guide.
        if (auto avatar = guideDrawer()()) {
            avatar->name = "guide";
            box->insert(avatar);
            avatar->x = 350;
            avatar->y = 175;
        }
    }
    // Touches on the box stop there.
    box->addTouchListener([](platform::TouchEvent&) { return true; });
    return box;
}

// The pointer leads into core::animalInfo itself, so fetch it again after that list has been
// changed rather than keeping it.
const platform::db::Row* currentRow() { return core::animalInfo.empty() ? nullptr : &core::animalInfo.front(); }

// Counts the whole steps since the last gain and adds them under the cap. With a step of 600 and a
// last gain 1500 seconds ago, n is 2: energy 3 becomes 5 and now + 600 is returned. Energy 6 with
// the same n stops at 7. With less than one step gone, nothing is written and the next gain stays
// at last + step.
long long catchUpEnergy() {
    const long long now = platform::clock::now();
    const auto* row = currentRow();
    const long long last = row ? platform::db::asInt(*row, "lastenergy", now) : now;
    // The fallback of 600 seconds also keeps the division below from dividing by zero.
    const long long step = core::secondsToEnergyBonus > 0 ? core::secondsToEnergyBonus : 600;
    // A last gain later than the clock, as after the clock was set back, earns nothing instead of
    // giving a negative count.
    const long long n = last <= now ? (now - last) / step : 0;
    if (n <= 0 || !row) return last + step;
    const long long energy = platform::db::asInt(*row, "energy");
    core::setAnimalEnergyValue("energy", std::min<long long>(energy + n, kMaxEnergy));
    return now + step;
}

void buildViewFrame(platform::Group* root, std::function<void()> onClose) {
    auto bg = ui::frame::background(root, {.outlined = false, .name = "viewbg"});
    ui::frame::closeButton(root, ui::frame::corner("viewclose"), std::move(onClose));
}

void showPicture(const platform::GroupPtr& parent, const std::string& image, double x, double y, double scale) {
    std::weak_ptr<platform::Group> weak = parent;
    content::mediamodule::downloadFile(image, [weak, image, x, y, scale](bool ok, std::optional<platform::BaseDir> dir) {
        auto g = weak.lock();
        // The answer may come after the screen has closed, so the group is held weakly and also
        // checked for having been removed while something still holds it.
        if (!g || g->isRemoved()) return;
        auto picture = ok && dir ? platform::newImage(g.get(), image, 0, 0, *dir) : nullptr;
        // A file can arrive and still not load as an image; it is taken out again so that the
        // default picture replaces it.
        if (picture && !picture->loaded()) {
            picture->removeSelf();
            picture.reset();
        }
        if (!picture) picture = platform::newImage(g.get(), "defaultitem.png");
        picture->name = "itempicture";
        picture->xScale = picture->yScale = scale;
        picture->x = x;
        picture->y = y;
        // Behind the texts and buttons, in front of the background.
        g->insert(std::min<std::size_t>(1, g->numChildren() - 1), picture);
    });
}

std::shared_ptr<platform::Text> whiteText(platform::Group* parent, const std::string& text, double x, double y,
                                          double size) {
    auto t = platform::newText(parent, text, 0, 0, platform::kSystemFontBold, size);
    t->setTextColor(255, 255, 255);
    // The reference point is set before the position, so that x and y place the middle of the text
    // whatever its length.
    t->setReferencePointKeepXY(platform::RefPoint::Center);
    t->x = x;
    t->y = y;
    return t;
}

std::shared_ptr<platform::Image> labelledButton(platform::Group* parent, const std::string& image,
                                                const std::string& label, double x, double y, bool vibrates,
                                                std::function<void()> onRelease, double labelSize) {
    auto button = platform::newImage(parent, image);
    button->name = image;
    button->x = x;
    button->y = y;
    button->addTouchListener([vibrates, onRelease = std::move(onRelease)](platform::TouchEvent& e) {
        if (e.phase == platform::TouchPhase::Began && vibrates) ui::frame::vibrateWhenOn();
        if (e.phase == platform::TouchPhase::Ended && onRelease) onRelease();
        return true;
    });
    // The label's centre lies 0.6 of its size below the button's lower edge: a button 50 high at y
    // 100 with size 16 puts it at 100 + 25 + 9.6 = 134.6. The label is a child of the parent, not
    // of the button, so hiding or removing the button leaves it standing.
    whiteText(parent, label, x, y + button->height() / 2 + labelSize * 0.6, labelSize)->name = label;
    return button;
}


// The guide the care screens draw.
const platform::ResetRegistration carekitReset{platform::ResetOrder::Screens, "habitats.carekit",
                                               [] { guideDrawer().uninstall(); }};

}  // namespace habitats::carekit
