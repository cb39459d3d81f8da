// The zoo screen's frame against a bare SDL2 replay of the same frame's draw
// list, side by side in one process, and the start-up to the first zoo frame.
//
// The zoo is the real screen on a seeded data.db (headless, software renderer,
// 960 x 640): habitats, buildings, decorations, sidewalk pieces and animals in
// the proportions 25 : 25 : 150 : 100 : 100, scaled to the item count. In the
// frame benchmarks eight visitors walk the sidewalks in view (a step every
// third frame) and the animals walk about in their habitats (off the view);
// an empty zoo runs no zoo loop and stands still. Each zoo frame is the whole
// engine frame (timers, frame listeners, drawing: on the software renderer
// only where the frame changed, over the last frame's pixels); the
// replay is what a plain SDL program drawing the same list would do: textures
// loaded once, one SDL_RenderCopy(Ex)F per picture with the same linear
// scaling, tint, alpha and clip, and SDL left to clip what is off screen.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/catalogue_fixture.h"
#include "content/cataloguelookups.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/zooitems.h"
#include "platform/app.h"
#include "platform/render_internal.h"
#include "platform/scene.h"
#include "support/driver.h"
#include "timing.h"
#include "zoo/zoocage.h"
#include "zoo/zooscreen.h"

namespace {

using benchtiming::Clock;
using benchtiming::mean;
using benchtiming::median;
using benchtiming::ms;

const bool kSized = [] {
    testsupport::setHeadlessSize(960, 640);
    return true;
}();

// The rows of a zoo of `items` items, in the game's own order of kinds.
void seedZoo(int items) {
    struct Kind {
        int share;
        std::vector<const char*> names;
    };
    const Kind kinds[] = {
        {25, {"desert"}},
        {25, {"hamburger", "cottoncandy"}},
        {150, {"tree", "cherrytree", "greenevergreen", "redbush", "ydaisy", "zebrabench"}},
        {100, {"side2", "side5", "tile-zebraprint"}},
        {100, {"zebra"}},
    };
    const int across = 60;
    core::updatePlayerZooDimensionsDB(across, across);
    int col = 0, row = 0, rowHeight = 1;
    std::vector<std::pair<int, int>> habitats;
    auto add = [&](const std::string& name, int gx, int gy) {
        std::string category = content::getItemType(name);
        if (category == "decoration") category = "deco";
        long long zooid = content::getItemZooId(category, name).value_or(0);
        long long id = core::insertZooItem(zooid, name, name + ".png", 0, 0, "Nick", category);
        core::updateZooItem(id, "gridX", gx);
        core::updateZooItem(id, "gridY", gy);
        core::updateZooItem(id, "rotation", (gx + gy) % 2 ? 1 : -1);
    };
    for (const Kind& k : kinds) {
        int n = (items * k.share + 200) / 400;
        for (int i = 0; i < n; ++i) {
            std::string name = k.names[static_cast<std::size_t>(i) % k.names.size()];
            if (name == "zebra" && !habitats.empty()) {
                auto h = habitats[static_cast<std::size_t>(i) % habitats.size()];
                add(name, h.first, h.second);
                continue;
            }
            auto [w, h] = content::getItemTileDimensions(name);
            w = std::max(1, w);
            h = std::max(1, h);
            if (col + w > across) {
                col = 0;
                row += rowHeight;
                rowHeight = 1;
            }
            add(name, col, row);
            if (name == "desert") habitats.push_back({col, row});
            col += w;
            rowHeight = std::max(rowHeight, h);
        }
    }
    core::setMoveOn(false);
    core::setMoveID(-1);
}

// How many visitors walk in the frame benchmarks' zoo, and the frames
// between two of them coming in at the entrance.
constexpr int kWalkers = 8;
constexpr int kFramesBetweenWalkers = 40;

// The real zoo screen on a fresh documents folder, built and drawn once; with
// `walking`, as a player sees it a few minutes in: visitors come in one after
// another and walk the sidewalks (one step every third frame), and the animals
// walk about in their habitats.
struct ZooRun {
    std::unique_ptr<testsupport::GameDriver> driver;
    explicit ZooRun(int items, bool walking = false) {
        driver = std::make_unique<testsupport::GameDriver>();
        cataloguetest::buildCatalogue();
        core::openDatabase();
        core::createTables();
        core::playerID = "player1";
        core::insertFirstPlayerRows();
        core::setZooOwner(core::playerID);
        zoo::registerScenes();
        seedZoo(items);
        platform::scenes::changeScene("zoocage");
        for (int i = 0; i < 8; ++i) platform::appFrame();
        if (!walking || !zoo::zooScreen()) return;
        auto& screen = *zoo::zooScreen();
        for (int i = 0; i < kWalkers; ++i) {
            screen.walkers.spawn();
            for (int k = 0; k < kFramesBetweenWalkers; ++k) platform::appFrame();
        }
        // The map scrolled to where they walk, as a player watching them.
        const auto& walkers = screen.walkers.list();
        if (walkers.empty()) return;
        platform::Point mid{0, 0};
        for (const auto& w : walkers) {
            const auto b = w->contentBounds();
            mid.x += (b.xMin + b.xMax) / 2 / static_cast<double>(walkers.size());
            mid.y += (b.yMin + b.yMax) / 2 / static_cast<double>(walkers.size());
        }
        screen.mainGroup->translate(platform::kScreenWidth / 2 - mid.x, platform::kScreenHeight / 2 - mid.y);
        for (int i = 0; i < 8; ++i) platform::appFrame();
    }
    ~ZooRun() {
        core::closeDatabase();
        driver.reset();
    }
};

// A plain SDL program's copy of the pictures of a draw list: one texture each,
// and one SDL call per drawing.
struct BareReplay {
    SDL_Renderer* r;
    std::vector<platform::DrawCommand> list;
    std::map<const platform::Texture*, SDL_Texture*> textures;
    std::size_t bytes = 0;

