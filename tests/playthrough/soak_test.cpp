// A long seeded random walk of taps, drags, wheel turns, typing and tilt over the
// real game, through the engine's input path only. Nothing may crash, every
// screen the walk reaches must leave the player something to tap and a way back
// to their own zoo by the controls it shows, with a clean layout where it is
// first reached, and the heap must stop growing once the screens have all been seen.
//
// WILDNEST_SOAK_STEPS sets the walk's length (a short one by default, for CI),
// WILDNEST_SOAK_SEED its seed.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/button.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/net.h"
#include "platform/render_internal.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/textfield.h"
#include "platform/tilt.h"
#include "support/driver.h"
#include "onpurpose.h"
#include "support/layoutcheck.h"
#include "support/test_backend.h"
#include "support/zoo_seed.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "zoo/animaldialog.h"
#include "zoo/zoocage.h"
#include "zoo/maptabs.h"
#include "zoo/zoomove.h"

#if defined(__SANITIZE_ADDRESS__)
#define WILDNEST_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WILDNEST_SOAK_SANITIZED 1
#endif
#endif

namespace {

using testsupport::GameDriver;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Shown objects that take touches: what a player could tap now.
std::vector<platform::ObjectPtr> tappables() {
    std::vector<platform::ObjectPtr> found, out;
    platform::stage().findAll([](const platform::DisplayObject& o) { return o.hasTouchListeners(); }, found);
    for (auto& o : found)
        if (GameDriver::isShown(o)) out.push_back(o);
    return out;
}

// How much of the screen the object covers, 0..1.
double screenShare(const platform::ObjectPtr& o) {
    auto b = o->contentBounds();
    double w = std::min(b.xMax, platform::kScreenWidth) - std::max(b.xMin, 0.0);
    double h = std::min(b.yMax, platform::kScreenHeight) - std::max(b.yMin, 0.0);
    return w > 0 && h > 0 ? w * h / (platform::kScreenWidth * platform::kScreenHeight) : 0;
}

// ---- Frames that do not depend on the machine's speed -------------------------

// Delivers every reply the game is waiting for, in no game time: the local
// backend's answers then reach the game at the same frame on a loaded machine
// as on an idle one, and the walk takes the same course. A reply that never
// comes ends in the transfer's own time limit as a network error.
void deliverReplies() {
    while (platform::net::activeCount() > 0) {
        platform::net::poll();
        if (platform::net::activeCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void playFrames(GameDriver& d, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        deliverReplies();
        d.step();
    }
}

bool playUntil(GameDriver& d, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        playFrames(d);
    }
    return done();
}

// A finger from one point to another over `steps` frames.
void drag(GameDriver& d, double x0, double y0, double x1, double y1, int steps) {
    d.touch(platform::TouchPhase::Began, x0, y0);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        d.touch(platform::TouchPhase::Moved, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        playFrames(d);
    }
    d.touch(platform::TouchPhase::Ended, x1, y1);
}

// A relaunch, played until the zoo map is the scene.
bool relaunchToZoo(GameDriver& d) {
    d.relaunch();
    return playUntil(d, [] { return platform::scenes::currentSceneName() == "zoocage" && !platform::scenes::isSwitching(); }, 600);
}

// ---- The heap ------------------------------------------------------------------

// Bytes the program holds from malloc: the arena's blocks and the large ones
// mapped on their own (glibc moves a block size between the two as it goes).
std::size_t heapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const auto m = mallinfo2();
    return m.uordblks + m.hblkhd;
#else
    return 0;
#endif
}

// One sample of the heap, with what the picture caches hold of it.
struct HeapSample {
    std::size_t total = 0;         // heapInUse()
    std::size_t pictures = 0;      // decoded pixels: loaded pictures and scaled copies
    std::size_t scaledCopies = 0;  // of which the scaled-picture cache's
    static HeapSample now() {
        return {heapInUse(), platform::pictureBytes(), platform::scaledCacheStats().bytes};
    }
    std::size_t withoutPictures() const { return total > pictures ? total - pictures : 0; }
};

// The most SQLite's page cache of data.db may hold: `cache_size` pages, or
// that many KiB when negative.
std::size_t sqlitePageCacheBound() {
    auto rows = core::db.query("PRAGMA cache_size");
    auto pages = core::db.query("PRAGMA page_size");
    if (rows.empty() || pages.empty()) return 0;
    const long long size = platform::db::asInt(rows[0], "cache_size");
    const long long page = platform::db::asInt(pages[0], "page_size");
    return static_cast<std::size_t>(size < 0 ? -size * 1024 : size * page);
}

class Walker {
public:
    Walker(GameDriver& driver, unsigned seed) : d_(driver), rng_(seed) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double coord(double max) { return std::uniform_real_distribution<double>(0, max)(rng_); }

