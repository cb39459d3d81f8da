/*
 * Holds the one game state record and the functions that change it. The setters of the player
 * counters update memory, write the matching column of the player row, and for coins, bucks,
 * points and the saved count then emit an event, so a handler finds both already changed. The
 * other setters touch memory alone, and among them only the level setter emits. A reset puts fresh
 * values into the same record and is registered with the platform's resets at the core order.
 */
#include "core/gamestate.h"

#include <algorithm>

#include "core/database.h"
#include "core/events.h"
#include "core/zooawards.h"
#include "platform/clock.h"
#include "core/services.h"
#include "platform/random.h"
#include "platform/resets.h"

namespace core {

// The references in the header are bound to the fields of this object, so its values are replaced
// in place and the object itself stays.
GameState gameState;

void announceCurrency() { events::emit(events::CurrencyChanged{playerCoins, playerBucks}); }

// Assigning a fresh record keeps those references valid. No event goes out and the player row is
// not written here.
void resetGameState() {
    gameState = GameState{};
    const long long now = platform::clock::now();
    // A new player may post on the community wall at once.
    playerLastCommunityPost = now - 300;
    // With now at 10000 the last post lies at 9700 and the next energy point at 10600.
    playerNextEnergyRefresh = now + 600;
}

// ---- Setters that write the player row -----------------------------------------------

void addCoins(long long n) {
    // A negative n takes coins away. Nothing here stops the total from going below zero, so a
    // caller that spends has to check the balance first.
    playerCoins += n;
    updatePlayerDB("coins", playerCoins);
    announceCurrency();
}

void addBucks(long long n) {
    playerBucks += n;
    updatePlayerDB("zoobucks", playerBucks);
    announceCurrency();
}

void addPoints(long long n) {
    playerPoints += n;
    updatePlayerDB("points", playerPoints);
    // The level is not worked out from the new points here; the event carries playerLevel as it
    // stands.
    events::emit(events::PointsChanged{playerPoints, playerLevel});
}

void addEnergy(long long n) {
    // With 6 energy and a maximum of 7, a gain of 3 ends at 7. Only the top is bounded, so a
    // negative n can lead below zero.
    playerEnergy = std::min(playerMaxEnergy, playerEnergy + n);
    updatePlayerDB("energy", playerEnergy);
    // The time is stored even when the cap swallows the gain, as at 7 of 7; spending leaves it
    // alone.
    if (n > 0) updatePlayerDB("lastenergy", platform::clock::now());
}

void setZooKeepers(long long n) {
    // Here n replaces the count, while addZooKeepers adds to it; both hand the award the resulting
    // total, not the difference.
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
    // With 200 templates, index 198 becomes 199 and stays, while 199 becomes 200 and is replaced
    // by a random one. From 203 the minimum gives 200 again, so the next index is random too. With
    // no templates the first step is already random.
    playerQuestIndex = std::min(playerQuestIndex + 1, templates);
    // Past the table's end every new quest comes from templates 201 to 205.
    if (playerQuestIndex >= templates) playerQuestIndex = static_cast<int>(platform::rnd::integer(201, 205));
    updatePlayerDB("questindex", playerQuestIndex);
}

void updatePlayerSaved(long long n) {
    // The argument is the change to the count, not the new total.
    playerSaved += n;
    updatePlayerDB("saved", playerSaved);
    events::emit(events::SavedChanged{playerSaved});
}

void updatePlayerLastCollected() {
    playerLastCollected = platform::clock::now();
    updatePlayerDB("lastcollected", playerLastCollected);
}

// ---- Setters of memory only ------------------------------------------------------------

void setPlayerName(const std::string& name) { playerName = name; }
void setTempPlayerName(const std::string& name) { tempPlayerName = name; }
// Handlers of the points event get the unchanged points with the new level; no column is written.
void setLevel(int n) {
    playerLevel = n;
    events::emit(events::PointsChanged{playerPoints, playerLevel});
}
void setBonusBucks(long long n) { playerBonusBucks = n; }
void setZooOwner(const std::string& playerId) { currentZooOwner = playerId; }
void setZooCage(int n) { currentZooCage = n; }
void setZooItemID(long long id) { currentZooID = id; }
void setZooItemName(const std::string& name) { currentZooName = name; }
void setAnimalInfo(const DataRows& list) { animalInfo = list; }
void setHasDoodleHouse(bool flag) { hasDoodleHouse = flag; }
void setMoveOn(bool flag) { moveOn = flag; }
void setMoveID(long long id) { moveID = id; }
// The food choices are optionals: these setters can fill them but not empty them, and an empty
// name still counts as a choice.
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

// The type of the value picks the overload, so "showID" given as text ends in the other one and
// changes nothing.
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
    // The values follow the field order of PendingPurchase, with the leading true marking the
    // purchase as pending. The whole record is replaced, so nothing of an earlier purchase
    // remains.
    gameState.pendingPurchase = {true, zooid, zooname, image, cost, gender, nickname, category, status, bucks};
}

void resetBuyItemInfo() { gameState.pendingPurchase = PendingPurchase{}; }

// Right after a reset both ids are empty and therefore equal, which makes the zoo shown count as
// the player's own.
bool isZooOwner() { return playerID == currentZooOwner; }

void addDownloadCounter(long long n) { downloadCounter += n; }

const platform::ResetRegistration gamestateReset{platform::ResetOrder::Core, "core.gamestate", resetGameState};

}  // namespace core
