// What every fuzz target shares: a temporary documents folder for the whole
// run, the core's seams as do-nothing doubles (no screens above the core), and
// the input as text.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/gamestate.h"
#include "platform/files.h"
#include "support/service_doubles.h"

namespace fuzzsupport {

// Two of the zoo's own rows, an animal and a decoration, for the targets that
// compare a reply's rows with the zoo's.
inline core::DataRows zooRows() {
    core::DataRows rows(2);
    rows[0] = {{"id", 1LL}, {"zooname", std::string("zebra")}, {"born", 1000LL}, {"itemcategory", std::string("animal")},
               {"cageid", 1LL}, {"x", 4LL}, {"nickname", std::string("Stripes")}};
    rows[1] = {{"id", 2LL}, {"zooname", std::string("tree")}, {"born", 1001LL}, {"itemcategory", std::string("deco")},
               {"gridX", 5LL}, {"maskrgb", std::string("255,255,255,255")}};
    return rows;
}

inline std::string& documentsDir() {
    static std::string dir;
    return dir;
}

// Makes the documents folder under the temporary folder (removed at exit),
// points the game at it and installs the do-nothing seams.
inline void useTemporaryDocuments() {
    if (!documentsDir().empty()) return;
    std::string tmpl = (std::filesystem::temp_directory_path() / "wildnest-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    documentsDir() = tmpl;
    platform::files::setDocumentsDir(tmpl);
    testsupport::installNullServices();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(documentsDir(), ec);
    });
}

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzzsupport
