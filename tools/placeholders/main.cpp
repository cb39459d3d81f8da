// Build-time generator of placeholder art and sounds.
//
//   placeholders <list folder> <output folder> [<catalogue folder>]
//
// Reads every *.txt list in the list folder (the line format is described in
// tools/assets/README.md) and writes one file per line into the output folder:
// PNG pictures drawn for what they show (map items from the catalogue's
// footprints and categories, animals, avatars, icons, panels), and 22050 Hz
// mono 16-bit PCM WAV tones for the sounds and music (under whatever name the
// game loads; the mixer recognises WAV data by its header, not by the name).
//
// A stamp file in the output folder remembers the line (and the catalogue
// facts and the generator itself) each file was made from, so a run only
// writes the files that are missing or changed, and removes the files whose
// lines were deleted. Needs no
// display; the same lists and catalogue give the same bytes.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "catalogue.h"
#include "draw.h"
#include "lists.h"
#include "sounds.h"
#include "text.h"

namespace fs = std::filesystem;
using namespace placeholders;

namespace {

constexpr const char* kStampName = ".placeholder-stamps";

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// A hash of this program's own bytes: a rebuilt generator draws every picture
// anew, so a change of the drawing code never leaves old pictures behind.
std::string selfHash() {
    std::ifstream f("/proc/self/exe", std::ios::binary);
    if (!f) return "";
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return hex(fnv1a(bytes));
}

bool savePng(SDL_Surface* s, const fs::path& path) {
    const fs::path tmp = path.string() + ".tmp";
    if (IMG_SavePNG(s, tmp.c_str()) != 0) return false;
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// Any thread: draws every frame in its cell, blits the labels and writes the PNG.
bool makePicture(const Entry& e, const Plan& plan, const std::vector<Label>& labels, const fs::path& out) {
    const int w = e.width(), h = e.height(), cols = e.cols();
    const int rows = (e.frames() + cols - 1) / cols;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w * cols, h * rows, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return false;
    SDL_FillRect(s.get(), nullptr, 0);
    Canvas canvas(s.get());
    for (int i = 0; i < e.frames(); ++i) {
        canvas.setCell((i % cols) * w, (i / cols) * h, w, h);
        const auto [left, top, right, bottom] = e.inset;
        const auto saved = canvas.transform(left, top, 1);
        drawArt(canvas, e, plan, w - left - right, h - top - bottom, i);
        canvas.restore(saved);
    }
    for (const Label& l : labels) {
        SDL_Rect dst = l.dst;
        SDL_BlitSurface(l.text.get(), nullptr, s.get(), &dst);
    }
    return savePng(s.get(), out);
}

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
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: placeholders <list folder> <output folder> [<catalogue folder>]\n");
        return 2;
    }
    const fs::path lists = argv[1], outDir = argv[2];

    Catalogue catalogue;
    if (std::string err; argc == 4 && !catalogue.load(argv[3], err)) {
        std::fprintf(stderr, "placeholders: catalogue %s\n", err.c_str());
        return 1;
    }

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

    // What each picture shows; its stamp covers the line and the plan.
    std::map<std::string, const Entry*> byFile;
    for (const Entry& e : entries) byFile[e.file] = &e;
    const FindEntry findEntry = [&byFile](const std::string& file) -> const Entry* {
        auto it = byFile.find(file);
        return it == byFile.end() ? nullptr : it->second;
    };

    // The files to make; the rest keep their stamps.
    struct Job {
        const Entry* entry = nullptr;
        Plan plan;
        std::string hash;
        fs::path out;
        std::vector<Label> labels;
        bool done = false;
        std::string error;
    };
    std::vector<Job> jobs;
    const std::string generator = selfHash();
    for (const Entry& e : entries) {
        Plan plan = planFor(e, catalogue, findEntry);
        std::string hash = hex(fnv1a(e.canonical + "\n" + generator + (e.drawn() ? "\n" + plan.signature() : "")));
        fs::path out = outDir / e.file;
        if (auto it = oldStamps.find(e.file); it != oldStamps.end() && it->second == hash && fs::exists(out)) {
            stamps[e.file] = hash;
            continue;
        }
        fs::create_directories(out.parent_path(), ec);
        jobs.push_back(Job{&e, std::move(plan), std::move(hash), std::move(out), {}, false, {}});
    }

    // Text is rendered here; drawings, sounds and PNG encoding (most of the time) on workers.
    // The PNG saver is loaded once up front so the workers only use it.
    Fonts fonts;
    bool wantPng = false;
    for (Job& j : jobs) {
        if (j.entry->drawn()) {
            j.labels = makeLabels(fonts, *j.entry, j.plan);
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
            j.done = e.drawn() ? makePicture(e, j.plan, j.labels, j.out) : makeTone(e, j.out);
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