    // One player action, then a few frames.
    void act() {
        const int pick = uniform(0, 99);
        if (pick < 55) {
            auto targets = tappables();
            // Mostly the smaller things (buttons, rows); the map behind them now and then.
            if (targets.size() > 1 && uniform(0, 4) > 0)
                targets.erase(std::remove_if(targets.begin(), targets.end(),
                                             [](const platform::ObjectPtr& o) { return screenShare(o) > 0.4; }),
                              targets.end());
            if (!targets.empty()) {
                auto& o = targets[static_cast<std::size_t>(uniform(0, int(targets.size()) - 1))];
                auto p = GameDriver::centreOnScreen(o);
                if (std::getenv("WILDNEST_SOAK_TRACE")) std::printf("tap %s|%s\n", o->name.c_str(), o->text().c_str());
                d_.tap(p.x, p.y);
            }
        } else if (pick < 65) {
            d_.tap(coord(platform::kScreenWidth), coord(platform::kScreenHeight));
        } else if (pick < 77) {
            // The coordinates are drawn in a fixed order, not as arguments.
            const double x0 = coord(platform::kScreenWidth), y0 = coord(platform::kScreenHeight);
            const double x1 = coord(platform::kScreenWidth), y1 = coord(platform::kScreenHeight);
            drag(d_, x0, y0, x1, y1, uniform(2, 12));
        } else if (pick < 82) {
            platform::injectWheel(coord(platform::kScreenWidth), coord(platform::kScreenHeight), uniform(-3, 3));
        } else if (pick < 88) {
            static const char* const words[] = {"a", "Zoo", "é", "名字", "12345", "'; DROP TABLE player;--", "%00&x=1"};
            const int k = uniform(0, 9);
            if (k < 7)
                platform::injectTextInput(words[k]);
            else if (k < 9)
                platform::injectBackspace();
            else
                platform::injectReturn();
        } else if (pick < 93) {
            using platform::tilt::Arrow;
            static const Arrow arrows[] = {Arrow::Left, Arrow::Right, Arrow::Up, Arrow::Down};
            platform::tilt::setArrowHeld(arrows[uniform(0, 3)], uniform(0, 1) == 1);
        } else {
            playFrames(d_, uniform(5, 60));
        }
        playFrames(d_, uniform(1, 4));
        // Draw now and then, so the drawing of every screen reached runs too.
        if (++actions_ % 8 == 0) platform::appRender();
        seen_.insert(platform::scenes::currentSceneName());
    }

