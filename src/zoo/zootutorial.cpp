/*
 * Drives the zoo tutorial as a row of steps made of dialogs and a bouncing arrow, with a language
 * chooser ahead of them. render(mode) shows the step for `mode`, and a step with a dialog moves
 * the tutorial mode one on before that dialog opens. There is one arrow and one dialog at a time,
 * and making a new one removes the old. The arrow keeps itself moving, as each finished leg calls
 * bobArrow for the next. Closing a dialog from mode 9 on switches the tutorial off.
 */
#include "zoo/zootutorial.h"

#include <cmath>

#include "core/button.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/runtime.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/languagechooser.h"
#include "zoo/zooroutines.h"
#include "zoo/zooscreen.h"
#include "zoo/zootrash.h"

namespace zoo {

namespace {

constexpr double kLegMs = 1000;
// The step whose dialog is the tutorial's last.
constexpr int kQuestsStep = 9;
constexpr int kLastStep = 10;


}  // namespace

// The tween is cancelled before its picture goes. Ends and direction are cleared because the same
// arrow_ serves the next step, which may set neither.
void Tutorial::removeArrow() {
    auto& arrow = arrow_;
    if (arrow.ref) platform::cancelTransition(arrow.ref);
    arrow.ref = 0;
    if (arrow.image) arrow.image->removeSelf();
    arrow.image.reset();
    arrow.ends.reset();
    arrow.alongX = false;
}

TutorialArrow& Tutorial::newArrow(platform::Group* parent, double x, double y, double rotation) {
    removeArrow();
    auto& arrow = arrow_;
    arrow.image = platform::newImage(parent, "downarrow.png");
    arrow.image->name = "tutorialArrow";
    arrow.image->x = x;
    arrow.image->y = y;
    arrow.image->rotation = rotation;
    return arrow;
}

namespace {

// The first leg of an arrow without ends, to a given y; the bounce goes on from there.
void firstLegTo(TutorialArrow& arrow, double y) {
    // From y 100 this leg ends at 150, a height bobArrow knows, and the arrow then alternates
    // between 200 and 150.
    platform::TweenParams p;
    p.time = kLegMs;
    p.y = y;
    // The arrow bounces on while it shows the same picture.
    p.onComplete = [&arrow](const platform::ObjectPtr& moved) {
        if (arrow.image == moved) bobArrow(arrow);
    };
    arrow.ref = platform::transitionTo(arrow.image, p);
}

// Falls back to the first item of another kind that has an object when there is no animal, and to
// nullptr when no item has one.
ZooItemPtr firstAnimal(ZooScreen& s) {
    for (const auto& item : s.zooAnimals)
        if (item && item->isAnimal && item->object) return item;
    for (const auto& item : s.zooAnimals)
        if (item && item->object) return item;
    return nullptr;
}

}  // namespace

void Tutorial::showStepDialog(const std::string& key) {
    auto& s = s_;
    // Closed directly, not through closeDialog(): render has already raised the mode, so in the
    // quests step that call would end the tutorial before its own dialog appeared.
    if (dialog_) ui::dialog::close(dialog_);
    auto o = ui::dialog::paperOptions();
    o.text = core::getTranslationText(key);
    o.tutorialImage = true;
    o.tutorialImageAt = platform::Point{350, 175};
    ui::dialog::DialogButtonSpec ok;
    ok.default_ = "button-ok.png";
    ok.over = "button-ok.png";
    ok.onRelease = [this](platform::TouchEvent&) {
        closeDialog();
        return true;
    };
    o.buttons.push_back(std::move(ok));
    auto box = ui::dialog::create(std::move(o));
    box->name = "tutorialDialog";
    s.rootGroup->insert(box);
    box->x = 25;
    box->y = 0;
    dialog_ = box;
    if (s.screenGroup) s.screenGroup->openPart(box);
}

void Tutorial::showLanguageChooser() {
    auto& s = s_;
    if (languageChooser_ && !languageChooser_->isRemoved()) return;
    auto chooser = ui::languagechooser::create(
        s.rootGroup.get(), [](ui::languagechooser::Chooser& c, int index, platform::TouchEvent& event) {
            if (event.phase == platform::TouchPhase::Began) ui::frame::vibrateWhenOn();
            if (event.phase == platform::TouchPhase::Ended) c.choose(index);
        });
    auto group = chooser->panel();
    group->xScale = group->yScale = 0.85;
    group->x = 75;
    group->y = 50;
    ui::frame::keepOnStage(*chooser->background);
    languageChooser_ = group;

    ui::languagechooser::addOkButton(*chooser, [this](ui::languagechooser::Chooser& c) {
        // A negative `chosen` leaves the language as it is. The key is set before render(0) so
        // that the intro text is looked up in the new language.
        if (c.chosen >= 0) core::setTranslationKey(core::kLanguageChoices[c.chosen].key);
        if (s_.tornDown) return;
        auto chooserGroup = languageChooser_;
        core::setTutorialMode(0);
        render(0);
        if (chooserGroup) chooserGroup->removeSelf();
        if (languageChooser_ == chooserGroup) languageChooser_.reset();
    });
}

void Tutorial::render(int mode) {
    auto* s = &s_;
    if (s->tornDown || !s->rootGroup) return;
    s->options.hideBackButton();
    platform::Group* root = s->rootGroup.get();
    switch (mode) {
        case -1:
            showLanguageChooser();
            return;
        case 0: {
            core::setTutorialMode(1);
            auto& arrow = newArrow(root, 435, 175);
            arrow.ends = {175, 250};
            bobArrow(arrow);
            showStepDialog("tutorialintro");
            return;
        }
        case 2: {
            core::setTutorialMode(3);
            if (auto animal = firstAnimal(*s); animal && s->worldGroup) {
                const auto& o = *animal->object;
                // The picture's upper edge: y 300, yMin -40 and yScale 0.5 give 280, so the arrow
                // moves between 160 and 255. The absolute value keeps a flipped picture from
                // turning the edge over.
                const double top = o.y + o.localBounds().yMin * std::abs(o.yScale);
                auto& arrow = newArrow(s->worldGroup.get(), o.x, top - 120);
                arrow.ends = {top - 120, top - 25};
                bobArrow(arrow);
            }
            showStepDialog("tutorialtapanimal");
            return;
        }
        case 3:
        case 4:
        case 5: {
            static const char* const kKeys[] = {"tutorialclean", "tutorialfeed", "tutorialzooshow"};
            static const double kX[] = {75, 240, 385};
            // The tables start at mode 3: mode 4 takes "tutorialfeed" and x 240, and stores 5 as
            // the new mode.
            core::setTutorialMode(mode + 1);
            auto& arrow = newArrow(root, kX[mode - 3], 100);
            firstLegTo(arrow, 150);
            showStepDialog(kKeys[mode - 3]);
            return;
        }
        case 6: {
            core::setTutorialMode(7);
            core::setTutorialAnimalView(1);
            auto& arrow = newArrow(root, 440, 50, 180);
            arrow.ends = {50, 100};
            bobArrow(arrow);
            showStepDialog("tutorialclosedialog");
            return;
        }
        case 8: {
            core::setTutorialMode(kQuestsStep);
            auto& arrow = newArrow(root, 99, 80, 90);
            arrow.alongX = true;
            bobArrow(arrow);
            showStepDialog("tutorialquests");
            // The column shows beneath the step's dialog, as the arrow does.
            if (auto& column = s->questColumn.group()) column->isVisible = true;
            if (auto animal = firstAnimal(*s); animal && s->worldGroup) {
                // Through trash.add the piece can be tapped and goes with the other trash at the
                // teardown, though it lies in worldGroup. An animal at (600, 400) has it at (500,
                // 375).
                auto piece = platform::newImage(s->worldGroup.get(), "trash.png");
                piece->name = "trash";
                piece->x = animal->x() - 100;
                piece->y = animal->y() - 25;
                s->trash.add(piece);
            }
            return;
        }
        case 9:
            core::setTutorialMode(kLastStep);
            showStepDialog("tutorialbuildzoo2");
            // The tutorial is off while this dialog is still open; its OK button later sets the
            // same 0 again.
            endTutorial();
            return;
        default:
            return;
    }
}

void bobArrow(TutorialArrow& arrow) {
    auto image = arrow.image;
    // A missing, removed or hidden arrow ends the chain, and making it visible again does not
    // restart it.
    if (!image || image->isRemoved() || !image->isVisible) return;
    platform::TweenParams p;
    p.time = kLegMs;
    if (arrow.ends) {
        const auto [a, b] = *arrow.ends;
        const double at = arrow.alongX ? image->x : image->y;
        // With ends 175 and 250, an arrow at 175 heads for 250, and from anywhere else it goes to
        // 175. The 0.5 tolerates a slightly inexact final value.
        const double to = std::abs(at - a) < 0.5 ? b : a;
        (arrow.alongX ? p.x : p.y) = to;
    } else if (std::abs(image->x - 149) < 0.5) {
        // Without ends the position alone picks the next target, x before y: the quests arrow at x
        // 99 goes to 149 and back, whatever its y.
        p.x = 99;
    } else if (std::abs(image->x - 99) < 0.5) {
        p.x = 149;
    } else if (std::abs(image->y - 150) < 0.5) {
        p.y = 200;
    } else if (std::abs(image->y - 200) < 0.5) {
        p.y = 150;
    } else if (std::abs(image->y - 250) < 0.5) {
        p.y = 100;
    } else {
        p.y = 200;
    }
    // The arrow bounces on while it shows the same picture.
    p.onComplete = [&arrow](const platform::ObjectPtr& moved) {
        if (arrow.image == moved) bobArrow(arrow);
    };
    arrow.ref = platform::transitionTo(image, p);
}

void renderTutorialOnLiveScene(int mode) {
    if (auto* s = liveZooScreen()) s->tutorial.render(mode);
}

void endTutorial() { core::setTutorialOn(0); }

void Tutorial::closeDialog() {
    ui::frame::vibrateWhenOn();
    auto& s = s_;
    s.options.backButtonForViewer();
    // The host is told while dialog_ still names the box, so the reset has to come last.
    if (s.screenGroup) s.screenGroup->closePart(dialog_);
    if (dialog_) ui::dialog::close(dialog_);
    dialog_.reset();
    // The last step's dialog ends the tutorial: it never stays on for the rest of the run.
    if (core::tutorialMode >= kQuestsStep) endTutorial();
}

}  // namespace zoo
