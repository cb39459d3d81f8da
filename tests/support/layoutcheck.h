// A look at the layout of a shown screen as a whole: what runs off the screen,
// what covers a text, what is drawn above a modal dialog, which labels run into
// each other. It reads the display tree, and the pictures' files for their transparent margins.
//
// What the check looks at
//   Only drawn objects count: texts, pictures (images) and rectangles that are
//   visible, with alpha above 0 along the whole chain up to the root, with a tint
//   that is not fully transparent, and with some part inside every clip
//   rectangle of their ancestors. A box is the object's screen box
//   (contentBounds), cut by those clip rectangles; a picture's box is that of
//   its drawn pixels (alpha from 32 of 255), without the file's transparent
//   margins, where its file can be read. An object wholly off the
//   480 x 320 stage takes part in OffStage only; the other rules look at the
//   shown ones, with some part on the stage. Draw order is the
//   display tree's: children in order, depth first; later is in front.
//   Whatever lies under an opaque picture or rectangle over the whole stage
//   drawn after it (a screen opened over another) is not seen, and no rule
//   looks at it. The rows of a scrolling list (ui::rowlist::List) and the
//   content of a world group may lie past the stage and their box: OffStage
//   and PastDialog pass them by. Texts of a world group are not checked for
//   Covered or TooClose.
//
// The rules as decided
//   A "dialog" is a group whose first shown child is a picture or rectangle of
//   at least 120 x 80 points, where that child or the group takes touches (has a
//   touch listener or is hit-testable): every ui::dialog box, the alerts, the
//   animal dialog, the options menu. Smaller ones are buttons. Nothing inside a
//   world group (LayoutOptions::worldGroups: the zoo's map) is a dialog. The
//   first child is the dialog's background and its box is "the dialog box" of
//   everything else inside the group; an object's own dialog box is that of its
//   nearest dialog ancestor.
//   A "modal" dialog is a dialog whose background spans the whole stage (the
//   shade of an alert, a full-screen blocker): nothing beneath it can be reached.
//
//   OffStage    a drawn text or picture inside a dialog (its background, its
//               buttons' pictures and labels included) reaches past the stage by
//               more than edgeTolerance; with LayoutOptions::textsInsideStage also
//               a text outside any dialog that lies partly on the stage.
//   PastDialog  a shown text inside a non-modal dialog reaches past its dialog
//               box by more than edgeTolerance.
//   Covered     a shown text lies under a shown text or picture drawn after it:
//               the two boxes overlap by more than coverTolerance on both axes.
//               A dialog's background does not cover (a dialog opening over the
//               screen hides what is beneath on purpose), nor does a picture that
//               spans the whole stage (a screen's backdrop); and a text under a
//               later dialog's background or a later picture that spans the
//               stage is hidden, so neither this rule nor TooClose looks at
//               it. A figure (LayoutOptions::figures: the
//               guide) covers a text whichever of the two is drawn first.
//   AboveModal  a shown drawable outside a modal dialog, and outside any dialog
//               whose background is drawn after that dialog's (one opened above
//               it), is drawn after that dialog's background.
//   TooClose    two shown texts of one row (their vertical extents overlap by at
//               least half the smaller height) lie closer than minGap points
//               apart, or two of one column (the same across) closer than
//               minColumnGap, without Covered already naming the pair. Texts of
//               one group stacked in a column are the lines of one block and
//               are not compared.
//
// Each finding names the screen (the label the caller passes), the two objects
// (by name, else text, else image file, and the path of names from the root)
// and their boxes. For OffStage and PastDialog the second object is the stage or
// the dialog's background.
//
// A finding may be excused at the call site with a one-line reason:
//   check.allow(LayoutRule::Covered, "questcolumn", "*", "the column slides over on purpose");
// A name matches an object's name, text or image file, or a name on its path;
// "*" matches anything.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/translation.h"

#include "platform/display.h"

namespace testsupport {

class GameDriver;

enum class LayoutRule { OffStage, PastDialog, Covered, AboveModal, TooClose };
const char* ruleName(LayoutRule rule);

struct LayoutObject {
    std::string label;  // name, else "text", else image file, else the kind
    std::string path;   // names from the root down, "/"-separated ("?" for an unnamed group)
    platform::Bounds box;
};

struct LayoutFinding {
    std::string screen;
    LayoutRule rule = LayoutRule::Covered;
    LayoutObject a, b;  // a: the text or object at fault; b: what it meets
    std::string toString() const;
};

struct LayoutOptions {
    double edgeTolerance = 1;   // points an object may reach past the stage or its box
    double coverTolerance = 2;  // points two boxes may overlap on each axis
    double minGap = 3;          // least distance between two labels of a row
    // Least distance between two labels of a column: a text's box carries its
    // line's leading already, so boxes that touch still read apart.
    double minColumnGap = 1;
    // Groups whose content is a scrolling world or a game's moving pieces, not
    // screens: the zoo's map, a show's play field, the slicing game's fruit and
    // splashes. Nothing inside them is a dialog (its items take touches
    // on their own pictures), and their texts pass under the screen's controls.
    std::vector<std::string> worldGroups{"worldGroup", "playfield", "fruitlayer", "splashlayer"};
    // Pictures (by name or image file) that no text may overlap, whichever is
    // drawn first: the guide figure stands beside a dialog's text, not behind it.
    std::vector<std::string> figures{"tutorialavatar", "tutorialavatar.png"};
    // OffStage also for a text outside any dialog and world group that the
    // stage's edge cuts (a full-screen overlay's label); off by default, as a
    // scrolled list's rows may run past the edge.
    bool textsInsideStage = false;
};

class LayoutCheck {
public:
    explicit LayoutCheck(LayoutOptions options = {}) : options_(options) {}

    // Excuses the findings of `rule` between objects matching a and b (either way round).
    void allow(LayoutRule rule, std::string a, std::string b, std::string reason);

    // The findings on the shown part of the tree under root (the stage by default).
    std::vector<LayoutFinding> run(const std::string& screen) const;
    std::vector<LayoutFinding> run(const std::string& screen, const platform::Group& root) const;

private:
    struct Excuse {
        LayoutRule rule;
        std::string a, b, reason;
    };
    LayoutOptions options_;
    std::vector<Excuse> excuses_;
};

// One finding a line.
std::string describe(const std::vector<LayoutFinding>& findings);

// Fails the current test with every finding of the check on the stage, and then
// saves the driver's screenshot as <screen>-layout.png next to the test's output
// (shotPath). Returns the findings.
std::vector<LayoutFinding> expectCleanLayout(GameDriver& driver, const LayoutCheck& check, const std::string& screen);

// The screenshot file name used for a screen's layout (characters outside
// [A-Za-z0-9_-] become '_').
std::string layoutShotPath(const std::string& screen);

// The layout tests run every screen in each of the game's ten languages, a case
// a (screen, language) pair named "<screen>_<language>".
inline const std::vector<std::string> kLayoutLanguages(std::begin(core::kLanguageKeys), std::end(core::kLanguageKeys));
using LayoutCase = std::tuple<std::string, std::string>;
inline std::string layoutCaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::get<0>(info.param) + "_" + std::get<1>(info.param);
}

}  // namespace testsupport
