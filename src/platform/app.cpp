// The window (or headless surface), drawing of the display tree, mouse input
// and the 30-frames-per-second loop.
#include "platform/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <signal.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/audio.h"
#include "platform/ftp.h"
#include "platform/net.h"
#include "platform/render_internal.h"
#include "platform/runtime.h"
#include "platform/textfield.h"
#include "platform/tilt.h"

namespace platform {

namespace {

// The one shared state, reached through app(). A window run fills window and renderer; a headless
// run fills target and a software renderer that draws into it. outW and outH are renderer pixels,
// and updateViewport() derives scale, offX and offY from them. Drawing and windowToLogical() both
// use those values, so clicks land where things are drawn only while all of them are current.
struct AppState {
    bool initialized = false;
    bool headless = true;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // headless drawing surface
    int outW = 480, outH = 320;
    double scale = 1, offX = 0, offY = 0;
    bool mouseDown = false;
    // A modifier drag: its press point, and whether its two fingers are down.
    bool pinchDrag = false, pinchFingersDown = false;
    Point pressPoint;
    // Where a finger went down, kept from Began until Ended or Cancelled so that each later event
    // can carry its starting point.
    struct Touch { double xStart, yStart; };
    std::map<int, Touch> touches;
    SDL_GameController* controller = nullptr;  // the first one connected: its left stick tilts
    bool drawsOnSurface = false;  // the last frame was drawn on the window's (or headless) surface
};

AppState& app() {
    static AppState a;
    return a;
}

// Headless, SDL watches no signals: a termination request (SIGTERM, SIGINT)
// is noted here and ends the loop at the next frame, as a window's close does.
volatile std::sig_atomic_t terminationRequested = 0;
// A signal handler may do very little, so this only sets a flag; appFrame() does the real work
// outside the handler.
extern "C" void noteTermination(int) { terminationRequested = 1; }

// Installs the handler, or restores the default action when off. Both ways clear the flag, so a
// signal noted in one session does not end the next.
void watchTermination(bool on) {
    struct sigaction sa {};
    sa.sa_handler = on ? noteTermination : SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    terminationRequested = 0;
}

// Whether an accelerated renderer runs on a GL that draws in software.
bool rasterisesInSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    // Comparing six characters also accepts "opengles" and "opengles2". Any other backend counts
    // as hardware.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    // Asking SDL for the function avoids linking against GL. It needs a current GL context, which
    // the renderer under test has just created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// The common ending for a closed window and a termination signal. Listeners hear ApplicationExit
// before the exit is requested, and closeStatus() is read after they have run.
void endOnClose() {
    dispatchSystemEvent(SystemEventType::ApplicationExit);
    requestExit(closeStatus());
}

// Fits the logical screen into the output with its aspect kept and centres it. For a logical 480
// by 320 and an output of 1000 by 640, the height limits the scale to 2, so offX is (1000 - 960) /
// 2 = 20 and offY is 0.
void updateViewport() {
    auto& a = app();
    // The renderer's size and not the window's, because a high-density display has more pixels
    // than window units. Headless, the sizes set in appInit() stay.
    if (a.window) SDL_GetRendererOutputSize(a.renderer, &a.outW, &a.outH);
    a.scale = std::min(a.outW / kScreenWidth, a.outH / kScreenHeight);
    a.offX = (a.outW - kScreenWidth * a.scale) / 2;
    a.offY = (a.outH - kScreenHeight * a.scale) / 2;
}

void drawStage() {
    auto& a = app();
    if (!a.renderer) return;
    updateViewport();
    // A clip rectangle left from earlier drawing would cut off the fills of the bars.
    SDL_RenderSetClipRect(a.renderer, nullptr);
    SDL_SetRenderDrawColor(a.renderer, 0, 0, 0, 255);
    SDL_Rect screen{static_cast<int>(a.offX), static_cast<int>(a.offY),
                    static_cast<int>(std::lround(kScreenWidth * a.scale)),
                    static_cast<int>(std::lround(kScreenHeight * a.scale))};
    const Affine view{a.scale, 0, 0, a.scale, a.offX, a.offY};
    SDL_Surface* target = a.target;
    // Only a software renderer gets the window's surface as its target. It is fetched anew for
    // every frame, because SDL invalidates that surface when the window is resized. With an
    // accelerated renderer target stays null.
    if (!target && a.window) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(a.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
            target = SDL_GetWindowSurface(a.window);
    }
    // appRender() reads this to choose between presenting the renderer and copying the changed
    // rectangles.
    a.drawsOnSurface = target != nullptr;
    if (target) {
        // The frame clears what it draws again itself.
    } else if (frameStartsWithScreenFill(view, screen)) {
        // Only the bars beside the stage are cleared: the first fill covers the rest.
        const SDL_Rect bars[] = {{0, 0, a.outW, screen.y},
                                 {0, screen.y + screen.h, a.outW, a.outH - screen.y - screen.h},
                                 {0, screen.y, screen.x, screen.h},
                                 {screen.x + screen.w, screen.y, a.outW - screen.x - screen.w, screen.h}};
        // Bars without area are skipped: where the stage fills the full height, the top and bottom
        // bars have a height of 0.
        for (const auto& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(a.renderer, &bar);
    } else {
        SDL_RenderClear(a.renderer);
    }
    drawDisplayTree(a.renderer, view, screen, target);
    SDL_RenderSetClipRect(a.renderer, nullptr);
}

void holdArrow(SDL_Keycode key, bool held) {
    switch (key) {
        case SDLK_LEFT: tilt::setArrowHeld(tilt::Arrow::Left, held); break;
        case SDLK_RIGHT: tilt::setArrowHeld(tilt::Arrow::Right, held); break;
        case SDLK_UP: tilt::setArrowHeld(tilt::Arrow::Up, held); break;
        case SDLK_DOWN: tilt::setArrowHeld(tilt::Arrow::Down, held); break;
        default: break;
    }
}

// One axis of the open controller, -1..1, with a small dead zone round the centre.
double stickAxis(SDL_GameControllerAxis axis) {
    // The axis runs from -32768 to 32767, so full left divides to slightly below -1 and needs the
    // clamp. A reading of 3000 gives about 0.09 and counts as centred; 16384 gives about 0.5.
    // Values outside the dead zone are not rescaled. Callers check first that a controller is
    // open.
    const double v = SDL_GameControllerGetAxis(app().controller, axis) / 32767.0;
    return std::abs(v) < 0.1 ? 0.0 : std::clamp(v, -1.0, 1.0);
}

// Empties SDL's queue once per frame and turns each event into the matching inject call, tilt
// change or exit request. Positions are converted to logical points here, so the inject functions
// know nothing of window size.
void handleSdlEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                endOnClose();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Point p = windowToLogical(e.button.x, e.button.y);
                    // The modifiers are read at the press only; pressing or releasing Ctrl or
                    // Shift during a drag does not change its kind.
                    injectMouseDown(p.x, p.y, (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0);
                }
                break;
            case SDL_MOUSEMOTION: {
                Point p = windowToLogical(e.motion.x, e.motion.y);
                // Sent for every motion, pressed or not; injectMouseMove() drops those without a
                // held button.
                injectMouseMove(p.x, p.y);
                break;
            }
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Point p = windowToLogical(e.button.x, e.button.y);
                    injectMouseUp(p.x, p.y);
                }
                break;
            case SDL_MOUSEWHEEL: {
                // A flipped wheel reports its values reversed, so negating them gives one meaning
                // for both settings: a flipped -1 becomes 1.
                int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                Point p = windowToLogical(mx, my);
                injectWheel(p.x, p.y, notches);
                break;
            }
            // Typing reaches only the focused text field; other keys do nothing.
            case SDL_TEXTINPUT:
                injectTextInput(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Backspace and Return do not arrive as SDL_TEXTINPUT, so they are taken from the
                // key itself. Every other key goes to holdArrow(), which ignores all but the four
                // arrows.
                if (e.key.keysym.sym == SDLK_BACKSPACE)
                    injectBackspace();
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    injectReturn();
                else
                    holdArrow(e.key.keysym.sym, true);
                break;
            // The arrow keys and a controller's left stick tilt the device.
            case SDL_KEYUP:
                holdArrow(e.key.keysym.sym, false);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // On arrival `which` is a device index, but on removal it is an instance id. That
                // is why the removal case compares it with the open controller's joystick id.
                // Further controllers are ignored while one is open.
                if (!app().controller) app().controller = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (app().controller &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(app().controller)) == e.cdevice.which) {
                    SDL_GameControllerClose(app().controller);
                    app().controller = nullptr;
                    // No more axis events come from an unplugged controller, so without this its
                    // last deflection would go on tilting.
                    tilt::setStick(0, 0);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (app().controller && (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                                         e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
                    // Either axis moving sends a fresh reading of both, since setStick() takes the
                    // pair.
                    tilt::setStick(stickAxis(SDL_CONTROLLER_AXIS_LEFTX), stickAxis(SDL_CONTROLLER_AXIS_LEFTY));
                }
                break;
            case SDL_WINDOWEVENT:
                // Done at once, not only at the next drawing, so that mouse events later in the
                // same queue are mapped with the new size.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateViewport();
                // Frames on a surface send only changed rectangles to the window, which would
                // leave an uncovered area stale.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) redrawWholeFrame();
                break;
            default: break;
        }
    }
}

}  // namespace

