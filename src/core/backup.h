// Backup, restore and resync of the player's zoo.
//
// backup:  the rows of sixteen tables are posted to "backupzoo3.php" (by the
//          player from the admin tools, or silently once a day above level 20);
// restore: "getzoobackup3.php" brings back the zoo items, currencies and player
//          id of a backup, "getzoobackup2.php" (the older full restore) every table;
// resync:  the local zoo item rows are compared with the backend's mirror and
//          the differences are posted to "resynczoo.php".
//
// A restore checks the whole reply before it touches data.db and then writes it
// in one transaction, rolled back on any failure, so a bad reply never costs
// the zoo. Success is reported only for a reply whose `result` is true.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/gamestate.h"
#include "platform/json.h"

namespace core {

// The tables a backup holds, in the order they are read.
const std::vector<std::string>& backupTableNames();

// One member per backed-up table, each an array of its rows (NULL columns left
// out, numbers as numbers, texts as strings).
platform::Json backupContent();
// "data=" and the Base64 of the JSON text with "[end]" appended.
std::string backupPostBody(const platform::Json& content);
// Today's local date as "YYYY-MM-DD", the form of `player.lastbackup`.
std::string backupDateToday();

// Posts the backup; unless silent, alerts "backupcreated" or "backupnotcreated".
// onDone (optional) learns whether the backend confirmed it.
void backupZoo(bool silent = false, std::function<void(bool saved)> onDone = {});
// The daily backup, above level 20: at most one per day; today's date is stored
// once the backend has confirmed it.
void runAutoBackup();

// The three lists a resync posts.
struct ResyncLists {
    platform::Json update = platform::Json::array();
    platform::Json insert = platform::Json::array();
    platform::Json remove = platform::Json::array();  // posted as "delete"
    bool empty() const { return update.empty() && insert.empty() && remove.empty(); }
};
// Compares the local rows with the backend's rows (a `zooitems` list of
// "getallzooitems.php"; numbers may arrive as numeric text).
ResyncLists compareWithMirror(const platform::Json& mirrorRows, const DataRows& localRows);
// What a "getallzooitems.php" reply says: not JSON (resync is not available
// now), refused or without a row list (nothing to do), or the mirror's rows.
struct MirrorReply {
    enum class Kind { Later, Refused, Rows };
    Kind kind = Kind::Later;
    platform::Json rows = platform::Json::array();
};
MirrorReply readMirrorReply(const std::string& body);
// What a "checkresynczoo.php" reply says: nothing readable (stop asking), not
// done yet (ask again), or done with no change left on either side or with some.
enum class ResyncCheck { Unreadable, NotYet, Done, DoneWithDifferences };
ResyncCheck readResyncCheck(const std::string& body);
// Whether a backup or resync post's reply confirms it (`result` true).
bool postConfirmed(const std::string& body);
// Fetches the mirror of the player's own zoo, compares it with every local row
// and posts the differences; ends with one alert or silently. Nothing in the
// simulator.
void resyncZoo();
// Bounds on the checks after a failed resync post.
inline constexpr int kResyncCheckRepeats = 5;
inline constexpr double kResyncCheckPauseMs = 3000;

// Callbacks of "getzoobackup3.php" (zoo items, currencies, player id) and of
// "getzoobackup2.php" (every table). Both end with startZoo after a success.
// The full restore leaves out a table that data.db does not have and a row
// naming a column its table lacks, and restores the rest.
void recoverZoo(const std::string& replyText);
void recoverZooOld(const std::string& replyText);

// Forgets the daily backup in flight and the pending resync checks.
void resetBackup();

}  // namespace core
