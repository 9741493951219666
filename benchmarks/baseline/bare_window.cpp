// The baseline that the player's start-up is measured against: a program that opens a 640x480 window with the host's
// window library, shows one frame and exits. Like the player it draws into the window's own surface in shared memory.
#include <SDL.h>

int main() {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
    if (window == nullptr) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
        SDL_UpdateWindowSurface(window);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
