// What each placeholder picture shows, and the drawers of each kind of
// picture. A plan is made on the main thread from the list line, the
// catalogue and the picture's name; the drawing itself runs on any thread.
#pragma once

#include <memory>
#include <string>

#include "canvas.h"
#include "catalogue.h"
#include "lists.h"

namespace placeholders {

enum class Art {
    Generic,     // the list's shape in its colour, with its label
    Habitat,     // fenced ground of the footprint
    Building,    // iso block of the footprint with a roof or awning
    Decoration,  // the thing the name says, standing on its tile
    Tile,        // a ground texture the map turns onto one tile
    Creature,    // an animal: walk frames, then eat frames
    Avatar,      // a body, a piece of clothing or the walking body of an avatar
    Store,       // a drawing of the item with its name under it
    Badge,       // a drawing of the item in a round badge, no text
    Backdrop,    // the ground of the item's habitat, filling the picture
    Food,        // fruit, vegetables and leaves
    Icon,        // coin, buck, star, arrows, cross, checkmark, lock, tabs
    Panel,       // dialog and tutorial panels
    Button,      // button backgrounds and bars
    Splash,      // the loading screen: a zoo landscape under the game's name
    Maze,        // a tilt maze: its walls on plain ground
};

struct Plan {
    Art art = Art::Generic;
    std::string subject;  // the name the drawer reads (item, icon, part)
    ItemInfo item;        // catalogue facts, when the picture shows an item
    Color base;           // the list's colour or one from the name
    bool listedColor = false;
    std::string label;    // text drawn on the picture ("" for none)
    // Store and badge pictures: the drawing they show, at its own picture size.
    std::shared_ptr<Plan> inner;
    int innerW = 0, innerH = 0;
    // Maze pictures: the wall outlines, round the picture's centre in 480 x 320 points.
    std::vector<std::vector<Pt>> walls;
    std::string signature() const;
};

// A lookup of the other pictures in the lists (store pictures show the map picture).
using FindEntry = std::function<const Entry*(const std::string& file)>;
Plan planFor(const Entry& e, const Catalogue& catalogue, const FindEntry& findEntry);

// Draws frame `frame` (from 0) of a picture of w x h pixels at the canvas's
// current transform.
void drawArt(Canvas& c, const Entry& e, const Plan& plan, int w, int h, int frame);

// The drawers, by what they draw.
void drawHabitat(Canvas& c, const Plan& p, int w, int h);
void drawBuilding(Canvas& c, const Plan& p, int w, int h);
void drawDecoration(Canvas& c, const Plan& p, int w, int h, int frame);
void drawTile(Canvas& c, const Plan& p, int w, int h);
void drawBackdrop(Canvas& c, const Plan& p, int w, int h);
void drawCreature(Canvas& c, const std::string& name, int w, int h, int frame);
void drawAvatar(Canvas& c, const std::string& file, int w, int h, int frame);
bool isAvatarPicture(const std::string& stem);
void drawFood(Canvas& c, const std::string& name, int w, int h);
void drawIcon(Canvas& c, const std::string& icon, Color base, int w, int h, int frame);
bool iconFor(const std::string& stem, std::string& icon);
void drawPanel(Canvas& c, Color base, int w, int h);
void drawButton(Canvas& c, Color base, int w, int h);
void drawSplash(Canvas& c, Color base, int w, int h);
void drawShape(Canvas& c, Shape shape, Color fill, int border, int w, int h);

// Shapes shared by the drawers.
// An iso frame: footprint coordinates (u along the columns, v along the rows,
// z up, in tile units of 88 x 44 pixels at scale 1) to picture pixels.
struct Iso {
    double x0 = 0, y0 = 0, k = 1;  // the footprint's top corner, and the scale
    Pt at(double u, double v, double z = 0) const { return {x0 + (u - v) * 44 * k, y0 + (u + v) * 22 * k - z * k}; }
};
// The iso frame of a W x H footprint on a w x h picture. A picture of the zoo
// map (`onMap`) is drawn at the map's scale, standing on its tiles as the map
// puts it: the lower right corner of the footprint's bounds at the picture's
// bottom right corner. Its footprint may reach past the picture's left edge,
// and the room above it is what the picture has. Any other picture holds the
// whole footprint, centred at its bottom, with `height` pixels above it, made
// smaller when it must.
Iso isoFrame(int W, int H, int w, int h, double height, bool onMap);
// Whether the item's picture stands on the zoo map.
bool onZooMap(const ItemInfo& item);
// The largest row coordinate v (at most `v`) at which the point (u, v) of the
// footprint still lies `inset` pixels inside the picture's left edge.
double rowInside(const Iso& iso, double u, double v, double inset = 2);
// A box standing on the footprint rectangle (u0, v0)-(u1, v1), `z` high: the
// two front walls and the top in three shades of `wall` and `top`.
void isoBox(Canvas& c, const Iso& iso, double u0, double v0, double u1, double v1, double z, Color wall, Color top);
void isoDiamond(Canvas& c, const Iso& iso, double u0, double v0, double u1, double v1, Color color,
                const Canvas::Paint& paint = {});

}  // namespace placeholders
