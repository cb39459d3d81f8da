/*
 * Finds the part of an image that its visible pixels fill, in the image's local coordinates. On a
 * cache miss, drawnLocalBounds has drawnShare scan the pixels of the texture's surface or, without
 * one, of the picture file loaded for the purpose. The result is kept as fractions, so one scan
 * serves the same picture part at different local sizes. The cache is a plain static map without a
 * lock, and its entries are never removed.
 */
#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/pixels.h"
#include "platform/render_internal.h"

namespace platform {

namespace {

// The drawn share of a picture's part, as fractions of its width and height.
struct Share {
    double left = 0, top = 0, right = 1, bottom = 1;
};

Share drawnShare(SDL_Surface* s, const std::optional<Bounds>& part) {
    int x0 = 0, y0 = 0, x1 = s->w, y1 = s->h;
    if (part) {
        x0 = std::max(0, static_cast<int>(part->xMin));
        y0 = std::max(0, static_cast<int>(part->yMin));
        x1 = std::min(s->w, static_cast<int>(part->xMax));
        y1 = std::min(s->h, static_cast<int>(part->yMax));
    }
    if (x1 <= x0 || y1 <= y0 || SDL_LockSurface(s) != 0) return {};
    // Starts inside out, so the first visible pixel sets all four edges. With no visible pixel,
    // right stays at or below left and the default full share is returned.
    int left = x1, top = y1, right = x0, bottom = y0;
    const auto* bytes = static_cast<const Uint8*>(s->pixels);
    const int bpp = s->format->BytesPerPixel;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Uint32 p = 0;
            SDL_memcpy(&p, bytes + static_cast<std::ptrdiff_t>(y) * s->pitch + x * bpp, static_cast<size_t>(bpp));
            Uint8 r, g, b, a;
            SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
            if (a < 8) continue;  // as good as transparent
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    SDL_UnlockSurface(s);
    if (right <= left || bottom <= top) return {};
    const double w = x1 - x0, h = y1 - y0;
    // Edges are relative to the part: with x0 = 20, x1 = 120 and visible columns 30 to 69, left is
    // 0.1 and right is 0.5.
    return {(left - x0) / w, (top - y0) / h, (right - x0) / w, (bottom - y0) / h};
}

}  // namespace

Bounds drawnLocalBounds(const Image& image) {
    const Bounds whole = image.localBounds();
    const auto t = image.texture();
    if (!t || t->path.empty()) return whole;
    using Key = std::tuple<std::string, int, int, double, double, double, double>;
    static std::map<Key, Share> known;
    const auto& part = image.source;
    // The size and the source part belong to the key because the fractions depend on both; -1
    // stands in when there is no part.
    const Key key{t->path, t->width, t->height, part ? part->xMin : -1, part ? part->yMin : -1, part ? part->xMax : -1,
                  part ? part->yMax : -1};
    auto it = known.find(key);
    if (it == known.end()) {
        Share share;
        if (t->surface) {
            share = drawnShare(t->surface, part);
        } else if (SDL_Surface* s = loadPictureFile(t->path)) {
            share = drawnShare(s, part);
            SDL_FreeSurface(s);
        }
        // A picture that failed to load is stored too, with the full share, so the file is not
        // tried again on later calls.
        it = known.emplace(key, share).first;
    }
    const Share& f = it->second;
    return {whole.xMin + f.left * whole.width(), whole.yMin + f.top * whole.height(),
            whole.xMin + f.right * whole.width(), whole.yMin + f.bottom * whole.height()};
}

}  // namespace platform
