// Catalogue rows from the backend: merged into zooItemsInfo after the built-in
// rows, stored in `zooitemsinfo` and `crossbreedinginfo` so that they come back
// at every start, and fetched again at most once per local day.
#pragma once

#include <functional>
#include <string>

#include "platform/json.h"

namespace content {

// The once-a-day marker of the refresh.
inline constexpr const char* kLastFetchedZooItemsMarker = "lastfetchedzooitems";

// Merges item records and cross-breeding records (JSON lists; anything else
// counts as an empty list) into zooItemsInfo. A record already listed only
// updates the store flag and the newer title and description of its stored
// rows; a new one is appended and, with saveLocal, stored. Genders and ids are
// compared as numbers, so records sent as numeric text are found again.
void mergeZooItemsInfo(const platform::Json& items, const platform::Json& crossbreeding, bool saveLocal = false);

// The start's merge: brings `zooitemsinfo` up to date, then merges every
// stored row of it and of `crossbreedinginfo`, without storing them again.
void mergeStoredZooItemsInfo();

// Asks "getzooitemsinfo2.php" unless the marker says it was asked today, and
// sets the marker when it asks. The continuation runs exactly once: at once
// when nothing is asked, else after the reply or the network failure.
void fetchZooItemsInfo(std::function<void()> continuation);

// The reply handler: merges and stores a reply whose `result` is true, then
// runs the continuation whatever the reply held.
void fetchZooItemsInfoCallback(const std::string& reply, const std::function<void()>& continuation = {});

}  // namespace content
