// One player's whole game on the real program, through the engine's input path
// only, against the local test backend and a fresh documents folder; every
// screen it saves on the way must pass the layout check.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "core/database.h"
#include "core/gamestate.h"
#include "core/levels.h"
#include "core/translation.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/textfield.h"
#include "studio/inkpatch.h"
#include "support/driver.h"
#include "onpurpose.h"
#include "support/layoutcheck.h"
#include "support/local_servers.h"
#include "support/test_backend.h"
#include "zoo/zoocage.h"

namespace {

using testsupport::GameDriver;

class Playthrough : public ::testing::Test {
protected:
    void SetUp() override {
        backend.start();
        platform::settings::set("backendAddress", backend.baseUrl());
        const char* keep = std::getenv("WILDNEST_KEEP_SCREENSHOTS");
        shots = keep ? keep : testsupport::makeTempDir("playthrough");
    }
    void TearDown() override { backend.stop(); }

    // Saves the screen as it is now and checks its layout.
    void shot(const std::string& name) {
        ASSERT_TRUE(driver.screenshot(shots + "/" + name + ".png"));
        testsupport::expectCleanLayout(driver, layout, "playthrough " + name);
    }
    testsupport::LayoutCheck layout = testsupport::layoutOfTheGame();

    using Match = std::function<bool(const platform::DisplayObject&)>;
    // The shown objects that match, in the display tree's order.
    static std::vector<platform::ObjectPtr> shown(const Match& match) {
        std::vector<platform::ObjectPtr> found, out;
        platform::stage().findAll(match, found);
        for (auto& o : found)
            if (GameDriver::isShown(o)) out.push_back(o);
        return out;
    }
    static Match named(const std::string& name) {
        return [name](const platform::DisplayObject& o) { return o.name == name; };
    }
    static Match prefixed(const std::string& prefix) {
        return [prefix](const platform::DisplayObject& o) { return o.name.rfind(prefix, 0) == 0; };
    }
    static platform::ObjectPtr shownWithPrefix(const std::string& prefix) {
        auto all = shown(prefixed(prefix));
        return all.empty() ? nullptr : all.front();
    }
    // The shown object of that name with the least `key`, or nullptr.
    static platform::ObjectPtr least(const std::string& name,
                                     const std::function<double(const platform::ObjectPtr&)>& key) {
        platform::ObjectPtr best;
        for (auto& o : shown(named(name)))
            if (!best || key(o) < key(best)) best = o;
        return best;
    }

    // What a player could tap now, or every shown text (for finding one's way
    // while writing the test).
    static bool tracing() { return std::getenv("WILDNEST_PLAYTHROUGH_TRACE") != nullptr; }
    void dump(const char* where) {
        if (!tracing()) return;
        std::printf("--- %s (scene %s)\n", where, platform::scenes::currentSceneName().c_str());
        for (auto& o : shown([](const platform::DisplayObject& o) { return o.hasTouchListeners(); })) {
            if (o->name == "gridtile") continue;
            auto b = o->contentBounds();
            std::printf("  [%s] '%s' %.0f,%.0f-%.0f,%.0f\n", o->name.c_str(), o->text().c_str(), b.xMin, b.yMin,
                        b.xMax, b.yMax);
        }
    }
    void texts(const char* where) {
        if (!tracing()) return;
        std::printf("--- texts %s\n", where);
        for (auto& o : shown([](const platform::DisplayObject& o) { return !o.text().empty(); }))
            std::printf("  '%s' at %.0f,%.0f\n", o->text().c_str(), o->x, o->y);
    }

    // The visible map objects of that item name on the zoo screen.
    static std::vector<platform::ObjectPtr> onMap(const std::string& zooname) {
        std::vector<platform::ObjectPtr> out;
        if (auto* s = zoo::zooScreen())
            for (auto& item : s->zooAnimals)
                if (item && item->zooname == zooname && item->object && item->object->isOnStage() &&
                    item->object->isVisible)
                    out.push_back(item->object);
        return out;
    }
    static platform::ObjectPtr mapObject(const std::string& zooname) {
        auto all = onMap(zooname);
        return all.empty() ? nullptr : all.front();
    }
    static int countOnMap(const std::string& zooname) { return static_cast<int>(onMap(zooname).size()); }

    // Wipes every shown spot of that name prefix with a short stroke from its centre.
    void scrubAll(const std::string& prefix) {
        for (int guard = 0; guard < 100; ++guard) {
            auto spots = shown(prefixed(prefix));
            if (spots.empty()) return;
            auto c = GameDriver::centreOnScreen(spots.back());
            driver.drag(c.x, c.y, c.x + 12, c.y + 4, 3);
            driver.step();
        }
        ADD_FAILURE() << "spots " << prefix << " did not go";
    }

    // Taps the highest shown object of that name on the screen (the first row of a list).
    bool tapTopmost(const std::string& name) {
        return driver.tapObject(least(name, [](const platform::ObjectPtr& o) { return o->contentBounds().yMin; }));
    }
    // Taps the shown grid tile whose centre lies nearest the screen point.
    bool tapTileNear(double x, double y) {
        return driver.tapObject(least("gridtile", [x, y](const platform::ObjectPtr& o) {
            auto c = GameDriver::centreOnScreen(o);
            return (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y);
        }));
    }

