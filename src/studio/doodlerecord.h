// A drawing of the studio: its moves (one per touch sample of a drawing tool
// or placed stamp, in drawing order), the drawing's id, the text form the
// moves are stored in, and table `doodles` of data.db that holds them.
//
// Text form: each move is its fields 1 to 10, a blank for each of the two
// display objects, and its phase, every field followed by "*", and "!" after
// the last; numbers are written as printf's %.14g writes them. Fields read
// back from text keep the text as read, so a drawing read and written again
// gives the same text.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display.h"

namespace studio {

// A field written as a number (a live sample) or as the text read back.
using DoodleValue = std::variant<double, std::string>;
// The field as a number (text that is no number reads as `fallback`), and as it is written.
double numberOf(const DoodleValue& v, double fallback = 0);
std::string textOf(const DoodleValue& v);
// %.14g: 255, 0.33333333333333, -12.5.
std::string formatNumber(double n);

// Tool codes.
enum Tool : int {
    kNoTool = -1,  // a placed stamp is being moved
    kStampTool = 0,
    kBrush = 1,
    kCrayon = 2,
    kPencil = 3,
    kHeart = 4,
    kStar = 5,
    kCircle = 6,
    kNuclear = 7,
};

struct DoodleMove {
    DoodleValue x = 0.0, y = 0.0;
    DoodleValue red = 0.0, green = 0.0, blue = 0.0;
    int tool = kBrush;
    // A stamp's picture name; for the drawing tools the stamp chosen last, or 0.
    DoodleValue image = 0.0;
    DoodleValue xScale = 1.0, yScale = 1.0;
    DoodleValue rotation = 0.0;  // degrees, clockwise
    // The display objects showing the move; held in memory only.
    platform::ObjectPtr shape;
    platform::ObjectPtr line;
    // "began" or "moved"; empty when the move has none.
    std::string phase;
};
using DoodleMoves = std::vector<DoodleMove>;

// Cuts at every occurrence of the separator, taken literally: the parts
// before each one, then the rest (empty when the text ends with it).
std::vector<std::string> Split(const std::string& text, const std::string& separator);

// The text of the moves; no moves give the empty text.
std::string movesToText(const DoodleMoves& moves);
// The moves of a text, without display objects; a text without "*!" gives none.
DoodleMoves textToMoves(const std::string& text);

// Table `doodles`, made when missing.
void createDoodlesTable();
// Stores the text as the drawing `doodleid`: its rows get the text, or a new
// row is inserted when none has that id. False when the write failed.
bool updateDoodle(const std::string& doodleid, const std::string& text);
// Deletes every row of that drawing.
void deleteDoodle(const std::string& doodleid);
// A new id: the player's id and the Unix time in seconds, with "-2", "-3", ...
// after the seconds when that id is stored already or was made before in this
// run, so that a new drawing never takes another's row or pictures.
std::string newDoodleId();
// Forgets the ids made in this run.
void resetDoodleIds();

}  // namespace studio
