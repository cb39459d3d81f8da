// Pictures and fonts: loading, caching and text measurement.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/render_internal.h"

namespace platform {

namespace {
// Every live picture, for the memory figure.
std::set<const Texture*>& liveTextures() {
    static auto* s = new std::set<const Texture*>();
    return *s;
}
}  // namespace

Texture::Texture() { liveTextures().insert(this); }

Texture::~Texture() {
    liveTextures().erase(this);
    if (gpu) SDL_DestroyTexture(gpu);
    if (surface) SDL_FreeSurface(surface);
}

std::size_t loadedPictureBytes() {
    std::size_t n = 0;
    for (const Texture* t : liveTextures()) {
        auto one = static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4;
        if (t->surface) n += one;
        if (t->gpu) n += one;
    }
    return n;
}

namespace {
// Loaded pictures by path. `idle` marks one that no object held at the last
// sweep: held by nobody for a whole sweep interval, it is dropped.
struct CachedPicture {
    std::shared_ptr<Texture> picture;
    bool idle = false;
};
// Never destroyed: appShutdown may run from an exit handler after static destructors.
std::map<std::string, CachedPicture>& textureCache() {
    static auto* c = new std::map<std::string, CachedPicture>();
    return *c;
}
}  // namespace

std::shared_ptr<Texture> loadTextureFromPath(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& cache = textureCache();
    if (auto it = cache.find(path); it != cache.end()) {
        it->second.idle = false;
        return it->second.picture;
    }
    if (!files::exists(path)) return nullptr;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!conv) return nullptr;
    auto t = std::make_shared<Texture>();
    t->surface = conv;
    t->width = conv->w;
    t->height = conv->h;
    t->path = path;
    cache[path] = {t, false};
    return t;
}

void releaseIdlePictures() {
    auto& cache = textureCache();
    for (auto it = cache.begin(); it != cache.end();) {
        CachedPicture& c = it->second;
        if (c.picture.use_count() > 1) {
            c.idle = false;
        } else if (c.idle) {
            it = cache.erase(it);
            continue;
        } else {
            c.idle = true;
        }
        ++it;
    }
}

std::shared_ptr<Texture> loadTexture(const std::string& file, BaseDir dir) {
    return loadTextureFromPath(files::pathFor(file, dir));
}

void forgetTexture(const std::string& path) { textureCache().erase(path); }
void clearTextureCache() { textureCache().clear(); }

// ---- fonts ----
namespace {
std::string fontFile(const std::string& font) {
    static const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    std::string name = font.empty() ? kSystemFont : font;
    for (const std::string& dir : {files::resourceDir() + "/fonts/", dejavu}) {
        std::string p = dir + name + ".ttf";
        if (files::exists(p)) return p;
    }
    bool bold = name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
    return dejavu + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

// One open font per face, set to the size asked for: each open font holds its
// own face, shaping tables and glyph cache, and text is measured and drawn at
// many sizes. Open fonts live for the whole run and are closed at exit.
struct OpenFont {
    TTF_Font* font = nullptr;
    int px = 0;
};
struct FontCache : std::map<std::string, OpenFont> {
    ~FontCache() {
        for (auto& [name, f] : *this)
            if (f.font) TTF_CloseFont(f.font);
        if (TTF_WasInit()) TTF_Quit();
    }
};
FontCache& fontCache() {
    static FontCache c;
    return c;
}
}  // namespace

TTF_Font* fontAt(const std::string& font, int px) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    px = std::max(1, px);
    auto& cache = fontCache();
    auto it = cache.find(font);
    if (it == cache.end()) {
        it = cache.emplace(font, OpenFont{TTF_OpenFont(fontFile(font).c_str(), px), px}).first;
    } else if (it->second.font && it->second.px != px) {
        if (TTF_SetFontSize(it->second.font, px) != 0) return nullptr;
        it->second.px = px;
    }
    return it->second.font;
}

// Measured at four times the size so that fractional sizes measure smoothly.
TextSize measureText(const std::string& font, double size, const std::string& text) {
    constexpr int kOversample = 4;
    int px = static_cast<int>(std::lround(size * kOversample));
    TTF_Font* f = fontAt(font, px);
    if (!f) return {size * 0.6 * static_cast<double>(text.size()), size * 1.2};
    int w = 0, h = 0;
    if (text.empty()) {
        h = TTF_FontHeight(f);
    } else if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        return {0, static_cast<double>(TTF_FontHeight(f)) / kOversample};
    }
    return {static_cast<double>(w) / kOversample, static_cast<double>(h) / kOversample};
}

}  // namespace platform
