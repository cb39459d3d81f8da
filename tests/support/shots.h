// Where tests save their screenshots: $WILDNEST_SHOT_DIR, else the temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

inline std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("WILDNEST_SHOT_DIR");
    std::filesystem::path base = dir && *dir ? dir : std::filesystem::temp_directory_path();
    return (base / name).string();
}

}  // namespace testsupport
