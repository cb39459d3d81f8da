// Animals: a body, head, legs and tail in the species' colours and markings,
// facing left (the map mirrors them to face right). Frames 1 to 3 walk (the
// legs swing), frames 4 to 6 eat (the head is lowered to the ground).
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <vector>

#include "draw.h"

namespace placeholders {

namespace {

// Picks both the drawing function and the extent, so a new value needs a case in extentOf() and in
// drawCreature(); without the latter nothing is drawn.
enum class Body { Quad, Bird, Penguin, Fish, Reptile, Snake, Frog, Turtle, Biped, Hopper };
// Stripes, Spots, Patches and Bands become a Paint in markPaint(). Plain and Panda have none;
// quad() draws the panda's dark parts as separate shapes.
enum class Mark { Plain, Stripes, Spots, Patches, Panda, Bands };

// Bit flags, so each value must stay a distinct power of two. A species combines them with |, as
// in Mane | Horn, which is 1 + 64 = 65, and the drawing functions test them with &.
enum Feature : unsigned {
    Mane = 1, Trunk = 2, Horns = 4, Antlers = 8, Hump = 16, Wings = 32, Horn = 64, Plates = 128,
    Frill = 256, BigEars = 512, Wool = 1024, LongTail = 2048, BigBeak = 4096, Comb = 8192, Flippers = 16384,
    TallFins = 32768,
};

// Filled by position in the table below, so the order of the fields matters and new ones belong at
// the end with a default. A row may stop early and take the defaults for the rest.
struct Species {
    const char* key;
    Body body;
    Color main, belly;
    Mark mark = Mark::Plain;
    Color markColor{40, 30, 25};
    unsigned features = 0;
    double neck = 0.2, legs = 1, bulk = 1;  // neck length, leg length and body size, 1 is a horse
};

// Keys are compared with names that split() has cleaned, so a key must be lower-level parts joined
// by single hyphens, with no digits at the end of a part, or no name can match it. The order of
// the rows does not matter, because the match is exact and speciesOf() tries longer names first.
const Species kSpecies[] = {
    {"zebra", Body::Quad, {245, 245, 240}, {250, 250, 250}, Mark::Stripes, {35, 35, 35}, Mane, 0.3},
    {"white-tiger", Body::Quad, {240, 240, 235}, {250, 250, 250}, Mark::Stripes, {40, 40, 45}, 0, 0.05, 0.8},
    {"tiger", Body::Quad, {240, 140, 40}, {250, 235, 210}, Mark::Stripes, {40, 30, 20}, 0, 0.05, 0.8},
    {"cheetah", Body::Quad, {235, 195, 95}, {250, 235, 200}, Mark::Spots, {60, 40, 25}, 0, 0.1, 0.95, 0.9},
    {"panther", Body::Quad, {55, 50, 60}, {75, 70, 80}, Mark::Plain, {}, 0, 0.05, 0.85, 0.9},
    {"lion", Body::Quad, {215, 170, 90}, {235, 205, 150}, Mark::Plain, {}, Mane, 0.05, 0.85},
    {"giraffe", Body::Quad, {240, 200, 110}, {250, 230, 180}, Mark::Patches, {160, 95, 40}, Horns, 1.6, 1.5, 0.9},
    {"horse", Body::Quad, {150, 95, 55}, {170, 115, 75}, Mark::Plain, {}, Mane, 0.45, 1.1},
    {"pony", Body::Quad, {190, 140, 90}, {210, 165, 115}, Mark::Plain, {}, Mane, 0.35, 0.8, 0.8},
    {"unicorn", Body::Quad, {245, 245, 250}, {250, 250, 255}, Mark::Plain, {}, Mane | Horn, 0.45, 1.1},
    {"camel", Body::Quad, {210, 170, 110}, {225, 190, 135}, Mark::Plain, {}, Hump, 0.5, 1.2},
    {"alpaca", Body::Quad, {240, 225, 200}, {245, 235, 215}, Mark::Plain, {}, Wool, 0.8, 0.9, 0.85},
    {"llama", Body::Quad, {225, 205, 175}, {240, 225, 200}, Mark::Plain, {}, Wool, 0.9, 1.0, 0.9},
    {"goat", Body::Quad, {225, 220, 210}, {240, 235, 225}, Mark::Plain, {}, Horns, 0.25, 0.8, 0.8},
    {"sheep", Body::Quad, {245, 245, 240}, {250, 250, 250}, Mark::Plain, {}, Wool, 0.1, 0.7, 0.85},
    {"moose", Body::Quad, {110, 75, 50}, {135, 95, 65}, Mark::Plain, {}, Antlers, 0.3, 1.2, 1.1},
    {"reindeer", Body::Quad, {150, 110, 75}, {225, 210, 190}, Mark::Plain, {}, Antlers, 0.35, 1.05},
    {"elephant", Body::Quad, {150, 150, 160}, {165, 165, 175}, Mark::Plain, {}, Trunk | BigEars, 0, 1.0, 1.4},
    {"hippo", Body::Quad, {150, 125, 150}, {190, 160, 180}, Mark::Plain, {}, 0, 0, 0.5, 1.35},
    {"polar-bear", Body::Quad, {245, 245, 240}, {250, 250, 250}, Mark::Plain, {}, 0, 0.05, 0.7, 1.2},
    {"bear-black", Body::Quad, {50, 45, 45}, {80, 70, 65}, Mark::Plain, {}, 0, 0.05, 0.7, 1.15},
    {"bear", Body::Quad, {125, 85, 55}, {155, 110, 75}, Mark::Plain, {}, 0, 0.05, 0.7, 1.15},
    {"panda", Body::Quad, {245, 245, 240}, {250, 250, 250}, Mark::Panda, {40, 40, 40}, 0, 0.05, 0.65, 1.1},
    {"koala", Body::Quad, {160, 160, 165}, {220, 220, 220}, Mark::Plain, {}, BigEars, 0.05, 0.6, 0.8},
    {"monkey", Body::Quad, {140, 95, 60}, {225, 190, 150}, Mark::Plain, {}, LongTail, 0.1, 0.8, 0.8},
    {"dragon", Body::Quad, {80, 170, 90}, {200, 220, 120}, Mark::Plain, {}, Wings | Plates, 0.5, 0.9, 1.1},
    {"steg", Body::Quad, {110, 160, 90}, {170, 200, 130}, Mark::Plain, {}, Plates, 0.1, 0.8, 1.3},
    {"stegosaurus", Body::Quad, {110, 160, 90}, {170, 200, 130}, Mark::Plain, {}, Plates, 0.1, 0.8, 1.3},
    {"triceratops", Body::Quad, {150, 140, 110}, {185, 175, 140}, Mark::Plain, {}, Frill, 0, 0.8, 1.3},
    {"trex", Body::Biped, {100, 160, 80}, {180, 200, 130}, Mark::Plain, {}, 0, 0, 1.0, 1.2},
    {"kangaroo", Body::Hopper, {200, 140, 90}, {225, 185, 140}, Mark::Plain, {}, 0, 0, 1.0},
    {"flamingo", Body::Bird, {245, 140, 170}, {250, 170, 190}, Mark::Plain, {}, 0, 1.0, 2.0},
    {"ostrich", Body::Bird, {50, 45, 45}, {240, 235, 230}, Mark::Plain, {}, 0, 1.1, 1.8, 1.2},
    {"swan", Body::Bird, {248, 248, 248}, {255, 255, 255}, Mark::Plain, {}, 0, 0.9, 0.2},
    {"duck", Body::Bird, {240, 220, 120}, {250, 235, 160}, Mark::Plain, {}, 0, 0.35, 0.3, 0.8},
    {"chicken", Body::Bird, {248, 245, 240}, {255, 255, 250}, Mark::Plain, {}, Comb, 0.25, 0.5, 0.8},
    {"toucan", Body::Bird, {40, 40, 45}, {250, 230, 120}, Mark::Plain, {}, BigBeak, 0.15, 0.4, 0.8},
    {"penguin", Body::Penguin, {45, 45, 55}, {245, 245, 245}, Mark::Plain, {}, 0},
    {"clown-fish", Body::Fish, {245, 130, 40}, {250, 160, 70}, Mark::Bands, {250, 250, 250}, 0},
    {"neon-fish", Body::Fish, {60, 120, 220}, {220, 60, 60}, Mark::Plain, {}, 0, 0, 1, 0.8},
    {"dolphin", Body::Fish, {140, 160, 180}, {215, 225, 235}, Mark::Plain, {}, Flippers, 0, 1, 1.3},
    {"fish", Body::Fish, {80, 150, 230}, {160, 200, 245}, Mark::Stripes, {40, 60, 120}, TallFins},
    {"sea-turtle", Body::Turtle, {90, 150, 110}, {180, 200, 140}, Mark::Plain, {}, Flippers},
    {"turtle", Body::Turtle, {110, 150, 80}, {170, 190, 120}, Mark::Plain, {}, 0},
    {"alligator", Body::Reptile, {80, 120, 70}, {170, 180, 120}, Mark::Plain, {}, Plates, 0, 1, 1.2},
    {"iguana", Body::Reptile, {110, 170, 90}, {170, 210, 130}, Mark::Stripes, {70, 110, 60}, Plates},
    {"gecko", Body::Reptile, {200, 190, 110}, {230, 220, 160}, Mark::Spots, {160, 90, 50}, 0, 0, 1, 0.8},
    {"chameleon", Body::Reptile, {120, 190, 100}, {200, 220, 110}, Mark::Plain, {}, LongTail},
    {"blue-tailed-lizard", Body::Reptile, {110, 90, 70}, {200, 190, 150}, Mark::Stripes, {240, 220, 120}, 0, 0, 1, 0.8},
    {"lizard", Body::Reptile, {110, 90, 70}, {200, 190, 150}, Mark::Plain, {}, 0},
    {"snake", Body::Snake, {110, 160, 60}, {200, 210, 110}, Mark::Bands, {60, 90, 40}, 0},
    {"red-eyed-tree-frog", Body::Frog, {90, 190, 80}, {240, 240, 200}, Mark::Plain, {}, 0},
    {"blue-dart-frog", Body::Frog, {60, 120, 230}, {40, 70, 160}, Mark::Spots, {20, 20, 40}, 0},
    {"yellow-banded-poison-arrow-frog", Body::Frog, {245, 210, 40}, {40, 40, 40}, Mark::Bands, {30, 30, 30}, 0},
    {"fire-bellied-toad", Body::Frog, {80, 110, 60}, {240, 100, 30}, Mark::Spots, {40, 50, 30}, 0},
    {"toad", Body::Frog, {140, 120, 80}, {200, 180, 130}, Mark::Spots, {100, 85, 55}, 0},
    {"frog", Body::Frog, {100, 180, 80}, {200, 230, 150}, Mark::Plain, {}, 0},
};

// Cuts a name at its hyphens, strips the digits at the end of each part and drops parts left
// empty, so "polar-bear2" and "polar-bear-12" both give "polar" and "bear".
std::vector<std::string> split(const std::string& name) {
    std::vector<std::string> out;
    std::stringstream ss(name);
    std::string part;
    while (std::getline(ss, part, '-')) {
        while (!part.empty() && std::isdigit(static_cast<unsigned char>(part.back()))) part.pop_back();
        if (!part.empty()) out.push_back(part);
    }
    return out;
}

// Exact match, null when unknown. The result points into the static table, which lets speciesOf()
// compare two species by address.
const Species* findSpecies(const std::string& key) {
    for (const auto& s : kSpecies)
        if (key == s.key) return &s;
    return nullptr;
}

// The species of a name: whole names first ("polar-bear"), then the first part that is one;
// a later species part lends its markings (a cross-breed), colour words tint it.
Species speciesOf(const std::string& name) {
    const auto parts = split(name);
    std::string joined;
    for (const auto& p : parts) joined += (joined.empty() ? "" : "-") + p;
    const Species* base = nullptr;
    const Species* donor = nullptr;
    // A half-open range: "baby-polar-bear" ends with from = 1 and used = 3. Both stay 0 when no
    // species is found.
    std::size_t from = 0, used = 0;  // the parts that name the species
    // Longest run of parts from each start that names a species.
    for (std::size_t i = 0; i < parts.size() && !base; ++i) {
        // The end runs downwards, so "polar-bear" is tried before "polar", and the start moves on
        // only after every run from it has failed. The !base tests stop both loops at the first
        // hit.
        for (std::size_t j = parts.size(); j > i && !base; --j) {
            std::string key;
            for (std::size_t k = i; k < j; ++k) key += (key.empty() ? "" : "-") + parts[k];
            if (const Species* s = findSpecies(key)) base = s, from = i, used = j;
        }
    }
    // Looks at single parts after the base's own, so in "zebra-polar-bear" the donor is "bear",
    // not "polar-bear".
    for (std::size_t k = used; k < parts.size() && !donor; ++k) donor = findSpecies(parts[k]);
    // An unknown name still gets a drawing: a plain quadruped whose colour comes from the hash of
    // the full name. Its key is "", not null, so the key comparisons in the drawing functions work
    // on it too.
    Species s = base ? *base : Species{"", Body::Quad, hashColor(name), lighter(hashColor(name), 0.4)};
    // A marked donor hands over its marking and main colour: "horse-zebra" is a white horse with
    // dark stripes. A plain donor has no marking to give, so its main colour becomes patches
    // instead: "zebra-lion" keeps the white coat and gets sandy patches in place of stripes. The
    // address test keeps a repeated species from marking itself.
    if (donor && donor != base) {
        s.mark = donor->mark == Mark::Plain ? Mark::Patches : donor->mark;
        s.markColor = donor->mark == Mark::Plain ? donor->main : donor->markColor;
        if (donor->mark != Mark::Plain) s.main = donor->main;
        // Only these four features cross over; the others stay with their own species.
        s.features |= donor->features & (Mane | Horns | Wings | Trunk);
    }
    Color tint;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string& p = parts[k];
        // The parts are taken in order, so a colour word after "female" replaces this brown.
        if (p == "female" && s.body == Body::Bird) s.main = {170, 130, 90};
        if (p == "male" && s.body == Body::Bird) s.belly = {60, 150, 80};  // a green head
        // Colour words of the species' own name ("red-eyed-tree-frog") are no tint.
        if (colorWord(p, tint) && !(base && k >= from && k < used)) {
            // A later colour word overwrites an earlier one, and the belly follows as a paler
            // shade of the same tint.
            s.main = tint;
            s.belly = lighter(tint, 0.35);
        }
    }
    // Angelfish numbers and neon colours.
    if (s.body == Body::Fish && !base) s.main = hashColor(name);
    // joined has lost its digits, so "fish1", "fish2" and "fish" all arrive here as "fish".
    // "fish1" keeps the blue of the table, and the rest take a colour from the hash of the full
    // name, digits included.
    if (joined == "fish" && name != "fish1") s.main = hashColor(name);
    return s;
}

// Builds the per-pixel colouring of a species, with `base` between the marks. The lambdas hold
// copies of the colours, so the Paint does not depend on `s` afterwards. An empty Paint means no
// pattern, and callers test for that.
Canvas::Paint markPaint(const Species& s, Color base) {
    const Color mark = s.markColor;
    switch (s.mark) {
        case Mark::Stripes:
            // A stripe 3.2 units wide every 9, slanted by the share of y. At (0, 0) the remainder
            // of 100 / 9 is 1, so it is marked; at (3, 0) it is 4, so it is base colour.
            return [base, mark](double x, double y) { return std::fmod(std::fabs(x + y * 0.35) + 100, 9) < 3.2 ? mark : base; };
        case Mark::Bands:
            // Bands 4.5 wide every 16, mirrored about x = 0 by fabs. The remainder at 0 is 4, so a
            // narrow band sits on the centre, and the next runs from 12 to 16.5 on either side.
            return [base, mark](double x, double) { return std::fmod(std::fabs(x) + 100, 16) < 4.5 ? mark : base; };
        case Mark::Spots:
        case Mark::Patches: {
            // One round mark per grid cell, the radius being a fraction of the cell: spots are
            // about 1.7 units in radius on a grid of 7, patches 4.4 on a grid of 11.
            const double cell = s.mark == Mark::Spots ? 7 : 11;
            const double r = s.mark == Mark::Spots ? 0.24 : 0.4;
            return [base, mark, cell, r](double x, double y) {
                // floor, unlike a cast, also rounds down left of the origin, so the grid has no
                // double-width cell there. fx and fy measure from the cell's centre, -0.5 to 0.5:
                // x = -3 with cell 7 gives gx = -1 and fx = 0.07.
                const double gx = std::floor(x / cell), gy = std::floor(y / cell);
                const double fx = x / cell - gx - 0.5, fy = y / cell - gy - 0.5;
                return fx * fx + fy * fy < r * r ? mark : base;
            };
        }
        // Plain and Panda get the empty Paint, leaving shapes in their single colour.
        default: return {};
    }
}

// The walk phase of a frame: -1, 0, 1 for frames 1 to 3; eating frames stand still.
double swing(int frame) { return frame < 3 ? (frame - 1.0) : 0.0; }
// The frame index counts from 0: 0, 1 and 2 walk with swing -1, 0 and 1, and 3 upwards eats.
bool eating(int frame) { return frame >= 3; }

// The iris is shifted left because the animals face left. It reaches 0.25 + 0.6 = 0.85 of the
// radius, so a rim of white stays round it.
void eye(Canvas& c, double x, double y, double r, Color iris = {25, 25, 30}) {
    c.circle(x, y, r, {255, 255, 255});
    c.circle(x - r * 0.25, y, r * 0.6, iris);
}

// Four legs, a body, neck, head and tail: most mammals and the dragons.
void quad(Canvas& c, const Species& s, int frame) {
    // A Paint works on drawer coordinates, not on the shape's own, so body, neck and head share
    // one continuous pattern.
    const auto paint = markPaint(s, s.main);
    // Units here and in the functions below: y = 0 is the ground and up is negative. All sizes
    // derive from legs and bulk, so table values change the proportions without touching this
    // code.
    const double bulk = s.bulk, legL = 22 * s.legs, bodyL = 52 * bulk, bodyH = 24 * bulk;
    // The body's centre: with legs and bulk 1 it is -(22 + 12) = -34, which puts the belly line at
    // -22, the length of the legs.
    const double by = -(legL + bodyH / 2), bx = 6;
    const double p = swing(frame);
    // The legs on the far side are darker, which keeps them apart from the near ones when they
    // cross.
    const Color far = scaled(s.main, 0.82);
    const Color legColor = s.mark == Mark::Panda ? s.markColor : s.main;
    // The square root tempers the growth: bulk 1.4 gives legs 8.3 wide instead of 9.8.
    const double legW = 7 * std::sqrt(bulk);
    // The hip lies inside the body ellipse, so the joint does not show. The foot slides up to 7
    // units either way along the ground, and a short darker stroke makes the hoof.
    auto leg = [&](double x, double phase, Color col) {
        const Pt hip{x, by + bodyH * 0.2};
        const Pt foot{x + phase * 7, 0};
        c.line(hip, foot, legW, col);
        c.line({foot.x - 1, -2}, {foot.x + 1, -2}, legW * 1.05, scaled(col, 0.55));
    };
    // Far legs, tail, body, near legs, neck and head.
    leg(bx - bodyL * 0.3 + 4, -p, s.mark == Mark::Panda ? s.markColor : far);
    // Far hind and near front share the phase p, far front and near hind take -p, so diagonal legs
    // swing together.
    leg(bx + bodyL * 0.32 + 4, p, s.mark == Mark::Panda ? s.markColor : far);
    const Pt tail0{bx + bodyL / 2 - 2, by - bodyH * 0.2};
    // The first match wins: a long curling tail, then a thick tapering one for plated or very
    // bulky animals (the elephant's 1.4 passes 1.25), otherwise a thin one with a tuft, which is
    // dark for maned animals.
    if (s.features & LongTail) {
        c.polyline({tail0, {tail0.x + 14, tail0.y - 4}, {tail0.x + 20, tail0.y - 18}, {tail0.x + 14, tail0.y - 26}}, 4, s.main);
    } else if (s.bulk > 1.25 || s.features & Plates) {
        c.polygon({{tail0.x - 4, tail0.y - 6}, {tail0.x + 26, by + bodyH * 0.4}, {tail0.x - 2, tail0.y + 8}}, s.main, paint);
    } else {
        const Pt tip{tail0.x + 12, tail0.y + 14 - p * 2};
        c.line(tail0, tip, 3, s.main);
        c.circle(tip.x, tip.y, 3.5, s.features & Mane ? scaled(s.main, 0.5) : s.main);
    }
    // Drawn before the body, which then covers the wing's root. The tip rises and falls 4 units
    // with the walk.
    if (s.features & Wings) {
        c.polygon({{bx - 8, by - bodyH * 0.3}, {bx + 14, by - bodyH * 0.3 - 34 - p * 4}, {bx + 30, by - bodyH * 0.3 - 24}, {bx + 16, by - bodyH * 0.4}}, scaled(s.main, 0.75));
    }
    // Five triangles along the back. They start at 0.4 of the body height above its centre, inside
    // the ellipse drawn later, so the bases are hidden and the points stand out 10 units. On a
    // winged animal they take the belly colour.
    if (s.features & Plates) {
        for (int i = 0; i < 5; ++i) {
            const double x = bx - bodyL * 0.3 + i * bodyL * 0.15;
            c.polygon({{x - 5, by - bodyH * 0.4}, {x + 5, by - bodyH * 0.4}, {x, by - bodyH * 0.5 - 10}}, s.features & Wings ? s.belly : scaled(s.main, 0.75));
        }
    }
    // Circles alternate high and low behind the body. The high ones reach 0.2 + 0.42 = 0.62 of its
    // height above the centre, past the ellipse's 0.5, so their tops show as a bumpy fleece.
    if (s.features & Wool) {
        for (int i = 0; i < 7; ++i)
            c.circle(bx - bodyL * 0.36 + i * bodyL * 0.12, by + ((i % 2) ? -bodyH * 0.2 : bodyH * 0.1), bodyH * 0.42, s.main);
    }
    c.ellipse(bx, by, bodyL / 2, bodyH / 2, s.main, paint);
    // A Paint overrides the plain colour, so on a marked animal the pattern runs on across the
    // belly and s.belly is not seen here.
    c.ellipse(bx, by + bodyH * 0.25, bodyL * 0.36, bodyH * 0.2, s.belly, s.mark == Mark::Plain ? Canvas::Paint{} : paint);
    // The dark shoulder band goes over the body but under the near legs, which are the same colour
    // and join up with it.
    if (s.mark == Mark::Panda) c.ellipse(bx - bodyL * 0.18, by - bodyH * 0.05, bodyL * 0.16, bodyH * 0.5, s.markColor);
    if (s.features & Hump) c.ellipse(bx + 2, by - bodyH * 0.45, bodyL * 0.22, bodyH * 0.4, s.main);
    leg(bx - bodyL * 0.34, p, legColor);
    leg(bx + bodyL * 0.28, -p, legColor);
    // The neck and head; eating lowers the head to the ground in front.
    const double headR = 10 * std::sqrt(bulk) * (s.features & Trunk ? 1.3 : 1);
    // The neck starts inside the front of the body, so its round end makes no visible seam.
    const Pt neck0{bx - bodyL * 0.36, by - bodyH * 0.2};
    // Walking, each 1.0 of neck lifts the head 42 units and pushes it 10 forward; the giraffe's
    // 1.6 gives 67 and 16. Eating ignores the neck length and puts the head's centre 0.8 radii
    // above the ground.
    Pt head = eating(frame) ? Pt{bx - bodyL / 2 - headR * 0.9, -headR * 0.8}
                            : Pt{bx - bodyL / 2 - 4 - s.neck * 10, by - bodyH * 0.4 - 6 - s.neck * 42};
    // Large ears and the frill come before the neck and head, so they appear behind them.
    if (s.features & BigEars) c.ellipse(head.x + headR * 0.7, head.y - headR * 0.1, headR * 0.7, headR * 0.85, scaled(s.main, 0.85));
    if (s.features & Frill) c.ellipse(head.x + headR * 0.8, head.y - headR * 0.4, headR * 1.0, headR * 1.2, scaled(s.main, 0.8));
    // With a short neck the walking head sits close to the body and needs no stroke. Eating moves
    // it down in front, so the gap has to be bridged whatever the length.
    if (s.neck > 0.15 || eating(frame)) {
        c.line(neck0, head, 11 * std::sqrt(bulk) * (s.neck > 1 ? 0.8 : 1), s.main);
        if (paint) c.line(neck0, head, 9 * std::sqrt(bulk) * (s.neck > 1 ? 0.8 : 1), s.main);
        // line() takes no Paint, so the pattern is laid over the plain neck as a narrow polygon, 8
        // units wide, between the same two ends.
        if (paint) c.polygon({{neck0.x - 4, neck0.y}, {neck0.x + 4, neck0.y}, {head.x + 4, head.y}, {head.x - 4, head.y}}, s.main, paint);
    }
    if (s.features & Mane) {
        const Color mane = s.key && std::string(s.key) == "unicorn" ? Color{240, 130, 200} : scaled(s.main, 0.55);
        // A short neck gets a disc half as large again as the head, drawn first so that its rim
        // frames the face, as on the lion. Longer necks get a stroke along the back edge.
        if (s.neck <= 0.15) c.circle(head.x + 3, head.y, headR * 1.5, mane);
        else c.line({neck0.x + 5, neck0.y - 4}, {head.x + 6, head.y - 3}, 5, mane);
    }
    c.ellipse(head.x, head.y, headR * 1.1, headR, s.main, s.mark == Mark::Panda ? Canvas::Paint{} : paint);
    const Pt snout{head.x - headR * 0.8, head.y + headR * 0.25};
    if (s.features & Trunk) {
        // Eating stretches the trunk to 2 units above the ground; otherwise it hangs 1.6 head
        // radii below the snout. The middle point is halfway between in height, which gives the
        // bend.
        const Pt tip = eating(frame) ? Pt{snout.x - 8, -2} : Pt{snout.x - 6, snout.y + headR * 1.6};
        c.polyline({snout, {snout.x - 4, (snout.y + tip.y) / 2}, tip}, headR * 0.45, s.main);
    } else {
        c.ellipse(snout.x, snout.y, headR * 0.55, headR * 0.5, s.belly);
        c.circle(snout.x - headR * 0.35, snout.y - headR * 0.1, headR * 0.1, {40, 30, 30});
    }
    const Color earColor = s.mark == Mark::Panda ? s.markColor : scaled(s.main, 0.85);
    // Big ears are already drawn behind the head, so the small pointed one is left out for them.
    if (!(s.features & BigEars)) c.polygon({{head.x + 1, head.y - headR * 0.7}, {head.x + 8, head.y - headR * 0.7}, {head.x + 5, head.y - headR * 1.45}}, earColor);
    // The eye patch must come before the eye, or it would cover it.
    if (s.mark == Mark::Panda) c.ellipse(head.x - headR * 0.3, head.y - headR * 0.2, headR * 0.35, headR * 0.3, s.markColor);
    eye(c, head.x - headR * 0.3, head.y - headR * 0.25, headR * 0.2);
    if (s.features & Horn) c.polygon({{head.x - headR * 0.4, head.y - headR * 0.8}, {head.x, head.y - headR * 0.8}, {head.x - headR * 0.5, head.y - headR * 2.2}}, {240, 200, 70});
    if (s.features & Horns) {
        c.line({head.x, head.y - headR * 0.8}, {head.x + 2, head.y - headR * 1.6}, 2.5, {120, 100, 80});
        c.line({head.x + 4, head.y - headR * 0.8}, {head.x + 7, head.y - headR * 1.5}, 2.5, {120, 100, 80});
    }
    if (s.features & Frill) {
        c.line({head.x - headR * 0.4, head.y - headR * 0.5}, {head.x - headR * 1.4, head.y - headR * 1.3}, 3, {240, 235, 220});
        c.line({head.x - headR * 1.0, head.y + headR * 0.1}, {head.x - headR * 1.7, head.y - headR * 0.1}, 2.5, {240, 235, 220});
    }
    if (s.features & Antlers) {
        const Color a{170, 140, 100};
        // The antler's strokes all hang off this point. The last one begins at (8, -13), the
        // middle of the upper beam from (4, -10) to (12, -16).
        const Pt base{head.x + 2, head.y - headR * 0.8};
        c.polyline({base, {base.x + 4, base.y - 10}, {base.x + 12, base.y - 16}}, 2.5, a);
        c.line({base.x + 4, base.y - 10}, {base.x - 3, base.y - 17}, 2.5, a);
        c.line({base.x + 8, base.y - 13}, {base.x + 9, base.y - 21}, 2.5, a);
    }
}

void bird(Canvas& c, const Species& s, int frame) {
    const double legL = 14 * s.legs, bulk = s.bulk;
    const double p = swing(frame);
    // A swimmer (legs too short to show) paddles: its body rides up mid-stroke
    // and its neck sways with the feet, so the walk frames differ.
    const bool swimmer = s.legs <= 0.25;
    // Legs and half the body height put the centre above the ground, as in quad(). For the swan
    // that is -(2.8 + 14) = -16.8, and -18.8 in the middle walk frame.
    const double by = -(legL + 14 * bulk) - (swimmer && !eating(frame) && p == 0 ? 2 : 0);
    const Color legColor = s.key && std::string(s.key) == "flamingo" ? Color{230, 110, 140} : Color{230, 160, 50};
    // Of the birds in the table only the swan, at 0.2, is a swimmer; the duck's 0.3 still walks.
    // The near leg is drawn second and has a toe pointing left.
    if (!swimmer) {
        c.line({2, by + 8}, {2 + p * 6, 0}, 2.5, scaled(legColor, 0.85));
        c.line({-3, by + 8}, {-3 - p * 6, 0}, 2.5, legColor);
        c.line({-3 - p * 6, -1}, {-9 - p * 6, -1}, 2.5, legColor);
    } else if (!eating(frame)) {
        // The two feet move in opposite directions, close to the waterline; an eating swimmer
        // shows none.
        c.line({4 + p * 5, -2}, {-1 + p * 5, -1}, 3, scaled(legColor, 0.85));
        c.line({-2 - p * 5, -2}, {-8 - p * 5, -1}, 3, legColor);
    }
    c.polygon({{14 * bulk, by - 4}, {30 * bulk, by - 12}, {26 * bulk, by + 4}}, scaled(s.main, 0.85));  // tail
    c.ellipse(0, by, 20 * bulk, 13 * bulk, s.main);
    c.ellipse(-3, by + 4 * bulk, 13 * bulk, 7 * bulk, s.belly);
    c.ellipse(5, by - 2, 12 * bulk, 8 * bulk, scaled(s.main, 0.85));  // wing
    const double neck = s.neck * 40;
    // The eating position is fixed near the ground, so long and short necks alike reach it.
    // Otherwise the neck length lifts the head and draws it slightly forward.
    Pt head = eating(frame) ? Pt{-22 * bulk, -7} : Pt{-14 * bulk - neck * 0.2 + (swimmer ? p * 3 : 0), by - 8 - neck};
    c.line({-12 * bulk, by - 4}, head, 6 * bulk, s.main);
    const double hr = 7 * std::sqrt(bulk);
    // The head takes the belly colour when that is clearly greener than the body (by more than 40)
    // and low in red. This is how the green that speciesOf() sets for "male" gets here; a body
    // whose own green is 110 or more keeps its main colour.
    c.circle(head.x, head.y, hr, s.features & BigBeak ? s.main : (s.belly.g > s.main.g + 40 && s.body == Body::Bird && s.belly.r < 100 ? s.belly : s.main));
    if (s.features & Comb) c.polygon({{head.x - 3, head.y - hr * 0.7}, {head.x + 4, head.y - hr * 0.8}, {head.x, head.y - hr * 1.6}}, {220, 40, 40});
    // Stretches the beak in both directions: its tip lies 0.7 + 1.1 * 2.4 = 3.34 head radii out
    // instead of 1.8.
    const double beak = s.features & BigBeak ? 2.4 : 1;
    c.polygon({{head.x - hr * 0.7, head.y - hr * 0.3 * beak}, {head.x - hr * (0.7 + 1.1 * beak), head.y + hr * 0.2}, {head.x - hr * 0.7, head.y + hr * 0.45}},
              s.features & BigBeak ? Color{245, 150, 40} : Color{235, 160, 50});
    eye(c, head.x - hr * 0.2, head.y - hr * 0.2, hr * 0.28);
}

void penguin(Canvas& c, const Species& s, int frame) {
    const double p = swing(frame);
    // Eating bends the head 8 units forward and 12 down, from (-4, -52) to (-12, -40).
    const double tilt = eating(frame) ? 8 : 0;
    c.ellipse(-4 + p * 2, -2, 6, 3, {240, 160, 50});
    c.ellipse(6 - p * 2, -2, 6, 3, {240, 160, 50});
    // The belly ellipse comes after the body, so it stays a clear patch even when the body carries
    // a pattern from a donor.
    c.ellipse(0, -26, 16, 24, s.main, markPaint(s, s.main));
    c.ellipse(-3, -23, 10, 19, s.belly);
    c.ellipse(10, -28 + p * 2, 4, 14, scaled(s.main, 0.8));
    const Pt head{-4 - tilt, -52 + tilt * 1.5};
    c.circle(head.x, head.y, 11, s.main);
    c.circle(head.x - 3, head.y + 2, 6, s.belly);
    eye(c, head.x - 4, head.y - 2, 2.5);
    c.polygon({{head.x - 9, head.y}, {head.x - 17, head.y + 3}, {head.x - 9, head.y + 5}}, {240, 160, 50});
}

void fish(Canvas& c, const Species& s, int frame) {
    const double p = swing(frame);
    const double bulk = s.bulk;
    const bool tall = s.features & TallFins;
    const double rx = 26 * bulk, ry = (tall ? 18 : 12) * bulk;
    // Keeps the lower edge of the body 14 units above the ground line, so a fish appears to float:
    // with ry 12 the centre is at -26.
    const double cy = -ry - 14;
    const double tilt = eating(frame) ? 6 : 0;  // nose down while eating
    const Color fin = scaled(s.main, 0.8);
    // Both tips of the tail move by the same 4 units while its root stays put, which makes it
    // beat.
    c.polygon({{rx * 0.8, cy}, {rx * 1.5, cy - ry * 0.8 + p * 4}, {rx * 1.5, cy + ry * 0.8 + p * 4}}, fin);
    if (tall) {
        c.polygon({{-rx * 0.3, cy - ry * 0.8}, {rx * 0.5, cy - ry * 2.0}, {rx * 0.5, cy - ry * 0.5}}, fin);
        c.polygon({{-rx * 0.3, cy + ry * 0.8}, {rx * 0.5, cy + ry * 2.0}, {rx * 0.5, cy + ry * 0.5}}, fin);
    } else {
        c.polygon({{-rx * 0.2, cy - ry * 0.8}, {rx * 0.3, cy - ry * 1.6}, {rx * 0.5, cy - ry * 0.6}}, fin);
    }
    // Only the two nose points include tilt, so the snout dips 6 units while the rest of the
    // outline stays level.
    c.polygon({{-rx * 0.95, cy + tilt - ry * 0.2}, {-rx * 0.3, cy - ry}, {rx * 0.5, cy - ry * 0.85}, {rx * 0.95, cy},
               {rx * 0.5, cy + ry * 0.85}, {-rx * 0.3, cy + ry}, {-rx * 0.95, cy + tilt + ry * 0.2}},
              s.main, markPaint(s, s.main));
    // The neon fish wears its belly colour as a stripe along the side instead of a patch below.
    if (s.key && std::string(s.key) == "neon-fish") c.rect(-rx * 0.7, cy - 2, rx * 1.4, 4, s.belly);
    else c.ellipse(-rx * 0.1, cy + ry * 0.45, rx * 0.6, ry * 0.35, s.belly);
    // At least 2 units, so the eye does not vanish on a slim body; the eye follows half of the dip
    // of the nose.
    eye(c, -rx * 0.6, cy - ry * 0.25 + tilt * 0.5, std::max(2.0, ry * 0.22));
    if (eating(frame)) {
        c.circle(-rx * 1.15, cy + tilt, 2.5, {200, 230, 255});
        c.circle(-rx * 1.3, cy - 8 + tilt, 1.8, {200, 230, 255});
    }
}

void reptile(Canvas& c, const Species& s, int frame) {
    const double p = swing(frame), bulk = s.bulk;
    const double by = -10 * bulk;
    const Color far = scaled(s.main, 0.8);
    // A bent leg: the knee is 4 units ahead of the hip and the foot 7, both shifted by the stride.
    // Far legs are drawn before the body and near ones at the end, with diagonal pairs in step as
    // in quad().
    auto leg = [&](double x, double phase, Color col) {
        c.polyline({{x, by + 2}, {x + phase * 5 - 4, -4}, {x + phase * 5 - 7, 0}}, 4 * bulk, col);
    };
    leg(-14 * bulk, -p, far);
    leg(12 * bulk, p, far);
    const auto paint = markPaint(s, s.main);
    // Matched by key, so the tail stays blue whatever tint the name gives the body.
    const Color tailColor = s.key && std::string(s.key) == "blue-tailed-lizard" ? Color{60, 120, 230} : s.main;
    if (s.features & LongTail) {
        c.polyline({{22 * bulk, by}, {36 * bulk, by - 2}, {42 * bulk, by - 10}, {36 * bulk, by - 16}, {32 * bulk, by - 10}}, 4, tailColor);
    } else {
        c.polygon({{16 * bulk, by - 5 * bulk}, {48 * bulk, by + 4}, {16 * bulk, by + 5 * bulk}}, tailColor);
    }
    c.ellipse(0, by, 24 * bulk, 7 * bulk, s.main, paint);
    c.ellipse(0, by + 3 * bulk, 18 * bulk, 3 * bulk, s.belly);
    // Six teeth, 7 units apart before scaling, each 6 wide and 4 high, along the top of the back.
    if (s.features & Plates)
        for (int i = 0; i < 6; ++i) c.polygon({{-16 * bulk + i * 7 * bulk, by - 6 * bulk}, {-10 * bulk + i * 7 * bulk, by - 6 * bulk}, {-13 * bulk + i * 7 * bulk, by - 10 * bulk}}, scaled(s.main, 0.75));
    const double drop = eating(frame) ? 5 * bulk : 0;
    const bool gator = s.key && std::string(s.key) == "alligator";
    // The snout's tip lies 24 + snoutL units out: 44 for the alligator and 33 for the others.
    const double snoutL = gator ? 20 : 9;
    c.polygon({{-18 * bulk, by - 6 * bulk}, {-(24 + snoutL) * bulk, by - 2 * bulk + drop}, {-(24 + snoutL) * bulk, by + 2 * bulk + drop}, {-18 * bulk, by + 5 * bulk}}, s.main, paint);
    c.ellipse(-24 * bulk, by - 1 + drop / 2, 8 * bulk, 6 * bulk, s.main);
    // Only the alligator opens its mouth to eat: this stroke is a lower jaw, angled down away from
    // the snout.
    if (eating(frame) && gator) c.line({-26 * bulk, by + 4 * bulk + drop}, {-(24 + snoutL) * bulk, by + 7 * bulk + drop * 1.4}, 2.5 * bulk, s.main);
    eye(c, -25 * bulk, by - 4 * bulk + drop / 2, 2.2 * bulk, s.key && std::string(s.key) == "chameleon" ? Color{200, 120, 30} : Color{25, 25, 30});
    leg(-18 * bulk, p, s.main);
    leg(10 * bulk, -p, s.main);
}

void snake(Canvas& c, const Species& s, int frame) {
    // 2.1 is about a third of a full turn (6.28 / 3), so three frames make one even cycle of the
    // wave. Eating frames reuse the same three body poses.
    const double phase = (frame % 3) * 2.1;
    std::vector<Pt> pts;
    for (int i = 0; i <= 24; ++i) {
        const double x = -28 + i * 2.6;
        // The wave grows towards the tail: its height is 6 * 0.3 = 1.8 at the head end and 6 * 1.3
        // = 7.8 at the last point.
        pts.push_back({x, -8 - std::sin(i * 0.45 + phase) * 6 * (i / 24.0 + 0.3)});
    }
    const auto paint = markPaint(s, s.main);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        // Tapers from 8.7 units behind the head to 2.3 at the tail. It would reach zero past 32
        // segments, so a longer body needs a smaller step.
        const double w = 9 - i * 0.28;
        // line() takes one colour, so the bands are chosen per segment, from its x: at -25.4 the
        // remainder of 74.6 / 12 is 2.6, below 3.5, so it is marked. This uses markColor whatever
        // the species' marking is.
        c.line(pts[i - 1], pts[i], w, std::fmod(pts[i].x + 100, 12) < 3.5 ? s.markColor : s.main);
    }
    // Attached to the first body point, so the head moves with the wave; eating pins it near the
    // ground.
    const Pt head{pts[0].x - 4, eating(frame) ? -4 : pts[0].y - 6};
    c.ellipse(head.x, head.y, 8, 5.5, s.main, paint);
    eye(c, head.x - 2, head.y - 2, 1.8);
    if (eating(frame)) c.polyline({{head.x - 7, head.y + 1}, {head.x - 12, head.y + 1}, {head.x - 14, head.y - 1}}, 1.2, {220, 40, 50});
}

