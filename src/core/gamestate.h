// The game state every screen shares: one record, its fields reachable by
// their own names, and its setters.
//
// The player counters mirror the single row of table `player`: their setters
// write the column at once (through updatePlayerDB / updatePlayerDBText). Every
// other setter changes memory only. No setter talks to the backend or redraws.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/db.h"
#include "platform/display.h"

namespace core {

using DataRow = platform::db::Row;
using DataRows = std::vector<DataRow>;

// Number of quest templates in the quest table; empty counts as 0.

// ---- The state record ------------------------------------------------------------

// The values of the settings mirrors vibrationMode, soundMode and musicMode.
inline constexpr int VIBRATION_ON = 0;
inline constexpr int VIBRATION_OFF = 1;
inline constexpr int SOUND_ON = 0;
inline constexpr int SOUND_OFF = 1;
inline constexpr int MUSIC_ON = 0;
inline constexpr int MUSIC_OFF = 1;

struct QuestShowInfo {
    long long showID = 0;
    std::string showAnimalName;
    std::string showAnimalType;
    std::string showAnimalImage;
};

// The item the player is buying, in the order of insertZooItem's arguments.
struct PendingPurchase {
    bool buyItemPending = false;
    long long buyItemZooId = 0;
    std::string buyItemZooName;
    std::string buyItemZooImage;
    long long buyItemZooCost = 0;  // -1: taken from storage
    int buyItemZooGender = 0;
    std::string buyItemZooNickName;
    std::string buyItemZooCategory;
    int buyItemZooStatus = 0;
    long long buyItemZooBucks = 0;
};

// Every shared value with its start value. The values that follow the clock
// (playerLastCommunityPost, playerNextEnergyRefresh) are set by resetGameState.
struct GameState {
    std::string playerID;

    // ---- Player counters and profile --------------------------------------------------

    long long playerCoins = 0;
    long long playerBucks = 0;
    long long playerPoints = 0;
    int playerLevel = 0;
    long long playerEnergy = 0;
    std::string playerName = "Zoo Player";
    std::string tempPlayerName = "Zoo Player";
    std::string playerAvatar;
    long long numZooKeepers = 0;
    int playerQuestIndex = 1;
    long long playerLastCommunityPost = 0;
    std::string playerLastBackup;
    long long playerSaved = 0;
    long long playerLastCollected = 0;
    long long playerBonusBucks = 1;

    // Highest tile index across and down (the zoo is zooMaxX + 1 by zooMaxY + 1 tiles).
    int zooMaxX = 5;
    int zooMaxY = 7;

    // ---- Energy (times in whole seconds since the epoch) ------------------------------

    long long secondsToEnergyBonus = 600;
    long long playerMaxEnergy = 7;
    long long playerEnergyRefresh = 600;
    long long playerNextEnergyRefresh = 0;
    long long animalNextEnergyRefresh = 0;

    // ---- Zoo and item shown -----------------------------------------------------------

    std::string currentZooOwner;
    int currentZooCage = 1;
    long long currentZooID = 0;
    std::string currentZooName;
    // First element: the `zooitems` row of the item on screen; empty when none.
    DataRows animalInfo;
    bool hasDoodleHouse = false;

    // ---- Move mode, food choice, breeding, tutorial ---------------------------------

    bool moveOn = false;
    long long moveID = 0;
    std::optional<std::string> selectedFoodItem;
    std::optional<long long> selectedFoodTimeValue;
    std::optional<long long> selectedFoodCost;
    // Red, green, blue, alpha added to an animal's mask colour.
    std::optional<std::array<int, 4>> selectedFoodRGB;
    int breedStatus = 0;
    std::string breedAnimal1;
    std::string breedAnimal2;
    std::string breedAnimal1Image;
    std::string breedAnimal2Image;
    long long breedAnimal1Cost = 0;
    long long breedAnimal2Cost = 0;
    int genderFilter = 0;
    int tutorialOn = 0;
    int tutorialMode = -1;
    int tutorialAnimalView = 0;

