// The interface pictures: HUD icons (coin, buck, star, points), arrows, the
// close cross, checkmark and lock, the map tabs, dialog panels, buttons and
// bars, all in one palette; and the foods of the food store.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "draw.h"

namespace placeholders {

namespace {

// A plain, case-sensitive search anywhere in the text, so a short part also matches inside a
// longer word. The callers therefore depend on the order of their tests: "pineapple" contains
// "apple" and has to be tested first.
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The palette the pictures share. The coin, the knob of the flag and the body of the lock start
// from kGold, the note and the tick from kGreen, so a change here moves several icons together.
const Color kGold{240, 190, 40}, kGreen{80, 170, 80}, kWhite{255, 255, 255}, kInk{50, 45, 40};

// Walks ten corners in steps of 36 degrees, even ones at radius r and odd ones at r * inner. The
// start angle is -90 degrees, which is straight up because y grows downwards. With r = 100 and
// inner = 0.45 the first corner is 100 above the centre and the second about 26 right of it and 36
// above it.
std::vector<Pt> starPoints(double cx, double cy, double r, double inner) {
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * inner : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return pts;
}

// Paints discs from the largest to the smallest, so what stays visible of each earlier one is a
// ring; changing the order would hide the inner ones. Nothing reaches beyond r, which lets the
// wage sign and the collect tab place a coin by its radius alone.
void coin(Canvas& c, double cx, double cy, double r) {
    c.circle(cx, cy, r, scaled(kGold, 0.7));
    c.circle(cx, cy, r * 0.86, kGold);
    c.circle(cx, cy, r * 0.62, scaled(kGold, 0.88));
    c.circle(cx, cy, r * 0.52, lighter(kGold, 0.15));
    c.rect(cx - r * 0.1, cy - r * 0.34, r * 0.2, r * 0.68, scaled(kGold, 0.75));
    c.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.22, r * 0.12, lighter(kGold, 0.7));
}

// The note is 2r wide but 1.24r high, so in a square picture it leaves empty bands above and
// below.
void buck(Canvas& c, double cx, double cy, double r) {
    // A green note with a round seal.
    c.roundRect(cx - r, cy - r * 0.62, 2 * r, r * 1.24, r * 0.18, scaled(kGreen, 0.65));
    // Insetting the lighter face by 0.12r on the four sides leaves the dark rectangle beneath as
    // the border.
    c.roundRect(cx - r * 0.88, cy - r * 0.5, r * 1.76, r, r * 0.12, kGreen);
    c.circle(cx, cy, r * 0.36, lighter(kGreen, 0.5));
    c.circle(cx, cy, r * 0.22, scaled(kGreen, 0.8));
    for (double x : {-0.66, 0.66}) c.circle(cx + x * r, cy, r * 0.1, lighter(kGreen, 0.4));
}

// The centre is lowered by 0.05r because a five-pointed star reaches r above its centre but only
// about 0.81r below it. After the shift it spans from 0.95r above to 0.86r below, which looks
// better centred. The dark star underneath gives the rim and the small one, moved up and left, the
// shine.
void star(Canvas& c, double cx, double cy, double r, Color col) {
    c.polygon(starPoints(cx, cy + r * 0.05, r, 0.45), scaled(col, 0.7));
    c.polygon(starPoints(cx, cy + r * 0.05, r * 0.8, 0.45), col);
    c.polygon(starPoints(cx - r * 0.08, cy - r * 0.05, r * 0.35, 0.45), lighter(col, 0.5));
}

// Three overlapping discs make the body, two for the shoulders and a lower one for the base. The
// body is 1.1r wide to either side and the stalk ends 1.05r above the centre, so callers pass an r
// smaller than half of the room they have.
void apple(Canvas& c, double cx, double cy, double r, Color col) {
    c.circle(cx - r * 0.35, cy, r * 0.75, col);
    c.circle(cx + r * 0.35, cy, r * 0.75, col);
    c.circle(cx, cy + r * 0.2, r * 0.75, col);
    c.line({cx, cy - r * 0.6}, {cx + r * 0.12, cy - r * 1.05}, r * 0.16, {110, 80, 40});
    c.ellipse(cx + r * 0.38, cy - r * 0.9, r * 0.3, r * 0.14, {80, 160, 60});
    c.ellipse(cx - r * 0.45, cy - r * 0.25, r * 0.2, r * 0.14, lighter(col, 0.5));
}

void drop(Canvas& c, double cx, double cy, double r) {
    const Color blue{80, 160, 230};
    c.circle(cx, cy + r * 0.3, r * 0.62, blue);
    // The triangle's base is 0.58r to either side at a height where the disc is about 0.59r wide,
    // so its corners stay hidden inside the disc and the two shapes join without a step.
    c.polygon({{cx - r * 0.58, cy + r * 0.12}, {cx, cy - r * 0.95}, {cx + r * 0.58, cy + r * 0.12}}, blue);
    c.ellipse(cx - r * 0.22, cy + r * 0.2, r * 0.14, r * 0.22, lighter(blue, 0.6));
}

// A point turned by `a` radians about (cx, cy).
Pt turned(Pt p, double cx, double cy, double a) {
    // With y growing downwards a positive angle turns clockwise on the screen: a point 10 to the
    // right of the centre, turned by a quarter turn, ends 10 below it. The tilt hint relies on
    // this, since a positive angle lowers the right end of the phone.
    const double dx = p.x - cx, dy = p.y - cy;
    return {cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)};
}

// The translucent halo reaches 1.25r, so the finger stays visible on light and dark ground alike.
// It goes first, since the opaque tip has to cover its middle.
void fingertip(Canvas& c, double x, double y, double r) {
    c.circle(x, y, r * 1.25, {255, 255, 255, 110});
    c.circle(x, y, r, {245, 205, 170});
    c.ellipse(x, y - r * 0.35, r * 0.55, r * 0.4, {255, 235, 220});
}