void frog(Canvas& c, const Species& s, int frame) {
    // The height of the jump in the three walk frames. The test on frame also keeps the index
    // inside the array, and eating frames stay on the ground.
    const double hop = frame < 3 ? std::array<double, 3>{0, 7, 3}[frame] : 0;
    const auto paint = markPaint(s, s.main);
    // A faint shadow without the hop in its position; it stays on the ground while the body rises,
    // which makes the jump readable.
    c.ellipse(0, -1, 14, 3, {0, 0, 0, 40});
    // The back leg rises by only 0.3 of the hop, so it trails below the body and looks stretched.
    c.ellipse(10, -9 - hop * 0.3, 10, 8, scaled(s.main, 0.85));                         // back leg
    c.line({10, -4 - hop * 0.3}, {-2 + hop, -1}, 3, scaled(s.main, 0.8));                // foot
    c.ellipse(0, -14 - hop, 16, 11, s.main, paint);
    c.ellipse(-2, -10 - hop, 11, 5, s.belly);
    // The upper end follows the body and the foot stays at -1, so the leg lengthens as the frog
    // rises.
    c.line({-10, -10 - hop}, {-13, -1}, 3, s.main);                                      // front leg
    const bool redEyes = s.key && std::string(s.key) == "red-eyed-tree-frog";
    // Each eye sits on a bump in the body colour that sticks out above the head.
    for (double x : {-10.0, -2.0}) {
        c.circle(x, -25 - hop, 4.5, s.main);
        eye(c, x, -25 - hop, 3, redEyes ? Color{220, 30, 30} : Color{25, 25, 30});
    }
    c.line({-16, -17 - hop}, {-8, -16 - hop}, 1.2, scaled(s.main, 0.5));
    if (eating(frame)) c.line({-16, -16}, {-30, -6}, 1.8, {235, 100, 120});
}

