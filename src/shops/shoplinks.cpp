/*
 * Builds the outgoing addresses from platform settings, choosing per-store keys by the build's
 * flavour. Values that go into a query are percent-encoded here, while fixed texts are written
 * already encoded. Where a base address is required and comes back empty, the result is an empty
 * string instead of a broken link.
 */
#include "shops/shoplinks.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "platform/settings.h"

namespace shops::links {

namespace {

std::string setting(const std::string& key, const std::string& fallback = "") {
    return platform::settings::getString(key, fallback);
}

// The flavour's part of a per-store setting's name.
std::string flavour() {
    // The result becomes part of a settings key, so "Kindle" leads to "physicsGameKindleLink".
    // Changing a spelling here loses the configured value.
    if (core::isIPhone) return "IPhone";
    if (core::isKindle) return "Kindle";
    if (core::isNook) return "Nook";
    if (core::isMeep) return "Meep";
    return "Android";
}

std::string shortLink() { return core::percentEncode(setting(kShortLinkKey)); }

}  // namespace

std::string makerPage(const std::string& page) {
    const std::string site = setting(kMakerSiteKey);
    if (site.empty()) return "";
    return site + "/" + page + "?p=" + core::percentEncode(core::playerID);
}

std::string gameIcon() {
    const std::string site = setting(kMakerSiteKey);
    return site.empty() ? "" : site + "/icon.png";
}

// Only two flavours have a setting of their own; the others share the link from core.
std::string gameStorePage() {
    if (core::isIPhone) return setting("iphoneStoreLink");
    if (core::isMeep) return setting("meepStoreLink");
    return core::storePageLink();
}

std::string physicsGameStorePage() { return setting("physicsGame" + flavour() + "Link"); }
std::string drawingAppStorePage() { return setting("drawingApp" + flavour() + "Link"); }
std::string bookPage() { return setting(kBookPageKey); }

std::string facebookFeedLink() {
    const std::string base = setting(kFacebookFeedKey, "https://www.facebook.com/dialog/feed");
    if (base.empty()) return "";
    // Encoded once and used twice, as the return address and as the shared link.
    const std::string page = core::percentEncode(setting(kGameWebPageKey));
    // The literal pieces already hold %20 for spaces. Encoding the whole string again would turn
    // each into %2520.
    return base + "?display=touch&redirect_uri=" + page + "&app_id=" + core::percentEncode(setting(kFacebookAppIdKey)) +
           "&link=" + page + "&picture=" + core::percentEncode(gameIcon()) +
           "&name=Wild%20Nest&caption=Visit%20my%20Zoo%20:)&description=Help%20pet%20my%20animals%20"
           "&message=Visit%20my%20zoo%20" +
           shortLink() + ":)";
}

std::string tweetLink() {
    const std::string base = setting(kTweetComposerKey, "https://twitter.com/intent/tweet");
    if (base.empty()) return "";
    return base + "?text=I'm%20playing%20Wild%20Nest%20...%20Check%20out%20my%20zoo%20:)%20" + shortLink();
}

// Needs no base setting, so unlike the other share links it is never empty.
std::string mailLink() {
    return "mailto:?subject=Check%20Out%20My%20Zoo%20:)&body=I'm%20playing%20Wild%20Nest...check%20out%20my%20zoo...%20" +
           shortLink();
}

}  // namespace shops::links
