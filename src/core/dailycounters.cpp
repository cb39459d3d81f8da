/*
 * Counts what the player did today in four small tables and keeps a copy of each count in memory.
 * Checks and raises go through rollOver, which reloads a counter when the local date no longer
 * matches the day stored beside it; a raise then changes the memory count and writes it to the
 * counter's table. A Counter pairs a table name with a member of dailyCounters, so one set of
 * helpers serves the four. Cleaning times and rating marks go straight to the database, with no
 * copy here.
 */
#include "core/dailycounters.h"

#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/resets.h"

namespace core {

// The header's references (sentGifts, coinSound and others) are bound to members of this object,
// so it is reset by assignment and must stay in place.
DailyCounters dailyCounters;

namespace {

// A counter's table and its place in the state.
struct Counter {
    const char* table;
    DayCount DailyCounters::*state;
};

constexpr Counter giftsCounter{"sentgifts", &DailyCounters::gifts};
constexpr Counter tipsCounter{"senttips", &DailyCounters::tips};
constexpr Counter wagesCounter{"wages", &DailyCounters::wages};
constexpr Counter ticketsCounter{"tickets", &DailyCounters::tickets};

constexpr Counter kCounters[] = {giftsCounter, tipsCounter, wagesCounter, ticketsCounter};

DayCount& of(const Counter& c) { return dailyCounters.*c.state; }

// Local time, so counters turn over at the player's own midnight. The key is only compared for
// equality; as month/day/year text it doesn't sort by date.
std::string dateKey() { return platform::clock::formatLocal(platform::clock::now(), "%m/%d/%y"); }

// The table name is joined into the text because SQL can't bind identifiers; it comes from the
// constants above.
std::vector<platform::db::Row> todayRows(const Counter& c, const std::string& key) {
    return db.query(std::string("SELECT count, date FROM ") + c.table + " WHERE date = ?", {key});
}

void load(const Counter& c, const std::string& key) {
    auto rows = todayRows(c, key);
    of(c).count = rows.empty() ? 0 : platform::db::asInt(rows.front(), "count");
    of(c).day = key;
}

// A counter read on an earlier day counts that day; today starts from today's row.
std::string rollOver(const Counter& c) {
    // The key is taken once and handed back, so raise writes under the same date the count was
    // loaded for, even if midnight passes in between.
    std::string key = dateKey();
    if (of(c).day != key) load(c, key);
    return key;
}

void raise(const Counter& c, long long n) {
    std::string key = rollOver(c);
    long long& count = of(c).count;
    bool ok;
    // A count of 0 stands for a day without a row, so the first raise inserts one and later raises
    // update it: raises of 2 and 3 insert 2, then set 5.
    if (count == 0) {
        count = n;
        ok = db.run(std::string("INSERT INTO ") + c.table + " (count, date) VALUES (?, ?)", {n, key});
    } else {
        count += n;
        ok = db.run(std::string("UPDATE ") + c.table + " SET count = ? WHERE date = ?", {count, key});
    }
    if (!ok) printDebug(std::string(c.table) + ": " + db.lastError());
}

long long check(const Counter& c) {
    rollOver(c);
    return of(c).count;
}

platform::audio::SoundId loadResourceSound(const char* name) {
    std::string path = platform::files::pathFor(name, platform::BaseDir::Resource);
    platform::audio::SoundId id = path.empty() ? 0 : platform::audio::loadSound(path);
    if (!id) printDebug(std::string("sound not loaded: ") + name);
    return id;
}

}  // namespace

// The bounds are exclusive: 99 points give 7, 100 give 10.
void setMaxPlayerEnergy() {
    if (playerPoints < 100) playerMaxEnergy = 7;
    else if (playerPoints < 200) playerMaxEnergy = 10;
    else if (playerPoints < 300) playerMaxEnergy = 12;
    else playerMaxEnergy = 15;
}

// The first bound above the points decides: 999 gives 20, 1000 gives 21, and a million or more
// gives 30.
int getMaxGiftsToGive(long long points) {
    if (points < 1000) return 20;
    if (points < 5000) return 21;
    if (points < 10000) return 22;
    if (points < 20000) return 23;
    if (points < 30000) return 24;
    if (points < 50000) return 25;
    if (points < 100000) return 26;
    if (points < 500000) return 27;
    if (points < 1000000) return 28;
    return 30;
}

std::vector<platform::db::Row> GetSentGifts() { return todayRows(giftsCounter, dateKey()); }
std::vector<platform::db::Row> GetSentTips() { return todayRows(tipsCounter, dateKey()); }
std::vector<platform::db::Row> GetWages() { return todayRows(wagesCounter, dateKey()); }
std::vector<platform::db::Row> GetTickets() { return todayRows(ticketsCounter, dateKey()); }

void UpdSentGifts(long long n) { raise(giftsCounter, n); }
void UpdSentTips(long long n) { raise(tipsCounter, n); }
void UpdWages(long long n) { raise(wagesCounter, n); }
void UpdTickets(long long n) { raise(ticketsCounter, n); }

long long sentGiftsToday() { return check(giftsCounter); }
long long sentTipsToday() { return check(tipsCounter); }
long long wagesToday() { return check(wagesCounter); }
long long ticketsToday() { return check(ticketsCounter); }

void loadDailyCounters() {
    std::string key = dateKey();
    for (const Counter& c : kCounters) load(c, key);
}

long long getLastCleaned(const std::string& ownerId) {
    auto rows = db.query("SELECT lastcleaned FROM lastcleaned WHERE playerid = ?", {ownerId});
    if (!rows.empty()) return platform::db::asInt(rows.front(), "lastcleaned");
    if (!db.run("INSERT INTO lastcleaned (playerid, lastcleaned) VALUES (?, ?)", {ownerId, 0LL})) {
        printDebug("lastcleaned: " + db.lastError());
    }
    return 0;
}

// Only updates, so the owner's row must already exist; getLastCleaned makes it.
void updateLastCleaned(const std::string& ownerId) {
    if (!db.run("UPDATE lastcleaned SET lastcleaned = ? WHERE playerid = ?", {platform::clock::now(), ownerId})) {
        printDebug("lastcleaned: " + db.lastError());
    }
}

bool hasRatedZoo(const std::string& ownerId) {
    return !db.query("SELECT id FROM ratedzoos WHERE playerid = ? AND date = ?", {ownerId, dateKey()}).empty();
}

void addRatedZoo(const std::string& ownerId) {
    if (!db.run("INSERT INTO ratedzoos (playerid, date) VALUES (?, ?)", {ownerId, dateKey()})) {
        printDebug("ratedzoos: " + db.lastError());
    }
}

void loadSoundEffects() {
    coinSound = loadResourceSound("coins.mp3");
    guiSound = loadResourceSound("specialeffect.mp3");
    bounceSound = loadResourceSound("boing.mp3");
    animal1Sound = loadResourceSound("animal1.mp3");
    animal2Sound = loadResourceSound("animal2.mp3");
    tankSound = 0;
}

// The empty day matches no date key, so the next check or raise reloads from the table.
void resetDailyCounters() { dailyCounters = DailyCounters{}; }

const platform::ResetRegistration dailycountersReset{platform::ResetOrder::Core, "core.dailycounters",
                                                     resetDailyCounters};

}  // namespace core
