// Wall-clock time and the local time zone, behind one seam so that tests can
// freeze the time and pick the zone.
#pragma once

#include <cstdint>
#include <string>

namespace platform::clock {

// Unix time in whole seconds, and in milliseconds.
std::int64_t now();
std::int64_t nowMs();

// Milliseconds of a clock that only runs forward with the time that passes,
// whatever the device's clock is set to; it counts from an arbitrary start.
std::int64_t monotonicMs();

// Freezes the clock at a Unix time, as setting the device's clock does: the
// monotonic clock does not move. advance() is time passing: it moves both
// clocks on (also when the clock runs on system time, as an offset).
// useSystem() returns to the real time.
void setFixed(std::int64_t seconds);
void advance(std::int64_t seconds);
void useSystem();
bool isFixed();

// Sets the zone local times are read in ("Europe/Berlin", or a POSIX TZ text);
// "" restores the zone the process started with.
void setTimeZone(const std::string& zone);

struct LocalTime {
    int year = 1970;
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
    int yearDay = 1;  // 1-366
    bool isDst = false;
};

LocalTime localTime(std::int64_t t);
// Unix time of a local date and time; out-of-range fields carry over
// (month 13 is January of the next year). -1 when it cannot be represented.
std::int64_t makeLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// strftime of the local time.
std::string formatLocal(std::int64_t t, const std::string& format);

}  // namespace platform::clock
