// The rows of a small built zoo (a habitat with a zebra and a tree beside it),
// written straight into an open data.db for a player whose rows exist.
#pragma once

#include <string>

#include "platform/db.h"

namespace testsupport {

inline bool seedZooRows(platform::db::Database& db) {
    struct Item {
        const char* name;
        const char* category;
        long long zooid, gridX, gridY;
    };
    const Item items[] = {
        {"desert", "habitat", 18, 0, 3},
        {"zebra", "animal", 3, 0, 3},
        {"tree", "deco", 1, 5, 5},
    };
    for (const Item& it : items) {
        const std::string name = it.name;
        if (!db.run("INSERT INTO zooitems (deviceid, playername, cageid, zooname, zooimage, zooid, lastfed, "
                    "feedlength, lastclean, cleanlength, size, happiness, lastenergy, energy, lastshow, gender, "
                    "nickname, born, status, x, y, itemcategory, lastcollected, gridX, gridY, gridZ, mask, "
                    "maskcolor, maskrgb, rotation, theme) "
                    "SELECT deviceid, playername, 1, ?, ?, ?, 0, 1, 0, 1, 2, 5, 0, 7, 0, 0, 'Stripes', 1000, 1, "
                    "0, 0, ?, 0, ?, ?, -1, 'default', 'default', '255,255,255,255', 1, '' FROM player",
                    {name, name + ".png", it.zooid, std::string(it.category), it.gridX, it.gridY}) ||
            db.changes() != 1)
            return false;
    }
    return true;
}

}  // namespace testsupport
