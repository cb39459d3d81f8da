/*
 * Draws an object tree into an offscreen texture the size of the region, reads the pixels back
 * into a surface and writes that as an image file. Each step runs only if the one before
 * succeeded, and texture and surface are released either way. The caller's render target is put
 * back before the file is written.
 */
#include "platform/snapshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/app.h"
#include "platform/render_internal.h"

namespace platform {

namespace {

// Only `s` is lowered, so `end` must be given in lower case.
bool endsWithNoCase(const std::string& s, const std::string& end) {
    if (s.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), s.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

bool savePicture(const ObjectPtr& object, const Bounds& region, const std::string& path) {
    if (!object || object->isRemoved() || path.empty()) return false;
    SDL_Renderer* r = drawRenderer();
    if (!r) {
        // Nothing was drawn yet: the first frame makes the renderer's textures.
        appRender();
        r = drawRenderer();
    }
    if (!r) return false;
    // Sizes are rounded and kept at 1 or more: a width of 0.3 rounds to 0 and becomes 1.
    const int w = std::max(1, static_cast<int>(std::lround(region.width())));
    const int h = std::max(1, static_cast<int>(std::lround(region.height())));
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return false;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    bool ok = pixels && SDL_SetRenderTarget(r, target) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // Shifts the region's corner to the texture's origin: with xMin 100, a point at x 100
        // lands in column 0.
        const Affine view{1, 0, 0, 1, -region.xMin, -region.yMin};
        const SDL_Rect all{0, 0, w, h};
        drawObjectTree(r, *object, view, all);
        // The read takes from the current target, so it must come before the previous one is
        // restored.
        ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels->pixels, pixels->pitch) == 0;
        SDL_SetRenderTarget(r, previous);
    }
    SDL_DestroyTexture(target);
    if (ok) {
        const bool jpeg = endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
        ok = (jpeg ? IMG_SaveJPG(pixels, path.c_str(), 90) : IMG_SavePNG(pixels, path.c_str())) == 0;
    }
    if (pixels) SDL_FreeSurface(pixels);
    // A picture shown before from that file is read again next time.
    if (ok) forgetTexture(path);
    return ok;
}

// Empty when neither variable is set, which savePicture refuses as a path.
std::string albumDir() {
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir) return dir;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Pictures";
    return "";
}

}  // namespace platform
