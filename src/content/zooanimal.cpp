/*
 * Puts one item's sprite into a group that exists before its files do. create starts two file
 * requests whose answers meet in fileAnswered; the second answer runs build, which makes the
 * sprite, places it and then applies the clip, tint and touch handler stored so far. While item_
 * is empty the setters write to the remembered fields, and once it is set they go straight to the
 * sprite.
 */
#include "content/zooanimal.h"

#include <algorithm>
#include <cstdlib>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "content/mediamodule.h"
#include "core/buildsettings.h"
#include "core/texthelpers.h"

namespace content::zooanimal {

namespace {
constexpr const char* kDefaultItem = "defaultitem";
constexpr const char* kUntinted = "255,255,255,255";
}  // namespace

// Parts 300, -5 and x give 255, 0 and 255: the first two are clamped, the third has no digits and
// keeps its default. With no fourth part, alpha stays 255.
platform::Color tintFromText(const std::string& rgb) {
    auto parts = core::getRGB(rgb);
    int v[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < 4 && i < parts.size(); ++i) {
        const char* s = parts[i].c_str();
        char* end = nullptr;
        long n = std::strtol(s, &end, 10);
        if (end != s) v[i] = static_cast<int>(std::clamp(n, 0L, 255L));
    }
    return {v[0], v[1], v[2], v[3]};
}

ZooAnimalPtr create(const Options& options) {
    ZooAnimalPtr group(new ZooAnimal());
    group->options_ = options;
    std::string name = options.animalname.value_or("");
    std::string theme = options.animaltheme.value_or("");
    std::string layout = (options.frametype ? *options.frametype : name) + ".lua";
    std::string image = name + theme + ".png";
    // Late answers find the group through a weak reference and leave a removed one alone.
    std::weak_ptr<ZooAnimal> weak = group;
    auto answered = [weak](bool isLayout) {
        return [weak, isLayout](bool ok, std::optional<platform::BaseDir>) {
            auto self = weak.lock();
            if (!self || self->isRemoved()) return;
            self->fileAnswered(ok, isLayout);
        };
    };
    mediamodule::downloadFile(layout, answered(true));
    mediamodule::downloadFile(image, answered(false));
    return group;
}

void ZooAnimal::fileAnswered(bool obtained, bool isLayout) {
    (isLayout ? layoutObtained_ : imageObtained_) = obtained;
    // A failed request counts as an answer too, so a missing file still leads to build, which then
    // takes the default item.
    if (++answers_ == 2) build();
}

void ZooAnimal::build() {
    if (built_) return;
    built_ = true;
    bool own = layoutObtained_ && imageObtained_;
    std::string name = own ? options_.animalname.value_or("") : kDefaultItem;
    std::string theme = own ? options_.animaltheme.value_or("") : "";
    item_ = content::getItemSprite(name, std::nullopt, theme);
    insert(item_->object());
    // An animal is placed by its bottom centre, other types by their bottom right corner. After a
    // fallback the type is looked up for the default item, not for the one asked for.
    item_->show(pictureOffset_.x, pictureOffset_.y, 1, content::getItemType(name) == animalCategory ? "bc" : "br");
    item_->playClip("default");
    // The tint from the options goes first, so that one set while the files were on their way
    // replaces it.
    setColor(options_.animalmaskcolor, options_.animalmaskrgb);
    if (rememberedTint_) setColor(std::nullopt, rememberedTint_);
    if (rememberedClip_) item_->playClip(*rememberedClip_);
    if (rememberedHandler_) item_->addTouchListener(rememberedHandler_, shared_from_this());
}

void ZooAnimal::setColor(const std::optional<std::string>& maskcolor, const std::optional<std::string>& rgb) {
    if (!rgb) return;
    if (!item_) {
        rememberedTint_ = rgb;
        core::printDebug("color will be added later");
        return;
    }
    item_->setColor(*rgb == kUntinted ? platform::Color{255, 255, 255, 255} : tintFromText(*rgb));
}

void ZooAnimal::playClip(const std::string& name) {
    if (item_)
        item_->playClip(name);
    else
        rememberedClip_ = name;
}

void ZooAnimal::setPictureOffset(platform::Point at) {
    // Shifts the sprite by the difference, so a move made by other code is kept: going from (2, 0)
    // to (5, 3) adds 3 and 3.
    if (item_ && item_->object()) {
        item_->object()->x += at.x - pictureOffset_.x;
        item_->object()->y += at.y - pictureOffset_.y;
    }
    pictureOffset_ = at;
}

// built_ stays set, so a group whose sprite was already made gets no second one.
void ZooAnimal::releaseItem() { item_.reset(); }

void ZooAnimal::pause() {
    if (item_) item_->pause();
}

void ZooAnimal::addTouchListener(platform::TouchListener handler) {
    if (item_)
        item_->addTouchListener(std::move(handler), shared_from_this());
    else
        rememberedHandler_ = std::move(handler);
}

void ZooAnimal::removeTouchListener() {
    if (item_)
        item_->removeTouchListener();
    else
        rememberedHandler_ = nullptr;
}

}  // namespace content::zooanimal
