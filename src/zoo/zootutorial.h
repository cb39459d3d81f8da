// The tutorial's steps on the zoo screen: a dialog with the guide and a
// bouncing arrow at the control to use next, the language chooser that comes
// first, and the end of the tutorial.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/display.h"
#include "platform/runtime.h"

namespace zoo {

// The tutorial's arrow "downarrow.png" (at most one at a time) and its
// bounce: between two stored ends (on y, or on x with alongX), or, without
// ends, by where it stands (bobArrow). ref is its running leg.
struct TutorialArrow {
    std::shared_ptr<platform::Image> image;
    std::optional<std::pair<double, double>> ends;
    bool alongX = false;
    platform::ListenerId ref = 0;
};

struct ZooScreen;

// The tutorial part of the zoo screen: each step's dialog with the guide,
// the arrow put at the control to use next, and the language chooser that
// comes first.
class Tutorial {
public:
    explicit Tutorial(ZooScreen& screen) : s_(screen) {}
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // Shows the tutorial step that follows `mode` and moves tutorialMode on.
    void render(int mode);
    // OK of the step's dialog: a short vibration when vibration is on, the
    // back button as the viewer needs it, the dialog closed and its flag
    // cleared; the last step's dialog ends the tutorial.
    void closeDialog();
    // The step's dialog while it is open.
    const platform::ObjectPtr& dialog() const { return dialog_; }
    // The arrow at the control to use next; the care, move and options code
    // move it on as the player goes.
    TutorialArrow& arrow() { return arrow_; }

private:
    void showStepDialog(const std::string& key);
    void showLanguageChooser();
    TutorialArrow& newArrow(platform::Group* parent, double x, double y, double rotation = 0);
    void removeArrow();

    ZooScreen& s_;
    platform::ObjectPtr dialog_;
    platform::GroupPtr languageChooser_;
    TutorialArrow arrow_;
};

// The end of one leg of the arrow's bounce: starts the next (1000 ms each).
void bobArrow(TutorialArrow& arrow);
// The step that follows `mode` on the zoo screen shown, if one is.
void renderTutorialOnLiveScene(int mode);
// The tutorial is over: tutorialOn 0 for the rest of the run.
void endTutorial();

}  // namespace zoo
