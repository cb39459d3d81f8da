// Build-time generator of placeholder art and sounds.
//
//   placeholders <list folder> <output folder>
//
// Reads every *.txt list in the list folder (the line format is described in
// tools/assets/README.md) and writes one file per line into the output folder:
// PNG images and sprite sheets, and 22050 Hz mono 16-bit PCM WAV tones for the
// sounds and music (under whatever name the game loads; the mixer recognises WAV
// data by its header, not by the file name).
//
// A stamp file in the output folder remembers the line each file was made from,
// so a run only writes the files that are missing or whose line changed, and
// removes the files whose lines were deleted. Needs no display.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bump when the drawing or the sound synthesis changes, so every file is made again.
constexpr int kGeneratorVersion = 1;
constexpr const char* kStampName = ".placeholder-stamps";
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kSampleRate = 22050;

struct Color {
    int r = 0, g = 0, b = 0;
};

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
    std::string where;      // list:line, for messages
    std::string canonical;  // the parsed line, stamped with the file
};

std::uint64_t fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// ---- list parsing ----

// Splits a line into words; a value may be double-quoted to hold spaces (label="Two words").
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& err) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || !std::isspace(static_cast<unsigned char>(line[i])))) {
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
    if (std::getline(ss, part)) return false;
    c = {v[0], v[1], v[2]};
    return true;
}

// The output path must stay inside the output folder.
bool safeRelativePath(const std::string& file) {
    fs::path p(file);
    if (file.empty() || p.is_absolute() || !p.has_filename()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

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
        if (isTone ? !parseNumber(words[2 + k], d) || d < 0 || d > 1e6 : !parseInt(words[2 + k], v, 1, 16384)) {
            err = "bad number '" + words[2 + k] + "'";
            return false;
        }
        e.numbers.push_back(isTone ? d : v);
    }
    if ((e.kind == "sound" && e.numbers[0] > 600000) || (e.kind == "music" && e.numbers[0] > 3600)) {
        err = "tone longer than 10 minutes (sound) or an hour (music)";
        return false;
    }
    const bool drawn = e.kind == "image" || e.kind == "sheet";
    for (std::size_t k = 2 + positional; k < words.size(); ++k) {
        const std::string& w = words[k];
        const auto eq = w.find('=');
        const std::string key = w.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : w.substr(eq + 1);
        if (eq == std::string::npos || !drawn) {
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
        } else {
            err = "unknown option '" + key + "' for " + e.kind;
            return false;
        }
    }
    if (e.kind == "sheet") {
        const int cols = e.columns.value_or(static_cast<int>(e.numbers[2]));
        const int rows = (static_cast<int>(e.numbers[2]) + cols - 1) / cols;
        if (static_cast<long long>(cols) * e.numbers[0] > 16384 || static_cast<long long>(rows) * e.numbers[1] > 16384) {
            err = "sheet larger than 16384 pixels";
            return false;
        }
    }
    // Words joined again with quotes around each: the same line in a different spacing stamps the same.
    std::string canon = "v" + std::to_string(kGeneratorVersion);
    for (const auto& w : words) canon += " \"" + w + "\"";
    e.canonical = canon;
    return true;
}

// ---- colours ----

Color hashColor(const std::string& name) {
    const std::uint64_t h = fnv1a(name);
    const double hue = static_cast<double>(h % 360);
    const double sat = 0.40 + static_cast<double>((h >> 16) % 30) / 100.0;
    const double val = 0.72 + static_cast<double>((h >> 24) % 20) / 100.0;
    const double c = val * sat;
    const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2) - 1));
    const double m = val - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    return {static_cast<int>((r + m) * 255 + 0.5), static_cast<int>((g + m) * 255 + 0.5),
            static_cast<int>((b + m) * 255 + 0.5)};
}

