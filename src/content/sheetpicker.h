// The sheet loader: a sheet name becomes a sprite sheet (its layout and its
// picture, built in or fetched before), and a sheet hands out animated sprites.
// A sheet whose layout or picture is not on the device falls back to the
// default item's one-frame sheet, so a caller always gets a usable sheet. The
// loader starts no download and caches nothing.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sprites.h"

namespace content::sheetpicker {

// A named sequence: first frame (from 1 within the sprite's run), frame count,
// milliseconds for one pass, passes (0: without end, 1: once).
struct Clip {
    int first = 1;
    int count = 1;
    double timeMs = 1000;
    int loops = 0;
};
using NamedSequences = std::map<std::string, Clip>;
// The single form: one sequence "all" over the whole run.
struct AllSequence {
    double timeMs = 1000;
    int loops = 0;
};

// The point of a sprite that its position names: "c" (centre), "tl", "tc",
// "tr", "cr", "br", "bc", "bl", "cl". Any other key is the centre.
platform::RefPoint referencePoint(const std::string& key);

class SheetSprite : public platform::Sprite {
public:
    // Prepares the sequence (from its first frame) and plays it.
    void playClip(const std::string& sequence);
    // Plays the sequence already prepared.
    void playClip();
    // Reference point by key, the scale multiplied by `scale` on both axes, the
    // reference point moved to (x, y) (the middle of the screen when absent),
    // and visible.
    void show(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt, double scale = 1,
              const std::string& ref = "c");
    // Off at (-5000, -5000) and invisible.
    void hide();
    // For a sprite of exactly one frame: its stored size as a box round the
    // origin, corners top left, top right, bottom right, bottom left, x then y.
    std::optional<std::array<int, 8>> getShape() const;

private:
    friend class SheetHandle;
    explicit SheetSprite(std::shared_ptr<platform::SpriteSet> set) : platform::Sprite(std::move(set)) {}
    std::optional<std::pair<long long, long long>> singleFrameSize_;
};
using SheetSpritePtr = std::shared_ptr<SheetSprite>;

class SheetHandle {
public:
    // The frames' names in layout order (position from 1 = frame number), and
    // each name's stored width and height (the last frame of a name decides).
    std::vector<std::string> frameNames;
    std::map<std::string, std::pair<long long, long long>> frameSizes;

    std::shared_ptr<platform::SpriteSheet> getSheet() const { return sheet_; }
    // Disposes the platform sheet.
    void remove();

    // A sprite over the frames whose names begin with `prefix` (they stand
    // together in a layout), shown at the middle of the screen when `visible`,
    // hidden otherwise; it is put on the stage for the caller to move into its
    // group. Nothing when no frame name begins with the prefix.
    SheetSpritePtr grabSprite(const std::string& prefix, bool visible) const;
    SheetSpritePtr grabSprite(const std::string& prefix, bool visible, const NamedSequences& sequences) const;
    SheetSpritePtr grabSprite(const std::string& prefix, bool visible, const AllSequence& sequence) const;

private:
    friend std::shared_ptr<SheetHandle> grabSheet(const std::string&, const std::string&);
    SheetSpritePtr makeSprite(const std::string& prefix, bool visible, const NamedSequences* named,
                              const AllSequence* all) const;
    std::shared_ptr<platform::SpriteSheet> sheet_;
};
using SheetHandlePtr = std::shared_ptr<SheetHandle>;

// The sheet of layout "<name>.lua" and picture "<name><ext>"; the default
// item's sheet when either is not on the device or they do not fit together.
// Never nothing.
SheetHandlePtr grabSheet(const std::string& name, const std::string& ext = ".png");

}  // namespace content::sheetpicker
