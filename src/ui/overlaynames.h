// The module name of every overlay the game opens by name. A screen opens
// another that lives in a library it cannot include, so each name is spelled
// once here; the owning module registers its overlay under the same constant,
// and the start check finds every name registered.
#pragma once

#include <array>

namespace ui::overlayname {

// The zoo screen's buttons and options menu.
inline constexpr const char* kClub = "zeduvide";
inline constexpr const char* kAwards = "awards";
inline constexpr const char* kGifts = "zoogifts";
inline constexpr const char* kWall = "zoowall";
inline constexpr const char* kNursery = "nursery";
inline constexpr const char* kNews = "zoonewsmain";
inline constexpr const char* kStorage = "zooinventory";
inline constexpr const char* kStore = "zoostoremain";
inline constexpr const char* kCoins = "coinstoremain";
inline constexpr const char* kGiftPicker = "selectgiftmodule";
inline constexpr const char* kDailyBonus = "bonusmain";
inline constexpr const char* kSettings = "settingsmodule";

// The screens the map's habitat and building menus open.
inline constexpr const char* kAquarium = "aquarium";
inline constexpr const char* kHabitatScreen = "habitatscene";
inline constexpr const char* kReptileHouse = "reptilehousescreen";
inline constexpr const char* kStudio = "inkpatch";
inline constexpr const char* kThemeChooser = "customizehabitat";
inline constexpr const char* kCleanAll = "cleanallanimals";

// The zoo show of the current animal, over the map or an interior.
inline constexpr const char* kZooShow = "zooshow";

// The lists and screens the overlays above open in their turn.
inline constexpr const char* kBreeding = "breeding";
inline constexpr const char* kSavedDrawings = "saveddoodleview";
inline constexpr const char* kPackList = "buycoins";
inline constexpr const char* kOffersList = "promotetool";
inline constexpr const char* kAnimalStore = "zoostoreview";
inline constexpr const char* kItemStore = "itemstoreview";
inline constexpr const char* kExpansionStore = "expansionstoreview";
inline constexpr const char* kBuildingsStore = "buildingsstoreview";
inline constexpr const char* kAquariumStore = "aquariumstore";
inline constexpr const char* kHabitatSceneStore = "habitatscenestore";
inline constexpr const char* kReptileHouseStore = "reptilehousestore";

// Every name above, for the start check.
inline constexpr std::array kAll{kClub,        kAwards,          kGifts,         kWall,          kNursery,
                                 kNews,        kStorage,         kStore,         kCoins,         kGiftPicker,
                                 kDailyBonus,  kSettings,        kAquarium,      kHabitatScreen, kReptileHouse,
                                 kStudio,      kThemeChooser,    kCleanAll,      kBreeding,      kSavedDrawings,
                                 kPackList,    kOffersList,      kAnimalStore,   kItemStore,     kExpansionStore,
                                 kBuildingsStore, kAquariumStore, kHabitatSceneStore, kReptileHouseStore, kZooShow};

}  // namespace ui::overlayname
