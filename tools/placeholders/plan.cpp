// Choosing what a picture shows: the list's draw key, then the avatar names,
// the catalogue, the store/training/cleaning suffixes, the icon names, and
// last the list's own shape with its label.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "draw.h"

namespace placeholders {

namespace {

// The size test must come first: the subtraction is unsigned and would wrap for a string shorter
// than its tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

std::string stemOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }

// Generic doubles as "no drawing for this category": itemPlan() turns it into a false result.
Art mapArt(const std::string& category) {
    if (category == "animal") return Art::Creature;
    if (category == "habitat" || category == "multihabitat") return Art::Habitat;
    if (category == "build") return Art::Building;
    if (category == "deco" || category == "floordeco" || category == "walldeco" || category == "wall" ||
        category == "doors")
        return Art::Decoration;
    if (category == "sidewalk" || category == "flooring") return Art::Tile;
    if (category == "food") return Art::Food;
    return Art::Generic;
}

// The plan of an item's own picture (the map picture of a store drawing).
bool itemPlan(const std::string& stem, const Catalogue& catalogue, Plan& p) {
    // A known item whose category has no drawing also ends in false, but p.item is filled by then
    // and stays so.
    const ItemInfo* info = catalogue.find(stem);
    if (!info) return false;
    p.item = *info;
    p.subject = stem;
    p.art = mapArt(info->category);
    // A food's title says what it is when its picture's name does not ("boomgoal").
    if (info->category == "food") p.subject = stem + " " + info->title;
    // mapArt() gives Generic for these two, so the icon must be set here for the function to
    // succeed; the category itself becomes the icon's name.
    if (info->category == "coin" || info->category == "buck") {
        p.art = Art::Icon;
        p.subject = info->category;
    }
    return p.art != Art::Generic;
}

}  // namespace

// Flattens what the plan holds into one text. An inner plan adds its own signature and size, so a
// card's text changes with the drawing on it, and wall outlines are folded into one hash to keep
// the text short.
std::string Plan::signature() const {
    std::string s = std::to_string(static_cast<int>(art)) + "|" + subject + "|" + item.signature() + "|" +
                    std::to_string(base.r) + "," + std::to_string(base.g) + "," + std::to_string(base.b) + "|" + label;
    if (inner) s += "|(" + inner->signature() + ")" + std::to_string(innerW) + "x" + std::to_string(innerH);
    if (!walls.empty()) {
        std::string outline;
        for (const auto& wall : walls)
            for (const Pt& q : wall) outline += std::to_string(q.x) + "," + std::to_string(q.y) + ";";
        s += "|walls" + std::to_string(fnv1a(outline));
    }
    return s;
}

