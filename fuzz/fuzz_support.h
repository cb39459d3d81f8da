// What every fuzz target shares: a temporary documents folder for the whole
// run, and the input as text.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace fuzzsupport {

inline std::string& documentsDir() {
    static std::string dir;
    return dir;
}

// Makes the documents folder under the temporary folder (removed at exit)
// and points the game at it.
inline void useTemporaryDocuments() {
    if (!documentsDir().empty()) return;
    std::string tmpl = (std::filesystem::temp_directory_path() / "wildnest-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    documentsDir() = tmpl;
    platform::files::setDocumentsDir(tmpl);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(documentsDir(), ec);
    });
}

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzzsupport
