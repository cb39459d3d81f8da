// The files that ship with the game in the resource folder and that the asset
// manager may be asked for: the list in "builtin/files.json", fixed at build time.
#pragma once

#include <string>
#include <vector>

namespace content::builtinfiles {

// True when the name is on the list, compared character for character. Only
// entries that begin with a lower-case letter can match, so a name with a
// capital (or a digit, a sign, a folder) first is never built in. The list is
// read once, at the first call; later calls touch neither files nor database.
bool isBuiltInFile(const std::string& name);

// Every entry of the list, pictures first, in the list's order.
std::vector<std::string> builtInFileNames();

// Forgets the list read so far (the next call reads it again).
void resetBuiltInFiles();

}  // namespace content::builtinfiles
