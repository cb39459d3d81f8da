/*
 * Divides a list of n items into pages and shows the position on two bars, one at the top and one
 * at the bottom of the screen. Both bars own one shared Pager, which refers back to them only
 * weakly. A released arrow goes through arrowTouch() to Pager::turn(), which updates labels and
 * arrows on both bars and hands the new item range to onPage. A changed item count enters through
 * update() on either bar and takes the same way out.
 */
#include "ui/paginate.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/gamestate.h"
#include "core/translation.h"
#include "ui/frame.h"

namespace ui::paginate {

namespace {

constexpr double kBarCentreY = 25;
constexpr double kLabelSize = 24;
constexpr double kArrowScale = 0.5;
constexpr double kArrowGap = 0.3;  // share of an arrow's width between it and the label

std::string labelText(const Pager& p) {
    return core::getTranslationText("pageofpages", std::to_string(p.page), std::to_string(p.pageCount));
}

// A bar that no longer exists is skipped, so one bar can go before the other.
void forEachBar(Pager& p, const std::function<void(PagerBar&)>& fn) {
    for (auto& weak : p.bars)
        if (auto bar = weak.lock()) fn(*bar);
}

// An empty value leaves that arrow as it is.
void setArrows(Pager& p, std::optional<bool> left, std::optional<bool> right) {
    forEachBar(p, [&](PagerBar& bar) {
        if (left) bar.leftArrow->isVisible = *left;
        if (right) bar.rightArrow->isVisible = *right;
    });
}

// The arrows stand where the first label put them: a wider label (page 10 of
// 12 after 1 of 12) is set smaller, down to a floor, to keep clear of them.
constexpr double kLabelFloor = 14;
// Starts from the full size each time, so a shorter text grows back. Sizes 23, 22 and so on are
// tried until the text fits labelRoom; at 14 the loop stops even if the text is still wider.
void fitLabel(PagerBar& bar) {
    bar.label->setSize(kLabelSize);
    for (double size = kLabelSize - 1; bar.label->width() > bar.labelRoom && size >= kLabelFloor; --size)
        bar.label->setSize(size);
}

void showLabels(Pager& p) {
    const std::string text = labelText(p);
    forEachBar(p, [&](PagerBar& bar) {
        bar.label->setText(text);
        fitLabel(bar);
    });
}

// The press only vibrates and the release turns the page. Every phase is reported as handled, even
// when the pager is gone.
bool arrowTouch(const std::weak_ptr<Pager>& weak, int by, platform::TouchEvent& ev) {
    auto p = weak.lock();
    if (!p) return true;
    if (ev.phase == platform::TouchPhase::Began) frame::vibrateWhenOn();
    if (ev.phase == platform::TouchPhase::Ended) p->turn(by);
    return true;
}

}  // namespace

// With a pageSize of 10 and 25 items, page 3 ends at min(30, 25) = 25.
int Pager::last() const { return std::min(page * pageSize, n); }

// Rounds up: with a pageSize of 10, 25 items give 34 / 10 = 3 pages and 30 give 39 / 10 = 3. An
// empty list counts as one page, which keeps the clamp's bounds in order. If the list shrinks to
// 12 items while page 3 is shown, the page becomes 2. pageSize must be above 0.
void Pager::recount() {
    pageCount = n <= 0 ? 1 : (n + pageSize - 1) / pageSize;
    page = std::clamp(page, 1, pageCount);
}

void Pager::refresh() {
    showLabels(*this);
    setArrows(*this, first() != 1, n > last());
}

// Only the sign of by counts; a call moves one page at most. From page 2 of 3, -1 leads to page 1,
// hides the left arrow and shows the right one. At either end the page stays and onPage is not
// called.
void Pager::turn(int by) {
    if (by < 0) {
        if (page > 1) {
            --page;
            showLabels(*this);
            if (onPage) onPage(first(), last());
        }
        setArrows(*this, page != 1, true);
    } else {
        if (page < pageCount) {
            ++page;
            showLabels(*this);
            if (onPage) onPage(first(), last());
        }
        setArrows(*this, true, page != pageCount);
    }
}

void PagerBar::update(int newCount) {
    // This copy keeps the pager alive through the callback, even if onPage lets go of the bars.
    auto p = pager;
    p->n = newCount;
    p->recount();
    p->refresh();
    // Called even when the page number is unchanged, since the range on it may have grown or
    // shrunk.
    if (p->onPage) p->onPage(p->first(), p->last());
}

std::shared_ptr<PagerBar> PagerBar::make(const std::shared_ptr<Pager>& pager) {
    std::shared_ptr<PagerBar> bar(new PagerBar());
    bar->pager = pager;
    buildBar(*bar);
    return bar;
}

std::shared_ptr<PaginateBar> PaginateBar::make(const std::shared_ptr<Pager>& pager) {
    std::shared_ptr<PaginateBar> bar(new PaginateBar());
    // Must be set before buildBar(), which reads the pager for the label's text.
    bar->pager = pager;
    buildBar(*bar);
    return bar;
}

// Only the top bar knows the other one, so this is the call that takes both away.
void PaginateBar::cleanUp() {
    if (auto bottom = bottomBar.lock()) bottom->removeSelf();
    removeSelf();
}

void buildBar(PagerBar& bar) {
    std::weak_ptr<Pager> weak = bar.pager;

    bar.leftArrow = platform::newImage(&bar, "leftarrow.png");
    bar.leftArrow->name = "leftarrow";
    // Read before scaling, as the gaps are shares of the unscaled width. With both arrows 60 wide
    // and a label of 100, the label starts at 0.3 * 60 = 18 and the right arrow stands at 18 + 100
    // + 18 = 136.
    const double leftWidth = bar.leftArrow->width();
    bar.leftArrow->xScale = bar.leftArrow->yScale = kArrowScale;
    bar.leftArrow->x = 0;
    bar.leftArrow->y = kBarCentreY;
    bar.leftArrow->isVisible = false;
    bar.leftArrow->addTouchListener([weak](platform::TouchEvent& ev) { return arrowTouch(weak, -1, ev); });

    // The label keeps its left edge when its text changes.
    bar.label = platform::newText(&bar, labelText(*bar.pager), 0, 0, platform::kSystemFontBold, kLabelSize);
    bar.label->name = "pagelabel";
    bar.label->setReferencePointKeepXY(platform::RefPoint::CenterLeft);
    bar.label->x = kArrowGap * leftWidth;
    bar.label->y = kBarCentreY;
    // The width of the first text becomes the limit fitLabel() holds later texts to, because the
    // right arrow does not move again.
    bar.labelRoom = bar.label->width();

    bar.rightArrow = platform::newImage(&bar, "rightarrow.png");
    bar.rightArrow->name = "rightarrow";
    const double rightWidth = bar.rightArrow->width();
    bar.rightArrow->xScale = bar.rightArrow->yScale = kArrowScale;
    bar.rightArrow->x = kArrowGap * leftWidth + bar.label->width() + kArrowGap * rightWidth;
    bar.rightArrow->y = kBarCentreY;
    bar.rightArrow->addTouchListener([weak](platform::TouchEvent& ev) { return arrowTouch(weak, +1, ev); });
}

PaginateBarPtr create(int n, OnPage onPage, const platform::GroupPtr& parent) {
    auto p = std::make_shared<Pager>();
    p->n = n;
    p->onPage = std::move(onPage);
    // Has to precede the bars, whose first label already shows the page count.
    p->recount();

    platform::Group& host = parent ? *parent : platform::stage();
    auto top = PaginateBar::make(p);
    host.insert(top);
    auto bottom = PagerBar::make(p);
    host.insert(1, bottom);
    top->bottomBar = bottom;
    // Until this is set, refresh() would reach no bar.
    p->bars = {top, bottom};

    for (PagerBar* bar : {static_cast<PagerBar*>(top.get()), static_cast<PagerBar*>(bottom.get())})
        bar->x = (platform::kScreenWidth - bar->width()) / 2;
    top->y = 0;
    bottom->y = platform::kScreenHeight - bottom->height() - 10;

    p->refresh();
    // The first range is reported before create() returns, so onPage cannot rely on the caller
    // having the bar yet.
    if (p->onPage) p->onPage(p->first(), p->last());
    return top;
}

}  // namespace ui::paginate
