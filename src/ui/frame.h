// The pieces a full-screen list, menu or view is framed with: the blue
// background, the title bar across the top, the close button, and the short
// vibration a press gives while vibration is on. Each screen picks the pieces
// it draws and where its close sits; the pieces themselves are made only here.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "ui/dialog.h"

namespace ui::frame {

// Vibrates briefly when the player has vibration on.
void vibrateWhenOn();

// The full-screen rectangle in (128, 128, 255) behind a screen.
struct Background {
    bool outlined = true;          // a 3-point edge in the same colour
    bool swallowsTouches = false;  // takes every touch, so nothing beneath reacts
    std::string name{};            // none: left unnamed
};
std::shared_ptr<platform::Rect> background(platform::Group* parent, const Background& style = {});

// A title bar picture across the top of the screen, named after its file
// unless named otherwise; it takes the touches on it.
std::shared_ptr<platform::Image> titleBar(platform::Group* parent, const std::string& file,
                                          const std::string& name = "");

// Where a close button sits, its size and its name. The default is the close
// at the right end of the 46-point title bar, at 0.6 of its size.
struct ClosePlace {
    std::string name = "closeButton";
    double x = platform::kScreenWidth - 25;
    double y = 23;
    double scale = 0.6;
};
// The close at the right end of a title bar whose centre is at `y`.
ClosePlace barEnd(double y = 23, std::string name = "closeButton");
// The full-size close in the top right corner of a full-screen view.
ClosePlace corner(std::string name, double x = 450, double y = 20);
// A close of any size at any place.
ClosePlace at(std::string name, double x, double y, double scale = 1);

// A board (a dialog's background picture) that its scale would carry past the
// stage is made smaller, each way apart, about the point it is placed by, until
// its drawn part lies inside; it is never enlarged, and what stands on it keeps
// its place. Call it once the board's groups stand where they are shown.
void keepOnStage(platform::Image& board);

// "close.png" placed, without a touch listener: the caller adds its own.
std::shared_ptr<platform::Image> closeImage(platform::Group* parent, const ClosePlace& place);

// "close.png" at 0.6 in a dialog box's top right corner, 22 points in from
// the corner of its background, without a touch listener.
std::shared_ptr<platform::Image> boxCloseImage(dialog::DialogBox& box, const std::string& name);

// The usual touch of a close: a press vibrates while vibration is on, the
// touch's end acts.
platform::TouchListener closeTouch(std::function<void()> act);

// "close.png" placed, acting through closeTouch.
std::shared_ptr<platform::Image> closeButton(platform::Group* parent, const ClosePlace& place,
                                             std::function<void()> act);

}  // namespace ui::frame
