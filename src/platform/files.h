// Folders and whole-file access: the resource folder (built-in files), the
// documents folder (the player's data) and the temporary folder.
#pragma once

#include <optional>
#include <string>

#include "platform/display.h"  // BaseDir

namespace platform::files {

// Resource folder: WILDNEST_RESOURCES, else the folder the build wrote.
const std::string& resourceDir();
// Documents folder: --data-dir, else $XDG_DATA_HOME/wildnest, else ~/.local/share/wildnest.
const std::string& documentsDir();
const std::string& tempDir();
void setResourceDir(const std::string& dir);
void setDocumentsDir(const std::string& dir);  // created when missing
void setTempDir(const std::string& dir);
// Forgets the folders set so far; the next use works the defaults out again
// from the environment. A temporary folder this process made is deleted.
void resetDirs();

const std::string& dirPath(BaseDir dir);
// Joins a folder and a file name. Returns "" when `name` is absolute or would
// leave the folder ("..", a leading "/", a NUL); callers treat "" as "not found".
// An empty name gives the folder itself.
std::string pathFor(const std::string& name, BaseDir dir);

bool exists(const std::string& path);
std::optional<std::string> readFile(const std::string& path);
// Writes to a temporary name beside the file and renames it into place.
bool writeFile(const std::string& path, const std::string& content);
bool appendFile(const std::string& path, const std::string& content);
bool removeFile(const std::string& path);
bool makeDirs(const std::string& dir);

}  // namespace platform::files