void turtle(Canvas& c, const Species& s, int frame) {
    const double p = swing(frame);
    const bool flippers = s.features & Flippers;
    // Head, limbs and tail use the belly colour; the main colour is kept for the shell.
    const Color skin = s.belly;
    // Flippers slide as flat ellipses, while legs pivot from a fixed top and swing only the foot.
    // Two are drawn before the shell and two after it, for far and near side.
    auto limb = [&](double x, double phase) {
        if (flippers) c.ellipse(x + phase * 3, -5, 9, 3.5, skin);
        else c.line({x, -8}, {x + phase * 4, 0}, 5, skin);
    };
    limb(-14, -p);
    limb(12, p);
    c.polygon({{22, -8}, {30, -4}, {22, -3}}, skin);
    const double drop = eating(frame) ? 6 : 0;
    c.line({-18, -10}, {-26, -14 + drop}, 6, skin);
    c.ellipse(-29, -15 + drop, 7, 5.5, skin);
    eye(c, -31, -17 + drop, 1.6);
    // A dome with plates.
    c.ellipse(0, -12, 24, 16, scaled(s.main, 0.8));
    // Darker seams split the dome into plates of about 12 by 9 units. Adding 30 keeps both
    // coordinates positive over the whole ellipse, so fabs does not mirror the grid. The species'
    // own marking plays no part here.
    c.ellipse(0, -13, 21, 13, s.main, [&s](double x, double y) {
        const double hx = std::fmod(std::fabs(x + 30), 12), hy = std::fmod(std::fabs(y + 30), 9);
        return hx < 1.5 || hy < 1.3 ? scaled(s.main, 0.65) : s.main;
    });
    c.rect(-24, -8, 48, 3, scaled(s.main, 0.6));
    limb(-18, p);
    limb(16, -p);
}