// Undoes the letterbox of updateViewport(). With a window 500 units wide, an output 1000 pixels
// wide, a scale of 2 and offX 20, wx 260 becomes pixel 520 and then (520 - 20) / 2 = 250. Points
// in the bars fall outside the logical screen: wx 0 gives -10. Headless, the input is taken as
// output pixels.
Point windowToLogical(double wx, double wy) {
    auto& a = app();
    double sx = wx, sy = wy;
    if (a.window) {
        // Mouse coordinates are in window units; the renderer may have more pixels.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(a.window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = wx * a.outW / ww;
            sy = wy * a.outH / wh;
        }
    }
    return {(sx - a.offX) / a.scale, (sy - a.offY) / a.scale};
}

bool appInit(const AppOptions& opts) {
    auto& a = app();
    // A second call succeeds without looking at its options; they take effect only after
    // appShutdown().
    if (a.initialized) return true;
    a.headless = opts.headless;
    if (opts.headless) {
        // The hint has to be set before SDL starts its video to have an effect.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(0) != 0) return false;
        // The headless picture can be larger than 480 by 320 but not smaller; lesser sizes are
        // raised.
        a.outW = std::max(480, opts.headlessWidth);
        a.outH = std::max(320, opts.headlessHeight);
        a.target = SDL_CreateRGBSurfaceWithFormat(0, a.outW, a.outH, 32, SDL_PIXELFORMAT_ABGR8888);
        if (!a.target) return false;
        // The renderer draws straight into target, so target must outlive it.
        a.renderer = SDL_CreateSoftwareRenderer(a.target);
        watchTermination(true);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) return false;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        a.window = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    opts.windowWidth, opts.windowHeight, flags);
        if (!a.window) return false;
        // Our software path draws faster than a GL that itself rasterises in
        // software (Mesa's llvmpipe under Xvfb or in a VM), and the window's
        // pixels then go to X directly, not through that GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_ACCELERATED);
        // The renderer has to exist before its GL can be asked for a name, so it is created,
        // tested and, if it rasterises in software, thrown away. Setting the pointer to null then
        // leads to the same fallback as a failed creation.
        if (a.renderer && rasterisesInSoftware(a.renderer)) {
            SDL_DestroyRenderer(a.renderer);
            a.renderer = nullptr;
        }
        if (!a.renderer) a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
        // SDL starts text input with the window; the keyboard is a text field's, on its focus.
        SDL_StopTextInput();
    }
    if (!a.renderer) return false;
    SDL_SetRenderDrawBlendMode(a.renderer, SDL_BLENDMODE_BLEND);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!TTF_WasInit()) TTF_Init();
    // A headless run opens no sound device, whatever the options say; sounds then run on the
    // silent clock.
    audio::init(opts.audio && !opts.headless);
    // windowToLogical() divides by the scale, so the viewport must be known before the first event
    // and not just at the first drawing.
    updateViewport();
    a.initialized = true;
    return true;
}

