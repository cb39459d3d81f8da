#include "core/gamestate.h"

#include <algorithm>

#include "core/database.h"
#include "core/zooawards.h"
#include "platform/clock.h"
#include "core/backend.h"
#include "core/services.h"
#include "platform/random.h"

namespace core {

BackendCall callToBackendHook;

void sendToBackend(const std::string& script, const std::string& params,
                   std::function<void(const std::string& reply)> callback, bool showIndicator) {
    sendToBackend(script, params, std::move(callback), showIndicator, {});
}

void sendToBackend(const std::string& script, const std::string& params,
                   std::function<void(const std::string& reply)> callback, bool showIndicator,
                   std::function<void()> onNetworkError) {
    if (callToBackendHook)
        callToBackendHook(script, params, std::move(callback), showIndicator);
    else
        callToBackend(script, params, std::move(callback), showIndicator, std::move(onNetworkError));
}

std::string playerID;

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
int zooMaxX = 5;
int zooMaxY = 7;

long long secondsToEnergyBonus = 600;
long long playerMaxEnergy = 7;
long long playerEnergyRefresh = 600;
long long playerNextEnergyRefresh = 0;
long long animalNextEnergyRefresh = 0;

std::string currentZooOwner;
int currentZooCage = 1;
long long currentZooID = 0;
std::string currentZooName;
DataRows animalInfo;
bool hasDoodleHouse = false;

bool buyItemPending = false;
long long buyItemZooId = 0;
std::string buyItemZooName;
std::string buyItemZooImage;
long long buyItemZooCost = 0;
int buyItemZooGender = 0;
std::string buyItemZooNickName;
std::string buyItemZooCategory;
int buyItemZooStatus = 0;
long long buyItemZooBucks = 0;

bool moveOn = false;
long long moveID = 0;
std::optional<std::string> selectedFoodItem;
std::optional<long long> selectedFoodTimeValue;
std::optional<long long> selectedFoodCost;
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

int visitMode = 0;
int giftMode = 0;
int selectAvatarMode = 0;
int selectPlayerName = 0;
int selectPasswordMode = 0;
int inboxMode = 0;
int cleanMode = 0;
int zooKeepersMode = 0;
int giftCageMode = 0;
int foodMode = 0;

int vibrationMode = 0;
int soundMode = 0;
int musicMode = 0;
DataRows settingsInfo;
DataRows zeduvideInfo;

DataRows questInfo;
QuestShowInfo questShowInfo;
long long downloadCounter = 0;
platform::GroupPtr screenshotZooGroup;
int versionNumber = 136;
int serverVersionNumber = 136;
std::string currentInboxID;
int tutorialTrain = 0;

void resetGameState() {
    long long now = platform::clock::now();
    playerID.clear();

    playerCoins = 0;
    playerBucks = 0;
    playerPoints = 0;
    playerLevel = 0;
    playerEnergy = 0;
    playerName = "Zoo Player";
    tempPlayerName = "Zoo Player";
    playerAvatar.clear();
    numZooKeepers = 0;
    playerQuestIndex = 1;
    // A new player may post on the community wall at once.
    playerLastCommunityPost = now - 300;
    playerLastBackup.clear();
    playerSaved = 0;
    playerLastCollected = 0;
    playerBonusBucks = 1;
    zooMaxX = 5;
    zooMaxY = 7;

    secondsToEnergyBonus = 600;
    playerMaxEnergy = 7;
    playerEnergyRefresh = 600;
    playerNextEnergyRefresh = now + 600;
    animalNextEnergyRefresh = 0;

    currentZooOwner = playerID;
    currentZooCage = 1;
    currentZooID = 0;
    currentZooName.clear();
    animalInfo.clear();
    hasDoodleHouse = false;

    resetBuyItemInfo();

    moveOn = false;
    moveID = 0;
    selectedFoodItem.reset();
    selectedFoodTimeValue.reset();
    selectedFoodCost.reset();
    selectedFoodRGB.reset();
    breedStatus = 0;
    breedAnimal1.clear();
    breedAnimal2.clear();
    breedAnimal1Image.clear();
    breedAnimal2Image.clear();
    breedAnimal1Cost = 0;
    breedAnimal2Cost = 0;
    genderFilter = 0;
    tutorialOn = 0;
    tutorialMode = -1;
    tutorialAnimalView = 0;

    visitMode = giftMode = selectAvatarMode = selectPlayerName = selectPasswordMode = 0;
    inboxMode = cleanMode = zooKeepersMode = giftCageMode = foodMode = 0;

    vibrationMode = VIBRATION_ON;
    soundMode = SOUND_ON;
    musicMode = MUSIC_ON;
    settingsInfo.clear();
    zeduvideInfo.clear();

    questInfo.clear();
    questShowInfo = QuestShowInfo{};
    downloadCounter = 0;
    screenshotZooGroup.reset();
    versionNumber = 136;
    serverVersionNumber = 136;
    currentInboxID.clear();
    tutorialTrain = 0;
}

// ---- Setters that write the player row -----------------------------------------------

void addCoins(long long n) {
    playerCoins += n;
    updatePlayerDB("coins", playerCoins);
}

void addBucks(long long n) {
    playerBucks += n;
    updatePlayerDB("zoobucks", playerBucks);
}

void addPoints(long long n) {
    playerPoints += n;
    updatePlayerDB("points", playerPoints);
}

void addEnergy(long long n) {
    playerEnergy = std::min(playerMaxEnergy, playerEnergy + n);
    updatePlayerDB("energy", playerEnergy);
    if (n > 0) updatePlayerDB("lastenergy", platform::clock::now());
}

void setZooKeepers(long long n) {
    setAward("zookeeper", n);
    numZooKeepers = n;
    updatePlayerDB("zookeepers", numZooKeepers);
}

void addZooKeepers(long long n) {
    numZooKeepers += n;
    setAward("zookeeper", numZooKeepers);
    updatePlayerDB("zookeepers", numZooKeepers);
}

void setAvatar(const std::string& code) {
    playerAvatar = code;
    updatePlayerDBText("avatarid", code);
}

void setLastBackupDate(const std::string& date) {
    playerLastBackup = date;
    updatePlayerDBText("lastbackup", date);
}

void resetLastCommunityPost() {
    playerLastCommunityPost = platform::clock::now();
    updatePlayerDB("lastcommunitypost", playerLastCommunityPost);
}

void incPlayerQuestIndex() {
    int templates = services().questTemplateCount();
    playerQuestIndex = std::min(playerQuestIndex + 1, templates);
    // Past the table's end every new quest comes from templates 201 to 205.
    if (playerQuestIndex >= templates) playerQuestIndex = static_cast<int>(platform::rnd::integer(201, 205));
    updatePlayerDB("questindex", playerQuestIndex);
}

void updatePlayerSaved(long long n) {
    playerSaved += n;
    updatePlayerDB("saved", playerSaved);
}

void updatePlayerLastCollected() {
    playerLastCollected = platform::clock::now();
    updatePlayerDB("lastcollected", playerLastCollected);
}

// ---- Setters of memory only ------------------------------------------------------------

void setPlayerName(const std::string& name) { playerName = name; }
void setTempPlayerName(const std::string& name) { tempPlayerName = name; }
void setLevel(int n) { playerLevel = n; }
void setBonusBucks(long long n) { playerBonusBucks = n; }
void setZooOwner(const std::string& playerId) { currentZooOwner = playerId; }
void setZooCage(int n) { currentZooCage = n; }
void setZooItemID(long long id) { currentZooID = id; }
void setZooItemName(const std::string& name) { currentZooName = name; }
void setAnimalInfo(const DataRows& list) { animalInfo = list; }
void setHasDoodleHouse(bool flag) { hasDoodleHouse = flag; }
void setMoveOn(bool flag) { moveOn = flag; }
void setMoveID(long long id) { moveID = id; }
void setSelectedFood(const std::string& name) { selectedFoodItem = name; }
void setSelectedFoodTime(long long seconds) { selectedFoodTimeValue = seconds; }
void setSelectedCost(long long coins) { selectedFoodCost = coins; }
void setSelectedFoodRGB(const std::array<int, 4>& tint) { selectedFoodRGB = tint; }
void setBreedStatus(int n) { breedStatus = n; }
void setBreedAnimal1(const std::string& name) { breedAnimal1 = name; }
void setBreedAnimal2(const std::string& name) { breedAnimal2 = name; }
void setBreedAnimal1Image(const std::string& image) { breedAnimal1Image = image; }
void setBreedAnimal2Image(const std::string& image) { breedAnimal2Image = image; }
void setBreedAnimal1Cost(long long coins) { breedAnimal1Cost = coins; }
void setBreedAnimal2Cost(long long coins) { breedAnimal2Cost = coins; }
void setGenderFilter(int n) { genderFilter = n; }
void setTutorialOn(int n) { tutorialOn = n; }
void setTutorialMode(int n) { tutorialMode = n; }
void setTutorialAnimalView(int n) { tutorialAnimalView = n; }
void setVisitMode(int n) { visitMode = n; }
void setGiftMode(int n) { giftMode = n; }
void setSelectAvatarMode(int n) { selectAvatarMode = n; }
void setSelectPlayerName(int n) { selectPlayerName = n; }
void setSelectPasswordMode(int n) { selectPasswordMode = n; }
void setInboxMode(int n) { inboxMode = n; }
void setCleanMode(int n) { cleanMode = n; }
void setZooKeepersMode(int n) { zooKeepersMode = n; }
void setVibrationMode(int n) { vibrationMode = n; }
void setSoundMode(int n) { soundMode = n; }
void setMusicMode(int n) { musicMode = n; }

void setQuestShowInfo(const std::string& field, long long value) {
    if (field == "showID") questShowInfo.showID = value;
}

void setQuestShowInfo(const std::string& field, const std::string& value) {
    if (field == "showAnimalName") questShowInfo.showAnimalName = value;
    else if (field == "showAnimalType") questShowInfo.showAnimalType = value;
    else if (field == "showAnimalImage") questShowInfo.showAnimalImage = value;
}

void setScreenshotZooGroup(platform::GroupPtr group) { screenshotZooGroup = std::move(group); }

// ---- Pending purchase ----------------------------------------------------------------

void setBuyItemInfo(long long zooid, const std::string& zooname, const std::string& image, long long cost,
                    int gender, const std::string& nickname, const std::string& category, int status,
                    long long bucks) {
    buyItemZooId = zooid;
    buyItemZooName = zooname;
    buyItemZooImage = image;
    buyItemZooCost = cost;
    buyItemZooGender = gender;
    buyItemZooNickName = nickname;
    buyItemZooCategory = category;
    buyItemZooStatus = status;
    buyItemZooBucks = bucks;
    buyItemPending = true;
}

void resetBuyItemInfo() {
    buyItemPending = false;
    buyItemZooId = 0;
    buyItemZooName.clear();
    buyItemZooImage.clear();
    buyItemZooCost = 0;
    buyItemZooGender = 0;
    buyItemZooNickName.clear();
    buyItemZooCategory.clear();
    buyItemZooStatus = 0;
    buyItemZooBucks = 0;
}

bool isZooOwner() { return playerID == currentZooOwner; }

void addDownloadCounter(long long n) { downloadCounter += n; }

}  // namespace core