// The frames of the mini-games' instruction strips: tilting the phone rolls an
// animal to its food, a finger flings, a finger slices a fruit.
void hint(Canvas& c, const std::string& icon, int frame, int w, int h) {
    // The frame number is wrapped with a modulo in each of the three strips, six frames for
    // tilting, four for flinging and five for slicing, so a larger number starts the strip again.
    const double cx = w / 2.0, cy = h / 2.0;
    if (icon == "hint-tilt") {
        static const double kAngles[] = {-0.35, -0.18, 0, 0.18, 0.35, 0.18};
        const double a = kAngles[frame % 6];
        const double pw = w * 0.62, ph = h * 0.56;
        // Turns the four corners instead of the canvas. The animal and the food pass through the
        // same turn about the same centre, so they keep their places on the tilted screen.
        auto quad = [&](double x0, double y0, double x1, double y1) {
            return std::vector<Pt>{turned({x0, y0}, cx, cy, a), turned({x1, y0}, cx, cy, a), turned({x1, y1}, cx, cy, a),
                                   turned({x0, y1}, cx, cy, a)};
        };
        c.polygon(quad(cx - pw / 2, cy - ph / 2, cx + pw / 2, cy + ph / 2), {60, 60, 70});
        c.polygon(quad(cx - pw / 2 + 8, cy - ph / 2 + 6, cx + pw / 2 - 8, cy + ph / 2 - 6), {150, 210, 120});
        // The animal rolls downhill, towards the food at the low end.
        const double roll = std::sin(a) / std::sin(0.35);
        const Pt ball = turned({cx + roll * pw * 0.3, cy + ph * 0.12}, cx, cy, a);
        c.circle(ball.x, ball.y, h * 0.08, {240, 200, 110});
        c.circle(ball.x - h * 0.025, ball.y - h * 0.02, h * 0.015, kInk);
        // The food keeps its place at 0.36 of the width, just past the 0.3 the animal reaches at
        // full tilt, so the two meet in that frame. Only its centre is turned; the apple itself
        // stays upright.
        const Pt food = turned({cx + pw * 0.36, cy + ph * 0.14}, cx, cy, a);
        apple(c, food.x, food.y, h * 0.05, {215, 50, 45});
        return;
    }
    if (icon == "hint-fling") {
        // A finger drags from the lower left and lets go towards the upper right.
        const int frames = 4;
        // Dividing by frames - 1 makes the last frame land exactly on the end point: the four
        // frames give 0, 1/3, 2/3 and 1. Without the cast the integer division would give 0 for
        // the first three.
        const double t = static_cast<double>(frame % frames) / (frames - 1);
        const Pt start{w * 0.22, h * 0.78}, end{w * 0.78, h * 0.22};
        const Pt at{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t};
        // Six dots are spread between the start and the finger, growing more opaque towards it,
        // with alpha from 110 to 210. In frame 0 they share the start point and the fingertip,
        // drawn later, covers them.
        for (int i = 1; i <= 6; ++i) {
            const double u = t * i / 6;
            c.circle(start.x + (end.x - start.x) * u, start.y + (end.y - start.y) * u, h * 0.02, {255, 255, 255, 90 + i * 20});
        }
        c.circle(end.x + w * 0.06, end.y - h * 0.02, h * 0.07, {250, 200, 40});
        fingertip(c, at.x, at.y, h * 0.07);
        return;
    }
    // Slicing: a fruit, a finger's cut across it, and the fruit in two halves at the end.
    const int frames = 5;
    // Reached for "hint-slice", the one remaining name drawIcon passes here. Frames 0 to 3 show
    // the whole fruit and frame 4 the two halves, so the cut is complete one frame before the
    // fruit falls apart.
    const int f = frame % frames;
    const double r = h * 0.22;
    const Pt a{w * 0.15, h * 0.25}, b{w * 0.85, h * 0.75};
    if (f < frames - 1) {
        apple(c, cx, cy, r, {215, 50, 45});
    } else {
        apple(c, cx - r * 0.45, cy + r * 0.15, r * 0.75, {215, 50, 45});
        apple(c, cx + r * 0.45, cy - r * 0.15, r * 0.75, {215, 50, 45});
        c.line({cx - r, cy - r * 0.7}, {cx + r, cy + r * 0.7}, r * 0.12, {250, 240, 200});
    }
    // The finger moves a third of the way per frame and arrives in frame 3. The limit holds it
    // there in frame 4, where the quotient would be 4/3 and carry it past the end.
    const double t = std::min(1.0, f / 3.0);
    const Pt at{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    // In frame 0 the finger has not moved yet, so there is no cut to draw and a line of no length
    // is avoided.
    if (t > 0) c.line(a, at, h * 0.03, {255, 255, 255, 200});
    fingertip(c, at.x, at.y, h * 0.07);
}

// Pictures that stand for a thing or an action without a word in them, so that
// they read the same beside a label in any language. False for an unknown name.
bool wordlessIcon(Canvas& c, const std::string& icon, Color base, int w, int h) {
    // Sizes are fractions of half the shorter side, so in a picture that is not square the icon
    // keeps its proportions and stands in the middle. A false result comes before anything is
    // painted, which lets drawIcon try the next set of names on a clean canvas.
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    // The game's pieces fill their whole picture (their bodies do).
    const double hw = w / 2.0, hh = h / 2.0;
    const Color dark = scaled(base, 0.62);
    if (icon == "gift") {
        // A wrapped box with a ribbon and a bow.
        const Color ribbon{250, 215, 70};
        c.roundRect(cx - r * 0.8, cy - r * 0.3, r * 1.6, r * 1.15, r * 0.1, dark);
        c.roundRect(cx - r * 0.72, cy - r * 0.22, r * 1.44, r * 1.0, r * 0.08, base);
        c.roundRect(cx - r * 0.9, cy - r * 0.5, r * 1.8, r * 0.34, r * 0.08, lighter(base, 0.2));
        // The ribbon runs from the top of the lid to the bottom of the box: it starts at -0.5r and
        // is 1.35r long, ending at 0.85r like the box. It follows the lid so that it crosses both.
        c.rect(cx - r * 0.12, cy - r * 0.5, r * 0.24, r * 1.35, ribbon);
        c.ellipse(cx - r * 0.3, cy - r * 0.66, r * 0.28, r * 0.16, ribbon);
        c.ellipse(cx + r * 0.3, cy - r * 0.66, r * 0.28, r * 0.16, ribbon);
        c.circle(cx, cy - r * 0.6, r * 0.12, scaled(ribbon, 0.8));
    } else if (icon == "nursery") {
        // A baby's bottle: a teat, a collar and a milk-filled body.
        const Color milk{252, 250, 240};
        c.ellipse(cx, cy - r * 0.72, r * 0.16, r * 0.22, {230, 170, 110});
        c.roundRect(cx - r * 0.36, cy - r * 0.56, r * 0.72, r * 0.24, r * 0.08, dark);
        c.roundRect(cx - r * 0.44, cy - r * 0.34, r * 0.88, r * 1.28, r * 0.22, lighter(base, 0.5));
        c.roundRect(cx - r * 0.36, cy - r * 0.05, r * 0.72, r * 0.9, r * 0.18, milk);
        // Measuring marks on the right half of the milk; they come after the milk so that it does
        // not cover them.
        for (double k : {0.15, 0.4, 0.65})
            c.line({cx + r * 0.1, cy + r * k}, {cx + r * 0.3, cy + r * k}, r * 0.06, dark);
    } else if (icon == "keeper") {
        // A keeper: shoulders in the shirt's colour, a face and a cap.
        const Color skin{240, 200, 160};
        c.roundRect(cx - r * 0.75, cy + r * 0.25, r * 1.5, r * 0.75, r * 0.35, base);
        c.circle(cx, cy - r * 0.15, r * 0.42, skin);
        c.roundRect(cx - r * 0.46, cy - r * 0.62, r * 0.92, r * 0.3, r * 0.14, dark);
        c.rect(cx - r * 0.1, cy - r * 0.38, r * 0.7, r * 0.1, dark);
        for (double dx : {-0.15, 0.15}) c.circle(cx + r * dx, cy - r * 0.12, r * 0.05, kInk);
    } else if (icon == "show") {
        // A ball balanced above a striped show stand.
        const Color ball{230, 60, 60};
        // The ellipse at the foot sits on the lower edge of the rectangle drawn next and has the
        // same width, so the straight-sided stand looks round.
        c.ellipse(cx, cy + r * 0.75, r * 0.7, r * 0.18, dark);
        c.rect(cx - r * 0.7, cy + r * 0.2, r * 1.4, r * 0.55, base);
        for (double k : {-0.45, 0.05, 0.55}) c.rect(cx + r * k - r * 0.1, cy + r * 0.2, r * 0.2, r * 0.55, kWhite);
        // The top comes after the stripes and hides their upper ends, which gives them a curved
        // edge.
        c.ellipse(cx, cy + r * 0.2, r * 0.7, r * 0.18, lighter(base, 0.3));
        c.circle(cx, cy - r * 0.45, r * 0.42, ball);
        c.ellipse(cx - r * 0.12, cy - r * 0.58, r * 0.14, r * 0.1, lighter(ball, 0.6));
    } else if (icon == "bin") {
        // A waste bin with its lid: take the thing away.
        c.polygon({{cx - r * 0.6, cy - r * 0.35}, {cx + r * 0.6, cy - r * 0.35}, {cx + r * 0.48, cy + r * 0.9},
                   {cx - r * 0.48, cy + r * 0.9}},
                  dark);
        c.polygon({{cx - r * 0.5, cy - r * 0.28}, {cx + r * 0.5, cy - r * 0.28}, {cx + r * 0.4, cy + r * 0.82},
                   {cx - r * 0.4, cy + r * 0.82}},
                  lighter(base, 0.1));
        // The ribs lean inwards like the sides of the bin: their lower ends are at 0.8 of the
        // upper offset, the same ratio as the inner body's half-widths of 0.4r and 0.5r.
        for (double dx : {-0.2, 0.0, 0.2})
            c.line({cx + r * dx, cy - r * 0.1}, {cx + r * dx * 0.8, cy + r * 0.65}, r * 0.08, dark);
        c.roundRect(cx - r * 0.72, cy - r * 0.62, r * 1.44, r * 0.18, r * 0.06, dark);
        c.roundRect(cx - r * 0.18, cy - r * 0.78, r * 0.36, r * 0.18, r * 0.06, dark);
    } else if (icon == "flag") {
        // A pennant on a pole.
        c.rect(cx - r * 0.55, cy - r * 0.9, r * 0.12, r * 1.8, {120, 90, 60});
        c.polygon({{cx - r * 0.43, cy - r * 0.85}, {cx + r * 0.75, cy - r * 0.5}, {cx - r * 0.43, cy - r * 0.1}}, base);
        c.circle(cx - r * 0.49, cy - r * 0.92, r * 0.1, kGold);
    } else if (icon == "crate") {
        // A wooden crate: a frame of planks and a brace across.
        c.rect(cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 1.7, dark);
        c.rect(cx - r * 0.72, cy - r * 0.72, r * 1.44, r * 1.44, base);
        c.line({cx - r * 0.7, cy + r * 0.62}, {cx + r * 0.62, cy - r * 0.7}, r * 0.22, lighter(base, 0.25));
        for (double k : {-0.25, 0.25}) c.line({cx - r * 0.72, cy + r * k}, {cx + r * 0.72, cy + r * k}, r * 0.04, dark);
    } else if (icon == "block") {
        // A grey brick.
        c.roundRect(0, 0, w, h, r * 0.12, dark);
        c.roundRect(2, 2, w - 4, h - 4, r * 0.1, base);
        c.rect(2, 2, w - 4, h * 0.22, lighter(base, 0.3));
    } else if (icon == "stone") {
        // A rounded rock with a lighter top.
        c.ellipse(cx, cy, hw, hh, dark);
        // Moving the lighter ellipse by one and shrinking its radii by three leaves a rim of two
        // on the upper left and four on the lower right, as if lit from above. In a picture 60
        // wide it spans 2 to 56.
        c.ellipse(cx - 1, cy - 1, hw - 3, hh - 3, base);
        c.ellipse(cx - hw * 0.3, cy - hh * 0.4, hw * 0.32, hh * 0.2, lighter(base, 0.4));
    } else if (icon == "spring") {
        // A coil between two plates.
        c.rect(0, 0, w, h * 0.18, dark);
        c.rect(0, h * 0.82, w, h * 0.18, dark);
        std::vector<Pt> coil;
        // Nine points zigzag across 0.6 of the half-width. The first lies at 0.18h, the lower edge
        // of the top plate, and the last at 0.82h, the upper edge of the bottom plate, so the coil
        // touches both.
        for (int i = 0; i <= 8; ++i) coil.push_back({cx + (i % 2 ? hw * 0.6 : -hw * 0.6), h * 0.18 + h * 0.64 * i / 8});
        c.polyline(coil, r * 0.14, scaled(base, 0.85));
    } else if (icon == "redo") {
        // A round arrow: try again.
        std::vector<Pt> arc;
        // The arc starts at -63 degrees, upper right, and runs 288 degrees clockwise to 225, upper
        // left. That leaves a gap of 72 degrees at the top for the arrowhead.
        for (int i = 0; i <= 20; ++i) {
            const double a = -M_PI * 0.35 + 1.6 * M_PI * i / 20;
            arc.push_back({cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55});
        }
        c.circle(cx, cy, r, dark);
        c.circle(cx, cy, r * 0.9, base);
        c.polyline(arc, r * 0.18, kWhite);
        // The head sits on the first point of the arc and points left into the gap, so the arrow
        // reads against the direction in which the points were made. A change of the start angle
        // calls for a new head shape, since its corners are fixed offsets.
        const Pt tip = arc.front();
        c.polygon({{tip.x - r * 0.28, tip.y + r * 0.02}, {tip.x + r * 0.22, tip.y - r * 0.22},
                   {tip.x + r * 0.12, tip.y + r * 0.32}},
                  kWhite);
    } else if (icon == "share") {
        // A speech bubble: post it for friends to see.
        c.roundRect(cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8, r * 0.3, base);
        c.ellipse(cx, cy - r * 0.1, r * 0.6, r * 0.42, kWhite);
        // Two corners of the tail lie inside the white ellipse, so tail and bubble merge into one
        // shape with no seam.
        c.polygon({{cx - r * 0.3, cy + r * 0.2}, {cx - r * 0.05, cy + r * 0.25}, {cx - r * 0.45, cy + r * 0.6}},
                  kWhite);
    } else if (icon == "device") {
        // A phone with a picture on its screen.
        c.roundRect(cx - r * 0.5, cy - r * 0.9, r, r * 1.8, r * 0.15, kInk);
        c.rect(cx - r * 0.4, cy - r * 0.72, r * 0.8, r * 1.3, lighter(base, 0.3));
        // The hills end at 0.58r, the lower edge of the screen, and at 0.4r to either side, its
        // side edges, so they fill the screen without spilling onto the case.
        c.polygon({{cx - r * 0.4, cy + r * 0.58}, {cx - r * 0.1, cy + r * 0.1}, {cx + r * 0.15, cy + r * 0.4},
                   {cx + r * 0.4, cy + r * 0.2}, {cx + r * 0.4, cy + r * 0.58}},
                  kGreen);
        c.circle(cx + r * 0.15, cy - r * 0.35, r * 0.12, kGold);
        c.circle(cx, cy + r * 0.75, r * 0.07, lighter(kInk, 0.5));
    } else if (icon == "pencil") {
        // A pencil drawing a line.
        const Pt a{cx - r * 0.55, cy + r * 0.55}, b{cx + r * 0.55, cy - r * 0.55};
        c.line({cx - r * 0.9, cy + r * 0.85}, {cx - r * 0.1, cy + r * 0.85}, r * 0.08, kInk);
        c.line(a, b, r * 0.34, base);
        c.line(b, {b.x + r * 0.2, b.y - r * 0.2}, r * 0.34, {240, 150, 160});
        // The wooden point is as wide as the shaft where they meet: offsets of 0.12r along both
        // axes are 0.17r along the diagonal, half of the shaft's 0.34r.
        c.polygon({{a.x - r * 0.12, a.y - r * 0.12}, {a.x + r * 0.12, a.y + r * 0.12}, {a.x - r * 0.3, a.y + r * 0.3}},
                  {240, 210, 160});
    } else {
        return false;
    }
    return true;
}

// A bar of `width` from a to b with square ends.
std::vector<Pt> bar(Pt a, Pt b, double width) {
    // The lower limit on the length avoids a division by zero when both ends coincide; the bar
    // then shrinks to a single point. For a bar from (0, 0) to (10, 0) of width 4 the offset is
    // (0, 2), giving corners at y = 2 along one side and y = -2 back along the other.
    const double len = std::max(1e-6, std::hypot(b.x - a.x, b.y - a.y));
    const double px = -(b.y - a.y) / len * width / 2, py = (b.x - a.x) / len * width / 2;
    return {{a.x + px, a.y + py}, {b.x + px, b.y + py}, {b.x - px, b.y - py}, {a.x - px, a.y - py}};
}

// The drawing studio's tools and buttons, each the thing it does, without a word.
// False for an unknown name.
bool studioIcon(Canvas& c, const std::string& icon, Color base, int w, int h) {
    // Works to the same contract as wordlessIcon: sizes relative to half the shorter side, and
    // false before anything is painted. drawIcon asks this set second, so a name added to both
    // would show the other function's picture.
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    const Color dark = scaled(base, 0.62);
    const Color wood{175, 120, 70}, steel{190, 192, 200};
    if (icon == "brush") {
        // A paint brush, its tip wet in the colour, over a wavy stroke of it.
        const Pt top{cx + r * 0.8, cy - r * 0.8}, neck{cx + r * 0.05, cy - r * 0.05}, foot{cx - r * 0.2, cy + r * 0.2};
        std::vector<Pt> stroke;
        // Thirteen points from 0.55r left of the centre to 0.8r right of it. The sine advances 30
        // degrees per step, so the stroke makes one full wave with a height of 0.1r to either
        // side.
        for (int i = 0; i <= 12; ++i)
            stroke.push_back({cx - r * 0.55 + r * 1.35 * i / 12, cy + r * 0.78 + std::sin(i * M_PI / 6) * r * 0.1});
        c.polyline(stroke, r * 0.16, base);
        c.line(top, neck, r * 0.26, scaled(wood, 0.8));
        c.line(top, neck, r * 0.16, wood);
        c.polygon(bar(neck, foot, r * 0.36), steel);
        // The bristles bulge below the ferrule and taper to a point (down and to the left).
        auto bristles = [&](double k) {
            const double d = 1 / std::sqrt(2.0);
            auto at = [&](double along, double across) {
                return Pt{foot.x - along * r * d + across * r * d * k, foot.y + along * r * d + across * r * d * k};
            };
            return std::vector<Pt>{at(0, 0.17), at(0.25, 0.2), at(0.5, 0.13), at(0.72, 0), at(0.5, -0.13),
                                   at(0.25, -0.2), at(0, -0.17)};
        };
        c.polygon(bristles(1.15), dark);
        c.polygon(bristles(0.85), base);
    } else if (icon == "crayon") {
        // A wax crayon in its paper wrapper, the point down.
        const Pt end{cx + r * 0.8, cy - r * 0.8}, cone{cx - r * 0.3, cy + r * 0.3}, tip{cx - r * 0.8, cy + r * 0.8};
        c.polygon(bar(end, cone, r * 0.5), dark);
        c.polygon(bar(end, cone, r * 0.38), base);
        // Two bands at 20 and 70 percent of the way from the blunt end to the cone. Each is a
        // short bar along the crayon's axis, as wide as the dark outline.
        for (double k : {0.2, 0.7}) {
            const Pt a{end.x + (cone.x - end.x) * k, end.y + (cone.y - end.y) * k};
            c.polygon(bar(a, {a.x - r * 0.12, a.y + r * 0.12}, r * 0.5), dark);
        }
        // The base of the cone matches the dark body: 0.18r along both axes is about 0.25r on the
        // diagonal, half of the body's 0.5r. The lighter cone uses a narrower base with the same
        // tip, so the outline thins out towards the point.
        c.polygon({{cone.x - r * 0.18, cone.y - r * 0.18}, {cone.x + r * 0.18, cone.y + r * 0.18}, tip}, dark);
        c.polygon({{cone.x - r * 0.12, cone.y - r * 0.12}, {cone.x + r * 0.12, cone.y + r * 0.12}, tip},
                  lighter(base, 0.15));
    } else if (icon == "heart") {
        std::vector<Pt> heart;
        // The well-known heart curve in 48 steps. Its y grows upwards, so it is subtracted to suit
        // the canvas. At t = 0 the bracket is 5, which puts the notch 0.3r above the centre; at
        // half way it is -17, which puts the point 0.8r below.
        for (int i = 0; i < 48; ++i) {
            const double t = 2 * M_PI * i / 48, s = std::sin(t);
            heart.push_back({cx + r * 0.052 * 16 * s * s * s,
                             cy - r * 0.05 * (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) -
                                              std::cos(4 * t)) -
                                 r * 0.05});
        }
        c.polygon(heart, dark);
        // Draws the same outline at 0.86 size about the picture's centre, leaving the dark one as
        // a border. The shift of 0.14 of the centre makes up for the scaling: with cx = 50 it is
        // 7, and 7 + 0.86 * 50 is 50 again. The transform is put back before the highlight, which
        // uses full-size coordinates.
        const auto saved = c.transform(cx * 0.14, cy * 0.14, 0.86);
        c.polygon(heart, base);
        c.restore(saved);
        c.ellipse(cx - r * 0.4, cy - r * 0.4, r * 0.16, r * 0.1, lighter(base, 0.6));
    } else if (icon == "circles") {
        // Round blots of three sizes.
        for (const auto& [dx, dy, k] : {std::tuple{-0.38, 0.32, 0.5}, {0.45, 0.4, 0.4}, {0.12, -0.45, 0.44}}) {
            // The rim, the fill and the shine scale with the blot's own k, so the three sizes look
            // alike. Blots later in the list overlap earlier ones.
            c.circle(cx + r * dx, cy + r * dy, r * k, dark);
            c.circle(cx + r * dx, cy + r * dy, r * k * 0.8, base);
            c.circle(cx + r * (dx - k * 0.3), cy + r * (dy - k * 0.3), r * k * 0.2, lighter(base, 0.6));
        }
    } else if (icon == "nuclear") {
        // The three-bladed sign of something that glows.
        c.circle(cx, cy, r, dark);
        c.circle(cx, cy, r * 0.9, base);
        // Three blades 120 degrees apart, the first pointing straight up, each 60 degrees wide.
        for (int blade = 0; blade < 3; ++blade) {
            const double mid = -M_PI / 2 + blade * 2 * M_PI / 3;
            std::vector<Pt> pts;
            for (int i = 0; i <= 8; ++i) {
                const double a = mid - M_PI / 6 + M_PI / 3 * i / 8;
                pts.push_back({cx + std::cos(a) * r * 0.75, cy + std::sin(a) * r * 0.75});
            }
            // The inner arc is walked backwards so that the outline goes round the blade. Walked
            // forwards, the two joining edges would cross and the blade would come out twisted.
            for (int i = 8; i >= 0; --i) {
                const double a = mid - M_PI / 6 + M_PI / 3 * i / 8;
                pts.push_back({cx + std::cos(a) * r * 0.24, cy + std::sin(a) * r * 0.24});
            }
            c.polygon(pts, kInk);
        }
        c.circle(cx, cy, r * 0.14, kInk);
    } else if (icon == "rainbow") {
        // A wheel of every colour: pick any.
        static const Color kHues[] = {{230, 50, 50},  {245, 140, 40}, {245, 215, 50}, {90, 180, 70},
                                      {50, 170, 220}, {70, 90, 210},  {160, 80, 200}, {230, 90, 170}};
        c.circle(cx, cy, r, scaled(base, 0.62));
        // Eight wedges of 45 degrees, clockwise from the top, each a fan of points starting at the
        // centre. A wedge's last angle is the next one's first, for example -45 degrees between
        // the first two, so no gap opens between them.
        for (int k = 0; k < 8; ++k) {
            std::vector<Pt> pts{{cx, cy}};
            for (int i = 0; i <= 6; ++i) {
                const double a = -M_PI / 2 + (k + i / 6.0) * M_PI / 4;
                pts.push_back({cx + std::cos(a) * r * 0.88, cy + std::sin(a) * r * 0.88});
            }
            c.polygon(pts, kHues[k]);
        }
        // The white hub covers the place where the eight points meet.
        c.circle(cx, cy, r * 0.28, kWhite);
    } else if (icon == "stamp") {
        // A rubber stamp with its knob, and the print it leaves.
        c.ellipse(cx, cy + r * 0.78, r * 0.8, r * 0.16, lighter(base, 0.55));
        // From here the stamp is built upwards: the wooden block, the rubber under it, the handle
        // and at last the knob, which hides the upper end of the handle.
        c.roundRect(cx - r * 0.72, cy + r * 0.1, r * 1.44, r * 0.4, r * 0.08, scaled(wood, 0.75));
        c.roundRect(cx - r * 0.66, cy + r * 0.16, r * 1.32, r * 0.26, r * 0.06, wood);
        c.rect(cx - r * 0.62, cy + r * 0.5, r * 1.24, r * 0.18, dark);
        c.rect(cx - r * 0.16, cy - r * 0.45, r * 0.32, r * 0.58, scaled(wood, 0.85));
        c.circle(cx, cy - r * 0.6, r * 0.32, dark);
        c.circle(cx, cy - r * 0.6, r * 0.25, base);
    } else if (icon == "eraser") {
        // A tilted eraser in its sleeve, crumbs under it.
        const Pt a{cx - r * 0.7, cy + r * 0.4}, b{cx + r * 0.7, cy - r * 0.4};
        // This point has to lie on the line from a to b, or the two halves would meet at an angle.
        // The slope is -4/7, so at -0.15r across the height is about 0.085r. The stripe on the
        // sleeve follows the same slope.
        const Pt m{cx - r * 0.15, cy + r * 0.085};
        const Color sleeve{90, 140, 220};
        c.polygon(bar(a, b, r * 0.72), dark);
        c.polygon(bar(a, m, r * 0.6), base);
        c.polygon(bar(m, b, r * 0.6), sleeve);
        c.polygon(bar({m.x + r * 0.2, m.y - r * 0.115}, {m.x + r * 0.3, m.y - r * 0.17}, r * 0.6), scaled(sleeve, 0.8));
        for (const auto& [dx, dy] : {std::pair{-0.75, 0.85}, {-0.45, 0.92}, {-0.9, 0.6}})
            c.circle(cx + r * dx, cy + r * dy, r * 0.07, dark);
    } else if (icon == "clear") {
        // A scribbled page with a cross on it: wipe it all.
        c.roundRect(cx - r * 0.75, cy - r * 0.9, r * 1.5, r * 1.8, r * 0.1, scaled(base, 0.6));
        c.roundRect(cx - r * 0.68, cy - r * 0.83, r * 1.36, r * 1.66, r * 0.08, base);
        c.polyline({{cx - r * 0.5, cy - r * 0.4}, {cx - r * 0.15, cy - r * 0.6}, {cx - r * 0.1, cy - r * 0.25},
                    {cx + r * 0.3, cy - r * 0.5}},
                   r * 0.1, {70, 130, 210});
        c.polyline({{cx - r * 0.5, cy + r * 0.05}, {cx - r * 0.1, cy - r * 0.1}, {cx + r * 0.4, cy}}, r * 0.1,
                   {230, 120, 60});
        const Color red{215, 50, 45};
        const Pt badge{cx + r * 0.4, cy + r * 0.5};
        c.circle(badge.x, badge.y, r * 0.46, scaled(red, 0.7));
        c.circle(badge.x, badge.y, r * 0.4, red);
        // The sign flips the slope, so one pass draws the falling stroke of the cross and the
        // other the rising one.
        for (double d : {-1.0, 1.0})
            c.line({badge.x - r * 0.18, badge.y - r * 0.18 * d}, {badge.x + r * 0.18, badge.y + r * 0.18 * d}, r * 0.1,
                   kWhite);
    } else if (icon == "undo") {
        // A round arrow curling back: take the last stroke away.
        std::vector<Pt> arc;
        // The arc starts at 63 degrees, lower right, and runs 243 degrees anticlockwise over the
        // top to the left side. There the stroke is heading down, which is why the head below
        // points straight down from the last point.
        for (int i = 0; i <= 20; ++i) {
            const double a = M_PI * (0.35 - 1.35 * i / 20);
            arc.push_back({cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5});
        }
        c.circle(cx, cy, r, dark);
        c.circle(cx, cy, r * 0.9, base);
        c.polyline(arc, r * 0.18, kWhite);
        const Pt end = arc.back();
        c.polygon({{end.x - r * 0.3, end.y - r * 0.02}, {end.x + r * 0.3, end.y - r * 0.02}, {end.x, end.y + r * 0.34}},
                  kWhite);
    } else if (icon == "movie") {
        // A strip of film with a play sign on its frame: watch it being drawn again.
        c.roundRect(cx - r * 0.9, cy - r * 0.75, r * 1.8, r * 1.5, r * 0.1, base);
        // Five holes along the top and five along the bottom, 0.34r apart. They start at -0.78r
        // and end at 0.76r, so the rows are nearly centred on the strip.
        for (int i = 0; i < 5; ++i)
            for (double y : {cy - r * 0.64, cy + r * 0.5})
                c.rect(cx - r * 0.78 + i * r * 0.34, y, r * 0.18, r * 0.14, kWhite);
        c.rect(cx - r * 0.75, cy - r * 0.4, r * 1.5, r * 0.8, {120, 190, 235});
        c.polygon({{cx - r * 0.2, cy - r * 0.28}, {cx + r * 0.3, cy}, {cx - r * 0.2, cy + r * 0.28}}, kWhite);
    } else if (icon == "folder") {
        // A folder, its tab at the back.
        c.roundRect(cx - r * 0.85, cy - r * 0.65, r * 0.7, r * 0.3, r * 0.08, dark);
        c.roundRect(cx - r * 0.85, cy - r * 0.5, r * 1.7, r * 1.25, r * 0.1, dark);
        // The sheet lies between the back of the folder and its front. The front begins at -0.15r
        // and the sheet at -0.4r, so a strip of 0.25r stays in sight.
        c.roundRect(cx - r * 0.7, cy - r * 0.4, r * 1.4, r * 0.5, r * 0.05, kWhite);
        c.polygon({{cx - r * 0.9, cy - r * 0.15}, {cx + r * 0.9, cy - r * 0.15}, {cx + r * 0.8, cy + r * 0.75},
                   {cx - r * 0.8, cy + r * 0.75}},
                  base);
        c.rect(cx - r * 0.88, cy - r * 0.15, r * 1.76, r * 0.1, lighter(base, 0.35));
    } else if (icon == "save") {
        // A floppy disk: keep the drawing.
        c.polygon({{cx - r * 0.85, cy - r * 0.85}, {cx + r * 0.6, cy - r * 0.85}, {cx + r * 0.85, cy - r * 0.6},
                   {cx + r * 0.85, cy + r * 0.85}, {cx - r * 0.85, cy + r * 0.85}},
                  dark);
        // The cut corner is repeated in the smaller shape, which keeps the dark border running
        // along the slant too.
        c.polygon({{cx - r * 0.75, cy - r * 0.75}, {cx + r * 0.56, cy - r * 0.75}, {cx + r * 0.75, cy - r * 0.56},
                   {cx + r * 0.75, cy + r * 0.75}, {cx - r * 0.75, cy + r * 0.75}},
                  base);
        c.rect(cx - r * 0.45, cy - r * 0.75, r * 0.9, r * 0.55, steel);
        c.rect(cx + r * 0.12, cy - r * 0.66, r * 0.2, r * 0.38, scaled(steel, 0.6));
        c.roundRect(cx - r * 0.55, cy + r * 0.05, r * 1.1, r * 0.62, r * 0.06, kWhite);
        for (double k : {0.25, 0.45})
            c.line({cx - r * 0.4, cy + r * k}, {cx + r * 0.4, cy + r * k}, r * 0.05, lighter(kInk, 0.5));
    } else if (icon == "stop") {
        c.circle(cx, cy, r, scaled(base, 0.62));
        c.circle(cx, cy, r * 0.9, base);
        c.roundRect(cx - r * 0.36, cy - r * 0.36, r * 0.72, r * 0.72, r * 0.08, kWhite);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Maps a picture's name to the icon drawIcon knows. The first match wins, so the order is part of
// the rule: a name with both "star" and "lock" becomes a star. Some tests want the exact name and
// others a part of it, so "big-left-arrow" gives "arrow-left". Tab names pass through unchanged.
// On false, icon keeps the value it had.
bool iconFor(const std::string& stem, std::string& icon) {
    if (stem == "coins" || stem == "coin") icon = "coin";
    else if (has(stem, "buck")) icon = "buck";
    else if (stem == "points") icon = "points";
    else if (stem.rfind("tab-", 0) == 0) icon = stem;
    else if (has(stem, "star")) icon = "star";
    else if (stem == "leftarrow" || (has(stem, "arrow") && has(stem, "left"))) icon = "arrow-left";
    else if (stem == "rightarrow" || (has(stem, "arrow") && has(stem, "right"))) icon = "arrow-right";
    else if (stem == "close" || has(stem, "close")) icon = "close";
    else if (has(stem, "check")) icon = "check";
    else if (has(stem, "lock")) icon = "lock";
    else if (stem == "downarrow") icon = "arrow-down";
    else if (stem == "trash") icon = "trash-paper";
    else if (stem == "trash2") icon = "trash-can";
    else if (stem == "wage") icon = "wage";
    else return false;
    return true;
}

// Picks the drawing by icon name. The frame matters to the hint strips alone; the other icons look
// the same in each frame. Several icons, such as the coin, the note and the tick, keep their own
// colours and ignore base.
void drawIcon(Canvas& c, const std::string& icon, Color base, int w, int h, int frame) {
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    if (icon == "coin") {
        coin(c, cx, cy, r);
    } else if (icon == "buck") {
        buck(c, cx, cy, r);
    } else if (icon == "star") {
        star(c, cx, cy, r, base);
    } else if (icon == "points") {
        const Color blue{90, 120, 230};
        // A gem from three polygons: a dark outline, the body, and a lighter upper facet ending at
        // the line of its widest points. The facet comes last because it lies on the body.
        c.polygon({{cx, cy - r}, {cx + r * 0.85, cy - r * 0.2}, {cx, cy + r}, {cx - r * 0.85, cy - r * 0.2}}, scaled(blue, 0.7));
        c.polygon({{cx, cy - r * 0.78}, {cx + r * 0.62, cy - r * 0.2}, {cx, cy + r * 0.75}, {cx - r * 0.62, cy - r * 0.2}}, blue);
        c.polygon({{cx, cy - r * 0.78}, {cx + r * 0.62, cy - r * 0.2}, {cx, cy - r * 0.2}, {cx - r * 0.62, cy - r * 0.2}}, lighter(blue, 0.35));
    } else if (icon == "arrow-left" || icon == "arrow-right") {
        c.roundRect(0, 0, w, h, r * 0.4, scaled(base, 0.65));
        c.roundRect(w * 0.05, h * 0.05, w * 0.9, h * 0.9, r * 0.35, base);
        c.roundRect(w * 0.1, h * 0.08, w * 0.8, h * 0.4, r * 0.3, lighter(base, 0.25));
        // The sign mirrors the arrow about the middle, so both directions share one list of
        // corners. For the left arrow the tip lies at cx - 0.55r, for the right one at cx + 0.55r.
        const double d = icon == "arrow-left" ? -1 : 1;
        c.polygon({{cx + d * r * 0.55, cy}, {cx - d * r * 0.15, cy - r * 0.55}, {cx - d * r * 0.15, cy - r * 0.22},
                   {cx - d * r * 0.55, cy - r * 0.22}, {cx - d * r * 0.55, cy + r * 0.22}, {cx - d * r * 0.15, cy + r * 0.22},
                   {cx - d * r * 0.15, cy + r * 0.55}},
                  kWhite);
    } else if (icon == "arrow-down") {
        // A bold arrow pointing down at what to tap.
        const Color dark = scaled(base, 0.6);
        const std::vector<Pt> arrow{{cx - r * 0.32, cy - r}, {cx + r * 0.32, cy - r}, {cx + r * 0.32, cy},
                                    {cx + r * 0.8, cy},      {cx, cy + r},          {cx - r * 0.8, cy},
                                    {cx - r * 0.32, cy}};
        c.polygon(arrow, dark);
        // Scales the arrow to 0.9 about the centre and lifts it by 0.05r. The dark copy beneath
        // then shows 0.05r at the top and 0.15r below the tip, like a shadow.
        const auto saved = c.transform(cx * 0.1, cy * 0.1 - r * 0.05, 0.9);
        c.polygon(arrow, base);
        c.restore(saved);
    } else if (icon == "trash-paper") {
        // A crumpled ball of paper with its creases.
        const Color paper{235, 232, 220};
        std::vector<Pt> ball;
        // The radius alternates between 0.95r and 0.78r. Because eleven is odd, the last and the
        // first corner are both far out, which breaks the regularity and keeps the ball from
        // looking like a star. The height is pressed to 0.85.
        for (int i = 0; i < 11; ++i) {
            const double a = 2 * M_PI * i / 11;
            const double k = (i % 2 ? 0.78 : 0.95) * r;
            ball.push_back({cx + std::cos(a) * k, cy + std::sin(a) * k * 0.85});
        }
        c.polygon(ball, scaled(paper, 0.7));
        // The lighter copy is 0.92 of the size about the same centre and slightly raised, so more
        // of the dark edge shows underneath. The creases follow after the restore, in full-size
        // coordinates.
        const auto saved = c.transform(cx * 0.08, cy * 0.08 - r * 0.04, 0.92);
        c.polygon(ball, paper);
        c.restore(saved);
        const Color crease = scaled(paper, 0.75);
        c.polyline({{cx - r * 0.5, cy - r * 0.2}, {cx - r * 0.05, cy + r * 0.05}, {cx + r * 0.35, cy - r * 0.35}}, r * 0.08, crease);
        c.polyline({{cx - r * 0.2, cy + r * 0.45}, {cx + r * 0.1, cy + r * 0.1}, {cx + r * 0.55, cy + r * 0.25}}, r * 0.08, crease);
    } else if (icon == "trash-can") {
        // A soda can lying on its side, dented.
        const Color tin{200, 60, 55};
        c.roundRect(cx - r * 0.85, cy - r * 0.42, r * 1.7, r * 0.84, r * 0.2, scaled(tin, 0.65));
        c.roundRect(cx - r * 0.8, cy - r * 0.36, r * 1.55, r * 0.72, r * 0.18, tin);
        c.rect(cx - r * 0.45, cy - r * 0.36, r * 0.5, r * 0.72, {245, 245, 240});
        c.ellipse(cx + r * 0.78, cy, r * 0.16, r * 0.38, {190, 190, 195});
        c.line({cx - r * 0.7, cy - r * 0.22}, {cx + r * 0.6, cy - r * 0.22}, r * 0.08, lighter(tin, 0.4));
    } else if (icon == "wage") {
        // A wooden sign on a post with a coin on it: work here for pay.
        const Color wood{170, 120, 70};
        c.rect(cx - r * 0.1, cy, r * 0.2, r, scaled(wood, 0.7));
        c.roundRect(cx - r, cy - r * 0.8, r * 2, r * 1.15, r * 0.15, scaled(wood, 0.7));
        c.roundRect(cx - r * 0.9, cy - r * 0.7, r * 1.8, r * 0.95, r * 0.12, wood);
        // The coin is centred on the board, which spans from 0.8r above the middle to 0.35r below
        // it.
        coin(c, cx, cy - r * 0.22, r * 0.38);
    } else if (icon == "close") {
        c.circle(cx, cy, r, scaled(base, 0.65));
        c.circle(cx, cy, r * 0.88, base);
        c.line({cx - r * 0.38, cy - r * 0.38}, {cx + r * 0.38, cy + r * 0.38}, r * 0.24, kWhite);
        c.line({cx - r * 0.38, cy + r * 0.38}, {cx + r * 0.38, cy - r * 0.38}, r * 0.24, kWhite);
    } else if (icon == "check") {
        // The same three points are drawn twice. The difference between the widths, 0.36r and
        // 0.24r, leaves a dark border of 0.06r on either side of the stroke.
        const std::vector<Pt> tick{{cx - r * 0.6, cy}, {cx - r * 0.15, cy + r * 0.5}, {cx + r * 0.65, cy - r * 0.55}};
        c.polyline(tick, r * 0.36, scaled(kGreen, 0.6));
        c.polyline(tick, r * 0.24, lighter(kGreen, 0.1));
    } else if (icon == "lock") {
        const Color steel{160, 160, 170};
        std::vector<Pt> arc;
        // The shackle runs from 180 to 360 degrees, which is the upper half because y grows
        // downwards. Its ends lie 0.05r above the centre and the body begins at 0.1r, so the body,
        // drawn afterwards, covers them.
        for (int i = 0; i <= 12; ++i) {
            const double a = M_PI + M_PI * i / 12;
            arc.push_back({cx + std::cos(a) * r * 0.42, cy - r * 0.05 + std::sin(a) * r * 0.5});
        }
        c.polyline(arc, r * 0.18, steel);
        c.roundRect(cx - r * 0.7, cy - r * 0.1, r * 1.4, r * 1.05, r * 0.15, scaled(kGold, 0.85));
        c.circle(cx, cy + r * 0.3, r * 0.14, kInk);
        c.rect(cx - r * 0.06, cy + r * 0.3, r * 0.12, r * 0.35, kInk);
    } else if (icon.rfind("tab-", 0) == 0) {
        // A tab with a point at the bottom, and the sign of what it asks for.
        const double tw = w, th = h * 0.84;
        c.polygon({{tw * 0.36, th - 2}, {tw * 0.64, th - 2}, {tw * 0.5, double(h)}}, scaled(base, 0.65));
        c.roundRect(0, 0, tw, th, tw * 0.25, scaled(base, 0.65));
        c.roundRect(tw * 0.07, th * 0.06, tw * 0.86, th * 0.88, tw * 0.2, base);
        const double sr = std::min(tw, th) * 0.36;
        const double sx = tw / 2, sy = th / 2;
        c.circle(sx, sy, sr * 1.05, {255, 255, 255, 235});
        // A tab name other than collect, clean or eat gets the star, so a new tab shows a sign
        // even before it has a drawing of its own. The radii are fractions of the white disc's,
        // which keeps the signs inside it.
        if (icon == "tab-collect") coin(c, sx, sy, sr * 0.9);
        else if (icon == "tab-clean") {
            drop(c, sx, sy, sr * 0.85);
        } else if (icon == "tab-eat") apple(c, sx, sy + sr * 0.1, sr * 0.7, {215, 50, 45});
        else star(c, sx, sy, sr * 0.9, {250, 200, 40});
    } else if (icon == "hint-tilt" || icon == "hint-fling" || icon == "hint-slice") {
        hint(c, icon, frame, w, h);
    } else if (icon == "expand") {
        // More land: a grass tile with arrows pointing out of its corners.
        const double hw = w * 0.3, hh = h * 0.22;
        c.polygon({{cx, cy - hh}, {cx + hw, cy}, {cx, cy + hh}, {cx - hw, cy}}, {104, 178, 76});
        const Color arrow{250, 250, 245};
        // One pass for each corner of the tile, with (dx, dy) as the outward direction. The first
        // pair names its type so that the compiler can work out the type of the list; the others
        // follow it.
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}}) {
            const Pt from{cx + dx * hw * 1.1, cy + dy * hh * 1.1};
            const Pt to{cx + dx * w * 0.48, cy + dy * h * 0.46};
            // The shaft is at least two units thick, which takes effect in pictures less than
            // about 33 high.
            c.line(from, to, std::max(2.0, h * 0.06), arrow);
            // The outward direction turned by a quarter, giving the half-width of the arrowhead.
            // It is measured in h on both axes, so the four heads are equally large in a wide
            // picture too.
            const Pt side{-dy * h * 0.08, dx * h * 0.08};
            c.polygon({{to.x + dx * h * 0.06, to.y + dy * h * 0.06}, {to.x + side.x - dx * h * 0.08, to.y + side.y - dy * h * 0.08},
                       {to.x - side.x - dx * h * 0.08, to.y - side.y - dy * h * 0.08}},
                      arrow);
        }
    } else if (!wordlessIcon(c, icon, base, w, h) && !studioIcon(c, icon, base, w, h)) {
        // Neither set of names knew the icon, and neither painted anything, so an unknown name
        // shows as a plain disc in its colour.
        c.circle(cx, cy, r, base);
    }
}

