// A fresh engine, fresh translations and fresh widget state for every UI test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/display.h"
#include "platform/device.h"
#include "platform/webpage.h"
#include "support/driver.h"
#include "support/shots.h"
#include "ui/activityindicator.h"
#include "ui/gamebar.h"
#include "ui/rowlist.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    // The driver has reset everything; the widgets need the translations.
    UiTest() { core::buildTranslationTables(); }

    // Screenshots go to $WILDNEST_SHOT_DIR, else the system's temporary folder.
    static std::string shotPath(const std::string& name) { return testsupport::shotPath(name); }

    static platform::Point centre(const platform::ObjectPtr& o) {
        auto b = o->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }

    testsupport::GameDriver driver;
};

}  // namespace uitest
