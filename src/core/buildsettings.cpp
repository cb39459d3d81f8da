/*
 * Loads the build's flags from the settings into one shared struct, looks up the configured
 * strings and writes the diagnostic output. The flag names used here are references into
 * buildFlags, so loading, requesting debug and resetting all change the same memory. Flags hold
 * their defaults until loadBuildSettings runs, while the string getters ask the settings again at
 * each call.
 */
#include "core/buildsettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace core {

static_assert(kFrameRate == platform::kFramesPerSecond, "the engine must run at the game's frame rate");

constinit BuildFlags buildFlags;

void loadBuildSettings() {
    namespace settings = platform::settings;
    isIPhone = settings::getBool("isIPhone", false);
    isNook = settings::getBool("isNook", false);
    isKindle = settings::getBool("isKindle", false);
    isMeep = settings::getBool("isMeep", false);
    hasInAppPurchases = settings::getBool("hasInAppPurchases", true);
    // The remembered request is ORed in, so a load that finds debugOn false cannot undo an earlier
    // requestDebug.
    debugOn = buildFlags.debugRequested || settings::getBool("debugOn", false);
    isSimulator = settings::getBool("isSimulator", false);
}

void requestDebug() {
    buildFlags.debugRequested = true;
    debugOn = true;
}

// Assigning the whole struct keeps the references to its members valid; it also clears
// debugRequested, so a later load no longer forces debug on.
void resetBuildSettings() { buildFlags = BuildFlags{}; }

int getMainSceneCageID() { return 1; }

bool isOutdoorMainSceneOn() { return getMainSceneCageID() == 1; }

void printDebug(const std::string& text) {
    if (debugOn) std::cout << text << std::endl;
}

std::string backendAddress() { return platform::settings::getString(kBackendAddressKey, ""); }
std::string gamekey() { return platform::settings::getString(kGamekeyKey, ""); }
std::string packageIdentifier() { return platform::settings::getString(kPackageIdentifierKey, "com.wildnest.zoo"); }
std::string supportEmail() { return platform::settings::getString(kSupportEmailKey, ""); }
bool storeSandbox() { return platform::settings::getBool(kStoreSandboxKey, false); }
std::string storePageLink() {
    // Nook wins over Kindle if both flags are set.
    const char* key = isNook ? kNookStoreLinkKey : isKindle ? kKindleStoreLinkKey : kAndroidStoreLinkKey;
    return platform::settings::getString(key, "");
}

namespace debuglog {

void write(const std::string& text) {
    std::string path = platform::files::pathFor("debug.log", platform::BaseDir::Documents);
    // With an empty path fopen is never called, so errno is preset; otherwise the message below
    // would report a leftover error.
    errno = ENOENT;
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!f) {
        int err = errno;
        std::cout << "Reason open failed: " << path << ": " << std::strerror(err) << std::endl;
        return;
    }
    // "%c" is the C library's default date and time format.
    std::string line = platform::clock::formatLocal(platform::clock::now(), "%c") + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

}  // namespace debuglog

const platform::ResetRegistration buildsettingsReset{platform::ResetOrder::Core, "core.buildsettings",
                                                     resetBuildSettings};

}  // namespace core
