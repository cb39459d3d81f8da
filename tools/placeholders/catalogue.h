// What the catalogue says about a picture: the category, footprint, home
// habitat and theme of the item it shows.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace placeholders {

struct ItemInfo {
    std::string category;  // "animal", "habitat", "build", "deco", "sidewalk", "food", "coin", "buck", ...
    std::string name;      // the item's zoo name
    int xtiles = 1, ytiles = 1;
    std::string habitat;   // animals: the home habitat
    std::string theme;     // themed habitat pictures: "disco", "magic", ...
    std::string title;     // the title key or text ("yellowsidewalk")
    // One line naming what the drawing depends on, for the stamps.
    std::string signature() const;
};

class Catalogue {
public:
    // Reads every *.json of the folder; a missing folder gives an empty catalogue.
    // False with a message when a file is not the catalogue's JSON.
    bool load(const std::filesystem::path& folder, std::string& err);
    // The item shown by the picture of this stem ("zebra", "desertdisco"); the first row wins.
    const ItemInfo* find(const std::string& stem) const;
    // The maze walls drawn on a maze picture: convex outlines round the
    // picture's centre, read from the shows' shape table beside the catalogue.
    using Outline = std::vector<std::pair<double, double>>;
    const std::vector<Outline>* walls(const std::string& shapeName) const;

private:
    void loadWalls(const std::filesystem::path& file);
    std::map<std::string, std::vector<Outline>> walls_;
    std::map<std::string, ItemInfo> byPicture_;
};

}  // namespace placeholders
