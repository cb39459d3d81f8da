// Drawing of the display tree. Axis-aligned pictures are copied, not drawn as
// triangles: on the software renderer from a cache of copies already scaled to
// their size on the output (a 1:1 copy), or, when large, scaled band by band;
// otherwise with the source cut down to the part that shows before it is
// scaled. Opaque axis-aligned rectangles are plain fills.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render_internal.h"

namespace platform {

namespace {

std::function<void(const DrawCommand&)>& recorder() {
    static std::function<void(const DrawCommand&)> r;
    return r;
}

bool& fastDrawing() {
    static bool on = true;
    return on;
}

SDL_Color toColor(const Color& c, double alpha) {
    auto cl = [](double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 255.0)); };
    return {cl(c.r), cl(c.g), cl(c.b), cl(c.a * alpha)};
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// ---- scaled copies ----
// Keyed by picture, source rectangle, size on the output (the scale quantised
// to whole output pixels) and mirroring. An entry keeps a weak reference to its
// picture so that a new picture at a freed address never finds a stale copy.
// A copy composed straight onto the output surface also has its tint baked in
// (`tint`: the colour, and whether it is drawn translucent).
struct ScaledKey {
    const Texture* picture;
    int sx, sy, sw, sh, dw, dh, flip;
    std::uint32_t tint = 0;
    auto tie() const { return std::tie(picture, sx, sy, sw, sh, dw, dh, flip, tint); }
    bool operator<(const ScaledKey& o) const { return tie() < o.tie(); }
};

struct ScaledEntry {
    ScaledKey key;
    std::weak_ptr<Texture> picture;
    SDL_Texture* tex = nullptr;
    SDL_Surface* surface = nullptr;  // a copy composed onto the output surface
    std::size_t bytes = 0;
};

// ---- linear scaling into bands ----
// A large scaled picture that has no kept copy is scaled here a band of rows
// at a time into one small texture and copied 1:1, instead of the renderer
// stretching it whole into a temporary surface of its full size first (2 MB
// for a dialog across the screen). The sampling is SDL's own linear stretch
// (16.16 fixed-point steps from the pixel centres, 7-bit weights, edge pixels
// held), so a banded picture looks exactly as its kept copy does.
struct Tap {
    int i0, i1, f;  // the two source pixels and the weight of the second, out of 128
};

// The taps of output pixels [from, from + count) of `dstN` scaled from `srcN`,
// numbered from the first output pixel; `mirrored` numbers them from the last.
void linearTaps(int srcN, int dstN, int from, int count, bool mirrored, std::vector<Tap>& out) {
    const long long step = (static_cast<long long>(srcN) << 16) / dstN;
    const long long start = (step + 1) / 2 - 0x8000;
    out.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        int i = mirrored ? dstN - 1 - (from + k) : from + k;
        long long fp = start + step * i;
        Tap t{0, 0, 0};
        if (fp >= 0) {
            int idx = static_cast<int>(fp >> 16);
            if (idx > srcN - 2)
                t = {srcN - 1, srcN - 1, 0};
            else
                t = {idx, idx + 1, static_cast<int>((fp >> 9) & 127)};
        }
        out[static_cast<std::size_t>(k)] = t;
    }
}

// The scaling is linear and rounded down once at the end, so it can weigh
// along the row first, once per source row (kept while the next output rows
// use it), then across the two rows per output row: the same sums as weighing
// across first.
//
// A pixel's four channels spread into 16-bit lanes, which then lie in memory
// in the order of the pixel's bytes.
static_assert(std::endian::native == std::endian::little);
inline std::uint64_t spread(Uint32 p) {
    std::uint64_t v = p;
    v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
    return (v | (v << 8)) & 0x00FF00FF00FF00FFull;
}

// Source rows weighed along the row for the output columns: each channel of
// each output pixel times 128, in the pixel's own byte order.
class WeighedRows {
public:
    void start(const std::vector<Tap>& cols) {
        cols_ = &cols;
        for (auto& slot : slots_) {
            slot.index = -1;
            slot.channels.resize(cols.size() * 4);
        }
    }
    // The weighed row `index` of the source (read by `row`), keeping `keep` if it is held.
    template <class Row>
    const std::uint16_t* get(int index, int keep, const Row& row) {
        for (auto& slot : slots_)
            if (slot.index == index) return slot.channels.data();
        Slot& slot = slots_[0].index == keep ? slots_[1] : slots_[0];
        slot.index = index;
        const Uint32* src = row(index);
        std::uint16_t* out = slot.channels.data();
        for (const Tap& t : *cols_) {
            const std::uint64_t v = spread(src[t.i0]) * static_cast<std::uint64_t>(128 - t.f) +
                                    spread(src[t.i1]) * static_cast<std::uint64_t>(t.f);
            std::memcpy(out, &v, sizeof v);
            out += 4;
        }
        return slot.channels.data();
    }

private:
    struct Slot {
        int index = -1;
        std::vector<std::uint16_t> channels;
    };
    Slot slots_[2];
    const std::vector<Tap>* cols_ = nullptr;
};

