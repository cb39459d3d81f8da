// Taps a dialog box's button at the centre of its bounds, through the
// engine's touch path, as a player would.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "support/driver.h"
#include "ui/dialog.h"

namespace testsupport {

inline void tapDialogButton(GameDriver& driver, const ui::dialog::DialogBoxPtr& box, std::size_t index) {
    ASSERT_NE(box, nullptr);
    ASSERT_LT(index, box->buttons.size());
    auto b = box->buttons[index]->contentBounds();
    driver.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

}  // namespace testsupport
