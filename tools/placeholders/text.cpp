#include "text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace placeholders {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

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

}  // namespace

Fonts::~Fonts() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

bool Fonts::available() {
    if (!tried_) {
        tried_ = true;
        ready_ = TTF_Init() == 0;
        if (ready_ && !std::filesystem::exists(kFontPath)) {
            std::fprintf(stderr, "placeholders: %s missing, images get no labels\n", kFontPath);
            TTF_Quit();
            ready_ = false;
        }
    }
    return ready_;
}

TTF_Font* Fonts::at(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(kFontPath, size);
    fonts_[size] = f;
    return f;
}

int defaultBorder(int w, int h) { return std::clamp(std::min(w, h) / 32, 1, 6); }

std::vector<Label> makeLabels(Fonts& fonts, const Entry& e, const Plan& plan) {
    std::vector<Label> labels;
    const int w = e.width(), h = e.height();
    // A store card carries no text: the store shows the item's title beside it.
    if (plan.art == Art::Store) return labels;
    if (plan.art == Art::Splash) {
        // The name large and white in the sky.
        const SDL_Rect box{w / 10, h / 12, w * 8 / 10, h / 4};
        if (auto l = makeLabel(fonts, plan.label, box, h / 5, {255, 255, 255})) labels.push_back(std::move(*l));
        return labels;
    }
    if (plan.art != Art::Generic) return labels;
    const int border = e.border.value_or(defaultBorder(w, h));
    for (int i = 0; i < e.frames(); ++i) {
        const int x0 = (i % e.cols()) * w, y0 = (i / e.cols()) * h;
        const SDL_Rect box = labelBox(e.shape, x0, y0, w, h, border);
        const Color fill = e.kind == "sheet" && i % 2 ? lighter(plan.base, 0.25) : plan.base;
        auto label = e.kind == "sheet" ? makeLabel(fonts, std::to_string(i + 1), box, std::max(12, h / 2), labelColor(fill))
                                       : makeLabel(fonts, plan.label, box, std::max(12, h / 3), labelColor(fill));
        if (label) labels.push_back(std::move(*label));
    }
    return labels;
}

}  // namespace placeholders
