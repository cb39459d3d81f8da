/*
 * Turns the JSON tables of a folder into two lookup maps, picture stem to item description and
 * shape name to wall outlines. load() reads the wall table first, then the catalogue files in name
 * order, and each usable row is stored under its picture's stem and once more per theme. Entries
 * go in with emplace, so file and row order decide which row owns a stem. find() and walls() then
 * only look up, handing out pointers into the maps, or null for an unknown name.
 */
#include "catalogue.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

namespace fs = std::filesystem;

namespace placeholders {

namespace {

// Flattens the shapes a field may take: a string as it is, an integer in decimal, an object by its
// "key" string, an array by joining such keys without a separator. A missing field or another
// type, a fraction for instance, gives "".
std::string text(const nlohmann::json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_object() && it->contains("key") && (*it)["key"].is_string()) return (*it)["key"].get<std::string>();
    if (it->is_array()) {
        std::string joined;
        for (const auto& part : *it) {
            if (part.is_object() && part.contains("key") && part["key"].is_string())
                joined += part["key"].get<std::string>();
        }
        return joined;
    }
    return "";
}

// stoi throws on empty, non-numeric or overflowing text, and the catch turns that into 1. "100"
// becomes 64 and "0" becomes 1.
int tiles(const nlohmann::json& row, const char* key) {
    try {
        const int v = std::stoi(text(row, key));
        return std::clamp(v, 1, 64);
    } catch (...) {
        return 1;
    }
}

std::string stemOf(const std::string& file) { return fs::path(file).stem().string(); }

}  // namespace

// A deco "Bench" of 1 by 2 tiles with no habitat, theme or title gives "deco|Bench|1x2|||".
std::string ItemInfo::signature() const {
    return category + "|" + name + "|" + std::to_string(xtiles) + "x" + std::to_string(ytiles) + "|" + habitat + "|" +
           theme + "|" + title;
}

bool Catalogue::load(const fs::path& folder, std::string& err) {
    std::error_code ec;
    // Read before the folder check, so the walls are there even when the catalogue folder is
    // missing.
    loadWalls(folder.parent_path() / "shows" / "w2_maze_physics.json");
    if (!fs::is_directory(folder, ec)) return true;
    std::vector<fs::path> files;
    for (const auto& de : fs::directory_iterator(folder, ec))
        if (de.is_regular_file() && de.path().extension() == ".json") files.push_back(de.path());
    // Directory order is unspecified; sorting makes the winner among duplicate stems the same on
    // each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        // The false turns exceptions off, so bad JSON comes back as a discarded value.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            err = file.filename().string() + ": not JSON";
            return false;
        }
        auto rows = doc.find("rows");
        if (rows == doc.end() || !rows->is_array()) continue;
        const std::string list = file.stem().string();
        for (const auto& row : *rows) {
            if (!row.is_object()) continue;
            ItemInfo info;
            info.name = text(row, "zooname");
            info.title = text(row, "title");
            std::string picture = text(row, "zooimg");
            // Rows without a category count only in the food, coin and buck files, where the
            // file's stem is the category and "image" names the picture.
            if (row.contains("category")) {
                info.category = text(row, "category");
            } else if (list == "food" || list == "coin" || list == "buck") {
                info.category = list;
                picture = text(row, "image");
            } else {
                continue;
            }
            if (picture.empty()) continue;
            info.xtiles = tiles(row, "xtiles");
            info.ytiles = tiles(row, "ytiles");
            info.habitat = text(row, "habitat");
            const std::string stem = stemOf(picture);
            byPicture_.emplace(stem, info);
            // Themed pictures: the item's picture name followed by the theme.
            std::string themes = text(row, "themes");
            // Splits at '*' and skips empty pieces: stem "desert" with "disco*magic" adds
            // "desertdisco" and "desertmagic".
            std::size_t start = 0;
            while (start < themes.size()) {
                std::size_t star = themes.find('*', start);
                if (star == std::string::npos) star = themes.size();
                ItemInfo themed = info;
                themed.theme = themes.substr(start, star - start);
                if (!themed.theme.empty()) byPicture_.emplace(stem + themed.theme, themed);
                start = star + 1;
            }
        }
    }
    return true;
}

const ItemInfo* Catalogue::find(const std::string& stem) const {
    auto it = byPicture_.find(stem);
    return it == byPicture_.end() ? nullptr : &it->second;
}

void Catalogue::loadWalls(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return;
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("data") || !doc["data"].is_object()) return;
    for (const auto& [name, fixtures] : doc["data"].items()) {
        if (!fixtures.is_array()) continue;
        // Creates the entry even if no fixture below qualifies, so walls() then gives an empty
        // list, not null.
        auto& list = walls_[name];
        for (const auto& f : fixtures) {
            if (!f.is_object() || !f.contains("shape") || !f["shape"].is_array()) continue;
            Outline o;
            const auto& v = f["shape"];
            // Coordinates lie flat as x, y, x, y; an odd last number is dropped.
            for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                if (v[i].is_number() && v[i + 1].is_number()) o.emplace_back(v[i].get<double>(), v[i + 1].get<double>());
            list.push_back(std::move(o));
        }
    }
}

const std::vector<Catalogue::Outline>* Catalogue::walls(const std::string& shapeName) const {
    auto it = walls_.find(shapeName);
    return it == walls_.end() ? nullptr : &it->second;
}

}  // namespace placeholders