    explicit BareReplay(SDL_Renderer* renderer) : r(renderer) {}
    ~BareReplay() {
        for (auto& [k, t] : textures) SDL_DestroyTexture(t);
    }

    void take(std::vector<platform::DrawCommand> cmds) {
        list = std::move(cmds);
        for (auto& c : list)
            if (c.picture && !textures.count(c.picture.get())) textures[c.picture.get()] = copyOf(*c.picture);
    }

    SDL_Texture* copyOf(platform::Texture& pic) {
        if (!pic.gpu) return nullptr;
        Uint32 fmt = 0;
        int access = 0;
        SDL_QueryTexture(pic.gpu, &fmt, &access, nullptr, nullptr);
        void* px = nullptr;
        int pitch = 0;
        if (access != SDL_TEXTUREACCESS_STREAMING || SDL_LockTexture(pic.gpu, nullptr, &px, &pitch) != 0)
            return nullptr;
        SDL_Texture* t = SDL_CreateTexture(r, fmt, SDL_TEXTUREACCESS_STATIC, pic.width, pic.height);
        if (t) {
            SDL_UpdateTexture(t, nullptr, px, pitch);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            bytes += static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 4;
        }
        SDL_UnlockTexture(pic.gpu);
        return t;
    }

    void frame() {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        const SDL_FRect screen{0, 0, static_cast<float>(ow), static_cast<float>(oh)};
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        std::vector<SDL_Vertex> verts;
        for (const auto& c : list) {
            SDL_Rect clip{c.clipX, c.clipY, c.clipW, c.clipH};
            SDL_RenderSetClipRect(r, &clip);
            SDL_Texture* t = c.picture ? textures[c.picture.get()] : nullptr;
            switch (c.kind) {
                case platform::DrawCommand::Kind::Copy: {
                    if (!t) break;
                    SDL_Rect src{c.srcX, c.srcY, c.srcW, c.srcH};
                    SDL_FRect dst{c.dstX, c.dstY, c.dstW, c.dstH};
                    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                    SDL_SetTextureAlphaMod(t, c.a);
                    int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
                    // SDL_RenderCopyF drops a picture outside the screen itself;
                    // SDL_RenderCopyExF stretches and mirrors it whole first, so a
                    // sprite program makes the same test before mirroring.
                    if (flip && !SDL_HasIntersectionF(&dst, &screen)) break;
                    if (flip)
                        SDL_RenderCopyExF(r, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
                    else
                        SDL_RenderCopyF(r, t, &src, &dst);
                    break;
                }
                case platform::DrawCommand::Kind::Fill: {
                    SDL_FRect dst{c.dstX, c.dstY, c.dstW, c.dstH};
                    // Blending only for a translucent fill (SDL's own default is none).
                    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
                    SDL_RenderFillRectF(r, &dst);
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                    break;
                }
                case platform::DrawCommand::Kind::Triangles: {
                    verts.clear();
                    for (auto& v : c.vertices) verts.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
                    // One call per triangle, as the shapes are drawn.
                    for (std::size_t i = 0; i + 2 < verts.size(); i += 3)
                        SDL_RenderGeometry(r, t, verts.data() + i, 3, nullptr, 0);
                    break;
                }
            }
        }
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderFlush(r);
    }
};

// The best a plain SDL program can do with the same draw list on a software
// surface: every picture scaled once to its size on the output (linear, as the
// frame samples), mirrored and tinted once, RLE-encoded where SDL can, what
// lies outside its clip dropped, and each drawing one SDL_BlitSurface onto a
// 960 x 640 surface. Shapes go through a software renderer on that surface.
struct StrongReplay {
    SDL_Surface* target = nullptr;
    SDL_Renderer* shapes = nullptr;
    bool rle = true;
    std::vector<platform::DrawCommand> list;
    struct Key {
        const platform::Texture* picture;
        int srcX, srcY, srcW, srcH, w, h;
        bool flipX, flipY;
        std::uint8_t r, g, b;
        bool operator<(const Key& o) const {
            return std::tie(picture, srcX, srcY, srcW, srcH, w, h, flipX, flipY, r, g, b) <
                   std::tie(o.picture, o.srcX, o.srcY, o.srcW, o.srcH, o.w, o.h, o.flipX, o.flipY, o.r, o.g, o.b);
        }
    };
    std::map<Key, SDL_Surface*> scaled;
    std::map<const platform::Texture*, SDL_Surface*> sources;
    std::map<std::tuple<int, int, std::uint32_t>, SDL_Surface*> fills;  // translucent fills
    std::map<const platform::Texture*, SDL_Texture*> shapeTextures;