    const std::set<std::string>& scenesSeen() const { return seen_; }

private:
    GameDriver& d_;
    std::mt19937 rng_;
    std::set<std::string> seen_;
    long actions_ = 0;
};

// Plays until a screen shows something to tap; a loader or a transition may
// need a few frames, a stuck screen never gets there.
bool somethingToTap(GameDriver& driver) {
    return playUntil(driver, [] { return !tappables().empty(); }, 600);
}

// ---- The way home -------------------------------------------------------------

// What a tap on the object reads: its own text, or the first text inside it
// (a standard button's label).
std::string labelOf(const platform::ObjectPtr& o) {
    if (auto t = o->text(); !t.empty()) return t;
    if (auto* g = dynamic_cast<platform::Group*>(o.get())) {
        std::vector<platform::ObjectPtr> texts;
        g->findAll([](const platform::DisplayObject& d) { return !d.text().empty(); }, texts);
        if (!texts.empty()) return texts.front()->text();
    }
    return {};
}

std::string describe(const platform::ObjectPtr& o) { return "[" + o->name + "|" + labelOf(o) + "]"; }

// How a control leads back, best first; Not for anything else (the options
// menu's entries, a shop's rows, a Yes that acts).
enum class WayBack { Leaves, Acknowledges, Scrub, Not };

// Close and back buttons by the names the screens give them (any name with
// "close" in it: "closeButton", "optionsClose", "interiorclose",
// "animalDialogClose", "saveddoodles close", ...), the No of a question and
// the Done that ends painting or drawing leave without doing anything else;
// a reward's or a notice's Yay or OK ends the message.
WayBack wayBackOf(const platform::ObjectPtr& o) {
    static const std::set<std::string> kLeave = {"backButton", "sellno", "removehabitatno", "sidewalkDone",
                                                 "inkpatch done"};
    static const std::set<std::string> kAcknowledge = {"yay",        "rewardYay", "levelUpYay", "wageYay",
                                                       "languageOk", "messageOk", "ratingok"};
    std::string lower = o->name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("close") != std::string::npos || kLeave.count(o->name)) return WayBack::Leaves;
    if (kAcknowledge.count(o->name)) return WayBack::Acknowledges;
    // The wall's post dialog has no cancel by design and covers the wall's
    // close: its OK posts and ends it.
    if (o->name == "postButton") return WayBack::Acknowledges;
    // The clean games have no way out before their last spot, by design: the
    // player wipes the spots.
    if (o->name.rfind("dirtspot", 0) == 0 || o->name == "nurserydirt") return WayBack::Scrub;
    // So has the slicing game before its tenth cut: the player cuts the food.
    if (o->name == "slicefood") return WayBack::Scrub;
    // Buttons of a message box or an alert by their label, in the language
    // shown (a list row's OK acts: it is no way back).
    const bool boxButton = dynamic_cast<const core::Button*>(o.get()) &&
                           dynamic_cast<const ui::dialog::DialogBox*>(o->parent());
    if (!boxButton && o->name.rfind("alertbutton", 0) != 0) return WayBack::Not;
    const std::string label = labelOf(o);
    if (label.empty()) return WayBack::Not;
    if (label == core::getTranslationText("no") || label == core::getTranslationText("later") ||
        label == core::getTranslationText("dialogskip"))
        return WayBack::Leaves;
    if (label == core::getTranslationText("ok") || label == core::getTranslationText("yay") || label == "OK" ||
        label == "Ok")
        return WayBack::Acknowledges;
    return WayBack::Not;
}


// A tap at the object's centre reaches it: the first thing there that takes
// touches is the object or a part of it, or, for an object that takes none
// itself (an icon of a tool column), the group that handles it.
bool reachableAt(const platform::ObjectPtr& o, platform::Point c) {
    bool hit = false;
    for (auto& h : platform::hitTest(c.x, c.y)) {
        hit = hit || GameDriver::isInside(h.get(), o.get());
        if (!h->hasTouchListeners()) continue;
        return GameDriver::isInside(h.get(), o.get()) || (hit && !o->hasTouchListeners() && GameDriver::isInside(o.get(), h.get()));
    }
    return false;
}
bool reachable(const platform::ObjectPtr& o) { return reachableAt(o, GameDriver::centreOnScreen(o)); }

// A point of a map tile that a tap reaches: its centre, else one halfway to a
// corner of its diamond (trash or a tab may lie over the centre).
std::optional<platform::Point> reachablePointOf(const platform::ObjectPtr& tile) {
    const auto c = GameDriver::centreOnScreen(tile);
    const auto b = tile->contentBounds();
    const double qx = b.width() / 4, qy = b.height() / 4;
    for (const platform::Point p : {c, platform::Point{c.x - qx, c.y}, platform::Point{c.x + qx, c.y},
                                    platform::Point{c.x, c.y - qy}, platform::Point{c.x, c.y + qy}})
        if (reachableAt(tile, p)) return p;
    return std::nullopt;
}

