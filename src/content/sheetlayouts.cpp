/*
 * Turns layout JSON into frame records and back, and keeps the shipped layouts in a cache.
 * getSpriteSheetData checks the name, reads the resource file on the first request and hands its
 * text to the parser, which also serves downloaded layouts. Rectangles go through readRect and
 * wholeNumber, and one bad frame rejects the whole layout. Callers get copies, so changing a
 * returned record leaves the cache as it was.
 */
#include "content/sheetlayouts.h"

#include <cmath>
#include <map>

#include "platform/files.h"
#include "platform/resets.h"

namespace content::sheetlayouts {

namespace {

// Sheet pictures are at most this many pixels on a side; larger numbers are not pixels.
constexpr long long kMaxPixels = 1 << 20;

bool wholeNumber(const platform::Json& v, long long& out) {
    if (!v.is_number_integer() && !v.is_number_unsigned()) {
        if (!v.is_number_float()) return false;
        double d = v.get<double>();
        // The range test comes before the cast, because converting an out-of-range double to an
        // integer is undefined; written as a negation, it refuses NaN too. 12.0 passes as 12,
        // while 12.5 differs from its floor and fails.
        if (!(d >= 0 && d <= static_cast<double>(kMaxPixels)) || d != std::floor(d)) return false;
        out = static_cast<long long>(d);
    } else if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(kMaxPixels)) return false;
        out = static_cast<long long>(u);
    } else {
        out = v.get<long long>();
    }
    return out >= 0 && out <= kMaxPixels;
}

std::optional<LayoutRect> readRect(const platform::Json& v, bool needOrigin) {
    if (!v.is_object()) return std::nullopt;
    LayoutRect r;
    // Without `needOrigin` a rectangle may leave out both x and y and keep 0, 0, but either one
    // needs the other: {"width": 40, "height": 30} reads as 0, 0, 40, 30, while adding only "x"
    // makes it fail.
    if (needOrigin || v.contains("x") || v.contains("y")) {
        if (!wholeNumber(platform::jsonGet(v, "x"), r.x) || !wholeNumber(platform::jsonGet(v, "y"), r.y))
            return std::nullopt;
    }
    if (!wholeNumber(platform::jsonGet(v, "width"), r.width) || !wholeNumber(platform::jsonGet(v, "height"), r.height))
        return std::nullopt;
    return r;
}

// A stored nullopt means that the file was tried and gave no layout, so a missing or unreadable
// file is not read again.
std::map<std::string, std::optional<spriteSheetData>>& cache() {
    static std::map<std::string, std::optional<spriteSheetData>> c;
    return c;
}

// A sheet name is a plain name: letters, digits, "-", "_" and "." (no folder, no "..").
bool plainName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::optional<spriteSheetData> spriteSheetDataFromJson(const platform::Json& value) {
    const auto& frames = platform::jsonGet(value, "frames");
    if (!frames.is_array() || frames.empty()) return std::nullopt;
    spriteSheetData out;
    for (const auto& f : frames) {
        const auto& name = platform::jsonGet(f, "name");
        if (!name.is_string()) return std::nullopt;
        auto tex = readRect(platform::jsonGet(f, "textureRect"), true);
        // Frame numbers are positions in the list, so leaving out a bad frame would shift all
        // those after it; the layout is refused instead.
        if (!tex || tex->width <= 0 || tex->height <= 0) return std::nullopt;
        LayoutFrame fr;
        fr.name = name.get<std::string>();
        fr.textureRect = *tex;
        // Defaults for an untrimmed frame: a texture rectangle of 40 by 30 gives the colour
        // rectangle 0, 0, 40, 30 and the source size 40 by 30. They stand in only for absent
        // members; one that is present but malformed rejects the layout.
        fr.spriteColorRect = {0, 0, tex->width, tex->height};
        fr.spriteSourceSize = {tex->width, tex->height};
        if (f.contains("spriteColorRect")) {
            auto c = readRect(platform::jsonGet(f, "spriteColorRect"), false);
            if (!c) return std::nullopt;
            fr.spriteColorRect = *c;
        }
        if (f.contains("spriteSourceSize")) {
            auto s = readRect(platform::jsonGet(f, "spriteSourceSize"), false);
            if (!s) return std::nullopt;
            fr.spriteSourceSize = {s->width, s->height};
        }
        fr.spriteTrimmed = platform::jsonBool(platform::jsonGet(f, "spriteTrimmed"), true);
        fr.textureRotated = platform::jsonBool(platform::jsonGet(f, "textureRotated"), false);
        out.frames.push_back(std::move(fr));
    }
    return out;
}

std::optional<spriteSheetData> parseSpriteSheetData(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto json = platform::parseJson(text);
    if (!json) return std::nullopt;
    return spriteSheetDataFromJson(*json);
}

// Writes every member, defaults included, under the names the reader looks for, so a layout read
// from JSON survives the round trip. A layout without frames gives an empty array, which
// spriteSheetDataFromJson refuses.
platform::Json spriteSheetDataJson(const spriteSheetData& layout) {
    platform::Json frames = platform::Json::array();
    for (const auto& f : layout.frames) {
        auto rect = [](const LayoutRect& r) {
            return platform::Json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
        };
        platform::Json j = platform::Json::object();
        j["name"] = f.name;
        j["spriteColorRect"] = rect(f.spriteColorRect);
        j["textureRect"] = rect(f.textureRect);
        j["spriteSourceSize"] = {{"width", f.spriteSourceSize.width}, {"height", f.spriteSourceSize.height}};
        j["spriteTrimmed"] = f.spriteTrimmed;
        j["textureRotated"] = f.textureRotated;
        frames.push_back(std::move(j));
    }
    return platform::Json{{"frames", std::move(frames)}};
}

std::string spriteSheetDataToJson(const spriteSheetData& layout) {
    return platform::toJson(spriteSheetDataJson(layout));
}

std::optional<spriteSheetData> getSpriteSheetData(const std::string& name) {
    // The name becomes part of a path, so it is checked before the cache or a file is touched.
    if (!plainName(name)) return std::nullopt;
    auto& c = cache();
    auto it = c.find(name);
    if (it == c.end()) {
        auto text = platform::files::readFile(
            platform::files::pathFor("layouts/" + name + ".json", platform::BaseDir::Resource));
        it = c.emplace(name, text ? parseSpriteSheetData(*text) : std::nullopt).first;
    }
    return it->second;
}

void resetSheetLayouts() { cache().clear(); }

const platform::ResetRegistration sheetlayoutsReset{platform::ResetOrder::Content, "content.sheetlayouts",
                                                    resetSheetLayouts};

}  // namespace content::sheetlayouts
