// A downloaded picture: the check a download must pass to be kept (its size
// read from the file), then the loading of the kept file as the screens load
// it from the documents folder.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/render_internal.h"
#include "platform/sprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::useTemporaryDocuments();
    const std::string path = platform::files::pathFor("download.png", platform::BaseDir::Documents);
    if (!platform::files::writeFile(path, fuzzsupport::text(data, size))) std::abort();
    const auto measured = platform::pictureSize(path);
    platform::forgetTexture(path);
    if (auto picture = platform::loadTexture("download.png", platform::BaseDir::Documents)) {
        // A loaded download holds its pixels, of the size its check read.
        if (!picture->surface || picture->width <= 0 || picture->height <= 0) std::abort();
        if (measured && (measured->width != picture->width || measured->height != picture->height)) std::abort();
    }
    platform::forgetTexture(path);
    return 0;
}
