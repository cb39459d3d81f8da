/*
 * Counts progress toward awards on two separate paths. For the named awards, loadZooAwards fills a
 * map from the table, and later changes go to the map first and then to the row, so until it has
 * run, reads give 0 and changes are dropped. The columns of `awards` have no copy in memory: they
 * are changed straight in SQL, after a check of the column name.
 */
#include "core/zooawards.h"

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "platform/resets.h"

namespace core {

const std::vector<std::string> zooAwardNames = {
    "15days", "50days",      "150days", "zebra",  "penguin",  "polar-bear", "trex",     "steg",
    "triceratops", "unicorn", "dragon", "toucan", "zooshows", "feeding",    "breeding", "trash",
};

std::map<std::string, long long> zooAwardStatus;

namespace {

void storeStatus(const std::string& name, long long value) {
    if (!db.run("UPDATE zooawards SET status = ? WHERE awardname = ?", {value, name})) {
        printDebug("zooawards: " + db.lastError());
    }
}

// A column name cannot be bound to a `?`, so setAward and updateAward join it into the SQL text;
// only names that pass here get that far.
bool counterColumn(const std::string& field) {
    return field != "id" && field != "deviceid" && isKnownColumn("awards", field);
}

}  // namespace

void loadZooAwards() {
    // One existing row is enough to skip this, so counters already stored keep their values.
    if (db.query("SELECT id FROM zooawards LIMIT 1").empty()) {
        for (const std::string& name : zooAwardNames) {
            if (!db.run("INSERT INTO zooawards (awardname, status) VALUES (?, ?)", {name, 0LL})) {
                printDebug("zooawards: " + db.lastError());
            }
        }
    }
    zooAwardStatus.clear();
    for (const auto& row : GetData("zooawards")) {
        zooAwardStatus[platform::db::asText(row, "awardname")] = platform::db::asInt(row, "status");
    }
}

long long getZooAwardStatus(const std::string& name) {
    auto it = zooAwardStatus.find(name);
    return it == zooAwardStatus.end() ? 0 : it->second;
}

void incZooAwards(const std::string& name, long long amount) {
    auto it = zooAwardStatus.find(name);
    if (it == zooAwardStatus.end()) return;
    // The full sum is stored, not the step: 4 raised by 1 writes 5.
    it->second += amount;
    storeStatus(name, it->second);
}

void setZooAwards(const std::string& name, long long value) {
    auto it = zooAwardStatus.find(name);
    if (it == zooAwardStatus.end()) return;
    it->second = value;
    storeStatus(name, value);
}

bool applyZooAward(const std::string& name) { return zooAwardStatus.count(name) != 0; }

bool setAward(const std::string& field, long long value) {
    if (!counterColumn(field)) {
        printDebug("awards: refused column \"" + field + "\"");
        return false;
    }
    return db.run("UPDATE awards SET \"" + field + "\" = ?", {value});
}

bool updateAward(const std::string& field, long long amount) {
    if (!counterColumn(field)) {
        printDebug("awards: refused column \"" + field + "\"");
        return false;
    }
    bool ok = db.run("UPDATE awards SET \"" + field + "\" = \"" + field + "\" + ?", {amount});
    // `newval` carries the amount added, not the new total.
    callToBackend("updateaward.php",
                  backendParams({{"playerid", playerID}, {"field", field}, {"newval", std::to_string(amount)}}));
    return ok;
}

void resetZooAwards() { zooAwardStatus.clear(); }

const platform::ResetRegistration zooawardsReset{platform::ResetOrder::Core, "core.zooawards", resetZooAwards};

}  // namespace core
