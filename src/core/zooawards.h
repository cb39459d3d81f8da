// Zoo award counters: one per award name, kept in memory and in table
// `zooawards`; and the one-row table `awards`, of which only the zoo keeper
// count is written.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace core {

// The sixteen award names, in the order their rows are made.
extern const std::vector<std::string> zooAwardNames;
// Award name to counter: exactly the names with a row in `zooawards` at load.
extern std::map<std::string, long long> zooAwardStatus;

// Makes one row per award name at 0 when `zooawards` is empty, then reads every
// row into zooAwardStatus.
void loadZooAwards();

// The counter; 0 for a name that is not an award.
long long getZooAwardStatus(const std::string& name);
// Add to / set the counter and its stored status; nothing for a non-award.
void incZooAwards(const std::string& name, long long amount);
void setZooAwards(const std::string& name, long long value);
// The name has a counter.
bool applyZooAward(const std::string& name);

// Sets / adds to a counter column of the `awards` row. A name that is not one of
// its counter columns is refused (false). updateAward also tells the backend.
bool setAward(const std::string& field, long long value);
bool updateAward(const std::string& field, long long amount);

// Empties zooAwardStatus.
void resetZooAwards();

}  // namespace core