Color scaled(Color c, double f) {
    auto ch = [f](int v) { return std::clamp(static_cast<int>(v * f + 0.5), 0, 255); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

Color lighter(Color c, double t) {
    auto ch = [t](int v) { return static_cast<int>(v + (255 - v) * t + 0.5); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

bool isDark(Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b < 150; }

// ---- drawing ----

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Signed distance (in pixels, negative inside) from a point relative to the centre
// of a w x h box to the edge of the shape inscribed in it.
double shapeDistance(Shape shape, double px, double py, double w, double h) {
    const double ax = std::fabs(px), ay = std::fabs(py);
    const double hw = w / 2, hh = h / 2;
    switch (shape) {
        case Shape::Rect:
            return std::max(ax - hw, ay - hh);
        case Shape::Round: {
            const double r = std::min(hw, hh) * 0.4;
            const double qx = ax - (hw - r), qy = ay - (hh - r);
            const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
            return outside + std::min(std::max(qx, qy), 0.0) - r;
        }
        case Shape::Circle: {
            const double k = std::hypot(ax / hw, ay / hh);
            return (k - 1) * std::min(hw, hh);
        }
        case Shape::Diamond:
            return (ax / hw + ay / hh - 1) * (hw * hh / std::hypot(hw, hh));
    }
    return 0;
}

// Fills the cell (x0, y0, w, h) of an RGBA32 surface with the shape: fill, a darker
// border, transparent outside, edges smoothed over one pixel.
void drawShape(SDL_Surface* s, int x0, int y0, int w, int h, Shape shape, Color fill, int border) {
    const Color edge = scaled(fill, 0.6);
    auto* pixels = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = pixels + static_cast<std::size_t>(y0 + y) * s->pitch + static_cast<std::size_t>(x0) * 4;
        const double py = y + 0.5 - h / 2.0;
        for (int x = 0; x < w; ++x) {
            const double d = shapeDistance(shape, x + 0.5 - w / 2.0, py, w, h);
            const double alpha = std::clamp(0.5 - d, 0.0, 1.0);
            std::uint8_t* p = row + x * 4;
            if (alpha <= 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // Share of the border colour, smoothed at the inner edge of the border.
            const double t = border > 0 ? std::clamp(d + border + 0.5, 0.0, 1.0) : 0.0;
            p[0] = static_cast<std::uint8_t>(fill.r + (edge.r - fill.r) * t + 0.5);
            p[1] = static_cast<std::uint8_t>(fill.g + (edge.g - fill.g) * t + 0.5);
            p[2] = static_cast<std::uint8_t>(fill.b + (edge.b - fill.b) * t + 0.5);
            p[3] = static_cast<std::uint8_t>(alpha * 255 + 0.5);
        }
    }
}

class Fonts {
public:
    ~Fonts() {
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
        if (ready_) TTF_Quit();
    }
    bool available() {
        if (!tried_) {
            tried_ = true;
            ready_ = TTF_Init() == 0;
            if (ready_ && !fs::exists(kFontPath)) {
                std::fprintf(stderr, "placeholders: %s missing, images get no labels\n", kFontPath);
                TTF_Quit();
                ready_ = false;
            }
        }
        return ready_;
    }
    TTF_Font* at(int size) {
        auto it = fonts_.find(size);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(kFontPath, size);
        fonts_[size] = f;
        return f;
    }

private:
    bool tried_ = false, ready_ = false;
    std::map<int, TTF_Font*> fonts_;
};

// Text drawn over a placeholder: rendered on the main thread (the font library is
// not shared between threads), blitted by the worker that draws the picture.
struct Label {
    SurfacePtr text;
    SDL_Rect dst{};
};

// Renders text centred in the box, at the largest size (up to maxSize) that fits it;
// nothing when it fits at no readable size.
std::optional<Label> makeLabel(Fonts& fonts, const std::string& text, SDL_Rect box, int maxSize, Color color) {
    constexpr int kMinSize = 7;
    if (text.empty() || box.w < kMinSize || box.h < kMinSize || !fonts.available()) return std::nullopt;
    int size = std::min(maxSize, static_cast<int>(box.h * 0.8));
    TTF_Font* font = nullptr;
    int tw = 0, th = 0;
    while (size >= kMinSize) {
        font = fonts.at(size);
        if (!font || TTF_SizeUTF8(font, text.c_str(), &tw, &th) != 0) return std::nullopt;
        if (tw <= box.w && th <= box.h) break;
        // Text width grows about linearly with the size: jump close, then step down.
        const int guess = static_cast<int>(size * std::min(1.0, std::min(double(box.w) / tw, double(box.h) / th)));
        size = std::min(size - 1, guess);
    }
    if (size < kMinSize) return std::nullopt;
    SurfacePtr rendered(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{Uint8(color.r), Uint8(color.g), Uint8(color.b), 255}));
    if (!rendered) return std::nullopt;
    SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect dst{box.x + (box.w - rendered->w) / 2, box.y + (box.h - rendered->h) / 2, rendered->w, rendered->h};
    return Label{std::move(rendered), dst};
}

Color labelColor(Color fill) { return isDark(fill) ? Color{255, 255, 255} : Color{20, 20, 20}; }

// The part of a w x h cell of the given shape where a label is fully inside it.
SDL_Rect labelBox(Shape shape, int x0, int y0, int w, int h, int border) {
    double fw = 0.9, fh = 0.6;
    if (shape == Shape::Circle) fw = 0.66, fh = 0.5;
    if (shape == Shape::Diamond) fw = 0.5, fh = 0.34;
    int bw = static_cast<int>(w * fw) - 2 * border, bh = static_cast<int>(h * fh) - 2 * border;
    bw = std::max(bw, 0);
    bh = std::max(bh, 0);
    return {x0 + (w - bw) / 2, y0 + (h - bh) / 2, bw, bh};
}

int defaultBorder(int w, int h) { return std::clamp(std::min(w, h) / 32, 1, 6); }

std::string stem(const std::string& file) { return fs::path(file).stem().string(); }

bool savePng(SDL_Surface* s, const fs::path& path) {
    const fs::path tmp = path.string() + ".tmp";
    if (IMG_SavePNG(s, tmp.c_str()) != 0) return false;
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// Geometry and colours of one picture: a single image is a sheet of one frame.
struct Picture {
    int frameW = 0, frameH = 0, count = 1, cols = 1;
    Shape shape = Shape::Rect;
    int border = 0;
    Color base;
    bool alternate = false;  // every other frame lighter
    Color frameColor(int i) const { return alternate && i % 2 ? lighter(base, 0.25) : base; }
};

Picture pictureOf(const Entry& e) {
    Picture p;
    p.frameW = static_cast<int>(e.numbers[0]);
    p.frameH = static_cast<int>(e.numbers[1]);
    if (e.kind == "sheet") {
        p.count = static_cast<int>(e.numbers[2]);
        p.cols = e.columns.value_or(p.count);
        p.alternate = true;
    }
    p.shape = e.shape;
    p.border = e.border.value_or(defaultBorder(p.frameW, p.frameH));
    p.base = e.color.value_or(hashColor(e.file));
    return p;
}

// Main thread: the labels of an image (its name) or a sheet (frame numbers from 1).
std::vector<Label> makeLabels(Fonts& fonts, const Entry& e) {
    const Picture p = pictureOf(e);
    std::vector<Label> labels;
    for (int i = 0; i < p.count; ++i) {
        const int x0 = (i % p.cols) * p.frameW, y0 = (i / p.cols) * p.frameH;
        const SDL_Rect box = labelBox(p.shape, x0, y0, p.frameW, p.frameH, p.border);
        const Color color = labelColor(p.frameColor(i));
        auto label = e.kind == "sheet"
                         ? makeLabel(fonts, std::to_string(i + 1), box, std::max(12, p.frameH / 2), color)
                         : makeLabel(fonts, e.label.value_or(stem(e.file)), box, std::max(12, p.frameH / 3), color);
        if (label) labels.push_back(std::move(*label));
    }
    return labels;
}

// Any thread: draws the frames, blits the labels and writes the PNG.
bool makePicture(const Entry& e, const std::vector<Label>& labels, const fs::path& out) {
    const Picture p = pictureOf(e);
    const int rows = (p.count + p.cols - 1) / p.cols;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, p.frameW * p.cols, p.frameH * rows, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return false;
    SDL_FillRect(s.get(), nullptr, 0);
    for (int i = 0; i < p.count; ++i) {
        drawShape(s.get(), (i % p.cols) * p.frameW, (i / p.cols) * p.frameH, p.frameW, p.frameH, p.shape,
                  p.frameColor(i), p.border);
    }
    for (const Label& l : labels) {
        SDL_Rect dst = l.dst;
        SDL_BlitSurface(l.text.get(), nullptr, s.get(), &dst);
    }
    return savePng(s.get(), out);
}

// ---- sounds ----

void put16(std::string& b, std::uint16_t v) {
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>(v >> 8);
}
void put32(std::string& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xffff));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

// A sine tone of the given length; music alternates the pitch and a fifth above it
// every half second so it is told apart from the effects. Short fades avoid clicks.
bool makeTone(const Entry& e, const fs::path& out) {
    const bool music = e.kind == "music";
    const double seconds = music ? e.numbers[0] : e.numbers[0] / 1000.0;
    const double hz = e.numbers[1];
    const auto samples = static_cast<std::uint32_t>(std::llround(seconds * kSampleRate));
    const double amplitude = music ? 0.2 : 0.3;
    const double fade = std::min(0.01 * kSampleRate, samples / 2.0);
    std::string b;
    b.reserve(44 + samples * 2);
    b += "RIFF";
    put32(b, 36 + samples * 2);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kSampleRate);
    put32(b, kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b += "data";
    put32(b, samples * 2);
    double phase = 0;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double f = music && (i / (kSampleRate / 2)) % 2 ? hz * 1.5 : hz;
        phase += 2 * M_PI * f / kSampleRate;
        double env = 1;
        if (i < fade) env = i / fade;
        if (samples - i < fade) env = std::min(env, (samples - i) / fade);
        put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::sin(phase) * env * amplitude * 32767)));
    }
    const fs::path tmp = out.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary);
        f.write(b.data(), static_cast<std::streamsize>(b.size()));
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    return !ec;
}

