/*
 * Makes the display object for an item from its name and gives callers one set of operations over
 * it, whatever it is built from. getItemSprite() finds the sheet, picks clips by the item's kind
 * and settles on one of three shapes: a plain picture, a bare sheet sprite, or a group holding a
 * sprite and a touchable footprint. The other methods then act on whichever parts that shape has.
 * Sheets are kept in `spriteSheet` and shared between items until resetItemSprites() empties it.
 */
#include "content/itemsprite.h"

#include "content/itemsinfo.h"
#include "content/cataloguelookups.h"
#include "platform/resets.h"

namespace content {

// Keyed by item name plus suffix, so one item can own several entries.
std::map<std::string, sheetpicker::SheetHandlePtr> spriteSheet;

namespace {

using sheetpicker::Clip;
using sheetpicker::NamedSequences;

constexpr const char* kDefaultItem = "defaultitem";
constexpr double kDefaultTileSize = 64;

// Every set of clips built here has the same three names, so "walk" or "eat" can be asked of an
// item that stands still; it just shows frame 1.
NamedSequences stillClips() {
    return {{"walk", {1, 1, 1000, 1}}, {"eat", {1, 1, 1000, 1}}, {"default", {1, 1, 1000, 1}}};
}

// An avatar's walking sheet, "avatar<body>-a": no catalogue row names it, but
// its frames are a walk (frames 4 to 6 repeat 1 to 3).
bool isAvatarWalkingSheet(const std::string& name) {
    const std::string head = "avatar", tail = "-a";
    // Exactly one character may stand for the body: "avatar3-a" has 6 + 1 + 2 = 9 characters and
    // passes, "avatar12-a" has 10 and does not. The length test comes first because the
    // subtraction for the tail would wrap around on a very short name.
    return name.size() == head.size() + 1 + tail.size() && name.compare(0, head.size(), head) == 0 &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

NamedSequences clipsFor(const std::string& kind, const std::string& name) {
    // An animal's sheet holds two runs of three frames: walking is 1 to 3, eating 4 to 6.
    if (kind == animalCategory)
        return {{"walk", {1, 3, 1000, 0}}, {"eat", {4, 3, 1000, 0}}, {"default", {1, 1, 1000, 1}}};
    if (isAvatarWalkingSheet(name)) {
        NamedSequences clips = stillClips();
        clips["walk"] = {1, 3, 1000, 0};
        return clips;
    }
    NamedSequences clips = stillClips();
    if (kind == "decoration") {
        int frames = getAnimationFrameCount(name);
        // A decoration with a frame count of 8 runs frames 1 to 8 as its default clip; with 0 it
        // keeps the still one.
        if (frames > 0) clips["default"] = {1, frames, 1000, 0};
    }
    return clips;
}

bool isSpriteKind(const std::string& kind) {
    // Kinds left out of this list are shown as a group with a footprint. A name the catalogue does
    // not know has the kind "decoration", so it becomes a bare sprite.
    return kind == animalCategory || kind == "decoration" || kind == buildingCategory ||
           kind == floordecoCategory || kind == walldecoCategory || kind == doorsCategory;
}

// A group subclass so that the footprint and item groups can be made without a parent.
class FreeGroup : public platform::Group {
public:
    static platform::GroupPtr make() { return std::shared_ptr<FreeGroup>(new FreeGroup()); }
};

// One rectangle of the footprint turned 45 degrees in a group squashed to half
// its height: the isometric diamond of the tiles, invisible but touchable, with
// the bottom-right corner of its bounds at the parent's origin.
platform::GroupPtr makeFootprint(double tile, int xtiles, int ytiles) {
    auto fp = FreeGroup::make();
    // With a tile of 64, an item of 2 by 3 tiles starts as a rectangle of 128 by 192. A single
    // tile, 64 by 64, turns into a diamond about 90.5 wide, and the squash leaves it about 45.3
    // high.
    auto rect = platform::newRect(fp.get(), 0, 0, tile * xtiles, tile * ytiles);
    rect->setFillColor(99, 172, 61, 0);
    rect->rotation = 45;
    rect->name = "footprint";
    fp->yScale = 0.5;
    // Measured after the turn, so that the bounds are those of the diamond. They do not include
    // the group's own squash, hence the factor on y below: a yMax of 40 gives a y of -20.
    platform::Bounds b = fp->localBounds();
    fp->x = -b.xMax;
    fp->y = -b.yMax * fp->yScale;
    return fp;
}

}  // namespace

platform::DisplayObject* ItemSprite::touchReceiver() const {
    // The footprint comes first because a group also has a sprite, and touches there should follow
    // the tiles and not the picture's outline.
    if (touch_) return touch_.get();
    if (sprite_) return sprite_.get();
    return picture_.get();
}

void ItemSprite::addTouchListener(platform::TouchListener handler, const platform::ObjectPtr& target) {
    // Handler and target are replaced on every call, but the receiver is given a listener only
    // while `id` is 0. A second call therefore swaps the handler without making touches arrive
    // twice.
    forwarder_->handler = std::move(handler);
    forwarder_->target = target;
    auto* receiver = touchReceiver();
    if (!receiver || forwarder_->id) return;
    // The listener held by the receiver must not keep the forwarder alive; once the forwarder is
    // gone, touches are reported as unhandled.
    std::weak_ptr<Forwarder> weak = forwarder_;
    forwarder_->id = receiver->addTouchListener([weak](platform::TouchEvent& ev) {
        auto f = weak.lock();
        if (!f) return false;
        // The handler sees the object the caller named, not the inner part that was touched, or
        // null if that object no longer exists.
        ev.target = f->target.lock();
        return f->handler ? f->handler(ev) : false;
    });
}

void ItemSprite::removeTouchListener() {
    if (auto* receiver = touchReceiver(); receiver && forwarder_->id) receiver->removeTouchListener(forwarder_->id);
    // Back to 0, so that the next addTouchListener() registers again.
    forwarder_->id = 0;
    forwarder_->handler = nullptr;
    forwarder_->target.reset();
}

void ItemSprite::setColor(const platform::Color& colour) {
    // Only the image is coloured; a group's footprint keeps its zero alpha and stays unseen.
    if (sprite_)
        sprite_->setFillColor(colour);
    else if (picture_)
        picture_->setFillColor(colour);
}

void ItemSprite::show(double x, double y, double scale, const std::string& ref) {
    switch (shape_) {
        case Shape::DefaultPicture:
            picture_->x = x;
            picture_->y = y;
            picture_->xScale = picture_->yScale = scale;
            picture_->isVisible = true;
            break;
        case Shape::SheetSprite: sprite_->show(x, y, scale, ref); break;
        case Shape::Group:
            group_->x = x;
            group_->y = y;
            group_->xScale = group_->yScale = scale;
            // The group carries the position, so the sprite sits at the group's origin.
            sprite_->show(0, 0, scale, ref);
            break;
    }
}

void ItemSprite::playClip(const std::string& clip) {
    // Plain pictures have no clips, so the request is ignored for them.
    if (sprite_) sprite_->playClip(clip);
}

void ItemSprite::pause() {
    if (sprite_) sprite_->pause();
}

ItemSpritePtr getItemSprite(const std::string& requested, std::optional<double> tileSize, const std::string& suffix) {
    // One item name also occurs with a trailing blank; it is mapped here so that the sheet name
    // and the catalogue lookups use the same spelling.
    std::string name = requested == "pinksequoia " ? "pinksequoia" : requested;
    auto item = std::shared_ptr<ItemSprite>(new ItemSprite());
    if (name == kDefaultItem) {
        item->shape_ = ItemSprite::Shape::DefaultPicture;
        item->picture_ = platform::newImage(nullptr, "defaultitem.png");
        item->object_ = item->picture_;
        return item;
    }
    std::string sheetName = name + suffix;
    // The first request for a sheet name creates an empty slot, and filling it through the
    // reference stores the handle for later requests.
    auto& sheet = spriteSheet[sheetName];
    if (!sheet) sheet = sheetpicker::grabSheet(sheetName);

    // The kind, the clips and the tile size go by the bare name. The suffix only selects another
    // sheet, so an avatar's walking sheet is recognised only when its "-a" is part of the name
    // itself.
    std::string kind = getItemType(name);
    item->sprite_ = sheet->grabSprite("", false, clipsFor(kind, name));
    if (!item->sprite_) {
        // No usable sheet at all (the default item's files are missing): a picture stands in.
        item->shape_ = ItemSprite::Shape::DefaultPicture;
        item->picture_ = platform::newImage(nullptr, "defaultitem.png");
        item->picture_->isVisible = false;
        item->object_ = item->picture_;
        return item;
    }
    if (isSpriteKind(kind)) {
        item->shape_ = ItemSprite::Shape::SheetSprite;
        item->object_ = item->sprite_;
        return item;
    }
    item->shape_ = ItemSprite::Shape::Group;
    item->group_ = FreeGroup::make();
    // The group was made without a parent, so it is put on the stage here; `object_` then refers
    // to the group, the outermost part, and moving it carries sprite and footprint along.
    platform::stage().insert(item->group_);
    item->group_->insert(item->sprite_);
    auto [xtiles, ytiles] = getItemTileDimensions(name);
    item->touch_ = makeFootprint(tileSize.value_or(kDefaultTileSize), xtiles, ytiles);
    item->group_->insert(item->touch_);
    item->object_ = item->group_;
    return item;
}

// Drops only the cached handles; item sprites already handed out stay with their owners, and the
// next request grabs its sheet anew.
void resetItemSprites() { spriteSheet.clear(); }

const platform::ResetRegistration itemspriteReset{platform::ResetOrder::Content, "content.itemsprite",
                                                  resetItemSprites};

}  // namespace content
