// Shared between the display tree and the renderer; not for game code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace platform {

// A loaded picture. A PNG file of the game's own resources is only measured
// when loaded and decoded when the picture is first drawn (`decode`), so that
// pictures nothing shows, such as hidden buttons and scenery off the screen,
// hold no pixels; other files are decoded at once, so that a damaged download
// fails to load (and its caller shows a default picture instead). The decoded
// pixels stay in `surface` until then; drawn, they move into the renderer's
// texture `gpu` (one copy).
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture();
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    int width = 0, height = 0;
    SDL_Surface* surface = nullptr;
    SDL_Texture* gpu = nullptr;
    SDL_Renderer* owner = nullptr;
    std::string path;
    // Unique to this picture for the whole run: a new picture at the address
    // of a freed one is not taken for it.
    const std::uint64_t serial;
    bool undecoded = false;  // the pixels are in the file at `path`, not read yet
    bool rereadable = false;  // a file of the game's own: its pixels can be read again
    bool hasPixels() const { return surface != nullptr || gpu != nullptr || undecoded; }
    // Reads the pixels of an undecoded picture into `surface`; false when there
    // are none to read (or the file no longer holds a picture of that size).
    bool decode();
    // Frees the decoded pixels of a rereadable picture, which is undecoded again.
    void releasePixels();
};

// The pixels of a PNG or JPEG file, the only kinds the game's pictures and
// downloads come as; null for a file of any other kind (no other loader is
// tried on it) or a damaged one.
SDL_Surface* loadPictureFile(const std::string& path);

// nullptr when the file cannot be loaded. Loaded files are cached by path.
std::shared_ptr<Texture> loadTexture(const std::string& file, BaseDir dir);
std::shared_ptr<Texture> loadTextureFromPath(const std::string& path, bool decodeWhenDrawn = false);
// Drops a cached picture so that the next load reads the file again.
void forgetTexture(const std::string& path);
// Drops the loaded pictures that no object has held since the previous call
// (the drawing calls it every few seconds of frames), so that the pictures of
// screens that are gone do not stay decoded.
void releaseIdlePictures();
void clearTextureCache();
// Bytes of pixels held by live pictures (each copy counted).
std::size_t loadedPictureBytes();

// An open font at a pixel size; nullptr when no font can be found. Each face is
// opened once and resized on demand, so the font is at `px` only until the
// next fontAt or measureText call.
TTF_Font* fontAt(const std::string& font, int px);
// The font that draws `text`: the face asked for, or, when it lacks a glyph
// of the text (Chinese, Japanese, Korean), the fallback face; set to shape
// Arabic right to left and anything else left to right. Same lifetime rule
// as fontAt.
TTF_Font* fontFor(const std::string& font, int px, const std::string& text);
// Does the font hold a glyph for every character of the text?
bool fontDrawsAll(TTF_Font* f, const std::string& text);

// Draws the stage through `view` (logical screen to output pixels), clipped to
// `screen`. Without `target` it draws everything over what the caller
// cleared. `target`, the surface a software renderer draws on, lets kept
// copies of pictures be composed onto it directly, and it keeps the last
// frame's pixels: the frame then clears and draws again only the parts where
// what is drawn changed (all of it when that is much, or after a change of
// surface, screen or drawing path).
void drawDisplayTree(SDL_Renderer* r, const Affine& view, const SDL_Rect& screen, SDL_Surface* target = nullptr);
// The output rectangles the last drawDisplayTree changed (the whole output
// when it drew everything; none when nothing changed).
const std::vector<SDL_Rect>& changedRects();
// How many output pixels those rectangles hold.
long long changedPixels();
// The next frame with a target draws everything (its pixels were lost or
// changed by something else).
void redrawWholeFrame();
// Draws one object with everything in it, placed as on the screen and then
// through `view`, clipped to `screen`; what lies around it is not drawn.
void drawObjectTree(SDL_Renderer* r, const DisplayObject& object, const Affine& view, const SDL_Rect& screen);
// Whether the first thing the stage draws is an opaque fill over all of
// `screen` (the zoo's grass), so that the frame needs no clear beneath it.
bool frameStartsWithScreenFill(const Affine& view, const SDL_Rect& screen);
// The renderer of the last drawn frame (nullptr before the first).
SDL_Renderer* drawRenderer();

// One drawing call as a plain SDL program would make it: the whole picture (or
// its sheet frame) copied to its place, scaled linearly, tinted and faded.
// Shapes other than axis-aligned rectangles are triangle lists.
struct DrawCommand {
    enum class Kind { Copy, Fill, Triangles } kind = Kind::Copy;
    std::shared_ptr<Texture> picture;  // Copy, and Triangles of a picture
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    float dstX = 0, dstY = 0, dstW = 0, dstH = 0;  // Copy, Fill
    bool flipX = false, flipY = false;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;  // tint and alpha, or the fill colour
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    struct Vertex { float x, y, u, v; std::uint8_t r, g, b, a; };
    std::vector<Vertex> vertices;  // Triangles, three per triangle
};
// Receives every drawing call of the following frames (nullptr stops).
void setDrawRecorder(std::function<void(const DrawCommand&)> recorder);

// Pictures already scaled to their size on the output, so that the software
// renderer copies them 1:1. Bounded by bytes; the least recently drawn go first.
struct ScaledCacheStats {
    std::size_t bytes = 0, entries = 0, hits = 0, misses = 0;
    std::size_t banded = 0;  // drawings scaled band by band, without a kept copy
};
void setScaledCacheLimit(std::size_t bytes);
std::size_t scaledCacheLimit();
ScaledCacheStats scaledCacheStats();
void clearScaledCache();
// Off: opaque rectangles are blended triangles like other shapes, and pictures
// are stretched whole by the renderer (the plain path the fast one must match).
void setFastDrawingEnabled(bool on);
// How many line pictures a text keeps from its last drawing (0 before one).
std::size_t keptTextLines(const Text& text);
// Bytes of decoded picture pixels held by loaded pictures and the scaled cache.
std::size_t pictureBytes();

void resetStage();
// Offers a touch that no object took to the runtime touch listeners.
bool dispatchRuntimeTouch(TouchEvent& ev);

}  // namespace platform
