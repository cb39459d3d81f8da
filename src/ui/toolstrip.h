// A horizontal row of tool buttons that scrolls with a finger when it is
// longer than the screen. A tap hands the tapped button's content value to
// the owner's callback and outlines the button in yellow.
#pragma once

#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/json.h"
#include "platform/runtime.h"

namespace ui::toolstrip {

struct ButtonBarOptions {
    double top = 0;      // y of the bar's band
    double left = 0;     // x at rest, and the left scroll limit
    double right = 0;    // space kept free right of the bar's end
    double height = 60;  // height of the band
    double tm = 40;      // the buttons' top offset below `top`
    double lm = 40;      // x of the first button's left edge
    double sp = 30;      // gap between buttons and after the last
};

using OnTouch = std::function<void(const platform::Json& content)>;

struct ContentEntry {
    double leftBound = 0, rightBound = 0;  // the button's extent along x, in bar coordinates
    platform::Json content;
};

class ButtonBar : public platform::Group {
public:
    std::shared_ptr<platform::Rect> scrollBackground;
    std::vector<ContentEntry> contentMatrix;
    std::vector<platform::ObjectPtr> buttons;
    double top = 0, left = 0, right = 0, height = 60;
    double topMargin = 40, leftMargin = 40, spacing = 30;
    double xPos = 40;
    double bottomMargin = 0;
    platform::Color selectedStrokeColor{255, 255, 0, 255};
    OnTouch contentOnTouch;
    double velocity = 0;               // points per ms
    platform::ListenerId tween = 0;    // the running snap-back
    // The yellow outline of the selected button (hidden when none is).
    std::shared_ptr<platform::Rect> outline;
    int selectedIndex = 0;

    // Appends a button after the last one; onTouch serves every button.
    void insertButton(const platform::ObjectPtr& button, platform::Json content, OnTouch onTouch);
    // Stops the bar's per-frame work; the caller then removes the bar.
    void cleanUp();
    // Outlines button `index` (from 1); 0 clears every outline.
    void selectContent(int index);
    // The button (from 1) whose extent holds screen x, or 0.
    int getSelectedButtonIndex(double x) const;
    // Calls the callback with the content of the button under screen x.
    void getContent(double x);

    static std::shared_ptr<ButtonBar> make(const ButtonBarOptions& options);

private:
    ButtonBar() = default;
    bool touch(platform::TouchEvent& ev);
    void glideFrame(const platform::FrameEvent& fe);
    void measureFrame(const platform::FrameEvent& fe);
    void stopGlide();
    void stopMeasure();
    double startX = 0, prevX = 0;
    double measureX = 0, measureTime = 0;
    double glideClock = 0;
    platform::ListenerId glide = 0, measure = 0;
};
using ButtonBarPtr = std::shared_ptr<ButtonBar>;

// A new bar at x = left, not inserted anywhere.
ButtonBarPtr create(const ButtonBarOptions& options = {});

}  // namespace ui::toolstrip
