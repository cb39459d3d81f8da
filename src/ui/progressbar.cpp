#include "ui/progressbar.h"

#include <algorithm>
#include <cmath>

#include "core/texthelpers.h"

namespace ui::progressbar {

namespace {
constexpr double kProgressTextSize = 14;
constexpr double kTimerOffsetY = 25;
constexpr double kLeastTextSize = 8;  // a fitted progress text stays readable
constexpr double kTextMargin = 2;     // between the text and the bar's ends
// A text too long for the bar shrinks (down to a floor) so that it ends inside
// the bar; one still too long breaks after its "/" into two lines.
void fitInside(platform::Text& t, const platform::Image& barArt) {
    const auto art = barArt.localBounds();
    const double half = art.width() * std::abs(barArt.xScale) / 2;
    const double room = 2 * (half - kTextMargin - std::abs(t.x - barArt.x));
    const double tall = art.height() * std::abs(barArt.yScale);
    auto fits = [&] { return t.localBounds().width() <= room && t.localBounds().height() <= tall; };
    if (room <= 0 || fits()) return;
    core::shrinkToWidth(t, room, kLeastTextSize);
    if (fits()) return;
    const std::string text = t.text();
    const auto cut = text.find('/');
    if (cut == std::string::npos || cut + 1 == text.size()) return;
    t.setText(text.substr(0, cut + 1) + "\n" + text.substr(cut + 1));
    for (double size = kProgressTextSize; size > kLeastTextSize && !fits(); size -= 1) t.setSize(size);
}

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
        bar->timerSize = options.timerFontSize;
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
    auto& t = *bar->progressText;
    t.setSize(kProgressTextSize);
    t.setText(text);
    if (text.size() >= 10 && text.find('%') == std::string::npos)
        t.x = 10 + std::floor(1.5 * static_cast<double>(text.size()));
    if (bar->fullbar) fitInside(t, *bar->fullbar);
}

void setTimerText(const ProgressBarPtr& bar, const std::string& text) {
    if (!bar || !bar->timerText) return;
    auto& t = *bar->timerText;
    t.setSize(bar->timerSize);
    t.setText(text);
    // A long timer line is set smaller (down to a floor) to stay within the bar's width.
    if (!bar->fullbar) return;
    core::shrinkToWidth(t, bar->fullbar->localBounds().width() * std::abs(bar->fullbar->xScale) - 2 * kTextMargin,
                        kLeastTextSize);
}

}  // namespace ui::progressbar