// ---- stamps ----

std::map<std::string, std::string> readStamps(const fs::path& path) {
    std::map<std::string, std::string> stamps;
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) stamps[line.substr(tab + 1)] = line.substr(0, tab);
    }
    return stamps;
}

bool writeStamps(const fs::path& path, const std::map<std::string, std::string>& stamps) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream f(tmp);
        for (const auto& [file, hash] : stamps) f << hash << '\t' << file << '\n';
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: placeholders <list folder> <output folder>\n");
        return 2;
    }
    const fs::path lists = argv[1], outDir = argv[2];

    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& de : fs::directory_iterator(lists, ec)) {
        if (de.is_regular_file() && de.path().extension() == ".txt") files.push_back(de.path());
    }
    if (ec) {
        std::fprintf(stderr, "placeholders: cannot read %s: %s\n", lists.c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    // Read every list first: a mistake anywhere fails the run before anything is written.
    std::vector<Entry> entries;
    std::map<std::string, std::string> seen;  // file -> where it was listed
    bool ok = true;
    for (const auto& list : files) {
        std::ifstream f(list);
        std::string line;
        int number = 0;
        while (std::getline(f, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            Entry e;
            e.where = list.filename().string() + ":" + std::to_string(number);
            std::string err;
            if (!parseLine(line, e, err)) {
                std::fprintf(stderr, "%s: %s\n", e.where.c_str(), err.c_str());
                ok = false;
                continue;
            }
            const std::string key = fs::path(e.file).lexically_normal().string();
            if (auto it = seen.find(key); it != seen.end()) {
                std::fprintf(stderr, "%s: %s is already listed at %s\n", e.where.c_str(), e.file.c_str(), it->second.c_str());
                ok = false;
                continue;
            }
            seen[key] = e.where;
            e.file = key;
            entries.push_back(std::move(e));
        }
    }
    if (!ok) return 1;

    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "placeholders: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    const fs::path stampPath = outDir / kStampName;
    const std::map<std::string, std::string> oldStamps = readStamps(stampPath);
    std::map<std::string, std::string> stamps;

    // The files to make; the rest keep their stamps.
    struct Job {
        const Entry* entry = nullptr;
        std::string hash;
        fs::path out;
        std::vector<Label> labels;
        bool done = false;
        std::string error;
    };
    std::vector<Job> jobs;
    for (const Entry& e : entries) {
        std::string hash = hex(fnv1a(e.canonical));
        fs::path out = outDir / e.file;
        if (auto it = oldStamps.find(e.file); it != oldStamps.end() && it->second == hash && fs::exists(out)) {
            stamps[e.file] = hash;
            continue;
        }
        fs::create_directories(out.parent_path(), ec);
        jobs.push_back(Job{&e, std::move(hash), std::move(out), {}, false, {}});
    }

    // Text is rendered here; shapes, sounds and PNG encoding (most of the time) on workers.
    // The PNG saver is loaded once up front so the workers only use it.
    Fonts fonts;
    bool wantPng = false;
    for (Job& j : jobs) {
        if (j.entry->kind == "image" || j.entry->kind == "sheet") {
            j.labels = makeLabels(fonts, *j.entry);
            wantPng = true;
        }
    }
    if (wantPng && !(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) {
        std::fprintf(stderr, "placeholders: no PNG support: %s\n", IMG_GetError());
        return 1;
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& j = jobs[i];
            const Entry& e = *j.entry;
            j.done = e.kind == "image" || e.kind == "sheet" ? makePicture(e, j.labels, j.out) : makeTone(e, j.out);
            if (!j.done) j.error = SDL_GetError();
            j.labels.clear();
        }
    };
    const std::size_t workers =
        std::min<std::size_t>(jobs.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < workers; ++k) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    if (wantPng) IMG_Quit();

    int made = 0, failed = 0;
    for (const Job& j : jobs) {
        if (!j.done) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", j.entry->where.c_str(), j.out.c_str(), j.error.c_str());
            ok = false;
            ++failed;
            continue;
        }
        stamps[j.entry->file] = j.hash;
        ++made;
    }

    // Files this tool made before whose lines are gone.
    int removed = 0;
    for (const auto& [file, hash] : oldStamps) {
        if (!stamps.count(file) && !seen.count(file) && safeRelativePath(file) && fs::remove(outDir / file, ec)) ++removed;
    }

    if (!writeStamps(stampPath, stamps)) {
        std::fprintf(stderr, "placeholders: cannot write %s\n", stampPath.c_str());
        ok = false;
    }
    std::printf("placeholders: %d written, %zu up to date, %d removed\n", made, entries.size() - made - failed, removed);
    return ok ? 0 : 1;
}