// The order matters: the caches are cleared while the renderer still exists, and the renderer goes
// before the window or surface it draws on. Without a completed appInit() this does nothing, and
// afterwards appInit() may run again.
void appShutdown() {
    auto& a = app();
    if (!a.initialized) return;
    if (a.headless) watchTermination(false);
    audio::shutdown();
    net::reset();
    clearTextureCache();
    clearScaledCache();
    if (a.renderer) SDL_DestroyRenderer(a.renderer);
    if (a.window) SDL_DestroyWindow(a.window);
    if (a.target) SDL_FreeSurface(a.target);
    // drawStage() and saveScreenshot() test the renderer for null, so a call after shutdown draws
    // nothing.
    a.renderer = nullptr;
    a.window = nullptr;
    a.target = nullptr;
    a.initialized = false;
}

bool appIsHeadless() { return app().headless; }

// Builds one touch event and offers it to a single route: the object holding this finger's focus,
// or else the objects under the point until one handles it, or else the runtime's own listeners.
// Mouse, pinch and wheel input all end up here.
void injectTouch(TouchPhase phase, double x, double y, int id) {
    auto& a = app();
    // A second Began for an id that is still down replaces its start point.
    if (phase == TouchPhase::Began) a.touches[id] = {x, y};
    auto it = a.touches.find(id);
    if (it == a.touches.end()) return;  // a move or end without a start
    TouchEvent ev;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    ev.xStart = it->second.xStart;
    ev.yStart = it->second.yStart;
    ev.id = id;
    ev.time = engineTime();
    // A focused object gets the event wherever the finger is, and its answer is not looked at:
    // nothing is passed on to the objects beneath.
    if (auto f = focusOf(id)) {
        f->dispatchTouch(ev);
    } else {
        bool handled = false;
        for (auto& o : hitTest(x, y)) {
            if (!o->hasTouchListeners()) continue;
            if (o->dispatchTouch(ev)) {
                handled = true;
                break;
            }
        }
        if (!handled) dispatchRuntimeTouch(ev);
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Cleared only after the dispatch, so listeners still see start point and focus during the
        // final event. Erasing by id and not through the iterator holds up even if a listener
        // changed the map by injecting touches.
        a.touches.erase(id);
        setFocus(nullptr, id);
    }
}

