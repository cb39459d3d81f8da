// Map items: habitats as fenced ground of their footprint, buildings and stands
// as blocks with a roof or awning, decorations as the thing their name says,
// sidewalk and floor pictures as textures the map turns onto one tile.
#include <algorithm>
#include <cmath>

#include "draw.h"

namespace placeholders {

namespace {

// Plain substring search, so a short word also matches inside a longer one: "green" is found in
// "evergreen". That is why the order of the tests matters wherever names are sorted into kinds
// below.
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A value from 0 to 1 for a point of a grid and a seed: the same on every run.
double noise(int x, int y, std::uint64_t seed) {
    // Negative coordinates are fine: the cast wraps them to large unsigned values, and unsigned
    // multiplication wraps without undefined behaviour. The two different multipliers keep (x, y)
    // and (y, x) from giving the same value.
    std::uint64_t h = seed ^ (static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^
                      (static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full);
    // The shifts and the multiplication carry the high bits down into the low ones. Without them
    // neighbouring cells would give related values and the speckles would show a regular pattern.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    // The remainder runs from 0 to 10006, so dividing by 10006 can reach both 0 and 1 exactly.
    return static_cast<double>(h % 10007) / 10006.0;
}

// ---- grounds ----

enum class Ground { Grass, Sand, Desert, Snow, Water, Rock, Dirt };

// The first match wins: a name holding both "desert" and "sand" becomes Desert. A name without one
// of these words ends as Grass, so a new habitat needs an entry here only if it stands on
// something else.
Ground groundOf(const std::string& name) {
    if (has(name, "desert")) return Ground::Desert;
    if (has(name, "sand")) return Ground::Sand;
    if (has(name, "snow")) return Ground::Snow;
    if (has(name, "pond") || has(name, "aquarium")) return Ground::Water;
    if (has(name, "reptile")) return Ground::Rock;
    if (has(name, "petting") || has(name, "hospital")) return Ground::Dirt;
    return Ground::Grass;
}

Color groundColor(Ground g) {
    switch (g) {
        case Ground::Grass: return {104, 178, 76};
        case Ground::Sand: return {236, 214, 150};
        case Ground::Desert: return {222, 176, 104};
        case Ground::Snow: return {236, 242, 250};
        case Ground::Water: return {70, 150, 215};
        case Ground::Rock: return {150, 140, 128};
        case Ground::Dirt: return {176, 140, 96};
    }
    // The switch returns for each enumerator. This line covers a Ground cast from some other
    // number, which is then coloured as grass.
    return {104, 178, 76};
}

// Speckles of the ground: grass tufts, sand grains, snow glints, ripples on water.
Canvas::Paint groundPaint(Ground g, double cell) {
    // The colour is worked out once here and the lambda copies all it uses, so the returned paint
    // stays valid after this function has ended.
    const Color base = groundColor(g);
    return [base, g, cell](double x, double y) {
        // Floor rather than a plain cast: a cast rounds toward zero, which would merge the cells
        // on both sides of 0 into one of double width.
        const int gx = static_cast<int>(std::floor(x / cell)), gy = static_cast<int>(std::floor(y / cell));
        // Adding the ground's number to the seed gives two grounds different speckle patterns for
        // the same cells.
        const double n = noise(gx, gy, static_cast<std::uint64_t>(g) + 7);
        if (g == Ground::Water) {
            // The product passes 0.85 only where both sines are near 1 or both near -1, which
            // leaves short separate crests instead of full lines. The inner sine of y bends them
            // sideways. The ripples are sized in the paint's own units, so cell has no effect on
            // water.
            const double wave = std::sin(x * 0.25 + std::sin(y * 0.15) * 2) * std::sin(y * 0.5);
            return wave > 0.85 ? lighter(base, 0.35) : base;
        }
        // Noise is spread evenly over 0 to 1, so about 14 percent of the cells turn darker here
        // and about 10 percent lighter on the next line; the rest keep the base colour.
        if (n > 0.86) return scaled(base, 0.88);
        if (n < 0.1) return lighter(base, 0.15);
        return base;
    };
}

// ---- fences and roofs ----

struct Theme {
    // These defaults are the wooden fence that themeOf returns when neither the theme nor the
    // ground asks for other colours.
    Color post{120, 84, 52}, rail{150, 108, 66}, cap{120, 84, 52};
};

// The theme is tested before the ground, so a disco habitat on snow gets the disco fence. A theme
// name not listed here falls through to the ground's colours and then to the wooden defaults.
Theme themeOf(const std::string& theme, Ground g) {
    if (theme == "disco") return {{200, 60, 170}, {240, 120, 210}, {255, 230, 80}};
    if (theme == "magic") return {{70, 90, 200}, {120, 160, 240}, {250, 250, 180}};
    if (theme == "medieval") return {{120, 120, 125}, {160, 160, 165}, {100, 100, 105}};
    if (theme == "wizard") return {{90, 50, 140}, {140, 90, 190}, {250, 210, 80}};
    if (g == Ground::Snow) return {{110, 130, 160}, {170, 190, 215}, {110, 130, 160}};
    return {};
}

// Posts and two rails along the footprint's edge from (u0, v0) to (u1, v1).
void fenceSide(Canvas& c, const Iso& iso, double u0, double v0, double u1, double v1, double height, const Theme& t) {
    const double len = std::hypot(u1 - u0, v1 - v0);
    // Two posts per tile and one to close the row: a side of 3 tiles gets 7 posts, half a tile
    // apart. The minimum of 2 also keeps the division by posts - 1 below from dividing by zero on
    // a very short side.
    const int posts = std::max(2, static_cast<int>(std::round(len * 2)) + 1);
    // The width shrinks with the picture's scale but stops at 1.5, so the fence stays visible in
    // small pictures.
    const double w = std::max(1.5, 3 * iso.k);
    // Rails come before the posts, so the posts cover them where they cross.
    for (double z : {height * 0.45, height * 0.85}) c.line(iso.at(u0, v0, z), iso.at(u1, v1, z), w * 0.8, t.rail);
    for (int i = 0; i < posts; ++i) {
        // f runs from 0 to 1 with both ends included. Sides that share a corner therefore both put
        // a post there, at the same spot, and the corner looks closed.
        const double f = static_cast<double>(i) / (posts - 1);
        const double u = u0 + (u1 - u0) * f, v = v0 + (v1 - v0) * f;
        c.line(iso.at(u, v, 0), iso.at(u, v, height), w, t.post);
        c.circle(iso.at(u, v, height).x, iso.at(u, v, height).y, w * 0.7, t.cap);
    }
}

// A roof over the rectangle: four slopes rising to a ridge along the longer side.
void hipRoof(Canvas& c, const Iso& iso, double u0, double v0, double u1, double v1, double z, double rise, Color color) {
    const double overhang = 0.08;
    // The parameters are copies, so widening them for the eaves leaves the caller's rectangle as
    // it was. Everything below works on the widened one.
    u0 -= overhang, v0 -= overhang, u1 += overhang, v1 += overhang;
    const double um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
    // The ridge starts half the shorter side in from each end, so its length is the difference of
    // the two sides. A roof of 2 by 1 tiles widens to 2.16 by 1.16, half is 0.58 and the ridge is
    // 1 tile long. On a square both ridge ends meet and the roof becomes a pyramid.
    const double half = std::min(u1 - u0, v1 - v0) / 2;
    Pt ra, rb;  // ridge ends
    if (u1 - u0 >= v1 - v0) {
        ra = iso.at(u0 + half, vm, z + rise), rb = iso.at(u1 - half, vm, z + rise);
    } else {
        ra = iso.at(um, v0 + half, z + rise), rb = iso.at(um, v1 - half, z + rise);
    }
    // Corners in order around the eaves: a at the back, b at the right, cc at the front, d at the
    // left.
    const Pt a = iso.at(u0, v0, z), b = iso.at(u1, v0, z), cc = iso.at(u1, v1, z), d = iso.at(u0, v1, z);
    // The two slopes beside the ridge have four corners and the two at its ends have three. Which
    // slope gets which shape depends on the ridge's direction, so this test must match the one
    // that placed ra and rb.
    const bool alongU = u1 - u0 >= v1 - v0;
    // Back slopes first, then the two front ones in their shades.
    c.polygon(alongU ? std::vector<Pt>{a, b, rb, ra} : std::vector<Pt>{a, b, ra}, scaled(color, 1.1));
    c.polygon(alongU ? std::vector<Pt>{d, a, ra} : std::vector<Pt>{d, a, ra, rb}, scaled(color, 1.05));
    c.polygon(alongU ? std::vector<Pt>{b, cc, rb} : std::vector<Pt>{b, cc, rb, ra}, scaled(color, 0.92));
    c.polygon(alongU ? std::vector<Pt>{cc, d, ra, rb} : std::vector<Pt>{cc, d, rb}, scaled(color, 0.78));
    // The dark ridge line goes on last, over the seam of the slopes. On a square roof it has no
    // length.
    c.line(ra, rb, std::max(1.0, 2 * iso.k), scaled(color, 0.6));
}

// A window or door drawn flat on the left-front wall (v = v1) between u-a and u-b, z0 to z1.
void leftWallPatch(Canvas& c, const Iso& iso, double v1, double ua, double ub, double z0, double z1, Color color) {
    // The patch has no depth, so v1 must be the same value the wall was drawn with, and the patch
    // must be drawn after the wall or the wall would cover it.
    c.polygon({iso.at(ua, v1, z0), iso.at(ub, v1, z0), iso.at(ub, v1, z1), iso.at(ua, v1, z1)}, color);
}
// The counterpart for the right-front wall: u is fixed and v runs along the wall. The same rules
// hold as for leftWallPatch.
void rightWallPatch(Canvas& c, const Iso& iso, double u1, double va, double vb, double z0, double z1, Color color) {
    c.polygon({iso.at(u1, va, z0), iso.at(u1, vb, z0), iso.at(u1, vb, z1), iso.at(u1, va, z1)}, color);
}

// Colours of the roofs and awnings of the buildings the game has.
Color roofColor(const std::string& name, const Plan& p) {
    // The table is built on the first call and then shared. Rows are tried from the top and the
    // first part found in the name decides, so a more specific word has to stand above a shorter
    // one it contains.
    static const struct {
        const char* part;
        Color color;
    } kRoofs[] = {
        {"hamburger", {200, 50, 40}},   {"pizza", {235, 120, 30}},   {"icecream", {240, 130, 180}},
        {"cottoncandy", {250, 150, 210}}, {"hdstand", {220, 60, 50}}, {"popcorn", {215, 40, 40}},
        {"balloon", {90, 140, 235}},    {"tropical", {40, 170, 150}}, {"coffee", {130, 80, 50}},
        {"dinosaur", {80, 160, 70}},    {"pretzel", {190, 130, 60}}, {"snowcone", {110, 190, 240}},
        {"restroom", {70, 120, 200}},   {"clean", {70, 150, 220}},   {"feed", {230, 150, 50}},
        {"collect", {210, 175, 40}},    {"hospital", {220, 60, 70}}, {"reptile", {90, 140, 80}},
        {"doodle", {160, 90, 200}},     {"petting", {185, 70, 50}},
    };
    for (const auto& r : kRoofs)
        if (has(name, r.part)) return r.color;
    // Without a matching row the colour listed in the plan is used, and without that one a colour
    // derived from the name.
    return p.listedColor ? p.base : hashColor(name);
}

// A small house with a roof standing on the rectangle.
void house(Canvas& c, const Iso& iso, double u0, double v0, double u1, double v1, double z, Color walls, Color roof) {
    // The order is walls, then door and window on them, then the roof, which hides the top of the
    // box; that is why the top simply gets the wall colour.
    isoBox(c, iso, u0, v0, u1, v1, z, walls, walls);
    const double um = (u0 + u1) / 2;
    leftWallPatch(c, iso, v1, um - 0.2, um + 0.2, 0, z * 0.6, scaled(walls, 0.45));
    const double vm = (v0 + v1) / 2;
    rightWallPatch(c, iso, u1, vm - 0.22, vm + 0.22, z * 0.4, z * 0.75, {150, 200, 235});
    // The rise is 18 per tile of the shorter side, so the slope stays equally steep at different
    // sizes: a house 1.75 tiles wide gets 31.5.
    hipRoof(c, iso, u0, v0, u1, v1, z, std::min(u1 - u0, v1 - v0) * 18, roof);
}

// ---- decorations ----

void tree(Canvas& c, Pt g, double height, const std::string& name) {
    Color leaf{70, 160, 70};
    colorWord(name, leaf);
    // This stands after colorWord so that a cheetah tree gets its yellow crown whatever colour
    // word its name holds.
    if (has(name, "cheetah")) leaf = {225, 185, 80};
    const Color trunk{125, 85, 50};
    const double s = height / 100;  // units: a tree 100 high
    // Turns tree units into canvas points: x counts from the foot, y upward from the ground, while
    // canvas y grows downward. With a height of 50, s is 0.5 and P(0, 72) lies 36 above g.
    auto P = [&](double x, double y) { return Pt{g.x + x * s, g.y - y * s}; };
    // The translucent shadow is drawn before the rest, so the trunk stands on it.
    c.ellipse(g.x, g.y, 22 * s, 8 * s, {0, 0, 0, 50});
    if (has(name, "evergreen") || has(name, "sequoia") || has(name, "holiday")) {
        const bool tall = has(name, "sequoia");
        const double wide = tall ? 18 : 26;
        // A rectangle starts at its top left corner: this one begins 18 units up and is 18 units
        // high, so it ends on the ground.
        c.rect(P(-4, 18).x, P(-4, 18).y, 8 * s, 18 * s, trunk);
        for (int i = 0; i < 3; ++i) {
            // The tiers span 14 to 62, 40 to 82 and 66 to 102 units. Each of the upper two starts
            // below the tip of the one before and is drawn over it, so no gap shows between them.
            const double y0 = 14 + i * 26, y1 = y0 + 48 - i * 6;
            const double half = wide - i * 6;
            c.polygon({P(-half, y0), P(half, y0), P(0, y1)}, scaled(leaf, 0.85 + i * 0.1));
        }
        if (has(name, "holiday")) {
            const Color balls[] = {{230, 50, 50}, {250, 210, 60}, {80, 140, 240}};
            // The remainder scatters the balls without random numbers: i * 37 % 28 gives 0, 9, 18,
            // 27, 8, 17, 26, so x stays between -14 and 13 while the height climbs from 22 to 76.
            for (int i = 0; i < 7; ++i) c.circle(P(-14 + (i * 37) % 28, 22 + i * 9).x, P(0, 22 + i * 9).y, 3 * s, balls[i % 3]);
            c.circle(P(0, 92).x, P(0, 92).y, 5 * s, {255, 220, 60});
        }
        // The conifers are complete here. Going on would draw the round crown over them.
        return;
    }
    if (has(name, "palm")) {
        const std::vector<Pt> trunkLine{P(0, 0), P(4, 25), P(10, 50), P(12, 72)};
        c.polyline(trunkLine, 7 * s, {150, 110, 70});
        const Pt top = P(12, 74);
        for (int i = 0; i < 7; ++i) {
            // The seven fronds fan out from 9 to 171 degrees. The angle is negative because canvas
            // y grows downward, so a negative sine points up.
            const double a = -M_PI * (0.05 + i * 0.15);
            // The fixed 14 units added to y make the fronds droop: the middle one ends 8 units
            // above the crown's centre (22 - 14), the outermost ones about 10.6 below it.
            const Pt tip{top.x + std::cos(a) * 34 * s, top.y + std::sin(a) * 22 * s + 14 * s};
            c.polygon({top, {(top.x + tip.x) / 2 - 4 * s, (top.y + tip.y) / 2 - 6 * s}, tip,
                       {(top.x + tip.x) / 2 + 4 * s, (top.y + tip.y) / 2 + 2 * s}},
                      scaled(leaf, 0.85 + (i % 3) * 0.1));
        }
        // Drawn after the fronds to cover the point where they all meet.
        c.circle(top.x, top.y, 5 * s, {120, 80, 40});
        return;
    }
    // This trunk serves the willow as well as the round trees; conifers and palms have returned by
    // now.
    c.polygon({P(-5, 0), P(5, 0), P(3, 45), P(-3, 45)}, trunk);
    if (has(name, "willow")) {
        c.ellipse(P(0, 62).x, P(0, 62).y, 34 * s, 28 * s, leaf);
        for (int i = -4; i <= 4; ++i) {
            const double x = i * 7.5;
            // The strands get shorter toward the sides: the middle one hangs down to 18 units, the
            // outer ones to 30. For odd negative i, i & 1 is 1 where i % 2 would be -1, so just
            // the two shades 0.85 and 0.95 occur.
            c.line(P(x, 60 - std::abs(i)), P(x * 1.1, 18 + std::abs(i) * 3), 5 * s, scaled(leaf, 0.85 + (i & 1) * 0.1));
        }
        c.ellipse(P(-6, 72).x, P(-6, 72).y, 18 * s, 12 * s, lighter(leaf, 0.15));
        return;
    }
    // The darker side balls come first and the main crown over them, with a light spot up on the
    // left, which gives the crown its depth.
    c.circle(P(-14, 55).x, P(-14, 55).y, 20 * s, scaled(leaf, 0.85));
    c.circle(P(14, 57).x, P(14, 57).y, 20 * s, scaled(leaf, 0.9));
    c.circle(P(0, 72).x, P(0, 72).y, 24 * s, leaf);
    c.circle(P(-6, 78).x, P(-6, 78).y, 10 * s, lighter(leaf, 0.2));
    // An alpha of 0 stands for no fruit. One of the words below has to replace it, or the loop
    // that draws the fruit is skipped.
    Color fruit{0, 0, 0, 0};
    if (has(name, "cherry")) fruit = {210, 30, 50};
    if (has(name, "orange")) fruit = {245, 150, 30};
    if (has(name, "pear")) fruit = {200, 220, 80};
    if (has(name, "cheetah")) fruit = {90, 60, 30};
    // The remainders spread eight dots over the crown: x from -22 to 21, height from 50 to 84
    // units. The positions depend on i alone, so the tree looks the same in each frame.
    if (fruit.a)
        for (int i = 0; i < 8; ++i) c.circle(P(-22 + (i * 29) % 44, 50 + (i * 17) % 36).x, P(0, 50 + (i * 17) % 36).y, 3.5 * s, fruit);
}

void bush(Canvas& c, Pt g, double size, const std::string& name) {
    Color leaf{60, 140, 60};
    Color bloom{0, 0, 0, 0};
    // "red" is settled here before colorWord is asked. If neither sets a colour, the alpha stays 0
    // and the bush is drawn without blossoms.
    if (has(name, "red")) bloom = {220, 40, 60};
    else if (colorWord(name, bloom)) {}
    // The shape is drawn in units of a fiftieth of size, and its top ball ends at 40 units, so a
    // bush of size 50 is 40 high.
    const double s = size / 50;
    c.ellipse(g.x, g.y, 26 * s, 8 * s, {0, 0, 0, 50});
    c.circle(g.x - 13 * s, g.y - 14 * s, 14 * s, scaled(leaf, 0.9));
    c.circle(g.x + 13 * s, g.y - 14 * s, 14 * s, scaled(leaf, 0.85));
    c.circle(g.x, g.y - 24 * s, 16 * s, leaf);
    // Nine blossoms, scattered by remainders: x between -20 and 15 units, height between 10 and
    // 36, which keeps them on the three leaf balls.
    if (bloom.a)
        for (int i = 0; i < 9; ++i)
            c.circle(g.x + (-20 + (i * 23) % 40) * s, g.y - (10 + (i * 13) % 28) * s, 3.2 * s, bloom);
}

void flowerBed(Canvas& c, const Iso& iso, const std::string& name) {
    // The bed fills one tile, whatever the footprint of the item.
    isoDiamond(c, iso, 0.12, 0.12, 0.88, 0.88, {120, 84, 52});
    Color petal{245, 210, 60};
    const bool mixed = name[0] == 'c' && has(name, "daisy");
    // The exact names go first, then the words; a name that matches none of them is left to
    // colorWord, with yellow as the starting value.
    if (name == "bdaisy") petal = {80, 130, 230};
    else if (name == "pdaisy") petal = {240, 130, 180};
    else if (name == "ydaisy") petal = {250, 220, 60};
    else if (has(name, "hibiscus")) petal = {230, 60, 90};
    else colorWord(name, petal);
    const Color mixColors[] = {{240, 80, 80}, {250, 220, 60}, {120, 150, 240}, {240, 130, 200}};
    int i = 0;
    // The steps are 0.25, 0.43, 0.61 and 0.79, so both loops run four times and the bed holds 16
    // flowers. As i counts on through both loops, i % 4 equals the step of v, and a mixed bed gets
    // one colour for each line along u.
    for (double u = 0.25; u < 0.8; u += 0.18) {
        for (double v = 0.25; v < 0.8; v += 0.18, ++i) {
            const Pt p = iso.at(u, v, 0);
            const double r = 4 * iso.k;
            c.line(p, {p.x, p.y - 6 * iso.k}, 1.5 * iso.k, {60, 130, 50});
            const Color col = mixed ? mixColors[i % 4] : petal;
            const Pt top{p.x, p.y - 7 * iso.k};
            for (int k = 0; k < 5; ++k) {
                // Five petals, 72 degrees apart. They overlap in the middle, where the centre
                // drawn after the loop covers them.
                const double a = k * 2 * M_PI / 5;
                c.circle(top.x + std::cos(a) * r * 0.6, top.y + std::sin(a) * r * 0.6, r * 0.55, col);
            }
            c.circle(top.x, top.y, r * 0.35, has(name, "daffodil") ? Color{250, 150, 40} : Color{250, 235, 120});
        }
    }
}

// Stripes or spots of an animal print on a bench, a tiki pole or a sidewalk.
Canvas::Paint printPaint(const std::string& name, Color base) {
    // A stripe pattern of period 8 with 3.5 of it dark; the share of y slants it. fabs is needed
    // because fmod keeps the sign of its argument, and a negative value would always count as
    // dark.
    if (has(name, "zebra")) return [](double x, double y) { return std::fmod(std::fabs(x + y * 0.4), 8) < 3.5 ? Color{30, 30, 30} : Color{245, 245, 240}; };
    if (has(name, "tiger")) return [](double x, double y) { return std::fmod(std::fabs(x + y * 0.3), 9) < 3 ? Color{40, 30, 20} : Color{240, 140, 40}; };
    if (has(name, "giraffe") || has(name, "cheetah")) {
        const bool giraffe = has(name, "giraffe");
        return [giraffe](double x, double y) {
            const double cell = giraffe ? 9 : 6;
            const int gx = static_cast<int>(std::floor(x / cell)), gy = static_cast<int>(std::floor(y / cell));
            // Distance from the middle of the cell, -0.5 to 0.5. A point is tested against the
            // spot of its own cell alone, so the radius has to stay below 0.5 or spots would be
            // cut off at the cell's edge.
            const double fx = x / cell - gx - 0.5, fy = y / cell - gy - 0.5;
            // Giraffe spots share one size, close together. Cheetah spots vary from 0.25 to 0.35
            // of a cell, which is 1.5 to 2.1 units at a cell of 6.
            const double r = giraffe ? 0.42 : 0.25 + noise(gx, gy, 3) * 0.1;
            const bool spot = fx * fx + fy * fy < r * r;
            if (giraffe) return spot ? Color{160, 95, 40} : Color{245, 215, 140};
            return spot ? Color{60, 40, 25} : Color{235, 195, 95};
        };
    }
    // Without a print word the paint is the plain base colour, so callers can pass the result on
    // without a test. The prints themselves ignore base.
    return [base](double, double) { return base; };
}

void bench(Canvas& c, const Iso& iso, const std::string& name, const Plan& p) {
    Color wood{150, 100, 60};
    // A colour word in the name comes first, then the colour listed in the plan, then plain wood.
    if (!colorWord(name, wood) && p.listedColor) wood = p.base;
    const auto paint = printPaint(name, wood);
    // rfind with position 0 looks at the start of the name only, so "bench-" further in does not
    // make a picnic table.
    const bool picnic = name.rfind("bench-", 0) == 0;
    const double W = p.item.xtiles, H = p.item.ytiles;
    const double k = iso.k;
    if (picnic) {
        // A picnic table with a seat on each side.
        for (double v : {0.15, 0.75}) {
            isoBox(c, iso, 0.15, v, 0.85, v + 0.12, 8, scaled(wood, 0.8), wood);
        }
        // The legs end at 15, just under the table top at 16, which is drawn after them and over
        // the inner parts of the seats.
        for (double u : {0.25, 0.75}) c.line(iso.at(u, 0.5, 0), iso.at(u, 0.5, 15), 3 * k, scaled(wood, 0.6));
        c.polygon({iso.at(0.1, 0.3, 16), iso.at(0.9, 0.3, 16), iso.at(0.9, 0.7, 16), iso.at(0.1, 0.7, 16)}, wood, paint);
        return;
    }
    // A park bench along the longer side: legs, seat and back.
    const bool alongV = H > W;
    const double u0 = alongV ? 0.3 : 0.1, u1 = alongV ? 0.6 : W - 0.1;
    const double v0 = alongV ? 0.1 : 0.3, v1 = alongV ? H - 0.1 : 0.6;
    for (double f : {0.1, 0.9}) {
        // The legs stand on the seat's centre line, 0.45 being the middle of 0.3 and 0.6. Change
        // one and the other has to follow.
        const double u = alongV ? 0.45 : u0 + (u1 - u0) * f, v = alongV ? v0 + (v1 - v0) * f : 0.45;
        c.line(iso.at(u, v, 0), iso.at(u, v, 12), 3 * k, {70, 70, 75});
    }
    c.polygon({iso.at(u0, v0, 12), iso.at(u1, v0, 12), iso.at(u1, v1, 12), iso.at(u0, v1, 12)}, wood, paint);
    // The back stands on the far edge.
    if (alongV)
        c.polygon({iso.at(u0, v0, 12), iso.at(u0, v1, 12), iso.at(u0, v1, 30), iso.at(u0, v0, 30)}, scaled(wood, 0.9), paint);
    else
        c.polygon({iso.at(u0, v0, 12), iso.at(u1, v0, 12), iso.at(u1, v0, 30), iso.at(u0, v0, 30)}, scaled(wood, 0.9), paint);
}

void cactus(Canvas& c, Pt g, double height, const std::string& name) {
    Color green{80, 160, 90};
    if (has(name, "blue")) green = {90, 150, 190};
    if (has(name, "lightgreen")) green = {150, 210, 110};
    const double s = height / 100;
    c.ellipse(g.x, g.y, 16 * s, 6 * s, {0, 0, 0, 50});
    c.roundRect(g.x - 9 * s, g.y - 90 * s, 18 * s, 90 * s, 9 * s, green);
    c.roundRect(g.x - 30 * s, g.y - 62 * s, 10 * s, 30 * s, 5 * s, green);
    // A crosspiece that overlaps both the upright arm and the body, so the arm does not float
    // beside the stem. The right arm is joined the same way, a little darker.
    c.rect(g.x - 26 * s, g.y - 40 * s, 20 * s, 9 * s, green);
    c.roundRect(g.x + 20 * s, g.y - 75 * s, 10 * s, 34 * s, 5 * s, scaled(green, 0.9));
    c.rect(g.x + 5 * s, g.y - 50 * s, 20 * s, 9 * s, scaled(green, 0.9));
    c.line({g.x - 2 * s, g.y - 85 * s}, {g.x - 2 * s, g.y - 8 * s}, 2 * s, lighter(green, 0.25));
}

void windmill(Canvas& c, Pt g, double height, const std::string& name) {
    Color body{230, 225, 210};
    Color roof{180, 60, 50};
    colorWord(name, roof);
    const double s = height / 100;
    c.polygon({{g.x - 18 * s, g.y}, {g.x + 18 * s, g.y}, {g.x + 11 * s, g.y - 62 * s}, {g.x - 11 * s, g.y - 62 * s}}, body);
    // A darker strip over the right part of the tower, narrowing with it, makes the flat shape
    // look round.
    c.polygon({{g.x + 18 * s, g.y}, {g.x + 4 * s, g.y}, {g.x + 4 * s, g.y - 62 * s}, {g.x + 11 * s, g.y - 62 * s}}, scaled(body, 0.85));
    c.polygon({{g.x - 15 * s, g.y - 60 * s}, {g.x + 15 * s, g.y - 60 * s}, {g.x, g.y - 78 * s}}, roof);
    c.roundRect(g.x - 5 * s, g.y - 18 * s, 10 * s, 18 * s, 4 * s, {110, 70, 40});
    const Pt hub{g.x, g.y - 64 * s};
    for (int i = 0; i < 4; ++i) {
        // The blades start at 45 degrees and so form an X. The highest corner lies about 94 units
        // up (64 for the hub, 25.5 for the blade, 4.2 for its width), which keeps the sails within
        // the given height.
        const double a = M_PI / 4 + i * M_PI / 2;
        const Pt tip{hub.x + std::cos(a) * 36 * s, hub.y + std::sin(a) * 36 * s};
        // A vector across the blade, 6 units long. It is added on one side alone, so each sail
        // lies on the same side of its spar in turning direction.
        const Pt side{-std::sin(a) * 6 * s, std::cos(a) * 6 * s};
        c.polygon({{hub.x + side.x * 0.3, hub.y + side.y * 0.3}, {tip.x + side.x, tip.y + side.y}, tip,
                   {hub.x, hub.y}},
                  {245, 240, 230});
        c.line(hub, tip, 2 * s, {120, 90, 60});
    }
    c.circle(hub.x, hub.y, 3.5 * s, {90, 60, 40});
}

void pumpkin(Canvas& c, Pt g, double size, int variant) {
    const double s = size / 50;
    // The remainder gives three shades, mixed at 0, one third and two thirds. The variant comes
    // from the last character of the name and need not be a digit: 'n' gives 62, whose remainder
    // is 2.
    const Color orange = mix({240, 130, 30}, {250, 170, 40}, (variant % 3) / 3.0);
    c.ellipse(g.x, g.y, 22 * s, 6 * s, {0, 0, 0, 50});
    c.ellipse(g.x - 9 * s, g.y - 16 * s, 12 * s, 16 * s, scaled(orange, 0.9));
    c.ellipse(g.x + 9 * s, g.y - 16 * s, 12 * s, 16 * s, scaled(orange, 0.9));
    c.ellipse(g.x, g.y - 16 * s, 12 * s, 17 * s, orange);
    c.line({g.x, g.y - 31 * s}, {g.x + 3 * s, g.y - 39 * s}, 4 * s, {80, 130, 50});
    const Color dark{70, 40, 20};
    c.polygon({{g.x - 11 * s, g.y - 22 * s}, {g.x - 4 * s, g.y - 22 * s}, {g.x - 7.5 * s, g.y - 27 * s}}, dark);
    c.polygon({{g.x + 4 * s, g.y - 22 * s}, {g.x + 11 * s, g.y - 22 * s}, {g.x + 7.5 * s, g.y - 27 * s}}, dark);
    c.polygon({{g.x - 10 * s, g.y - 12 * s}, {g.x + 10 * s, g.y - 12 * s}, {g.x + 6 * s, g.y - 7 * s}, {g.x - 6 * s, g.y - 7 * s}}, dark);
}

// A carved pole with a torch; the flame flickers from frame to frame.
void tiki(Canvas& c, Pt g, double height, const std::string& name, int frame) {
    const double s = height / 100;
    Color wood{150, 100, 60};
    if (has(name, "gold")) wood = {220, 180, 60};
    // Tested after gold, so a name holding both words ends up green.
    if (has(name, "green") || has(name, "evergreen")) wood = {90, 150, 80};
    const auto paint = printPaint(name, wood);
    c.ellipse(g.x, g.y, 14 * s, 5 * s, {0, 0, 0, 50});
    c.roundRect(g.x - 10 * s, g.y - 72 * s, 20 * s, 72 * s, 4 * s, wood, paint);
    const Color dark = scaled(wood, 0.45);
    // Two carved faces, their eyes at 60 and 30 units up and each mouth 9 units below the eyes.
    for (int face = 0; face < 2; ++face) {
        const double y = g.y - (60 - face * 30) * s;
        c.rect(g.x - 7 * s, y, 5 * s, 4 * s, dark);
        c.rect(g.x + 2 * s, y, 5 * s, 4 * s, dark);
        c.rect(g.x - 5 * s, y + 9 * s, 10 * s, 4 * s, dark);
    }
    c.polygon({{g.x - 13 * s, g.y - 72 * s}, {g.x + 13 * s, g.y - 72 * s}, {g.x + 8 * s, g.y - 78 * s}, {g.x - 8 * s, g.y - 78 * s}}, scaled(wood, 0.7));
    // The flame repeats after three frames with flick at 0, 3 and 6. It grows in half height from
    // 10 to 16 and thins in half width from 7 to 5, while its centre rises, so its foot stays
    // behind the bowl's upper edge at 78.
    const double flick = (frame % 3) * 3;
    c.ellipse(g.x, g.y - (86 + flick / 2) * s, (7 - flick / 3) * s, (10 + flick) * s, {250, 140, 30});
    c.ellipse(g.x, g.y - (84 + flick / 3) * s, 3.5 * s, (6 + flick / 2) * s, {255, 230, 100});
}

void smallBlock(Canvas& c, const Iso& iso, double W, double H, Color color) {
    isoBox(c, iso, 0.2, 0.2, W - 0.2, H - 0.2, 22, color, lighter(color, 0.2));
}

}  // namespace

// Places the footprint in a picture of w by h and gives the position of its top corner and the
// scale. height is the room wanted above that corner and matters only for pictures that are not on
// the map. On the map the scale is 1 and the right and bottom corners touch the picture's edges: 2
// by 2 tiles in 176 by 150 put the top corner at (88, 62).
Iso isoFrame(int W, int H, int w, int h, double height, bool onMap) {
    // The footprint's right corner lies W tiles right of its top corner, its bottom W + H half tiles down.
    if (onMap) return {w - W * 44.0, h - (W + H) * 22.0, 1};
    double k = 1;
    // The picture is shrunk when it does not fit and never enlarged. The margin of 0.01 keeps a
    // footprint that fits exactly from counting as too large through rounding.
    if ((W + H) * 44 > w + 0.01 || (W + H) * 22 + height > h + 0.01)
        k = std::min(w / ((W + H) * 44.0), h / ((W + H) * 22.0 + height));
    // The footprint reaches H half widths left of its top corner and W to the right, so the corner
    // moves off the middle when they differ. With 3 by 1 tiles in a width of 176 it lies at 44,
    // and the ground spans 0 to 176.
    return {w / 2.0 - (W - H) * 22 * k, h - (W + H) * 22 * k, k};
}

// These categories get the fixed map alignment of isoFrame; items of other categories are centred
// and shrunk to fit.
bool onZooMap(const ItemInfo& item) {
    return item.category == "habitat" || item.category == "multihabitat" || item.category == "build" ||
           item.category == "deco";
}

// Gives the last row, at most v, at which a point in column u is still inset pixels from the left
// edge. With x0 = 50, u = 0.3, inset = 10 and scale 1 the limit is 0.3 + 40 / 44, about 1.21.
double rowInside(const Iso& iso, double u, double v, double inset) {
    // x = x0 + (u - v) * 44 * k >= inset
    return std::min(v, u + (iso.x0 - inset) / (44 * iso.k));
}

void isoDiamond(Canvas& c, const Iso& iso, double u0, double v0, double u1, double v1, Color color,
                const Canvas::Paint& paint) {
    c.polygon({iso.at(u0, v0), iso.at(u1, v0), iso.at(u1, v1), iso.at(u0, v1)}, color, paint);
}

// Draws the three faces that can be seen: the left front one darkest, the right front one lighter,
// then the top. The back faces are left out, so things behind the box must be drawn before it.
void isoBox(Canvas& c, const Iso& iso, double u0, double v0, double u1, double v1, double z, Color wall, Color top) {
    const Color edge = scaled(wall, 0.55);
    c.polygon({iso.at(u0, v1, 0), iso.at(u1, v1, 0), iso.at(u1, v1, z), iso.at(u0, v1, z)}, scaled(wall, 0.78));
    c.polygon({iso.at(u1, v0, 0), iso.at(u1, v1, 0), iso.at(u1, v1, z), iso.at(u1, v0, z)}, scaled(wall, 0.95));
    c.polygon({iso.at(u0, v0, z), iso.at(u1, v0, z), iso.at(u1, v1, z), iso.at(u0, v1, z)}, top);
    const double lw = std::max(0.8, iso.k);
    c.polyline({iso.at(u0, v1, z), iso.at(u1, v1, z), iso.at(u1, v0, z)}, lw, edge);
    c.line(iso.at(u1, v1, 0), iso.at(u1, v1, z), lw, edge);
}

void drawHabitat(Canvas& c, const Plan& p, int w, int h) {
    const std::string& name = p.item.name.empty() ? p.subject : p.item.name;
    const int W = p.item.xtiles, H = p.item.ytiles;
    const Ground g = groundOf(name);
    const bool isHouse = has(name, "house") || has(name, "hospital");
    const bool aquarium = has(name, "aquarium");
    const Iso iso = isoFrame(W, H, w, h, 24, onZooMap(p.item));
    // Dividing by the scale turns pixels into the units of z, which are multiplied by the scale
    // again when drawn.
    const double room = iso.y0 / iso.k;  // height above the footprint's top corner
    const Theme theme = themeOf(p.item.theme, g);
    if (aquarium) {
        // A glass tank over the footprint: sand floor, water, plants and a rim.
        const double z = std::min(room, 70.0);
        isoDiamond(c, iso, 0.05, 0.05, W - 0.05, H - 0.05, groundColor(Ground::Sand));
        // The plants come before the panes, whose translucent colours then tint them as if they
        // stood in water.
        for (int i = 0; i < 5; ++i) {
            const Pt b = iso.at(0.6 + i * 0.6, 0.5 + (i % 2) * 0.5);
            c.polyline({b, {b.x - 4 * iso.k, b.y - 14 * iso.k}, {b.x + 2 * iso.k, b.y - 28 * iso.k}}, 4 * iso.k, {60, 150, 70});
        }
        const Color water{90, 170, 230, 120};
        c.polygon({iso.at(0.05, H - 0.05, 0), iso.at(W - 0.05, H - 0.05, 0), iso.at(W - 0.05, H - 0.05, z), iso.at(0.05, H - 0.05, z)}, water);
        c.polygon({iso.at(W - 0.05, 0.05, 0), iso.at(W - 0.05, H - 0.05, 0), iso.at(W - 0.05, H - 0.05, z), iso.at(W - 0.05, 0.05, z)}, withAlpha(lighter(water, 0.1), 110));
        c.polygon({iso.at(0.05, 0.05, z), iso.at(W - 0.05, 0.05, z), iso.at(W - 0.05, H - 0.05, z), iso.at(0.05, H - 0.05, z)}, {120, 200, 245, 90});
        const Color rim{70, 80, 100};
        // The first corner is repeated at the end to close the rim.
        c.polyline({iso.at(0.05, 0.05, z), iso.at(W - 0.05, 0.05, z), iso.at(W - 0.05, H - 0.05, z), iso.at(0.05, H - 0.05, z), iso.at(0.05, 0.05, z)}, 3 * iso.k, rim);
        c.polyline({iso.at(0.05, H - 0.05, 0), iso.at(W - 0.05, H - 0.05, 0), iso.at(W - 0.05, 0.05, 0)}, 3 * iso.k, rim);
        for (const Pt& a : {iso.at(0.05, H - 0.05), iso.at(W - 0.05, H - 0.05), iso.at(W - 0.05, 0.05)})
            c.line(a, {a.x, a.y - z * iso.k}, 3 * iso.k, rim);
        // The tank brings its own floor and walls, so the ground and the fence below are skipped.
        return;
    }
    // The ground: water lies in a grass rim.
    if (g == Ground::Water) {
        isoDiamond(c, iso, 0, 0, W, H, groundColor(Ground::Grass), groundPaint(Ground::Grass, 5 * iso.k));
        const std::vector<Pt> pond{iso.at(0.5, 0.9), iso.at(W * 0.5, 0.4), iso.at(W - 0.4, 0.9), iso.at(W - 0.5, H * 0.6),
                                   iso.at(W * 0.6, H - 0.4), iso.at(0.9, H - 0.5), iso.at(0.4, H * 0.5)};
        c.polygon(pond, groundColor(Ground::Sand));
        std::vector<Pt> inner;
        const Pt mid = iso.at(W / 2.0, H / 2.0);
        // Pulls each point 12 percent toward the middle. What remains of the sand shape around the
        // water is the shore, 12 pixels wide at a point 100 pixels from the middle.
        for (const Pt& q : pond) inner.push_back({mid.x + (q.x - mid.x) * 0.88, mid.y + (q.y - mid.y) * 0.88});
        c.polygon(inner, groundColor(Ground::Water), groundPaint(Ground::Water, 4));
    } else {
        // The speckles scale with the picture, so a shrunken habitat shows the same pattern
        // smaller.
        isoDiamond(c, iso, 0, 0, W, H, groundColor(g), groundPaint(g, 5 * iso.k));
        if (g == Ground::Desert || g == Ground::Rock) {
            // A few rocks to tell desert and rock from sand.
            for (int i = 0; i < 3; ++i) {
                const Pt r = iso.at(0.8 + i * 1.1, H - 0.9 - (i % 2) * 1.4);
                c.ellipse(r.x, r.y - 4 * iso.k, 9 * iso.k, 6 * iso.k, {140, 120, 100});
                c.ellipse(r.x - 2 * iso.k, r.y - 6 * iso.k, 5 * iso.k, 3 * iso.k, {175, 155, 130});
            }
        }
    }
    // Between 8 and 20 high: the 24 that isoFrame was asked to reserve give 19.2. The lower limit
    // keeps the two rails apart when there is hardly any room.
    const double fh = std::min(20.0, std::max(8.0, room * 0.8));
    // The back fence, a house at the back corner for the houses, then the front fence.
    fenceSide(c, iso, 0, H, 0, 0, fh, theme);
    fenceSide(c, iso, 0, 0, W, 0, fh, theme);
    if (isHouse) {
        const double hz = std::min(room - 10, 50.0);
        // The house ends at 2 tiles or half a tile before the far edge, whichever is nearer. The
        // walls take 0.6 of hz, so a room of 70 gives 30; the minimum of 16 also catches a
        // negative hz when the room is below 10.
        house(c, iso, 0.25, 0.25, std::min(2.0, W - 0.5), std::min(2.0, H - 0.5), std::max(hz * 0.6, 16.0), {235, 225, 200},
              roofColor(name, p));
    }
    // The front sides are drawn last so that they stand before the house and the ground.
    fenceSide(c, iso, W, 0, W, H, fh, theme);
    fenceSide(c, iso, 0, H, W, H, fh, theme);
}

void drawBuilding(Canvas& c, const Plan& p, int w, int h) {
    const std::string& name = p.item.name.empty() ? p.subject : p.item.name;
    const int W = p.item.xtiles, H = p.item.ytiles;
    const Color roof = roofColor(name, p);
    const Color walls{240, 232, 214};
    if (name.rfind("prize", 0) == 0) {
        // An award: a stone pedestal with a golden cup.
        const Iso iso = isoFrame(W, H, w, h, std::min(110.0, h * 0.6), onZooMap(p.item));
        const double room = iso.y0 / iso.k;
        isoDiamond(c, iso, 0, 0, W, H, {190, 180, 160});
        const double m = std::min(W, H) * 0.25;
        isoBox(c, iso, m, m, W - m, H - m, std::min(room * 0.3, 30.0), {170, 165, 160}, {200, 195, 190});
        // The height must be the same expression as the pedestal's above, or the cup would float
        // over it or sink into it.
        const Pt top = iso.at(W / 2.0, H / 2.0, std::min(room * 0.3, 30.0));
        // The cup takes most of the picture's height above the pedestal.
        const double s = std::min({top.y * 0.8, w * 0.4, 80.0 * iso.k}) / 60;
        const Color gold{235, 190, 50};
        c.rect(top.x - 10 * s, top.y - 6 * s, 20 * s, 6 * s, scaled(gold, 0.8));
        c.rect(top.x - 3 * s, top.y - 20 * s, 6 * s, 14 * s, gold);
        c.ellipse(top.x - 14 * s, top.y - 38 * s, 6 * s, 9 * s, scaled(gold, 0.8));
        c.ellipse(top.x + 14 * s, top.y - 38 * s, 6 * s, 9 * s, scaled(gold, 0.8));
        c.polygon({{top.x - 16 * s, top.y - 52 * s}, {top.x + 16 * s, top.y - 52 * s}, {top.x + 8 * s, top.y - 24 * s}, {top.x - 8 * s, top.y - 24 * s}}, gold);
        c.ellipse(top.x, top.y - 52 * s, 16 * s, 4 * s, lighter(gold, 0.4));
        c.circle(top.x - 6 * s, top.y - 42 * s, 3 * s, lighter(gold, 0.6));
        return;
    }
    // Up to four tiles make a stand, so 2 by 2 gets an awning and 2 by 3 a shop with walls.
    const bool stand = W * H <= 4;
    const Iso iso = isoFrame(W, H, w, h, stand ? 40 : 80, onZooMap(p.item));
    const double room = iso.y0 / iso.k;
    isoDiamond(c, iso, 0, 0, W, H, {200, 190, 170});
    if (stand) {
        // A counter under a striped awning on four poles.
        const double z = std::min(room, 44.0);
        isoBox(c, iso, 0.25, 0.25, W - 0.25, H - 0.25, z * 0.4, walls, lighter(roof, 0.5));
        // Poles are drawn at the left, front and right corners, none at the back. Naming std::pair
        // on the first entry fixes the type for the other two braced ones.
        for (const auto& [u, v] : {std::pair{0.2, H - 0.2}, {W - 0.2, H - 0.2}, {W - 0.2, 0.2}})
            c.line(iso.at(u, v, 0), iso.at(u, v, z * 0.85), 2.5 * iso.k, {110, 110, 115});
        // The stripes follow x alone, 8 wide in each colour, so they run straight down over the
        // top and both hanging edges and meet at the corners.
        const auto stripes = [roof](double x, double) {
            return std::fmod(std::fabs(x), 16) < 8 ? roof : Color{250, 250, 245};
        };
        // The awning hangs from z1 down to z0. The poles reach 0.85 of z, a little above z0, so
        // the edges drawn afterwards hide their ends.
        const double z0 = z * 0.82, z1 = z;
        c.polygon({iso.at(0.1, 0.1, z1), iso.at(W - 0.1, 0.1, z1), iso.at(W - 0.1, H - 0.1, z1), iso.at(0.1, H - 0.1, z1)}, roof, stripes);
        c.polygon({iso.at(0.1, H - 0.1, z1), iso.at(W - 0.1, H - 0.1, z1), iso.at(W - 0.1, H - 0.1, z0), iso.at(0.1, H - 0.1, z0)}, scaled(roof, 0.8), stripes);
        c.polygon({iso.at(W - 0.1, 0.1, z1), iso.at(W - 0.1, H - 0.1, z1), iso.at(W - 0.1, H - 0.1, z0), iso.at(W - 0.1, 0.1, z0)}, scaled(roof, 0.9), stripes);
        // Goods on the counter: a ball in the stand's colour.
        const Pt top = iso.at(W / 2.0, H / 2.0, z * 0.4);
        // The radius equals the lift above the counter, so the ball rests on it.
        c.circle(top.x, top.y - 6 * iso.k, 6 * iso.k, lighter(roof, 0.3));
        return;
    }
    // A shop: walls, door and windows, a sign band, and a roof in the shop's colour.
    const double z = std::min(room * 0.55, 46.0);
    const double m = 0.3;
    // A footprint wider than its picture reaches past the left edge: the shop
    // (its roof's eaves too) ends short of it, on the front rows.
    const double v1 = rowInside(iso, m, H - m, 10);
    isoBox(c, iso, m, m, W - m, v1, z, walls, walls);
    const double um = W / 2.0;
    leftWallPatch(c, iso, v1, um - 0.3, um + 0.3, 0, z * 0.6, {110, 80, 60});
    for (double u : {m + 0.5, W - m - 0.5})
        leftWallPatch(c, iso, v1, u - 0.22, u + 0.22, z * 0.35, z * 0.7, {150, 205, 240});
    // One window per tile of wall. The loop stops 0.3 before the end, which leaves room for half a
    // window of 0.22: with v1 = 2.7 there are windows at 0.9 and 1.9.
    for (double v = m + 0.6; v < v1 - 0.3; v += 1.0)
        rightWallPatch(c, iso, W - m, v - 0.22, v + 0.22, z * 0.35, z * 0.7, {150, 205, 240});
    // The sign band lies above the windows, which end at 0.7, and below the eaves. All wall
    // patches use v1 rather than H - m, so they follow a shortened shop.
    leftWallPatch(c, iso, v1, m, W - m, z * 0.78, z * 0.95, roof);
    rightWallPatch(c, iso, W - m, m, v1, z * 0.78, z * 0.95, scaled(roof, 1.1));
    hipRoof(c, iso, m, m, W - m, v1, z, std::min(room - z, std::min(W, H) * 10.0), roof);
}

void drawDecoration(Canvas& c, const Plan& p, int w, int h, int frame) {
    const std::string& name = p.item.name.empty() ? p.subject : p.item.name;
    const int W = p.item.xtiles, H = p.item.ytiles;
    // Tested first so that a stand keeps its building look even when its name also holds one of
    // the words below.
    if (name == "restroom" || has(name, "stand")) {
        drawBuilding(c, p, w, h);
        return;
    }
    const Iso iso = isoFrame(W, H, w, h, 0, onZooMap(p.item));
    const Pt g = iso.at(W / 2.0, H / 2.0);
    // Unlike in drawHabitat this is in real pixels, not divided by the scale. The minimum of 10
    // keeps the shapes from vanishing or turning over when the centre lies near the top.
    const double room = std::max(10.0, g.y - 2);  // pixels above the tile's centre
    // One tile is 88 pixels wide at scale 1. The factors applied to it below set how tall each
    // kind may grow for its width; a tree stops at 1.6 times, about 141 pixels.
    const double across = std::min(static_cast<double>(w), 88 * iso.k);
    // The first match decides, so a name that holds "tree" and a later word is drawn as a tree.
    if (has(name, "tree") || has(name, "willow") || has(name, "evergreen") || has(name, "sequoia") || has(name, "palm")) {
        tree(c, g, std::min(room, across * 1.6), name);
    } else if (has(name, "bush") || has(name, "shrub")) {
        bush(c, g, std::min(room * 0.9, across * 0.7), name);
    } else if (has(name, "daisy") || has(name, "daffodil") || has(name, "violet") || has(name, "hibiscus")) {
        flowerBed(c, iso, name);
    } else if (has(name, "bench")) {
        bench(c, iso, name, p);
    } else if (has(name, "cactus")) {
        cactus(c, g, std::min(room, across * 1.1), name);
    } else if (has(name, "windmill")) {
        windmill(c, g, std::min(room, across * 1.5), name);
    } else if (has(name, "pumpkin")) {
        // back() needs a name that is not empty, which the match on "pumpkin" has already ensured.
        pumpkin(c, g, std::min(room, across * 0.6), name.back() - '0');
    } else if (has(name, "tiki") || name == "decoration3") {
        tiki(c, g, std::min(room, across * 1.4), name, frame);
    } else if (name == "trashcan") {
        const double s = std::min(room, across) / 50;
        c.ellipse(g.x, g.y, 14 * s, 5 * s, {0, 0, 0, 50});
        c.roundRect(g.x - 11 * s, g.y - 30 * s, 22 * s, 30 * s, 3 * s, {90, 140, 90});
        c.rect(g.x - 11 * s, g.y - 30 * s, 11 * s, 30 * s, {110, 165, 110});
        c.ellipse(g.x, g.y - 31 * s, 13 * s, 4 * s, {70, 110, 70});
    } else if (name == "atm") {
        isoBox(c, iso, 0.25, 0.3, 0.75, 0.7, 44, {90, 150, 100}, {120, 180, 130});
        // Both patches use 0.75, the box's own u1, to lie on its right wall.
        rightWallPatch(c, iso, 0.75, 0.38, 0.62, 26, 38, {40, 60, 80});
        rightWallPatch(c, iso, 0.75, 0.4, 0.6, 14, 20, {40, 40, 40});
    } else if (name.rfind("prize", 0) == 0) {
        drawBuilding(c, p, w, h);
    } else if (has(name, "fountain")) {
        isoBox(c, iso, 0.1, 0.1, W - 0.1, H - 0.1, 10, {180, 180, 190}, {110, 180, 230});
        const Pt top = iso.at(W / 2.0, H / 2.0, 10);
        c.line(top, {top.x, top.y - 24 * iso.k}, 4 * iso.k, {190, 220, 250});
        c.circle(top.x, top.y - 26 * iso.k, 6 * iso.k, {200, 230, 255});
    } else if (has(name, "lamp")) {
        // The height comes from room, already in pixels, while the widths are design sizes and
        // need the scale.
        c.line(g, {g.x, g.y - room * 0.8}, 3 * iso.k, {60, 60, 70});
        c.circle(g.x, g.y - room * 0.82, 7 * iso.k, {255, 230, 140});
    } else if (has(name, "statue")) {
        isoBox(c, iso, 0.25, 0.25, 0.75, 0.75, 14, {170, 170, 175}, {200, 200, 205});
        c.ellipse(g.x, g.y - 14 * iso.k - room * 0.25, 8 * iso.k, room * 0.22, {200, 200, 205});
        c.circle(g.x, g.y - 14 * iso.k - room * 0.52, 7 * iso.k, {210, 210, 215});
    } else if (has(name, "rock")) {
        c.ellipse(g.x, g.y - 8 * iso.k, 26 * iso.k, 14 * iso.k, {140, 135, 130});
        c.ellipse(g.x - 6 * iso.k, g.y - 13 * iso.k, 12 * iso.k, 6 * iso.k, {175, 170, 165});
    } else if (has(name, "fence") || has(name, "wall")) {
        isoBox(c, iso, 0.05, 0.4, W - 0.05, 0.6, 30, {200, 190, 170}, {220, 210, 190});
    } else if (has(name, "door")) {
        isoBox(c, iso, 0.1, 0.1, W - 0.1, 0.3, 50, {200, 190, 170}, {220, 210, 190});
        // The leaf lies on the wall's front face at v = 0.3 and must move along with the box above
        // it.
        leftWallPatch(c, iso, 0.3, W / 2.0 - 0.3, W / 2.0 + 0.3, 0, 40, {120, 80, 50});
    } else {
        // The fallback for names without a shape of their own: a low block in the listed colour,
        // or in one derived from the name.
        smallBlock(c, iso, W, H, p.listedColor ? p.base : hashColor(name));
    }
}

void drawTile(Canvas& c, const Plan& p, int w, int h) {
    const std::string& name = p.item.name.empty() ? p.subject : p.item.name;
    // The picture is stretched onto a square tile: draw in square units, 0 to 1 each way.
    const double sx = w, sy = h;
    Color stone{190, 185, 175};
    colorWord(p.item.title, stone);
    // These two come after colorWord, so they replace whatever the title gave.
    if (name == "side8") stone = {190, 90, 70};
    if (name == "side9") stone = {110, 115, 125};
    Canvas::Paint paint;
    if (name == "grass") {
        paint = [](double x, double y) {
            return noise(static_cast<int>(x / 3), static_cast<int>(y / 3), 11) > 0.8 ? Color{80, 150, 60} : Color{110, 180, 80};
        };
    } else if (has(name, "zebra") || has(name, "giraffe")) {
        const auto print = printPaint(name, stone);
        // Rescales the picture to 40 units each way, so the print does not depend on the picture's
        // size: the zebra's period of 8 repeats five times across the tile.
        paint = [print, sx, sy](double x, double y) { return print(x / sx * 40, y / sy * 40); };
    } else if (name == "floor1") {
        paint = [sx, sy](double x, double y) {
            const double v = y / sy * 5, u = x / sx + (static_cast<int>(v) % 2) * 0.5;
            // Five rows of boards, with the first 8 percent of a row as its seam: 1.6 pixels in a
            // picture 100 high.
            const bool seam = std::fmod(v, 1) < 0.08 || std::fmod(u * 2, 1) < 0.03;
            return seam ? Color{120, 80, 45} : Color{185, 135, 85};
        };
    } else if (name == "floor2") {
        paint = [sx, sy](double x, double y) {
            // Four fields each way. The even number lets the pattern go on across neighbouring
            // tiles, since the last field and the next tile's first have different colours.
            return (static_cast<int>(x / sx * 4) + static_cast<int>(y / sy * 4)) % 2 ? Color{230, 230, 225} : Color{120, 130, 150};
        };
    } else {
        // Paving stones, three by three, each a little different, in grout.
        paint = [stone, sx, sy](double x, double y) {
            const double u = x / sx * 3, v = y / sy * 3;
            const int gu = static_cast<int>(u), gv = static_cast<int>(v);
            const double fu = u - gu, fv = v - gv;
            // The grout takes 6 percent at each edge of a stone, so stones at the tile's border
            // leave half a joint and the neighbouring tile adds the other half.
            if (fu < 0.06 || fv < 0.06 || fu > 0.94 || fv > 0.94) return scaled(stone, 0.62);
            const Color own = scaled(stone, 0.9 + noise(gu, gv, 5) * 0.2);
            // A lighter band just inside the grout on the top and left edges makes the stones look
            // raised.
            return fu < 0.16 || fv < 0.16 ? lighter(own, 0.18) : own;
        };
    }
    c.rect(0, 0, w, h, stone, paint);
}

void drawBackdrop(Canvas& c, const Plan& p, int w, int h) {
    // The animal's home ground filling the picture, a fence along the top, and a few messes.
    const std::string home = p.item.habitat.empty() ? (p.item.category == "animal" ? "aquarium" : p.subject) : p.item.habitat;
    const Ground g = groundOf(home);
    c.rect(0, 0, w, h, groundColor(g), groundPaint(g, 8));
    const Theme t = themeOf("", g);
    for (double x = 10; x < w; x += 40) c.rect(x, h * 0.04, 8, h * 0.2, t.post);
    // Here the rails go over the posts. At a height of 200 the posts span 8 to 48 and the rails
    // start at 16 and 34.
    for (double y : {h * 0.08, h * 0.17}) c.rect(0, y, w, 7, t.rail);
    for (int i = 0; i < 5; ++i) {
        // Evenly spaced from 15 to 83 percent across, with the height picked by noise between 50
        // and 80 percent. That keeps them below the fence and in the same places on every run.
        const double x = w * (0.15 + 0.17 * i), y = h * (0.5 + 0.3 * noise(i, 1, 9));
        c.ellipse(x, y, 16, 9, {110, 80, 45, 220});
        c.ellipse(x - 4, y - 4, 7, 4, {140, 105, 65, 220});
    }
}

}  // namespace placeholders
