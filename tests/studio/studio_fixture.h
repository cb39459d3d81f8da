// The drawing studio on the zoo screen's fresh data.db and catalogue, opened
// on a plain host that counts the protocol calls it gets.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/zooitems.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "studio/inkpatch.h"
#include "support/driver.h"
#include "ui/overlay.h"
#include "zoo/zoo_fixture.h"

namespace studiotest {

class CountingHost : public ui::Host {
public:
    CountingHost() : group(platform::Group::create(nullptr)) {}
    platform::GroupPtr hostGroup() override { return group; }
    void open() override { ++opens; }
    void close() override { ++closes; }
    platform::GroupPtr group;
    int opens = 0, closes = 0;
};

class StudioTest : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        host = std::make_shared<CountingHost>();
    }

    // A placed item of the zoo map.
    static long long addItem(const std::string& name, const std::string& category) {
        return core::insertZooItem(0, name, name + ".png", 0, 0, "Nick", category);
    }

    std::shared_ptr<studio::inkpatch::Studio> open(int mode = 0) {
        auto s = std::static_pointer_cast<studio::inkpatch::Studio>(
            ui::overlays::open(studio::inkpatch::kModuleName, host, {{"mode", mode}}));
        driver.step();
        return s;
    }

    // A stroke through the engine's touch path: began at the first point, moved through the rest.
    void stroke(const std::vector<platform::Point>& points, int id = 1) {
        for (std::size_t i = 0; i < points.size(); ++i)
            driver.touch(i == 0 ? platform::TouchPhase::Began : platform::TouchPhase::Moved, points[i].x,
                         points[i].y, id);
        driver.touch(platform::TouchPhase::Ended, points.back().x, points.back().y, id);
    }

    bool tapColumn(const std::string& value) { return driver.tapName("inkpatch " + value); }

    static std::string shotPath(const std::string& name) {
        const char* dir = std::getenv("WILDNEST_SHOT_DIR");
        std::filesystem::path base = dir && *dir ? dir : std::filesystem::temp_directory_path();
        return (base / name).string();
    }

    std::shared_ptr<CountingHost> host;
};

}  // namespace studiotest
