// Text on placeholder pictures: the generic pictures' names and frame numbers,
// and the item names under store drawings. Text is rendered on the main thread
// (the font library is not shared between threads) and blitted by the worker
// that draws the picture.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "draw.h"

namespace placeholders {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Fonts {
public:
    ~Fonts();
    bool available();
    TTF_Font* at(int size);

private:
    bool tried_ = false, ready_ = false;
    std::map<int, TTF_Font*> fonts_;
};

struct Label {
    SurfacePtr text;
    SDL_Rect dst{};  // in the whole picture
};

// The labels of one picture, placed in its frames.
std::vector<Label> makeLabels(Fonts& fonts, const Entry& e, const Plan& plan);

int defaultBorder(int w, int h);

}  // namespace placeholders
