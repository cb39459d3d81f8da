// The window (or headless surface), drawing of the display tree, mouse input
// and the 30-frames-per-second loop.
#include "platform/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio.h"
#include "platform/net.h"
#include "platform/render_internal.h"
#include "platform/runtime.h"

namespace platform {

namespace {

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
    struct Touch { double xStart, yStart; };
    std::map<int, Touch> touches;
};

AppState& app() {
    static AppState a;
    return a;
}

void updateViewport() {
    auto& a = app();
    if (a.window) SDL_GetRendererOutputSize(a.renderer, &a.outW, &a.outH);
    a.scale = std::min(a.outW / kScreenWidth, a.outH / kScreenHeight);
    a.offX = (a.outW - kScreenWidth * a.scale) / 2;
    a.offY = (a.outH - kScreenHeight * a.scale) / 2;
}

// ---- drawing ----
SDL_Color toColor(const Color& c, double alpha) {
    auto cl = [](double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 255.0)); };
    return {cl(c.r), cl(c.g), cl(c.b), cl(c.a * alpha)};
}

Color mul(const Color& a, const Color& b) {
    return {a.r * b.r / 255, a.g * b.g / 255, a.b * b.b / 255, a.a * b.a / 255};
}

struct Painter {
    SDL_Renderer* r;
    Affine view;  // logical screen to output pixels

    SDL_FPoint pt(const Affine& t, double x, double y) {
        Point p = t.apply({x, y});
        return {static_cast<float>(p.x), static_cast<float>(p.y)};
    }

