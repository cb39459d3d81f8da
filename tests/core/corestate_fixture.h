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
#include "support/test_backend.h"

namespace corestate {

// The parameters of a request between the game key and the app version.
inline testsupport::Params ownParams(const testsupport::RecordedRequest& r) {
    EXPECT_GE(r.params.size(), 3u);
    if (r.params.size() < 3) return {};
    EXPECT_EQ(r.params.front().first, "key");
    EXPECT_EQ(r.params[r.params.size() - 2].first, "appversion");
    return testsupport::Params(r.params.begin() + 1, r.params.end() - 2);
}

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
