// A bare SDL2 program that draws one frame the way the game's first frame is
// drawn (headless, software renderer, 960 x 640): a picture loaded with
// SDL_image and a line of text with SDL_ttf. The start-up benchmark times the
// game's whole process against this one.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

int main(int argc, char** argv) {
    if (argc < 3) return 2;  // bare_frame PICTURE FONT
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0 || TTF_Init() != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* picture = r ? IMG_LoadTexture(r, argv[1]) : nullptr;
    TTF_Font* font = TTF_OpenFont(argv[2], 32);
    if (!picture || !font) return 1;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "0/12", SDL_Color{255, 255, 0, 255});
    SDL_Texture* text = line ? SDL_CreateTextureFromSurface(r, line) : nullptr;
    SDL_SetRenderDrawColor(r, 108, 170, 95, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, picture, nullptr, nullptr);
    SDL_Rect at{20, 20, line ? line->w : 0, line ? line->h : 0};
    SDL_RenderCopy(r, text, nullptr, &at);
    SDL_RenderPresent(r);
    SDL_FreeSurface(line);
    SDL_DestroyTexture(text);
    SDL_DestroyTexture(picture);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
