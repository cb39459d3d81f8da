// The food panel: what an animal eats. Stored foods first (free, at most 8),
// then twelve foods bought with coins; in feed-one mode the panel tints,
// charges or consumes and reports the feeding itself, in feed-all mode it only
// hands the choice on through the core's selected-food values. The caller
// inserts the returned group, slides it in and learns the outcome through its
// callback: ("feed", true), ("feedall", true) or ("feed", false).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace shops::foodstoreview {

struct FoodRow {
    std::string title;
    std::string subtitle;
    std::string image;
    long long cost = 0;  // coins; 0 marks a stored food
    long long zooid = 0;  // the storage row of a stored food
    std::string zooname;
    std::string zooimage;
    long long time = 0;  // seconds fed
    int r = 0, g = 0, b = 0, a = 0;
    int locked = 0;  // 1 on the bananas while they are locked
};

using Callback = std::function<void(const std::string& kind, bool done)>;

inline constexpr int kMaxStoredFoods = 8;
// Settings: the cross-promoted game's store pages.
inline constexpr const char* kPromoIPhoneLinkKey = "promoGameIPhoneLink";
inline constexpr const char* kPromoAndroidLinkKey = "promoGameAndroidLink";

// The rows a panel built now would show.
std::vector<FoodRow> foodRows();
// The tint an animal takes from a food: white for a food without tint,
// else the animal's tint (white when it has none) shifted, each channel kept
// within 0..255; "r,g,b,a".
std::string tintAfterFood(const std::string& maskrgb, const FoodRow& food);

platform::GroupPtr newfoodstore(Callback callback, bool feedAll = false);

// The panel built last (its group, null when none), for the callers' removal.
platform::GroupPtr currentPanel();
void reset();

}  // namespace shops::foodstoreview