// A framed board: a light rim, the panel's colour, and a darker inner field
// (most dialog texts are white, a few black).
void drawPanel(Canvas& c, Color base, int w, int h) {
    // The corner radius follows the shorter side, and the board inside the rim takes three less,
    // so the curves stay roughly parallel across a rim of four.
    const double r = std::min(w, h) * 0.08;
    c.roundRect(0, 0, w, h, r, lighter(base, 0.55));
    c.roundRect(4, 4, w - 8, h - 8, r - 3, base);
    // A lighter strip along the top, 12 percent of the height but at most 30, so tall panels do
    // not get a heavy header.
    c.roundRect(4, 4, w - 8, std::min(30.0, h * 0.12), r - 3, lighter(base, 0.12));
    // The inner field starts about where the strip ends. For a height of 200 the strip covers 4 to
    // 28 and the field starts at 28; for 320 both limits apply, giving 34 and 36. The two limits
    // should be changed together.
    const double top = std::min(36.0, h * 0.14);
    c.roundRect(12, top, w - 24, h - top - 12, r * 0.6, scaled(base, 0.9));
}

// Three layers from back to front: the dark edge, the face and the gloss on its upper half. The
// radius is 0.4 of the shorter side, so a long bar gets nearly round ends.
void drawButton(Canvas& c, Color base, int w, int h) {
    const double r = std::min(w, h) * 0.4;
    c.roundRect(0, 0, w, h, r, scaled(base, 0.62));
    // The face leaves one unit free at the top and three at the bottom, so the dark edge shows as
    // a lip beneath the button.
    c.roundRect(1.5, 1, w - 3, h - 4, r, base);
    c.roundRect(w * 0.06, h * 0.1, w * 0.88, h * 0.38, r * 0.6, lighter(base, 0.35));
}

