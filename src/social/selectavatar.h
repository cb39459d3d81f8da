// Avatar codes and the small dressed figure drawn from one.
//
// An avatar code is five characters, one per part in the order body, hat,
// shirt, pants, shoes; each is a part index written as one base-36 digit
// ("0" to "9", then "a" = 10 to "z" = 35). There are 3 bodies (0 to 2),
// 10 hats and 18 each of shirts, pants and shoes (1 up); "0" in a clothing
// place means the piece is not worn, and is drawn with a picture of its own.
#pragma once

#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/json.h"

namespace social::selectavatar {

// Body 0 with nothing worn: what a missing or unusable code stands for.
inline constexpr const char* kPlainAvatarCode = "00000";
inline constexpr std::size_t kCodeLength = 5;

enum class Part { Body, Hat, Shirt, Pants, Shoes };

// The highest index a part has art for (bodies 2, hats 10, the rest 18).
int maxPartIndex(Part part);

// The code as it is drawn: absent, empty or holding "nil" anywhere gives
// "00000"; a shorter code is filled up with "0", a longer one cut to five.
std::string normaliseAvatarCode(const std::optional<std::string>& code);

// A code sent by another player (an `avatarid` or `fromimage` field): used
// only when it is exactly five characters of 0-9 and a-z (and holds no
// "nil"), otherwise "00000". Numbers are read as their text.
std::string peerAvatarCode(const platform::Json& value);

// "" and "00000" both mean the player has not dressed the avatar yet.
bool isDressed(const std::string& code);

// The character drawn for a part: the code's own when that part has art for
// it, else "0" (so no file name is ever made from another character).
char drawnCharacter(Part part, char c);

// The picture of one part for a code character: the small set
// ("avatar<b>-s.png", "hat<c>-s.png", ...) or the large set of the dresser
// ("avatar<b>.png", "hat<c>.png", ...). The character goes through
// drawnCharacter first.
enum class Size { Small, Large };
std::string partImage(Part part, char c, Size size = Size::Small);
// The walking body's sprite sheet: "avatar<b>-a".
std::string walkingSheet(char body);

// A new group holding the dressed figure, not inserted anywhere: the caller
// inserts it, places and scales it. The group's origin lies near the figure's
// top left (the clothes start 25 points left of it, the hat 2 points above).
// `animated` draws the body as the walking sprite playing "walk".
// Every call builds new pictures; nothing is stored or fetched.
platform::GroupPtr renderAvatar(const std::optional<std::string>& code = std::nullopt, bool animated = false);

}  // namespace social::selectavatar