    explicit StrongReplay(bool useRle) : rle(useRle) {
        target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        shapes = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    }
    ~StrongReplay() {
        for (auto& [k, s] : scaled) SDL_FreeSurface(s);
        for (auto& [k, s] : sources) SDL_FreeSurface(s);
        for (auto& [k, s] : fills) SDL_FreeSurface(s);
        for (auto& [k, t] : shapeTextures) SDL_DestroyTexture(t);
        if (shapes) SDL_DestroyRenderer(shapes);
        if (target) SDL_FreeSurface(target);
    }

    // The picture's pixels as a surface of the target's format.
    SDL_Surface* sourceOf(platform::Texture& pic) {
        auto it = sources.find(&pic);
        if (it != sources.end()) return it->second;
        SDL_Surface* out = nullptr;
        Uint32 fmt = 0;
        int access = 0;
        void* px = nullptr;
        int pitch = 0;
        if (pic.gpu && SDL_QueryTexture(pic.gpu, &fmt, &access, nullptr, nullptr) == 0 &&
            access == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(pic.gpu, nullptr, &px, &pitch) == 0) {
            if (SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormatFrom(px, pic.width, pic.height, 32, pitch, fmt)) {
                out = SDL_ConvertSurfaceFormat(raw, target->format->format, 0);
                SDL_FreeSurface(raw);
            }
            SDL_UnlockTexture(pic.gpu);
        }
        sources[&pic] = out;
        return out;
    }

