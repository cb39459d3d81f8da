// A fresh core state on a fresh data.db in a temporary documents folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/servertime.h"
#include "core/services.h"
#include "core/userid.h"
#include "core/zooawards.h"
#include "game/wiring.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "support/driver.h"
#include "support/service_doubles.h"

namespace corestate {

class CoreStateTest : public ::testing::Test {
protected:
    // The core alone: none of the services the subsystems above install.
    explicit CoreStateTest(testsupport::DriverOptions opts = {}) : driver(opts) { testsupport::installNullServices(); }

    void SetUp() override {
        ASSERT_TRUE(core::openDatabase()) << core::db.lastError();
        core::createTables();
    }

    // A new launch on the same documents folder: the core's memory forgotten,
    // data.db reopened.
    void relaunch() {
        game::resetAll(platform::ResetOrder::Core);
        testsupport::installNullServices();
        ASSERT_TRUE(core::openDatabase());
        core::createTables();
    }

    // Steps frames until the backend's replies have all been handled.
    void settle() {
        ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
        driver.step();
    }

    std::vector<platform::db::Row> rows(const std::string& sql, const platform::db::Params& params = {}) {
        return core::db.query(sql, params);
    }
    platform::db::Row playerRow() {
        auto r = core::GetData("player");
        return r.empty() ? platform::db::Row{} : r.front();
    }

    testsupport::GameDriver driver;
};

}  // namespace corestate
