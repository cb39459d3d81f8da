// The store on the real zoo screen: the zoo screen entered on a fresh data.db,
// the store's overlays registered, the catalogue already refreshed today
// (a test of the refresh clears the marker), and helpers that read a list's
// rows as a player sees them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/catalogmerge.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/servertime.h"
#include "core/zooitems.h"
#include "game/wiring.h"
#include "shops/storelist.h"
#include "shops/zoostoremain.h"
#include "ui/overlay.h"
#include "zoo/zoo_fixture.h"
#include "zoo/zoohost.h"
#include "zoo/zoooptions.h"

namespace shoptest {

// The first object named `name` under `o`, depth first.
inline platform::ObjectPtr findIn(const platform::ObjectPtr& o, const std::string& name) {
    if (!o || o->name == name) return o;
    auto g = std::dynamic_pointer_cast<platform::Group>(o);
    return g ? g->findByName(name) : nullptr;
}
inline std::string textOf(const platform::ObjectPtr& o) { return o ? o->text() : "<none>"; }

// An overlay registered under a module name that the lists open: a close
// button and nothing else.
class Stub : public ui::Overlay {
public:
    explicit Stub(const std::string& module) : Overlay(module) {}

protected:
    void build() override {
        auto close = platform::newRect(root().get(), 200, 190, 80, 30);
        close->name = name() + " close";
        close->addTouchListener([this](platform::TouchEvent& e) {
            if (e.phase == platform::TouchPhase::Ended) this->close();
            return true;
        });
    }
};

class StoreTest : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        shops::registerOverlays();
        core::updateNotification(content::kLastFetchedZooItemsMarker);
        core::addCoins(20000);  // a new player's coins
        core::insertFirstZeduVideRow();
        core::zeduvideInfo = core::GetData("zeduvide");
        ASSERT_FALSE(core::zeduvideInfo.empty());
    }
    void TearDown() override {
        game::resetAll();
        ZooTest::TearDown();
    }

    ui::OverlayPtr menu() {
        auto& open = zs().screenGroup->openOverlays();
        for (auto& o : open)
            if (o->name() == shops::kStoreMenu) return o;
        return nullptr;
    }
    // The list open over the menu, or null.
    std::shared_ptr<shops::StoreList> list() {
        auto m = menu();
        return m ? std::dynamic_pointer_cast<shops::StoreList>(m->asHost()->topOverlay()) : nullptr;
    }
    // Enters the zoo (past the tutorial), opens the store through the options menu's entry and,
    // when given, the list behind a tile; runs the frames up to its rows.
    void openList(const std::string& tile = "") {
        enterZoo();
        core::setTutorialOn(0);  // a new zoo starts the tutorial; these players are past it
        ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
        driver.step(20);
        ASSERT_TRUE(driver.tapName("options store"));
        driver.step();
        ASSERT_TRUE(menu());
        if (tile.empty()) return;
        ASSERT_TRUE(driver.tapName(tile));
        driver.step(6);
        ASSERT_TRUE(list());
    }
    // A row of the page on show by its position in the whole list.
    platform::ObjectPtr row(int position) { return findIn(list()->root(), "storerow" + std::to_string(position)); }
    std::string status(int position) { return textOf(findIn(row(position), "rowstatus")); }
    std::string price(int position) { return textOf(findIn(row(position), "rowprice")); }
    platform::ObjectPtr control(int position, const std::string& name) { return findIn(row(position), name); }
    // The position of the first row titled so, 0 when none.
    int rowTitled(const std::string& title) {
        const auto& rows = list()->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].title == title) return static_cast<int>(i) + 1;
        return 0;
    }
    // Pages forward until the row at `position` is shown.
    void pageTo(int position) {
        while (list() && list()->lastShown() < position) {
            ASSERT_TRUE(driver.tapName("rightarrow"));
            driver.step();
        }
    }
    // Opens the store again from the zoo screen, and the list behind a tile.
    void reopen(const std::string& tile) {
        ASSERT_TRUE(zoo::openStore(zs()));
        driver.step();
        ASSERT_TRUE(driver.tapName(tile));
        driver.step(6);
        ASSERT_TRUE(list());
    }
    std::string pageLabel() { return textOf(findIn(list()->root(), "pagelabel")); }
};

}  // namespace shoptest