void biped(Canvas& c, const Species& s, int frame) {
    const double p = swing(frame);
    const Color far = scaled(s.main, 0.82);
    // The far leg takes -p and the near one, drawn after the body, +p, so the two stride in
    // opposite directions.
    c.polyline({{6, -30}, {8 - p * 6, -14}, {4 - p * 8, 0}}, 8, far);
    c.polygon({{12, -44}, {48, -26}, {14, -30}}, s.main);  // tail
    c.ellipse(2, -40, 18, 14, s.main, markPaint(s, s.main));
    c.ellipse(-1, -35, 12, 7, s.belly);
    c.polyline({{0, -30}, {2 + p * 6, -14}, {-2 + p * 8, 0}}, 9, s.main);
    // Uses the same offset as the end of the near leg, p * 8, and must change with it or the foot
    // comes off.
    c.line({-2 + p * 8, -1}, {-8 + p * 8, -1}, 6, scaled(s.main, 0.6));
    // Eating swings the head from above the body to low in front; the neck stroke below connects
    // either position.
    const Pt head = eating(frame) ? Pt{-26, -18} : Pt{-18, -58};
    c.line({-10, -46}, head, 11, s.main);
    c.ellipse(head.x - 4, head.y, 15, 9, s.main);
    c.line({head.x - 16, head.y + 4}, {head.x + 4, head.y + 5}, 1.5, scaled(s.main, 0.5));
    eye(c, head.x - 4, head.y - 4, 2.5);
    c.line({-14, -38}, {-20, -32}, 3, s.main);  // a small arm
}

