// The drawing surface of the placeholder art: one RGBA picture, drawn into one
// frame cell at a time, with smoothed (one pixel wide) edges. Shapes are given
// in the drawer's own units; a transform maps them into the cell.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace placeholders {

struct Color {
    int r = 0, g = 0, b = 0, a = 255;
};

struct Pt {
    double x = 0, y = 0;
};

// Colour helpers.
Color scaled(Color c, double f);        // darker below 1, brighter above
Color lighter(Color c, double t);       // towards white by t (0 to 1)
Color mix(Color a, Color b, double t);  // a to b by t
Color withAlpha(Color c, int a);
bool isDark(Color c);
// A pleasant colour from a hash of the text, so neighbouring names differ.
Color hashColor(const std::string& text);
std::uint64_t fnv1a(const std::string& s);
// A colour word in the text ("pink", "blue", ...): the first found, by position.
bool colorWord(const std::string& text, Color& out);

class Canvas {
public:
    explicit Canvas(SDL_Surface* s) : s_(s) { setCell(0, 0, s->w, s->h); }

    // Drawing goes into this cell only; the transform is reset to the identity.
    void setCell(int x, int y, int w, int h);
    int cellW() const { return cw_; }
    int cellH() const { return ch_; }
    // Drawer units to cell pixels: (x * scale + ox, y * scale + oy), applied
    // inside the transform already in force; restore() puts a saved one back.
    struct Transform {
        double ox = 0, oy = 0, k = 1;
    };
    Transform transform(double ox, double oy, double scale) {
        const Transform saved{ox_, oy_, k_};
        ox_ += ox * k_, oy_ += oy * k_, k_ *= scale;
        return saved;
    }
    void restore(const Transform& t) { ox_ = t.ox, oy_ = t.oy, k_ = t.k; }
    double scale() const { return k_; }

    // Filled shapes; `paint` (when given) colours each pixel from its point in drawer units.
    using Paint = std::function<Color(double x, double y)>;
    void polygon(const std::vector<Pt>& pts, Color c, const Paint& paint = {});
    void ellipse(double cx, double cy, double rx, double ry, Color c, const Paint& paint = {});
    void circle(double cx, double cy, double r, Color c) { ellipse(cx, cy, r, r, c); }
    void rect(double x, double y, double w, double h, Color c, const Paint& paint = {});
    void roundRect(double x, double y, double w, double h, double radius, Color c, const Paint& paint = {});
    // A stroke with round ends.
    void line(Pt a, Pt b, double width, Color c);
    void polyline(const std::vector<Pt>& pts, double width, Color c);

private:
    // Blends `c` at `coverage` over the pixel (x, y) of the cell.
    void blend(int x, int y, Color c, double coverage);
    // Fills the pixels of the pixel-space box whose signed distance (pixels,
    // negative inside) is below one half.
    void fill(double x0, double y0, double x1, double y1, const std::function<double(double, double)>& dist,
              Color c, const Paint& paint);
    Pt toPixel(Pt p) const { return {p.x * k_ + ox_, p.y * k_ + oy_}; }

    SDL_Surface* s_;
    int cx_ = 0, cy_ = 0, cw_ = 0, ch_ = 0;
    double ox_ = 0, oy_ = 0, k_ = 1;
};

}  // namespace placeholders
