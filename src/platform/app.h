// The application: window or headless surface, the frame loop, input, screenshots.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/display.h"

namespace platform {

struct AppOptions {
    bool headless = false;
    bool fullscreen = false;
    int windowWidth = 960, windowHeight = 640;
    // Headless: the size of the drawn picture (the logical screen scaled up).
    int headlessWidth = 480, headlessHeight = 320;
    std::string title = "Wildnest";
    bool audio = true;  // false: every sound plays silently
};

// Opens the window (or the headless surface) and the audio device.
bool appInit(const AppOptions& opts);
void appShutdown();
bool appIsHeadless();

// Runs frames until requestExit() or until maxFrames (0: no limit) have run;
// the hook runs after each frame. Returns the exit status.
int appRun(long long maxFrames = 0, const std::function<void()>& afterFrame = {});

// One whole frame: input and system events, network completions, timers,
// transitions, frame listeners and the drawing.
void appFrame();
// Draws the stage now.
void appRender();
// Saves what the screen shows (the last drawn frame) as PNG.
bool saveScreenshot(const std::string& path);

// Feeds one touch into the engine's input path, in logical screen points.
void injectTouch(TouchPhase phase, double x, double y, int id = 1);

// The desktop mouse as the device's fingers, through the same touch path,
// in logical points. A plain drag is finger 1; a drag started with `pinch`
// (Ctrl or Shift held at the press) is two fingers mirrored about the press
// point. A wheel notch is one pinch step about the point: two fingers 100
// points apart spread to 111 (in, notches > 0) or close to 91 (out), and are
// then cancelled rather than lifted, so that no tap handler takes them for a tap.
void injectMouseDown(double x, double y, bool pinch = false);
void injectMouseMove(double x, double y);
void injectMouseUp(double x, double y);
void injectWheel(double x, double y, int notches);
// Touch ids of the made-up fingers: the mirrored one and the wheel's pair.
inline constexpr int kMirrorFingerId = 2;
inline constexpr int kWheelFingerA = 11, kWheelFingerB = 12;
inline bool isWheelFinger(int id) { return id == kWheelFingerA || id == kWheelFingerB; }

// Maps window pixels to logical points (letterboxed, aspect kept).
Point windowToLogical(double wx, double wy);

}  // namespace platform

namespace platform {
// Reads a PNG file: its size, and the colour of one pixel (tests look at screenshots).
struct ImageInfo { int width = 0, height = 0; };
std::optional<ImageInfo> pngInfo(const std::string& path);
std::optional<Color> pngPixel(const std::string& path, int x, int y);
}  // namespace platform
