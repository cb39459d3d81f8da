// A bar of tool buttons laid out along one axis that scrolls with a finger
// along that axis when it is longer than the screen. A tap hands the tapped
// button's content value to the owner's callback and outlines the button in
// yellow. toolstrip (a horizontal row) and toolcolumn (a vertical column) are
// its two faces; they name the layout in screen terms.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/json.h"
#include "platform/runtime.h"

namespace ui::buttonbar {

enum class Axis { Horizontal, Vertical };

// How a face lays its buttons out, besides its axis.
struct Style {
    Axis axis = Axis::Horizontal;
    // Buttons follow each other by their shown (scaled) size, else by their unscaled size.
    bool scaledSizes = true;
    // The band is `thickness` thick across the axis, else as thick as the buttons show.
    bool fixedThickness = true;
};

using OnTouch = std::function<void(const platform::Json& content)>;

struct ContentEntry {
    // The button's extent along the bar's axis (left and right, or top and
    // bottom edge), in bar coordinates.
    double leftBound = 0, rightBound = 0;
    platform::Json content;
};

class ButtonBar : public platform::Group {
public:
    std::shared_ptr<platform::Rect> scrollBackground;
    std::vector<ContentEntry> contentMatrix;
    std::vector<platform::ObjectPtr> buttons;
    double spacing = 30;  // gap between buttons and after the last
    platform::Color selectedStrokeColor{255, 255, 0, 255};
    OnTouch contentOnTouch;
    double velocity = 0;             // points per ms, along the axis
    platform::ListenerId tween = 0;  // the running snap-back
    // The yellow outline of the selected button (hidden when none is).
    std::shared_ptr<platform::Rect> outline;
    int selectedIndex = 0;

    // Appends a button after the last one; onTouch serves every button.
    void insertButton(const platform::ObjectPtr& button, platform::Json content, OnTouch onTouch);
    // Stops the bar's per-frame work; the caller then removes the bar.
    void cleanUp();
    // Outlines button `index` (from 1); 0 clears every outline.
    void selectContent(int index);
    // The button (from 1) whose extent holds the screen position `at` along the axis, or 0.
    int getSelectedButtonIndex(double at) const;
    // Calls the callback with the content of the button under `at`.
    void getContent(double at);

protected:
    explicit ButtonBar(Style style) : style_(style) {}
    // Puts a new bar at rest, with its backing band and its touch handling.
    static void attach(const std::shared_ptr<ButtonBar>& bar);

    // The layout along the axis and across it; the faces name these in screen terms.
    double rest = 0;          // position along the axis at rest, and the near scroll limit
    double farGap = 0;        // space kept free past the bar's far end
    double band = 0;          // where the band starts across the axis
    double thickness = 60;    // the band's thickness, where it is fixed
    double crossMargin = 40;  // the buttons' offset into the band
    double start = 40;        // the first button's near edge along the axis
    double next = 40;         // the next button's near edge
    double crossEnd = 0;      // the buttons' far side across the band

private:
    bool horizontal() const { return style_.axis == Axis::Horizontal; }
    // Of an (x, y) pair, the one along the axis, and the one across it.
    template <class T>
    T& along(T& h, T& v) const { return horizontal() ? h : v; }
    template <class T>
    T& across(T& h, T& v) const { return horizontal() ? v : h; }
    // The bar's length along the axis, and how far it may scroll before its far end shows a gap.
    double length() const { return horizontal() ? width() : height(); }
    double farLimit() const;

    bool touch(platform::TouchEvent& ev);
    void glideFrame(const platform::FrameEvent& fe);
    void measureFrame(const platform::FrameEvent& fe);
    void stopGlide();
    void stopMeasure();

    const Style style_;
    double startAt = 0, prevAt = 0;
    double measureAt = 0, measureTime = 0;
    double glideClock = 0;
    platform::ListenerId glide = 0, measure = 0;
};

}  // namespace ui::buttonbar