    SDL_Surface* scaledOf(const platform::DrawCommand& c, int w, int h) {
        Key k{c.picture.get(), c.srcX, c.srcY, c.srcW, c.srcH, w, h, c.flipX, c.flipY, c.r, c.g, c.b};
        auto it = scaled.find(k);
        if (it != scaled.end()) return it->second;
        SDL_Surface* src = sourceOf(*c.picture);
        SDL_Surface* out = src ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, target->format->format) : nullptr;
        if (out) {
            SDL_Rect from{c.srcX, c.srcY, c.srcW, c.srcH};
            SDL_SoftStretchLinear(src, &from, out, nullptr);
            SDL_LockSurface(out);
            auto* px = static_cast<Uint32*>(out->pixels);
            const int stride = out->pitch / 4;
            for (int y = 0; y < h; ++y) {
                Uint32* row = px + static_cast<std::ptrdiff_t>(y) * stride;
                if (c.flipX) std::reverse(row, row + w);
                if (c.r != 255 || c.g != 255 || c.b != 255)
                    for (int x = 0; x < w; ++x) {
                        Uint8 r, g, b, a;
                        SDL_GetRGBA(row[x], out->format, &r, &g, &b, &a);
                        row[x] = SDL_MapRGBA(out->format, r * c.r / 255, g * c.g / 255, b * c.b / 255, a);
                    }
            }
            if (c.flipY)
                for (int y = 0; y < h / 2; ++y)
                    std::swap_ranges(px + static_cast<std::ptrdiff_t>(y) * stride,
                                     px + static_cast<std::ptrdiff_t>(y) * stride + w,
                                     px + static_cast<std::ptrdiff_t>(h - 1 - y) * stride);
            SDL_UnlockSurface(out);
            SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceRLE(out, rle ? 1 : 0);
        }
        scaled[k] = out;
        return out;
    }

    SDL_Surface* fillOf(int w, int h, const platform::DrawCommand& c) {
        const std::uint32_t colour = (std::uint32_t(c.r) << 24) | (c.g << 16) | (c.b << 8) | c.a;
        auto key = std::make_tuple(w, h, colour);
        auto it = fills.find(key);
        if (it != fills.end()) return it->second;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, target->format->format);
        if (s) {
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        }
        fills[key] = s;
        return s;
    }

    SDL_Texture* shapeTextureOf(platform::Texture& pic) {
        auto it = shapeTextures.find(&pic);
        if (it != shapeTextures.end()) return it->second;
        SDL_Surface* src = sourceOf(pic);
        SDL_Texture* t = src ? SDL_CreateTextureFromSurface(shapes, src) : nullptr;
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        shapeTextures[&pic] = t;
        return t;
    }

    // Makes every copy the list needs (a program would at load).
    void take(std::vector<platform::DrawCommand> cmds) {
        list = std::move(cmds);
        frame();
    }

