#include "core/start.h"

#include <cstdio>
#include <string>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/dailycounters.h"
#include "core/events.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/levels.h"
#include "core/purchases.h"
#include "core/servertime.h"
#include "core/services.h"
#include "core/sound.h"
#include "core/translation.h"
#include "core/userid.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resets.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace core {

namespace {

platform::GroupPtr root;

const platform::db::Row& firstRow(const DataRows& rows) {
    static const platform::db::Row empty;
    return rows.empty() ? empty : rows.front();
}

bool missing(const std::vector<std::string>& cols, const std::string& c) {
    for (const auto& m : cols)
        if (m == c) return true;
    return false;
}

// Quests of a catalogue that is no longer offered are dropped at start.
void removeRetiredQuests() {
    for (const char* image : {"balloon-store.png", "fountain-store.png"}) {
        if (questInfo.empty()) return;
        bool removed = false;
        if (platform::db::asText(questInfo[0], "questimage", "") == image) {
            services().removeQuest(platform::db::asInt(questInfo[0], "id", 0));
            removed = true;
        }
        if (questInfo.size() >= 2 && platform::db::asText(questInfo[1], "questimage", "") == image) {
            services().removeQuest(platform::db::asInt(questInfo[1], "id", 0));
            removed = true;
        }
        if (removed) services().readQuestInfo();
    }
}

// The reload scene: waits five frames and opens the zoo screen afresh.
class LoadZooFromZoo : public platform::Scene {
public:
    platform::GroupPtr create() override {
        auto g = platform::Group::create(nullptr);
        auto frames = std::make_shared<int>(0);
        auto id = std::make_shared<platform::ListenerId>(0);
        *id = platform::addFrameListener([frames, id](const platform::FrameEvent&) {
            if (++*frames <= 5) return;
            platform::removeFrameListener(*id);
            platform::scenes::changeScene("zoocage");
        });
        listener_ = id;
        return g;
    }
    void clean() override {
        if (listener_) platform::removeFrameListener(*listener_);
    }

private:
    std::shared_ptr<platform::ListenerId> listener_;
};

// The zoo screen's place until a zoo screen is registered: the player's counters
// over the splash.
class PlainZoo : public platform::Scene {
public:
    platform::GroupPtr create() override {
        auto g = platform::Group::create(nullptr);
        const std::string lines[] = {
            playerName,
            "coins " + std::to_string(playerCoins) + "   bucks " + std::to_string(playerBucks),
            "points " + std::to_string(playerPoints) + "   level " + std::to_string(playerLevel),
            "energy " + std::to_string(playerEnergy) + "/" + std::to_string(playerMaxEnergy),
        };
        double y = 100;
        for (const auto& line : lines) {
            auto t = platform::newText(g.get(), line, 0, y, platform::kSystemFontBold, 20);
            t->setReferencePoint(platform::RefPoint::TopCenter);
            t->x = platform::kScreenWidth / 2;
            y += 30;
        }
        return g;
    }
};

// Nothing switches to it; it is an empty screen.
class Loading : public platform::Scene {
public:
    platform::GroupPtr create() override { return platform::Group::create(nullptr); }
};

}  // namespace

platform::GroupPtr rootGroup() { return root; }

void resetStart() {
    if (root) root->removeSelf();
    root.reset();
}

void registerCoreScenes() {
    platform::scenes::registerScene("loadzoofromzoo", [] { return std::make_unique<LoadZooFromZoo>(); });
    platform::scenes::registerScene("loading", [] { return std::make_unique<Loading>(); });
    if (!platform::scenes::isRegistered("zoocage"))
        platform::scenes::registerScene("zoocage", [] { return std::make_unique<PlainZoo>(); });
}

void energyCatchUp() {
    long long now = platform::clock::now();
    long long n = (now - playerEnergyRefresh) / secondsToEnergyBonus;
    if (now < playerEnergyRefresh) n = 0;  // a clock set back earns nothing
    if (n > 0) {
        addEnergy(n);
        playerEnergyRefresh = now;
        playerNextEnergyRefresh = now + secondsToEnergyBonus;
    } else {
        playerNextEnergyRefresh = playerEnergyRefresh + secondsToEnergyBonus;
    }
}

