// Item sprites: the display object of an item on the zoo map, made from the
// item's sprite sheet with the clips of its kind and one small set of
// operations, so that animals, buildings and habitats are handled alike.
// Habitats, multi-habitats, sidewalks and other ground items come in a group
// with an invisible diamond of their footprint, which alone takes touches.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/sheetpicker.h"
#include "platform/display.h"

namespace content {

// Sheet name (item name and suffix) -> sheet, kept for the run; every object
// of one sheet name shares its sheet.
extern std::map<std::string, sheetpicker::SheetHandlePtr> spriteSheet;

class ItemSprite {
public:
    enum class Shape {
        DefaultPicture,  // the plain image "defaultitem.png"
        SheetSprite,     // animals, decorations, buildings and the indoor decoration kinds
        Group,           // every other kind: the sprite and the footprint group
    };

    Shape shape() const { return shape_; }
    // The object to put into a group.
    platform::ObjectPtr object() const { return object_; }
    // The sheet sprite (none for the default picture).
    const sheetpicker::SheetSpritePtr& sprite() const { return sprite_; }
    // The footprint group of the group shape (none otherwise).
    const platform::GroupPtr& touch() const { return touch_; }

    // Touches of the object (the footprint for the group shape) go to `handler`
    // with the event's target replaced by `target`; a later call replaces both.
    void addTouchListener(platform::TouchListener handler, const platform::ObjectPtr& target);
    void removeTouchListener();
    // Tint of the picture (0 to 255 each).
    void setColor(const platform::Color& colour);
    // Puts the object's reference point `ref` at (x, y) at `scale`, visible.
    void show(double x, double y, double scale = 1, const std::string& ref = "c");
    void playClip(const std::string& clip);
    void pause();

private:
    friend std::shared_ptr<ItemSprite> getItemSprite(const std::string&, std::optional<double>, const std::string&);
    struct Forwarder {
        platform::TouchListener handler;
        std::weak_ptr<platform::DisplayObject> target;
        platform::ListenerId id = 0;
    };
    platform::DisplayObject* touchReceiver() const;

    Shape shape_ = Shape::DefaultPicture;
    platform::ObjectPtr object_;
    std::shared_ptr<platform::Image> picture_;
    sheetpicker::SheetSpritePtr sprite_;
    platform::GroupPtr group_;
    platform::GroupPtr touch_;
    std::shared_ptr<Forwarder> forwarder_ = std::make_shared<Forwarder>();
};
using ItemSpritePtr = std::shared_ptr<ItemSprite>;

// A new object for the item `name` on the sheet "<name><suffix>" (the suffix a
// habitat theme, "" when left out). `tileSize` is the width of one map tile
// for the footprint, 64 when left out. Nothing is shown until show() is called,
// except the default picture of "defaultitem", which is visible at once.
ItemSpritePtr getItemSprite(const std::string& name, std::optional<double> tileSize = std::nullopt,
                            const std::string& suffix = "");

// Forgets every cached sheet.
void resetItemSprites();

}  // namespace content
