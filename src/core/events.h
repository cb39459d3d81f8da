// What the model announces when it changes: the player's currencies, points
// and level, saved animals, quests and stored items. The setters that change
// them emit one typed event after the change (and after the player row is
// written); screens subscribe instead of refreshing by hand.
//
// A subscription with an owner ends when the owner is removed from the
// display tree (an overlay subscribes with its root, the HUD with its bar);
// one without an owner lasts until unsubscribe. A handler may subscribe or
// unsubscribe while an event is being delivered: one removed is not called
// afterwards, one added is called from the next event on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <typeindex>
#include <utility>

#include "platform/display.h"

namespace core::events {

// Coins or zoo bucks changed; both values as they are now.
struct CurrencyChanged {
    long long coins = 0;
    long long bucks = 0;
};
// Points changed (the level shown follows from them) or the level was set.
struct PointsChanged {
    long long points = 0;
    int level = 0;
};
// The count of saved animals changed.
struct SavedChanged {
    long long saved = 0;
};
// The quest list was read again from the `currentquests` table.
struct QuestsChanged {};
// A `zooitems` row went into storage or came out of it.
struct StoredItemsChanged {
    long long id = 0;
    bool stored = false;
};

using Subscription = std::uint64_t;

namespace detail {
Subscription subscribe(std::type_index type, std::function<void(const void*)> fn, const platform::ObjectPtr& owner);
void emit(std::type_index type, const void* event);
}  // namespace detail

template <class Event>
Subscription subscribe(std::function<void(const Event&)> fn, const platform::ObjectPtr& owner = nullptr) {
    return detail::subscribe(
        typeid(Event), [fn = std::move(fn)](const void* e) { fn(*static_cast<const Event*>(e)); }, owner);
}

template <class Event>
void emit(const Event& event) {
    detail::emit(typeid(Event), &event);
}

void unsubscribe(Subscription id);
// The subscriptions still in force (those of removed owners have ended).
std::size_t subscriptionCount();
// Ends every subscription (a fresh start).
void resetEvents();

}  // namespace core::events
