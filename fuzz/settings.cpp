// The settings file as a player may have written it.
#include <cstdlib>

#include "core/buildsettings.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/settings.h"

namespace {
// Keeps one settings path for the whole run: initialisation sets it once, then each input
// overwrites that file and reloads before any getter runs.
std::string& settingsPath() {
    static std::string path;
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::useTemporaryDocuments();
    settingsPath() = fuzzsupport::documentsDir() + "/settings.json";
    // The final 1 replaces any value already set in the caller's environment.
    setenv("WILDNEST_SETTINGS", settingsPath().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::files::writeFile(settingsPath(), fuzzsupport::text(data, size));
    platform::settings::reload();
    core::loadBuildSettings();
    core::backendAddress();
    core::gamekey();
    // Results are dropped, since only a crash counts; the empty key is tried too.
    for (const char* key : {"backendAddress", "storeSandbox", "debugOn", ""}) {
        platform::settings::getInt(key, 7);
        platform::settings::lookup(key);
    }
    return 0;
}