void injectMouseDown(double x, double y, bool pinch) {
    auto& a = app();
    // A press during a held press is ignored until injectMouseUp().
    if (a.mouseDown) return;
    a.mouseDown = true;
    a.pinchDrag = pinch;
    a.pinchFingersDown = false;
    a.pressPoint = {x, y};
    // The pinch's fingers go down at the first move, once they are apart.
    if (!pinch) injectTouch(TouchPhase::Began, x, y, 1);
}

void injectMouseMove(double x, double y) {
    auto& a = app();
    if (!a.mouseDown) return;
    if (!a.pinchDrag) {
        injectTouch(TouchPhase::Moved, x, y, 1);
        return;
    }
    // The mirrored finger is the mouse reflected through the press point. A press at (100, 100)
    // and a mouse at (130, 90) put it at (70, 110).
    const Point m{2 * a.pressPoint.x - x, 2 * a.pressPoint.y - y};
    if (!a.pinchFingersDown) {
        // At the press point itself both fingers would coincide and the pinch would start with a
        // distance of zero.
        if (x == a.pressPoint.x && y == a.pressPoint.y) return;
        a.pinchFingersDown = true;
        // Both fingers begin where this move found them, so this step sends no Moved; changes
        // count from the next move on.
        injectTouch(TouchPhase::Began, x, y, 1);
        injectTouch(TouchPhase::Began, m.x, m.y, kMirrorFingerId);
        return;
    }
    injectTouch(TouchPhase::Moved, x, y, 1);
    injectTouch(TouchPhase::Moved, m.x, m.y, kMirrorFingerId);
}

void injectMouseUp(double x, double y) {
    auto& a = app();
    if (!a.mouseDown) return;
    // Brings the fingers to the release point first, so listeners see a move there before the end.
    // For a pinch that had not yet moved, this may be what puts the fingers down.
    injectMouseMove(x, y);
    a.mouseDown = false;
    if (!a.pinchDrag) {
        // A modifier click released at its press point put no finger down, so neither branch runs
        // and no touch is sent at all.
        injectTouch(TouchPhase::Ended, x, y, 1);
    } else if (a.pinchFingersDown) {
        injectTouch(TouchPhase::Ended, 2 * a.pressPoint.x - x, 2 * a.pressPoint.y - y, kMirrorFingerId);
        injectTouch(TouchPhase::Ended, x, y, 1);
    }
    a.pinchDrag = a.pinchFingersDown = false;
}

