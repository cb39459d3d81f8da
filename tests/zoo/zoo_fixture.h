// The zoo screen on a fresh data.db and catalogue: the scene registered, the
// player in his own zoo, helpers to enter the screen and put items on its map
// the way the build does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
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
#include "platform/net.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "support/driver.h"
#include "support/test_backend.h"
#include "ui/progressbar.h"
#include "zoo/isogrid.h"
#include "zoo/zoocage.h"
#include "zoo/zootaps.h"

namespace zootest {

// A request the game sent, with the parameters it gave (without the key, app
// version and time value that every request carries).
struct Sent {
    std::string script;
    testsupport::Params params;
    std::string param(const std::string& name) const {
        for (auto& [k, v] : params)
            if (k == name) return v;
        return "<none>";
    }
};

// A request the backend recorded, as the game gave it.
inline Sent sentOf(const testsupport::RecordedRequest& r) {
    Sent s{r.script, {}};
    for (auto& [k, v] : r.params)
        if (k != "key" && k != "appversion" && k != "rndval") s.params.emplace_back(k, v);
    return s;
}

// The requests the game sent to the test backend since captureRequests, in the
// order they arrived. Each read first lets the requests under way arrive and
// their replies be handled (no frame runs), so everything the game sent before
// the read is in it. Requests sent in one go travel side by side and arrive in
// any order among themselves (sortedScriptsOf, sentWith, sentTo).
class SentRequests {
public:
    explicit SentRequests(testsupport::TestBackend& backend) : backend_(backend) {}

    std::size_t size() const { return read().size(); }
    bool empty() const { return read().empty(); }
    const Sent& operator[](std::size_t i) const { return read().at(i); }
    const Sent& front() const { return read().at(0); }
    // An iteration reads once, at begin.
    std::vector<Sent>::const_iterator begin() const { return read().begin(); }
    std::vector<Sent>::const_iterator end() const { return arrived_.end(); }
    // Forgets what was sent so far.
    void clear() {
        settle();
        from_ = backend_.requests().size();
        arrived_.clear();
    }

    // From here on the game gets no reply to `script`: the backend holds it
    // longer than any test runs. A read then waits for everything but those.
    void holdReplies(const std::string& script) {
        settle();
        backend_.failWith(script, testsupport::Failure::delay(kHeldMs));
        holds_.push_back({script, backend_.requestsFor(script).size(), kOpen});
    }
    // From here on `script` is answered as the backend is told (those held stay held).
    void answer(const std::string& script) {
        settle();
        backend_.clearFailure(script);
        for (auto& h : holds_)
            if (h.script == script && h.until == kOpen) h.until = backend_.requestsFor(script).size();
    }

private:
    friend void captureRequests(SentRequests& sent);

    static constexpr int kHeldMs = 120000;
    static constexpr std::size_t kOpen = static_cast<std::size_t>(-1);
    struct Hold {
        std::string script;
        std::size_t from, until;  // the script's requests held: [from, until)
    };

    // Requests the backend holds now.
    std::size_t held() const {
        std::size_t n = 0;
        for (auto& h : holds_) n += std::min(backend_.requestsFor(h.script).size(), h.until) - h.from;
        return n;
    }
    // Every request under way is one the backend holds (generous: a loaded
    // machine answers a zoo build's many requests slowly; a pass returns at once).
    void settle() const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (platform::net::activeCount() > held()) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "requests still under way";
                return;
            }
            platform::net::pumpUntilIdle(2);
        }
    }
    const std::vector<Sent>& read() const {
        settle();
        auto all = backend_.requests();
        for (std::size_t i = from_ + arrived_.size(); i < all.size(); ++i) arrived_.push_back(sentOf(all[i]));
        return arrived_;
    }

    testsupport::TestBackend& backend_;
    std::size_t from_ = 0;  // the backend's requests before the capture
    mutable std::vector<Sent> arrived_;
    std::vector<Hold> holds_;
};

// Points the game at the test backend, started if it is not yet.
inline void useBackend(testsupport::TestBackend& backend) {
    ASSERT_TRUE(backend.start());
    platform::settings::set("backendAddress", backend.baseUrl());
}

