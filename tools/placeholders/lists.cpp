/*
 * Parses one list line into an Entry, stopping at the first mistake with a message in err. The
 * line is split into words, which are taken by position: kind, file, a fixed count of numbers,
 * then key=value options for pictures. Small helpers check the form and range of single values;
 * parseLine adds the checks that need several values together. Last it builds the canonical text
 * that main hashes to tell whether a file is up to date.
 */
#include "lists.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace placeholders {

namespace {

// Splits a line into words; a value may be double-quoted to hold spaces (label="Two words").
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& err) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || !std::isspace(static_cast<unsigned char>(line[i])))) {
            // Quotes only switch the mode and are dropped, even in mid-word: label="Two words"
            // becomes the one word label=Two words. A lone "" still gives an empty word.
            if (line[i] == '"') {
                quoted = !quoted;
            } else {
                word += line[i];
            }
            ++i;
        }
        if (quoted) {
            err = "unterminated quote";
            return false;
        }
        out.push_back(word);
    }
    return true;
}

// The whole string must be used, so "12px" fails (2 of 4 characters read). std::stod throws on
// empty or overflowing text and accepts "inf" and "nan", hence the catch and the isfinite test.
bool parseNumber(const std::string& s, double& v) {
    try {
        std::size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

bool parseInt(const std::string& s, int& v, int lo, int hi) {
    double d = 0;
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. "3.0" passes as 3; "3.5" fails.
    if (!parseNumber(s, d) || d != std::floor(d) || d < lo || d > hi) return false;
    v = static_cast<int>(d);
    return true;
}

bool parseColor(const std::string& s, Color& c) {
    std::stringstream ss(s);
    std::string part;
    int v[3];
    for (int k = 0; k < 3; ++k) {
        if (!std::getline(ss, part, ',') || !parseInt(part, v[k], 0, 255)) return false;
    }
    // Anything readable after the third value, as in "1,2,3,4", is an error.
    if (std::getline(ss, part)) return false;
    c = {v[0], v[1], v[2]};
    return true;
}

// "4x2" gives {4, 2}. The split is at the first x, so "4x2x1" fails on "2x1".
bool parseTiles(const std::string& s, std::pair<int, int>& t) {
    const auto x = s.find('x');
    return x != std::string::npos && parseInt(s.substr(0, x), t.first, 1, 64) &&
           parseInt(s.substr(x + 1), t.second, 1, 64);
}

}  // namespace

// Also guards main's removal of old files named in the stamps. Whole path parts are compared, so
// "a/../b" is refused but "..b" is not.
bool safeRelativePath(const std::string& file) {
    fs::path p(file);
    if (file.empty() || p.is_absolute() || !p.has_filename()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

// The line must hold at least one word, since words[0] is read unchecked. Pass a fresh Entry:
// numbers are appended, and a failure leaves it partly filled.
bool parseLine(const std::string& line, Entry& e, std::string& err) {
    std::vector<std::string> words;
    if (!tokenize(line, words, err)) return false;
    e.kind = words[0];
    std::size_t positional;
    if (e.kind == "image") {
        positional = 2;
    } else if (e.kind == "sheet") {
        positional = 3;
    } else if (e.kind == "sound" || e.kind == "music") {
        positional = 2;
    } else {
        err = "unknown kind '" + e.kind + "' (image, sheet, sound or music)";
        return false;
    }
    if (words.size() < 2 + positional) {
        err = "too few values for " + e.kind;
        return false;
    }
    e.file = words[1];
    if (!safeRelativePath(e.file)) {
        err = "file must be a relative path inside the output folder: " + e.file;
        return false;
    }
    for (std::size_t k = 0; k < positional; ++k) {
        int v = 0;
        const bool isTone = e.kind == "sound" || e.kind == "music";
        // Sizes and counts are whole; tone lengths and pitches may have fractions.
        double d = 0;
        // The conditional covers the full || chain: tones need 0 to 1e6, pictures a whole number
        // from 1 to 16384.
        if (isTone ? !parseNumber(words[2 + k], d) || d < 0 || d > 1e6 : !parseInt(words[2 + k], v, 1, 16384)) {
            err = "bad number '" + words[2 + k] + "'";
            return false;
        }
        e.numbers.push_back(isTone ? d : v);
    }
    // A sound's length is in milliseconds and music's in seconds, so the limits differ.
    if ((e.kind == "sound" && e.numbers[0] > 600000) || (e.kind == "music" && e.numbers[0] > 3600)) {
        err = "tone longer than 10 minutes (sound) or an hour (music)";
        return false;
    }
    for (std::size_t k = 2 + positional; k < words.size(); ++k) {
        const std::string& w = words[k];
        const auto eq = w.find('=');
        // Only the first '=' splits, so a value may contain more of them. A repeated option
        // overwrites the earlier one.
        const std::string key = w.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : w.substr(eq + 1);
        if (eq == std::string::npos || !e.drawn()) {
            err = "unexpected '" + w + "'";
            return false;
        }
        if (key == "shape") {
            if (value == "rect") e.shape = Shape::Rect;
            else if (value == "round") e.shape = Shape::Round;
            else if (value == "circle") e.shape = Shape::Circle;
            else if (value == "diamond") e.shape = Shape::Diamond;
            else {
                err = "unknown shape '" + value + "'";
                return false;
            }
        } else if (key == "color") {
            Color c;
            if (!parseColor(value, c)) {
                err = "color must be r,g,b with values 0 to 255";
                return false;
            }
            e.color = c;
        } else if (key == "label" && e.kind == "image") {
            e.label = value;
        } else if (key == "border") {
            int b = 0;
            if (!parseInt(value, b, 0, 1000)) {
                err = "bad border '" + value + "'";
                return false;
            }
            e.border = b;
        } else if (key == "columns" && e.kind == "sheet") {
            int c = 0;
            if (!parseInt(value, c, 1, 16384)) {
                err = "bad columns '" + value + "'";
                return false;
            }
            e.columns = c;
        } else if (key == "draw") {
            if (value.empty()) {
                err = "draw needs a value";
                return false;
            }
            e.draw = value;
        } else if (key == "tiles") {
            std::pair<int, int> t;
            if (!parseTiles(value, t)) {
                err = "tiles must be <columns>x<rows>, 1 to 64 each";
                return false;
            }
            e.tiles = t;
        } else if (key == "inset") {
            std::stringstream ss(value);
            std::string part;
            for (int& m : e.inset)
                if (!std::getline(ss, part, ',') || !parseInt(part, m, 0, 1000)) {
                    err = "inset must be left,top,right,bottom in pixels";
                    return false;
                }
            // At least one pixel must remain each way for drawArt: at width 64, left 32 and right
            // 32 fail, 32 and 31 pass.
            if (std::getline(ss, part) || e.inset[0] + e.inset[2] >= e.numbers[0] ||
                e.inset[1] + e.inset[3] >= e.numbers[1]) {
                err = "inset must be left,top,right,bottom in pixels, inside the picture";
                return false;
            }
        } else {
            err = "unknown option '" + key + "' for " + e.kind;
            return false;
        }
    }
    if (e.kind == "sheet") {
        const int cols = e.columns.value_or(static_cast<int>(e.numbers[2]));
        // Rounds up so a part-filled last row counts: 10 frames in 4 columns give (10 + 3) / 4 = 3
        // rows. Without columns, all frames share one row. cols is at least 1 here, so the
        // division holds.
        const int rows = (static_cast<int>(e.numbers[2]) + cols - 1) / cols;
        if (static_cast<long long>(cols) * e.numbers[0] > 16384 || static_cast<long long>(rows) * e.numbers[1] > 16384) {
            err = "sheet larger than 16384 pixels";
            return false;
        }
    }
    // Words joined again with quotes around each: the same line in a different spacing stamps the same.
    std::string canon = "v" + std::to_string(kGeneratorVersion);
    // Words never contain quotes after tokenize, so the joined text keeps their boundaries clear.
    // Option order still counts: swapping two options changes the hash and remakes the file.
    for (const auto& w : words) canon += " \"" + w + "\"";
    e.canonical = canon;
    return true;
}

}  // namespace placeholders
