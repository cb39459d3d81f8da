/*
 * Runs the game in-process without a window or sound and lets a test act as a player, with touches
 * sent through the engine's input path. The engine starts once per process; each driver then
 * resets the game's state and gets its own documents folder, which its destructor removes. step()
 * collects finished network, FTP and audio work and runs a frame. The lookups for shown objects
 * share one test, isShown, and the taps by object, name or text rely on it.
 */
#include "support/driver.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/entry.h"
#include "game/wiring.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ftp.h"
#include "platform/net.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace testsupport {

std::string makeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the XXXXXX, so it needs a writable buffer. The result
    // points into tmpl and is copied by the return.
    char* made = mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("cannot make a temporary folder");
    return made;
}

void removeTree(const std::string& path) {
    // The error_code overload reports failures without throwing, which matters because ~GameDriver
    // calls this.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

namespace {
int headlessWidth = 480, headlessHeight = 320;
}  // namespace

void setHeadlessSize(int width, int height) {
    headlessWidth = width;
    headlessHeight = height;
}

GameDriver::GameDriver(DriverOptions opts) {
    // Later drivers skip the start, so a size set after the first one has no effect. The flag is
    // set only after success: after a throw the next driver tries again.
    static bool initialized = false;
    if (!initialized) {
        platform::AppOptions ao;
        ao.headless = true;
        ao.audio = false;
        ao.headlessWidth = headlessWidth;
        ao.headlessHeight = headlessHeight;
        if (!platform::appInit(ao)) throw std::runtime_error("cannot start the headless engine");
        std::atexit(platform::appShutdown);
        initialized = true;
    }
    // Clears what an earlier driver left before the folder, clock and seed change.
    game::resetAll();
    docs_ = makeTempDir("wildnest-docs");
    platform::files::setDocumentsDir(docs_);
    platform::clock::setFixed(opts.fixedTime);
    platform::clock::setTimeZone(opts.timeZone);
    platform::rnd::seed(opts.seed);
    // The game's memory starts again in this environment: its start values
    // that follow the clock take the fixed time.
    game::resetAll(platform::ResetOrder::Engine);
    game::installServices();
}

GameDriver::~GameDriver() {
    // The state goes first, while its folder still exists.
    game::resetAll();
    removeTree(docs_);
}

void GameDriver::startGame() { core::startEntry(game::loadGame); }

void GameDriver::launch() {
    startGame();
    step(11);
}

void GameDriver::relaunch() {
    // The documents folder, the time and the settings stay.
    game::resetAll(platform::ResetOrder::Engine);
    game::installServices();
    launch();
}

void GameDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Completions are collected first, so what they change is in place for the frame that
        // follows.
        platform::net::poll();
        platform::ftp::poll();
        platform::audio::poll();
        platform::stepFrame();
    }
}

bool GameDriver::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    // The condition is tested before the first step and once more after the last: one that already
    // holds costs no frame, and 300 frames allow 301 tests.
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    return pred();
}

void GameDriver::touch(platform::TouchPhase phase, double x, double y, int id) {
    platform::injectTouch(phase, x, y, id);
}

void GameDriver::tap(double x, double y, int id) {
    // No frame runs between the two phases; a test that needs one calls step() itself.
    touch(platform::TouchPhase::Began, x, y, id);
    touch(platform::TouchPhase::Ended, x, y, id);
}

void GameDriver::drag(double x0, double y0, double x1, double y1, int steps, int id) {
    touch(platform::TouchPhase::Began, x0, y0, id);
    // From x = 0 to 100 in 5 steps the moves go to 20, 40, 60, 80 and 100, with a frame after
    // each. With 0 steps only the two end touches are sent.
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        touch(platform::TouchPhase::Moved, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, id);
        step();
    }
    touch(platform::TouchPhase::Ended, x1, y1, id);
}

platform::ObjectPtr GameDriver::findByName(const std::string& name) const {
    return platform::stage().findByName(name);
}

platform::ObjectPtr GameDriver::findByText(const std::string& text) const {
    return platform::stage().findByText(text);
}

namespace {

// The part of the object's box that lies on the screen; empty when none does.
std::optional<platform::Bounds> onScreenPart(const platform::DisplayObject& object) {
    auto b = object.contentBounds();
    // On a screen 480 wide, a box from -20 to 30 is cut to 0 to 30. One from 500 to 550 becomes
    // 500 to 480, which is reversed and so counts as off the screen.
    platform::Bounds part{std::max(b.xMin, 0.0), std::max(b.yMin, 0.0), std::min(b.xMax, platform::kScreenWidth),
                          std::min(b.yMax, platform::kScreenHeight)};
    if (part.xMin > part.xMax || part.yMin > part.yMax) return std::nullopt;
    return part;
}

platform::ObjectPtr firstShown(const std::function<bool(const platform::DisplayObject&)>& match) {
    std::vector<platform::ObjectPtr> found;
    platform::stage().findAll(match, found);
    // Goes on past hidden matches, since a hidden object can have the same name or text as a shown
    // one.
    for (const auto& object : found)
        if (GameDriver::isShown(object)) return object;
    return nullptr;
}

}  // namespace

bool GameDriver::isShown(const platform::ObjectPtr& object) {
    return object && !object->isRemoved() && object->isOnStage() && object->isEffectivelyVisible() &&
           onScreenPart(*object).has_value();
}

platform::ObjectPtr GameDriver::shownByName(const std::string& name) const {
    return firstShown([&](const platform::DisplayObject& o) { return o.name == name; });
}

platform::ObjectPtr GameDriver::shownByText(const std::string& text) const {
    return firstShown([&](const platform::DisplayObject& o) { return o.text() == text; });
}

platform::Point GameDriver::centreOnScreen(const platform::ObjectPtr& object) {
    // A box from -20 to 30 is tapped at x = 15, not at its own centre, 5.
    const auto part = onScreenPart(*object).value_or(object->contentBounds());
    return {(part.xMin + part.xMax) / 2, (part.yMin + part.yMax) / 2};
}

bool GameDriver::isInside(const platform::DisplayObject* object, const platform::DisplayObject* group) {
    // Starts at the object itself, so a group counts as inside itself; a null object gives false.
    for (; object; object = object->parent())
        if (object == group) return true;
    return false;
}

bool GameDriver::tapObject(const platform::ObjectPtr& object, int id) {
    if (!isShown(object)) return false;
    const auto c = centreOnScreen(object);
    tap(c.x, c.y, id);
    // True means the touch was sent, not that this object took it.
    return true;
}

bool GameDriver::tapName(const std::string& name, int id) { return tapObject(shownByName(name), id); }

bool GameDriver::tapText(const std::string& text, int id) { return tapObject(shownByText(text), id); }

bool GameDriver::stepUntilNameShown(const std::string& name, int maxFrames) {
    return stepUntil([&] { return shownByName(name) != nullptr; }, maxFrames);
}

bool GameDriver::stepUntilTextShown(const std::string& text, int maxFrames) {
    return stepUntil([&] { return shownByText(text) != nullptr; }, maxFrames);
}

bool GameDriver::stepUntilScene(const std::string& scene, int maxFrames) {
    return stepUntil(
        [&] { return platform::scenes::currentSceneName() == scene && !platform::scenes::isSwitching(); },
        maxFrames);
}

bool GameDriver::screenshot(const std::string& path) {
    // Draws first, so changes made since the last frame are in the picture.
    platform::appRender();
    return platform::saveScreenshot(path);
}

}  // namespace testsupport
