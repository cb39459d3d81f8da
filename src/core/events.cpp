#include "core/events.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/resets.h"

namespace core::events {

namespace {

struct Entry {
    Subscription id = 0;
    std::type_index type;
    std::function<void(const void*)> fn;
    bool owned = false;
    std::weak_ptr<platform::DisplayObject> owner;

    bool ended() const {
        if (!owned) return false;
        auto o = owner.lock();
        return !o || o->isRemoved();
    }
};

struct Registry {
    std::vector<Entry> entries;
    Subscription nextId = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

void dropEnded() {
    auto& e = registry().entries;
    e.erase(std::remove_if(e.begin(), e.end(), [](const Entry& x) { return x.ended(); }), e.end());
}

}  // namespace

namespace detail {

Subscription subscribe(std::type_index type, std::function<void(const void*)> fn, const platform::ObjectPtr& owner) {
    // The ended ones go first, so that owners made and removed again and
    // again leave nothing behind even while no change is announced.
    dropEnded();
    auto& r = registry();
    Entry entry{r.nextId++, type, std::move(fn), owner != nullptr, owner};
    r.entries.push_back(std::move(entry));
    return r.entries.back().id;
}

void emit(std::type_index type, const void* event) {
    dropEnded();
    // The handlers of this moment, by id: one may change the list while it runs.
    std::vector<Subscription> ids;
    for (const auto& e : registry().entries)
        if (e.type == type) ids.push_back(e.id);
    for (Subscription id : ids) {
        auto& entries = registry().entries;
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries.end() || it->ended()) continue;
        auto fn = it->fn;  // a copy: the handler may unsubscribe itself
        fn(event);
    }
}

}  // namespace detail

void unsubscribe(Subscription id) {
    auto& e = registry().entries;
    e.erase(std::remove_if(e.begin(), e.end(), [id](const Entry& x) { return x.id == id; }), e.end());
}

std::size_t subscriptionCount() {
    dropEnded();
    return registry().entries.size();
}

void resetEvents() { registry() = Registry{}; }

// Every subscription to the model's changes ends.
const platform::ResetRegistration eventsReset{platform::ResetOrder::Core, "core.events", resetEvents};

}  // namespace core::events
