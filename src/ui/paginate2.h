// A single pager bar that its caller inserts and places vertically.
#pragma once

#include "ui/paginate.h"

namespace ui::paginate2 {

// One bar at x 150, inserted nowhere; reports page 1 and returns the bar.
paginate::PagerBarPtr create(int n, paginate::OnPage onPage);

}  // namespace ui::paginate2
