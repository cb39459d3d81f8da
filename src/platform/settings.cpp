#include "platform/settings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/files.h"
#include "platform/json.h"

namespace platform::settings {
namespace {

struct Store {
    bool loaded = false;
    std::map<std::string, std::string> file;
    std::map<std::string, std::string> overrides;
};

Store& store() {
    static Store s;
    return s;
}

void loadFile(Store& s) {
    s.file.clear();
    s.loaded = true;
    auto text = files::readFile(filePath());
    if (!text) return;
    auto doc = parseJson(*text);
    if (!doc || !doc->is_object()) return;
    for (const auto& [key, value] : doc->items()) {
        // Only plain values are settings; nested objects and lists are ignored.
        if (value.is_string() || value.is_number() || value.is_boolean()) {
            s.file[key] = value.is_boolean() ? (value.get<bool>() ? "true" : "false") : jsonString(value, "");
        }
    }
}

Store& loadedStore() {
    Store& s = store();
    if (!s.loaded) loadFile(s);
    return s;
}

std::optional<std::string> env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::optional<bool> parseBool(const std::string& raw) {
    std::string t = trimmed(raw);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "0" || t == "no" || t == "off") return false;
    return std::nullopt;
}

std::optional<long long> parseInt(const std::string& raw) {
    std::string t = trimmed(raw);
    if (t.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno == 0 && end && *end == '\0') return v;
    // "12.0" and "1e3" are whole numbers too.
    errno = 0;
    double d = std::strtod(t.c_str(), &end);
    if (errno == 0 && end && *end == '\0' && std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) {
        return static_cast<long long>(d);
    }
    return std::nullopt;
}

// Each source in order; the first one holding a value the parser accepts wins.
template <class T, class Parse>
std::optional<T> first(const std::string& key, Parse parse) {
    Store& s = loadedStore();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) {
        if (auto v = parse(it->second)) return v;
    }
    if (auto e = env(envName(key))) {
        if (auto v = parse(*e)) return v;
    }
    const char* alias = key == "backendAddress" ? "WILDNEST_BACKEND" : key == "gamekey" ? "WILDNEST_GAMEKEY" : nullptr;
    if (alias) {
        if (auto e = env(alias)) {
            if (auto v = parse(*e)) return v;
        }
    }
    if (auto it = s.file.find(key); it != s.file.end()) {
        if (auto v = parse(it->second)) return v;
    }
    return std::nullopt;
}

}  // namespace

std::string envName(const std::string& key) {
    std::string out = "WILDNEST_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        unsigned char prev = i > 0 ? static_cast<unsigned char>(key[i - 1]) : 0;
        if (std::isupper(c) && (std::islower(prev) || std::isdigit(prev))) out += '_';
        out += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return out;
}

std::string filePath() {
    if (const char* p = std::getenv("WILDNEST_SETTINGS"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') {
        return std::string(x) + "/wildnest/settings.json";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/wildnest/settings.json";
}

std::optional<std::string> lookup(const std::string& key) {
    return first<std::string>(key, [](const std::string& v) { return std::optional<std::string>(v); });
}

std::string getString(const std::string& key, const std::string& fallback) {
    return lookup(key).value_or(fallback);
}

bool getBool(const std::string& key, bool fallback) {
    return first<bool>(key, parseBool).value_or(fallback);
}

long long getInt(const std::string& key, long long fallback) {
    return first<long long>(key, parseInt).value_or(fallback);
}

void set(const std::string& key, const std::string& value) { store().overrides[key] = value; }
void set(const std::string& key, const char* value) { set(key, std::string(value ? value : "")); }
void set(const std::string& key, bool value) { set(key, std::string(value ? "true" : "false")); }
void unset(const std::string& key) { store().overrides.erase(key); }

// Both read the file lazily, at the next lookup, so that a change of
// WILDNEST_SETTINGS made after the call is still seen.
void reload() { store().loaded = false; }

void reset() {
    store().overrides.clear();
    store().loaded = false;
}

}  // namespace platform::settings
