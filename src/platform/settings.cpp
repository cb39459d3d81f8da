#include "platform/settings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/json.h"

namespace platform::settings {
namespace {

// A value of the settings file: its text, its JSON kind and where it stands.
struct FileValue {
    std::string text;
    std::string kind;  // "a text", "a number", "true or false", "an object", "a list", "null"
    int line = 0, column = 0;
};

struct Store {
    bool loaded = false;
    std::map<std::string, FileValue> file;
    std::map<std::string, std::string> overrides;
    std::set<std::string> warned;  // keys already reported as wrongly typed
};

Store& store() {
    static Store s;
    return s;
}

const char* kindOf(const Json& value) {
    if (value.is_string()) return "a text";
    if (value.is_number()) return "a number";
    if (value.is_boolean()) return "true or false";
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    return "null";
}

// Line and column (1-based) of each key of the top-level object, found by
// walking the text with strings skipped; used only to point at a bad value.
std::map<std::string, std::pair<int, int>> keyPositions(const std::string& text) {
    std::map<std::string, std::pair<int, int>> out;
    int depth = 0, line = 1, column = 1;
    bool expectKey = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const int kLine = line, kColumn = column;
            std::string raw;
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j) {
                if (text[j] == '\\' && j + 1 < text.size()) raw += text[j++];
                raw += text[j];
            }
            if (depth == 1 && expectKey) {
                if (auto key = parseJson("\"" + raw + "\""); key && key->is_string()) {
                    out.emplace(key->get<std::string>(), std::make_pair(kLine, kColumn));
                }
                expectKey = false;
            }
            column += static_cast<int>(j - i + 1);
            i = j;
            continue;
        }
        if (c == '\n') {
            ++line;
            column = 1;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
            if (c == '{' && depth == 1) expectKey = true;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
        // A column counts characters, not the bytes of their UTF-8 encoding.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
    return out;
}

void loadFile(Store& s) {
    s.file.clear();
    s.warned.clear();
    s.loaded = true;
    const std::string path = filePath();
    auto text = files::readFile(path);
    if (!text) return;
    Json doc;
    try {
        doc = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without its tag.
        std::string what = e.what();
        if (auto tag = what.find("] "); what.rfind("[json.exception", 0) == 0 && tag != std::string::npos) {
            what.erase(0, tag + 2);
        }
        std::fprintf(stderr, "wildnest: %s: %s; the defaults are used\n", path.c_str(), what.c_str());
        return;
    }
    if (!doc.is_object()) {
        std::fprintf(stderr, "wildnest: %s: line 1, column 1: expected an object of settings, found %s; the defaults are used\n",
                     path.c_str(), kindOf(doc));
        return;
    }
    const auto positions = keyPositions(*text);
    for (const auto& [key, value] : doc.items()) {
        FileValue v;
        v.kind = kindOf(value);
        if (value.is_boolean()) {
            v.text = value.get<bool>() ? "true" : "false";
        } else if (value.is_string() || value.is_number()) {
            v.text = jsonString(value, "");
        }
        if (auto at = positions.find(key); at != positions.end()) {
            v.line = at->second.first;
            v.column = at->second.second;
        }
        s.file[key] = std::move(v);
    }
}

// Names a known key whose value in the file has the wrong type, once per read of the file.
void warnWrongType(Store& s, const std::string& key, const FileValue& v, const char* expected) {
    if (!s.warned.insert(key).second) return;
    std::fprintf(stderr, "wildnest: %s: line %d, column %d: \"%s\" is %s, expected %s; ignored\n",
                 filePath().c_str(), v.line, v.column, key.c_str(), v.kind.c_str(), expected);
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
// A file value the parser refuses, or of a kind `fileKindOk` refuses, is
// reported as expected-`expected` and passed over.
template <class T, class Parse, class KindOk>
std::optional<T> first(const std::string& key, Parse parse, KindOk fileKindOk, const char* expected) {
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
        if (fileKindOk(it->second.kind)) {
            if (auto v = parse(it->second.text)) return v;
        }
        if (expected) warnWrongType(s, key, it->second, expected);
    }
    return std::nullopt;
}

bool isPlain(const std::string& kind) { return kind == "a text" || kind == "a number" || kind == "true or false"; }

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
    return first<std::string>(key, [](const std::string& v) { return std::optional<std::string>(v); }, isPlain,
                              nullptr);
}

std::string getString(const std::string& key, const std::string& fallback) {
    // Numbers and true/false read back as their text.
    return first<std::string>(
               key, [](const std::string& v) { return std::optional<std::string>(v); }, isPlain,
               "a text, a number or true or false")
        .value_or(fallback);
}

bool getBool(const std::string& key, bool fallback) {
    return first<bool>(key, parseBool, isPlain, "true or false").value_or(fallback);
}

long long getInt(const std::string& key, long long fallback) {
    return first<long long>(key, parseInt, isPlain, "a whole number").value_or(fallback);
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