    void polygon(const Affine& t, const std::vector<Point>& poly, SDL_Color c) {
        if (poly.size() < 3 || c.a == 0) return;
        // One call per triangle: the software renderer reads two triangles in one
        // call that share an edge as a rectangle, which is wrong for a fan.
        SDL_FPoint p0 = pt(t, poly[0].x, poly[0].y);
        for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
            SDL_Vertex v[3] = {{p0, c, {0, 0}},
                               {pt(t, poly[i].x, poly[i].y), c, {0, 0}},
                               {pt(t, poly[i + 1].x, poly[i + 1].y), c, {0, 0}}};
            SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
        }
    }

    void ring(const Affine& t, const std::vector<Point>& poly, double width, SDL_Color c) {
        if (poly.size() < 2 || c.a == 0 || width <= 0) return;
        for (std::size_t i = 0; i < poly.size(); ++i) segment(t, poly[i], poly[(i + 1) % poly.size()], width, c);
    }

    void segment(const Affine& t, Point a, Point b, double width, SDL_Color c) {
        double dx = b.x - a.x, dy = b.y - a.y;
        double len = std::hypot(dx, dy);
        if (len <= 0) return;
        double nx = -dy / len * width / 2, ny = dx / len * width / 2;
        // Stretch a little along the segment so corners meet.
        double ex = dx / len * width / 2, ey = dy / len * width / 2;
        Point q[4] = {{a.x + nx - ex, a.y + ny - ey}, {b.x + nx + ex, b.y + ny + ey},
                      {b.x - nx + ex, b.y - ny + ey}, {a.x - nx - ex, a.y - ny - ey}};
        SDL_Vertex v[6] = {{pt(t, q[0].x, q[0].y), c, {0, 0}}, {pt(t, q[1].x, q[1].y), c, {0, 0}},
                           {pt(t, q[2].x, q[2].y), c, {0, 0}}, {pt(t, q[0].x, q[0].y), c, {0, 0}},
                           {pt(t, q[2].x, q[2].y), c, {0, 0}}, {pt(t, q[3].x, q[3].y), c, {0, 0}}};
        SDL_RenderGeometry(r, nullptr, v, 6, nullptr, 0);
    }

    SDL_Texture* gpu(Texture& tex) {
        if (tex.gpu && tex.owner == r) return tex.gpu;
        if (tex.gpu) SDL_DestroyTexture(tex.gpu);
        tex.gpu = SDL_CreateTextureFromSurface(r, tex.surface);
        tex.owner = r;
        if (tex.gpu) {
            SDL_SetTextureBlendMode(tex.gpu, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex.gpu, SDL_ScaleModeLinear);
        }
        return tex.gpu;
    }

    void quad(const Affine& t, Bounds b, SDL_Texture* tx, float u0, float v0, float u1, float v1, SDL_Color c) {
        SDL_Vertex v[4] = {{pt(t, b.xMin, b.yMin), c, {u0, v0}}, {pt(t, b.xMax, b.yMin), c, {u1, v0}},
                           {pt(t, b.xMax, b.yMax), c, {u1, v1}}, {pt(t, b.xMin, b.yMax), c, {u0, v1}}};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, tx, v, 4, idx, 6);
    }

    static std::vector<Point> roundedRect(Bounds b, double rad) {
        std::vector<Point> p;
        rad = std::min({rad, b.width() / 2, b.height() / 2});
        if (rad <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
        const int seg = 6;
        struct C { double cx, cy, a0; } cs[4] = {{b.xMax - rad, b.yMin + rad, -90},
                                                 {b.xMax - rad, b.yMax - rad, 0},
                                                 {b.xMin + rad, b.yMax - rad, 90},
                                                 {b.xMin + rad, b.yMin + rad, 180}};
        for (auto& c : cs)
            for (int i = 0; i <= seg; ++i) {
                double a = (c.a0 + 90.0 * i / seg) * M_PI / 180;
                p.push_back({c.cx + rad * std::cos(a), c.cy + rad * std::sin(a)});
            }
        return p;
    }

    void drawText(const Text& txt, const Affine& t, double alpha) {
        // Lines are drawn at the output resolution for sharp text.
        double sx = std::hypot(t.a, t.b);
        int px = std::max(1, static_cast<int>(std::lround(txt.size() * sx)));
        TTF_Font* f = fontAt(txt.font(), px);
        if (!f) return;
        struct Cache {
            int px = 0;
            std::vector<std::string> lines;
            std::vector<std::shared_ptr<Texture>> tex;
        };
        auto cache = std::static_pointer_cast<Cache>(txt.renderCache);
        if (!cache || cache->px != px || cache->lines != txt.lines()) {
            cache = std::make_shared<Cache>();
            cache->px = px;
            cache->lines = txt.lines();
            for (auto& line : txt.lines()) {
                auto tex = std::make_shared<Texture>();
                if (!line.empty()) {
                    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
                    if (s) {
                        tex->surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
                        SDL_FreeSurface(s);
                        if (tex->surface) {
                            tex->width = tex->surface->w;
                            tex->height = tex->surface->h;
                        }
                    }
                }
                cache->tex.push_back(tex);
            }
            txt.renderCache = cache;
        }
        Bounds b = txt.localBounds();
        double lineH = txt.lines().empty() ? 0 : b.height() / static_cast<double>(txt.lines().size());
        auto drawLines = [&](double ox, double oy, const Color& col) {
            for (std::size_t i = 0; i < cache->tex.size(); ++i) {
                auto& tex = *cache->tex[i];
                if (!tex.surface) continue;
                double w = measureText(txt.font(), txt.size(), cache->lines[i]).width;
                double left = b.xMin;
                if (txt.align() == TextAlign::Center) left = b.xMin + (b.width() - w) / 2;
                if (txt.align() == TextAlign::Right) left = b.xMax - w;
                Bounds lb{left + ox, b.yMin + lineH * static_cast<double>(i) + oy, 0, 0};
                lb.xMax = lb.xMin + w;
                lb.yMax = lb.yMin + lineH;
                quad(t, lb, gpu(tex), 0, 0, 1, 1, toColor(col, alpha));
            }
        };
        if (txt.embossed) {
            drawLines(1, 1, txt.highlight);
            drawLines(-1, -1, txt.shadow);
        }
        drawLines(0, 0, txt.fill);
    }

    void draw(const DisplayObject& o, const Affine& parentT, double parentAlpha) {
        if (!o.isVisible || o.alpha <= 0 || o.isRemoved()) return;
        Affine t = parentT * o.localTransform();
        double alpha = parentAlpha * std::clamp(o.alpha, 0.0, 1.0);
        if (o.isGroup()) {
            auto& g = static_cast<const Group&>(o);
            SDL_Rect oldClip;
            bool hadClip = SDL_RenderIsClipEnabled(r);
            SDL_RenderGetClipRect(r, &oldClip);
            if (g.clip) {
                Point a = t.apply({g.clip->xMin, g.clip->yMin}), b = t.apply({g.clip->xMax, g.clip->yMax});
                SDL_Rect cr{static_cast<int>(std::floor(std::min(a.x, b.x))),
                            static_cast<int>(std::floor(std::min(a.y, b.y))),
                            static_cast<int>(std::ceil(std::fabs(b.x - a.x))),
                            static_cast<int>(std::ceil(std::fabs(b.y - a.y)))};
                if (hadClip) SDL_IntersectRect(&cr, &oldClip, &cr);
                SDL_RenderSetClipRect(r, &cr);
            }
            auto kids = g.children();
            for (auto& c : kids) draw(*c, t, alpha);
            if (g.clip) SDL_RenderSetClipRect(r, hadClip ? &oldClip : nullptr);
            return;
        }
        if (auto* rc = dynamic_cast<const Rect*>(&o)) {
            auto poly = roundedRect(rc->localBounds(), rc->cornerRadius);
            polygon(t, poly, toColor(rc->fill, alpha));
            if (rc->strokeWidth > 0) ring(t, poly, rc->strokeWidth, toColor(rc->stroke, alpha));
        } else if (auto* ci = dynamic_cast<const Circle*>(&o)) {
            std::vector<Point> poly;
            int n = std::clamp(static_cast<int>(ci->radius), 16, 64);
            for (int i = 0; i < n; ++i) {
                double a = 2 * M_PI * i / n;
                poly.push_back({ci->radius * std::cos(a), ci->radius * std::sin(a)});
            }
            polygon(t, poly, toColor(ci->fill, alpha));
            if (ci->strokeWidth > 0) ring(t, poly, ci->strokeWidth, toColor(ci->stroke, alpha));
        } else if (auto* ln = dynamic_cast<const Line*>(&o)) {
            for (std::size_t i = 1; i < ln->points.size(); ++i)
                segment(t, ln->points[i - 1], ln->points[i], ln->lineWidth, toColor(ln->fill, alpha));
        } else if (auto* im = dynamic_cast<const Image*>(&o)) {
            Bounds b = im->localBounds();
            auto tex = im->texture();
            if (!tex || !tex->surface) {
                // A visible stand-in for a picture that could not be loaded.
                polygon(t, roundedRect(b, 0), toColor({255, 0, 255, 200}, alpha));
                segment(t, {b.xMin, b.yMin}, {b.xMax, b.yMax}, 2, toColor({0, 0, 0, 255}, alpha));
                segment(t, {b.xMax, b.yMin}, {b.xMin, b.yMax}, 2, toColor({0, 0, 0, 255}, alpha));
                return;
            }
            float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
            if (im->source) {
                u0 = static_cast<float>(im->source->xMin / tex->width);
                v0 = static_cast<float>(im->source->yMin / tex->height);
                u1 = static_cast<float>(im->source->xMax / tex->width);
                v1 = static_cast<float>(im->source->yMax / tex->height);
            }
            quad(t, b, gpu(*tex), u0, v0, u1, v1, toColor(im->fill, alpha));
        } else if (auto* tx = dynamic_cast<const Text*>(&o)) {
            drawText(*tx, t, alpha);
        }
    }
};