    void frame() {
        if (!target) return;
        SDL_SetClipRect(target, nullptr);
        std::vector<SDL_Vertex> verts;
        for (const auto& c : list) {
            SDL_Rect clip{c.clipX, c.clipY, c.clipW, c.clipH};
            switch (c.kind) {
                case platform::DrawCommand::Kind::Copy: {
                    if (!c.picture) break;
                    SDL_Rect dst{static_cast<int>(std::lround(c.dstX)), static_cast<int>(std::lround(c.dstY)),
                                 static_cast<int>(std::lround(c.dstW)), static_cast<int>(std::lround(c.dstH))};
                    if (dst.w <= 0 || dst.h <= 0 || !SDL_HasIntersection(&dst, &clip)) break;
                    SDL_Surface* s = scaledOf(c, dst.w, dst.h);
                    if (!s) break;
                    SDL_SetClipRect(target, &clip);
                    SDL_SetSurfaceAlphaMod(s, c.a);
                    SDL_BlitSurface(s, nullptr, target, &dst);
                    break;
                }
                case platform::DrawCommand::Kind::Fill: {
                    SDL_Rect dst{static_cast<int>(std::lround(c.dstX)), static_cast<int>(std::lround(c.dstY)),
                                 static_cast<int>(std::lround(c.dstW)), static_cast<int>(std::lround(c.dstH))};
                    if (dst.w <= 0 || dst.h <= 0 || !SDL_HasIntersection(&dst, &clip)) break;
                    SDL_SetClipRect(target, &clip);
                    if (c.a == 255) {
                        SDL_FillRect(target, &dst, SDL_MapRGBA(target->format, c.r, c.g, c.b, 255));
                    } else if (SDL_Surface* s = fillOf(dst.w, dst.h, c)) {
                        SDL_BlitSurface(s, nullptr, target, &dst);
                    }
                    break;
                }
                case platform::DrawCommand::Kind::Triangles: {
                    if (!shapes) break;
                    SDL_Texture* t = c.picture ? shapeTextureOf(*c.picture) : nullptr;
                    verts.clear();
                    for (auto& v : c.vertices) verts.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
                    SDL_RenderSetClipRect(shapes, &clip);
                    SDL_RenderGeometry(shapes, t, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
                    SDL_RenderFlush(shapes);
                    break;
                }
            }
        }
        SDL_SetClipRect(target, nullptr);
    }
};

std::vector<platform::DrawCommand> recordFrame() {
    std::vector<platform::DrawCommand> cmds;
    platform::setDrawRecorder([&](const platform::DrawCommand& c) { cmds.push_back(c); });
    platform::appRender();
    platform::setDrawRecorder(nullptr);
    return cmds;
}

void BM_ZooFrameAgainstBareReplay(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    ZooRun run(items, true);
    SDL_Renderer* r = platform::drawRenderer();
    if (!r || !zoo::zooScreen()) {
        state.SkipWithError("the zoo screen did not open");
        return;
    }
    BareReplay bare(r);
    bare.take(recordFrame());
    for (int i = 0; i < 5; ++i) {  // both sides warm
        platform::appFrame();
        bare.frame();
    }
    std::vector<double> zooMs, bareMs;
    std::size_t peakZoo = platform::pictureBytes();
    int n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        platform::appFrame();
        auto t1 = Clock::now();
        bare.frame();
        auto t2 = Clock::now();
        zooMs.push_back(ms(t1 - t0));
        bareMs.push_back(ms(t2 - t1));
        peakZoo = std::max(peakZoo, platform::pictureBytes());
        // The replay follows the frame as the walkers move.
        if (++n % 30 == 0) {
            state.PauseTiming();
            bare.take(recordFrame());
            state.ResumeTiming();
        }
    }
    double z = median(zooMs), b = median(bareMs);
    state.counters["zoo_ms"] = z;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? z / b : 0;
    state.counters["draws"] = static_cast<double>(bare.list.size());
    int visible = 0;
    for (auto& c : bare.list) {
        SDL_FRect d{c.dstX, c.dstY, c.dstW, c.dstH}, cl{float(c.clipX), float(c.clipY), float(c.clipW), float(c.clipH)};
        if (c.kind == platform::DrawCommand::Kind::Triangles || SDL_HasIntersectionF(&d, &cl)) ++visible;
    }
    state.counters["visible_draws"] = visible;
    // Decoded pixels held (the zoo's pictures and scaled copies; the replay's textures).
    state.counters["zoo_pixels_MB"] = static_cast<double>(peakZoo) / (1 << 20);
    state.counters["bare_pixels_MB"] = static_cast<double>(bare.bytes) / (1 << 20);
    auto s = platform::scaledCacheStats();
    state.counters["cache_MB"] = static_cast<double>(s.bytes) / (1 << 20);
    state.counters["cache_hit_share"] =
        s.hits + s.misses ? static_cast<double>(s.hits) / static_cast<double>(s.hits + s.misses) : 0;
}
BENCHMARK(BM_ZooFrameAgainstBareReplay)->Arg(0)->Arg(50)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The zoo frame against the strong replay of its draw list (with and without
// RLE) and against the floor of one copy of a 960 x 640 frame.
void BM_ZooFrameAgainstStrongReplay(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    ZooRun run(items, true);
    if (!platform::drawRenderer() || !zoo::zooScreen()) {
        state.SkipWithError("the zoo screen did not open");
        return;
    }
    StrongReplay strong(true), plain(false);
    std::vector<Uint32> floorFrom(960 * 640, 0x336633ffu), floorTo(960 * 640);
    auto record = [&] {
        auto cmds = recordFrame();
        strong.take(cmds);
        plain.take(std::move(cmds));
    };
    record();
    for (int i = 0; i < 5; ++i) {  // every side warm
        platform::appFrame();
        strong.frame();
        plain.frame();
    }
    // WILDNEST_BENCH_SHOTS=<folder>: both frames as pictures, to see that they match.
    if (const char* shots = std::getenv("WILDNEST_BENCH_SHOTS")) {
        const std::string base = std::string(shots) + "/frame-" + std::to_string(items);
        run.driver->screenshot(base + "-zoo.png");
        IMG_SavePNG(strong.target, (base + "-strong.png").c_str());
    }
    std::vector<double> zooMs, strongMs, plainMs, floorMs;
    int n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        platform::appFrame();
        auto t1 = Clock::now();
        strong.frame();
        auto t2 = Clock::now();
        plain.frame();
        auto t3 = Clock::now();
        std::copy(floorFrom.begin(), floorFrom.end(), floorTo.begin());
        benchmark::DoNotOptimize(floorTo.data());
        benchmark::ClobberMemory();
        auto t4 = Clock::now();
        zooMs.push_back(ms(t1 - t0));
        strongMs.push_back(ms(t2 - t1));
        plainMs.push_back(ms(t3 - t2));
        floorMs.push_back(ms(t4 - t3));
        // The replays follow the frame as the walkers move.
        if (++n % 30 == 0) {
            state.PauseTiming();
            record();
            state.ResumeTiming();
        }
    }
    const double z = median(zooMs), st = median(strongMs), pl = median(plainMs), fl = median(floorMs);
    state.counters["zoo_ms"] = z;
    state.counters["strong_ms"] = st;
    state.counters["strong_no_rle_ms"] = pl;
    state.counters["floor_ms"] = fl;
    state.counters["zoo_per_strong"] = st > 0 ? z / st : 0;
    state.counters["zoo_per_no_rle"] = pl > 0 ? z / pl : 0;
    state.counters["zoo_per_floor"] = fl > 0 ? z / fl : 0;
    // The walkers step every third frame, and the frames between cost less:
    // the means weigh every frame.
    const double zm = mean(zooMs), stm = mean(strongMs);
    state.counters["zoo_mean_ms"] = zm;
    state.counters["strong_mean_ms"] = stm;
    state.counters["zoo_per_strong_mean"] = stm > 0 ? zm / stm : 0;
    state.counters["draws"] = static_cast<double>(strong.list.size());
}
BENCHMARK(BM_ZooFrameAgainstStrongReplay)->Arg(0)->Arg(50)->Arg(150)->Arg(300)->Arg(1000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// From a fresh engine and data.db with 300 items to the first drawn zoo frame.
void BM_StartupToFirstZooFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto run = std::make_unique<ZooRun>(300);
        benchmark::DoNotOptimize(zoo::zooScreen());
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstZooFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- start-up as whole processes ----
// The game's process (headless, 960 x 640) against the bare one-frame SDL2
// program (bench/bare/bare_frame.cpp), run in turn: to its first frame on a new
// documents folder, and to the first frame of the zoo screen on a saved zoo of
// 300 items (the 18th: the splash's 11 frames, the hand-over to the zoo screen
// and its loading dialog come first).
double runSeconds(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool ok = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0 &&
                    waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&quiet);
    return ok ? s : -1;
}

