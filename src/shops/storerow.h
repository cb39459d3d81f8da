// The rows of the store lists: what a row shows, what it costs and the first
// requirement the player does not meet, tested in each list's own order.
#pragma once

#include <string>
#include <vector>

#include "content/itemsinfo.h"

namespace shops {

struct StoreRow {
    std::string title;
    std::string subtitle;
    std::string image;
    long long cost = 0;  // coins
    long long zooid = 0;
    std::string zooname;
    std::string zooimage;
    int gender = 0;
    int levelrequired = 0;
    int keepersrequired = 0;
    long long zoobucksrequired = 0;
    std::string category;
    int dimx = 0, dimy = 0;  // expansions: the zoo size it gives, in tiles
    int zeduvide = 0;        // 1 on a club row
    std::string option;      // club column, "option4" to "option11"
    int alreadypurchased = 0;
    int index = 0;  // position in the whole list, from 1, set when its page is drawn
};

// What a row costs: a bucks price above 0 replaces the coin price.
struct Price {
    long long coins = 0;
    long long bucks = 0;
};
Price effectivePrice(const StoreRow& row);

// The control a row shows at its right end.
enum class Control { None, Lock, GetFreeBucks, GetFreeCoins, GetSome, Buy };

// The row's status: the text of the first check that holds (empty when none
// does) and its control.
struct RowStatus {
    std::string text;
    Control control = Control::Buy;
};

// The player's side of the checks, read when a page is drawn.
struct Player {
    long long coins = 0;
    long long bucks = 0;
    long long keepers = 0;
    int level = 1;       // from the points, taken when the list is built
    int clubLevel = 0;   // the level the zoo screen last recorded (club rows)
    int zooMaxX = 5, zooMaxY = 7;
    static Player current(int level);
};

// The rows of each list, built from the catalogue.
std::vector<StoreRow> animalRows();
std::vector<StoreRow> itemRows();       // decorations and sidewalks
std::vector<StoreRow> expansionRows();  // catalogue order
std::vector<StoreRow> buildingRows();   // buildings and the seven club rows
// The animals of the cage shown (the habitat interiors' stores), catalogue order.
std::vector<StoreRow> habitatAnimalRows();
// The seven club rows, their ownership read from the club row.
std::vector<StoreRow> clubRows();

// The checks of each list, in order.
RowStatus animalStatus(const StoreRow& row, const Player& p);
RowStatus itemStatus(const StoreRow& row, const Player& p);
RowStatus expansionStatus(const StoreRow& row, const Player& p);
RowStatus buildingStatus(const StoreRow& row, const Player& p);
// The habitat interiors' stores: bucks, coins (short of coins: `coinsShortText`),
// five of the species already in the habitat, level. Neither keepers nor the
// petting house are asked for.
RowStatus habitatAnimalStatus(const StoreRow& row, const Player& p, const std::string& coinsShortText);

// The level at which the club rows open.
inline constexpr int kClubLevel = 25;
// The language table keys of two status texts.
inline constexpr const char* kHabitatFullKey = "habitatisalreadyfull";
inline constexpr const char* kClubMemberKey = "mustbeclubmember";

}  // namespace shops
