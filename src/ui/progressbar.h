// Small horizontal bars: an empty bar image with a fill that grows from the left,
// a yellow progress text over it and, optionally, a timer text under it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace ui::progressbar {

struct ProgressBarOptions {
    bool timerOn = false;
    std::string timerFont = platform::kSystemFontBold;
    double timerFontSize = 12;
    platform::Color timerTextColor{255, 255, 255, 255};  // the alpha is not applied
    double width = 100;                                  // kept as `barwidth`

    // Accepted for callers' convenience; the bar's look comes from its two images.
    double height = 25;
    double cornerRadius = 5;
    double fontSize = 18;
    std::string font = platform::kSystemFontBold;
    std::optional<platform::Color> textColor;
    double widthPercentage = 0.05;
    platform::Color bgColor{0, 200, 0, 255};
    std::optional<platform::Color> bgStrokeColor;
    double bgStrokeWidth = 3;
    platform::Color fillColor{0, 255, 0, 255};
    std::optional<platform::Color> fillStrokeColor;
    double fillStrokeWidth = 3;
    std::string barImage = "ok";
    std::string fillImage = "ok";
};

// Children, in this order: "fullbar" image, "fillbar" image, progress text,
// and the timer text when made with `timerOn`.
class ProgressBar : public platform::Group {
public:
    static std::shared_ptr<ProgressBar> create(const ProgressBarOptions& options);

    double barwidth = 100;
    std::shared_ptr<platform::Image> fullbar;
    std::shared_ptr<platform::Image> fillbar;
    std::shared_ptr<platform::Text> progressText;
    std::shared_ptr<platform::Text> timerText;  // null without `timerOn`
    double timerSize = 0;                       // the timer text's own size, before fitting

protected:
    ProgressBar() = default;
};
using ProgressBarPtr = std::shared_ptr<ProgressBar>;

// A new bar at the origin of the stage; the caller inserts and places it.
ProgressBarPtr create(const ProgressBarOptions& options = {});

// Fill at `percent` (0-100): values at or below 0 show a sliver, above 100 full.
void setPercentage(const ProgressBarPtr& bar, double percent);
// The progress text; a long text without "%" is moved right so it clears the icon.
void setText(const ProgressBarPtr& bar, const std::string& text);
// The timer text; nothing on a bar made without `timerOn`.
void setTimerText(const ProgressBarPtr& bar, const std::string& text);

}  // namespace ui::progressbar
