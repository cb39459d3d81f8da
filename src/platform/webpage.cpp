#include "platform/webpage.h"

#include <SDL.h>

#include <cstdio>

#include "platform/app.h"
#include "platform/files.h"

namespace platform::webpage {

namespace {

std::vector<std::string>& opened() {
    static std::vector<std::string> pages;
    return pages;
}

// Percent-encodes everything but unreserved characters and the path separator.
std::string fileAddress(const std::string& path) {
    std::string out = "file://";
    // Reading bytes as unsigned keeps those above 127 positive, so a UTF-8 "é" comes out as
    // "%C3%A9".
    for (unsigned char ch : path) {
        bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                     ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/';
        if (plain) {
            out += static_cast<char>(ch);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        }
    }
    return out;
}

}  // namespace

std::string resourcePageAddress(const std::string& name) {
    if (name.empty()) return {};
    std::string path = files::pathFor(name, BaseDir::Resource);
    if (path.empty() || !files::exists(path)) return {};
    return fileAddress(path);
}

bool openResourcePage(const std::string& name) {
    std::string address = resourcePageAddress(name);
    if (address.empty()) return false;
    // Recorded before the browser is tried, so the address stays listed even when SDL_OpenURL
    // fails and the result is false.
    opened().push_back(address);
    if (appIsHeadless() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
    return SDL_OpenURL(address.c_str()) == 0;
}

const std::vector<std::string>& openedPages() { return opened(); }

void reset() { opened().clear(); }

}  // namespace platform::webpage
