// Pagers: "p of M" between a left and a right arrow, three records a page.
// Turning a page tells the owner the range of records to show. `paginate`
// puts two linked bars on a screen (top and bottom); `paginate2` makes one.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display.h"

namespace ui::paginate {

// Called with the first and last record number (from 1) of the page shown;
// an empty record set gives (1, 0).
using OnPage = std::function<void(int first, int last)>;

class PagerBar;

// The page state shared by the bars of one pager.
struct Pager {
    int n = 0;             // record count
    int pageSize = 3;
    int pageCount = 1;     // M
    int page = 1;          // p
    OnPage onPage;
    std::vector<std::weak_ptr<PagerBar>> bars;

    int first() const { return (page - 1) * pageSize + 1; }
    int last() const;
    void recount();
    // Labels and arrows of every bar after new and update.
    void refresh();
    void turn(int by);
};

class PagerBar : public platform::Group {
public:
    std::shared_ptr<Pager> pager;
    std::shared_ptr<platform::Image> leftArrow, rightArrow;
    std::shared_ptr<platform::Text> label;
    double labelRoom = 0;  // the first label's width, which placed the right arrow

    // New record count: recounts the pages, pulls the page back when it is
    // beyond the last, refreshes every bar and reports the range.
    void update(int newCount);

    static std::shared_ptr<PagerBar> make(const std::shared_ptr<Pager>& pager);

protected:
    PagerBar() = default;
};
using PagerBarPtr = std::shared_ptr<PagerBar>;

// The top bar of `paginate`, which can take both bars off the screen.
class PaginateBar : public PagerBar {
public:
    std::weak_ptr<PagerBar> bottomBar;
    // Removes both bars from their parent.
    void cleanUp();

    static std::shared_ptr<PaginateBar> make(const std::shared_ptr<Pager>& pager);

protected:
    PaginateBar() = default;
};
using PaginateBarPtr = std::shared_ptr<PaginateBar>;

// Adds a top bar in front of `parent`'s children and a bottom bar as its second
// child, centred across the screen; reports page 1; returns the top bar.
PaginateBarPtr create(int n, OnPage onPage, const platform::GroupPtr& parent);

// Builds the arrows and label of a bar (shared with paginate2).
void buildBar(PagerBar& bar);

}  // namespace ui::paginate
