// The vertical twin of toolstrip: a column of tool buttons that scrolls up
// and down. A tap hands the tapped button's content value to the owner's
// callback and outlines the button in yellow.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display.h"
#include "platform/json.h"
#include "platform/runtime.h"

namespace ui::toolcolumn {

struct ButtonBarOptions {
    double top = 0;     // y at rest, and the upper scroll limit
    double bottom = 0;  // space kept free below the column's end
    double left = 0;    // x of the column's band
    double tm = 40;     // y of the first button's top edge
    double lm = 40;     // the buttons' left offset right of `left`
    double sp = 30;     // gap between buttons and after the last
};

using OnTouch = std::function<void(const platform::Json& content)>;

struct ContentEntry {
    // The button's extent along y (top and bottom edge), in bar coordinates.
    double leftBound = 0, rightBound = 0;
    platform::Json content;
};

class ButtonBar : public platform::Group {
public:
    std::shared_ptr<platform::Rect> scrollBackground;
    std::vector<ContentEntry> contentMatrix;
    std::vector<platform::ObjectPtr> buttons;
    double top = 0, bottom = 0, left = 0;
    double topMargin = 40, leftMargin = 40, spacing = 30;
    double yPos = 40;
    double rightMargin = 0;
    platform::Color selectedStrokeColor{255, 255, 0, 255};
    OnTouch contentOnTouch;
    double velocity = 0;             // points per ms
    platform::ListenerId tween = 0;  // the running snap-back
    std::shared_ptr<platform::Rect> outline;
    int selectedIndex = 0;

    void insertButton(const platform::ObjectPtr& button, platform::Json content, OnTouch onTouch);
    void cleanUp();
    // Outlines button `index` (from 1); 0 clears every outline.
    void selectContent(int index);
    // The button (from 1) whose extent holds screen y, or 0.
    int getSelectedButtonIndex(double y) const;
    void getContent(double y);

    static std::shared_ptr<ButtonBar> make(const ButtonBarOptions& options);

private:
    ButtonBar() = default;
    bool touch(platform::TouchEvent& ev);
    void glideFrame(const platform::FrameEvent& fe);
    void measureFrame(const platform::FrameEvent& fe);
    void stopGlide();
    void stopMeasure();
    double startY = 0, prevY = 0;
    double measureY = 0, measureTime = 0;
    double glideClock = 0;
    platform::ListenerId glide = 0, measure = 0;
};
using ButtonBarPtr = std::shared_ptr<ButtonBar>;

// A new column at y = top, not inserted anywhere.
ButtonBarPtr create(const ButtonBarOptions& options = {});

}  // namespace ui::toolcolumn
