// The zoo screen on a fresh data.db and catalogue: the scene registered, the
// player in his own zoo, helpers to enter the screen and put items on its map
// the way the build does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/catalogue_fixture.h"
#include "content/cataloguelookups.h"
#include "content/zooanimal.h"
#include "core/backend.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/zooitems.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "support/driver.h"
#include "support/test_backend.h"
#include "zoo/isogrid.h"
#include "zoo/zoocage.h"
#include "zoo/zootaps.h"

namespace zootest {

// A request the game sent, with its parameters.
struct Sent {
    std::string script;
    testsupport::Params params;
    std::string param(const std::string& name) const {
        for (auto& [k, v] : params)
            if (k == name) return v;
        return "<none>";
    }
};

// From here on the requests the game sends are recorded into `sent` (emptied
// first), in sending order; the caller clears core::callToBackendHook after.
inline void captureRequests(std::vector<Sent>& sent) {
    sent.clear();
    core::callToBackendHook = [&sent](const std::string& script, const std::string& params, auto, bool) {
        sent.push_back({script, testsupport::TestBackend::parseParams(params)});
    };
}
inline std::vector<std::string> scriptsOf(const std::vector<Sent>& sent) {
    std::vector<std::string> out;
    for (auto& s : sent) out.push_back(s.script);
    return out;
}

// An empty scene to switch to.
class BlankScene : public platform::Scene {
public:
    platform::GroupPtr create() override { return platform::Group::create(nullptr); }
};

// The object or one of its parts takes touches (an item's sprite takes them for it).
inline bool listens(const platform::ObjectPtr& o) {
    if (o->hasTouchListeners()) return true;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
        for (auto& child : g->children())
            if (listens(child)) return true;
    return false;
}

class ZooTest : public ::testing::Test {
protected:
    void SetUp() override {
        cataloguetest::buildCatalogue();
        ASSERT_TRUE(core::openDatabase());
        core::createTables();
        core::playerID = "player1";
        core::insertFirstPlayerRows();
        core::setZooOwner(core::playerID);
        // Past the tutorial's steps, whose dialogs would cover the new zoo's map
        // (a test of the tutorial sets its mode itself).
        core::setTutorialMode(10);
        zoo::registerScenes();
        platform::scenes::registerScene("blank", [] { return std::make_unique<BlankScene>(); });
    }

    // Switches to the zoo screen and runs its frames (8: the whole build).
    void enterZoo(int frames = 8) {
        ASSERT_TRUE(platform::scenes::changeScene("zoocage"));
        driver.step(frames);
    }

    zoo::ZooScreen& zs() { return *zoo::zooScreen(); }

    // The owner's zoo built from its rows, every item taking taps.
    void enterOwnersZoo() {
        enterZoo();
        for (auto& item : zs().zooAnimals)
            if (item->object && !item->object->hasTouchListeners()) item->object->addTouchListener(zoo::itemTouchListener(zs()));
    }

    // The map object of row `id`.
    zoo::ZooItemPtr itemWithId(long long id) {
        for (auto& item : zs().zooAnimals)
            if (item && item->dbid && *item->dbid == id) return item;
        return nullptr;
    }
    // Row `id` of the zoo items (empty when it has gone).
    static core::DataRow zooItemRow(long long id) {
        auto rows = core::GetZooItemByDBID(id);
        return rows.empty() ? core::DataRow{} : rows.front();
    }

    // A sidewalk cross from tile 0 to `last`: row 4 across in two alternating
    // pieces, column 4 down.
    void addSidewalkCross(int last) {
        for (int col = 0; col <= last; ++col) addRow(col % 2 ? "side2" : "tile-zebraprint", col, 4);
        for (int row = 0; row <= last; ++row)
            if (row != 4) addRow("side5", 4, row);
    }

    // A placed row of the zoo map, as the game stores it.
    long long addRow(const std::string& name, int gridX, int gridY, int rotation = 1) {
        std::string category = content::getItemType(name);
        if (category == "decoration") category = "deco";
        long long zooid = content::getItemZooId(category, name).value_or(0);
        long long id = core::insertZooItem(zooid, name, name + ".png", 0, 0, "Nick", category);
        EXPECT_GT(id, 0);
        core::updateZooItem(id, "gridX", gridX);
        core::updateZooItem(id, "gridY", gridY);
        core::updateZooItem(id, "rotation", rotation);
        core::setMoveOn(false);
        core::setMoveID(-1);
        return id;
    }

    // A map object of that name in the world group, not yet placed.
    zoo::ZooItemPtr newItem(const std::string& name, std::optional<long long> dbid) {
        auto item = std::make_shared<zoo::ZooItem>();
        content::zooanimal::Options o;
        o.animalname = name;
        item->object = content::zooanimal::create(o);
        item->zooname = name;
        item->dbid = dbid;
        zs().worldGroup->insert(item->object);
        return item;
    }

    // An item object on its footprint in the world group, its tiles taken.
    zoo::ZooItemPtr placeItem(const std::string& name, int gridX, int gridY, double rotation = 1,
                              std::optional<long long> dbid = std::nullopt) {
        auto& s = zs();
        auto item = newItem(name, dbid);
        item->gridX = gridX;
        item->gridY = gridY;
        item->object->xScale = rotation;
        auto [w, h] = content::getItemTileDimensions(name);
        auto p = zoo::getItemPosition(gridX, gridY, w, h, rotation);
        item->object->x = p.x;
        item->object->y = p.y;
        zoo::markItemTiles(s, gridX, gridY, w, h, rotation);
        s.zooAnimals.push_back(item);
        return item;
    }

    // An animal standing in the habitat at `habitatIndex`.
    zoo::ZooItemPtr placeAnimal(const std::string& name, int habitatIndex, std::optional<long long> dbid = {}) {
        auto& s = zs();
        auto item = newItem(name, dbid);
        item->isAnimal = true;
        item->habitat = habitatIndex;
        item->object->xScale = item->object->yScale = 0.6;
        auto& h = s.zooAnimals.at(static_cast<std::size_t>(habitatIndex));
        auto p = zoo::tilePoint(h->gridX, h->gridY);
        item->object->x = p.x;
        item->object->y = p.y + 66;
        s.zooAnimals.push_back(item);
        return item;
    }

    // The screen point of a display object's centre.
    static platform::Point screenCentre(const platform::ObjectPtr& o) {
        auto b = o->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }

    testsupport::GameDriver driver;
};

}  // namespace zootest
