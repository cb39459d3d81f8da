// A long seeded random walk of taps, drags, wheel turns, typing and tilt over the
// real game, through the engine's input path only. Nothing may crash, every
// screen the walk reaches must leave the player something to tap, and the heap
// must stop growing once the screens have all been seen.
//
// WILDNEST_SOAK_STEPS sets the walk's length (a short one by default, for CI),
// WILDNEST_SOAK_SEED its seed.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/database.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/textfield.h"
#include "platform/tilt.h"
#include "support/driver.h"
#include "support/test_backend.h"
#include "support/zoo_seed.h"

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

// The centre of the object's on-screen part.
platform::Point centreOf(const platform::ObjectPtr& o) {
    auto b = o->contentBounds();
    double x0 = std::max(b.xMin, 0.0), x1 = std::min(b.xMax, platform::kScreenWidth);
    double y0 = std::max(b.yMin, 0.0), y1 = std::min(b.yMax, platform::kScreenHeight);
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

// How much of the screen the object covers, 0..1.
double screenShare(const platform::ObjectPtr& o) {
    auto b = o->contentBounds();
    double w = std::min(b.xMax, platform::kScreenWidth) - std::max(b.xMin, 0.0);
    double h = std::min(b.yMax, platform::kScreenHeight) - std::max(b.yMin, 0.0);
    return w > 0 && h > 0 ? w * h / (platform::kScreenWidth * platform::kScreenHeight) : 0;
}

std::size_t heapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return mallinfo2().uordblks;
#else
    return 0;
#endif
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
                auto p = centreOf(o);
                if (std::getenv("WILDNEST_SOAK_TRACE")) std::printf("tap %s|%s\n", o->name.c_str(), o->text().c_str());
                d_.tap(p.x, p.y);
            }
        } else if (pick < 65) {
            d_.tap(coord(platform::kScreenWidth), coord(platform::kScreenHeight));
        } else if (pick < 77) {
            d_.drag(coord(platform::kScreenWidth), coord(platform::kScreenHeight), coord(platform::kScreenWidth),
                    coord(platform::kScreenHeight), uniform(2, 12));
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
            d_.step(uniform(5, 60));
        }
        d_.step(uniform(1, 4));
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
    return driver.stepUntil([] { return !tappables().empty(); }, 600);
}

TEST(Soak, RandomPlayNeverCrashesStrandsOrGrows) {
    const long steps = envNumber("WILDNEST_SOAK_STEPS", 4000);
    const unsigned seed = static_cast<unsigned>(envNumber("WILDNEST_SOAK_SEED", 20261226));

    GameDriver driver;
    testsupport::TestBackend backend;
    backend.start();
    platform::settings::set("backendAddress", backend.baseUrl());

    // A player with a small zoo, points and money: past the tutorial, every shop open.
    driver.launch();
    ASSERT_TRUE(testsupport::seedZooRows(core::db));
    ASSERT_TRUE(core::db.run("UPDATE player SET coins = 5000000, zoobucks = 5000, points = 250000"));
    driver.relaunch();
    ASSERT_TRUE(driver.stepUntilScene("zoocage", 600));
    driver.step(20);

    Walker walker(driver, seed);
    std::vector<std::size_t> heap;
    const long sampleEvery = std::max(1L, steps / 20);
    for (long i = 0; i < steps; ++i) {
        walker.act();
        if (platform::exitRequested()) {
            // A way out of the game was found: start it again and go on.
            driver.relaunch();
            ASSERT_TRUE(driver.stepUntilScene("zoocage", 600)) << "after an exit at action " << i;
        }
        if (i % sampleEvery == sampleEvery - 1) {
            ASSERT_TRUE(somethingToTap(driver))
                << "nothing to tap at action " << i << " in scene " << platform::scenes::currentSceneName();
            heap.push_back(heapInUse());
            if (std::getenv("WILDNEST_SOAK_TRACE")) std::printf("heap %zu KB\n", heap.back() / 1024);
        }
    }
    std::string scenes;
    for (auto& s : walker.scenesSeen()) scenes += s + " ";
    std::printf("soak: %ld actions, seed %u, scenes seen: %s\n", steps, seed, scenes.c_str());

#ifndef WILDNEST_SOAK_SANITIZED
    // The heap levels off: the last quarter's peak is within a few MB of the
    // peak before it (caches are bounded; screens free what they made).
    if (heap.size() >= 8 && heap.back() != 0) {
        const auto quarter = heap.size() / 4;
        const auto before = *std::max_element(heap.begin(), heap.end() - static_cast<long>(quarter));
        const auto last = *std::max_element(heap.end() - static_cast<long>(quarter), heap.end());
        EXPECT_LT(double(last), double(before) + 6.0 * 1024 * 1024)
            << "heap grew from " << before / 1024 << " KB to " << last / 1024 << " KB";
    }
#endif
    backend.stop();
}

}  // namespace