void drawStage() {
    auto& a = app();
    if (!a.renderer) return;
    updateViewport();
    SDL_RenderSetClipRect(a.renderer, nullptr);
    SDL_SetRenderDrawColor(a.renderer, 0, 0, 0, 255);
    SDL_RenderClear(a.renderer);
    SDL_Rect screen{static_cast<int>(a.offX), static_cast<int>(a.offY),
                    static_cast<int>(std::lround(kScreenWidth * a.scale)),
                    static_cast<int>(std::lround(kScreenHeight * a.scale))};
    SDL_RenderSetClipRect(a.renderer, &screen);
    Painter p{a.renderer, {a.scale, 0, 0, a.scale, a.offX, a.offY}};
    p.draw(stage(), p.view, 1);
    SDL_RenderSetClipRect(a.renderer, nullptr);
}

void handleSdlEvents() {
    auto& a = app();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                dispatchSystemEvent(SystemEventType::ApplicationExit);
                requestExit(0);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Point p = windowToLogical(e.button.x, e.button.y);
                    injectMouseDown(p.x, p.y, (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0);
                }
                break;
            case SDL_MOUSEMOTION: {
                Point p = windowToLogical(e.motion.x, e.motion.y);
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
                int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                Point p = windowToLogical(mx, my);
                injectWheel(p.x, p.y, notches);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateViewport();
                break;
            default: break;
        }
    }
}

}  // namespace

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
    if (a.initialized) return true;
    a.headless = opts.headless;
    if (opts.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(0) != 0) return false;
        a.outW = std::max(480, opts.headlessWidth);
        a.outH = std::max(320, opts.headlessHeight);
        a.target = SDL_CreateRGBSurfaceWithFormat(0, a.outW, a.outH, 32, SDL_PIXELFORMAT_ABGR8888);
        if (!a.target) return false;
        a.renderer = SDL_CreateSoftwareRenderer(a.target);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        a.window = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    opts.windowWidth, opts.windowHeight, flags);
        if (!a.window) return false;
        a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_ACCELERATED);
        if (!a.renderer) a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!a.renderer) return false;
    SDL_SetRenderDrawBlendMode(a.renderer, SDL_BLENDMODE_BLEND);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!TTF_WasInit()) TTF_Init();
    audio::init(opts.audio && !opts.headless);
    updateViewport();
    a.initialized = true;
    return true;
}

