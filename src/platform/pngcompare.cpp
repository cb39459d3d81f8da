/*
 * Decodes both files into one four-byte pixel layout and compares them channel by channel,
 * stopping early when a file cannot be read or the sizes differ.
 */
#include "platform/pngcompare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

struct Freer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, Freer>;

Surface loadRgba(const std::string& path) {
    Surface raw(IMG_Load(path.c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ABGR8888, 0));
}

}  // namespace

std::optional<PngDifference> comparePngs(const std::string& a, const std::string& b, int tolerance) {
    Surface sa = loadRgba(a), sb = loadRgba(b);
    if (!sa || !sb) return std::nullopt;
    PngDifference d;
    d.sameSize = sa->w == sb->w && sa->h == sb->h;
    if (!d.sameSize) return d;
    d.pixels = static_cast<long long>(sa->w) * sa->h;
    for (int y = 0; y < sa->h; ++y) {
        // Rows are stepped by each surface's own pitch, since a row may be padded past width * 4
        // bytes.
        const auto* pa = static_cast<const Uint8*>(sa->pixels) + y * sa->pitch;
        const auto* pb = static_cast<const Uint8*>(sb->pixels) + y * sb->pitch;
        for (int x = 0; x < sa->w * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(pa[x + c] - pb[x + c]));
            d.largest = std::max(d.largest, worst);
            // With a tolerance of 2, channel differences of 0, 1, 2 and 0 pass; a 3 counts the
            // pixel, once however many channels differ.
            if (worst > tolerance) ++d.differing;
        }
    }
    return d;
}

}  // namespace platform