// The first test that matches returns, so their order settles overlaps: a draw key beats every
// name, and a catalogue entry beats a suffix. For "lion-store.png" with "lion.png" listed, the
// base is "lion", the inner plan is that of "lion.png", and the result is a Store card around it.
Plan planFor(const Entry& e, const Catalogue& catalogue, const FindEntry& findEntry) {
    Plan p;
    const std::string stem = stemOf(e.file);
    p.subject = stem;
    // Without a listed colour the base is derived from the whole file string, not the stem;
    // listedColor keeps the two cases apart.
    p.base = e.color.value_or(hashColor(e.file));
    p.listedColor = e.color.has_value();
    if (!e.drawn()) return p;

    if (e.draw) {
        // A key that matches none of the names below is taken as the name of an icon.
        const std::string& d = *e.draw;
        p.item.name = stem;
        if (e.tiles) p.item.xtiles = e.tiles->first, p.item.ytiles = e.tiles->second;
        if (d == "habitat") p.art = Art::Habitat;
        else if (d == "building") p.art = Art::Building;
        else if (d == "decoration") p.art = Art::Decoration;
        else if (d == "tile") p.art = Art::Tile;
        else if (d == "creature") p.art = Art::Creature;
        else if (d == "food") p.art = Art::Food;
        else if (d == "panel") p.art = Art::Panel;
        else if (d == "button") p.art = Art::Button;
        else if (d == "avatar") p.art = Art::Avatar;
        else if (d == "splash") p.art = Art::Splash;
        else if (d == "generic") p.art = Art::Generic;
        else if (d == "maze") {
            p.art = Art::Maze;
            // With no outlines under this name the walls stay empty and drawArt() paints only the
            // plain background.
            if (const auto* walls = catalogue.walls(stem + "_physics"))
                for (const auto& outline : *walls) {
                    std::vector<Pt> pts;
                    for (const auto& [x, y] : outline) pts.push_back({x, y});
                    p.walls.push_back(std::move(pts));
                }
        }
        else p.art = Art::Icon, p.subject = d;
        // makeLabels() takes its text from the plan for these two kinds only.
        if (p.art == Art::Generic || p.art == Art::Splash) p.label = e.label.value_or(stem);
        return p;
    }
    if (isAvatarPicture(stem)) {
        p.art = Art::Avatar;
        return p;
    }
    if (itemPlan(stem, catalogue, p)) {
        // A footprint given in the list overrides the catalogue's.
        if (e.tiles) p.item.xtiles = e.tiles->first, p.item.ytiles = e.tiles->second;
        return p;
    }
    // Store, training and cleaning pictures show the item they belong to.
    for (const char* suffix : {"-store", "-training", "-clean"}) {
        if (!endsWith(stem, suffix)) continue;
        // For example "lion-store" has 10 characters and the suffix 6, which leaves "lion".
        const std::string base = stem.substr(0, stem.size() - std::string(suffix).size());
        auto inner = std::make_shared<Plan>();
        const Entry* picture = findEntry(base + ".png");
        if (picture) {
            *inner = planFor(*picture, catalogue, findEntry);
            // The picture's listed size is kept so that drawFitted() can preserve its proportions.
            p.innerW = picture->width();
            p.innerH = picture->height();
        } else if (itemPlan(base, catalogue, *inner)) {
            // No listed picture gives a size here, so a square is assumed.
            p.innerW = p.innerH = 100;
        } else if (startsWith(base, "prize")) {
            // An award's store picture whose own picture is named otherwise: the award.
            inner->art = Art::Building;
            inner->subject = inner->item.name = base;
            inner->item.xtiles = inner->item.ytiles = 2;
            p.innerW = 176;
            p.innerH = 132;
        } else if (std::string(suffix) == "-training") {
            // A training picture of no one animal: a creature of its own.
            inner->art = Art::Creature;
            inner->subject = base;
            p.innerW = p.innerH = 100;
        } else {
            // No other suffix can match the same stem, so the search ends and the tests below see
            // the full stem.
            break;
        }
        // A generic shape is not worth framing. p.inner is still empty, so the stem goes on to the
        // icon and label tests.
        if (inner->art == Art::Generic) break;
        // Must be copied before inner is moved away below.
        p.item = inner->item;
        p.subject = base;
        if (std::string(suffix) == "-clean") {
            p.art = Art::Backdrop;
            return p;
        }
        // "-clean" has already returned, so whatever is not "-store" is "-training".
        p.art = std::string(suffix) == "-store" ? Art::Store : Art::Badge;
        p.inner = std::move(inner);
        return p;
    }
    std::string icon;
    if (iconFor(stem, icon)) {
        p.art = Art::Icon;
        p.subject = icon;
        return p;
    }
    if (stem == "dialog" || startsWith(stem, "panel")) {
        p.art = Art::Panel;
        return p;
    }
    // "bar" needs no separator before it and so matches broadly; the icon names get their chance
    // first.
    if (startsWith(stem, "button") || endsWith(stem, "bar")) {
        p.art = Art::Button;
        return p;
    }
    p.label = e.label.value_or(stem);
    return p;
}

// The border is made by painting the full shape in a darker colour and a smaller one over it.
void drawShape(Canvas& c, Shape shape, Color fill, int border, int w, int h) {
    const Color edge = scaled(fill, 0.6);
    const double b = border;
    switch (shape) {
        case Shape::Rect:
            c.rect(0, 0, w, h, edge);
            c.rect(b, b, w - 2 * b, h - 2 * b, fill);
            break;
        case Shape::Round: {
            // Taking the border off the radius keeps both corners concentric: 100 x 60 with border
            // 2 gives radii 12 and 10. A border wider than the radius gives square inner corners.
            const double r = std::min(w, h) * 0.2;
            c.roundRect(0, 0, w, h, r, edge);
            c.roundRect(b, b, w - 2 * b, h - 2 * b, std::max(0.0, r - b), fill);
            break;
        }
        case Shape::Circle:
            c.ellipse(w / 2.0, h / 2.0, w / 2.0, h / 2.0, edge);
            c.ellipse(w / 2.0, h / 2.0, w / 2.0 - b, h / 2.0 - b, fill);
            break;
        case Shape::Diamond: {
            // The side tips must move in by more than b for a sloping edge to be b thick: at 100 x
            // 100 with b = 5, k is 5 * 141.4 / 100 = 7.07. The top and bottom tips move by k * h /
            // w, which keeps the edges parallel. When the insets would meet, only the edge colour
            // is painted.
            const double k = b * std::hypot(w, h) / std::max(1, std::min(w, h));
            c.polygon({{w / 2.0, 0}, {double(w), h / 2.0}, {w / 2.0, double(h)}, {0, h / 2.0}}, edge);
            if (k * 2 < std::min(w, h))
                c.polygon({{w / 2.0, k * h / w}, {w - k, h / 2.0}, {w / 2.0, h - k * h / w}, {k, h / 2.0}}, fill);
            break;
        }
    }
}

