// The lists of placeholder files: one line per file (the format is described
// in tools/assets/README.md).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"

namespace placeholders {

// Part of every stamp; a rebuilt generator makes every file again anyway.
constexpr int kGeneratorVersion = 2;

enum class Shape { Rect, Round, Circle, Diamond };

struct Entry {
    std::string kind;  // image, sheet, sound, music
    std::string file;  // relative to the output folder
    std::vector<double> numbers;
    Shape shape = Shape::Rect;
    std::optional<Color> color;
    std::optional<std::string> label;
    std::optional<int> border;
    std::optional<int> columns;
    std::optional<std::string> draw;  // what to draw, when the name does not tell
    std::optional<std::pair<int, int>> tiles;  // map footprint, when the catalogue does not give it
    std::array<int, 4> inset{};  // transparent margins left, top, right, bottom around the drawing
    std::string where;      // list:line, for messages
    std::string canonical;  // the parsed line, stamped with the file

    int width() const { return static_cast<int>(numbers[0]); }   // of one frame
    int height() const { return static_cast<int>(numbers[1]); }  // of one frame
    int frames() const { return kind == "sheet" ? static_cast<int>(numbers[2]) : 1; }
    int cols() const { return columns.value_or(frames()); }
    bool drawn() const { return kind == "image" || kind == "sheet"; }
};

// Parses one list line (not blank, not a comment); false with a message on a mistake.
bool parseLine(const std::string& line, Entry& e, std::string& err);

// The output path must stay inside the output folder.
bool safeRelativePath(const std::string& file);

}  // namespace placeholders