// From here on `sent` holds the requests the game sends (emptied first).
inline void captureRequests(SentRequests& sent) {
    useBackend(sent.backend_);
    sent.clear();
}
inline std::vector<std::string> scriptsOf(const SentRequests& sent) {
    std::vector<std::string> out;
    for (auto& s : sent) out.push_back(s.script);
    return out;
}
// The scripts in name order, and a list put in that order: for requests sent
// in one go.
inline std::vector<std::string> sorted(std::vector<std::string> scripts) {
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}
inline std::vector<std::string> sortedScriptsOf(const SentRequests& sent) { return sorted(scriptsOf(sent)); }
// The one request whose parameter `name` is `value`, or to `script`; a failure
// (and an empty request) when there is not exactly one.
inline Sent theOne(const SentRequests& sent, const std::function<bool(const Sent&)>& which, const std::string& what) {
    std::vector<Sent> found;
    for (auto& s : sent)
        if (which(s)) found.push_back(s);
    if (found.size() == 1) return found.front();
    ADD_FAILURE() << found.size() << " requests " << what;
    return {};
}
inline Sent sentWith(const SentRequests& sent, const std::string& name, const std::string& value) {
    return theOne(sent, [&](const Sent& s) { return s.param(name) == value; }, "with " + name + "=" + value);
}
inline Sent sentTo(const SentRequests& sent, const std::string& script) {
    return theOne(sent, [&](const Sent& s) { return s.script == script; }, "to " + script);
}

// A store offer of one animal, as the store lists hand it to the screen's host.
inline zoo::ItemInfo2 animalOffer(const std::string& name, long long cost, long long bucks = 0) {
    zoo::ItemInfo2 r;
    r.category = "animal";
    r.newitem = true;
    r.zooid = content::getItemZooId("animal", name).value_or(0);
    r.zooname = name;
    r.zooimage = name + ".png";
    r.cost = cost;
    r.zoobucks = bucks;
    r.gender = 1;
    r.nickname = "Stripes";
    return r;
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

    // A 9 by 9 zoo: a fenced desert with two zebras, a shop and a stand, trees,
    // flowers and a bench, and a sidewalk cross between them.
    void seedSmallZoo() {
        core::updatePlayerZooDimensionsDB(9, 9);
        addSidewalkCross(8);
        addRow("desert", 0, 0);
        addRow("hamburger", 5, 0);
        addRow("cottoncandy", 0, 5);
        addRow("tree", 5, 5);
        addRow("cherrytree", 7, 5);
        addRow("greenevergreen", 8, 7);
        addRow("redbush", 5, 8);
        addRow("ydaisy", 6, 6);
        addRow("zebrabench", 2, 7, -1);
        addRow("zebra", 0, 3);
        addRow("zebra", 0, 3);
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
        zoo::placeOnFootprint(*item->object, gridX, gridY, w, h, rotation);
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
    // A desert with two zebras (one named "Stripes") on the owner's map, its menu
    // opened by a tap; false when the tap cannot reach it.
    bool openDesertMenuWithTwoZebras(const std::string& firstName = "Stripes") {
        long long desert = addRow("desert", 0, 0);
        long long zebra = addRow("zebra", 0, 3);
        addRow("zebra", 0, 3);
        core::updateZooItemName(zebra, firstName);
        enterOwnersZoo();
        if (!tapItem(desert)) return false;
        driver.step(10);
        return true;
    }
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
        if (!group || group->name == name) return group;
        auto g = std::dynamic_pointer_cast<platform::Group>(group);
        return g ? g->findByName(name) : nullptr;
    }

    // The screen's main loop is registered (it runs every frame); no sign of
    // it shows on screen while nothing on the map moves.
    bool loopRegistered() { return zs().mainLoopListener != 0; }

    // Tile (row, col) of the zoo is free of items.
    bool tileFree(int row, int col) { return zs().tilesNoItem.isFree(row, col); }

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

    // Not started until a test asks for it (useBackend, captureRequests):
    // until then the game plays offline.
    testsupport::TestBackend backend;
    testsupport::GameDriver driver;
};

}  // namespace zootest
