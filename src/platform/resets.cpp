
/*
 * Keeps one list of named reset functions, sorted by group, and runs a chosen range of groups from
 * it. The list is built on first use with the engine's modules already in it, and later
 * registrations go through the same insert-or-replace helper. That helper sorts after each
 * insertion, so running the resets and listing their names both just walk the vector from front to
 * back.
 */
#include <algorithm>

#include "platform/alerts.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/ftp.h"
#include "platform/net.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/s3.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "platform/textfield.h"
#include "platform/tilt.h"
#include "platform/webpage.h"

namespace platform {

namespace {

struct Entry {
    ResetOrder order;
    std::string name;
    std::function<void()> reset;
};

// The name is the key. A known name is changed in place, and as the sort is stable it keeps its
// position while its group stays the same. An empty function erases the entry, or does nothing for
// an unknown name, so a stored entry can be called without a check.
void add(std::vector<Entry>& entries, ResetOrder order, const std::string& name, std::function<void()> reset) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (!reset) {
        if (it != entries.end()) entries.erase(it);
        return;
    }
    if (it != entries.end()) {
        it->order = order;
        it->reset = std::move(reset);
    } else {
        entries.push_back({order, name, std::move(reset)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

// The engine's modules, registered with the registry itself.
std::vector<Entry> engineResets() {
    std::vector<Entry> e;
    add(e, ResetOrder::Engine, "platform.scenes", scenes::reset);
    add(e, ResetOrder::Engine, "platform.runtime", resetRuntime);
    add(e, ResetOrder::Engine, "platform.net", net::reset);
    add(e, ResetOrder::Engine, "platform.ftp", ftp::reset);
    add(e, ResetOrder::Engine, "platform.s3", s3::reset);
    add(e, ResetOrder::Engine, "platform.audio", audio::reset);
    add(e, ResetOrder::Engine, "platform.store", store::reset);
    add(e, ResetOrder::Engine, "platform.alerts", alerts::resetAlerts);
    add(e, ResetOrder::Engine, "platform.device", device::reset);
    add(e, ResetOrder::Engine, "platform.webpage", webpage::reset);
    add(e, ResetOrder::Engine, "platform.physics", physics::reset);
    add(e, ResetOrder::Engine, "platform.tilt", tilt::reset);
    add(e, ResetOrder::Engine, "platform.textfields", resetTextFields);
    add(e, ResetOrder::Environment, "platform.settings", settings::reset);
    add(e, ResetOrder::Environment, "platform.clock", [] {
        clock::useSystem();
        clock::setTimeZone("");
    });
    add(e, ResetOrder::Environment, "platform.files", files::resetDirs);
    // With the environment: a test's seed lasts through a relaunch.
    add(e, ResetOrder::Environment, "platform.random", rnd::reset);
    return e;
}

// A local static is built at the first call. Registrations from other source files run during
// static initialisation in no fixed order, and a vector at namespace scope might not be
// constructed yet when the first one arrives.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries = engineResets();
    return entries;
}

// Runs the groups from `first` to `last`; a copy, as a reset may register again.
void run(ResetOrder first, ResetOrder last) {
    // An entry added by a reset waits for the next run, and one removed by a reset is still called
    // in this one.
    const std::vector<Entry> entries = registry();
    for (const Entry& e : entries) {
        if (e.order >= first && e.order <= last) e.reset();
    }
}

}  // namespace

void registerReset(ResetOrder order, const std::string& name, std::function<void()> reset) {
    add(registry(), order, name, std::move(reset));
}

// Both ends are included: resetAll(ResetOrder::Screens) runs Database, Core, Content and Screens
// and leaves Engine and Environment alone.
void resetAll(ResetOrder upTo) { run(ResetOrder::Database, upTo); }

void resetGroup(ResetOrder group) { run(group, group); }

std::vector<std::string> registeredResets() {
    std::vector<std::string> names;
    for (const Entry& e : registry()) names.push_back(e.name);
    return names;
}

}  // namespace platform
