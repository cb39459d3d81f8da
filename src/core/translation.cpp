/*
 * Looks up texts by key in the current language and fills their placeholders. Tables, current
 * language and download share one state object. buildTranslationTables has to run before lookups
 * can find built-in texts; it notes a folder per language, and a folder is read when its table is
 * first asked for. A key that is not found starts a download into the documents folder, and its
 * completion merges that file into the table, so the new text shows from a later lookup on.
 */
#include "core/translation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "core/buildsettings.h"
#include "core/database.h"
#include "core/services.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/net.h"
#include "platform/resets.h"

namespace core {

TranslationState translationState;


namespace {

constexpr const char* kDefaultLanguage = "english";

TranslationFetch& fetchState() { return translationState.fetch; }

// Not-a-number and infinities are spelled out here because the C library's spelling of them varies
// between platforms. With 14 significant digits 5.0 gives "5", while 1e14, which has 15 digits,
// gives "1e+14".
std::string numberForm(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

// Replaces "/x/", "/X/" and "/y/" in one pass over the text, so that a value
// holding a placeholder is inserted as it is and never filled in itself.
std::string fillPlaceholders(const std::string& text, const TranslationValue& x, const TranslationValue& y) {
    if (!x.given() && !y.given()) return text;
    const std::string xs = x.text(), ys = y.text();
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A match consumes both slashes, so placeholders cannot share one: with x = 7, "/x/x/"
        // becomes "7x/". A placeholder whose value is absent stays in the text as written, and so
        // does "/Y/".
        if (text[i] == '/' && i + 2 < text.size() && text[i + 2] == '/') {
            char c = text[i + 1];
            if ((c == 'x' || c == 'X') && x.given()) {
                out += xs;
                i += 3;
                continue;
            }
            if (c == 'y' && y.given()) {
                out += ys;
                i += 3;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Adds the ".json" files of `dir` to the table in file-name order (later
// duplicate keys win); entries that are not texts are left out.
void readBuiltInFiles(const std::string& dir, TranslationTable& table) {
    namespace fs = std::filesystem;
    // With the error code a missing folder ends the listing instead of throwing, and the table
    // simply gains nothing.
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory iteration has no specified order; sorting makes it predictable which file wins a
    // duplicate key.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    for (const auto& file : files) {
        auto content = platform::files::readFile(file.string());
        if (!content) continue;
        auto doc = platform::parseJson(*content);
        if (!doc || !doc->is_object()) continue;
        for (auto it = doc->begin(); it != doc->end(); ++it) {
            if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
        }
    }
}

std::string languageFilePath(const std::string& language) {
    return platform::files::pathFor(language + ".json", platform::BaseDir::Documents);
}

// Adds the entries of the language's file that its table lacks.
void mergeLanguageFile(const std::string& language) {
    // The language becomes part of a file name, so anything but one of the ten keys stops here.
    if (!isLanguageKey(language)) return;
    const std::string path = languageFilePath(language);
    if (path.empty()) return;
    auto content = platform::files::readFile(path);
    if (!content || content->empty()) return;
    auto doc = platform::parseJson(*content);
    if (!doc) return;
    const auto& list = platform::jsonGet(*doc, "translation");
    if (!list.is_array()) return;
    // This access reads the language's pending built-in files first, so the entries below fill
    // real gaps and built-in texts keep priority.
    auto& table = translation[language];
    for (const auto& entry : list) {
        const auto& key = platform::jsonGet(entry, "key");
        const auto& text = platform::jsonGet(entry, "text");
        if (!key.is_string() || !text.is_string()) continue;
        const std::string k = key.get<std::string>();
        if (k.empty()) continue;
        table.emplace(k, text.get<std::string>());  // present keys keep their text
    }
}

void fetchLanguageFile(const std::string& language) {
    auto& st = fetchState();
    // While one download runs, a request for another language is dropped, not queued; a later
    // missing key in that language asks again.
    if (!isLanguageKey(language) || st.active || st.fetched.count(language)) return;
    const std::string backend = backendAddress();
    if (backend.empty()) return;  // offline: nothing is asked
    const std::string dest = languageFilePath(language);
    if (dest.empty()) return;
    const std::string url = backend + "/mobilegames_backend/translation/" + language +
                            ".json?rndval=" + std::to_string(platform::clock::now());
    // Marked before the outcome is known, so a failed download is not repeated until a reset.
    // Being offline returns earlier and leaves the language unmarked, so a later lookup can still
    // fetch it.
    st.fetched.insert(language);
    st.active = true;
    st.language = language;
    st.request = platform::net::download(url, dest, [](const platform::net::Response& r) {
        afterFetchingTranslationsFile(r);
    });
}

}  // namespace

std::string TranslationValue::text() const {
    if (auto s = std::get_if<std::string>(&v_)) return *s;
    if (auto d = std::get_if<double>(&v_)) return numberForm(*d);
    return {};
}

bool isLanguageKey(const std::string& language) {
    return std::any_of(std::begin(kLanguageKeys), std::end(kLanguageKeys),
                       [&](const char* k) { return language == k; });
}

std::string getTranslationText(const std::string& key, const TranslationValue& x, const TranslationValue& y) {
    std::string text;
    bool found = false;
    if (TranslationTable* lang = translation.find(translationKey)) {
        if (auto it = lang->find(key); it != lang->end()) {
            text = it->second;
            found = true;
        } else if (auto cs = lang->find("comingsoon"); cs != lang->end()) {
            text = cs->second;
        }
    }
    if (!found) fetchLanguageFile(translationKey);
    return fillPlaceholders(text, x, y);
}

// For example, "gift*3*a*b" gives key "gift", x "3" and y "a*b". "gift*" gives an x that is
// present but empty, so "/x/" is then replaced by nothing.
TranslationParams getTranslationParams(const std::string& text) {
    TranslationParams p;
    auto star = text.find('*');
    if (star == std::string::npos) {
        p.key = text;
        return p;
    }
    p.key = text.substr(0, star);
    std::string rest = text.substr(star + 1);
    auto second = rest.find('*');
    if (second == std::string::npos) {
        p.x = rest;
    } else {
        p.x = rest.substr(0, second);
        p.y = rest.substr(second + 1);
    }
    return p;
}

void loadTranslationFile() { mergeLanguageFile(translationKey); }

void afterFetchingTranslationsFile(const platform::net::Response& event) {
    auto& st = fetchState();
    // The file that arrived is that of the language fetched; merging it there
    // (rather than into a language chosen meanwhile) keeps it from being lost,
    // as each language is fetched only once per run.
    std::string language = st.active ? st.language : translationKey;
    // The download is marked as finished before the error check, so a failure does not block other
    // languages. The language was copied above because it is cleared here.
    st.active = false;
    st.request = 0;
    st.language.clear();
    if (event.isError) return;
    mergeLanguageFile(language);
}

void setTranslationKey(const std::string& language) {
    // Set before the quests are reloaded, so lookups made during the reload use the new language.
    translationKey = language;
    services().storePlayerText("translationkey", language);
    services().loadQuests();
}

void buildTranslationTables() {
    for (const char* language : kLanguageKeys)
        translation.readLater(language, (std::filesystem::path(platform::files::resourceDir()) / "lang" / language).string());
    translationKey = kDefaultLanguage;
    // Called for its side effect: it reads the English files now.
    translation.find(kDefaultLanguage);
}

TranslationTable& TranslationTables::operator[](const std::string& language) {
    readPending(language);
    return tables_[language];
}

// The map keeps its elements in place, so the pointer stays valid while other languages are added,
// until the tables are cleared or reset.
TranslationTable* TranslationTables::find(const std::string& language) {
    readPending(language);
    auto it = tables_.find(language);
    return it == tables_.end() ? nullptr : &it->second;
}

void TranslationTables::clear() {
    tables_.clear();
    pending_.clear();
}

void TranslationTables::readLater(const std::string& language, std::string dir) {
    // Makes the entry at once, so find and size count the language before its files are read.
    // Entries already in the table stay until a file overwrites them.
    tables_[language];
    pending_[language] = std::move(dir);
}

void TranslationTables::readPending(const std::string& language) {
    auto it = pending_.find(language);
    if (it == pending_.end()) return;
    // The folder is moved out before the erase destroys it. Erasing before reading means one
    // attempt per readLater, even when the folder yields nothing.
    const std::string dir = std::move(it->second);
    pending_.erase(it);
    readBuiltInFiles(dir, tables_[language]);
}

void resetTranslations() {
    auto& st = fetchState();
    // Cancelled first, because the assignment below discards the request id.
    if (st.active) platform::net::cancel(st.request);
    // Assigning into the existing object keeps the references translation and translationKey
    // valid. Pending folders go too, so buildTranslationTables must run again before built-in
    // texts are found.
    translationState = TranslationState{};
}

const platform::ResetRegistration translationReset{platform::ResetOrder::Core, "core.translation", resetTranslations};

}  // namespace core
