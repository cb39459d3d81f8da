// Sheet layouts: any text that reads as a layout writes out and reads back the same.
#include <cstdlib>

#include "content/sheetlayouts.h"
#include "fuzz_support.h"

using namespace content::sheetlayouts;

namespace {
bool sameFrames(const spriteSheetData& a, const spriteSheetData& b) {
    return spriteSheetDataToJson(a) == spriteSheetDataToJson(b);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto layout = parseSpriteSheetData(fuzzsupport::text(data, size));
    if (!layout) return 0;
    if (layout->frames.empty()) std::abort();
    auto again = parseSpriteSheetData(spriteSheetDataToJson(*layout));
    if (!again || !sameFrames(*layout, *again)) std::abort();
    return 0;
}