    // ---- Mode values: where a shared screen returns to ------------------------------

    // 3 loadzoofromzoo, 2 findfriend, 1 community, 0 zookeepers1.
    int visitMode = 0;
    // 0 zoo screen, 1 community wall, 2 zoo keepers list.
    int giftMode = 0;
    // 0 zoo screen, 1 settings, 2 profile, 3 item store list, 4 zoo store list.
    int selectAvatarMode = 0;
    // 0 password screen, 1 settings, 2 profile.
    int selectPlayerName = 0;
    // 0 community wall, 1 settings, 2 profile.
    int selectPasswordMode = 0;
    // 0 inbox, 1 zoo screen.
    int inboxMode = 0;
    // 0 zoo screen, otherwise the nursery.
    int cleanMode = 0;
    int zooKeepersMode = 0;
    int giftCageMode = 0;
    int foodMode = 0;

    // ---- Settings mirrors ------------------------------------------------------------

    int vibrationMode = VIBRATION_ON;  // settings.option2
    int soundMode = SOUND_ON;          // settings.option3
    int musicMode = MUSIC_ON;          // settings.option10

    // First entry: the single row of table `settings` / `zeduvide`.
    DataRows settingsInfo;
    DataRows zeduvideInfo;

    PendingPurchase pendingPurchase;

    // ---- Other shared values ---------------------------------------------------------

    // All rows of table `currentquests`.
    DataRows questInfo;

    QuestShowInfo questShowInfo;