void hopper(Canvas& c, const Species& s, int frame) {
    // Jump heights of the walk frames, guarded against a larger index as in frog().
    const double hop = frame < 3 ? std::array<double, 3>{0, 8, 3}[frame] : 0;
    // The tail's root rises with the hop while its tip stays at (38, -2), so it pivots on the
    // ground.
    c.polygon({{8, -18 - hop}, {38, -2}, {8, -8 - hop}}, scaled(s.main, 0.9));  // tail on the ground
    c.ellipse(-2 + hop * 0.3, -3, 12, 3.5, scaled(s.main, 0.7));                 // feet
    c.ellipse(4, -14 - hop, 10, 9, scaled(s.main, 0.9));                          // haunch
    c.ellipse(-2, -30 - hop, 12, 19, s.main);
    c.ellipse(-6, -27 - hop, 7, 13, s.belly);
    // The eating position needs no hop term, because hop is 0 in those frames.
    const Pt head = eating(frame) ? Pt{-20, -12} : Pt{-8, -54 - hop};
    c.ellipse(head.x, head.y, 9, 7, s.main);
    c.ellipse(head.x - 7, head.y + 2, 5, 4, s.belly);
    c.ellipse(head.x + 3, head.y - 10, 2.5, 7, scaled(s.main, 0.85));
    eye(c, head.x - 3, head.y - 2, 2);
    c.line({-10, -38 - hop}, {-16, -30 - hop}, 3, s.main);
}