// Painted from back to front, so the order is the depth: sky, hills, meadow, fence, then the
// giraffe and the tree in front of the fence. Positions are fractions of w and h, so the scene
// stretches with the screen.
void drawSplash(Canvas& c, Color base, int w, int h) {
    // Sky, two hills in the zoo's green, a fenced pen with a giraffe and a tree.
    c.rect(0, 0, w, h, {120, 190, 235}, [h](double, double y) { return mix({90, 160, 225}, {190, 225, 245}, y / h); });
    // The centres of both hills lie below the lower edge of the picture, so only their rounded
    // tops show.
    c.ellipse(w * 0.2, h * 1.05, w * 0.55, h * 0.45, scaled(base, 0.85));
    c.ellipse(w * 0.85, h * 1.1, w * 0.5, h * 0.5, base);
    c.rect(0, h * 0.82, w, h * 0.18, lighter(base, 0.1));
    // The posts stand w / 24 apart, and the rails follow so that they run across them.
    for (double x = w * 0.04; x < w; x += w / 24) c.rect(x, h * 0.76, w * 0.012, h * 0.1, {125, 88, 55});
    for (double y : {h * 0.78, h * 0.83}) c.rect(0, y, w, h * 0.012, {150, 108, 66});
    // drawCreature fills a picture that starts at the origin, so the origin is moved to where the
    // giraffe belongs. On a screen of 480 x 320 that is (297.6, 96), with a picture of 105 x 198.
    // It is put back before the tree, which is placed in screen coordinates.
    const auto saved = c.transform(w * 0.62, h * 0.3, 1);
    drawCreature(c, "giraffe", static_cast<int>(w * 0.22), static_cast<int>(h * 0.62), 0);
    c.restore(saved);
    c.rect(w * 0.17, h * 0.58, w * 0.03, h * 0.32, {125, 85, 50});
    c.circle(w * 0.185, h * 0.58, h * 0.12, {60, 140, 60});
    c.circle(w * 0.14, h * 0.64, h * 0.09, {70, 150, 65});
    c.circle(w * 0.23, h * 0.64, h * 0.09, {55, 130, 55});
}