void BM_StartupProcessAgainstBareProgram(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const auto tmp = std::filesystem::temp_directory_path() / ("wildnest-bench-start-" + std::to_string(getpid()));
    const std::string docs = (tmp / "docs").string();
    const std::string seed = (tmp / "seed").string();
    if (items > 0) {
        // The seeded zoo, written by this program in the seeding role.
        std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string role = "WILDNEST_BENCH_ROLE=seed" + std::to_string(items), file = "WILDNEST_BENCH_FILE=" + seed;
        if (runSeconds({"/usr/bin/env", role, file, exe}) < 0) {
            state.SkipWithError("the zoo could not be seeded");
            return;
        }
    }
    const std::string frames = items > 0 ? "18" : "1";
    const std::string picture = std::string(WILDNEST_RESOURCE_DIR) + "/alligator.png";
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::vector<double> game, bare;
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
        if (items > 0) std::filesystem::copy(seed, docs, ec);
        const double g = runSeconds({WILDNEST_BINARY, "--headless", "--frames", frames, "--data-dir", docs});
        const double b = runSeconds({BARE_FRAME_BINARY, picture, font});
        if (g < 0 || b < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        game.push_back(g * 1000);
        bare.push_back(b * 1000);
    }
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
    if (game.empty()) return;
    const double g = median(game), b = median(bare);
    state.counters["game_ms"] = g;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? g / b : 0;
}
BENCHMARK(BM_StartupProcessAgainstBareProgram)->Arg(0)->Arg(300)->Iterations(15)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- peak memory: each side alone in a fresh process of this program ----
// The zoo child runs the real screen and writes one frame's draw list with the
// file of each picture (its pixels for a picture with no file: lines of text);
// the bare child is a plain SDL program (the same headless software renderer
// and surface) that loads those pictures as textures with SDL_image and
// replays the list. Each reports its peak resident size.
constexpr int kMemoryFrames = 60;