void appShutdown() {
    auto& a = app();
    if (!a.initialized) return;
    audio::shutdown();
    net::reset();
    clearTextureCache();
    if (a.renderer) SDL_DestroyRenderer(a.renderer);
    if (a.window) SDL_DestroyWindow(a.window);
    if (a.target) SDL_FreeSurface(a.target);
    a.renderer = nullptr;
    a.window = nullptr;
    a.target = nullptr;
    a.initialized = false;
}

bool appIsHeadless() { return app().headless; }

void injectTouch(TouchPhase phase, double x, double y, int id) {
    auto& a = app();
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
        a.touches.erase(id);
        setFocus(nullptr, id);
    }
}

void injectMouseDown(double x, double y, bool pinch) {
    auto& a = app();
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
    const Point m{2 * a.pressPoint.x - x, 2 * a.pressPoint.y - y};
    if (!a.pinchFingersDown) {
        if (x == a.pressPoint.x && y == a.pressPoint.y) return;
        a.pinchFingersDown = true;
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
    injectMouseMove(x, y);
    a.mouseDown = false;
    if (!a.pinchDrag) {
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
    const double start = 50, end = notches > 0 ? 55.5 : 45.5;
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

void appFrame() {
    if (app().window) handleSdlEvents();
    net::poll();
    audio::poll();
    stepFrame();
    appRender();
}

void appRender() {
    drawStage();
    if (app().window) SDL_RenderPresent(app().renderer);
}

int appRun(long long maxFrames, const std::function<void()>& afterFrame) {
    long long n = 0;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    while (!exitRequested() && (maxFrames <= 0 || n < maxFrames)) {
        appFrame();
        ++n;
        if (afterFrame) afterFrame();
        if (!app().headless) {
            // Keep 30 frames per second in a window; headless runs as fast as it can.
            next += freq / kFramesPerSecond;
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
    bool ok = SDL_RenderReadPixels(a.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform

namespace platform {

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
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return std::nullopt;
    std::optional<Color> c;
    if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        c = Color{p[0], p[1], p[2], p[3]};
    }
    SDL_FreeSurface(s);
    return c;
}

}  // namespace platform