// One output row from two weighed source rows, `fy` (out of 128) toward the second.
void blendRows(const std::uint16_t* h0, const std::uint16_t* h1, int fy, std::size_t channels, Uint8* out) {
    const std::uint32_t g = 128 - static_cast<std::uint32_t>(fy), f = static_cast<std::uint32_t>(fy);
    std::size_t k = 0;
#if defined(__SSE2__)
    // Sixteen channels a step: each pair (first row, second row) times (g, f).
    const __m128i w = _mm_set1_epi32(static_cast<int>((f << 16) | g));
    auto weigh = [&](__m128i a, __m128i b) {
        __m128i lo = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), w), 14);
        __m128i hi = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), w), 14);
        return _mm_packs_epi32(lo, hi);
    };
    auto load = [](const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    for (; k + 16 <= channels; k += 16) {
        __m128i first = weigh(load(h0 + k), load(h1 + k));
        __m128i second = weigh(load(h0 + k + 8), load(h1 + k + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(first, second));
    }
#endif
    for (; k < channels; ++k) out[k] = static_cast<Uint8>((g * h0[k] + f * h1[k]) >> 14);
}

class ScaledCache {
public:
    std::size_t limit = 8u << 20;
    std::size_t bytes = 0, hits = 0, misses = 0, banded = 0;
    // Fresh scaling per frame is bounded so that a zoom that changes every
    // size keeps its frames smooth: the rest is drawn directly meanwhile.
    long long budget = 0;
    static constexpr long long kPixelsPerFrame = 256 * 1024;
    std::size_t screenBytes = 0;  // of the frame's screen on the output
    // The last lookUp made no copy for a reason that may pass (the frame's
    // budget, or a large picture not yet drawn for a while).
    bool refusedForNow = false;

    // A copy is made only of a picture at least half of which shows (`shown`
    // output pixels): a sliver at the screen's edge is scaled alone, not kept
    // whole until it comes further in.
    SDL_Texture* find(SDL_Renderer* r, const std::shared_ptr<Texture>& pic, const SDL_Rect& src, int dw, int dh,
                      int flip, long long shown) {
        ScaledEntry* e = lookUp(r, pic, {pic.get(), src.x, src.y, src.w, src.h, dw, dh, flip}, shown);
        if (e && !e->tex) e->tex = scale(r, *pic, src, dw, dh, flip);
        return settle(e) ? e->tex : nullptr;
    }

    // A copy for composing onto the output surface: tinted, and RLE-encoded
    // (transparent runs skipped, opaque runs copied) when drawn opaque.
    SDL_Surface* findSurface(SDL_Renderer* r, const std::shared_ptr<Texture>& pic, const SDL_Rect& src, int dw,
                             int dh, int flip, SDL_Color c, long long shown) {
        const std::uint32_t tint = (1u << 24) | (c.a < 255 ? 1u << 25 : 0u) | (std::uint32_t(c.r) << 16) |
                                   (std::uint32_t(c.g) << 8) | c.b;
        ScaledEntry* e = lookUp(r, pic, {pic.get(), src.x, src.y, src.w, src.h, dw, dh, flip, tint}, shown);
        if (e && !e->surface) e->surface = scaleToSurface(*pic, src, dw, dh, flip, c);
        return settle(e) ? e->surface : nullptr;
    }

    void trim() {
        while (bytes > limit && !lru_.empty()) drop(std::prev(lru_.end()));
    }

    // The kept entry for `key`, or a new empty one to fill when a copy may be
    // made now (nullptr when not); `settle` then keeps or drops it.
    ScaledEntry* lookUp(SDL_Renderer* r, const std::shared_ptr<Texture>& pic, const ScaledKey& key, long long shown) {
        refusedForNow = false;
        if (auto it = index_.find(key); it != index_.end()) {
            auto e = it->second;
            if (e->picture.lock() == pic && owner_ == r) {
                lru_.splice(lru_.begin(), lru_, e);
                ++hits;
                return &*e;
            }
            drop(e);
        }
        ++misses;
        std::size_t need = static_cast<std::size_t>(key.dw) * static_cast<std::size_t>(key.dh) * 4;
        const long long area = static_cast<long long>(key.dw) * key.dh;
        // A copy as large as the screen is kept too, within half the bound, once
        // the picture has been drawn for a while (a dialog or backdrop that
        // stays, not a loading screen); one larger than a frame's budget takes
        // a whole frame's budget.
        if (need > limit / 4 || area > kPixelsPerFrame) {
            if (need > std::min(limit / 2, std::max(limit / 4, screenBytes))) return nullptr;
            if (!drawnForAWhile(key)) {
                refusedForNow = true;
                return nullptr;
            }
        }
        if (shown * 2 < area) return nullptr;
        if (budget < area && budget < kPixelsPerFrame) {
            refusedForNow = true;
            return nullptr;
        }
        if (owner_ != r) {
            clear();
            owner_ = r;
        }
        budget -= std::min<long long>(area, budget);
        lru_.push_front({key, pic, nullptr, nullptr, need});
        index_[key] = lru_.begin();
        bytes += need;
        return &lru_.front();
    }

    // Large pictures drawn without a copy: the frame each was first drawn in
    // and the frame it was last drawn in.
    std::map<ScaledKey, std::pair<long long, long long>> largeSeen_;
    long long frame_ = 0;
    static constexpr long long kLargeAfterFrames = 45;

    bool drawnForAWhile(const ScaledKey& key) {
        auto [it, fresh] = largeSeen_.try_emplace(key, frame_, frame_);
        if (!fresh && it->second.second < frame_ - 1) it->second.first = frame_;  // a break: start again
        it->second.second = frame_;
        if (frame_ - it->second.first < kLargeAfterFrames) return false;
        largeSeen_.erase(it);
        return true;
    }

    // Keeps a filled entry (trimming the cache to its bound) and drops an empty one.
    bool settle(ScaledEntry* e) {
        if (!e) return false;
        const ScaledKey key = e->key;
        if (!e->tex && !e->surface) {
            drop(index_.at(key));
            return false;
        }
        trim();
        return index_.count(key) > 0;
    }

    void clear() {
        while (!lru_.empty()) drop(lru_.begin());
        largeSeen_.clear();
        dropBand();
    }

    // Copies of pictures that no longer exist can never be drawn again.
    void dropOrphans() {
        for (auto it = lru_.begin(); it != lru_.end();) {
            auto next = std::next(it);
            if (it->picture.expired()) drop(it);
            it = next;
        }
    }

    std::size_t entries() const { return lru_.size(); }

    // A picture whose visible part is larger than this many output pixels is
    // scaled in bands of about this size.
    static constexpr int kBandPixels = 32 * 1024;

    // The texture pictures are scaled into band by band: at least `w` pixels
    // wide, `rows` rows high. It lives until the frame is drawn (`endFrame`).
    SDL_Texture* band(SDL_Renderer* r, Uint32 fmt, int w, int& rows) {
        if (owner_ != r) {
            clear();
            owner_ = r;
        }
        if (!band_ || bandW_ < w || bandFormat_ != fmt) {
            dropBand();
            bandW_ = w;
            bandH_ = std::max(1, kBandPixels / w);
            bandFormat_ = fmt;
            band_ = SDL_CreateTexture(r, fmt, SDL_TEXTUREACCESS_STREAMING, bandW_, bandH_);
            if (!band_) return nullptr;
            SDL_SetTextureBlendMode(band_, SDL_BLENDMODE_BLEND);
        }
        rows = bandH_;
        return band_;
    }

    void endFrame() {
        dropBand();
        ++frame_;
        // Forget large pictures no longer drawn.
        if (frame_ % 64 == 0)
            for (auto it = largeSeen_.begin(); it != largeSeen_.end();)
                it = it->second.second < frame_ - 2 ? largeSeen_.erase(it) : std::next(it);
    }

private:
    using Iter = std::list<ScaledEntry>::iterator;
    std::list<ScaledEntry> lru_;
    std::map<ScaledKey, Iter> index_;
    SDL_Renderer* owner_ = nullptr;
    SDL_Texture* band_ = nullptr;
    int bandW_ = 0, bandH_ = 0;
    Uint32 bandFormat_ = 0;

    void dropBand() {
        if (band_) SDL_DestroyTexture(band_);
        band_ = nullptr;
        bandW_ = bandH_ = 0;
    }

    void drop(Iter e) {
        if (e->tex) SDL_DestroyTexture(e->tex);
        if (e->surface) SDL_FreeSurface(e->surface);
        bytes -= e->bytes;
        index_.erase(e->key);
        lru_.erase(e);
    }

    static void mirror(SDL_Surface* s, int flip) {
        auto* px = static_cast<Uint8*>(s->pixels);
        if (flip & SDL_FLIP_HORIZONTAL)
            for (int y = 0; y < s->h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(px + y * s->pitch);
                std::reverse(row, row + s->w);
            }
        if (flip & SDL_FLIP_VERTICAL)
            for (int y = 0; y < s->h / 2; ++y)
                std::swap_ranges(px + y * s->pitch, px + y * s->pitch + s->w * 4, px + (s->h - 1 - y) * s->pitch);
    }

    // The source pixels are read from the picture's own streaming texture and
    // scaled straight into the copy's texture (no second buffer on the way).
    static SDL_Texture* scale(SDL_Renderer* r, Texture& pic, const SDL_Rect& src, int dw, int dh, int flip) {
        Uint32 fmt = 0;
        int access = 0;
        if (!pic.gpu || SDL_QueryTexture(pic.gpu, &fmt, &access, nullptr, nullptr) != 0 ||
            access != SDL_TEXTUREACCESS_STREAMING || SDL_BYTESPERPIXEL(fmt) != 4)
            return nullptr;
        SDL_Texture* t = SDL_CreateTexture(r, fmt, SDL_TEXTUREACCESS_STREAMING, dw, dh);
        if (!t) return nullptr;
        void* px = nullptr;
        void* outPx = nullptr;
        int pitch = 0, outPitch = 0;
        bool ok = false;
        if (SDL_LockTexture(pic.gpu, nullptr, &px, &pitch) == 0) {
            if (SDL_LockTexture(t, nullptr, &outPx, &outPitch) == 0) {
                SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(px, pic.width, pic.height, 32, pitch, fmt);
                SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(outPx, dw, dh, 32, outPitch, fmt);
                SDL_Rect s = src;
                ok = view && out && SDL_SoftStretchLinear(view, &s, out, nullptr) == 0;
                if (ok) mirror(out, flip);
                SDL_FreeSurface(out);
                SDL_FreeSurface(view);
                SDL_UnlockTexture(t);
            }
            SDL_UnlockTexture(pic.gpu);
        }
        if (!ok) {
            SDL_DestroyTexture(t);
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    // The same scaling into a surface of its own, with the tint multiplied in
    // as the renderer's colour modulation does (channel × tint / 255).
    static SDL_Surface* scaleToSurface(Texture& pic, const SDL_Rect& src, int dw, int dh, int flip, SDL_Color c) {
        Uint32 fmt = 0;
        int access = 0;
        if (!pic.gpu || SDL_QueryTexture(pic.gpu, &fmt, &access, nullptr, nullptr) != 0 ||
            access != SDL_TEXTUREACCESS_STREAMING || SDL_BYTESPERPIXEL(fmt) != 4)
            return nullptr;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, fmt);
        if (!out) return nullptr;
        void* px = nullptr;
        int pitch = 0;
        bool ok = false;
        if (SDL_LockTexture(pic.gpu, nullptr, &px, &pitch) == 0) {
            if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(px, pic.width, pic.height, 32, pitch, fmt)) {
                SDL_Rect s = src;
                ok = SDL_SoftStretchLinear(view, &s, out, nullptr) == 0;
                SDL_FreeSurface(view);
            }
            SDL_UnlockTexture(pic.gpu);
        }
        if (!ok) {
            SDL_FreeSurface(out);
            return nullptr;
        }
        mirror(out, flip);
        if (c.r != 255 || c.g != 255 || c.b != 255) {
            const SDL_PixelFormat* f = out->format;
            for (int y = 0; y < dh; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
                for (int x = 0; x < dw; ++x) {
                    Uint8 pr, pg, pb, pa;
                    SDL_GetRGBA(row[x], f, &pr, &pg, &pb, &pa);
                    row[x] = SDL_MapRGBA(f, static_cast<Uint8>(pr * c.r / 255), static_cast<Uint8>(pg * c.g / 255),
                                         static_cast<Uint8>(pb * c.b / 255), pa);
                }
            }
        }
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
        if (c.a == 255) SDL_SetSurfaceRLE(out, 1);
        return out;
    }
};

// A text's lines as pictures with their measured widths, kept with the text:
// nothing is measured or rasterised again until the text or its size on the
// output changes, and only its current lines are held.
struct KeptTextLines {
    int px = 0;
    double size = 0;
    std::vector<std::string> lines;
    std::vector<std::shared_ptr<Texture>> tex;
    std::vector<double> widths;
};

ScaledCache& scaledCache() {
    // Never destroyed: textures must go before the renderer, at shutdown.
    static auto* c = new ScaledCache();
    return *c;
}

// One drawing of a frame as the walk yields it, with everything that decides
// its pixels: two equal drawings over the same pixels give the same pixels.
// A picture is named by its address and serial only; it is drawn while the
// objects of the frame hold it, and an earlier frame's list is only compared.
struct Op {
    enum class Kind : std::uint8_t { Fill, Copy, Geometry };
    Kind kind = Kind::Fill;
    bool indexed = false;      // Geometry: a quad, four vertices as two triangles
    bool whole = false;        // drawn whole or not at all: its sampling depends on its clip
    bool provisional = false;  // drawn in a way the next frame may draw otherwise
    int flip = 0;
    SDL_Color c{};
    // The object that made it and its how-manieth drawing, to pair it with the last frame's.
    const DisplayObject* owner = nullptr;
    std::uint32_t ordinal = 0;
    SDL_Rect clip{}, box{};  // its clip, and the output pixels within it that it may change
    Texture* pic = nullptr;
    std::uint64_t serial = 0;
    SDL_Rect src{};   // Copy: the source pixels; Fill: the pixels filled
    SDL_FRect dst{};  // Copy
    std::uint32_t first = 0, count = 0;  // Geometry: its vertices in the list's
};

struct DrawList {
    std::vector<Op> ops;
    std::vector<SDL_Vertex> vertices;
    void clear() {
        ops.clear();
        vertices.clear();
    }
};

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool sameDrawing(const Op& a, const DrawList& la, const Op& b, const DrawList& lb) {
    if (a.kind != b.kind || a.pic != b.pic || a.serial != b.serial || a.flip != b.flip || a.indexed != b.indexed ||
        a.count != b.count || a.c.r != b.c.r || a.c.g != b.c.g || a.c.b != b.c.b || a.c.a != b.c.a ||
        !sameRect(a.clip, b.clip) || !sameRect(a.box, b.box) || !sameRect(a.src, b.src) || a.dst.x != b.dst.x ||
        a.dst.y != b.dst.y || a.dst.w != b.dst.w || a.dst.h != b.dst.h)
        return false;
    return a.count == 0 ||
           std::memcmp(&la.vertices[a.first], &lb.vertices[b.first], a.count * sizeof(SDL_Vertex)) == 0;
}

struct Painter {
    SDL_Renderer* r;
    SDL_Rect clip;  // of the walk: the screen, narrowed by the groups' clips
    bool software;
    // The software renderer's own surface, where kept copies are composed
    // directly (nullptr: everything goes through the renderer).
    SDL_Surface* target = nullptr;
    // Where the walk puts its drawings for the frame to draw afterwards
    // (nullptr: each is drawn as it comes).
    DrawList* list = nullptr;
    DrawList single{};  // the drawing at hand when drawing as they come
    const DisplayObject* owner = nullptr;
    std::uint32_t ordinal = 0;
    SDL_Rect rendererClip{0, 0, -1, -1};  // the clip last set on the renderer

    SDL_FPoint pt(const Affine& t, double x, double y) {
        Point p = t.apply({x, y});
        return {static_cast<float>(p.x), static_cast<float>(p.y)};
    }

    void setClip(const SDL_Rect& c) {
        if (sameRect(c, rendererClip)) return;
        SDL_RenderSetClipRect(r, &c);
        rendererClip = c;
    }

    void record(DrawCommand& c) {
        c.clipX = clip.x;
        c.clipY = clip.y;
        c.clipW = clip.w;
        c.clipH = clip.h;
        recorder()(c);
    }

    void recordTriangles(const SDL_Vertex* v, int n, const std::shared_ptr<Texture>& pic) {
        if (!recorder()) return;
        DrawCommand c;
        c.kind = DrawCommand::Kind::Triangles;
        c.picture = pic;
        for (int i = 0; i < n; ++i)
            c.vertices.push_back({v[i].position.x, v[i].position.y, v[i].tex_coord.x, v[i].tex_coord.y,
                                  v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a});
        record(c);
    }

    // The output pixels from (x0, y0) to (x1, y1), with a pixel to spare each side.
    static SDL_Rect around(float x0, float y0, float x1, float y1) {
        const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
        return {l, t, static_cast<int>(std::ceil(x1)) + 1 - l, static_cast<int>(std::ceil(y1)) + 1 - t};
    }

    // Takes a drawing of the walk: kept for the frame, or drawn now.
    void emit(Op& op, const SDL_Rect& reach) {
        op.owner = owner;
        op.ordinal = ordinal++;
        op.clip = clip;
        if (!SDL_IntersectRect(&reach, &clip, &op.box)) return;  // nothing of it shows
        if (list) {
            list->ops.push_back(op);
            return;
        }
        run(op, clip, single);
        single.clear();
    }

    DrawList& vertexList() { return list ? *list : single; }

    void triangles(const SDL_Vertex* v, int n) {
        recordTriangles(v, n, nullptr);
        geometry(v, n, nullptr, false);
    }

    void geometry(const SDL_Vertex* v, int n, const std::shared_ptr<Texture>& pic, bool indexed) {
        DrawList& l = vertexList();
        Op op;
        op.kind = Op::Kind::Geometry;
        op.indexed = indexed;
        // The renderer draws a picture on a quad that is an upright rectangle
        // as a stretched copy, whose sampling depends on the clip; turned, on
        // triangles, each pixel is sampled alone.
        op.whole = pic != nullptr && indexed && uprightRectangle(v);
        op.pic = pic.get();
        op.serial = pic ? pic->serial : 0;
        op.first = static_cast<std::uint32_t>(l.vertices.size());
        op.count = static_cast<std::uint32_t>(n);
        float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
        for (int i = 0; i < n; ++i) {
            x0 = std::min(x0, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            x1 = std::max(x1, v[i].position.x);
            y1 = std::max(y1, v[i].position.y);
        }
        const std::size_t mark = l.vertices.size();
        l.vertices.insert(l.vertices.end(), v, v + n);
        const std::size_t kept = list ? list->ops.size() : 0;
        emit(op, around(x0, y0, x1, y1));
        if (list && list->ops.size() == kept) l.vertices.resize(mark);  // not kept: nothing showed
    }

    // Four corners with two x and two y values between them.
    static bool uprightRectangle(const SDL_Vertex* v) {
        auto two = [](float a, float b, float c, float d) {
            return (a == b && c == d) || (a == c && b == d) || (a == d && b == c);
        };
        return two(v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x) &&
               two(v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y);
    }

    // Draws a drawing of the walk, clipped to `within` as well.
    void run(Op& op, const SDL_Rect& within, const DrawList& l) {
        SDL_Rect dc;
        if (!SDL_IntersectRect(&op.clip, &within, &dc)) return;
        switch (op.kind) {
            case Op::Kind::Fill:
                setClip(dc);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, op.c.r, op.c.g, op.c.b, 255);
                SDL_RenderFillRect(r, &op.src);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                return;
            case Op::Kind::Geometry: {
                SDL_Texture* tx = op.pic ? gpu(*op.pic) : nullptr;
                if (op.pic && !tx) return;
                setClip(dc);
                const SDL_Vertex* v = &l.vertices[op.first];
                if (op.indexed) {
                    const int idx[6] = {0, 1, 2, 0, 2, 3};
                    SDL_RenderGeometry(r, tx, v, 4, idx, 6);
                } else {
                    SDL_RenderGeometry(r, tx, v, static_cast<int>(op.count), nullptr, 0);
                }
                return;
            }
            case Op::Kind::Copy:
                copy(op, dc);
                return;
        }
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
            triangles(v, 3);
        }
    }

    void ring(const Affine& t, const std::vector<Point>& poly, double width, SDL_Color c) {
        if (poly.size() < 2 || c.a == 0 || width <= 0) return;
        for (std::size_t i = 0; i < poly.size(); ++i) segment(t, poly[i], poly[(i + 1) % poly.size()], width, c);
    }

    void segment(const Affine& t, Point a, Point b, double width, SDL_Color c) {
        double dx = b.x - a.x, dy = b.y - a.y;
        double len = std::hypot(dx, dy);
        if (len <= 0 || c.a == 0) return;
        double nx = -dy / len * width / 2, ny = dx / len * width / 2;
        // Stretch a little along the segment so corners meet.
        double ex = dx / len * width / 2, ey = dy / len * width / 2;
        Point q[4] = {{a.x + nx - ex, a.y + ny - ey}, {b.x + nx + ex, b.y + ny + ey},
                      {b.x - nx + ex, b.y - ny + ey}, {a.x - nx - ex, a.y - ny - ey}};
        SDL_Vertex v[6] = {{pt(t, q[0].x, q[0].y), c, {0, 0}}, {pt(t, q[1].x, q[1].y), c, {0, 0}},
                           {pt(t, q[2].x, q[2].y), c, {0, 0}}, {pt(t, q[0].x, q[0].y), c, {0, 0}},
                           {pt(t, q[2].x, q[2].y), c, {0, 0}}, {pt(t, q[3].x, q[3].y), c, {0, 0}}};
        triangles(v, 6);
    }

    // The picture's renderer texture. The decoded pixels move into it, so each
    // picture is held once; on the software renderer it is a streaming texture
    // so that the scaled cache can read it.
    SDL_Texture* gpu(Texture& tex) {
        if (tex.gpu && tex.owner == r) return tex.gpu;
        if (!tex.decode()) return nullptr;  // unreadable, or the pixels went to a renderer that is gone
        if (tex.gpu) SDL_DestroyTexture(tex.gpu);
        tex.gpu = nullptr;
        if (software) {
            tex.gpu = SDL_CreateTexture(r, tex.surface->format->format, SDL_TEXTUREACCESS_STREAMING, tex.width,
                                        tex.height);
            if (tex.gpu && SDL_UpdateTexture(tex.gpu, nullptr, tex.surface->pixels, tex.surface->pitch) != 0) {
                SDL_DestroyTexture(tex.gpu);
                tex.gpu = nullptr;
            }
        }
        if (!tex.gpu) tex.gpu = SDL_CreateTextureFromSurface(r, tex.surface);
        tex.owner = r;
        if (!tex.gpu) return nullptr;
        SDL_SetTextureBlendMode(tex.gpu, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex.gpu, SDL_ScaleModeLinear);
        SDL_FreeSurface(tex.surface);
        tex.surface = nullptr;
        return tex.gpu;
    }

    void quad(const Affine& t, Bounds b, const std::shared_ptr<Texture>& pic, float u0, float v0, float u1, float v1,
              SDL_Color c) {
        if (!gpu(*pic)) return;
        SDL_Vertex v[4] = {{pt(t, b.xMin, b.yMin), c, {u0, v0}}, {pt(t, b.xMax, b.yMin), c, {u1, v0}},
                           {pt(t, b.xMax, b.yMax), c, {u1, v1}}, {pt(t, b.xMin, b.yMax), c, {u0, v1}}};
        if (recorder()) {
            SDL_Vertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
            recordTriangles(tri, 6, pic);
        }
        geometry(v, 4, pic, true);
    }

    static bool axisAligned(const Affine& t) { return t.b == 0 && t.c == 0; }

    // The output rectangle of local bounds under an axis-aligned transform, and
    // which way it is mirrored.
    static SDL_FRect place(const Affine& t, Bounds b, int& flip) {
        double x0 = t.a * b.xMin + t.tx, x1 = t.a * b.xMax + t.tx;
        double y0 = t.d * b.yMin + t.ty, y1 = t.d * b.yMax + t.ty;
        flip = SDL_FLIP_NONE;
        if (x1 < x0) {
            std::swap(x0, x1);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (y1 < y0) {
            std::swap(y0, y1);
            flip |= SDL_FLIP_VERTICAL;
        }
        return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0)};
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

    void rect(const Rect& rc, const Affine& t, double alpha) {
        SDL_Color c = toColor(rc.fill, alpha);
        Bounds b = rc.localBounds();
        bool square = std::min({rc.cornerRadius, b.width() / 2, b.height() / 2}) <= 0;
        if (square && axisAligned(t) && c.a == 255 && fastDrawing()) {
            int flip = 0;
            SDL_FRect d = place(t, b, flip);
            // The pixels the triangle path fills: edges rounded down to whole pixels.
            int x0 = static_cast<int>(std::floor(d.x)), x1 = static_cast<int>(std::floor(d.x + d.w));
            int y0 = static_cast<int>(std::floor(d.y)), y1 = static_cast<int>(std::floor(d.y + d.h));
            if (recorder()) {
                DrawCommand cmd;
                cmd.kind = DrawCommand::Kind::Fill;
                cmd.dstX = static_cast<float>(x0);
                cmd.dstY = static_cast<float>(y0);
                cmd.dstW = static_cast<float>(x1 - x0);
                cmd.dstH = static_cast<float>(y1 - y0);
                cmd.r = c.r, cmd.g = c.g, cmd.b = c.b, cmd.a = c.a;
                record(cmd);
            }
            if (x1 > x0 && y1 > y0) {
                Op op;
                op.kind = Op::Kind::Fill;
                op.c = c;
                op.src = {x0, y0, x1 - x0, y1 - y0};
                emit(op, op.src);
            }
        } else {
            auto poly = roundedRect(b, rc.cornerRadius);
            polygon(t, poly, c);
        }
        if (rc.strokeWidth > 0) ring(t, roundedRect(b, rc.cornerRadius), rc.strokeWidth, toColor(rc.stroke, alpha));
    }

    void image(const Image& im, const Affine& t, double alpha) {
        Bounds b = im.localBounds();
        auto pic = im.texture();
        if (!pic || !pic->hasPixels()) {
            // A visible stand-in for a picture that could not be loaded.
            polygon(t, roundedRect(b, 0), toColor({255, 0, 255, 200}, alpha));
            segment(t, {b.xMin, b.yMin}, {b.xMax, b.yMax}, 2, toColor({0, 0, 0, 255}, alpha));
            segment(t, {b.xMax, b.yMin}, {b.xMin, b.yMax}, 2, toColor({0, 0, 0, 255}, alpha));
            return;
        }
        SDL_Color c = toColor(im.fill, alpha);
        if (c.a == 0) return;
        SDL_Rect src{0, 0, pic->width, pic->height};
        if (im.source) {
            src = {static_cast<int>(std::lround(im.source->xMin)), static_cast<int>(std::lround(im.source->yMin)),
                   static_cast<int>(std::lround(im.source->width())),
                   static_cast<int>(std::lround(im.source->height()))};
        }
        if (!axisAligned(t) || src.w <= 0 || src.h <= 0) {
            quad(t, b, pic, static_cast<float>(src.x) / pic->width, static_cast<float>(src.y) / pic->height,
                 static_cast<float>(src.x + src.w) / pic->width, static_cast<float>(src.y + src.h) / pic->height,
                 c);
            return;
        }
        int flip = 0;
        SDL_FRect dst = place(t, b, flip);
        if (recorder()) {
            DrawCommand cmd;
            cmd.picture = pic;
            cmd.srcX = src.x, cmd.srcY = src.y, cmd.srcW = src.w, cmd.srcH = src.h;
            cmd.dstX = dst.x, cmd.dstY = dst.y, cmd.dstW = dst.w, cmd.dstH = dst.h;
            cmd.flipX = flip & SDL_FLIP_HORIZONTAL;
            cmd.flipY = flip & SDL_FLIP_VERTICAL;
            cmd.r = c.r, cmd.g = c.g, cmd.b = c.b, cmd.a = c.a;
            record(cmd);
        }
        // Nothing to do for what lies outside the clip.
        SDL_FRect cl{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                     static_cast<float>(clip.h)};
        SDL_FRect vis;
        if (!SDL_IntersectFRect(&dst, &cl, &vis)) return;
        Op op;
        op.kind = Op::Kind::Copy;
        op.pic = pic.get();
        op.serial = pic->serial;
        op.src = src;
        op.dst = dst;
        op.flip = flip;
        op.c = c;
        emit(op, around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h));
    }

    // Draws a picture's drawing clipped to `dc` (within its own clip). How it
    // is drawn (from which copy, or scaled how) is decided by its own clip,
    // so that a part of it looks as that part of the whole does.
    void copy(Op& op, const SDL_Rect& dc) {
        op.provisional = false;
        op.whole = false;
        const SDL_Rect& src = op.src;
        const SDL_FRect& dst = op.dst;
        const int flip = op.flip;
        const SDL_Color c = op.c;
        SDL_FRect cl{static_cast<float>(op.clip.x), static_cast<float>(op.clip.y), static_cast<float>(op.clip.w),
                     static_cast<float>(op.clip.h)};
        SDL_FRect vis;
        if (!SDL_IntersectFRect(&dst, &cl, &vis)) return;
        SDL_Texture* tx = gpu(*op.pic);
        if (!tx) return;
        auto tint = [&](SDL_Texture* t) {
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, c.a);
        };
        setClip(dc);
        if (!fastDrawing()) {
            op.whole = true;
            tint(tx);
            SDL_RenderCopyExF(r, tx, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // Whole output pixels, as the renderer rounds a float rectangle.
        int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
        if (dw <= 0 || dh <= 0) return;
        SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), dw, dh};
        if (dw == src.w && dh == src.h && flip == SDL_FLIP_NONE) {
            tint(tx);
            SDL_RenderCopy(r, tx, &src, &at);
            return;
        }
        if (software) {
            const std::shared_ptr<Texture> pic = op.pic->shared_from_this();
            const long long shown = static_cast<long long>(vis.w) * static_cast<long long>(vis.h);
            if (target) {
                if (SDL_Surface* s = scaledCache().findSurface(r, pic, src, dw, dh, flip, c, shown)) {
                    // What the renderer has queued lies beneath.
                    SDL_RenderFlush(r);
                    SDL_SetClipRect(target, &dc);
                    if (c.a < 255) SDL_SetSurfaceAlphaMod(s, c.a);
                    SDL_BlitSurface(s, nullptr, target, &at);
                    return;
                }
            } else if (SDL_Texture* scaled = scaledCache().find(r, pic, src, dw, dh, flip, shown)) {
                tint(scaled);
                SDL_RenderCopy(r, scaled, nullptr, &at);
                return;
            }
            op.provisional = scaledCache().refusedForNow;
            if (banded(*op.pic, src, at, flip, c, op.clip, dc)) return;
        }
        op.whole = true;
        // Scale only the source pixels that reach the visible part (whole pixels,
        // so the scale stays as it was).
        double kx = src.w / static_cast<double>(dst.w), ky = src.h / static_cast<double>(dst.h);
        auto cut = [](double from, double to, int s0, int len, bool mirrored, double k, double d0) {
            // The source span [a, b) covering output [from, to).
            double a = (from - d0) * k, b = (to - d0) * k;
            if (mirrored) std::tie(a, b) = std::make_pair(len - b, len - a);
            int ia = std::clamp(static_cast<int>(std::floor(a)), 0, len);
            int ib = std::clamp(static_cast<int>(std::ceil(b)), 0, len);
            double o0 = mirrored ? d0 + (len - ib) / k : d0 + ia / k;
            return std::make_tuple(s0 + ia, ib - ia, o0, (ib - ia) / k);
        };
        auto [sx, sw, ox, ow] = cut(vis.x, vis.x + vis.w, src.x, src.w, flip & SDL_FLIP_HORIZONTAL, kx, dst.x);
        auto [sy, sh, oy, oh] = cut(vis.y, vis.y + vis.h, src.y, src.h, flip & SDL_FLIP_VERTICAL, ky, dst.y);
        if (sw <= 0 || sh <= 0) return;
        SDL_Rect part{sx, sy, sw, sh};
        SDL_FRect out{static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(ow), static_cast<float>(oh)};
        tint(tx);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, tx, &part, &out);
        else
            SDL_RenderCopyExF(r, tx, &part, &out, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }

    // Draws the part within `dc` of `src` scaled to `at` (mirrored by `flip`)
    // band by band, as its kept copy would look; false when the part of it
    // within its clip is small enough for the renderer's own stretch or the
    // picture cannot be read.
    bool banded(Texture& pic, const SDL_Rect& src, const SDL_Rect& at, int flip, SDL_Color c, const SDL_Rect& opClip,
                const SDL_Rect& dc) {
        SDL_Rect vis;
        if (!SDL_IntersectRect(&at, &opClip, &vis)) return true;
        if (static_cast<long long>(vis.w) * vis.h <= ScaledCache::kBandPixels) return false;
        Uint32 fmt = 0;
        int access = 0;
        if (!pic.gpu || SDL_QueryTexture(pic.gpu, &fmt, &access, nullptr, nullptr) != 0 ||
            access != SDL_TEXTUREACCESS_STREAMING || SDL_BYTESPERPIXEL(fmt) != 4)
            return false;
        if (src.x < 0 || src.y < 0 || src.x + src.w > pic.width || src.y + src.h > pic.height) return false;
        if (!SDL_IntersectRect(&at, &dc, &vis)) return true;
        int rows = 0;
        SDL_Texture* band = scaledCache().band(r, fmt, vis.w, rows);
        void* px = nullptr;
        int pitch = 0;
        if (!band || SDL_LockTexture(pic.gpu, nullptr, &px, &pitch) != 0) return false;
        std::vector<Tap> cols, lines;
        WeighedRows weighed;
        linearTaps(src.w, at.w, vis.x - at.x, vis.w, flip & SDL_FLIP_HORIZONTAL, cols);
        linearTaps(src.h, at.h, vis.y - at.y, vis.h, flip & SDL_FLIP_VERTICAL, lines);
        weighed.start(cols);
        auto sourceRow = [&](int i) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(px) +
                                                   static_cast<std::ptrdiff_t>(src.y + i) * pitch) +
                   src.x;
        };
        ++scaledCache().banded;
        SDL_SetTextureColorMod(band, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(band, c.a);
        for (int y0 = 0; y0 < vis.h; y0 += rows) {
            SDL_Rect part{0, 0, vis.w, std::min(rows, vis.h - y0)};
            void* out = nullptr;
            int outPitch = 0;
            // Locking waits for the renderer to finish the previous band.
            if (SDL_LockTexture(band, &part, &out, &outPitch) != 0) break;
            for (int k = 0; k < part.h; ++k) {
                const Tap& t = lines[static_cast<std::size_t>(y0 + k)];
                const std::uint16_t* h0 = weighed.get(t.i0, t.i1, sourceRow);
                const std::uint16_t* h1 = weighed.get(t.i1, t.i0, sourceRow);
                blendRows(h0, h1, t.f, cols.size() * 4,
                          static_cast<Uint8*>(out) + static_cast<std::ptrdiff_t>(k) * outPitch);
            }
            SDL_UnlockTexture(band);
            SDL_Rect to{vis.x, vis.y + y0, part.w, part.h};
            SDL_RenderCopy(r, band, &part, &to);
        }
        SDL_UnlockTexture(pic.gpu);
        return true;
    }

    void drawText(const Text& txt, const Affine& t, double alpha) {
        // Lines are drawn at the output resolution for sharp text.
        double sx = std::hypot(t.a, t.b);
        int px = std::max(1, static_cast<int>(std::lround(txt.size() * sx)));
        if (!txt.renderCache && !fontAt(txt.font(), px)) return;
        using Cache = KeptTextLines;
        auto cache = std::static_pointer_cast<Cache>(txt.renderCache);
        if (!cache || cache->px != px || cache->size != txt.size() || cache->lines != txt.lines()) {
            cache = std::make_shared<Cache>();
            cache->px = px;
            cache->size = txt.size();
            cache->lines = txt.lines();
            for (auto& line : txt.lines()) cache->widths.push_back(measureText(txt.font(), txt.size(), line).width);
            for (auto& line : txt.lines()) {
                auto tex = std::make_shared<Texture>();
                TTF_Font* f = line.empty() ? nullptr : fontFor(txt.font(), px, line);
                if (f) {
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
                auto& tex = cache->tex[i];
                if (!tex->hasPixels()) continue;
                double w = cache->widths[i];
                double left = b.xMin;
                if (txt.align() == TextAlign::Center) left = b.xMin + (b.width() - w) / 2;
                if (txt.align() == TextAlign::Right) left = b.xMax - w;
                Bounds lb{left + ox, b.yMin + lineH * static_cast<double>(i) + oy, 0, 0};
                lb.xMax = lb.xMin + w;
                lb.yMax = lb.yMin + lineH;
                quad(t, lb, tex, 0, 0, 1, 1, toColor(col, alpha));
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
        if (!o.isGroup()) {
            owner = &o;
            ordinal = 0;
        }
        switch (o.drawKind()) {
            case DrawKind::Group: {
                auto& g = static_cast<const Group&>(o);
                SDL_Rect outer = clip;
                if (g.clip) {
                    Point a = t.apply({g.clip->xMin, g.clip->yMin}), b = t.apply({g.clip->xMax, g.clip->yMax});
                    SDL_Rect cr{static_cast<int>(std::floor(std::min(a.x, b.x))),
                                static_cast<int>(std::floor(std::min(a.y, b.y))),
                                static_cast<int>(std::ceil(std::fabs(b.x - a.x))),
                                static_cast<int>(std::ceil(std::fabs(b.y - a.y)))};
                    if (!SDL_IntersectRect(&cr, &outer, &clip)) clip = {outer.x, outer.y, 0, 0};
                }
                // Drawing runs no game code, so the child list cannot change meanwhile.
                for (const auto& c : g.children()) draw(*c, t, alpha);
                clip = outer;
                return;
            }
            case DrawKind::Rect:
                rect(static_cast<const Rect&>(o), t, alpha);
                return;
            case DrawKind::Circle: {
                auto& ci = static_cast<const Circle&>(o);
                std::vector<Point> poly;
                int n = std::clamp(static_cast<int>(ci.radius), 16, 64);
                for (int i = 0; i < n; ++i) {
                    double a = 2 * M_PI * i / n;
                    poly.push_back({ci.radius * std::cos(a), ci.radius * std::sin(a)});
                }
                polygon(t, poly, toColor(ci.fill, alpha));
                if (ci.strokeWidth > 0) ring(t, poly, ci.strokeWidth, toColor(ci.stroke, alpha));
                return;
            }
            case DrawKind::Line: {
                auto& ln = static_cast<const Line&>(o);
                for (std::size_t i = 1; i < ln.points.size(); ++i)
                    segment(t, ln.points[i - 1], ln.points[i], ln.lineWidth, toColor(ln.fill, alpha));
                return;
            }
            case DrawKind::Image:
                image(static_cast<const Image&>(o), t, alpha);
                return;
            case DrawKind::Text:
                drawText(static_cast<const Text&>(o), t, alpha);
                return;
        }
    }
};

// Whether the first object the frame draws is an opaque rectangle over all of
// `screen`: 1 it is, 0 it is not, -1 nothing under `o` is drawn.
int firstDrawingCovers(const DisplayObject& o, const Affine& parentT, double parentAlpha, const SDL_Rect& screen) {
    if (!o.isVisible || o.alpha <= 0 || o.isRemoved()) return -1;
    const Affine t = parentT * o.localTransform();
    const double alpha = parentAlpha * std::clamp(o.alpha, 0.0, 1.0);
    if (o.drawKind() == DrawKind::Group) {
        auto& g = static_cast<const Group&>(o);
        for (const auto& c : g.children()) {
            const int found = firstDrawingCovers(*c, t, alpha, screen);
            if (found != -1) return g.clip ? 0 : found;
        }
        return -1;
    }
    if (o.drawKind() != DrawKind::Rect) return 0;
    auto& rc = static_cast<const Rect&>(o);
    if (toColor(rc.fill, alpha).a != 255 || rc.cornerRadius > 0 || t.b != 0 || t.c != 0) return 0;
    const Bounds b = rc.localBounds();
    const double x0 = std::min(t.a * b.xMin, t.a * b.xMax) + t.tx, x1 = std::max(t.a * b.xMin, t.a * b.xMax) + t.tx;
    const double y0 = std::min(t.d * b.yMin, t.d * b.yMax) + t.ty, y1 = std::max(t.d * b.yMin, t.d * b.yMax) + t.ty;
    return std::floor(x0) <= screen.x && std::floor(y0) <= screen.y && std::floor(x1) >= screen.x + screen.w &&
                   std::floor(y1) >= screen.y + screen.h
               ? 1
               : 0;
}

SDL_Renderer*& lastRenderer() {
    static SDL_Renderer* r = nullptr;
    return r;
}

// Every this many drawn frames, pictures nothing holds any more are let go.
constexpr int kSweepFrames = 180;

// The parts of the output a frame changed: a few rectangles that never
// overlap, so that each pixel is drawn once. A rectangle added joins those it
// meets or nearly meets; past the bound, the two that grow least together join.
class ChangedArea {
public:
    static constexpr std::size_t kMaxRects = 8;
    static constexpr int kSlack = 8;  // pixels between two rectangles that still join

    void clear() { rects_.clear(); }
    const std::vector<SDL_Rect>& rects() const { return rects_; }

    void add(SDL_Rect b) {
        if (b.w <= 0 || b.h <= 0) return;
        for (std::size_t i = 0; i < rects_.size();) {
            if (near(rects_[i], b)) {
                b = unite(rects_[i], b);
                rects_[i] = rects_.back();
                rects_.pop_back();
                i = 0;
            } else {
                ++i;
            }
        }
        rects_.push_back(b);
        if (rects_.size() <= kMaxRects) return;
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects_.size(); ++i)
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                const long long grow = area(unite(rects_[i], rects_[j])) - area(rects_[i]) - area(rects_[j]);
                if (best < 0 || grow < best) std::tie(best, bi, bj) = std::make_tuple(grow, i, j);
            }
        const SDL_Rect u = unite(rects_[bi], rects_[bj]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bj));
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bi));
        add(u);
    }

    bool meets(const SDL_Rect& b) const {
        return std::any_of(rects_.begin(), rects_.end(), [&](const SDL_Rect& r) { return SDL_HasIntersection(&r, &b); });
    }
    bool holds(const SDL_Rect& b) const {
        return std::any_of(rects_.begin(), rects_.end(), [&](const SDL_Rect& r) {
            return b.x >= r.x && b.y >= r.y && b.x + b.w <= r.x + r.w && b.y + b.h <= r.y + r.h;
        });
    }
    long long area() const {
        long long a = 0;
        for (const auto& r : rects_) a += area(r);
        return a;
    }
    void clipTo(const SDL_Rect& screen) {
        std::vector<SDL_Rect> kept;
        for (const auto& r : rects_) {
            SDL_Rect in;
            if (SDL_IntersectRect(&r, &screen, &in)) kept.push_back(in);
        }
        rects_ = std::move(kept);
    }

