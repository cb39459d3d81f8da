#include "core/texthelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace core {

// The code point of the UTF-8 sequence at i and its length in bytes.
std::pair<char32_t, std::size_t> codePointAt(const std::string& s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (n == 1 || i + n > s.size()) return {b, 1};
    char32_t c = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return {c, n};
}

bool isIdeographic(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF01 && c <= 0xFF60);
}

bool closesLine(char32_t c) {
    static const char32_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A,
                                        0xFF1B, 0xFF09, 0x300D, 0x300F, 0x30FC, 0xFF5E, 0x2026};
    for (char32_t k : kClosing)
        if (c == k) return true;
    return false;
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A group made without a parent (Group::create always inserts one).
class DetachedGroup : public platform::Group {
public:
    DetachedGroup() = default;
};

// Where the word that starts at i ends: at white space, and after one
// ideographic character (with the closing punctuation that follows it).
std::size_t wordEndFrom(const std::string& s, std::size_t i) {
    const std::size_t n = s.size();
    auto ideographAt = [&](std::size_t k) { return k < n && isIdeographic(codePointAt(s, k).first); };
    if (ideographAt(i)) {
        i += codePointAt(s, i).second;
        while (i < n && closesLine(codePointAt(s, i).first)) i += codePointAt(s, i).second;
        return i;
    }
    while (i < n && !isSpace(s[i]) && !ideographAt(i)) i += codePointAt(s, i).second;
    return std::min(i, n);
}

std::string numberForm(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

}  // namespace

std::string wrap(const std::string& text, int width, const std::string& indent,
                 const std::optional<std::string>& firstIndent) {
    const std::string& first = firstIndent ? *firstIndent : indent;
    std::string out = first;
    // `lineStart` is where the current line begins in the unwrapped text, moved
    // back by the length of its indent, so `end - lineStart` is the line's length.
    long long lineStart = -static_cast<long long>(first.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    // The leading word (not preceded by white space) stays where it is.
    if (i < n && !isSpace(text[i])) {
        i = wordEndFrom(text, i);
        out.append(text, 0, i);
    }
    while (i < n) {
        std::size_t spaceStart = i;
        while (i < n && isSpace(text[i])) ++i;
        std::size_t wordStart = i;
        if (i < n) i = wordEndFrom(text, i);
        std::size_t wordEnd = i;
        if (wordStart == wordEnd) {  // trailing white space
            out.append(text, spaceStart, wordEnd - spaceStart);
            break;
        }
        if (static_cast<long long>(wordEnd) - lineStart > width) {
            lineStart = static_cast<long long>(wordStart) - static_cast<long long>(indent.size());
            out += '\n';
            out += indent;
            out.append(text, wordStart, wordEnd - wordStart);
        } else {
            out.append(text, spaceStart, wordEnd - spaceStart);
        }
    }
    return out;
}

platform::GroupPtr wrappedText(const std::string& text, int width, double size, const std::string& font,
                               platform::Color colour, const std::string& indent,
                               const std::optional<std::string>& firstIndent) {
    if (!std::isfinite(size)) size = 12;
    std::string joined;
    const auto paragraphs = explode("\n", text).value();
    for (const auto& paragraph : paragraphs) {
        joined += '\n';
        joined += wrap(paragraph, width, indent, firstIndent);
    }
    // Handed back unplaced; the caller inserts it.
    platform::GroupPtr group = std::make_shared<DetachedGroup>();
    const auto lines = explode("\n", joined).value();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto t = platform::newText(group.get(), lines[i], 0, 0, font, size);
        t->setTextColor(colour.r, colour.g, colour.b);
        t->x = std::floor(t->width() / 2);
        t->y = 1.3 * size * static_cast<double>(i);
    }
    return group;
}

std::shared_ptr<platform::Text> fittedText(platform::Group* parent, const std::string& text, double x, double y,
                                           const std::string& font, double size, double room, double floor) {
    auto t = platform::newText(parent, text, 0, 0, font, size);
    for (double s = size - 1; t->contentWidth() > room && s >= floor; --s) t->setSize(s);
    if (t->contentWidth() > room) {
        t->removeSelf();
        t = platform::Text::create(parent, text, 0, 0, font, std::min(size, floor), room, platform::TextAlign::Center);
    }
    t->x = x;
    t->y = y;
    return t;
}

std::optional<std::vector<std::string>> explode(const std::string& delimiter, const std::string& text) {
    if (delimiter.empty()) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(delimiter, from);
        if (at == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + delimiter.size();
    }
}

std::string formatTime(double seconds) {
    if (!(seconds > 0)) seconds = 0;  // no caller passes a negative span; show it as nothing left
    const double h = std::floor(seconds / 3600);
    const double m = std::floor((seconds - 3600 * h) / 60);
    const double s = seconds - 3600 * h - 60 * m;
    std::string out;
    if (h > 0) out += numberForm(h) + "h:";
    if (!(h == 0 && m == 0)) out += numberForm(m) + "m:";
    out += numberForm(s) + "s";
    return out;
}

std::vector<std::string> getRGB(const std::string& tint) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The first part's comma is looked for from its second character on, each
    // following one within the four characters after the previous comma.
    std::size_t searchFrom = 1;
    for (int k = 0; k < 3; ++k) {
        std::size_t comma = std::string::npos;
        for (std::size_t j = searchFrom; j < searchFrom + (k == 0 ? 3 : 4) && j < tint.size(); ++j) {
            if (tint[j] == ',') {
                comma = j;
                break;
            }
        }
        if (comma == std::string::npos) {
            // Not of the stored form: the rest is this part, the others are empty.
            parts.push_back(from < tint.size() ? tint.substr(from) : std::string());
            while (parts.size() < 4) parts.emplace_back();
            return parts;
        }
        parts.push_back(tint.substr(from, comma - from));
        from = comma + 1;
        searchFrom = from;
    }
    parts.push_back(from < tint.size() ? tint.substr(from) : std::string());
    return parts;
}

std::shared_ptr<platform::Text> refitText(const std::shared_ptr<platform::Text>& text, const std::string& words,
                                          double room, double size, double floor) {
    auto* parent = text ? text->parent() : nullptr;
    if (!parent) return text;
    const int at = parent->indexOf(text.get());
    // Measured on the stage, in its own points, then put in the text's place.
    auto fitted = fittedText(nullptr, words, text->x, text->y, text->font(), size, room, floor);
    fitted->fill = text->fill;
    fitted->name = text->name;
    text->removeSelf();
    parent->insert(static_cast<std::size_t>(std::max(0, at)), fitted);
    return fitted;
}

void shrinkToWidth(platform::Text& text, double room, double floor) {
    const double width = text.localBounds().width();
    if (room <= 0 || width <= room) return;
    text.setSize(std::max(floor, std::floor(text.size() * room / width)));
}

}  // namespace core
