// Daily counters (gifts sent, tips given, wages collected, bracelet tickets),
// the per-zoo marks (last trash pick-up, zoo rated today), the energy cap and
// daily gift limit, and the handles of the short sound effects.
//
// Counters and rating marks key their rows by the local date as "MM/DD/YY".
// A counter belongs to the day it was read or raised on: the first check or
// raise on a later day starts from that day's stored count (0 for a new day).
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/db.h"

namespace core {

// One day's count of a counter table, and the date key of the day it counts
// ("" before the first load).
struct DayCount {
    long long count = 0;
    std::string day;
};

// The module's state: the four counters and the short sounds.
struct DailyCounters {
    DayCount gifts, tips, wages, tickets;
    // Loaded once at start-up; 0 when a file did not load (plays nothing).
    platform::audio::SoundId coinSound = 0;
    platform::audio::SoundId guiSound = 0;
    platform::audio::SoundId bounceSound = 0;
    platform::audio::SoundId animal1Sound = 0;
    platform::audio::SoundId animal2Sound = 0;
    // The aquarium's music stream once that screen has loaded it; 0 until then.
    platform::audio::StreamId tankSound = 0;
};
extern DailyCounters dailyCounters;

inline long long& sentGifts = dailyCounters.gifts.count;
inline long long& sentTips = dailyCounters.tips.count;
inline long long& wages = dailyCounters.wages.count;
inline long long& tickets = dailyCounters.tickets.count;

// Sets playerMaxEnergy from playerPoints: 7, 10, 12 below 100, 200, 300; 15 above.
void setMaxPlayerEnergy();
// Gifts the player may send per day.
int getMaxGiftsToGive(long long points);

// Today's rows (`count`, `date`) of each counter's table.
std::vector<platform::db::Row> GetSentGifts();
std::vector<platform::db::Row> GetSentTips();
std::vector<platform::db::Row> GetWages();
std::vector<platform::db::Row> GetTickets();

// Adds n to today's count.
void UpdSentGifts(long long n);
void UpdSentTips(long long n);
void UpdWages(long long n);
void UpdTickets(long long n);

// Today's count, for a limit check; rolls the counter over after midnight.
long long sentGiftsToday();
long long sentTipsToday();
long long wagesToday();
long long ticketsToday();

// Each counter from the first of today's rows, or 0.
void loadDailyCounters();

// The moment trash was last picked up in that owner's zoo; a first look-up makes
// the owner's row with 0.
long long getLastCleaned(const std::string& ownerId);
// Sets the owner's existing row to now.
void updateLastCleaned(const std::string& ownerId);
// The owner's zoo was rated today.
bool hasRatedZoo(const std::string& ownerId);
void addRatedZoo(const std::string& ownerId);

inline platform::audio::SoundId& coinSound = dailyCounters.coinSound;
inline platform::audio::SoundId& guiSound = dailyCounters.guiSound;
inline platform::audio::SoundId& bounceSound = dailyCounters.bounceSound;
inline platform::audio::SoundId& animal1Sound = dailyCounters.animal1Sound;
inline platform::audio::SoundId& animal2Sound = dailyCounters.animal2Sound;
inline platform::audio::StreamId& tankSound = dailyCounters.tankSound;
void loadSoundEffects();

// Counters to 0 (of no day), sound handles to 0.
void resetDailyCounters();

}  // namespace core