private:
    std::vector<SDL_Rect> rects_;
    static long long area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }
    static SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
        SDL_Rect u;
        SDL_UnionRect(&a, &b, &u);
        return u;
    }
    static bool near(const SDL_Rect& a, const SDL_Rect& b) {
        const SDL_Rect grown{a.x - kSlack, a.y - kSlack, a.w + 2 * kSlack, a.h + 2 * kSlack};
        return SDL_HasIntersection(&grown, &b);
    }
};

// The frame drawn last on the software renderer's surface, which keeps its
// pixels: the next frame draws again only where its drawings differ.
struct KeptFrame {
    DrawList list, previous;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;
    int w = 0, h = 0;
    SDL_Rect screen{};
    bool valid = false;
    ChangedArea changed;
    std::vector<SDL_Rect> presented;  // what the last frame changed on the output
    struct Id {
        const DisplayObject* owner;
        std::uint32_t ordinal;
        bool operator==(const Id&) const = default;
    };
    struct IdHash {
        std::size_t operator()(const Id& id) const {
            return std::hash<const void*>()(id.owner) ^ (static_cast<std::size_t>(id.ordinal) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<Id, std::uint32_t, IdHash> earlier;  // the last frame's drawings, when out of step
    std::vector<char> paired;
};

KeptFrame& keptFrame() {
    static auto* f = new KeptFrame();
    return *f;
}

// Where the frame's drawings differ from the last frame's: the drawings are
// paired by the object that made them; a drawing that changed, came, went, or
// moved among the others (drawn in another order) marks its old and new
// places. Elsewhere the same drawings lie over each other in the same order,
// so the pixels stay. False when so much changed that all is drawn again.
bool findChanges(KeptFrame& f) {
    const DrawList& old = f.previous;
    DrawList& now = f.list;
    ChangedArea& area = f.changed;
    area.clear();
    const long long screenArea = static_cast<long long>(f.screen.w) * f.screen.h;
    long long marked = 0;
    auto mark = [&](const SDL_Rect& b) {
        marked += static_cast<long long>(b.w) * b.h;
        area.add(b);
    };
    f.paired.assign(old.ops.size(), 0);
    f.earlier.clear();
    bool inStep = true;
    std::size_t next = 0;
    long long latest = -1;
    for (Op& op : now.ops) {
        if (marked > 4 * screenArea) return false;
        long long k = -1;
        if (inStep && next < old.ops.size() && old.ops[next].owner == op.owner &&
            old.ops[next].ordinal == op.ordinal) {
            k = static_cast<long long>(next++);
        } else {
            if (inStep) {
                inStep = false;
                for (std::size_t i = 0; i < old.ops.size(); ++i)
                    if (!f.paired[i])
                        f.earlier.emplace(KeptFrame::Id{old.ops[i].owner, old.ops[i].ordinal},
                                          static_cast<std::uint32_t>(i));
            }
            auto it = f.earlier.find({op.owner, op.ordinal});
            if (it != f.earlier.end() && !f.paired[it->second]) k = it->second;
        }
        if (k < 0) {
            mark(op.box);
            continue;
        }
        f.paired[static_cast<std::size_t>(k)] = 1;
        const Op& was = old.ops[static_cast<std::size_t>(k)];
        if (was.provisional || !sameDrawing(was, old, op, now)) {
            mark(was.box);
            mark(op.box);
        } else {
            op.whole = op.whole || was.whole;
            if (k < latest) mark(op.box);
        }
        latest = std::max(latest, k);
    }
    for (std::size_t i = 0; i < old.ops.size(); ++i)
        if (!f.paired[i]) mark(old.ops[i].box);
    // A drawing that is drawn whole or not at all lies wholly within the area or outside it.
    for (int pass = 0;; ++pass) {
        bool grew = false;
        for (const Op& op : now.ops)
            if (op.whole && area.meets(op.box) && !area.holds(op.box)) {
                area.add(op.box);
                grew = true;
            }
        if (!grew) break;
        if (pass == 4) return false;
    }
    area.clipTo(f.screen);
    return area.area() * 2 <= screenArea;
}

// Whether the first drawing is an opaque fill over all of `screen`.
bool listStartsWithScreenFill(const DrawList& l, const SDL_Rect& screen) {
    if (l.ops.empty() || l.ops.front().kind != Op::Kind::Fill) return false;
    const SDL_Rect& b = l.ops.front().box;
    return b.x <= screen.x && b.y <= screen.y && b.x + b.w >= screen.x + screen.w && b.y + b.h >= screen.y + screen.h;
}

}  // namespace

void drawDisplayTree(SDL_Renderer* r, const Affine& view, const SDL_Rect& screen, SDL_Surface* target) {
    lastRenderer() = r;
    static int frames = 0;
    if (++frames >= kSweepFrames) {
        frames = 0;
        releaseIdlePictures();
        scaledCache().dropOrphans();
    }
    Painter p{r, screen, isSoftware(r), target};
    scaledCache().budget = ScaledCache::kPixelsPerFrame;
    scaledCache().screenBytes = static_cast<std::size_t>(screen.w) * static_cast<std::size_t>(screen.h) * 4;
    SDL_RenderSetClipRect(r, &screen);
    p.rendererClip = screen;
    KeptFrame& f = keptFrame();
    if (!target) {
        // Drawn as the walk goes, over what the caller cleared.
        f.valid = false;
        f.previous.clear();
        p.draw(stage(), view, 1);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        f.presented.assign(1, SDL_Rect{0, 0, w, h});
    } else {
        f.list.clear();
        p.list = &f.list;
        p.draw(stage(), view, 1);
        p.list = nullptr;
        const bool same = f.valid && f.renderer == r && f.target == target && f.w == target->w &&
                          f.h == target->h && sameRect(f.screen, screen) && fastDrawing();
        f.renderer = r;
        f.target = target;
        f.w = target->w;
        f.h = target->h;
        f.screen = screen;
        f.valid = true;
        const bool filled = listStartsWithScreenFill(f.list, screen);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        if (same && findChanges(f)) {
            f.presented = f.changed.rects();
            for (const SDL_Rect& at : f.presented) {
                if (!filled) {
                    p.setClip(at);
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                    SDL_RenderFillRect(r, &at);
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                }
                for (Op& op : f.list.ops)
                    if (SDL_HasIntersection(&op.box, &at)) p.run(op, at, f.list);
            }
        } else {
            // All of it: cleared (only the bars beside the stage when the
            // first drawing fills the rest), then every drawing.
            SDL_RenderSetClipRect(r, nullptr);
            p.rendererClip = {0, 0, -1, -1};
            if (filled) {
                const SDL_Rect bars[] = {{0, 0, f.w, screen.y},
                                         {0, screen.y + screen.h, f.w, f.h - screen.y - screen.h},
                                         {0, screen.y, screen.x, screen.h},
                                         {screen.x + screen.w, screen.y, f.w - screen.x - screen.w, screen.h}};
                for (const auto& bar : bars)
                    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(r, &bar);
            } else {
                SDL_RenderClear(r);
            }
            for (Op& op : f.list.ops) p.run(op, screen, f.list);
            f.presented.assign(1, SDL_Rect{0, 0, f.w, f.h});
        }
        std::swap(f.list, f.previous);
    }
    // The frame is complete when this returns (the renderer may batch).
    SDL_RenderFlush(r);
    scaledCache().endFrame();
}

const std::vector<SDL_Rect>& changedRects() { return keptFrame().presented; }

long long changedPixels() {
    long long n = 0;
    for (const SDL_Rect& r : keptFrame().presented) n += static_cast<long long>(r.w) * r.h;
    return n;
}

void redrawWholeFrame() { keptFrame().valid = false; }

SDL_Renderer* drawRenderer() { return lastRenderer(); }

bool frameStartsWithScreenFill(const Affine& view, const SDL_Rect& screen) {
    return firstDrawingCovers(stage(), view, 1, screen) == 1;
}

void drawObjectTree(SDL_Renderer* r, const DisplayObject& object, const Affine& view, const SDL_Rect& screen) {
    Painter p{r, screen, isSoftware(r)};
    scaledCache().budget = ScaledCache::kPixelsPerFrame;
    SDL_RenderSetClipRect(r, &screen);
    p.rendererClip = screen;
    const Affine parentT = object.parent() ? view * object.parent()->screenTransform() : view;
    p.draw(object, parentT, 1);
    SDL_RenderFlush(r);
    scaledCache().endFrame();
}

void setDrawRecorder(std::function<void(const DrawCommand&)> rec) { recorder() = std::move(rec); }

void setScaledCacheLimit(std::size_t bytes) {
    scaledCache().limit = bytes;
    scaledCache().trim();
}
std::size_t scaledCacheLimit() { return scaledCache().limit; }

ScaledCacheStats scaledCacheStats() {
    auto& c = scaledCache();
    return {c.bytes, c.entries(), c.hits, c.misses, c.banded};
}

void clearScaledCache() {
    auto& c = scaledCache();
    c.clear();
    // The next frame is drawn as a first one is.
    redrawWholeFrame();
    c.hits = c.misses = c.banded = 0;
}

void setFastDrawingEnabled(bool on) {
    if (fastDrawing() != on) redrawWholeFrame();
    fastDrawing() = on;
}

std::size_t pictureBytes() { return loadedPictureBytes() + scaledCache().bytes; }

std::size_t keptTextLines(const Text& text) {
    auto kept = std::static_pointer_cast<KeptTextLines>(text.renderCache);
    return kept ? kept->tex.size() : 0;
}

}  // namespace platform
