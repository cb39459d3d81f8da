#include "ui/progressbar.h"

#include <cmath>

namespace ui::progressbar {

namespace {
constexpr double kProgressTextSize = 14;
constexpr double kTimerOffsetY = 25;
}  // namespace

std::shared_ptr<ProgressBar> ProgressBar::create(const ProgressBarOptions& options) {
    std::shared_ptr<ProgressBar> bar(new ProgressBar());
    platform::stage().insert(bar);
    bar->barwidth = options.width;

    bar->fullbar = platform::newImage(bar.get(), "fullbar.png");
    bar->fullbar->name = "fullbar";
    bar->fullbar->x = 0;
    bar->fullbar->y = 0;

    // The fill scales about its bottom-left corner so that it grows rightward.
    bar->fillbar = platform::newImage(bar.get(), "fillbar.png");
    bar->fillbar->name = "fillbar";
    bar->fillbar->x = 1;
    bar->fillbar->y = 0;
    bar->fillbar->setReferencePoint(platform::RefPoint::BottomLeft);

    bar->progressText = platform::newText(bar.get(), "", 0, 0, platform::kSystemFontBold, kProgressTextSize);
    bar->progressText->setTextColor(255, 255, 0);
    bar->progressText->x = 0;
    bar->progressText->y = 0;

    if (options.timerOn) {
        bar->timerText = platform::newText(bar.get(), "", 0, 0, options.timerFont, options.timerFontSize);
        const auto& c = options.timerTextColor;
        bar->timerText->setTextColor(c.r, c.g, c.b);
        bar->timerText->x = 0;
        bar->timerText->y = kTimerOffsetY;
    }
    return bar;
}

ProgressBarPtr create(const ProgressBarOptions& options) { return ProgressBar::create(options); }

void setPercentage(const ProgressBarPtr& bar, double p) {
    if (!bar || !bar->fillbar) return;
    if (!(p > 0)) p = 0.0001;  // also catches NaN
    if (p > 100) p = 100;
    bar->fillbar->xScale = p / 100;
    // The left edge steps with the fill so that its rounded end meets the art.
    if (p < 25)
        bar->fillbar->x = -45;
    else if (p < 50)
        bar->fillbar->x = -50;
    else if (p < 75)
        bar->fillbar->x = -53;
    else
        bar->fillbar->x = -56;
}

void setText(const ProgressBarPtr& bar, const std::string& text) {
    if (!bar || !bar->progressText) return;
    bar->progressText->setText(text);
    if (text.size() >= 10 && text.find('%') == std::string::npos)
        bar->progressText->x = 10 + std::floor(1.5 * static_cast<double>(text.size()));
}

void setTimerText(const ProgressBarPtr& bar, const std::string& text) {
    if (!bar || !bar->timerText) return;
    bar->timerText->setText(text);
}

}  // namespace ui::progressbar
