// The zoo screen on a fresh data.db and catalogue: the scene registered, the
// player in his own zoo, helpers to enter the screen and put items on its map
// the way the build does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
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
#include "ui/progressbar.h"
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
        zoo::markItemTiles(gridX, gridY, w, h, rotation);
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

    // A tap on the item's map object, as a player opens its dialog or menu,
    // through the engine's input path, at a point where the item is the first
    // to take the touch (not under another item, a trash piece or a menu).
    // An item with no such point on the screen is first brought
    // to its middle by a drag of the map. An item the test placed itself
    // takes taps as the build's items do; one with nothing drawn (its picture
    // is not in the test data) gets the tap from the map's dispatcher itself.
    // False, and no tap, when it cannot be reached.
    bool tapItem(const zoo::ZooItemPtr& item) {
        if (!item || !item->object) return false;
        if (!item->object->hasTouchListeners()) item->object->addTouchListener(zoo::itemTouchListener(zs()));
        auto b = item->object->contentBounds();
        if (b.xMin == b.xMax && b.yMin == b.yMax && item->object->isVisible) return dispatchTap(item);
        auto at = tapPointOf(item->object);
        if (!at && item->object->isVisible) {
            bringIntoView(item);
            at = tapPointOf(item->object);
        }
        if (!at) return false;
        driver.tap(at->x, at->y);
        return true;
    }
    bool tapItem(long long id) { return tapItem(itemWithId(id)); }
    // The end of a tap on the item handed to the map's tap dispatcher, for an
    // item no tap on the screen can reach.
    bool dispatchTap(const zoo::ZooItemPtr& item) {
        if (!item || !item->object) return false;
        auto b = item->object->contentBounds();
        platform::TouchEvent e;
        e.phase = platform::TouchPhase::Ended;
        e.target = item->object;
        e.x = e.xStart = b.xMin;
        e.y = e.yStart = b.yMin;
        return zoo::zooItemTouch(zs(), e);
    }

    // A point of the screen where the first object taking touches is
    // `object` or lies inside it: its centre on the screen when that is one,
    // else the first of a grid over its part on the screen.
    static std::optional<platform::Point> tapPointOf(const platform::ObjectPtr& object) {
        if (!testsupport::GameDriver::isShown(object)) return std::nullopt;
        auto reaches = [&](double x, double y) {
            for (auto& hit : platform::hitTest(x, y))
                if (hit->hasTouchListeners()) return testsupport::GameDriver::isInside(hit.get(), object.get());
            return false;
        };
        const auto c = testsupport::GameDriver::centreOnScreen(object);
        if (reaches(c.x, c.y)) return c;
        auto b = object->contentBounds();
        const double x0 = std::max(b.xMin, 0.0), x1 = std::min(b.xMax, 480.0);
        const double y0 = std::max(b.yMin, 0.0), y1 = std::min(b.yMax, 320.0);
        constexpr int kGrid = 12;
        for (int j = 1; j < kGrid; ++j)
            for (int i = 1; i < kGrid; ++i) {
                platform::Point p{x0 + (x1 - x0) * i / kGrid, y0 + (y1 - y0) * j / kGrid};
                if (reaches(p.x, p.y)) return p;
            }
        return std::nullopt;
    }

    // Drags the map (through the engine's input path, in short strokes about
    // the screen's middle, clear of the HUD) until the item's centre lies at
    // (x, y) of the screen, as a player brings a far item into view.
    void bringIntoView(const zoo::ZooItemPtr& item, double x = 240, double y = 160) {
        ASSERT_TRUE(item && item->object);
        for (int stroke = 0; stroke < 12; ++stroke) {
            auto b = item->object->contentBounds();
            const double dx = std::clamp(x - (b.xMin + b.xMax) / 2, -120.0, 120.0);
            const double dy = std::clamp(y - (b.yMin + b.yMax) / 2, -70.0, 70.0);
            if (std::abs(dx) < 1 && std::abs(dy) < 1) break;
            // A stroke shorter than a tap's limit would be a tap: it goes
            // past and back instead.
            const bool short_ = std::abs(dx) < 25 && std::abs(dy) < 25;
            driver.drag(240, 160, 240 + dx + (short_ ? 60 : 0), 160 + dy);
            if (short_) driver.drag(240, 160, 180, 160);
            driver.step();
        }
    }

    // The first object named `name` inside `group` (nullptr when none is).
    static platform::ObjectPtr findIn(const platform::ObjectPtr& group, const std::string& name) {
        if (!group) return nullptr;
        if (group->name == name) return group;
        if (auto g = std::dynamic_pointer_cast<platform::Group>(group))
            for (auto& child : g->children())
                if (auto found = findIn(child, name)) return found;
        return nullptr;
    }

    // The screen's main loop is registered (it runs every frame); no sign of
    // it shows on screen while nothing on the map moves.
    bool loopRegistered() { return zs().mainLoopListener != 0; }

    // Tile (row, col) of the zoo is free of items.
    bool tileFree(int row, int col) { return zs().localVars.tilesNoItem.isFree(row, col); }

    // The part shown as the object named `name` (a menu, a dialog, a
    // question) is open on the host's stack: the map holds still under it.
    bool partOpen(const std::string& name) {
        auto part = driver.findByName(name);
        return part && zs().screenGroup->isPartOpen(part);
    }
    // The object named `name` is shown (nullptr-safe shorthand).
    bool shownName(const std::string& name) const { return driver.shownByName(name) != nullptr; }

    // The percentage and timer texts of the progress bar named `name`
    // ("<none>" when there is none).
    std::string barText(const std::string& name) const { return barTextOf(driver.findByName(name)); }
    std::string barTimer(const std::string& name) const { return barTimerOf(driver.findByName(name)); }
    static std::string barTextOf(const platform::ObjectPtr& bar) {
        auto b = std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(bar);
        return b ? b->progressText->text() : "<none>";
    }
    static std::string barTimerOf(const platform::ObjectPtr& bar) {
        auto b = std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(bar);
        return b && b->timerText ? b->timerText->text() : "<none>";
    }
    // The text of the object named `name` ("<none>" when there is none).
    std::string textNamed(const std::string& name) const {
        auto o = driver.findByName(name);
        return o ? o->text() : "<none>";
    }

    // The screen point of a display object's centre.
    static platform::Point screenCentre(const platform::ObjectPtr& o) {
        auto b = o->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }

    testsupport::GameDriver driver;
};

}  // namespace zootest
