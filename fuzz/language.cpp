// A language file fetched from the backend, merged into the current language.
#include "core/translation.h"
#include "fuzz_support.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::useTemporaryDocuments();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    core::resetTranslations();
    core::translation["english"]["ok"] = "OK";
    platform::files::writeFile(fuzzsupport::documentsDir() + "/english.json", fuzzsupport::text(data, size));
    core::loadTranslationFile();
    if (core::translation["english"]["ok"] != "OK") __builtin_trap();  // present keys keep their text
    core::getTranslationText("ok", "a", 2);
    core::getTranslationText("wildnest");
    return 0;
}
