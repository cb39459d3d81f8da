// The player's zoo items: one row of table `zooitems` per animal, habitat,
// building, decoration, sidewalk tile, expansion or interior item, and the
// mirror of every change to the backend.
//
// Every operation changes data.db first, at once, and then sends one request
// describing the change, without the loading dialog and without acting on any
// reply. Lost requests are repaired by the resynchronisation, never here.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/animalnames.h"
#include "core/categorykeys.h"
#include "core/gamestate.h"

namespace core {

// Care spans of 4 to 24 hours in steps of 4 hours.
extern const std::array<long long, 6> zooFeedTimes;
// Entry i for i from 1 to 5; 14400 for any other i.
long long getZooFeedTime(int i);

// The counts the zoo screen keeps while it is shown.
struct ZooItemsState {
    // Item name -> animals of that name among the objects last counted.
    std::map<std::string, int> animalTypeCounter;
    // One clean-up mark per cage 1 to 5.
    std::array<int, 5> cageCleanup{};
};
extern ZooItemsState zooItemsState;

inline std::map<std::string, int>& animalTypeCounter = zooItemsState.animalTypeCounter;
// The count of one kind; a name never counted gives 0.
int getAnimalTypeCounter(const std::string& zooname);
// Rebuilds animalTypeCounter from the names of the objects shown; names that
// are not animals of the catalogue are skipped.
void getAnimalTypeCount(const std::vector<std::string>& zoonames);
// The same over rows (or anything read as rows) that carry a `zooname`.
void getAnimalTypeCount(const DataRows& objects);

inline std::array<int, 5>& cageCleanup = zooItemsState.cageCleanup;
void setCageValue(int cage, int value);

// The nickname a new row gets when none is given: the second female name.
inline const std::string defaultZooItemNickname = femaleNames[1];

// Writes a new row into the cage shown, takes the price (after the row is
// written), sets the placement mode and sends "addzooitem.php". Returns the
// new row's id, or -1 when the row could not be written (then nothing is
// charged and nothing is sent).
long long insertZooItem(long long zooid, const std::string& zooname, const std::string& image,
                        std::optional<long long> cost = std::nullopt, int gender = 0,
                        const std::string& nickname = defaultZooItemNickname, const std::string& category = "deco",
                        int status = 1, std::optional<long long> bucks = std::nullopt, bool noMove = false);

// Where a bought item stands: its tile, and the tile's point on the map.
struct ZooItemPlace {
    long long column = 0;
    long long row = 0;
    long long x = 0;
    long long y = 0;
};

// Buying an item onto the map in one step: writes the row and takes the price
// (as insertZooItem), stores its tile and point, and leaves move mode. Returns
// the new row's id, or -1 when the row could not be written (then nothing is
// charged, placed or sent).
long long buyZooItemAt(const ZooItemPlace& place, long long zooid, const std::string& zooname,
                       const std::string& image, std::optional<long long> cost, int gender,
                       const std::string& nickname, const std::string& category, int status,
                       std::optional<long long> bucks);

// Rows of one cage with one status (default 1, placed), ascending id; cage -10
// gives every row of the table, whatever its cage and status.
inline constexpr int kAllCages = -10;
DataRows GetZooItems(int cage, int status = 1);
// A list holding the row of that id; empty when there is none.
DataRows GetZooItemByDBID(long long id);

// Writers with their mirror request ("cageid" in a request is always the cage
// shown, currentZooCage, read when the request is built).
void updateZooItemPosition(long long id, long long x, long long y);
void updateZooItemGridPosition(long long id, long long column, long long row);
// Moves the row to `cage`; the request names the cage shown, not the new one.
void updateZooItemCage(long long id, int cage);
// Sets the status and moves the row to the cage shown.
void updateZooItemStatus(long long id, int status);
void updateZooItemRotation(long long id, int rotation);
void updateZooItemName(long long id, const std::string& nickname);
// Three requests, in the order mask, maskcolor, maskrgb.
void updateZooItemStyle(long long id, const std::string& mask, const std::string& maskcolor,
                        const std::string& maskrgb);
// Also sets the current animal's copy (animalInfo) when there is one.
void updateZooItemRGBValue(long long id, const std::string& rgb);
void updateZooItemTheme(long long id, const std::string& theme);

// Local only, no request.
void updateZooItemLastCollected(long long id, long long time);
// Sets a numeric column of the row; the column must be one of `zooitems`
// other than `id` (false otherwise, nothing written).
bool updateZooItem(long long id, const std::string& column, long long value);

// Setters of the current animal (currentZooID, currentZooName, animalInfo):
// each writes the row of currentZooID, locally only, and the same field of
// animalInfo's copy when that copy is the row of currentZooID.
// Adds n to the field (always "lastshow").
void setAnimalInfoValue(const std::string& field, long long n);
// Clean for the animal's catalogue clean time (3600 seconds when unknown).
void resetAnimalCleanTimeValue();
// Fed for the seconds given, 14400 when absent.
void resetAnimalFoodTimeValue(std::optional<long long> seconds = std::nullopt);
// The field (always "energy") takes the value; lastenergy becomes now.
void setAnimalEnergyValue(const std::string& field, long long energy);

// Deletes the row and sends "removezooitem.php".
void removeZooItem(long long id);
// Deletes both rows in one statement and sends one "removezooitem.php".
void removeZooItemMultiple(long long first, long long second);

// Tells the backend which free-coins offer the player used.
void logPromoItem(const std::string& promoid);

// Removes the first finished quest from questInfo (memory only); false when
// none is finished.
bool trimQuestInfo();

// Admin resets: the zoo map's stored items, the whole nursery (both local
// only), and the player's received gifts on the backend (nothing local).
void resetStorage();
void resetNursery();
void resetGifts();

// Empties animalTypeCounter and the clean-up marks (tests start fresh).
void resetZooItems();

}  // namespace core
