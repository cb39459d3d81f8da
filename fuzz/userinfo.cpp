// userinfo.txt as it is found in the documents folder: whatever it holds, the
// game ends up with a player id.
#include <cstdlib>

#include "core/userid.h"
#include "fuzz_support.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::useTemporaryDocuments();
    const std::string path = platform::files::pathFor("userinfo.txt", platform::BaseDir::Documents);
    if (!platform::files::writeFile(path, fuzzsupport::text(data, size))) std::abort();
    core::UserID::reset();
    if (core::UserID::get().empty()) std::abort();
    core::UserID::reset();
    return 0;
}
