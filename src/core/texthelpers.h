// Small text helpers shared by every screen: line wrapping, a block of wrapped
// text, splitting, durations and tint texts.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"

namespace core {

// The code point of the UTF-8 sequence at byte i and its length in bytes.
std::pair<char32_t, std::size_t> codePointAt(const std::string& s, std::size_t i);
// Chinese and Japanese are written without blanks between words: a line may
// break before any of their characters (isIdeographic), but not before closing
// punctuation (closesLine).
bool isIdeographic(char32_t c);
bool closesLine(char32_t c);

// Puts line breaks into `text` so that a line holds at most `width` bytes
// (its indent included) unless one word is longer. The result starts with
// `firstIndent` (absent: the indent); continued lines start with `indent`.
std::string wrap(const std::string& text, int width = 72, const std::string& indent = "",
                 const std::optional<std::string>& firstIndent = std::nullopt);

// A group with one text object per line of the wrapped text. The first line is
// always empty and sits at y 0; line i has its vertical centre at 1.3*size*(i-1)
// and its left edge at x 0.
platform::GroupPtr wrappedText(const std::string& text, int width = 72, double size = 12,
                               const std::string& font = "Helvetica",
                               platform::Color colour = {255, 255, 255, 255}, const std::string& indent = "",
                               const std::optional<std::string>& firstIndent = std::nullopt);

// A text centred at (x, y) that keeps within `room` points across: set a
// point smaller at a time down to `floor`, and at the floor wrapped into
// centred lines of that width.
std::shared_ptr<platform::Text> fittedText(platform::Group* parent, const std::string& text, double x, double y,
                                           const std::string& font, double size, double room, double floor);

// Makes `text` say `words`, fitted as fittedText fits (at `size` or smaller down
// to `floor`, then wrapped to `room`), in its place: the same parent, place in
// the drawing order, name, colour and centre. Returns the text now shown (a new
// one where the words take more lines); a text without a parent is returned as it is.
std::shared_ptr<platform::Text> refitText(const std::shared_ptr<platform::Text>& text, const std::string& words,
                                          double room, double size, double floor);

// Sets `text` smaller, to a whole size not below `floor`, where it is wider than
// `room` (in its own points); a text that fits keeps its size.
void shrinkToWidth(platform::Text& text, double room, double floor);

// Cuts `text` at every occurrence of `delimiter` (plain text). nullopt for an
// empty delimiter.
std::optional<std::vector<std::string>> explode(const std::string& delimiter, const std::string& text);

// "1h:2m:5s", "2m:5s", "0s".
std::string formatTime(double seconds);

// The four parts of a tint text "r,g,b,a", as texts.
std::vector<std::string> getRGB(const std::string& tint);

}  // namespace core