// Chooses the food by the first word found in its name, so special shapes have to come before the
// general round fruit at the end. The middle is lowered by 5 percent of the height to make room
// for stalks and leaves, and r is 0.36 of the shorter side because several shapes reach beyond r.
void drawFood(Canvas& c, const std::string& name, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0 + h * 0.05, r = std::min(w, h) * 0.36;
    const Color leafGreen{80, 160, 60};
    // The seeds look scattered because the two angles advance at different rates, yet their places
    // are fixed, so the picture is the same each time it is drawn.
    auto seedsOn = [&](double x, double y, double rr, Color seed) {
        for (int i = 0; i < 6; ++i) c.circle(x + std::cos(i * 1.1) * rr * 0.5, y + std::sin(i * 1.7) * rr * 0.45, rr * 0.06, seed);
    };
    if (has(name, "banana")) {
        std::vector<Pt> arc;
        // The angles from 27 to 153 degrees are the lower part of an ellipse whose centre lies
        // 0.9r above the middle, which gives a curve hanging down. The first point is the right
        // end, where the dark tip goes.
        for (int i = 0; i <= 10; ++i) {
            const double a = M_PI * (0.15 + 0.7 * i / 10);
            arc.push_back({cx + std::cos(a) * r * 1.1, cy - r * 0.9 + std::sin(a) * r * 1.2});
        }
        c.polyline(arc, r * 0.42, {240, 200, 50});
        c.circle(arc.front().x, arc.front().y, r * 0.12, {100, 80, 40});
    } else if (has(name, "cherries")) {
        for (double x : {-0.45, 0.45}) {
            // The stalk goes before its cherry, which covers the lower end. Both stalks meet at
            // the same point above.
            c.line({cx + x * r, cy + r * 0.2}, {cx + r * 0.1, cy - r * 0.9}, r * 0.08, {90, 120, 50});
            c.circle(cx + x * r, cy + r * 0.35, r * 0.45, {200, 30, 50});
            c.circle(cx + x * r - r * 0.15, cy + r * 0.2, r * 0.12, {250, 140, 150});
        }
    } else if (has(name, "watermelon")) {
        std::vector<Pt> slice;
        // The lower half of an ellipse; the polygon closes itself along the flat upper side, 0.3r
        // above the middle.
        for (int i = 0; i <= 16; ++i) {
            const double a = M_PI * i / 16;
            slice.push_back({cx + std::cos(a) * r * 1.2, cy - r * 0.3 + std::sin(a) * r * 1.0});
        }
        c.polygon(slice, {60, 150, 60});
        std::vector<Pt> flesh;
        // Shrinks the slice towards the middle of its flat side, so the flesh stays level with
        // that side and the rind shows along the curve alone. It is 0.18r thick at the sides (0.15
        // of 1.2r) as well as at the bottom (0.18 of r).
        for (const Pt& p : slice) flesh.push_back({cx + (p.x - cx) * 0.85, cy - r * 0.3 + (p.y - cy + r * 0.3) * 0.82});
        c.polygon(flesh, {230, 60, 70});
        // The odd seeds sit 0.2r lower than the even ones, which makes two staggered rows.
        for (int i = 0; i < 5; ++i) c.ellipse(cx - r * 0.6 + i * r * 0.3, cy + r * 0.05 + (i % 2) * r * 0.2, r * 0.05, r * 0.09, {40, 30, 30});
    } else if (has(name, "strawberr")) {
        c.polygon({{cx - r, cy - r * 0.4}, {cx + r, cy - r * 0.4}, {cx, cy + r}}, {220, 40, 50});
        c.circle(cx - r * 0.5, cy - r * 0.35, r * 0.5, {220, 40, 50});
        c.circle(cx + r * 0.5, cy - r * 0.35, r * 0.5, {220, 40, 50});
        seedsOn(cx, cy - r * 0.1, r, {250, 230, 120});
        // The leaves come last because they lie over the shoulders of the fruit.
        c.polygon({{cx - r * 0.6, cy - r * 0.8}, {cx, cy - r * 0.5}, {cx + r * 0.6, cy - r * 0.8}, {cx, cy - r * 1.05}}, leafGreen);
    } else if (has(name, "pear")) {
        c.circle(cx, cy + r * 0.3, r * 0.75, {190, 210, 80});
        c.circle(cx, cy - r * 0.35, r * 0.48, {190, 210, 80});
        c.line({cx, cy - r * 0.8}, {cx + r * 0.1, cy - r * 1.15}, r * 0.12, {110, 80, 40});
    } else if (has(name, "lemon")) {
        c.ellipse(cx, cy, r * 1.05, r * 0.75, {245, 225, 60});
        c.circle(cx - r * 1.0, cy, r * 0.15, {245, 225, 60});
        c.circle(cx + r * 1.0, cy, r * 0.15, {245, 225, 60});
    } else if (has(name, "tropical") || has(name, "pineapple")) {
        c.polygon({{cx - r * 0.4, cy - r * 0.5}, {cx, cy - r * 1.2}, {cx + r * 0.4, cy - r * 0.5}}, leafGreen);
        c.ellipse(cx, cy + r * 0.15, r * 0.6, r * 0.8, {230, 180, 50}, [](double x, double y) {
            // Darkens a point on either of two sets of diagonals, one unit wide and six apart,
            // which cross to form the rind's lattice. Adding 100 merely shifts the pattern: a sum
            // of 2 gives 102, which leaves 0 and is dark, and so is a sum of 8. The spacing is
            // fixed and does not grow with r.
            return std::fmod(std::fabs(x + y) + 100, 6) < 1 || std::fmod(std::fabs(x - y) + 100, 6) < 1 ? Color{180, 120, 40} : Color{230, 180, 50};
        });
    } else if (has(name, "cabbage")) {
        c.circle(cx, cy, r, {110, 170, 80});
        c.circle(cx, cy, r * 0.7, {150, 200, 110});
        c.circle(cx, cy, r * 0.4, {185, 225, 140});
    } else if (has(name, "leaves") || has(name, "plants")) {
        // Five leaves fan out from one foot, half a radian apart, with the middle one upright.
        // Each is a four-cornered blade, widest half way to its tip, and the shade rises from 0.85
        // to 1.05 so that overlapping leaves can be told apart.
        for (int i = 0; i < 5; ++i) {
            const double a = -M_PI / 2 + (i - 2) * 0.5;
            const Pt tip{cx + std::cos(a) * r * 1.2, cy + r * 0.6 + std::sin(a) * r * 1.5};
            c.polygon({{cx, cy + r * 0.7}, {(cx + tip.x) / 2 - r * 0.25, (cy + r * 0.7 + tip.y) / 2}, tip,
                       {(cx + tip.x) / 2 + r * 0.25, (cy + r * 0.7 + tip.y) / 2}},
                      scaled(has(name, "palm") ? Color{60, 150, 70} : leafGreen, 0.85 + i * 0.05));
        }
    } else if (has(name, "grass")) {
        const Color blade = has(name, "desert") ? Color{190, 180, 90} : Color{90, 170, 60};
        // Nine blades from cx - r to cx + r. The remainders by 3 and by 4 vary the lean and the
        // height, so the pattern of both repeats only after twelve blades and the tuft looks
        // uneven.
        for (int i = 0; i < 9; ++i) {
            const double x = cx - r + i * r / 4;
            c.line({x, cy + r * 0.8}, {x + (i % 3 - 1) * r * 0.2, cy - r * (0.3 + (i % 4) * 0.2)}, r * 0.14, scaled(blade, 0.85 + (i % 2) * 0.15));
        }
    } else if (has(name, "flower")) {
        // Six petals 60 degrees apart. They are wide enough to overlap their neighbours, and the
        // yellow centre goes on top to cover where they meet.
        for (int k = 0; k < 6; ++k) {
            const double a = k * M_PI / 3;
            c.circle(cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, r * 0.42, {240, 120, 170});
        }
        c.circle(cx, cy, r * 0.35, {250, 220, 70});
    } else {
        // Starts from a colour taken from the name, so a food without an entry below still gets a
        // round fruit of its own. A listed fruit replaces that colour; adding one needs a line
        // here and no new shape.
        Color col = hashColor(name);
        if (has(name, "apple")) col = {210, 45, 40};
        else if (has(name, "tomato")) col = {225, 55, 40};
        else if (has(name, "orange")) col = {245, 145, 30};
        else if (has(name, "peach")) col = {250, 170, 120};
        else if (has(name, "plum")) col = {130, 60, 140};
        else if (has(name, "grapefruit")) col = {245, 130, 90};
        else if (has(name, "honeydew")) col = {200, 230, 150};
        else if (has(name, "coconut")) col = {130, 90, 55};
        // Pineapples have been handled above, so a name with "apple" that gets here is drawn with
        // the apple's own outline.
        if (has(name, "apple")) {
            apple(c, cx, cy, r, col);
        } else {
            c.circle(cx, cy, r, scaled(col, 0.8));
            c.circle(cx, cy, r * 0.9, col);
            c.ellipse(cx - r * 0.35, cy - r * 0.35, r * 0.25, r * 0.16, lighter(col, 0.55));
            // A coconut gets three dark dots, the middle one 0.2r lower than its neighbours; the
            // other round fruits get a leaf at the top instead.
            if (has(name, "coconut"))
                for (int i = 0; i < 3; ++i) c.circle(cx - r * 0.25 + i * r * 0.25, cy - r * 0.1 + (i == 1 ? r * 0.2 : 0), r * 0.1, {60, 40, 25});
            else
                c.polygon({{cx - r * 0.35, cy - r * 0.85}, {cx, cy - r * 0.7}, {cx + r * 0.35, cy - r * 0.85}, {cx, cy - r * 1.1}}, leafGreen);
        }
    }
}

}  // namespace placeholders