    long long downloadCounter = 0;
    platform::GroupPtr screenshotZooGroup;
    int versionNumber = 136;
    int serverVersionNumber = 136;
    std::string currentInboxID;
    int tutorialTrain = 0;
};

// The one state the game runs on.
extern GameState gameState;

// Every field under its own name, as the screens use them.
inline std::string& playerID = gameState.playerID;
inline long long& playerCoins = gameState.playerCoins;
inline long long& playerBucks = gameState.playerBucks;
inline long long& playerPoints = gameState.playerPoints;
inline int& playerLevel = gameState.playerLevel;
inline long long& playerEnergy = gameState.playerEnergy;
inline std::string& playerName = gameState.playerName;
inline std::string& tempPlayerName = gameState.tempPlayerName;
inline std::string& playerAvatar = gameState.playerAvatar;
inline long long& numZooKeepers = gameState.numZooKeepers;
inline int& playerQuestIndex = gameState.playerQuestIndex;
inline long long& playerLastCommunityPost = gameState.playerLastCommunityPost;
inline std::string& playerLastBackup = gameState.playerLastBackup;
inline long long& playerSaved = gameState.playerSaved;
inline long long& playerLastCollected = gameState.playerLastCollected;
inline long long& playerBonusBucks = gameState.playerBonusBucks;
inline int& zooMaxX = gameState.zooMaxX;
inline int& zooMaxY = gameState.zooMaxY;
inline long long& secondsToEnergyBonus = gameState.secondsToEnergyBonus;
inline long long& playerMaxEnergy = gameState.playerMaxEnergy;
inline long long& playerEnergyRefresh = gameState.playerEnergyRefresh;
inline long long& playerNextEnergyRefresh = gameState.playerNextEnergyRefresh;
inline long long& animalNextEnergyRefresh = gameState.animalNextEnergyRefresh;
inline std::string& currentZooOwner = gameState.currentZooOwner;
inline int& currentZooCage = gameState.currentZooCage;
inline long long& currentZooID = gameState.currentZooID;
inline std::string& currentZooName = gameState.currentZooName;
inline DataRows& animalInfo = gameState.animalInfo;
inline bool& hasDoodleHouse = gameState.hasDoodleHouse;
inline bool& moveOn = gameState.moveOn;
inline long long& moveID = gameState.moveID;
inline std::optional<std::string>& selectedFoodItem = gameState.selectedFoodItem;
inline std::optional<long long>& selectedFoodTimeValue = gameState.selectedFoodTimeValue;
inline std::optional<long long>& selectedFoodCost = gameState.selectedFoodCost;
inline std::optional<std::array<int, 4>>& selectedFoodRGB = gameState.selectedFoodRGB;
inline int& breedStatus = gameState.breedStatus;
inline std::string& breedAnimal1 = gameState.breedAnimal1;
inline std::string& breedAnimal2 = gameState.breedAnimal2;
inline std::string& breedAnimal1Image = gameState.breedAnimal1Image;
inline std::string& breedAnimal2Image = gameState.breedAnimal2Image;
inline long long& breedAnimal1Cost = gameState.breedAnimal1Cost;
inline long long& breedAnimal2Cost = gameState.breedAnimal2Cost;
inline int& genderFilter = gameState.genderFilter;
inline int& tutorialOn = gameState.tutorialOn;
inline int& tutorialMode = gameState.tutorialMode;
inline int& tutorialAnimalView = gameState.tutorialAnimalView;
inline int& visitMode = gameState.visitMode;
inline int& giftMode = gameState.giftMode;
inline int& selectAvatarMode = gameState.selectAvatarMode;
inline int& selectPlayerName = gameState.selectPlayerName;
inline int& selectPasswordMode = gameState.selectPasswordMode;
inline int& inboxMode = gameState.inboxMode;
inline int& cleanMode = gameState.cleanMode;
inline int& zooKeepersMode = gameState.zooKeepersMode;
inline int& giftCageMode = gameState.giftCageMode;
inline int& foodMode = gameState.foodMode;
inline int& vibrationMode = gameState.vibrationMode;
inline int& soundMode = gameState.soundMode;
inline int& musicMode = gameState.musicMode;
inline DataRows& settingsInfo = gameState.settingsInfo;
inline DataRows& zeduvideInfo = gameState.zeduvideInfo;
inline DataRows& questInfo = gameState.questInfo;
inline QuestShowInfo& questShowInfo = gameState.questShowInfo;
inline long long& downloadCounter = gameState.downloadCounter;
inline platform::GroupPtr& screenshotZooGroup = gameState.screenshotZooGroup;
inline int& versionNumber = gameState.versionNumber;
inline int& serverVersionNumber = gameState.serverVersionNumber;
inline std::string& currentInboxID = gameState.currentInboxID;
inline int& tutorialTrain = gameState.tutorialTrain;

inline bool& buyItemPending = gameState.pendingPurchase.buyItemPending;
inline long long& buyItemZooId = gameState.pendingPurchase.buyItemZooId;
inline std::string& buyItemZooName = gameState.pendingPurchase.buyItemZooName;
inline std::string& buyItemZooImage = gameState.pendingPurchase.buyItemZooImage;
inline long long& buyItemZooCost = gameState.pendingPurchase.buyItemZooCost;
inline int& buyItemZooGender = gameState.pendingPurchase.buyItemZooGender;
inline std::string& buyItemZooNickName = gameState.pendingPurchase.buyItemZooNickName;
inline std::string& buyItemZooCategory = gameState.pendingPurchase.buyItemZooCategory;
inline int& buyItemZooStatus = gameState.pendingPurchase.buyItemZooStatus;
inline long long& buyItemZooBucks = gameState.pendingPurchase.buyItemZooBucks;

// Announces the coins and bucks as they are now (after a change made outside
// addCoins / addBucks, such as the load of the player row).
void announceCurrency();

// A fresh state (playerID "", the zoo shown the player's own) with the last
// community post 300 seconds and the next energy point 600 seconds from now.
void resetGameState();

// ---- Setters that write the player row -------------------------------------------

// Each setter of coins, bucks, points, the level and the saved count announces
// the change (core/events.h) after the row is written.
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
