// The social overlays on a stand-in for the zoo screen's host, with the
// catalogue built as the start builds it and a stand-in coins menu.
#pragma once

#include <memory>
#include <string>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "core/dailycounters.h"
#include "social_fixture.h"
#include "ui/overlay.h"
#include "ui/visithost.h"

namespace socialtest {

// Counts what the overlays ask of the zoo screen's host.
class ZooHostDouble : public ui::Host, public ui::ZooVisitHost {
public:
    ZooHostDouble() : group(platform::Group::create(nullptr)) {}
    platform::GroupPtr hostGroup() override { return group; }
    void open() override { ++opens; }
    void close() override { ++closes; }
    void visitOtherZoo() override {
        ++visits;
        visitedOwner = core::currentZooOwner;
    }
    platform::GroupPtr group;
    int opens = 0, closes = 0, visits = 0;
    std::string visitedOwner;
};

// The coins menu belongs to the store screens: a full-screen stand-in.
class CoinsMenuDouble : public ui::Overlay {
public:
    CoinsMenuDouble() : Overlay("coinstoremain") {}

protected:
    void build() override { platform::newRect(root().get(), 0, 0, 480, 320)->name = "coinsmenudouble"; }
};

class OverlayTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        content::buildItemsInfo();
        content::loadCatalogueLists();
        social::registerOverlays();
        ui::overlays::registerOverlay("coinstoremain",
                                      [](const platform::Json&) { return std::make_shared<CoinsMenuDouble>(); });
        host = std::make_shared<ZooHostDouble>();
    }

    // Opens the overlay of that module on the host and waits for its first request's answer.
    ui::OverlayPtr openOverlay(const std::string& module, const std::string& firstScript) {
        auto overlay = ui::overlays::open(module, host);
        EXPECT_TRUE(overlay);
        EXPECT_TRUE(settle(firstScript, 1));
        return overlay;
    }

    std::shared_ptr<ZooHostDouble> host;
};

}  // namespace socialtest
