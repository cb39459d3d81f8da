// Runs the real game (or one screen) in-process, headless, frame by frame.
// Making a driver resets the engine and every subsystem to its start state.
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"

namespace testsupport {

struct DriverOptions {
    long long fixedTime = 1767225600;  // 2026-01-01 00:00:00 UTC
    std::string timeZone = "UTC";
    unsigned long long seed = 12345;
};

class GameDriver {
public:
    explicit GameDriver(DriverOptions opts = {});
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Shows the splash and starts the core on the eleventh frame, as the game does.
    void startGame();
    // startGame and the eleven frames up to the core's load.
    void launch();
    // Ends the run and starts a new one on the same documents folder: every
    // subsystem forgets its state, data.db and the files stay.
    void relaunch();

    // One frame each: network and audio completions, timers, transitions, frame listeners.
    void step(int frames = 1);
    // Steps until pred() holds; false when maxFrames passed first.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 300);

    // Input through the engine's own touch path, in screen points.
    void touch(platform::TouchPhase phase, double x, double y, int id = 1);
    void tap(double x, double y, int id = 1);
    void drag(double x0, double y0, double x1, double y1, int steps = 5, int id = 1);

    platform::ObjectPtr findByName(const std::string& name) const;
    platform::ObjectPtr findByText(const std::string& text) const;

    // Playing as a player. An object is shown when it is in the stage's tree,
    // visible with alpha above 0 up the whole chain, and lies at least partly
    // on the 480 x 320 screen.
    static bool isShown(const platform::ObjectPtr& object);
    // The centre of the object's on-screen part (where tapObject taps); the
    // centre of its bounds when none of it is on the screen.
    static platform::Point centreOnScreen(const platform::ObjectPtr& object);
    // The object is `group` or lies inside it.
    static bool isInside(const platform::DisplayObject* object, const platform::DisplayObject* group);
    // The first shown object with that name / text (nullptr when none is).
    platform::ObjectPtr shownByName(const std::string& name) const;
    platform::ObjectPtr shownByText(const std::string& text) const;
    // Taps at the centre of the object's on-screen part, through the engine's
    // input path (what lies in front there takes the tap, as for a player);
    // false, and no tap, when the object is not shown.
    bool tapObject(const platform::ObjectPtr& object, int id = 1);
    bool tapName(const std::string& name, int id = 1);
    bool tapText(const std::string& text, int id = 1);
    // Steps until an object of that name / text is shown, or the scene of that
    // name is the current one with no switch under way; false after maxFrames.
    bool stepUntilNameShown(const std::string& name, int maxFrames = 300);
    bool stepUntilTextShown(const std::string& text, int maxFrames = 300);
    bool stepUntilScene(const std::string& scene, int maxFrames = 300);

    // Draws the current frame and saves it as PNG.
    bool screenshot(const std::string& path);

    const std::string& documentsDir() const { return docs_; }

private:
    std::string docs_;
};

// The size of the headless picture (default 480 x 320, the logical screen); only
// before the first driver of the process is made.
void setHeadlessSize(int width, int height);

// A fresh folder under the temporary folder, removed by the caller.
std::string makeTempDir(const std::string& prefix = "wildnest-test");
void removeTree(const std::string& path);

}  // namespace testsupport
