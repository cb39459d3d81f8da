// Shared between the display tree and the renderer; not for game code.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace platform {

// A loaded picture: the pixels stay in memory, the GPU copy is made when drawn.
class Texture {
public:
    ~Texture();
    int width = 0, height = 0;
    SDL_Surface* surface = nullptr;
    SDL_Texture* gpu = nullptr;
    SDL_Renderer* owner = nullptr;
    std::string path;
};

// nullptr when the file cannot be loaded. Loaded files are cached by path.
std::shared_ptr<Texture> loadTexture(const std::string& file, BaseDir dir);
std::shared_ptr<Texture> loadTextureFromPath(const std::string& path);
// Drops a cached picture so that the next load reads the file again.
void forgetTexture(const std::string& path);
void clearTextureCache();

// An open font at a pixel size (cached); nullptr when no font can be found.
TTF_Font* fontAt(const std::string& font, int px);

void resetStage();
// Offers a touch that no object took to the runtime touch listeners.
bool dispatchRuntimeTouch(TouchEvent& ev);

}  // namespace platform
