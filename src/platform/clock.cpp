#include "platform/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace platform::clock {
namespace {

struct State {
    bool fixed = false;
    std::int64_t fixedMs = 0;
    std::int64_t offsetMs = 0;
    std::int64_t monotonicOffsetMs = 0;  // the advances made
};

State& state() {
    static State s;
    return s;
}

// The TZ value the process started with (nullopt: TZ was unset).
struct OriginalZone {
    bool saved = false;
    std::optional<std::string> value;
};

OriginalZone& originalZone() {
    static OriginalZone z;
    return z;
}

std::int64_t systemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Floor division, so that times before 1970 still round down to whole seconds.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::tm toTm(std::int64_t t) {
    std::tm tm{};
    std::time_t tt = static_cast<std::time_t>(t);
    if (!localtime_r(&tt, &tm)) tm = std::tm{};
    return tm;
}

}  // namespace

std::int64_t nowMs() {
    const State& s = state();
    return s.fixed ? s.fixedMs : systemMs() + s.offsetMs;
}

std::int64_t now() { return floorDiv(nowMs(), 1000); }

std::int64_t monotonicMs() {
    using namespace std::chrono;
    // Frozen with the wall clock, so that a test's time passes only by advance().
    const State& s = state();
    const std::int64_t base = s.fixed ? 0 : duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return base + s.monotonicOffsetMs;
}

void setFixed(std::int64_t seconds) {
    State& s = state();
    if (!s.fixed) {
        // The monotonic clock stays where it is when the running clock is frozen.
        using namespace std::chrono;
        s.monotonicOffsetMs += duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    s.fixed = true;
    s.fixedMs = seconds * 1000;
    s.offsetMs = 0;
}

void advance(std::int64_t seconds) {
    State& s = state();
    if (s.fixed) {
        s.fixedMs += seconds * 1000;
    } else {
        s.offsetMs += seconds * 1000;
    }
    s.monotonicOffsetMs += seconds * 1000;
}

void useSystem() { state() = State{}; }

bool isFixed() { return state().fixed; }

void setTimeZone(const std::string& zone) {
    OriginalZone& z = originalZone();
    if (!z.saved) {
        z.saved = true;
        if (const char* tz = std::getenv("TZ")) z.value = tz;
    }
    if (!zone.empty()) {
        ::setenv("TZ", zone.c_str(), 1);
    } else if (z.value) {
        ::setenv("TZ", z.value->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

LocalTime localTime(std::int64_t t) {
    std::tm tm = toTm(t);
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.weekday = tm.tm_wday;
    lt.yearDay = tm.tm_yday + 1;
    lt.isDst = tm.tm_isdst > 0;
    return lt;
}

std::int64_t makeLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the zone decide
    std::time_t t = std::mktime(&tm);
    return static_cast<std::int64_t>(t);
}

std::string formatLocal(std::int64_t t, const std::string& format) {
    if (format.empty()) return {};
    std::tm tm = toTm(t);
    // strftime returns 0 both for "too small" and for an empty result; grow a few times.
    for (std::size_t size = 128; size <= 16384; size *= 4) {
        std::vector<char> buf(size);
        std::size_t n = std::strftime(buf.data(), buf.size(), format.c_str(), &tm);
        if (n > 0) return std::string(buf.data(), n);
    }
    return {};
}

}  // namespace platform::clock
