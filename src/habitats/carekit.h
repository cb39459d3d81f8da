// What the single-item screens and the clean games share: the scrub field of
// dirt spots with its progress bar, the paper hint box with its "yay" button,
// and the drawing of the tutorial guide that the game installs at start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/services.h"
#include "platform/db.h"
#include "platform/display.h"
#include "platform/scene.h"
#include "ui/dialog.h"
#include "ui/progressbar.h"
#include "ui/screen.h"

namespace habitats::carekit {

// The most energy an animal holds.
inline constexpr long long kMaxEnergy = 7;

// The fifteen dirt spots of a scrub game over its progress bar. A touch
// beginning on a spot only vibrates; a lift from a spot wipes it, and with
// `wipeOnMove` so does a finger moving over it, so that one stroke wipes
// every spot it crosses. A wiped spot hides and takes no more touches; every
// touch on a spot is taken. After each wipe the bar shows the new share and
// onWipe gets the count.
struct ScrubField {
    ui::progressbar::ProgressBarPtr bar;
    std::vector<std::shared_ptr<platform::Image>> spots;  // in drawing order, the last in front
    int wiped = 0;
    bool done() const;
    void remove();
};
using ScrubFieldPtr = std::shared_ptr<ScrubField>;
// The bar at (200, 20) showing `firstText` at 0 %, then the spots, in `parent`.
ScrubFieldPtr newScrubField(platform::Group* parent, const std::string& firstText, bool wipeOnMove,
                            std::function<void(int wiped)> onWipe);

// A paper hint box at (25, 0) in `parent` with one "yay.png" button that
// closes it; with `guide` the tutorial guide stands in it at (350, 175). The
// box takes the touches that fall on it.
ui::dialog::DialogBoxPtr hintBox(platform::Group* parent, const std::string& text, bool guide);

// ---- The single-item screens --------------------------------------------------

// The current item's row (animalInfo[1]), or nullptr.
const platform::db::Row* currentRow();
// Energy earned while the screen was not shown: a point every
// secondsToEnergyBonus seconds since the row's last gain, up to 7, written
// through setAnimalEnergyValue. Returns the time of the next gain.
long long catchUpEnergy();
// The blue full-screen background and the close button at (450, 20), which
// vibrates as it is pressed and runs `onClose` when released.
void buildViewFrame(platform::Group* root, std::function<void()> onClose);
// A picture asked of the asset manager, "defaultitem.png" when it cannot be
// had, centred at (x, y) at `scale`; nothing once `parent` has gone.
void showPicture(const platform::GroupPtr& parent, const std::string& image, double x, double y, double scale);
// A white bold text centred at (x, y).
std::shared_ptr<platform::Text> whiteText(platform::Group* parent, const std::string& text, double x, double y,
                                          double size);
// An image button with its white bold label under it; `onRelease` runs when
// a touch ends on it (a touch beginning on it vibrates when `vibrates`).
std::shared_ptr<platform::Image> labelledButton(platform::Group* parent, const std::string& image,
                                                const std::string& label, double x, double y, bool vibrates,
                                                std::function<void()> onRelease, double labelSize = 16);

// A screen whose state lives in a shared object of type T (a ui::ScreenState)
// that T::build() fills into the screen's root, so that the screen's listeners
// can hold the state weakly and find nothing once the scene has gone.
template <class T>
class SharedStateScene : public ui::StateScreen<T> {
protected:
    void build() override { this->state->build(); }
};

// Draws the tutorial guide (the avatar of code "01241"); installed by the game.
using GuideDrawer = core::Seam<platform::GroupPtr()>;
GuideDrawer& guideDrawer();

}  // namespace habitats::carekit
