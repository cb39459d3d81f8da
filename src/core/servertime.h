// The backend's clock and the once-a-day markers of table `notifications`.
//
// Two date forms are kept in markers: the local day form "Y-M-D" without
// leading zeros (tested with isAlreadyNotified) and the server form
// "YYYY-MM-DD HH:MM:SS" (measured with secondsFromLastDate). The server time
// exists only once a "getserverdate.php" reply has arrived in the run.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace core {

// The texts cut out of the last server reply; no year until the first one.
struct ServerDate {
    std::string year, month, day, hour, min, sec;
};
// The device's local calendar time when the server time was last set.
struct LocalDate {
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0;
};

// The server time of the run: both halves are set together.
struct ServerTime {
    ServerDate currentServerDate;
    LocalDate currentLocalDate;
    // The monotonic clock at the last date reply: the server time runs on from
    // it, so that setting the device's clock moves nothing.
    long long monotonicAtReplyMs = 0;
};
extern ServerTime serverTime;

inline ServerDate& currentServerDate = serverTime.currentServerDate;
inline LocalDate& currentLocalDate = serverTime.currentLocalDate;

// date "YYYY-MM-DD", time "HH:MM:SS" (two-digit parts, read at fixed positions).
void setCurrentDateTime(const std::string& date, const std::string& time);
// The server's present time in server form; nothing while there is no server
// time (or the stored parts are not numbers).
std::optional<std::string> getServerDateTime();
// The same as seconds of a local calendar time.
std::optional<long long> getServerDateTimeSeconds();

// A "getserverdate.php" reply: when it is a JSON object with `today` and
// `currenttime`, sets the server time and returns true.
bool applyServerDateReply(const std::string& reply);
// Asks the backend for its date; onDone(true) once the server time is set from
// the reply. Nothing is called back when the request fails at the network level.
void requestServerDate(bool showIndicator, std::function<void(bool set)> onDone = {});

// Sets the marker to `date`, or to today's local day form when absent.
void updateNotification(const std::string& name, const std::optional<std::string>& date = std::nullopt);
// The marker holds today's local day form.
bool isAlreadyNotified(const std::string& name);
// Nothing while there is no server time; -1 when the marker is missing or its
// date is not in server form; else the seconds from it to the server time.
std::optional<long long> secondsFromLastDate(const std::string& name);

// Forgets the server time.
void resetServerTime();

}  // namespace core