template <class T>
void put(std::FILE* f, const T& v) {
    std::fwrite(&v, sizeof v, 1, f);
}
template <class T>
bool get(std::FILE* f, T& v) {
    return std::fread(&v, sizeof v, 1, f) == 1;
}

void writeList(const std::string& path, const std::vector<platform::DrawCommand>& list) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::map<const platform::Texture*, int> ids;
    std::vector<platform::Texture*> pics;
    for (auto& c : list)
        if (c.picture && c.picture->gpu && !ids.count(c.picture.get())) {
            ids[c.picture.get()] = static_cast<int>(pics.size());
            pics.push_back(c.picture.get());
        }
    put(f, static_cast<int>(pics.size()));
    for (auto* p : pics) {
        void* px = nullptr;
        int pitch = 0;
        put(f, p->width);
        put(f, p->height);
        put(f, static_cast<int>(p->path.size()));
        std::fwrite(p->path.data(), 1, p->path.size(), f);
        if (!p->path.empty()) continue;
        bool locked = SDL_LockTexture(p->gpu, nullptr, &px, &pitch) == 0;
        for (int y = 0; y < p->height; ++y) {
            if (locked) {
                std::fwrite(static_cast<char*>(px) + static_cast<std::ptrdiff_t>(y) * pitch, 4,
                            static_cast<std::size_t>(p->width), f);
            } else {
                std::vector<char> blank(static_cast<std::size_t>(p->width) * 4);
                std::fwrite(blank.data(), 1, blank.size(), f);
            }
        }
        if (locked) SDL_UnlockTexture(p->gpu);
    }
    put(f, static_cast<int>(list.size()));
    for (auto& c : list) {
        put(f, static_cast<int>(c.kind));
        put(f, c.picture && ids.count(c.picture.get()) ? ids[c.picture.get()] : -1);
        put(f, std::array<int, 4>{c.srcX, c.srcY, c.srcW, c.srcH});
        put(f, std::array<float, 4>{c.dstX, c.dstY, c.dstW, c.dstH});
        put(f, std::array<int, 4>{c.clipX, c.clipY, c.clipW, c.clipH});
        put(f, std::array<std::uint8_t, 6>{c.r, c.g, c.b, c.a, c.flipX, c.flipY});
        put(f, static_cast<int>(c.vertices.size()));
        for (auto& v : c.vertices) put(f, v);
    }
    std::fclose(f);
}

int zooChild(int items, const std::string& out) {
    ZooRun run(items);
    for (int i = 0; i < kMemoryFrames; ++i) platform::appFrame();
    writeList(out, recordFrame());
    return 0;
}

int bareChild(const std::string& in) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0) return 1;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    std::FILE* f = std::fopen(in.c_str(), "rb");
    if (!r || !f) return 1;
    BareReplay bare(r);
    int n = 0;
    get(f, n);
    std::vector<std::shared_ptr<platform::Texture>> pics;
    std::vector<char> row;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_shared<platform::Texture>();
        int pathLength = 0;
        get(f, p->width);
        get(f, p->height);
        get(f, pathLength);
        std::string path(static_cast<std::size_t>(std::max(0, pathLength)), '\0');
        if (std::fread(path.data(), 1, path.size(), f) != path.size()) return 1;
        SDL_Texture* t = nullptr;
        if (!path.empty()) {
            t = IMG_LoadTexture(r, path.c_str());
        } else {
            t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, p->width, p->height);
            row.resize(static_cast<std::size_t>(p->width) * 4);
            for (int y = 0; y < p->height; ++y) {
                if (std::fread(row.data(), 1, row.size(), f) != row.size()) return 1;
                SDL_Rect line{0, y, p->width, 1};
                if (t) SDL_UpdateTexture(t, &line, row.data(), p->width * 4);
            }
        }
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        bare.textures[p.get()] = t;
        pics.push_back(p);
    }
    get(f, n);
    for (int i = 0; i < n; ++i) {
        platform::DrawCommand c;
        int kind = 0, pic = -1, verts = 0;
        std::array<int, 4> src{}, clip{};
        std::array<float, 4> dst{};
        std::array<std::uint8_t, 6> col{};
        get(f, kind);
        get(f, pic);
        get(f, src);
        get(f, dst);
        get(f, clip);
        get(f, col);
        get(f, verts);
        c.kind = static_cast<platform::DrawCommand::Kind>(kind);
        if (pic >= 0 && pic < static_cast<int>(pics.size())) c.picture = pics[static_cast<std::size_t>(pic)];
        std::tie(c.srcX, c.srcY, c.srcW, c.srcH) = std::tuple(src[0], src[1], src[2], src[3]);
        std::tie(c.dstX, c.dstY, c.dstW, c.dstH) = std::tuple(dst[0], dst[1], dst[2], dst[3]);
        std::tie(c.clipX, c.clipY, c.clipW, c.clipH) = std::tuple(clip[0], clip[1], clip[2], clip[3]);
        c.r = col[0], c.g = col[1], c.b = col[2], c.a = col[3], c.flipX = col[4], c.flipY = col[5];
        c.vertices.resize(static_cast<std::size_t>(verts));
        for (auto& v : c.vertices) get(f, v);
        bare.list.push_back(std::move(c));
    }
    std::fclose(f);
    for (int i = 0; i < kMemoryFrames; ++i) bare.frame();
    return 0;
}

