/*
 * Keeps the one zoo show seam in a function static, made on first use, and uninstalls it on a
 * platform reset.
 */
#include "ui/zooshow.h"

#include "platform/resets.h"

namespace ui::zooshow {

namespace {

Start& seam() {
    static Start s{"zooShow"};
    return s;
}

void reset() { seam().uninstall(); }

const platform::ResetRegistration zooShowReset{platform::ResetOrder::Screens, "ui.zooshow", reset};

}  // namespace

Start& start() { return seam(); }

}  // namespace ui::zooshow
