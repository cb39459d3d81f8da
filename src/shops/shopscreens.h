// Every screen of the shops, registered by module name in one call: the store
// menu and its lists, the coins menu and its lists, storage, the club, the
// awards list and the daily bonus grid.
#pragma once

namespace shops {

void registerScreens();

}  // namespace shops
