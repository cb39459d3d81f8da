// Building the zoo map from its item rows: the sidewalk drawings, every
// habitat, building and decoration on its own footprint (a row without a
// usable place gets the first free one), the habitats the animals need but
// the zoo lacks, a habitat instance for each species, and every animal at a
// random point of its habitat; around that, the screen's furniture, the main
// loop and the daily backup.
#pragma once

#include <optional>

#include "content/zooanimal.h"
#include "core/gamestate.h"
#include "platform/json.h"
#include "zoo/zooplacement.h"

namespace zoo {

struct ZooScreen;
struct ZooItem;

// Builds the map of the zoo shown from the screen's `zooItemRows`, once
// per entry of the screen: for the owner with the placed rows of the current
// cage (nothing as `reply`), for a visitor with the visited zoo's rows and its
// decoded getzooitems.php reply.
//
// For the owner the build writes what it changes: a row moved to a free place
// (grid position and position), a row that fits nowhere (to storage), a
// created habitat (a new row placed at once) and an animal without a habitat
// (to storage), each with its mirror request. A visitor's build writes nothing.
//
// Rows are read defensively: a row whose item name is not a plain file name,
// or one of whose numeric columns holds something that is not a number of the
// kind the column needs, is left out of the map (and left alone).
void showZooCageUI(ZooScreen& s, const std::optional<platform::Json>& reply);

// The rows of a getzooitems.php reply as the build reads them: for a reply
// whose `result` is true, each row object of `zooitems` with its numeric
// columns as numbers (a value that is not numeric text stays text, so the
// build leaves that row out), its other columns as received, and a `maskrgb`
// of exactly "0,0,0" made the untinted "255,255,255,255". Empty otherwise.
core::DataRows zooItemRowsFromReply(const platform::Json& reply);

// A new place for a row: its grid position (column, row) and then the world
// point of that origin tile as its position, each with its mirror request.
void storeNewPlace(long long id, int col, int row);

// A new item object on the footprint at `spot`, unmirrored, as the build and
// the placements make one: made from `options` (its name is the item's),
// size 2, put into the world group and appended to zooAnimals, standing on
// its footprint and playing "default", its tiles taken. Its touch listener
// and the remaining fields are the caller's.
std::shared_ptr<ZooItem> addItemOnFootprint(ZooScreen& s, const content::zooanimal::Options& options,
                                            long long zooid, std::optional<long long> dbid, GridSpot spot);

}  // namespace zoo
