// The game state every screen shares, as named globals, and its setters.
//
// The player counters mirror the single row of table `player`: their setters
// write the column at once (through updatePlayerDB / updatePlayerDBText). Every
// other setter changes memory only. No setter talks to the backend or redraws.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db.h"
#include "platform/display.h"

namespace core {

using DataRow = platform::db::Row;
using DataRows = std::vector<DataRow>;

// ---- Test seam for requests ------------------------------------------------------

// Sends one request through the backend client (script, "a=1&b=2" parameters,
// the callback for the reply text or empty, whether to show the loading dialog).
using BackendCall = std::function<void(const std::string& script, const std::string& params,
                                       std::function<void(const std::string& reply)> callback,
                                       bool showIndicator)>;
extern BackendCall callToBackendHook;
// Sends through callToBackendHook when it is set (tests), else through callToBackend.
void sendToBackend(const std::string& script, const std::string& params,
                   std::function<void(const std::string& reply)> callback = {}, bool showIndicator = true);
// Same, and onNetworkError runs when no reply arrives (never through the hook,
// whose stand-ins answer every request).
void sendToBackend(const std::string& script, const std::string& params,
                   std::function<void(const std::string& reply)> callback, bool showIndicator,
                   std::function<void()> onNetworkError);

// Number of quest templates in the quest table; empty counts as 0.

// ---- Player id ------------------------------------------------------------------

extern std::string playerID;

// ---- Player counters and profile --------------------------------------------------

extern long long playerCoins;
extern long long playerBucks;
extern long long playerPoints;
extern int playerLevel;
extern long long playerEnergy;
extern std::string playerName;
extern std::string tempPlayerName;
extern std::string playerAvatar;
extern long long numZooKeepers;
extern int playerQuestIndex;
extern long long playerLastCommunityPost;
extern std::string playerLastBackup;
extern long long playerSaved;
extern long long playerLastCollected;
extern long long playerBonusBucks;

// Highest tile index across and down (the zoo is zooMaxX + 1 by zooMaxY + 1 tiles).
extern int zooMaxX;
extern int zooMaxY;

// ---- Energy (times in whole seconds since the epoch) ------------------------------

extern long long secondsToEnergyBonus;
extern long long playerMaxEnergy;
extern long long playerEnergyRefresh;
extern long long playerNextEnergyRefresh;
extern long long animalNextEnergyRefresh;

// ---- Zoo and item shown -----------------------------------------------------------

extern std::string currentZooOwner;
extern int currentZooCage;
extern long long currentZooID;
extern std::string currentZooName;
// First element: the `zooitems` row of the item on screen; empty when none.
extern DataRows animalInfo;
extern bool hasDoodleHouse;

// ---- Pending purchase (in the order of insertZooItem's arguments) ---------------

extern bool buyItemPending;
extern long long buyItemZooId;
extern std::string buyItemZooName;
extern std::string buyItemZooImage;
extern long long buyItemZooCost;  // -1: taken from storage
extern int buyItemZooGender;
extern std::string buyItemZooNickName;
extern std::string buyItemZooCategory;
extern int buyItemZooStatus;
extern long long buyItemZooBucks;

// ---- Move mode, food choice, breeding, tutorial ---------------------------------

extern bool moveOn;
extern long long moveID;
extern std::optional<std::string> selectedFoodItem;
extern std::optional<long long> selectedFoodTimeValue;
extern std::optional<long long> selectedFoodCost;
// Red, green, blue, alpha added to an animal's mask colour.
extern std::optional<std::array<int, 4>> selectedFoodRGB;
extern int breedStatus;
extern std::string breedAnimal1;
extern std::string breedAnimal2;
extern std::string breedAnimal1Image;
extern std::string breedAnimal2Image;
extern long long breedAnimal1Cost;
extern long long breedAnimal2Cost;
extern int genderFilter;
extern int tutorialOn;
extern int tutorialMode;
extern int tutorialAnimalView;

// ---- Mode values: where a shared screen returns to ------------------------------

// 3 loadzoofromzoo, 2 findfriend, 1 community, 0 zookeepers1.
extern int visitMode;
// 0 zoo screen, 1 community wall, 2 zoo keepers list.
extern int giftMode;
// 0 zoo screen, 1 settings, 2 profile, 3 item store list, 4 zoo store list.
extern int selectAvatarMode;
// 0 password screen, 1 settings, 2 profile.
extern int selectPlayerName;
// 0 community wall, 1 settings, 2 profile.
extern int selectPasswordMode;
// 0 inbox, 1 zoo screen.
extern int inboxMode;
// 0 zoo screen, otherwise the nursery.
extern int cleanMode;
extern int zooKeepersMode;
extern int giftCageMode;
extern int foodMode;

// ---- Settings mirrors ------------------------------------------------------------

inline constexpr int VIBRATION_ON = 0;
inline constexpr int VIBRATION_OFF = 1;
inline constexpr int SOUND_ON = 0;
inline constexpr int SOUND_OFF = 1;
inline constexpr int MUSIC_ON = 0;
inline constexpr int MUSIC_OFF = 1;

extern int vibrationMode;  // settings.option2
extern int soundMode;      // settings.option3
extern int musicMode;      // settings.option10

// First entry: the single row of table `settings` / `zeduvide`.
extern DataRows settingsInfo;
extern DataRows zeduvideInfo;

// ---- Other shared values ---------------------------------------------------------

// All rows of table `currentquests`.
extern DataRows questInfo;

struct QuestShowInfo {
    long long showID = 0;
    std::string showAnimalName;
    std::string showAnimalType;
    std::string showAnimalImage;
};
extern QuestShowInfo questShowInfo;

extern long long downloadCounter;
extern platform::GroupPtr screenshotZooGroup;
extern int versionNumber;
extern int serverVersionNumber;
extern std::string currentInboxID;
extern int tutorialTrain;

// Every global above back to its value before start-up (playerID "", the zoo
// shown the player's own, the last community post 300 seconds before now).
void resetGameState();

// ---- Setters that write the player row -------------------------------------------

void addCoins(long long n);
void addBucks(long long n);
void addPoints(long long n);
// Energy = min(playerMaxEnergy, energy + n); n > 0 also stores now as the last gain.
void addEnergy(long long n);
void setZooKeepers(long long n);
void addZooKeepers(long long n);
void setAvatar(const std::string& code);
void setLastBackupDate(const std::string& date);
void resetLastCommunityPost();
// Steps through the quest table up to N - 1; past that, a random 201 to 205.
void incPlayerQuestIndex();
void updatePlayerSaved(long long n);
void updatePlayerLastCollected();

// ---- Setters of memory only ------------------------------------------------------

void setPlayerName(const std::string& name);
void setTempPlayerName(const std::string& name);
void setLevel(int n);
void setBonusBucks(long long n);
void setZooOwner(const std::string& playerId);
void setZooCage(int n);
void setZooItemID(long long id);
void setZooItemName(const std::string& name);
void setAnimalInfo(const DataRows& list);
void setHasDoodleHouse(bool flag);
void setMoveOn(bool flag);
void setMoveID(long long id);
void setSelectedFood(const std::string& name);
void setSelectedFoodTime(long long seconds);
void setSelectedCost(long long coins);
void setSelectedFoodRGB(const std::array<int, 4>& tint);
void setBreedStatus(int n);
void setBreedAnimal1(const std::string& name);
void setBreedAnimal2(const std::string& name);
void setBreedAnimal1Image(const std::string& image);
void setBreedAnimal2Image(const std::string& image);
void setBreedAnimal1Cost(long long coins);
void setBreedAnimal2Cost(long long coins);
void setGenderFilter(int n);
void setTutorialOn(int n);
void setTutorialMode(int n);
void setTutorialAnimalView(int n);
void setVisitMode(int n);
void setGiftMode(int n);
void setSelectAvatarMode(int n);
void setSelectPlayerName(int n);
void setSelectPasswordMode(int n);
void setInboxMode(int n);
void setCleanMode(int n);
void setZooKeepersMode(int n);
void setVibrationMode(int n);
void setSoundMode(int n);
void setMusicMode(int n);
// "showID" takes the number; the three text fields take the text. Others: nothing.
void setQuestShowInfo(const std::string& field, long long value);
void setQuestShowInfo(const std::string& field, const std::string& value);
void setScreenshotZooGroup(platform::GroupPtr group);

// ---- Pending purchase ------------------------------------------------------------

void setBuyItemInfo(long long zooid, const std::string& zooname, const std::string& image, long long cost,
                    int gender, const std::string& nickname, const std::string& category, int status,
                    long long bucks);
void resetBuyItemInfo();

// ---- Queries and counters --------------------------------------------------------

// The zoo shown is the player's own.
bool isZooOwner();
void addDownloadCounter(long long n);

}  // namespace core
