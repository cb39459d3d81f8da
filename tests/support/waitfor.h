// Waiting on work that finishes off the frame clock (real transfers on the
// local test backend, worker threads).
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "support/driver.h"

namespace testsupport {

// Runs frames until pred holds or `ms` of wall time have passed (generous, as a
// loaded machine under the sanitizers is slow; a pass returns at once).
inline bool waitFor(GameDriver& driver, const std::function<bool()>& pred, int ms = 20000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        driver.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
