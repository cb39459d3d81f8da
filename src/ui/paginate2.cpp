/*
 * Makes a one-bar pager: pages are counted first, then the bar is registered and refreshed, and
 * the first range is reported last.
 */
#include "ui/paginate2.h"

namespace ui::paginate2 {

paginate::PagerBarPtr create(int n, paginate::OnPage onPage) {
    auto p = std::make_shared<paginate::Pager>();
    p->n = n;
    p->onPage = std::move(onPage);
    p->recount();
    auto bar = paginate::PagerBar::make(p);
    bar->x = 150;
    p->bars = {bar};
    p->refresh();
    if (p->onPage) p->onPage(p->first(), p->last());
    return bar;
}

}  // namespace ui::paginate2
