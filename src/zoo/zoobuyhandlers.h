// Putting on the map what the player gets: an animal bought in a store or
// brought from the nursery, a building or decoration bought or taken from
// storage, a club reward, and a zoo expansion. Each handler finds the first
// free place, writes the row (and so takes the price), shows the item, takes
// its tiles and hands a new item to move mode; when nothing fits it says so
// and charges nothing. Each acts on the screen it is given, and places
// nothing on one that has been torn down.
#pragma once

#include <string>

#include "zoo/zoohost.h"

namespace zoo {

struct ZooScreen;

// An animal record: a purchase (newitem true: a new row, its price taken) or a
// nursery animal (newitem false: the row `dbid` exists and is not written).
// The animal joins the habitat instance its species lives in; a species
// without one gets a new habitat at the first free place, which then enters
// move mode. False when there was no room for that habitat.
bool buyAnimal(ZooScreen& s, const ItemInfo2& record);
// A building or decoration: the pending purchase (a cost of -1 is the stored
// row moveID coming back to the map).
void buyItem(ZooScreen& s, const ItemInfo2& record);
// A bigger zoo: the price taken and the new size stored; no side shrinks.
void buyExpansion(ZooScreen& s, const ItemInfo2& record);
// A club reward: charged in bucks when it has a bucks price, else in coins,
// placed, and recorded as taken in its club column.
void buyZeduVide(ZooScreen& s, const ClubOption& option);
// The storage list's use button: the pending stored item back on the map
// (addInvetoryItemToLiveScene: on the screen shown, for the storage seam).
void addInvetoryItemToScene(ZooScreen& s);
void addInvetoryItemToLiveScene();

// Rebuilds the map object of row `dbid` (named `zooname`) in its slot of
// zooAnimals with the theme ("" the default look) and stores the theme; the
// object keeps its place, fields and animals. False (nothing done) when no
// object matches or it shows that theme already.
bool rethemeHabitat(ZooScreen& s, long long dbid, const std::string& zooname, const std::string& theme);

// Hands a bought record to its handler by category; other categories place nothing.
void placeBoughtItem(ZooScreen& s, const ItemInfo2& record);

// A habitat at `habitatIndex` of zooAnimals left the map (removed or sold):
// every species that lived in it has no habitat now, so the next animal of
// such a species gets a new one.
void forgetHabitatSpecies(ZooScreen& s, int habitatIndex);

}  // namespace zoo
