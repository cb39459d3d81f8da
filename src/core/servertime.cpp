/*
 * Keeps a server clock running between date replies and dates the named rows of `notifications`. A
 * reply passes through applyServerDateReply to setCurrentDateTime, which stores its texts with a
 * monotonic reading; later queries convert the texts to seconds and add the time elapsed since.
 * Until a reply has been applied, the server time queries return nothing.
 */
#include "core/servertime.h"

#include <charconv>
#include <cstdio>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/json.h"
#include "platform/resets.h"

namespace core {

ServerTime serverTime;

namespace {

namespace clk = platform::clock;

// Characters from..to (counted from 1), as much of them as the text has.
std::string cut(const std::string& s, std::size_t from, std::size_t to) {
    // Without this, substr would throw on a text too short to reach `from`; the empty part is
    // later refused by number.
    if (from > s.size()) return "";
    return s.substr(from - 1, to - from + 1);
}

std::optional<int> number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be digits: "3-" stops early, "-5" parses but is negative, and an
    // overflow sets ec.
    if (ec != std::errc() || p != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// Seconds of a local calendar time given as six texts; nothing when one is not a number.
std::optional<long long> localSeconds(const std::string& y, const std::string& mo, const std::string& d,
                                      const std::string& h, const std::string& mi, const std::string& s) {
    auto Y = number(y), M = number(mo), D = number(d), H = number(h), N = number(mi), S = number(s);
    if (!Y || !M || !D || !H || !N || !S) return std::nullopt;
    long long t = clk::makeLocal(*Y, *M, *D, *H, *N, *S);
    if (t == -1) return std::nullopt;
    return t;
}

// The parts are not padded, as in "2024-3-9". Writing and testing a marker both use this form,
// because they are compared as text.
std::string todayLocalDayForm() {
    auto lt = clk::localTime(clk::now());
    return std::to_string(lt.year) + "-" + std::to_string(lt.month) + "-" + std::to_string(lt.day);
}

// The marker's date; when several rows carry the name, the last one read counts.
std::optional<std::string> markerDate(const std::string& name) {
    auto rows = db.query("SELECT lastdate FROM notifications WHERE name = ?", {name});
    if (rows.empty() || !platform::db::has(rows.back(), "lastdate")) return std::nullopt;
    return platform::db::asText(rows.back(), "lastdate");
}

}  // namespace

void setCurrentDateTime(const std::string& date, const std::string& time) {
    auto lt = clk::localTime(clk::now());
    currentLocalDate = {lt.year, lt.month, lt.day, lt.hour, lt.minute, lt.second};
    // Taken together with the texts below, since elapsed time is counted from this reading.
    serverTime.monotonicAtReplyMs = clk::monotonicMs();
    currentServerDate = {cut(date, 1, 4), cut(date, 6, 7), cut(date, 9, 10),
                         cut(time, 1, 2), cut(time, 4, 5), cut(time, 7, 8)};
}

std::optional<long long> getServerDateTimeSeconds() {
    const ServerDate& s = currentServerDate;
    if (s.year.empty()) return std::nullopt;
    const long long elapsedMs = clk::monotonicMs() - serverTime.monotonicAtReplyMs;
    // Rounds down on both sides of zero: 1999 ms gives 1, -1 ms gives -1 and -1001 ms gives -2.
    const long long elapsed = elapsedMs >= 0 ? elapsedMs / 1000 : -((-elapsedMs + 999) / 1000);
    auto server = localSeconds(s.year, s.month, s.day, s.hour, s.min, s.sec);
    if (!server) return std::nullopt;
    return *server + elapsed;
}

std::optional<std::string> getServerDateTime() {
    auto secs = getServerDateTimeSeconds();
    if (!secs) return std::nullopt;
    // The seconds were built as local time, so splitting them as local time gives back the
    // server's own wall clock, whatever the device's zone.
    auto t = clk::localTime(*secs);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return std::string(buf);
}

bool applyServerDateReply(const std::string& reply) {
    auto json = platform::parseJson(reply);
    if (!json || !json->is_object()) return false;
    const auto& today = platform::jsonGet(*json, "today");
    const auto& time = platform::jsonGet(*json, "currenttime");
    // Both texts are checked before anything is stored, so a refused reply leaves the earlier
    // server time running.
    if (!today.is_string() || !time.is_string()) return false;
    setCurrentDateTime(today.get<std::string>(), time.get<std::string>());
    return true;
}

void requestServerDate(bool showIndicator, std::function<void(bool set)> onDone) {
    callToBackend(
        "getserverdate.php", "",
        [onDone = std::move(onDone)](const std::string& reply) {
            bool set = applyServerDateReply(reply);
            if (onDone) onDone(set);
        },
        showIndicator);
}

void updateNotification(const std::string& name, const std::optional<std::string>& date) {
    std::string text = date ? *date : todayLocalDayForm();
    bool exists = !db.query("SELECT id FROM notifications WHERE name = ?", {name}).empty();
    // The update reaches every row with the name, so duplicates end up with the same date.
    bool ok = exists ? db.run("UPDATE notifications SET lastdate = ? WHERE name = ?", {text, name})
                     : db.run("INSERT INTO notifications (name, lastdate) VALUES (?, ?)", {name, text});
    if (!ok) printDebug("notifications: " + db.lastError());
}

bool isAlreadyNotified(const std::string& name) {
    auto date = markerDate(name);
    // Today is the device's day, not the server's. A marker in server form never matches, because
    // its text also holds a time.
    return date && *date == todayLocalDayForm();
}

std::optional<long long> secondsFromLastDate(const std::string& name) {
    // Checked first, so a missing server time gives nothing even when the marker is missing too.
    auto server = getServerDateTimeSeconds();
    if (!server) return std::nullopt;
    auto date = markerDate(name);
    if (!date) return -1;
    const std::string& d = *date;
    // A local day form fails here: "2024-3-9" yields the month "3-", and "2024-12-10" has no hour,
    // so both end in -1.
    auto marker = localSeconds(cut(d, 1, 4), cut(d, 6, 7), cut(d, 9, 10), cut(d, 12, 13), cut(d, 15, 16),
                               cut(d, 18, 19));
    if (!marker) return -1;
    return *server - *marker;
}

// Assigns in place, so the header's references to its members stay valid; the year is empty again.
void resetServerTime() { serverTime = ServerTime{}; }

const platform::ResetRegistration servertimeReset{platform::ResetOrder::Core, "core.servertime", resetServerTime};

}  // namespace core
