// Translated texts: the built-in table of each language, lookups with
// placeholders, and the language file fetched from the backend to fill gaps.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace platform::net { struct Response; }

namespace core {

// A value put into a text's placeholders: absent, a text or a number.
class TranslationValue {
public:
    TranslationValue() = default;
    TranslationValue(std::string s) : v_(std::move(s)) {}
    TranslationValue(const char* s) : v_(std::string(s ? s : "")) {}
    TranslationValue(int n) : v_(static_cast<double>(n)) {}
    TranslationValue(long n) : v_(static_cast<double>(n)) {}
    TranslationValue(long long n) : v_(static_cast<double>(n)) {}
    TranslationValue(unsigned n) : v_(static_cast<double>(n)) {}
    TranslationValue(unsigned long n) : v_(static_cast<double>(n)) {}
    TranslationValue(unsigned long long n) : v_(static_cast<double>(n)) {}
    TranslationValue(double n) : v_(n) {}
    // Absent when the optional is empty (as the values of getTranslationParams).
    TranslationValue(const std::optional<std::string>& s) {
        if (s) v_ = *s;
    }

    bool given() const { return !std::holds_alternative<std::monostate>(v_); }
    // The text form: texts as they are, numbers with up to 14 significant
    // digits and whole numbers without a decimal point; "" when absent.
    std::string text() const;

private:
    std::variant<std::monostate, std::string, double> v_;
};

// The ten language keys; they are also the language file names.
inline constexpr const char* kLanguageKeys[] = {"english", "portugese", "german",  "spanish", "chinese",
                                                "japanese", "korean",    "russian", "french",  "arabic"};
bool isLanguageKey(const std::string& language);

// Translation key -> text.
using TranslationTable = std::map<std::string, std::string>;

// Language key -> its table. The built-in files of a language are read when
// its table is first asked for, so only the languages in use are held.
class TranslationTables {
public:
    // The language's table, made (empty) when it has none.
    TranslationTable& operator[](const std::string& language);
    // The language's table, or nullptr when it has none.
    TranslationTable* find(const std::string& language);
    // Languages with a table, read or not yet read.
    std::size_t size() const { return tables_.size(); }
    bool empty() const { return tables_.empty(); }
    void clear();
    // Gives the language an empty table whose built-in files in `dir` are read
    // on first use.
    void readLater(const std::string& language, std::string dir);

private:
    void readPending(const std::string& language);
    std::map<std::string, TranslationTable> tables_;
    std::map<std::string, std::string> pending_;  // language -> folder of its files
};

// The language-file download of this run: at most one at a time, and each
// language at most once, so a key the file lacks does not fetch it again.
struct TranslationFetch {
    bool active = false;
    std::uint64_t request = 0;  // the engine's request id (platform::net::RequestId) while active
    std::string language;
    std::set<std::string> fetched;
};

// The module's state: the tables, the current language and the download.
struct TranslationState {
    TranslationTables translation;
    std::string translationKey = "english";
    TranslationFetch fetch;
};
extern TranslationState translationState;

inline TranslationTables& translation = translationState.translation;
// The current language.
inline std::string& translationKey = translationState.translationKey;


// The text of `key` in the current language with "/x/" and "/X/" replaced by x
// and "/y/" by y. A missing key gives the "comingsoon" text (or "") and fetches
// the current language's file once per run.
std::string getTranslationText(const std::string& key, const TranslationValue& x = {},
                               const TranslationValue& y = {});

// Splits "key*first*second" into the key and up to two values; the second
// value keeps any further "*".
struct TranslationParams {
    std::string key;
    std::optional<std::string> x;
    std::optional<std::string> y;
};
TranslationParams getTranslationParams(const std::string& text);

// Merges "<language>.json" of the documents folder into the current language's
// table; keys already present keep their text.
void loadTranslationFile();
// Completion of a language-file download: merges unless a network error.
void afterFetchingTranslationsFile(const platform::net::Response& event);
// Makes `language` current, stores it in the player row and reloads the quests.
void setTranslationKey(const std::string& language);

// The ten languages a player can choose, in the choosers' order: the key, the
// translation key of its shown name, its flag picture and its place in the
// choosers (x 40 or 225, y 60 to 240).
struct LanguageChoice {
    const char* key;
    const char* name;
    const char* flag;
    double x, y;
};
inline constexpr LanguageChoice kLanguageChoices[] = {
    {"english", "englishlanguage", "english.png", 40, 60},
    {"portugese", "portugeselanguage", "portugese.png", 40, 105},
    {"german", "germanlanguage", "germany.png", 40, 150},
    {"spanish", "spanishlanguage", "spain.png", 225, 60},
    {"chinese", "chineselanguage", "china.png", 225, 105},
    {"japanese", "japaneselanguage", "japan.png", 225, 195},
    {"korean", "koreanlanguage", "korean.png", 225, 150},
    {"russian", "russianlanguage", "russian.png", 40, 195},
    {"french", "frenchlanguage", "france.png", 225, 240},
    {"arabic", "arabiclanguage", "arabic.png", 40, 240},
};

// Builds the ten built-in tables from the resource folder's "lang/<language>/"
// files (file-name order, later duplicate keys win) and makes English current;
// the files of a language other than English are read when it is first used.
void buildTranslationTables();

// Empties the tables, makes English current, forgets the fetches of this run
// and cancels a running download.
void resetTranslations();

}  // namespace core