// The drawing's extent in its own units (x from the left, y up from the feet).
struct Extent {
    double x0, x1, height;
};
// Bounds fitted to the shapes the functions above draw. drawCreature() scales by them, so a change
// to a body's geometry has to be matched here: too small a box lets parts run out of the frame,
// too large a one shrinks the animal.
Extent extentOf(const Species& s) {
    switch (s.body) {
        case Body::Quad: {
            const double legL = 22 * s.legs, bodyH = 24 * s.bulk;
            // For the giraffe: legs 33, body 21.6, head 14, neck 67.2 and horns 18 make 153.8. Any
            // of the four features adds the same 18 once.
            const double top = legL + bodyH + 14 + s.neck * 42 + ((s.features & (Horn | Antlers | Horns | Wings)) ? 18 : 0);
            return {-26 * s.bulk - 20 - s.neck * 10 - ((s.features & Trunk) ? 10 : 0), 30 * s.bulk + 24, top};
        }
        case Body::Bird: return {-30 * s.bulk - s.neck * 10, 32 * s.bulk, 14 * s.legs + 14 * s.bulk + 20 + s.neck * 40};
        case Body::Penguin: return {-20, 16, 64};
        case Body::Fish: return {-30 * s.bulk, 40 * s.bulk, (s.features & TallFins ? 18 * 2.2 : 12 * 2.2) * s.bulk + 16};
        case Body::Reptile: return {-36 * s.bulk - (s.key && std::string(s.key) == "alligator" ? 12 : 0), 48 * s.bulk, 24 * s.bulk};
        case Body::Snake: return {-38, 36, 26};
        case Body::Frog: return {-30, 22, 40};
        case Body::Turtle: return {-38, 32, 32};
        case Body::Biped: return {-48, 48, 70};
        case Body::Hopper: return {-30, 38, 64};
    }
    // Reached only for a value outside the enum, and gives the function a result on that path too.
    return {-50, 50, 80};
}

}  // namespace

