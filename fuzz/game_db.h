// data.db in the fuzz run's documents folder, with the schema and a player.
#pragma once

#include <cstdlib>
#include <set>
#include <string>

#include "core/database.h"
#include "core/gamestate.h"
#include "fuzz_support.h"

namespace fuzzsupport {

// Opens data.db once; makes any missing table and the player's first rows.
inline void readyDatabase() {
    useTemporaryDocuments();
    if (!core::db.isOpen()) {
        if (!core::openDatabase()) std::abort();
        static bool closesAtExit = false;
        // Closed before the documents folder is removed (exit handlers run last first).
        if (!closesAtExit) std::atexit(core::closeDatabase);
        closesAtExit = true;
    }
    core::createTables();
    if (core::GetData("player").empty()) core::insertFirstPlayerRows();
    core::playerID = "fuzzplayer";
    core::currentZooOwner = core::playerID;
}

// data.db is whole and holds only the game's own tables.
inline void checkDatabase() {
    auto check = core::db.query("PRAGMA integrity_check");
    if (check.size() != 1 || platform::db::asText(check[0], "integrity_check") != "ok") std::abort();
    std::set<std::string> known = {"imagetrack"};
    for (const auto& t : core::schemaTables()) known.insert(t.name);
    for (const auto& row : core::db.query("SELECT name FROM sqlite_master WHERE type = 'table'"))
        if (!known.count(platform::db::asText(row, "name"))) std::abort();
}

}  // namespace fuzzsupport