    // The shown object with that text or name that a tap at its centre reaches
    // (nothing in front of it takes the tap), or nullptr.
    static platform::ObjectPtr front(const std::string& label) {
        for (auto& o : shown([&](const platform::DisplayObject& o) { return o.text() == label || o.name == label; })) {
            auto c = GameDriver::centreOnScreen(o);
            for (auto& hit : platform::hitTest(c.x, c.y)) {
                if (!hit->hasTouchListeners()) continue;
                if (GameDriver::isInside(o.get(), hit.get())) return o;
                break;
            }
        }
        return nullptr;
    }
    // A screen that waits for the backend needs real time as well as frames:
    // each frame then lets a millisecond pass, for at most `maxFrames` frames
    // or 20 seconds, whichever ends later (a loaded machine answers slowly).
    bool waitFor(const std::function<bool()>& pred, int maxFrames = 3000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int frame = 0;; ++frame) {
            if (pred()) return true;
            if (frame >= maxFrames && std::chrono::steady_clock::now() > deadline) return false;
            driver.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Frames with a millisecond each, for replies that may still come.
    void settle(int frames) {
        for (int i = 0; i < frames; ++i) {
            driver.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Taps the object at a point of its own that nothing in front of it covers
    // (map items overlap one another's bounds).
    bool tapUncovered(const platform::ObjectPtr& o) {
        if (!o) return false;
        const auto b = o->contentBounds();
        for (int j = 1; j < 10; ++j)
            for (int i = 1; i < 10; ++i) {
                const double fx = i / 10.0, fy = j / 10.0;
                const double x = b.xMin + (b.xMax - b.xMin) * fx, y = b.yMin + (b.yMax - b.yMin) * fy;
                if (x < 0 || y < 0 || x > platform::kScreenWidth || y > platform::kScreenHeight) continue;
                for (auto& hit : platform::hitTest(x, y)) {
                    if (!hit->hasTouchListeners()) continue;
                    if (GameDriver::isInside(hit.get(), o.get())) {
                        driver.tap(x, y);
                        return true;
                    }
                    break;
                }
            }
        return false;
    }
    // Taps what `front` finds, waiting until it shows.
    bool press(const std::string& label) {
        if (!waitFor([&] { return front(label) != nullptr; })) {
            ADD_FAILURE() << "nothing to press labelled '" << label << "'";
            dump(label.c_str());
            return false;
        }
        return driver.tapObject(front(label));
    }

    // Waits for the engine's alert and answers it with its first button.
    bool answerAlert() {
        if (!waitFor([] { return platform::alerts::activeAlertCount() > 0; })) {
            ADD_FAILURE() << "no alert came";
            return false;
        }
        auto alert = platform::alerts::alertGroup(platform::alerts::activeAlerts().back());
        return alert && driver.tapObject(alert->findByName("alertbutton1"));
    }

    // Maple Park's zoo as the backend sends it: a habitat with a panda and a tree.
    static platform::Json maplePark() {
        auto row = [](const char* zooname, const char* category, int zooid, int x, int y) {
            return platform::Json{{"id", std::to_string(900 + x * 10 + y)}, {"zooname", zooname},
                                  {"zooimage", std::string(zooname) + ".png"}, {"zooid", std::to_string(zooid)},
                                  {"itemcategory", category}, {"gridX", std::to_string(x)}, {"gridY", std::to_string(y)},
                                  {"gridZ", "-1"}, {"rotation", "1"}, {"status", "1"}, {"cageid", "1"},
                                  {"nickname", "Bao"}, {"size", "4"}, {"gender", "1"}, {"theme", ""},
                                  {"mask", "default"}, {"maskcolor", "default"}, {"maskrgb", "255,255,255,255"}};
        };
        return {{"result", true},
                {"zooitems", {row("desert", "habitat", 18, 0, 3), row("zebra", "animal", 3, 0, 3), row("tree", "deco", 1, 5, 5)}},
                {"playerinfo", {{"avatarid", "0,1,2,1,0"}, {"zooname", "Maple Park"}, {"ratescount", "4"}, {"ratessum", "14"}}}};
    }

    // The backend's date and time: the game's clock, in UTC.
    void serveTodaysDate() {
        const std::time_t now = static_cast<std::time_t>(platform::clock::now());
        std::tm t{};
        gmtime_r(&now, &t);
        char today[16], time[16];
        std::strftime(today, sizeof today, "%Y-%m-%d", &t);
        std::strftime(time, sizeof time, "%H:%M:%S", &t);
        backend.replyJson("getserverdate.php", {{"result", true}, {"today", today}, {"currenttime", time}});
    }

    // Answers the level-up and quest-reward dialogs that stand open.
    void dismissRewards() {
        for (int i = 0; i < 6; ++i) {
            const char* open = front("levelUpYay") ? "levelUpYay" : front("rewardYay") ? "rewardYay" : nullptr;
            if (!open) return;
            press(open);
            driver.step(10);
        }
    }

    // In move mode, taps the tiles nearest those points in turn until the
    // item drops (move mode ends), as a player tries free-looking spots.
    bool dropOnOneOf(std::initializer_list<platform::Point> spots) {
        for (auto p : spots) {
            if (!core::moveOn) break;
            if (!tapTileNear(p.x, p.y)) return false;
            driver.step(10);
        }
        return !core::moveOn;
    }

    // Drags the zoo map (by its bare ground) until the object stands well
    // inside the screen.
    bool dragIntoView(const platform::ObjectPtr& o) {
        for (int i = 0; i < 10; ++i) {
            const auto b = o->contentBounds();
            const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
            const double dx = std::clamp(240 - cx, -150.0, 150.0), dy = std::clamp(180 - cy, -100.0, 100.0);
            if (std::abs(240 - cx) < 150 && std::abs(180 - cy) < 100) return true;
            // A start on the map itself, not on a button or an item.
            bool dragged = false;
            for (double sx : {240.0, 160.0, 320.0})
                for (double sy : {180.0, 140.0, 220.0}) {
                    if (dragged) break;
                    auto hits = platform::hitTest(sx, sy);
                    auto first = std::find_if(hits.begin(), hits.end(), [](auto& h) { return h->hasTouchListeners(); });
                    if (first == hits.end() || (*first)->name != "mainGroup") continue;
                    driver.drag(sx, sy, sx + dx, sy + dy, 8);
                    driver.step(5);
                    dragged = true;
                }
            if (!dragged) return false;
        }
        return false;
    }

    // In move mode, tries the shown tiles from the top of the map down until the
    // item drops: the zoo is full by now, and a big house needs a free corner.
    bool dropOnAFreeSpot() {
        std::vector<platform::Point> spots;
        for (auto& tile : shown(named("gridtile"))) spots.push_back(GameDriver::centreOnScreen(tile));
        std::sort(spots.begin(), spots.end(), [](auto& a, auto& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
        for (auto p : spots) {
            if (!core::moveOn) break;
            if (!tapTileNear(p.x, p.y)) return false;
            driver.step(5);
        }
        return !core::moveOn;
    }

    // Pages a store list on until a row whose text contains `part` shows, and
    // taps that row's buy button.
    bool buyRowWith(const std::string& part) {
        for (int page = 0; page < 40; ++page) {
            auto text = shown([&](const platform::DisplayObject& o) { return o.text().find(part) != std::string::npos; });
            if (!text.empty()) {
                const platform::DisplayObject* row = text.front().get();
                while (row && row->name != "listrow") row = row->parent();
                if (!row) return false;
                for (auto& b : shown(named("buy")))
                    if (GameDriver::isInside(b.get(), row)) return driver.tapObject(b);
                texts("row without a buy button");
                return false;
            }
            if (!tapTopmost("rightarrow")) return false;
            driver.step(15);
        }
        return false;
    }

    GameDriver driver;
    testsupport::TestBackend backend;
    std::string shots;
};

TEST_F(Playthrough, OnePlayersGame) {
    driver.launch();
    ASSERT_TRUE(driver.stepUntilScene("zoocage", 600));
    driver.step(30);
    shot("01-language");
    ASSERT_TRUE(driver.tapName("language-english"));
    ASSERT_TRUE(driver.tapName("languageOk"));
    driver.step(10);
    shot("02-intro");
    ASSERT_TRUE(driver.tapText("OK"));
    driver.step(5);
    ASSERT_TRUE(driver.tapName("optionsButton"));
    driver.step(10);
    shot("03-options");
    ASSERT_TRUE(driver.tapName("options store"));
    driver.step(20);
    shot("04-store");
    ASSERT_TRUE(driver.tapName("animals"));
    driver.step(20);
    shot("05-animals");
    ASSERT_TRUE(driver.tapName("buy"));
    driver.step(20);
    shot("06-bought");
    ASSERT_TRUE(driver.tapText("OK"));
    driver.step(5);
    shot("07-zebra");
    ASSERT_TRUE(driver.tapObject(mapObject("zebra")));
    driver.step(10);
    ASSERT_TRUE(driver.tapText("OK"));
    driver.step(5);
    shot("08-animal-dialog");
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    driver.step(20);
    shot("09-clean");
    scrubAll("dirtspot");
    driver.step(40);
    ASSERT_TRUE(driver.tapText("OK"));
    driver.step(5);
    ASSERT_TRUE(driver.tapName("button-food.png"));
    driver.step(20);
    shot("11-food");
    ASSERT_TRUE(tapTopmost("buy"));
    driver.step(30);
    shot("12-slice-intro");
    ASSERT_TRUE(press("OK"));
    // Slice what flies by until the game ends.
    bool sliced = false;
    for (int frame = 0; frame < 4000 && !driver.shownByName("yay"); ++frame) {
        driver.step();
        if (auto food = driver.shownByName("slicefood")) {
            auto b = food->contentBounds();
            const double y = (b.yMin + b.yMax) / 2;
            driver.drag(b.xMin - 10, y, b.xMax + 10, y, 4);
            if (!sliced) shot("13-slicing");
            sliced = true;
        }
    }
    shot("14-slice-end");
    ASSERT_TRUE(press("yay"));
    driver.step(30);
    shot("15-after-slice");
    ASSERT_TRUE(press("OK"));
    ASSERT_TRUE(press("button-train.png"));
    driver.step(60);
    shot("16-show");
    ASSERT_TRUE(press("OK"));
    driver.step(30);
    shot("17-fling");
    {
        auto animal = driver.findByName("animal");
        ASSERT_TRUE(animal);
        const double x = animal->x, y = animal->y;
        driver.drag(x, y, x, y - 80, 6);
    }
    ASSERT_TRUE(driver.stepUntil([&] { return front("yay") != nullptr; }, 900));
    shot("18-show-won");
    ASSERT_TRUE(press("yay"));
    ASSERT_TRUE(driver.stepUntilScene("zoocage", 600));
    driver.step(30);
    shot("19-back-from-show");
    ASSERT_TRUE(press("OK"));
    ASSERT_TRUE(press("animalDialogClose"));
    driver.step(30);
    shot("20-quests-step");
    ASSERT_TRUE(press("OK"));
    driver.step(10);
    EXPECT_EQ(core::tutorialOn, 0) << "the tutorial is over";
    // Trash lying about is picked up with a tap.
    for (int i = 0; i < 10 && front("trash"); ++i) {
        ASSERT_TRUE(press("trash"));
        driver.step(20);
    }
    // The trash quest is done: its reward, then the level it reached.
    shot("21-quest-reward");
    ASSERT_TRUE(press("rewardYay"));
    driver.step(10);
    shot("22-level-up");
    ASSERT_TRUE(press("levelUpYay"));
    driver.step(10);
    EXPECT_GE(core::playerLevel, 2);
    // A decoration from the store, placed on the map.
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options store"));
    ASSERT_TRUE(press("decorations"));
    driver.step(20);
    shot("23-decorations");
    ASSERT_TRUE(tapTopmost("buy"));
    driver.step(20);
    shot("24-decorate-reward");
    ASSERT_TRUE(press("rewardYay"));
    driver.step(10);
    shot("25-placing");
    // A tap on a free tile away from the habitat puts it there.
    ASSERT_TRUE(driver.tapObject(least("gridtile", [](const platform::ObjectPtr& o) { return o->contentBounds().xMin; })));
    driver.step(20);
    EXPECT_FALSE(core::moveOn);
    shot("26-placed");

    // A second zebra, a girl, now that level 2 is reached.
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options store"));
    ASSERT_TRUE(press("animals"));
    driver.step(20);
    ASSERT_TRUE(buyRowWith("Girl Zebra"));
    driver.step(30);
    shot("27-new-animals-reward");
    ASSERT_TRUE(press("rewardYay"));
    driver.step(10);

    // The nursery, and breeding the two zebras there.
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options nursery"));
    driver.step(30);
    shot("28-nursery");
    ASSERT_TRUE(press("Yay!"));
    ASSERT_TRUE(press("button-mating.png"));
    driver.step(30);
    shot("29-breeding");
    ASSERT_TRUE(press("breed"));
    driver.step(30);
    shot("30-breeding-second");
    ASSERT_TRUE(press("breed"));
    driver.step(30);
    shot("31-bred");
    ASSERT_TRUE(press("nurseryclose"));
    driver.step(20);
    // Four hours later the baby is grown.
    platform::clock::advance(4 * 3600 + 60);
    driver.step(5);
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options nursery"));
    driver.step(30);
    shot("32-grown");
    {
        auto baby = shownWithPrefix("baby");
        ASSERT_TRUE(baby);
        ASSERT_TRUE(driver.tapObject(baby));
    }
    driver.step(20);
    shot("33-baby");
    ASSERT_TRUE(press("button-rotate.png"));
    driver.step(30);
    shot("34-baby-in-zoo");
    EXPECT_EQ(countOnMap("zebra"), 3);

    // Renaming the first zebra.
    ASSERT_TRUE(driver.tapObject(mapObject("zebra")));
    ASSERT_TRUE(press("animalNameButton"));
    driver.step(10);
    shot("35-rename");
    ASSERT_TRUE(press("renameField"));
    for (int i = 0; i < 20; ++i) platform::injectBackspace();
    platform::injectTextInput("Stripey");
    platform::injectReturn();
    driver.step(10);
    shot("36-renaming");
    ASSERT_TRUE(press("OK"));
    driver.step(10);
    EXPECT_TRUE(driver.shownByText("Stripey")) << "the dialog shows the new name";
    EXPECT_FALSE(core::db.query("SELECT id FROM zooitems WHERE nickname = 'Stripey'").empty());
    shot("37-renamed");

    // A zoo show lost: the animal flung away from the goal.
    ASSERT_TRUE(press("button-train.png"));
    driver.step(60);
    shot("38-show-2");
    ASSERT_TRUE(press("OK"));
    driver.step(30);
    {
        auto animal = driver.findByName("animal");
        ASSERT_TRUE(animal);
        auto b = animal->contentBounds();
        const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        driver.drag(x, y, x + 60, y + 5, 6);  // sideways, nowhere near the goal
    }
    driver.step(600);
    shot("39-show-missed");
    const long long coinsBeforeClose = core::playerCoins;
    ASSERT_TRUE(press("close"));
    driver.step(30);
    EXPECT_EQ(core::playerCoins, coinsBeforeClose) << "a show given up pays nothing";
    EXPECT_FALSE(driver.shownByName("zooshow"));

    // Selling Stripey from its dialog.
    const long long coinsBeforeSale = core::playerCoins;
    ASSERT_TRUE(press("button-sellanimal.png"));
    driver.step(10);
    shot("40-sell");
    ASSERT_TRUE(press("sellyes"));
    driver.step(20);
    EXPECT_EQ(core::playerCoins, coinsBeforeSale + 751);
    EXPECT_EQ(countOnMap("zebra"), 2);
    EXPECT_TRUE(core::db.query("SELECT id FROM zooitems WHERE nickname = 'Stripey'").empty());
    shot("41-sold");

    // A building that earns money, and its takings collected.
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options store"));
    ASSERT_TRUE(press("buildings"));
    driver.step(20);
    shot("42-buildings");
    ASSERT_TRUE(buyRowWith("Cotton Candy"));
    driver.step(20);
    for (int i = 0; i < 3 && front("rewardYay"); ++i) {
        ASSERT_TRUE(press("rewardYay"));
        driver.step(10);
    }
    ASSERT_TRUE(tapTileNear(190, 275));
    driver.step(20);
    EXPECT_FALSE(core::moveOn);
    platform::clock::advance(120);
    driver.step(120);
    shot("43-stand");
    const long long coinsBeforeCollect = core::playerCoins;
    while (front("tab-collect.png")) {
        ASSERT_TRUE(press("tab-collect.png"));
        driver.step(20);
    }
    EXPECT_GT(core::playerCoins, coinsBeforeCollect) << "the takings were collected";
    shot("44-collected");

    // The game is closed and started again: the zoo is as it was left.
    driver.relaunch();
    ASSERT_TRUE(driver.stepUntilScene("zoocage", 600));
    driver.step(30);
    EXPECT_EQ(countOnMap("zebra"), 2);
    EXPECT_EQ(countOnMap("tree"), 1);
    EXPECT_EQ(countOnMap("cottoncandy"), 1);
    EXPECT_EQ(core::tutorialOn, 0);
    shot("45-relaunched");

    // A season of play later (points and savings as an older game would hold
    // them), the rest of the store opens up.
    long long seasonPoints = core::playerPoints;
    while (core::getLevel(seasonPoints) < 50) ++seasonPoints;
    ASSERT_TRUE(core::db.run("UPDATE player SET points = ?, announcedlevel = 50, coins = 2000000, zoobucks = 500",
                             {seasonPoints}));
    driver.relaunch();
    ASSERT_TRUE(driver.stepUntilScene("zoocage", 600));
    driver.step(30);
    for (int i = 0; i < 5 && (front("levelUpYay") || front("rewardYay")); ++i) {
        press(front("levelUpYay") ? "levelUpYay" : "rewardYay");
        driver.step(10);
    }
    shot("46-season");

    // A sidewalk painted along two tiles.
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options store"));
    ASSERT_TRUE(press("decorations"));
    driver.step(20);
    ASSERT_TRUE(buyRowWith("Sidewalk"));
    driver.step(20);
    ASSERT_TRUE(tapTileNear(300, 300));
    driver.step(5);
    ASSERT_TRUE(tapTileNear(335, 285));
    driver.step(5);
    shot("47-sidewalk");
    ASSERT_TRUE(press("sidewalkDone"));
    driver.step(20);
    EXPECT_EQ(core::db.query("SELECT id FROM zooitems WHERE itemcategory = 'sidewalk' AND status = 1").size(), 2u);
    shot("48-sidewalk-done");

    // An expansion: the zoo grows.
    const long long wideBefore = core::zooMaxX, deepBefore = core::zooMaxY;
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options store"));
    ASSERT_TRUE(press("expansion"));
    driver.step(20);
    texts("expansion");
    shot("49-expansion");
    ASSERT_TRUE(buyRowWith("12x14"));
    driver.step(30);
    EXPECT_GT(core::zooMaxX + core::zooMaxY, wideBefore + deepBefore);
    shot("50-expanded");

    // The club: membership, then the aquarium from the buildings store.
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options Lumi Club"));
    driver.step(30);
    shot("51-club");
    EXPECT_TRUE(driver.shownByText(core::getTranslationText("welcometozeduvide")));
    // A scratch ticket of the day (no bracelet this time).
    backend.reply("getbraceletticket.php", R"({"result":0,"winners":3,"total":10})");
    ASSERT_TRUE(press("use"));
    driver.step(30);
    ASSERT_TRUE(press("OK"));
    driver.step(10);
    ASSERT_TRUE(waitFor([] { return shownWithPrefix("square") != nullptr; }));
    shot("52-ticket");
    scrubAll("scratch");
    scrubAll("square");
    driver.step(5);
    shot("53-scratched");
    EXPECT_TRUE(driver.shownByText(core::getTranslationText("braceletsleft", "7")));
    ASSERT_TRUE(press("resultbutton"));
    driver.step(10);

    // The aquarium, a premium habitat of the club.
    ASSERT_TRUE(buyRowWith("Aquarium"));
    driver.step(30);
    shot("54-aquarium-bought");
    EXPECT_EQ(countOnMap("isoaquarium"), 1);
    // It floats in move mode: zoomed out with the wheel, the player tries a
    // few free-looking spots until it drops.
    EXPECT_TRUE(core::moveOn);
    platform::injectWheel(240, 200, -8);
    driver.step(10);
    ASSERT_TRUE(dropOnOneOf({{330, 270}, {250, 290}, {200, 280}, {380, 240}})) << "the aquarium found a place";
    for (int i = 0; i < 3 && front("levelUpYay"); ++i) {
        ASSERT_TRUE(press("levelUpYay"));
        driver.step(10);
    }
    shot("55-aquarium-placed");

    // Inside the aquarium.
    ASSERT_TRUE(driver.tapObject(mapObject("isoaquarium")));
    driver.step(20);
    shot("56-aquarium-menu");
    ASSERT_TRUE(press("habitatEnterButton"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() != "zoocage" || shownWithPrefix("aquarium"); }));
    driver.step(60);
    shot("57-aquarium");
    EXPECT_EQ(core::currentZooCage, 3);
    ASSERT_TRUE(press("interioroptions"));
    driver.step(10);
    ASSERT_TRUE(press("interiormenu-zoostore.png"));
    driver.step(30);
    ASSERT_TRUE(waitFor([] { return shownWithPrefix("listrow") != nullptr; }));
    texts("aquarium store");
    shot("58-aquarium-store");
    ASSERT_TRUE(tapTopmost("buy"));
    driver.step(30);
    shot("59-fish");
    ASSERT_TRUE(press("interiorclose"));
    driver.step(30);
    EXPECT_EQ(core::currentZooCage, 1) << "back on the zoo map";
    EXPECT_EQ(core::db.query("SELECT id FROM zooitems WHERE cageid = 3 AND itemcategory = 'animal'").size(), 1u);

    // Storage: the tree goes in, then comes back out onto the map.
    ASSERT_TRUE(driver.tapObject(mapObject("tree")));
    driver.step(20);
    shot("60-tree-menu");
    ASSERT_TRUE(press("itemInventoryButton"));
    driver.step(20);
    EXPECT_EQ(countOnMap("tree"), 0);
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options storage"));
    driver.step(30);
    shot("61-storage");
    ASSERT_TRUE(press("use"));
    driver.step(20);
    ASSERT_TRUE(dropOnOneOf({{150, 280}, {200, 300}, {120, 250}, {400, 280}})) << "the tree found a place";
    EXPECT_EQ(countOnMap("tree"), 1);
    shot("62-tree-back");

    // The awards: one at full progress is claimed.
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options myawards"));
    driver.step(30);
    shot("63-awards");
    ASSERT_TRUE(press("closeButton"));
    driver.step(10);

    // Fifteen more days of coming back to the zoo (the first marks the day
    // counted from), each a new start of the game.
    for (int day = 1; day <= 16; ++day) {
        SCOPED_TRACE(day);
        platform::clock::advance(86400);
        serveTodaysDate();
        driver.relaunch();
        ASSERT_TRUE(driver.stepUntilScene("zoocage", 600));
        // The zoo asks the backend for the date once it stands.
        const auto asked = backend.requestsFor("getserverdate.php").size();
        waitFor([&] { return backend.requestsFor("getserverdate.php").size() > asked; });
        settle(150);
        if (day == 1) shot("64-next-day");
    }
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options myawards"));
    driver.step(30);
    shot("65-awards-later");
    EXPECT_TRUE(driver.shownByText("15/15"));
    ASSERT_TRUE(press("claim"));
    driver.step(30);
    shot("66-claimed");
    EXPECT_TRUE(core::moveOn) << "the prize arrives to be placed";
    platform::injectWheel(240, 200, -8);
    driver.step(10);
    ASSERT_TRUE(dropOnOneOf({{150, 280}, {120, 250}, {200, 300}, {400, 280}, {430, 230}})) << "the prize found a place";
    EXPECT_EQ(countOnMap("prize15days"), 1);
    shot("67-prize-placed");
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options myawards"));
    driver.step(30);
    EXPECT_FALSE(front("claim")) << "a prize is claimed once";
    shot("68-awards-claimed");
    ASSERT_TRUE(press("closeButton"));
    driver.step(10);

    // The social side, first visit: the dresser, the zoo's name, a password, then the community.
    backend.replyJson("getcommentwall.php",
                      {{"result", true},
                       {"commentwall",
                        {{{"id", "71"}, {"fromid", "friend1"}, {"fromimage", "0,1,2,1,0"}, {"fromname", "Maple Park"},
                          {"message", "Come and see my pandas!"}, {"created", "2026-01-17 09:30:00"}}}}});
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options social"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "selectavatar"; }));
    driver.step(30);
    ASSERT_TRUE(press("Yay!"));
    for (const char* arrow : {"hatArrow", "hatArrow", "shirtArrow", "bodyArrow"}) {
        ASSERT_TRUE(press(arrow));
        driver.step(20);
    }
    shot("69-dresser");
    const std::string avatarBefore = core::playerAvatar;
    ASSERT_TRUE(press("doneButton"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "selectzooname"; }));
    EXPECT_NE(core::playerAvatar, avatarBefore) << "the dressed avatar is kept";
    driver.step(30);
    ASSERT_TRUE(press("zoonameField"));
    for (int i = 0; i < 30; ++i) platform::injectBackspace();
    platform::injectTextInput("Sunny Acres");
    platform::injectReturn();
    shot("70-name");
    ASSERT_TRUE(press("yayButton"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "selectpassword"; }));
    EXPECT_EQ(core::playerName, "Sunny Acres");
    driver.step(30);
    ASSERT_TRUE(press("passwordField"));
    platform::injectTextInput("tiger42");
    platform::injectReturn();
    shot("71-password");
    ASSERT_TRUE(press("yayButton"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "community"; }));
    ASSERT_FALSE(backend.requestsFor("updateplayerpassword.php").empty());
    for (const auto& row : core::db.query("SELECT * FROM player"))
        for (const auto& [column, value] : row)
            EXPECT_EQ(platform::db::asText(row, column, "").find("tiger42"), std::string::npos) << column;
    ASSERT_TRUE(waitFor([&] { return shown(named("visitButton")).size() == 1; }));
    shot("72-community");

    // A post on the community wall: one of the set messages.
    backend.replyJson("addcommentwallitem.php", {{"result", true}});
    ASSERT_TRUE(press("addcommentButton"));
    ASSERT_TRUE(press("postoption2"));
    shot("72a-community-post");
    ASSERT_TRUE(press("postButton"));
    ASSERT_TRUE(answerAlert());
    EXPECT_TRUE(driver.shownByText(core::getTranslationText("visitmyzoo"))) << "the post heads the wall";
    EXPECT_EQ(backend.requestsFor("addcommentwallitem.php").at(0).param("message"),
              core::getTranslationText("visitmyzoo"));
    settle(30);
    dump("posted");
    shot("72b-community-posted");

    // A gift for Maple Park.
    ASSERT_TRUE(press("giftButton"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "selectgift"; }));
    ASSERT_TRUE(waitFor([] { return shownWithPrefix("listrow") != nullptr; }));
    driver.step(10);
    shot("73-gift-picker");
    ASSERT_TRUE(tapTopmost("sendButton"));
    // Sent, the picker goes back to the community.
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "community"; }));
    ASSERT_EQ(backend.requestsFor("sendgift.php").size(), 1u);
    {
        const auto requests = backend.requestsFor("sendgift.php");
        const auto& sent = requests.at(0).params;
        auto toid = std::find_if(sent.begin(), sent.end(), [](const auto& kv) { return kv.first == "toid"; });
        ASSERT_NE(toid, sent.end());
        EXPECT_EQ(toid->second, "friend1");
    }
    ASSERT_TRUE(waitFor([&] { return shown(named("visitButton")).size() == 1; }));

    // A visit to Maple Park's zoo.
    backend.replyJson("getzooitems.php", maplePark());
    ASSERT_TRUE(press("visitButton"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "zoocage"; }));
    ASSERT_TRUE(waitFor([] { return mapObject("zebra") != nullptr && !front(core::getTranslationText("loading")); }));
    driver.step(30);
    shot("74-visit");
    // Five stars for Maple Park, a tip, and the wage tasks.
    ASSERT_TRUE(press("ratingstar5"));
    ASSERT_TRUE(press("ratingoption5"));
    shot("75-rating");
    ASSERT_TRUE(press("ratingok"));
    ASSERT_TRUE(waitFor([&] { return !backend.requestsFor("addzoorate.php").empty(); }));
    ASSERT_TRUE(press("tipZoo"));
    ASSERT_TRUE(waitFor([&] { return !backend.requestsFor("sendtip.php").empty(); }));
    driver.step(20);
    shot("76-tip");
    ASSERT_TRUE(press("wageZoo"));
    driver.step(20);
    shot("77-wage");
    ASSERT_TRUE(press("wageClose"));
    driver.step(10);
    // One task: Maple Park's zebra cleaned.
    ASSERT_TRUE(press("socialCleanTab"));
    ASSERT_TRUE(waitFor([] { return shownWithPrefix("dirtspot") != nullptr; }));
    scrubAll("dirtspot");
    driver.step(40);
    shot("78-visit-cleaned");
    dismissRewards();
    // The other: the trash lying about picked up. Both done, the wage is paid.
    const long long coinsBeforeWage = core::playerCoins;
    for (int i = 0; i < 20 && !front("wageYay"); ++i) {
        std::vector<platform::ObjectPtr> lying;
        platform::stage().findAll(named("trash"), lying);
        std::erase_if(lying, [](const platform::ObjectPtr& t) { return !t->isVisible || !t->hasTouchListeners(); });
        if (lying.empty()) break;
        // Off the screen the map is dragged until the piece shows.
        ASSERT_TRUE(dragIntoView(lying.front()));
        ASSERT_TRUE(driver.tapObject(lying.front()));
        driver.step(20);
    }
    ASSERT_TRUE(waitFor([] { return front("wageYay") != nullptr; }));
    shot("79-wage-paid");
    EXPECT_GT(core::playerCoins, coinsBeforeWage);
    ASSERT_TRUE(press("wageYay"));
    driver.step(10);
    dismissRewards();
    EXPECT_FALSE(front("wageZoo")) << "one wage per visit";

    // Back to the community the visit started from, and home from there.
    ASSERT_TRUE(press("backButton"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "community"; }));
    ASSERT_TRUE(press("closeButton"));
    ASSERT_TRUE(waitFor([] { return core::isZooOwner() && mapObject("cottoncandy") != nullptr; }));
    driver.step(30);
    EXPECT_EQ(countOnMap("zebra"), 2);
    EXPECT_EQ(countOnMap("isoaquarium"), 1);
    shot("80-home-again");

    // A gift from Maple Park was waiting: accepted, it goes into storage.
    backend.replyJson("getplayergifts.php",
                      {{"result", true},
                       {"received",
                        {{{"id", 501}, {"category", "deco"}, {"giftid", 1}, {"fromid", "friend1"}, {"zooname", "Maple Park"}}}}});
    backend.replyJson("acceptgift.php", {{"result", true}});
    const auto itemsBeforeGift = core::db.query("SELECT id FROM zooitems").size();
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options mygifts"));
    ASSERT_TRUE(waitFor([] { return front("acceptButton") != nullptr; }));
    EXPECT_TRUE(driver.shownByText(core::getTranslationText("fromplayername") + " Maple Park"));
    shot("81-gifts");
    ASSERT_TRUE(press("acceptButton"));
    ASSERT_TRUE(answerAlert());
    EXPECT_EQ(backend.requestsFor("acceptgift.php").at(0).param("giftid"), "501");
    EXPECT_EQ(core::db.query("SELECT id FROM zooitems").size(), itemsBeforeGift + 1) << "the gift is in storage";
    EXPECT_TRUE(front("sendButton") && front("visitButton")) << "a thank-you gift or a visit is offered";
    shot("82-gift-accepted");
    ASSERT_TRUE(press("closeButton"));
    ASSERT_TRUE(waitFor([] { return front("optionsButton") != nullptr; }));

    // The zoo's own wall: Maple Park's comment, and a typed answer to it.
    backend.replyJson("getcommentwall.php",
                      {{"result", true},
                       {"commentwall",
                        {{{"id", "88"}, {"fromid", "friend1"}, {"fromimage", "0,1,2,1,0"}, {"fromname", "Maple Park"},
                          {"message", "Lovely zebras!"}, {"created", "2026-01-18 10:00:00"}}}}});
    const auto postsBefore = backend.requestsFor("addcommentwallitem.php").size();
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options mywall"));
    ASSERT_TRUE(waitFor([&] { return driver.shownByText("Lovely zebras!") != nullptr; }));
    shot("83-zoo-wall");
    ASSERT_TRUE(press("addcommentButton"));
    ASSERT_TRUE(press("posttext"));
    platform::injectTextInput("Thanks, come again!");
    platform::injectReturn();
    shot("84-zoo-wall-typed");
    ASSERT_TRUE(press("postButton"));
    ASSERT_TRUE(answerAlert());
    ASSERT_EQ(backend.requestsFor("addcommentwallitem.php").size(), postsBefore + 1);
    {
        const auto post = backend.requestsFor("addcommentwallitem.php").back();
        EXPECT_EQ(post.param("deviceid"), core::playerID) << "on the player's own wall";
        EXPECT_EQ(post.param("message"), "Thanks, come again!");
    }
    EXPECT_TRUE(driver.shownByText("Thanks, come again!"));
    shot("85-zoo-wall-posted");
    ASSERT_TRUE(press("closeButton"));
    ASSERT_TRUE(waitFor([] { return front("optionsButton") != nullptr; }));

    // The doodle house from the club, and a drawing made in it.
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options Lumi Club"));
    driver.step(30);
    ASSERT_TRUE(buyRowWith("Doodle House"));
    driver.step(30);
    dismissRewards();
    EXPECT_TRUE(core::moveOn);
    platform::injectWheel(240, 200, -8);
    driver.step(10);
    shot("86a-doodle-house-placing");
    ASSERT_TRUE(dropOnAFreeSpot()) << "the doodle house found a place";
    dismissRewards();
    shot("86-doodle-house");
    ASSERT_TRUE(tapUncovered(mapObject("doodlehouse")));
    ASSERT_TRUE(press("habitatEnterButton"));
    ASSERT_TRUE(waitFor([] { return shownWithPrefix("inkpatch paper") != nullptr; }));
    driver.step(10);
    shot("87-studio");
    // Two strokes across the page, saved.
    driver.drag(120, 80, 300, 150, 10);
    driver.drag(150, 200, 350, 120, 10);
    driver.step(5);
    shot("88-drawing");
    const std::string doodle = studio::inkpatch::currentDoodleId();
    const std::string drawn = studio::inkpatch::convertMovesTableToString();
    ASSERT_FALSE(drawn.empty());
    ASSERT_TRUE(press("inkpatch savetofolder"));
    ASSERT_TRUE(waitFor([&] { return driver.shownByText("Your doodle is saved.") != nullptr; }));
    ASSERT_TRUE(press("OK"));
    // A new page, then the saved drawing opened again from the folder.
    ASSERT_TRUE(press("inkpatch clear"));
    ASSERT_TRUE(press("Yes"));
    EXPECT_TRUE(studio::inkpatch::moves().empty());
    ASSERT_TRUE(press("inkpatch doodlefolder"));
    ASSERT_TRUE(waitFor([&] { return front("Edit " + doodle) != nullptr; }));
    shot("89-saved-drawings");
    ASSERT_TRUE(press("Edit " + doodle));
    driver.step(10);
    EXPECT_EQ(studio::inkpatch::currentDoodleId(), doodle);
    EXPECT_EQ(studio::inkpatch::convertMovesTableToString(), drawn) << "reopened as it was saved";
    shot("90-reopened");
    // Shared: the picture goes over FTP to the web host, and the feed dialog opens.
    const std::string ftpRoot = testsupport::makeTempDir("playthrough-ftp");
    const std::string shared = ftpRoot + "/public_html/zeduvide/app/screenshots";
    std::filesystem::create_directories(shared);
    testsupport::FtpServer ftp;
    ASSERT_TRUE(ftp.start(ftpRoot, "painter", "brush77")) << ftp.error();
    platform::settings::set("ftpHost", "127.0.0.1");
    platform::settings::set("ftpPort", std::to_string(ftp.port()));
    platform::settings::set("ftpUser", "painter");
    platform::settings::set("ftpPassword", "brush77");
    const auto pagesOpened = platform::alerts::openedURLs().size();
    ASSERT_TRUE(press("inkpatch doodlefolder"));
    ASSERT_TRUE(press("Share " + doodle));
    ASSERT_TRUE(press("facebook_share"));
    ASSERT_TRUE(waitFor([&] { return driver.shownByText("Picture shared into Facebook") != nullptr; }));
    shot("91-shared");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), std::filesystem::directory_iterator()), 1)
        << "the picture is on the server";
    EXPECT_EQ(platform::alerts::openedURLs().size(), pagesOpened + 1) << "the feed dialog";
    ASSERT_TRUE(press("OK"));
    ftp.stop();
    testsupport::removeTree(ftpRoot);
    ASSERT_TRUE(press("inkpatch done"));
    ASSERT_TRUE(waitFor([] { return front("optionsButton") != nullptr; }));
    shot("92-studio-left");

    // The settings: the language changed to German and back.
    ASSERT_TRUE(press("optionsButton"));
    ASSERT_TRUE(press("options settings"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "settings"; }));
    driver.step(20);
    shot("93-settings");
    ASSERT_TRUE(press("LanguageButton"));
    ASSERT_TRUE(press("language-german"));
    ASSERT_TRUE(press("languageOk"));
    driver.step(20);
    EXPECT_EQ(core::translationKey, "german");
    shot("94-german");
    ASSERT_TRUE(press("closeButton"));
    ASSERT_TRUE(waitFor([] { return platform::scenes::currentSceneName() == "zoocage" && !platform::scenes::isSwitching(); }));
    ASSERT_TRUE(press("optionsButton"));
    driver.step(10);
    EXPECT_TRUE(driver.shownByText("Laden")) << "the options menu speaks German";
    shot("95-options-german");
    ASSERT_TRUE(press("optionsClose"));
    driver.step(10);

    // The game is started once more: everything is as it was left.
    driver.relaunch();
    ASSERT_TRUE(driver.stepUntilScene("zoocage", 600));
    driver.step(30);
    EXPECT_EQ(core::playerName, "Sunny Acres");
    EXPECT_FALSE(core::playerAvatar.empty());
    EXPECT_EQ(core::translationKey, "german");
    for (const auto& [name, count] : {std::pair{"zebra", 2}, {"tree", 1}, {"cottoncandy", 1}, {"isoaquarium", 1},
                                      {"prize15days", 1}, {"doodlehouse", 1}})
        EXPECT_EQ(countOnMap(name), count) << name;
    EXPECT_EQ(core::db.query("SELECT id FROM zooitems WHERE cageid = 3 AND itemcategory = 'animal'").size(), 1u);
    EXPECT_EQ(core::db.query("SELECT doodleid FROM doodles WHERE doodleid = ?", {doodle}).size(), 1u)
        << "the saved drawing";
    EXPECT_EQ(core::db.query("SELECT id FROM zooitems").size(), itemsBeforeGift + 1 + 1) << "the gift and the doodle house";
    shot("99-relaunched");

}

}  // namespace
