/*
 * Builds sheets from a layout and a picture and cuts sprites out of them by frame name prefix.
 * grabSheet finds both files through the media module and turns to the default item's sheet when
 * no sheet could be made, so callers get a handle in every case. The grabSprite overloads differ
 * only in the sequences they pass to makeSprite, which picks the frames, puts the sprite on the
 * stage and shows or hides it. The frame names in a handle must match the order of the frames in
 * its sheet.
 */
#include "content/sheetpicker.h"

#include <cmath>

#include "content/mediamodule.h"
#include "content/sheetlayouts.h"
#include "core/buildsettings.h"
#include "platform/files.h"

namespace content::sheetpicker {

namespace {

constexpr const char* kDefaultItem = "defaultitem";

std::vector<platform::SheetFrame> platformFrames(const sheetlayouts::spriteSheetData& layout) {
    std::vector<platform::SheetFrame> out;
    // The order is kept, because makeSprite turns a position in `frameNames` into a frame number
    // of the sheet.
    for (const auto& f : layout.frames)
        out.push_back({f.name, f.textureRect.x, f.textureRect.y, f.textureRect.width, f.textureRect.height});
    return out;
}

void takeFrames(SheetHandle& h, const sheetlayouts::spriteSheetData& layout) {
    h.frameNames.clear();
    h.frameSizes.clear();
    for (const auto& f : layout.frames) {
        h.frameNames.push_back(f.name);
        // For a repeated name the last size stays, while `frameNames` keeps every entry.
        h.frameSizes[f.name] = {f.textureRect.width, f.textureRect.height};
    }
}

std::optional<sheetlayouts::spriteSheetData> findLayout(const std::string& name) {
    auto dir = mediamodule::getFileDirectory(name + ".lua");
    if (!dir) return std::nullopt;
    // A built-in layout wins over a downloaded file of the same name.
    if (*dir == platform::BaseDir::Resource) return sheetlayouts::getSpriteSheetData(name);
    auto text = platform::files::readFile(platform::files::pathFor(name + ".lua", *dir));
    if (!text || text->empty()) return std::nullopt;
    return sheetlayouts::parseSpriteSheetData(*text);
}

}  // namespace

platform::RefPoint referencePoint(const std::string& key) {
    using platform::RefPoint;
    static const std::map<std::string, RefPoint> keys = {
        {"c", RefPoint::Center},        {"tl", RefPoint::TopLeft},     {"tc", RefPoint::TopCenter},
        {"tr", RefPoint::TopRight},     {"cr", RefPoint::CenterRight}, {"br", RefPoint::BottomRight},
        {"bc", RefPoint::BottomCenter}, {"bl", RefPoint::BottomLeft},  {"cl", RefPoint::CenterLeft}};
    auto it = keys.find(key);
    return it == keys.end() ? RefPoint::Center : it->second;
}

// ---- SheetSprite ----

void SheetSprite::playClip(const std::string& sequence) {
    prepare(sequence);
    play();
}

void SheetSprite::playClip() { play(); }

void SheetSprite::show(std::optional<double> px, std::optional<double> py, double scaleBy, const std::string& ref) {
    setReferencePointKeepXY(referencePoint(ref));
    scale(scaleBy, scaleBy);
    x = px.value_or(platform::kScreenWidth / 2);
    y = py.value_or(platform::kScreenHeight / 2);
    isVisible = true;
}

// Overwrites the position, so a later show() without coordinates uses the middle of the screen,
// not the place the sprite had.
void SheetSprite::hide() {
    x = -5000;
    y = -5000;
    isVisible = false;
}

std::optional<std::array<int, 8>> SheetSprite::getShape() const {
    if (!singleFrameSize_) return std::nullopt;
    double w = static_cast<double>(singleFrameSize_->first), h = static_cast<double>(singleFrameSize_->second);
    // Rounding outwards keeps the whole frame inside the outline for odd sizes: 5 by 4 gives -3,
    // -2, 3, -2, 3, 2, -3, 2, the corners from top left by way of top right.
    int l = static_cast<int>(std::floor(-w / 2)), t = static_cast<int>(std::floor(-h / 2));
    int r = static_cast<int>(std::ceil(w / 2)), b = static_cast<int>(std::ceil(h / 2));
    return std::array<int, 8>{l, t, r, t, r, b, l, b};
}

// ---- SheetHandle ----

void SheetHandle::remove() {
    if (sheet_) sheet_->dispose();
}

SheetSpritePtr SheetHandle::grabSprite(const std::string& prefix, bool visible) const {
    return makeSprite(prefix, visible, nullptr, nullptr);
}

SheetSpritePtr SheetHandle::grabSprite(const std::string& prefix, bool visible, const NamedSequences& sequences) const {
    return makeSprite(prefix, visible, &sequences, nullptr);
}

SheetSpritePtr SheetHandle::grabSprite(const std::string& prefix, bool visible, const AllSequence& sequence) const {
    return makeSprite(prefix, visible, nullptr, &sequence);
}

SheetSpritePtr SheetHandle::makeSprite(const std::string& prefix, bool visible, const NamedSequences* named,
                                       const AllSequence* all) const {
    int first = 0, count = 0;
    std::string lastName;
    for (std::size_t i = 0; i < frameNames.size(); ++i) {
        if (frameNames[i].compare(0, prefix.size(), prefix) != 0) continue;
        // Frame numbers count from 1: for the names "a1", "b1", "b2" and the prefix "b", `first`
        // becomes 2 and `count` ends at 2. Only these two numbers go to the sprite set, so frames
        // sharing a prefix must stand together in the layout. An empty prefix takes every frame.
        if (count == 0) first = static_cast<int>(i) + 1;
        ++count;
        lastName = frameNames[i];
    }
    if (count == 0) return nullptr;
    auto set = platform::SpriteSet::create(sheet_, first, count);
    if (!set) return nullptr;
    if (all) {
        // Starts at 1 whatever `first` is, as the sequence counts frames within the set, not
        // within the sheet.
        set->addSequence("all", 1, set->frameCount(), all->timeMs, all->loops);
    } else if (named) {
        for (const auto& [name, c] : *named) set->addSequence(name, c.first, c.count, c.timeMs, c.loops);
    }
    SheetSpritePtr sprite(new SheetSprite(set));
    platform::stage().insert(sprite);
    // getShape needs this size, so a sprite of several frames has no outline.
    if (count == 1) {
        auto it = frameSizes.find(lastName);
        if (it != frameSizes.end()) sprite->singleFrameSize_ = it->second;
    }
    if (visible)
        sprite->show();
    else
        sprite->hide();
    return sprite;
}

SheetHandlePtr grabSheet(const std::string& name, const std::string& ext) {
    auto handle = std::make_shared<SheetHandle>();
    if (auto layout = findLayout(name); layout && !layout->frames.empty()) {
        takeFrames(*handle, *layout);
        // The lookup starts no transfer, so layout and picture must both have been fetched before;
        // a sheet still on its way gives the default item.
        if (auto dir = mediamodule::getFileDirectory(name + ext))
            handle->sheet_ = platform::SpriteSheet::create(name + ext, *dir, platformFrames(*layout));
    }
    if (!handle->sheet_) {
        core::printDebug("spritesheet nil");
        // Names taken from the layout must go, since no sheet was made for them. If the default
        // layout is missing too, the empty list makes makeSprite return null before it uses
        // `sheet_`.
        handle->frameNames.clear();
        handle->frameSizes.clear();
        if (auto layout = sheetlayouts::getSpriteSheetData(kDefaultItem)) {
            takeFrames(*handle, *layout);
            handle->sheet_ = platform::SpriteSheet::create(std::string(kDefaultItem) + ext,
                                                           platform::BaseDir::Resource, platformFrames(*layout));
        }
    }
    return handle;
}

}  // namespace content::sheetpicker
