// Sheet layouts: how one sheet picture is cut into frames. The layouts that
// ship with the game are data files "layouts/<name>.json" in the resource
// folder; a downloaded layout is the same JSON text in "<name>.lua" in the
// documents folder. Both are only ever read as data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace content::sheetlayouts {

struct LayoutRect {
    long long x = 0, y = 0, width = 0, height = 0;
};
struct LayoutSize {
    long long width = 0, height = 0;
};

// One frame, in frame order within its layout (frame numbers count from 1).
struct LayoutFrame {
    std::string name;             // "01.png", "02.png", ...; names may repeat
    LayoutRect spriteColorRect;   // the stored pixels inside the untrimmed frame
    LayoutRect textureRect;       // the frame's rectangle in the sheet picture
    LayoutSize spriteSourceSize;  // the untrimmed size
    bool spriteTrimmed = true;
    bool textureRotated = false;
};

// The layout record.
struct spriteSheetData {
    std::vector<LayoutFrame> frames;
};

// Reads the JSON form. Nothing when the text is not JSON, "frames" is missing
// or empty, or a frame lacks a name or a texture rectangle of whole,
// non-negative numbers with a width and height above 0. A missing
// spriteColorRect or spriteSourceSize is the texture rectangle's size.
// Whether the frames fit their picture is checked when a sheet is made.
std::optional<spriteSheetData> parseSpriteSheetData(const std::string& text);
std::optional<spriteSheetData> spriteSheetDataFromJson(const platform::Json& value);
// The JSON form, compact.
std::string spriteSheetDataToJson(const spriteSheetData& layout);
platform::Json spriteSheetDataJson(const spriteSheetData& layout);

// The layout that ships under that sheet name, as a new record the caller
// owns; nothing when none ships (or the name is not a plain sheet name).
// Each file is read once and kept for the run.
std::optional<spriteSheetData> getSpriteSheetData(const std::string& name);

// Forgets the layouts read so far.
void resetSheetLayouts();

}  // namespace content::sheetlayouts
