// The tutorial's steps on the zoo screen: a dialog with the guide and a
// bouncing arrow at the control to use next, the language chooser that comes
// first, and the end of the tutorial.
#pragma once

namespace zoo {

struct TutorialArrow;

// Shows the tutorial step that follows `mode` and moves tutorialMode on.
void renderTutorial(int mode);
// The end of one leg of the arrow's bounce: starts the next (1000 ms each).
void bobArrow(TutorialArrow& arrow);
// The tutorial is over: tutorialOn 0 for the rest of the run.
void endTutorial();
// OK of the tutorial's dialog: a short vibration when vibration is on, the
// back button as the viewer needs it, the dialog closed and its flag cleared;
// the last step's dialog ends the tutorial.
void closeTutorialDialog();

}  // namespace zoo