void startZoo() {
    using platform::db::asInt;
    using platform::db::asText;

    // 1. First run.
    if (GetData("player").empty()) insertFirstPlayerRows();

    // 2. Player columns, with their fallbacks where a column had to be added.
    auto added = migratePlayer();
    const auto players = GetData("player");
    const auto& p = firstRow(players);
    if (!missing(added, "lastcommunitypost")) playerLastCommunityPost = asInt(p, "lastcommunitypost", 0);
    if (missing(added, "zoodimx")) {
        zooMaxX = 5;
        zooMaxY = 7;
    } else {
        zooMaxX = static_cast<int>(asInt(p, "zoodimx", 5));
        zooMaxY = static_cast<int>(asInt(p, "zoodimy", 7));
    }
    playerQuestIndex = missing(added, "questindex") ? 1 : static_cast<int>(asInt(p, "questindex", 1));
    int templates = services().questTemplateCount();
    if (!missing(added, "questindex") && playerQuestIndex >= templates) {
        playerQuestIndex = static_cast<int>(platform::rnd::integer(201, 205));
        updatePlayerDB("questindex", playerQuestIndex);
    }
    playerBucks = missing(added, "zoobucks") ? 0 : asInt(p, "zoobucks", 0);
    playerLastBackup = missing(added, "lastbackup") ? "0000-00-00" : asText(p, "lastbackup", "0000-00-00");
    translationKey = missing(added, "translationkey") ? "english" : asText(p, "translationkey", "english");
    if (!isLanguageKey(translationKey)) translationKey = "english";
    if (translationKey != "english") services().loadQuests();

    // 3. Player state.
    playerCoins = asInt(p, "coins", 0);
    if (playerCoins < 0) addCoins(25000 - playerCoins);
    playerPoints = asInt(p, "points", 0);
    playerLevel = getLevel(playerPoints);
    // A level reached without its announcement (no level check ran before the
    // game ended) stays to be announced: the next check shows it.
    const long long announced = asInt(p, "announcedlevel", 0);
    if (announced > 0 && announced < playerLevel)
        playerLevel = static_cast<int>(announced);
    else if (announced != playerLevel)
        updatePlayerDB("announcedlevel", playerLevel);
    playerSaved = asInt(p, "saved", 0);
    announceCurrency();
    events::emit(events::PointsChanged{playerPoints, playerLevel});
    events::emit(events::SavedChanged{playerSaved});
    setMaxPlayerEnergy();
    playerEnergy = asInt(p, "energy", 0);
    playerName = asText(p, "playername", "Zoo Player");
    playerAvatar = asText(p, "avatarid", "");
    playerEnergyRefresh = asInt(p, "lastenergy", platform::clock::now());
    playerLastCollected = asInt(p, "lastcollected", 0);
    numZooKeepers = asInt(p, "zookeepers", 0);

    // 4. Energy earned while away.
    energyCatchUp();

    // 5. Quests.
    services().readQuestInfo();
    if (questInfo.empty()) {
        services().addQuest(playerQuestIndex);
        services().readQuestInfo();
    } else {
        migrateCurrentQuests();
        removeRetiredQuests();
    }

    // 6. Settings.
    settingsInfo = GetData("settings");
    if (settingsInfo.empty()) {
        insertFirstSettingsRow();
        settingsInfo = GetData("settings");
    }
    migrateSettings();
    const auto& s = firstRow(settingsInfo);
    vibrationMode = static_cast<int>(asInt(s, "option2", 0));
    soundMode = static_cast<int>(asInt(s, "option3", 0));
    musicMode = static_cast<int>(asInt(s, "option10", 0));

    // 7. Club.
    zeduvideInfo = GetData("zeduvide");
    if (zeduvideInfo.empty()) {
        insertFirstZeduVideRow();
        zeduvideInfo = GetData("zeduvide");
    }
    migrateZeduVide();

    // 8. Zoo items.
    if (!GetData("zooitems").empty()) migrateZooItems();

    // 9 and 10. The built-in catalogue lists and the rows stored from the backend.
    services().loadCatalogue();

    // 11 and 12. Today's counters and the zoo awards.
    loadDailyCounters();
    loadZooAwards();

    // 13 to 16. Keep the screen awake, open the zoo screen, start the music.
    platform::device::setIdleTimer(false);
    if (root) root->insert(platform::scenes::view());
    platform::scenes::changeScene("zoocage");
    playMusic(bgMusic);
}

// data.db exists but cannot be opened: nothing is played over it. The player
// is told why and where, the operator reads the same on stderr, and the game
// ends with status 1 (at once when headless, at the alert's button otherwise).
static void reportUnopenedZoo() {
    const std::string path = databasePath();
    const std::string& why = databaseProblem();
    std::fprintf(stderr, "wildnest: the saved zoo cannot be opened: %s: %s\n", path.c_str(), why.c_str());
    // Closing the window over the message ends the game as a failure too.
    platform::setCloseStatus(1);
    platform::showAlert(getTranslationText("zoocannotopen"), getTranslationText("zoocannotopenwhy", why, path),
                        {getTranslationText("quitgame")}, [](const platform::alerts::AlertEvent&) {
                            platform::requestExit(1);
                        });
    if (platform::appIsHeadless()) platform::requestExit(1);
}

void loadCore() {
    // 1. Build flags and the main scene's cage.
    loadBuildSettings();
    // 2. Translations: the built-in tables and the default language's file.
    buildTranslationTables();
    loadTranslationFile();
    // 3. The built-in catalogue, translated now.
    services().buildCatalogue();
    // 4 and 5. The quest table and the per-animal counters.
    resetZooItems();
    services().loadQuests();
    // 6. No purchase is pending.
    resetBuyItemInfo();
    // 7. Status bar and the physics world shared by the mini-games.
    platform::device::setStatusBarHidden(true);
    platform::physics::start();
    // 8 and 9. Scenes and the global defaults.
    registerCoreScenes();
    resetGameState();
    // 10 and 11. data.db and the player id.
    if (!openDatabase()) {
        reportUnopenedZoo();
        return;
    }
    createTables();
    loadPlayerID();
    // 12 and 13. Loading dialog, server date records, the version notice marker.
    services().loadLoadingDialog();
    resetServerTime();
    services().createNotifications();
    initBackendClient();
    // 15 and 16. Sprite cache, award status, counters and sound effects.
    services().resetItemSprites();
    resetZooAwards();
    resetDailyCounters();
    loadSoundEffects();
    // 17 and 18. Music, simulator flag, the root group, system events.
    loadMusic();
    detectSimulator();
    if (!root || root->isRemoved()) root = platform::Group::create(nullptr);
    registerSystemListener();
    // 19. The random generator follows the clock.
    platform::rnd::seed(static_cast<unsigned long long>(platform::clock::now()));
    // 20. The zoo.
    startZoo();
    // 21. The app store, after the first scene exists.
    initStore();  // only with in-app purchases
}

const platform::ResetRegistration startReset{platform::ResetOrder::Core, "core.start", resetStart};

}  // namespace core