// The shown ways back that something takes a tap on (the object or a group it
// belongs to), in the display tree's order.
std::vector<platform::ObjectPtr> shownWaysBack() {
    std::vector<platform::ObjectPtr> found, out;
    platform::stage().findAll(
        [](const platform::DisplayObject& o) {
            for (auto* p = &o; p; p = p->parent())
                if (p->hasTouchListeners()) return true;
            return false;
        },
        found);
    for (auto& o : found)
        if (GameDriver::isShown(o) && wayBackOf(o) != WayBack::Not) out.push_back(o);
    return out;
}

// The scene and the overlays open over the zoo map, newest last: where the walk is.
std::string placeOf() {
    std::string place = platform::scenes::currentSceneName();
    if (auto* s = zoo::zooScreen(); s && s->screenGroup) {
        ui::HostPtr host = s->screenGroup;
        for (int depth = 0; host && depth < 8; ++depth) {
            auto top = host->topOverlay();
            if (!top) break;
            place += " > " + top->name();
            host = top->asHost();
        }
    }
    return place;
}

// The player's own zoo map with nothing over it: no overlay, map dialog,
// menu, alert or loading dialog, no item being moved, and no way back shown.
bool atHome() {
    if (platform::scenes::currentSceneName() != "zoocage" || platform::scenes::isSwitching()) return false;
    auto* s = zoo::zooScreen();
    if (!s || s->builderListener || s->tornDown || !core::isZooOwner() || core::moveOn) return false;
    if (platform::alerts::activeAlertCount() > 0 || ui::activityindicator::isOpen()) return false;
    if (!s->screenGroup || s->screenGroup->isModal()) return false;
    if (GameDriver::isShown(s->options.menu()) || GameDriver::isShown(s->animalDialog->root())) return false;
    return shownWaysBack().empty();
}

// Finds the way back to the player's own zoo map the way a player would: taps
// the close, back, No, OK or Yay that the screen shows (one a tap reaches
// first, one tried less often so far, the newest), lets a screen that waits on
// the backend have real time, and places an item being moved on a tile. A
// bounded number of taps and frames; on failure, says where the walk was and
// what was shown.
class WayHome {
public:
    explicit WayHome(GameDriver& driver) : d_(driver) {}

    ::testing::AssertionResult find() {
        log_.clear();
        tried_.clear();
        triedTiles_.clear();
        triedSpots_.clear();
        pans_ = zoomOuts_ = 0;
        for (int taps = 0; taps < kMaxTaps; ++taps) {
            if (!waitForSomething()) break;
            if (atHome()) return ::testing::AssertionSuccess();
            if (platform::exitRequested()) {
                // The game's own exit has no way back by design: the player
                // starts the game again, which opens on their zoo.
                log_ += " (exit: relaunched)";
                relaunchToZoo(d_);
                continue;
            }
            if (!tapOne()) break;
            settle(8);
        }
        return failure();
    }

private:
    // Enough for a clean game's fifteen spots or a small zoo's tiles, and a
    // few screens more.
    static constexpr int kMaxTaps = 120;

    void settle(int frames) { playFrames(d_, frames); }

    // Plays on until the zoo, an exit or something to tap to get there is
    // shown; a loader or a scene switch take their frames (replies come
    // before each frame).
    bool waitForSomething() {
        return playUntil(
            d_,
            [this] {
                return atHome() || platform::exitRequested() || platform::alerts::activeAlertCount() > 0 ||
                       !candidates().empty() || (core::moveOn && !gridTiles().empty());
            },
            900);
    }