// Writes the documents folder of a seeded zoo of `items` items into `dir`, for
// runs of the real game on it (bench/idle_window.py).
int seedChild(int items, const std::string& dir) {
    ZooRun run(items);
    for (int i = 0; i < 30; ++i) platform::appFrame();
    const std::string docs = run.driver->documentsDir();
    core::closeDatabase();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& e : std::filesystem::directory_iterator(docs, ec))
        if (e.is_regular_file())
            std::filesystem::copy_file(e.path(), std::filesystem::path(dir) / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? 1 : 0;
}

// Peak resident size of a fresh run of this program in that role, in MB.
double childPeakMB(const std::string& role, const std::string& file) {
    std::string r = "WILDNEST_BENCH_ROLE=" + role, fl = "WILDNEST_BENCH_FILE=" + file;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(r.data());
    env.push_back(fl.data());
    env.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {exe.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, env.data()) != 0) return -1;
    // Not wait4's ru_maxrss: Linux carries the parent's high-water mark across exec.
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    std::FILE* f = std::fopen((file + ".peak").c_str(), "r");
    long kb = -1;
    if (f) {
        if (std::fscanf(f, "%ld", &kb) != 1) kb = -1;
        std::fclose(f);
    }
    std::filesystem::remove(file + ".peak");
    return kb < 0 ? -1 : static_cast<double>(kb) / 1024.0;
}

void BM_PeakMemoryZooAgainstBareReplay(benchmark::State& state) {
    std::string file = (std::filesystem::temp_directory_path() / "wildnest-bench-drawlist.bin").string();
    double zoo = 0, bare = 0;
    for (auto _ : state) {
        zoo = childPeakMB(std::to_string(state.range(0)), file);
        bare = childPeakMB("bare", file);
    }
    std::filesystem::remove(file);
    if (zoo < 0 || bare < 0) {
        state.SkipWithError("a child run failed");
        return;
    }
    state.counters["zoo_peak_MB"] = zoo;
    state.counters["bare_peak_MB"] = bare;
    state.counters["ratio"] = bare > 0 ? zoo / bare : 0;
}
BENCHMARK(BM_PeakMemoryZooAgainstBareReplay)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// A run with WILDNEST_BENCH_ROLE set is one side of the memory comparison; it
// writes its peak resident size (kB, of this program image alone) beside the file.
int main(int argc, char** argv) {
    const char* role = std::getenv("WILDNEST_BENCH_ROLE");
    const char* file = std::getenv("WILDNEST_BENCH_FILE");
    if (role && file && std::string(role).rfind("seed", 0) == 0) return seedChild(std::atoi(role + 4), file);
    if (role && file) {
        int rc = std::string(role) == "bare" ? bareChild(file) : zooChild(std::atoi(role), file);
        std::FILE* st = std::fopen("/proc/self/status", "r");
        std::FILE* out = std::fopen((std::string(file) + ".peak").c_str(), "w");
        char line[256];
        while (st && out && std::fgets(line, sizeof line, st))
            if (std::string(line).rfind("VmHWM:", 0) == 0) std::fputs(line + 6, out);
        if (st) std::fclose(st);
        if (out) std::fclose(out);
        return rc;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