void injectWheel(double x, double y, int notches) {
    // Not while the mouse holds a finger down: the wheel's pair would join its gesture.
    if (app().mouseDown) return;
    // Half distances: 55.5 to each side makes 111 from 100, a ratio of 1.11, and 45.5 makes 91, a
    // ratio of 0.91. One notch in and one out multiply to about 1.01, so they nearly cancel.
    const double start = 50, end = notches > 0 ? 55.5 : 45.5;
    // Each notch is a complete gesture of its own, starting at 100 points again. Three notches in
    // are three ratios of 1.11, about 1.37 together; zero notches send nothing.
    for (int k = 0; k < std::abs(notches); ++k) {
        injectTouch(TouchPhase::Began, x - start, y, kWheelFingerA);
        injectTouch(TouchPhase::Began, x + start, y, kWheelFingerB);
        // Both fingers move apart (or together) evenly, so the point between
        // them, the pinch's anchor, ends where it began.
        injectTouch(TouchPhase::Moved, x - end, y, kWheelFingerA);
        injectTouch(TouchPhase::Moved, x + end, y, kWheelFingerB);
        injectTouch(TouchPhase::Cancelled, x + end, y, kWheelFingerB);
        injectTouch(TouchPhase::Cancelled, x - end, y, kWheelFingerA);
    }
}

// Input and completions come before stepFrame() and the drawing, so what they change can show in
// the same frame.
void appFrame() {
    if (app().window) handleSdlEvents();
    // When an exit is already under way the signal adds nothing, and ApplicationExit is not sent
    // again on its account.
    if (terminationRequested && !exitRequested()) {
        terminationRequested = 0;
        endOnClose();
    }
    net::poll();
    ftp::poll();
    audio::poll();
    stepFrame();
    appRender();
}

// Draws and then shows the result. Headless there is nothing to show: the picture stays in the
// target surface for saveScreenshot().
void appRender() {
    drawStage();
    auto& a = app();
    if (!a.window) return;
    if (!a.drawsOnSurface) {
        SDL_RenderPresent(a.renderer);
        return;
    }
    // Only what the frame changed goes to the window.
    const auto& changed = changedRects();
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(a.window, changed.data(), static_cast<int>(changed.size()));
}

int appRun(long long maxFrames, const std::function<void()>& afterFrame) {
    long long n = 0;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    // The exit is tested between frames only, so a request made during a frame still lets that
    // frame be drawn and its hook run. If an exit was requested beforehand, no frame runs.
    while (!exitRequested() && (maxFrames <= 0 || n < maxFrames)) {
        appFrame();
        ++n;
        if (afterFrame) afterFrame();
        if (!app().headless) {
            // Keep 30 frames per second in a window; headless runs as fast as it can.
            next += freq / kFramesPerSecond;
            // The deadline advances by a fixed step from the previous one, so delays rounded down
            // to whole milliseconds do not add up. With a clock of 1000000 ticks a second the step
            // is 33333; a frame that used 10000 waits 23 ms. A frame that used 50000 is late, and
            // restarting the schedule from now keeps the following frames from rushing to catch
            // up.
            Uint64 now = SDL_GetPerformanceCounter();
            if (next > now)
                SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
            else
                next = now;
        }
    }
    return exitStatus();
}

bool saveScreenshot(const std::string& path) {
    auto& a = app();
    if (!a.renderer) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, a.outW, a.outH, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    // The file is written only if the pixels could be read; the surface is freed either way.
    bool ok = SDL_RenderReadPixels(a.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform

namespace platform {

// Decodes the whole image just to learn its size; a file that cannot be loaded gives nothing.
std::optional<ImageInfo> pngInfo(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return std::nullopt;
    ImageInfo info{s->w, s->h};
    SDL_FreeSurface(s);
    return info;
}

std::optional<Color> pngPixel(const std::string& path, int x, int y) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return std::nullopt;
    // Files may hold palettes or three-byte pixels. Converting to one four-byte format lets the
    // lookup below use a fixed step, and the result is a separate surface, so the raw one can go
    // at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return std::nullopt;
    std::optional<Color> c;
    // A point outside the picture gives nothing, the same answer as an unreadable file.
    if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
        // Rows are pitch bytes apart, which can be more than four times the width. With a pitch of
        // 1920, x 3 and y 2 lead to byte 3840 + 12 = 3852. On a little-endian machine ABGR8888
        // lies in memory as red, green, blue, alpha.
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        c = Color{p[0], p[1], p[2], p[3]};
    }
    SDL_FreeSurface(s);
    return c;
}

}  // namespace platform
