// The display object of one placed item (animal, habitat, building,
// decoration, sidewalk tile): a group returned at once, which receives the
// item's sprite when both its layout and its picture are on the device. What
// the screen asks of it before then (clip, tint, touch handler) is remembered
// and applied when the sprite is made.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/itemsprite.h"
#include "platform/display.h"

namespace content::zooanimal {

struct Options {
    std::optional<std::string> animalname;       // the item's catalogue name
    std::optional<std::string> animaltheme;      // habitat theme appended to picture and sheet names
    std::optional<std::string> animalmaskimage;  // accepted, not read
    std::optional<std::string> animalmaskcolor;  // passed on to setColor, not read
    std::optional<std::string> animalmaskrgb;    // tint "r,g,b,a"; absent: no tint
    std::optional<std::string> frametype;        // a shared layout to fetch instead of the item's own
};

class ZooAnimal : public platform::Group {
public:
    // rgb absent: nothing. Otherwise the sprite's tint, or remembered until the
    // sprite is made (a later call replaces an earlier one).
    void setColor(const std::optional<std::string>& maskcolor, const std::optional<std::string>& rgb);
    // Plays the clip ("default", "walk", "eat"), or remembers it.
    void playClip(const std::string& name);
    // Forgets the sprite; it stays in the group and on screen.
    void releaseItem();
    void pause();
    // These two hide the display object's own: the sprite's touches go to
    // `handler` with this group as the event's target.
    void addTouchListener(platform::TouchListener handler);
    void removeTouchListener();

    // Where the sprite's reference point stands in the group ((0, 0) unless
    // set); the sprite made later stands there too.
    void setPictureOffset(platform::Point at);
    platform::Point pictureOffset() const { return pictureOffset_; }

    // Whether the sprite has been made (and not released).
    bool hasSprite() const { return item_ != nullptr; }

private:
    friend std::shared_ptr<ZooAnimal> create(const Options& options);
    ZooAnimal() = default;
    void fileAnswered(bool obtained, bool isLayout);
    void build();

    Options options_;
    content::ItemSpritePtr item_;
    std::optional<std::string> rememberedTint_;
    std::optional<std::string> rememberedClip_;
    platform::TouchListener rememberedHandler_;
    platform::Point pictureOffset_{0, 0};
    int answers_ = 0;
    bool layoutObtained_ = false;
    bool imageObtained_ = false;
    bool built_ = false;
};
using ZooAnimalPtr = std::shared_ptr<ZooAnimal>;

// Starts both file requests and returns the group (not yet in any parent).
// When the files are built in or were fetched before, the sprite is already in
// it, playing "default".
ZooAnimalPtr create(const Options& options);

// The tint of a text "r,g,b,a"; a missing or unreadable part counts 255.
platform::Color tintFromText(const std::string& rgb);

}  // namespace content::zooanimal
