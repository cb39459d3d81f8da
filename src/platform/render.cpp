// Pictures and fonts: loading, caching and text measurement.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "platform/files.h"
#include "platform/pixels.h"
#include "platform/render_internal.h"

namespace platform {

namespace {
// Every live picture, for the memory figure.
std::set<const Texture*>& liveTextures() {
    // Allocated once and never freed, so that a picture destroyed during static destruction can
    // still take itself out of the set.
    static auto* s = new std::set<const Texture*>();
    return *s;
}
}  // namespace

namespace {
std::uint64_t nextTextureSerial() {
    static std::uint64_t n = 0;
    return ++n;
}
}  // namespace

Texture::Texture() : serial(nextTextureSerial()) { liveTextures().insert(this); }

Texture::~Texture() {
    liveTextures().erase(this);
    if (gpu) SDL_DestroyTexture(gpu);
    if (surface) SDL_FreeSurface(surface);
}

std::size_t loadedPictureBytes() {
    std::size_t n = 0;
    for (const Texture* t : liveTextures()) {
        // Four bytes a pixel: a 100 by 50 picture counts 20000 bytes for each copy it holds, and
        // nothing while undecoded.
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

SDL_Surface* loadPictureFile(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    // Told by content, not by name; any other kind is left to no other loader.
    const char* type = IMG_isPNG(rw) ? "PNG" : IMG_isJPG(rw) ? "JPG" : nullptr;
    if (!type) {
        SDL_RWclose(rw);
        return nullptr;
    }
    // The 1 makes the loader close `rw`, on failure too, so only the early return above closes it
    // by hand.
    return IMG_LoadTyped_RW(rw, 1, type);
}

namespace {
SDL_Surface* decodeFile(const std::string& path) {
    SDL_Surface* s = loadPictureFile(path);
    if (!s || s->format->format == SDL_PIXELFORMAT_ABGR8888) return s;  // most PNG files: no copy needed
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    // The loaded surface is freed whether or not the conversion worked; a failed conversion gives
    // null.
    SDL_FreeSurface(s);
    return conv;
}

// The width and height in a PNG file's header (nothing for another kind of file).
std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    // Just enough to reach the size: 8 bytes of signature, 4 of chunk length, 4 of chunk name,
    // then width and height of 4 each.
    unsigned char h[24];
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
    std::fclose(f);
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!read || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
    // PNG numbers are big-endian: the bytes 00 00 01 2C give 300.
    auto be = [&](int at) {
        return (static_cast<std::uint32_t>(h[at]) << 24) | (static_cast<std::uint32_t>(h[at + 1]) << 16) |
               (static_cast<std::uint32_t>(h[at + 2]) << 8) | h[at + 3];
    };
    const std::uint32_t w = be(16), ht = be(20);
    // A size refused here sends loadTextureFromPath to its other branch, which decodes the file at
    // once.
    if (w == 0 || ht == 0 || w > 0x7FFF || ht > 0x7FFF) return std::nullopt;
    return std::make_pair(static_cast<int>(w), static_cast<int>(ht));
}
}  // namespace

bool Texture::decode() {
    if (surface) return true;
    if (!undecoded) return false;
    // Cleared before reading, so a file that fails is tried once and not again on every later
    // call.
    undecoded = false;
    SDL_Surface* s = decodeFile(path);
    // `width` and `height` were given out from the header at load time, so a file that has since
    // changed size is refused rather than drawn at the wrong measure.
    if (s && (s->w != width || s->h != height)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    surface = s;
    return s != nullptr;
}

void Texture::releasePixels() {
    // A picture decoded at load has no way back to its pixels here, so it keeps them.
    if (!rereadable) return;
    if (gpu) SDL_DestroyTexture(gpu);
    if (surface) SDL_FreeSurface(surface);
    gpu = nullptr;
    owner = nullptr;
    surface = nullptr;
    undecoded = true;
}

void releasePixels(const Image& image) {
    if (auto t = image.texture()) t->releasePixels();
}

std::shared_ptr<Texture> loadTextureFromPath(const std::string& path, bool decodeWhenDrawn) {
    if (path.empty()) return nullptr;
    auto& cache = textureCache();
    if (auto it = cache.find(path); it != cache.end()) {
        // Being asked for counts as use: the next sweep can only mark the picture idle again, not
        // drop it.
        it->second.idle = false;
        return it->second.picture;
    }
    if (!files::exists(path)) return nullptr;
    auto t = std::make_shared<Texture>();
    t->path = path;
    if (auto size = decodeWhenDrawn ? pngSize(path) : std::nullopt) {
        std::tie(t->width, t->height) = *size;
        t->undecoded = t->rereadable = true;
    } else {
        // Also reached when the header gave no size. A failed decode returns before the cache is
        // touched, so a later call tries the file again.
        t->surface = decodeFile(path);
        if (!t->surface) return nullptr;
        t->width = t->surface->w;
        t->height = t->surface->h;
    }
    cache[path] = {t, false};
    return t;
}

void releaseIdlePictures() {
    auto& cache = textureCache();
    for (auto it = cache.begin(); it != cache.end();) {
        CachedPicture& c = it->second;
        // A count of 1 means that only the cache holds the picture. One let go after loading is
        // marked by the first sweep and dropped by the second; being held at a sweep clears the
        // mark.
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
    return loadTextureFromPath(files::pathFor(file, dir), dir == BaseDir::Resource);
}

// Objects that still hold the picture keep it alive; only the cache's share is given up.
void forgetTexture(const std::string& path) { textureCache().erase(path); }
void clearTextureCache() { textureCache().clear(); }

// ---- fonts ----
namespace {
// Tries the game's own fonts, then the system directory. A name found in neither becomes a DejaVu
// face, bold if the name says so; that last path is not checked, so opening it can still fail.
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
        // The fonts must be closed before TTF_Quit, which takes down the library they rely on.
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
    // A tiny size can round to 0: measureText turns 0.1 into 0.4 and then 0.
    px = std::max(1, px);
    auto& cache = fontCache();
    auto it = cache.find(font);
    if (it == cache.end()) {
        // A font that fails to open is kept as null, so later calls return null without trying the
        // disk again.
        it = cache.emplace(font, OpenFont{TTF_OpenFont(fontFile(font).c_str(), px), px}).first;
    } else if (it->second.font && it->second.px != px) {
        // On failure `px` keeps its old value, so the next call for this size tries again.
        if (TTF_SetFontSize(it->second.font, px) != 0) return nullptr;
        it->second.px = px;
    }
    return it->second.font;
}

namespace {
// The face for scripts the DejaVu fonts lack; it covers Latin too, so a text
// that needs it is drawn with it whole.
const char* const kFallbackFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Decodes UTF-8: C3 A9 has a two-byte lead, which leaves 3, and (3 << 6) | 0x29 is 0xE9. A stray
// byte passes as its own value, and a sequence cut short stops at the end of the text.
std::vector<Uint32> codepoints(const std::string& text) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        Uint32 cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

bool isArabic(Uint32 cp) {
    // Arabic, its supplement, and the two blocks of presentation forms.
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Shares the font cache under keys in angle brackets. Bold is a style set on the open font, so it
// has an entry of its own and never leaks into the regular one.
TTF_Font* fallbackAt(bool bold, int px) {
    const std::string key = bold ? "<fallback-bold>" : "<fallback>";
    auto& cache = fontCache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        TTF_Font* f = files::exists(kFallbackFontFile) ? TTF_OpenFontIndex(kFallbackFontFile, px, 0) : nullptr;
        if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        it = cache.emplace(key, OpenFont{f, px}).first;
    } else if (it->second.font && it->second.px != px) {
        if (TTF_SetFontSize(it->second.font, px) != 0) return nullptr;
        it->second.px = px;
    }
    return it->second.font;
}

// These settings stay on the shared font, so fontFor sets them on each path that returns one, or
// Latin text could inherit right-to-left order.
void setShaping(TTF_Font* f, bool arabic) {
    TTF_SetFontDirection(f, arabic ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, arabic ? "Arab" : "Zyyy");
}
}  // namespace

bool fontDrawsAll(TTF_Font* f, const std::string& text) {
    const auto cps = codepoints(text);
    return f && std::all_of(cps.begin(), cps.end(), [f](Uint32 cp) {
               // Control characters and the zero-width space need no visible glyph, so lacking one
               // does not call for the fallback.
               return cp < 0x20 || cp == 0x200B || TTF_GlyphIsProvided32(f, cp);
           });
}

TTF_Font* fontFor(const std::string& font, int px, const std::string& text) {
    TTF_Font* f = fontAt(font, px);
    if (!f) return nullptr;
    // ASCII text skips the decoding and the glyph check, and is shaped left to right.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        setShaping(f, false);
        return f;
    }
    const auto cps = codepoints(text);
    const bool arabic = std::any_of(cps.begin(), cps.end(), isArabic);
    if (!fontDrawsAll(f, text)) {
        const std::string& name = font.empty() ? kSystemFont : font;
        const bool bold = name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
        // Without a fallback the face asked for stays, even though it lacks some glyphs.
        if (TTF_Font* fb = fallbackAt(bold, px)) f = fb;
    }
    setShaping(f, arabic);
    return f;
}

// Measured at four times the size so that fractional sizes measure smoothly.
TextSize measureText(const std::string& font, double size, const std::string& text) {
    constexpr int kOversample = 4;
    // Size 12.3 becomes 49.2 and is opened at 49 pixels; a measured width of 100 is then reported
    // as 25.
    int px = static_cast<int>(std::lround(size * kOversample));
    TTF_Font* f = fontFor(font, px, text);
    // With no font the size is estimated, by bytes and not characters: five bytes at size 10 give
    // 30 by 12.
    if (!f) return {size * 0.6 * static_cast<double>(text.size()), size * 1.2};
    int w = 0, h = 0;
    // An empty text has no width but keeps the height of a line.
    if (text.empty()) {
        h = TTF_FontHeight(f);
    } else if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        return {0, static_cast<double>(TTF_FontHeight(f)) / kOversample};
    }
    return {static_cast<double>(w) / kOversample, static_cast<double>(h) / kOversample};
}

}  // namespace platform
