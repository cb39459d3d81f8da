// A "getcloudfile2.php" reply: the sprite layout it wraps, kept only when it
// reads as a layout.
#include <cstdlib>

#include "content/mediamodule.h"
#include "content/sheetlayouts.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto layout = content::mediamodule::layoutFromReply(fuzzsupport::text(data, size)))
        if (!content::sheetlayouts::parseSpriteSheetData(*layout)) std::abort();
    return 0;
}
