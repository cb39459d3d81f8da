/*
 * Draws smooth-edged shapes into 4-byte pixels and provides the colour arithmetic for them. A
 * shape turns its user coordinates into pixels, describes itself as a signed distance (negative
 * inside) and passes that with its bounding box to fill, which works out each pixel's coverage and
 * has blend mix the colour in. All shapes share the current cell, which clips them, and the
 * current shift and scale. Since setCell resets the shift and scale, a transform has to be set
 * after it. Shapes drawn later lie over earlier ones.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace placeholders {

// Each byte is mixed in before the multiplication, which wraps at 64 bits. Reading through
// unsigned char keeps bytes above 127 from being sign-extended. Changing a constant would recolour
// the names that go through hashColor.
std::uint64_t fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Factors below 1 darken: 215 at 0.6 becomes 129. The clamp lets factors above 1 stop at 255;
// alpha is kept.
Color scaled(Color c, double f) {
    auto ch = [f](int v) { return std::clamp(static_cast<int>(v * f + 0.5), 0, 255); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Moves each channel the fraction t towards 255: 100 at 0.5 becomes 178. There is no clamp, so t
// must stay within 0 to 1.
Color lighter(Color c, double t) {
    auto ch = [t](int v) { return static_cast<int>(v + (255 - v) * t + 0.5); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// t = 0 gives a and t = 1 gives b, alpha included; t is not clamped.
Color mix(Color a, Color b, double t) {
    auto ch = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

Color withAlpha(Color c, int a) {
    c.a = a;
    return c;
}

// Weighs the channels by perceived brightness and ignores alpha. With the limit at 150, a middle
// grey of 128 still counts as dark.
bool isDark(Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b < 150; }

// Takes hue, saturation and value from different parts of the hash, then converts to RGB.
// Saturation stays within 0.40 to 0.69 and value within 0.72 to 0.91, so no name gets a grey or
// very dark colour.
Color hashColor(const std::string& name) {
    const std::uint64_t h = fnv1a(name);
    const double hue = static_cast<double>(h % 360);
    const double sat = 0.40 + static_cast<double>((h >> 16) % 30) / 100.0;
    const double val = 0.72 + static_cast<double>((h >> 24) % 20) / 100.0;
    const double c = val * sat;
    // x is the middle channel, c the strongest, and m lifts all three to the wanted value. Hue 90
    // gives x = c / 2, and case 1 makes that a yellow-green.
    const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2) - 1));
    const double m = val - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    return {static_cast<int>((r + m) * 255 + 0.5), static_cast<int>((g + m) * 255 + 0.5),
            static_cast<int>((b + m) * 255 + 0.5)};
}

// Finds words anywhere in the text, even inside others, and is case-sensitive. When none is found,
// out is left as it was.
bool colorWord(const std::string& text, Color& out) {
    static const struct {
        const char* word;
        Color color;
    } kWords[] = {
        {"darkgreen", {40, 110, 50}}, {"lightgreen", {150, 215, 110}}, {"green", {70, 165, 70}},
        {"yellow", {245, 210, 60}},   {"orange", {240, 140, 40}},      {"pink", {240, 130, 180}},
        {"purple", {150, 90, 190}},   {"blue", {70, 130, 220}},        {"aqua", {70, 200, 210}},
        {"red", {215, 60, 50}},       {"brown", {140, 95, 55}},        {"black", {50, 50, 55}},
        {"white", {240, 240, 235}},   {"gold", {230, 185, 50}},        {"gray", {150, 150, 155}},
    };
    std::size_t best = std::string::npos;
    for (const auto& w : kWords) {
        const auto at = text.find(w.word);
        // The earliest word wins; at one place the longer word (listed first) wins.
        if (at != std::string::npos && (best == std::string::npos || at < best)) {
            best = at;
            out = w.color;
        }
    }
    return best != std::string::npos;
}

void Canvas::setCell(int x, int y, int w, int h) {
    cx_ = x, cy_ = y, cw_ = w, ch_ = h;
    ox_ = oy_ = 0;
    k_ = 1;
}

// Mixes a colour over a pixel whose channels are not premultiplied by alpha. Half coverage of an
// opaque colour on an empty pixel keeps the full colour and stores alpha 128. Coordinates are not
// checked here: fill has clipped them to the cell, and the cell must lie within the surface.
void Canvas::blend(int x, int y, Color c, double coverage) {
    const double a = std::clamp(coverage * c.a / 255.0, 0.0, 1.0);
    if (a <= 0) return;
    auto* p = static_cast<std::uint8_t*>(s_->pixels) + static_cast<std::size_t>(cy_ + y) * s_->pitch +
              static_cast<std::size_t>(cx_ + x) * 4;
    const double da = p[3] / 255.0;
    // a is above zero here, so oa is too and the division in ch is defined.
    const double oa = a + da * (1 - a);
    auto ch = [&](int src, std::uint8_t dst) {
        return static_cast<std::uint8_t>(std::clamp((src * a + dst * da * (1 - a)) / oa + 0.5, 0.0, 255.0));
    };
    p[0] = ch(c.r, p[0]);
    p[1] = ch(c.g, p[1]);
    p[2] = ch(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>(oa * 255 + 0.5);
}

void Canvas::fill(double x0, double y0, double x1, double y1, const std::function<double(double, double)>& dist,
                  Color c, const Paint& paint) {
    // The box grows by a pixel for the soft edge and is then cut to the cell; a shape wholly
    // outside leaves the loops empty.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    const int ix1 = std::min(cw_, static_cast<int>(std::ceil(x1 + 1)));
    const int iy1 = std::min(ch_, static_cast<int>(std::ceil(y1 + 1)));
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Measured at the pixel's centre: half a pixel inside gives full coverage, on the edge
            // 0.5, half a pixel outside none.
            const double cover = std::clamp(0.5 - dist(px, py), 0.0, 1.0);
            if (cover <= 0) continue;
            // A paint replaces c and receives user coordinates, so patterns scale with the shape.
            blend(x, y, paint ? paint((px - ox_) / k_, (py - oy_) / k_) : c, cover);
        }
    }
}

void Canvas::polygon(const std::vector<Pt>& user, Color c, const Paint& paint) {
    if (user.size() < 3) return;
    std::vector<Pt> pts;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Pt& u : user) {
        Pt p = toPixel(u);
        pts.push_back(p);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Distance to the nearest edge, negative inside (even-odd rule).
    auto dist = [&pts](double px, double py) {
        double best = 1e18;
        bool inside = false;
        // j starts at the last point, which closes the outline without repeating the first.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt& a = pts[j];
            const Pt& b = pts[i];
            const double ex = b.x - a.x, ey = b.y - a.y;
            const double len2 = ex * ex + ey * ey;
            // Repeated points give an edge of length zero; t = 0 then avoids dividing by it.
            const double t = len2 > 0 ? std::clamp(((px - a.x) * ex + (py - a.y) * ey) / len2, 0.0, 1.0) : 0.0;
            const double dx = px - (a.x + ex * t), dy = py - (a.y + ey * t);
            best = std::min(best, dx * dx + dy * dy);
            // The first test passes only if the ends lie on different sides of py, so ey is not
            // zero in the division.
            if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) * ex / ey) inside = !inside;
        }
        const double d = std::sqrt(best);
        return inside ? -d : d;
    };
    fill(x0, y0, x1, y1, dist, c, paint);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Color c, const Paint& paint) {
    const Pt p = toPixel({cx, cy});
    // The lower limit keeps a zero radius from dividing by zero.
    const double ax = std::max(rx * k_, 0.01), ay = std::max(ry * k_, 0.01);
    auto dist = [&](double px, double py) {
        const double k = std::hypot((px - p.x) / ax, (py - p.y) / ay);
        // Exact for circles, approximate for ellipses: with radii 10 and 5, a point one pixel
        // beyond the long end measures 0.5, so the edge is softer there.
        return (k - 1) * std::min(ax, ay);
    };
    fill(p.x - ax, p.y - ay, p.x + ax, p.y + ay, dist, c, paint);
}

void Canvas::rect(double x, double y, double w, double h, Color c, const Paint& paint) {
    polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c, paint);
}

void Canvas::roundRect(double x, double y, double w, double h, double radius, Color c, const Paint& paint) {
    const Pt a = toPixel({x, y}), b = toPixel({x + w, y + h});
    // The radius is held to half the shorter side; a larger one gives fully rounded ends.
    const double r = std::min({radius * k_, (b.x - a.x) / 2, (b.y - a.y) / 2});
    const double hx = (b.x - a.x) / 2, hy = (b.y - a.y) / 2, mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    auto dist = [&](double px, double py) {
        // Measures from the inner box left after taking r off each side. With half-width 8 and r =
        // 4, a point 9 to the side has qx = 5, and 5 - 4 puts it 1 pixel outside.
        const double qx = std::fabs(px - mx) - (hx - r), qy = std::fabs(py - my) - (hy - r);
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
    };
    fill(a.x, a.y, b.x, b.y, dist, c, paint);
}

void Canvas::line(Pt ua, Pt ub, double width, Color c) {
    const Pt a = toPixel(ua), b = toPixel(ub);
    // The minimum keeps thin lines visible at small scales. The ends are round and reach r beyond
    // the points, and equal points give a dot.
    const double r = std::max(width * k_ / 2, 0.35);
    auto dist = [&](double px, double py) {
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double len2 = ex * ex + ey * ey;
        const double t = len2 > 0 ? std::clamp(((px - a.x) * ex + (py - a.y) * ey) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(px - (a.x + ex * t), py - (a.y + ey * t)) - r;
    };
    fill(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, dist, c,
         {});
}

// The round line ends fill the joints. Fewer than two points draw nothing.
void Canvas::polyline(const std::vector<Pt>& pts, double width, Color c) {
    for (std::size_t i = 1; i < pts.size(); ++i) line(pts[i - 1], pts[i], width, c);
}

}  // namespace placeholders
