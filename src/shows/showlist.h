// The fling puzzles' show list: each record a small playfield of pieces, read
// from the built-in table "shows/showlist.json".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace shows {

// One piece of a layout: its centre in playfield points (y downwards; for a
// spring the middle of its base), its kind, its picture and (springs) its turn.
struct LayoutEntry {
    double x = 0, y = 0;
    std::string name;
    std::string image;
    double rotation = 0;
};

struct ShowRecord {
    long long points = 0;
    long long coins = 0;
    int screenswidth = 1;   // playfield width in screens of 480 points
    int screensheight = 1;  // playfield height in screens of 320 points
    std::vector<LayoutEntry> layout;
};

// A built-in table of the shows' folder ("shows/<file>"), parsed; nothing when
// it is missing or not JSON.
std::optional<platform::Json> readShowsTable(const std::string& file);

// A record from its JSON form; missing sizes are one screen, sizes below 1
// count as 1. Nothing when it is not an object.
std::optional<ShowRecord> parseShowRecord(const platform::Json& value);

// The built-in show list, read once per run (empty when the table is missing).
const std::vector<ShowRecord>& showList();
// Replaces the list for the rest of the run (tests with a layout of their own).
void setShowList(std::vector<ShowRecord> list);
void resetShowList();

}  // namespace shows
