// The web addresses the coins menu, its offers and the bracelet ticket open,
// all settings (empty unless configured, except the two share composers).
// A page of the maker's web site is the "makerSite" setting, "/", the page and
// "?p=" with the player id.
#pragma once

#include <string>

namespace shops::links {

inline constexpr const char* kMakerSiteKey = "makerSite";
inline constexpr const char* kGameWebPageKey = "gameWebPage";
inline constexpr const char* kShortLinkKey = "gameShortLink";
inline constexpr const char* kFacebookAppIdKey = "facebookAppId";
inline constexpr const char* kFacebookFeedKey = "facebookFeedDialog";
inline constexpr const char* kTweetComposerKey = "tweetComposer";
inline constexpr const char* kBookPageKey = "bookPage";

// "<makerSite>/<page>?p=<player id>", or "" without a maker site.
std::string makerPage(const std::string& page);
// The game's icon on the maker's site ("<makerSite>/icon.png").
std::string gameIcon();
// The game's own store page per flavour, and the cross-promoted physics game's
// and drawing app's ("<flavour>StoreLink", "physicsGame<Flavour>Link",
// "drawingApp<Flavour>Link").
std::string gameStorePage();
std::string physicsGameStorePage();
std::string drawingAppStorePage();
std::string bookPage();

// The share links: Facebook's feed dialog, the tweet composer, a mail link.
std::string facebookFeedLink();
std::string tweetLink();
std::string mailLink();

}  // namespace shops::links
