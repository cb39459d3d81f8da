// The player id of this installation, kept in userinfo.txt in the documents
// folder as the member "uid" of a JSON object.
#pragma once

#include <string>

namespace core {

namespace UserID {

// The player id: read from userinfo.txt, or made and stored on the first launch.
// Later calls of the run return the id in memory.
std::string get();
// Makes `id` the player id and stores it (other members of the file are kept).
void update(const std::string& id);
// Forgets the record in memory.
void reset();

}  // namespace UserID

// Reads or makes the id into playerID; the zoo shown is the player's own.
void loadPlayerID();

}  // namespace core
