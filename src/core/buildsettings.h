// The values fixed for one build: display settings, the store-flavour and debug
// flags, the main scene's cage, the settings kept outside the code, and the two
// diagnostic outputs (printDebug and the debug log).
#pragma once

#include <string>

namespace core {

// Display settings the platform works with. The content is authored in
// portrait terms (320 x 480) and shown in landscape, 480 across and 320 down,
// stretched to fill the screen in both directions (aspect not kept).
inline constexpr int kContentWidth = 320;
inline constexpr int kContentHeight = 480;
inline constexpr const char* kScale = "zoomStretch";
inline constexpr int kFrameRate = 30;
inline constexpr bool launchpad = false;  // the platform's launch statistics stay off

// Build flags. With the four store flags false the build is the Android market
// build. They are read from the settings by loadBuildSettings(), so one binary
// can run as any store flavour; nothing changes them afterwards except
// isSimulator, which the system module sets from the platform's environment.
struct BuildFlags {
    bool isIPhone = false;
    bool isNook = false;
    bool isKindle = false;
    bool isMeep = false;
    bool hasInAppPurchases = true;
    bool debugOn = false;
    bool isSimulator = false;
    bool debugRequested = false;  // --debug on the command line
};
extern BuildFlags buildFlags;
inline bool& isIPhone = buildFlags.isIPhone;
inline bool& isNook = buildFlags.isNook;
inline bool& isKindle = buildFlags.isKindle;
inline bool& isMeep = buildFlags.isMeep;
inline bool& hasInAppPurchases = buildFlags.hasInAppPurchases;
inline bool& debugOn = buildFlags.debugOn;
inline bool& isSimulator = buildFlags.isSimulator;

// Reads the flags from the settings (key = flag name, e.g. WILDNEST_IS_KINDLE in
// the environment); a flag without a setting takes its build default:
// all false except hasInAppPurchases. Debug is on when the setting or the
// command line asks for it.
void loadBuildSettings();
// The command line's --debug: debug on now and through every later load.
void requestDebug();
// Every flag back to its build default.
void resetBuildSettings();

// The main scene is the outdoor zoo map, cage 1, in every build.
int getMainSceneCageID();
bool isOutdoorMainSceneOn();

// One console line when debugOn; nothing otherwise.
void printDebug(const std::string& text);

// Settings kept outside the code, by key, and their current values.
inline constexpr const char* kBackendAddressKey = "backendAddress";  // scheme and host; "" plays offline
inline constexpr const char* kGamekeyKey = "gamekey";
inline constexpr const char* kPackageIdentifierKey = "packageIdentifier";
inline constexpr const char* kSupportEmailKey = "supportEmail";
inline constexpr const char* kStoreSandboxKey = "storeSandbox";
inline constexpr const char* kNookStoreLinkKey = "nookStoreLink";
inline constexpr const char* kKindleStoreLinkKey = "kindleStoreLink";
inline constexpr const char* kAndroidStoreLinkKey = "androidStoreLink";

std::string backendAddress();
std::string gamekey();            // no built-in key: "" unless configured
std::string packageIdentifier();  // "com.wildnest.zoo" unless configured
std::string supportEmail();
bool storeSandbox();
// The app's store page for the flavour in use (Nook, Kindle, else the Android
// store); "" when not configured.
std::string storePageLink();

namespace debuglog {
// Appends "<local date and time>: <text>\n" to debug.log in the documents
// folder. When the file cannot be opened, says why on the console instead.
void write(const std::string& text);
}  // namespace debuglog

}  // namespace core