    // The shown ways back, best first.
    std::vector<platform::ObjectPtr> candidates() {
        struct Ranked {
            int rank;
            std::size_t order;
            platform::ObjectPtr o;
        };
        std::vector<Ranked> ranked;
        auto shown = shownWaysBack();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto way = wayBackOf(shown[i]);
            const int rank = (reachable(shown[i]) ? 0 : 3) + static_cast<int>(way);
            // Each try puts a control one step back, so that one that does
            // nothing does not hold the way up.
            ranked.push_back({rank + tried_[describe(shown[i])], i, shown[i]});
        }
        std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
            if (a.rank != b.rank) return a.rank < b.rank;
            return a.order > b.order;  // drawn later: in front, opened last
        });
        std::vector<platform::ObjectPtr> out;
        for (auto& r : ranked) out.push_back(r.o);
        return out;
    }

    // Move mode: the grid tiles on the stage, shown or not.
    static std::vector<platform::ObjectPtr> gridTiles() {
        std::vector<platform::ObjectPtr> tiles;
        platform::stage().findAll([](const platform::DisplayObject& o) { return o.name == "gridtile"; }, tiles);
        tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [](const auto& t) { return !t->isOnStage(); }),
                    tiles.end());
        return tiles;
    }
    // The shown tiles a tap reaches and not yet tried.
    std::vector<std::shared_ptr<zoo::IsoTile>> moveTiles() const {
        std::vector<std::shared_ptr<zoo::IsoTile>> tiles;
        for (auto& o : tappables())
            if (o->name == "gridtile" && !triedTiles_.count(o.get()) && reachablePointOf(o))
                if (auto tile = std::dynamic_pointer_cast<zoo::IsoTile>(o)) tiles.push_back(tile);
        return tiles;
    }
    // The next tile to try: the one nearest the item being moved first (its
    // own spot may be free), then each time the one farthest from every tile
    // tried, so that the tries spread over the zoo.
    std::shared_ptr<zoo::IsoTile> nextMoveTile() const {
        auto tiles = moveTiles();
        std::shared_ptr<zoo::IsoTile> best;
        double bestScore = 0;
        platform::Point from{platform::kScreenWidth / 2, platform::kScreenHeight / 2};
        if (auto* s = zoo::zooScreen(); s && s->move->movingItem && s->move->movingItem->object) from = GameDriver::centreOnScreen(s->move->movingItem->object);
        for (auto& t : tiles) {
            double score;
            if (triedSpots_.empty()) {
                const auto c = GameDriver::centreOnScreen(t);
                score = -std::hypot(c.x - from.x, c.y - from.y);
            } else {
                score = 1e9;
                for (const auto& [col, row] : triedSpots_)
                    score = std::min(score, double(std::abs(t->xGrid - col) + std::abs(t->yGrid - row)));
            }
            if (!best || score > bestScore) {
                best = t;
                bestScore = score;
            }
        }
        return best;
    }

    // Move mode: the map is panned until the grid lies about the screen's
    // centre, then tiles are tapped in turn (a tap puts the item down where it
    // fits), the map pinched out when the tiles shown are used up.
    bool placeMovingItem() {
        const auto grid = gridTiles();
        if (grid.empty()) return false;
        double cx = 0, cy = 0;
        for (auto& t : grid) {
            auto b = t->contentBounds();
            cx += (b.xMin + b.xMax) / 2 / static_cast<double>(grid.size());
            cy += (b.yMin + b.yMax) / 2 / static_cast<double>(grid.size());
        }
        const double dx = platform::kScreenWidth / 2 - cx, dy = platform::kScreenHeight / 2 - cy;
        if (std::hypot(dx, dy) > 60 && pans_ < 12) {
            // A drag that starts off the grid pans the map.
            const platform::Point starts[] = {{240, 160}, {140, 160}, {340, 160}, {240, 100}, {240, 220}};
            for (const auto& p : starts) {
                bool onGrid = false;
                for (auto& hit : platform::hitTest(p.x, p.y)) onGrid = onGrid || hit->name == "gridtile";
                if (onGrid) continue;
                ++pans_;
                log_ += " (pan)";
                drag(d_, p.x, p.y, p.x + std::clamp(dx, -200.0, 200.0), p.y + std::clamp(dy, -130.0, 130.0), 8);
                return true;
            }
        }
        auto tile = nextMoveTile();
        if (!tile) {
            // Every tile shown was tried: a pinch out shows more of the zoo.
            if (zoomOuts_ >= 2) return false;
            ++zoomOuts_;
            log_ += " (zoom out)";
            platform::injectWheel(platform::kScreenWidth / 2, platform::kScreenHeight / 2, -3);
            return true;
        }
        triedTiles_.insert(tile.get());
        triedSpots_.emplace_back(tile->xGrid, tile->yGrid);
        const auto at = *reachablePointOf(tile);
        log_ += " " + describe(tile);
        d_.tap(at.x, at.y);
        return true;
    }

    bool tap(const platform::ObjectPtr& o) {
        const auto what = describe(o);
        ++tried_[what];
        log_ += " " + what;
        if (std::getenv("WILDNEST_SOAK_TRACE")) std::printf("home %s\n", what.c_str());
        if (wayBackOf(o) != WayBack::Scrub) return d_.tapObject(o);
        // A short stroke from the spot's centre wipes it.
        const auto c = GameDriver::centreOnScreen(o);
        drag(d_, c.x, c.y, c.x + 12, c.y + 4, 3);
        return true;
    }

    bool tapOne() {
        // An alert takes every touch: its No or Later, else its first button.
        if (platform::alerts::activeAlertCount() > 0) {
            auto alert = platform::alerts::alertGroup(platform::alerts::activeAlerts().back());
            if (!alert) return false;
            platform::ObjectPtr pick;
            for (int i = 1; auto button = alert->findByName("alertbutton" + std::to_string(i)); ++i) {
                if (!pick) pick = button;
                if (wayBackOf(button) == WayBack::Leaves) {
                    pick = button;
                    break;
                }
            }
            return pick && tap(pick);
        }
        if (auto ways = candidates(); !ways.empty()) return tap(ways.front());
        // An item being moved waits to be put down.
        return core::moveOn && placeMovingItem();
    }

    ::testing::AssertionResult failure() {
        auto result = ::testing::AssertionFailure();
        result << "no way back to the zoo from " << placeOf() << (platform::scenes::isSwitching() ? " (switching)" : "")
               << (core::isZooOwner() ? "" : ", visiting another zoo") << (core::moveOn ? ", moving an item" : "")
               << (ui::activityindicator::isOpen() ? ", loading dialog open" : "");
        if (auto n = platform::alerts::activeAlertCount()) result << ", " << n << " alert(s)";
        if (auto* s = zoo::zooScreen(); s && s->screenGroup && s->screenGroup->isModal())
            result << ", the map is modal";
        if (auto* s = zoo::zooScreen(); s && s->mainGroup && core::moveOn)
            result << " (move id " << core::moveID
                   << (s->move->movingItem ? ", " + s->move->movingItem->zooname + " taken up at " +
                                           std::to_string(s->move->movingItem->gridX) + "," +
                                           std::to_string(s->move->movingItem->gridY)
                                     : ", no item taken up")
                   << (s->move->tapOverMoveItem ? ", held by a finger" : "")
                   << ", " << gridTiles().size() << " grid tiles, the map at " << s->mainGroup->x << ","
                   << s->mainGroup->y << " scaled " << s->mainGroup->xScale << ")";
        result << "\n  tapped:" << (log_.empty() ? " nothing" : log_) << "\n  shown:";
        int listed = 0;
        for (auto& o : tappables()) {
            if (o->name == "gridtile") continue;
            if (++listed > 40) {
                result << " ...";
                break;
            }
            result << " " << describe(o);
        }
        // What the player saw, kept for whoever reads the failure.
        const auto shot = testsupport::makeTempDir("soak-stranded") + "/screen.png";
        if (d_.screenshot(shot)) result << "\n  screen: " << shot;
        return result;
    }

    GameDriver& d_;
    std::string log_;
    std::map<std::string, int> tried_;
    std::set<const platform::DisplayObject*> triedTiles_;
    std::vector<std::pair<int, int>> triedSpots_;  // columns and rows of the tiles tried
    int pans_ = 0, zoomOuts_ = 0;
};