// Resolves the name to a species, fits its extent into w by h, draws the frame in the species' own
// units and puts the caller's transform back. The same name gives the same scale in every frame,
// so the animal does not change size while it moves.
void drawCreature(Canvas& c, const std::string& name, int w, int h, int frame) {
    const Species s = speciesOf(name);
    const Extent ex = extentOf(s);
    // The smaller ratio wins, so the animal fits both ways without distortion. A horse is 104.5
    // wide and 81.1 high; in a 100 by 100 frame that allows 0.90 and 1.16, so k is 0.90. The
    // divisors are positive for the table's species.
    const double k = std::min(w * 0.94 / (ex.x1 - ex.x0), h * 0.94 / ex.height);
    // Feet at the bottom centre of the frame, where the map stands the animal.
    const auto saved = c.transform(w / 2.0 - (ex.x0 + ex.x1) / 2 * k, h - h * 0.03, k);
    switch (s.body) {
        case Body::Quad: quad(c, s, frame); break;
        case Body::Bird: bird(c, s, frame); break;
        case Body::Penguin: penguin(c, s, frame); break;
        case Body::Fish: fish(c, s, frame); break;
        case Body::Reptile: reptile(c, s, frame); break;
        case Body::Snake: snake(c, s, frame); break;
        case Body::Frog: frog(c, s, frame); break;
        case Body::Turtle: turtle(c, s, frame); break;
        case Body::Biped: biped(c, s, frame); break;
        case Body::Hopper: hopper(c, s, frame); break;
    }
    // Needed because transforms add up: without it the next drawing in the cell would be shifted
    // and scaled by this one as well.
    c.restore(saved);
}

}  // namespace placeholders
