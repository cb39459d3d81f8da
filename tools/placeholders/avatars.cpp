// Avatars: bodies, hats, shirts, pants and shoes drawn in one figure's
// coordinates, so that the small pictures, placed at the avatar drawing's fixed
// offsets, make one dressed figure; the large pictures show the same part
// filling the picture; the walking sheets move the legs and arms.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "draw.h"

namespace placeholders {

namespace {

// Keeper is not a single part but a whole dressed figure, which drawPiece builds from the other
// drawing functions.
enum class Part { Body, Hat, Shirt, Pants, Shoes, Keeper };

struct Piece {
    Part part = Part::Body;
    int index = 0;       // the code character as a number (base 36)
    bool small = false;  // "-s": placed at the figure's offsets
    bool walking = false;
};

// Digits and lower-case letters count: '7' gives 7, 'b' gives 11, 'z' gives 35. Other characters
// give -1, which makes parsePiece refuse the stem.
int base36(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
    return -1;
}

// Reads a stem as prefix, one code character and optional suffix: "shirtb-s" becomes shirt 11,
// small. "tutorialavatar" has no code, so index, small and walking keep the caller's values; both
// callers pass a fresh Piece, so that figure is drawn large.
bool parsePiece(const std::string& stem, Piece& piece) {
    if (stem == "tutorialavatar") {
        piece.part = Part::Keeper;
        return true;
    }
    static const struct {
        const char* prefix;
        Part part;
    } kParts[] = {{"avatar", Part::Body}, {"hat", Part::Hat}, {"shirt", Part::Shirt}, {"pants", Part::Pants}, {"shoes", Part::Shoes}};
    for (const auto& k : kParts) {
        const std::string prefix = k.prefix;
        // The size check guarantees a code character after the prefix before it is read below.
        if (stem.rfind(prefix, 0) != 0 || stem.size() < prefix.size() + 1) continue;
        const int index = base36(stem[prefix.size()]);
        const std::string rest = stem.substr(prefix.size() + 1);
        // Once a prefix has matched, a bad code or suffix ends the search. "-a" is accepted for
        // bodies alone, as the clothes are drawn only in the standing pose.
        if (index < 0 || !(rest.empty() || rest == "-s" || (rest == "-a" && k.part == Part::Body))) return false;
        piece = {k.part, index, rest == "-s", rest == "-a"};
        return true;
    }
    return false;
}

// Where each small picture's top-left corner lies in the figure.
Pt offsetOf(Part part) {
    switch (part) {
        case Part::Body: return {-19, 3};
        case Part::Hat: return {-25, -2};
        case Part::Shirt: return {-25, 29};
        case Part::Pants: return {-25, 43};
        case Part::Shoes: return {-25, 50};
        case Part::Keeper: return {-25, -2};
    }
    return {};
}

// The part of the figure a large picture shows: x0, y0, x1, y1.
std::array<double, 4> extentOf(Part part) {
    switch (part) {
        case Part::Body: return {-19, 3, 21, 67};
        case Part::Hat: return {-16, -3, 18, 14};
        case Part::Shirt: return {-14, 26, 16, 47};
        case Part::Pants: return {-10, 42, 12, 63};
        case Part::Shoes: return {-11, 59, 13, 67};
        case Part::Keeper: return {-16, -3, 18, 67};
    }
    return {-25, -2, 25, 67};
}

const Color kPalette[] = {
    {215, 60, 50},   {60, 110, 210},  {70, 160, 70},   {245, 205, 50},  {145, 85, 190},  {240, 140, 40},
    {240, 130, 180}, {40, 170, 170},  {140, 95, 55},   {40, 55, 110},   {240, 240, 235}, {45, 45, 50},
    {160, 210, 60},  {130, 30, 50},   {120, 190, 240}, {220, 180, 60},  {150, 150, 155}, {120, 120, 50},
};
// Code 1 gets the first colour: (1 + 17) % 18 = 0. Codes wrap after 18, so 1 and 19 look alike.
// The 18 must match the length of kPalette, and 17 is one less, which keeps the index from going
// negative at 0.
Color paletteColor(int index) { return kPalette[(index + 17) % 18]; }

// The first three bodies have fixed skins; later ones get a colour hashed from their number, the
// same on every run.
Color skinOf(int body) {
    static const Color kSkins[] = {{245, 212, 182}, {212, 162, 122}, {140, 96, 66}};
    return body >= 0 && body < 3 ? kSkins[body] : hashColor("skin" + std::to_string(body));
}

// The figure is symmetrical about x = 1. Walking frames 0, 1, 2 give p = -1, 0, 1: the feet swing
// from wide apart to together while the hands move outwards. Later shapes cover earlier ones, so
// the undershirt hides the tops of the limbs.
void body(Canvas& c, int index, int frame, bool walking) {
    const Color skin = skinOf(index), hair = index == 0 ? Color{110, 75, 40} : Color{40, 32, 30};
    const Color under{225, 225, 220};
    const double p = walking ? (frame % 3) - 1.0 : 0;
    // Arms, legs, the undershirt and shorts, the head.
    c.line({-8, 30}, {-10 - p * 2, 44}, 4.5, skin);
    c.line({10, 30}, {12 + p * 2, 44}, 4.5, skin);
    c.line({-2.5, 46}, {-3 + p * 4, 61}, 5, skin);
    c.line({4.5, 46}, {5 - p * 4, 61}, 5, skin);
    // The feet move by the same p * 4 as the leg ends above; change both together or they come
    // apart.
    c.ellipse(-4 + p * 4, 63, 4, 2.5, scaled(skin, 0.9));
    c.ellipse(6 - p * 4, 63, 4, 2.5, scaled(skin, 0.9));
    c.roundRect(-7, 27, 16, 20, 4, under);
    c.rect(-7, 43, 16, 6, {120, 130, 160});
    c.rect(-1.5, 24, 5, 4, skin);
    c.ellipse(1, 12, 12, 9, hair);
    // The face covers the middle of the hair, then a flatter ellipse puts hair back over the
    // forehead.
    c.ellipse(1, 17, 10, 9.5, skin);
    c.ellipse(1, 9.5, 10.5, 4, hair);
    c.circle(-3, 17, 1.6, {40, 30, 30});
    c.circle(5, 17, 1.6, {40, 30, 30});
    c.line({-1, 22}, {3, 22}, 1.2, scaled(skin, 0.6));
}

void hat(Canvas& c, int index) {
    const Color col = paletteColor(index);
    const Color band = scaled(col, 0.6);
    // Half an ellipse from (-11, y1) over the top at (1, y0) to (13, y1); the polygon closes
    // itself along the flat base.
    auto dome = [&](double y0, double y1, Color colour) {
        std::vector<Pt> pts;
        for (int i = 0; i <= 16; ++i) {
            const double a = M_PI * i / 16;
            pts.push_back({1 - std::cos(a) * 12, y1 - std::sin(a) * (y1 - y0)});
        }
        c.polygon(pts, colour);
    };
    // The code picks both shape and colour. Code 0 is stopped in drawPiece, so the crown belongs
    // to 5, 10, 15 and so on.
    switch (index % 5) {
        case 1:  // a cap with its peak
            dome(1, 11, col);
            c.ellipse(-6, 11, 9, 2.5, band);
            break;
        case 2:  // a top hat
            c.rect(-7, -2, 16, 12, col);
            c.rect(-7, 6, 16, 3, band);
            c.rect(-11, 9.5, 24, 3, col);
            break;
        case 3:  // a wide-brimmed hat
            c.roundRect(-7, 0, 16, 10, 4, col);
            c.rect(-7, 6, 16, 2.5, band);
            c.ellipse(1, 10.5, 16, 3.5, scaled(col, 0.9));
            break;
        case 4:  // a woolly hat with a bobble
            dome(2, 11, col);
            c.rect(-11, 9, 24, 3.5, band);
            c.circle(1, 1.5, 3.2, lighter(col, 0.5));
            break;
        default: {  // a crown
            const Color gold{235, 190, 50};
            c.polygon({{-9, 11}, {11, 11}, {11, 1}, {6, 6}, {1, -1}, {-4, 6}, {-9, 1}}, gold);
            c.circle(1, 7, 1.8, col);
            c.circle(-5, 8.5, 1.3, {80, 170, 230});
            c.circle(7, 8.5, 1.3, {80, 200, 120});
            break;
        }
    }
}

// Even codes have long sleeves. The sleeves follow the standing arms of body() but are wider, so
// they cover them. The keeper passes 1, which gives short sleeves and no stripes.
void shirt(Canvas& c, int index, bool keeper) {
    const Color col = keeper ? Color{70, 140, 80} : paletteColor(index);
    const bool longSleeves = index % 2 == 0;
    const double cuff = longSleeves ? 43 : 36;
    c.line({-8, 30}, {-9.6, cuff}, 6, scaled(col, 0.9));
    c.line({10, 30}, {11.6, cuff}, 6, scaled(col, 0.9));
    Canvas::Paint paint;
    // Stripes come from the y in figure units, so they keep their place at any scale: light from
    // 30 to 32, 35 to 37 and so on. Without a paint the plain colour is used.
    if (index % 3 == 2) paint = [col](double, double y) { return std::fmod(y, 5) < 2 ? Color{245, 245, 240} : col; };
    c.roundRect(-8, 27, 18, 19, 4, col, paint);
    c.polygon({{-2, 27}, {4, 27}, {1, 31}}, scaled(col, 0.6));
    if (keeper) c.rect(3, 33, 4, 4, {240, 210, 80});
}

void pants(Canvas& c, int index, bool keeper) {
    // The shifts of 6 here and 11 in shoes() keep one code from giving shirt, pants and shoes the
    // same colour: code 1 takes palette entries 0, 6 and 11.
    const Color col = keeper ? Color{150, 120, 80} : paletteColor(index + 6);
    const bool shorts = index % 2 == 0 && !keeper;
    const double hem = shorts ? 53 : 61;
    c.rect(-8, 43, 18, 6, col);
    // The legs start at the same points as in body() and are wider, 6.2 against 5, so no skin
    // shows beside them.
    c.line({-2.5, 46}, {-3, hem}, 6.2, col);
    c.line({4.5, 46}, {5, hem}, 6.2, col);
    c.rect(-8, 43, 18, 1.8, scaled(col, 0.6));
}

void shoes(Canvas& c, int index, bool keeper) {
    const Color col = keeper ? Color{90, 60, 40} : paletteColor(index + 11);
    // These are the centres of the standing feet in body().
    for (double x : {-4.0, 6.0}) {
        c.roundRect(x - 5, 60, 10, 5.5, 2.5, col);
        c.rect(x - 5, 64, 10, 1.6, scaled(col, 0.5));
    }
}

void drawPiece(Canvas& c, const Piece& piece, int frame) {
    switch (piece.part) {
        case Part::Body: body(c, piece.index, frame, piece.walking); break;
        // A part that is not worn ("0") is an empty picture: the body shows through.
        case Part::Hat: if (piece.index) hat(c, piece.index); break;
        case Part::Shirt: if (piece.index) shirt(c, piece.index, false); break;
        case Part::Pants: if (piece.index) pants(c, piece.index, false); break;
        case Part::Shoes: if (piece.index) shoes(c, piece.index, false); break;
        case Part::Keeper:
            // The order is the layering: the shirt comes after the pants so that its lower edge
            // lies over the waistband.
            body(c, 0, 0, false);
            pants(c, 1, true);
            shirt(c, 1, true);
            shoes(c, 1, true);
            hat(c, 1);
            break;
    }
}

}  // namespace

// Uses the same parser as drawAvatar, so the two agree on which stems are avatars. An unworn part
// such as "hat0" also counts, though its picture stays empty.
bool isAvatarPicture(const std::string& stem) {
    Piece p;
    return parsePiece(stem, p);
}

// Leaves the canvas untouched when the stem is not an avatar's. The frame matters only for walking
// bodies, and w and h only for large pictures.
void drawAvatar(Canvas& c, const std::string& stem, int w, int h, int frame) {
    Piece piece;
    if (!parsePiece(stem, piece)) return;
    Canvas::Transform saved;
    if (piece.small || piece.walking) {
        const Pt o = offsetOf(piece.part);
        // Moves the part's corner to the picture's origin at scale 1, so a small picture placed at
        // the same offset lines up with the others.
        saved = c.transform(-o.x, -o.y, 1);
    } else {
        const auto [x0, y0, x1, y1] = extentOf(piece.part);
        // The smaller ratio makes the whole part fit without distortion. Shoes span 24 by 8, so a
        // 48 by 48 picture gives min(2, 6) = 2.
        const double k = std::min(w / (x1 - x0), h / (y1 - y0));
        // Centres the spare room and then takes off the scaled corner. For those shoes the shift
        // is (22, -102), which puts (-11, 59) at (0, 16).
        saved = c.transform((w - (x1 - x0) * k) / 2 - x0 * k, (h - (y1 - y0) * k) / 2 - y0 * k, k);
    }
    drawPiece(c, piece, frame);
    c.restore(saved);
}

}  // namespace placeholders