TEST(Soak, RandomPlayNeverCrashesStrandsOrGrows) {
    const long steps = envNumber("WILDNEST_SOAK_STEPS", 6000);
    const unsigned seed = static_cast<unsigned>(envNumber("WILDNEST_SOAK_SEED", 20261226));

    GameDriver driver;
    testsupport::TestBackend backend;
    backend.start();
    platform::settings::set("backendAddress", backend.baseUrl());

    // A player with a small zoo, points and money: past the tutorial, every shop open.
    driver.launch();
    ASSERT_TRUE(testsupport::seedZooRows(core::db));
    ASSERT_TRUE(core::db.run("UPDATE player SET coins = 5000000, zoobucks = 5000, points = 250000"));
    ASSERT_TRUE(relaunchToZoo(driver));
    playFrames(driver, 20);

    Walker walker(driver, seed);
    WayHome home(driver);
    std::set<std::string> placesSeen;
    const testsupport::LayoutCheck layout = testsupport::layoutOfTheGame();
    std::vector<HeapSample> heap;
    const long sampleEvery = std::max(1L, steps / 20);
    for (long i = 0; i < steps; ++i) {
        walker.act();
        if (platform::exitRequested()) {
            // A way out of the game was found: start it again and go on.
            ASSERT_TRUE(relaunchToZoo(driver)) << "after an exit at action " << i;
        }
        const bool sample = i % sampleEvery == sampleEvery - 1;
        if (sample) {
            ASSERT_TRUE(somethingToTap(driver))
                << "nothing to tap at action " << i << " in scene " << platform::scenes::currentSceneName();
            // The test backend keeps every request it saw: not the game's heap.
            backend.clearRequests();
            heap.push_back(HeapSample::now());
            if (std::getenv("WILDNEST_SOAK_TRACE"))
                std::printf("heap %zu KB, pictures %zu KB, scaled %zu KB, %zu display objects, %zu items placed\n",
                            heap.back().total / 1024, heap.back().pictures / 1024, heap.back().scaledCopies / 1024,
                            platform::liveDisplayObjects(), core::GetZooItems(1).size());
        }
        // The first time the walk is somewhere, and at every sample point, the
        // player finds the way back to the zoo; the walk goes on from there.
        const bool firstVisit = placesSeen.insert(placeOf()).second;
        if (firstVisit && std::getenv("WILDNEST_SOAK_TRACE")) std::printf("place %s\n", placeOf().c_str());
        // Each place's layout is checked when first reached, once what slides in has settled.
        if (firstVisit) {
            for (int f = 0; f < 60 && platform::transitionCount() > 0; ++f) driver.step();
            testsupport::expectCleanLayout(driver, layout, "soak " + placeOf());
        }
        if (firstVisit || sample) {
            ASSERT_TRUE(home.find()) << "at action " << i << " (seed " << seed << ")";
        }
    }
    std::string scenes;
    for (auto& s : walker.scenesSeen()) scenes += s + " ";
    std::printf("soak: %ld actions, seed %u, %zu places, scenes seen: %s\n", steps, seed, placesSeen.size(),
                scenes.c_str());

#ifndef WILDNEST_SOAK_SANITIZED
    // The heap levels off once the bounded caches are warm: after the first
    // quarter of the walk, the last quarter's peak stays within the caches'
    // bounds of the peak before it. Decoded picture pixels (the pictures the
    // screens hold, the idle ones waiting for their sweep and the scaled
    // copies) are counted by the pictures themselves and taken out of each
    // sample; the scaled copies stay within their limit. What the margin then
    // leaves for is SQLite's page cache, the one bounded cache still inside
    // the measured heap: the screens free what they made.
    if (heap.size() >= 8 && heap.back().total != 0) {
        const auto quarter = static_cast<long>(heap.size() / 4);
        auto peak = [&](long from, long to) {
            std::size_t most = 0;
            for (long k = from; k < to; ++k) most = std::max(most, heap[static_cast<std::size_t>(k)].withoutPictures());
            return most;
        };
        const long n = static_cast<long>(heap.size());
        const auto before = peak(quarter, n - quarter);
        const auto last = peak(n - quarter, n);
        for (const auto& h : heap) EXPECT_LE(h.scaledCopies, platform::scaledCacheLimit());
        const std::size_t margin = sqlitePageCacheBound();
        EXPECT_LT(last, before + margin) << "the heap without picture pixels grew from " << before / 1024 << " KB to "
                                         << last / 1024 << " KB (margin " << margin / 1024 << " KB)";
    }
#endif
    backend.stop();
}

}  // namespace