namespace {

// The inner drawing fitted into the box, keeping its proportions, at the box's bottom centre.
void drawFitted(Canvas& c, const Entry& e, const Plan& inner, int iw, int ih, double bx, double by, double bw,
                double bh) {
    // The tighter direction sets the scale: 176 x 132 in an 80 x 80 box gives k = 0.4545, so the
    // drawing is 80 x 60 and starts 20 below the box's top.
    const double k = std::min(bw / iw, bh / ih);
    const auto saved = c.transform(bx + (bw - iw * k) / 2, by + (bh - ih * k), k);
    // The inner drawing is shown at frame 0 whatever frame the outer picture is at.
    drawArt(c, e, inner, iw, ih, 0);
    c.restore(saved);
}

}  // namespace

// Draws one frame with its corner at 0,0. Store and Badge dereference p.inner, which planFor()
// sets together with those kinds; they come back here through drawFitted(), which restores the
// transform after each nested drawing.
void drawArt(Canvas& c, const Entry& e, const Plan& p, int w, int h, int frame) {
    switch (p.art) {
        case Art::Habitat: drawHabitat(c, p, w, h); break;
        case Art::Building: drawBuilding(c, p, w, h); break;
        case Art::Decoration: drawDecoration(c, p, w, h, frame); break;
        case Art::Tile: drawTile(c, p, w, h); break;
        case Art::Backdrop: drawBackdrop(c, p, w, h); break;
        case Art::Creature: drawCreature(c, p.subject, w, h, frame); break;
        case Art::Avatar: drawAvatar(c, p.subject, w, h, frame); break;
        case Art::Food: drawFood(c, p.subject, w, h); break;
        case Art::Icon: drawIcon(c, p.subject, p.base, w, h, frame); break;
        case Art::Panel: drawPanel(c, p.base, w, h); break;
        case Art::Button: drawButton(c, p.base, w, h); break;
        case Art::Splash: drawSplash(c, p.base, w, h); break;
        case Art::Store: {
            // A pale card with the drawing on a tinted panel; no name (the store shows the title).
            const Color card{250, 246, 232};
            drawShape(c, e.shape, card, std::max(1, std::min(w, h) / 40), w, h);
            // The panel is inset by 8% and the drawing by 10%, which leaves a small margin of tint
            // around it.
            c.roundRect(w * 0.08, h * 0.08, w * 0.84, h * 0.84, w * 0.1, lighter(p.base, 0.7));
            drawFitted(c, e, *p.inner, p.innerW, p.innerH, w * 0.1, h * 0.1, w * 0.8, h * 0.8);
            break;
        }
        case Art::Badge: {
            const double r = std::min(w, h) / 2.0;
            c.circle(w / 2.0, h / 2.0, r, scaled(p.base, 0.6));
            c.circle(w / 2.0, h / 2.0, r * 0.9, lighter(p.base, 0.6));
            // The box's half side is 0.62 r, so its corners lie 0.877 r from the centre, within
            // the inner disc of 0.9 r.
            drawFitted(c, e, *p.inner, p.innerW, p.innerH, w / 2.0 - r * 0.62, h / 2.0 - r * 0.62, r * 1.24,
                       r * 1.24);
            break;
        }
        case Art::Maze: {
            c.rect(0, 0, w, h, p.base);
            const Color wall = scaled(p.base, 0.55);
            // Wall points are centred on the origin in a 480 x 320 space: at w = 960, x = -240
            // lands on 0 and x = 240 on 960.
            const double kx = w / 480.0, ky = h / 320.0;
            for (const auto& outline : p.walls) {
                std::vector<Pt> pts;
                for (const Pt& q : outline) pts.push_back({(q.x + 240) * kx, (q.y + 160) * ky});
                c.polygon(pts, wall);
            }
            break;
        }
        case Art::Generic: {
            // makeLabels() repeats this choice of fill and the default border below to pick the
            // text colour and box, so they must change together.
            const Color fill = e.kind == "sheet" && frame % 2 ? lighter(p.base, 0.25) : p.base;
            drawShape(c, e.shape, fill, e.border.value_or(std::clamp(std::min(w, h) / 32, 1, 6)), w, h);
            break;
        }
    }
}

}  // namespace placeholders
