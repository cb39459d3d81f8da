// The owner's two daily chores of the main loop (the steps reminderChainStep
// and serverDateStep).
//
// Reminders: 600 counted frames after the zoo screen is entered, the first
// due one of a fixed chain is offered (turn vibration off, answer zoo-keeper
// requests, send gifts, give tips, collect the daily bonus), each at most
// once per local day as its `notifications` marker says. An answered
// reminder starts the next 600-frame wait; the daily bonus, nothing due or a
// request without a reply ends the chain for the visit.
//
// Server date: 100 counted frames after entry, once per run, the backend's
// date is fetched, and the day marker "lastplayingdate" counts consecutive
// days of play toward the awards "15days", "50days" and "150days".
#pragma once

#include <optional>
#include <string>

namespace zoo {

struct ZooScreen;

// The day-streak awards and their targets, in order.
struct DayStreak {
    const char* award;
    long long target;
};
inline constexpr DayStreak kDayStreaks[] = {{"15days", 15}, {"50days", 50}, {"150days", 150}};

// Coins of the daily bonus (the zoo bucks are drawn by its dialog).
inline constexpr long long kDailyBonusCoins = 1000;

// Counts today's server day (`today` "YYYY-MM-DD") against the day marker:
// a first day stores the marker; a day after the marked one adds 1 to every
// streak; a later day resets the streaks not yet finished; the marked day
// itself changes nothing. Needs the server time to be set.
void countPlayingDay(const std::string& today);

// The main loop's owner-only steps of the daily reminders and of the server
// date (with the day streaks), in that order, once per counted frame.
void reminderChainStep(ZooScreen& s);
// The reply of a reminder's backend check ("pendingzookeeperrequests.php",
// "checkdailybonus.php"): whether `result` is true; nothing when it is not a
// JSON object.
std::optional<bool> reminderReply(const std::string& reply);
void serverDateStep(ZooScreen& s);

}  // namespace zoo
